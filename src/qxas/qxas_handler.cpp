#include "qxas_handler.h"

#include "qx_helpers.h"
#include "qx_location.h"
#include "qxas.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_message_list.h"
#include "qxas_section_image.h"

#include <fstream>
#include <iostream>

int Handler::make(const Options& options) {
  (void)options;
  MessageList messageList;
  // File 0 names the tool, so messages without a source position say who
  // reported them.
  FileNameVector::get().add(TOOL_NAME);
  // The stages after the command line are not wired in yet: nothing is read
  // and no object file is written.
  messageList.print(std::cerr);
  return messageList.errorCount();
}

void Handler::writeSection(const SectionImage& image, const std::string& fileName,
                           CompilationUnitData* cuData) {
  QX_ASSERT(cuData != nullptr, "null pointer");
  std::ofstream out(fileName, std::ios::out | std::ios::trunc);
  if (!out.is_open()) {
    cuData->messageList.addError(Location(), "failed to open file '" + fileName + "' for writing");
    return;
  }
  static const char kDigits[] = "0123456789ABCDEF";
  constexpr size_t kBytesPerLine = 8;
  const size_t count = image.getSize();
  const size_t lines = (count + kBytesPerLine - 1) / kBytesPerLine;
  // The whole text is built first and written at once: 16 digits and an end
  // of line per line, less the end of line of a padded last line.
  std::string text;
  text.reserve(lines * (2 * kBytesPerLine + 1));
  size_t inLine = 0;
  for (auto it = image.cbegin(); it != image.cend(); ++it) {
    text += kDigits[*it >> 4];
    text += kDigits[*it & 0xF];
    if (++inLine == kBytesPerLine) {
      text += '\n';
      inLine = 0;
    }
  }
  if (inLine != 0)
    for (; inLine < kBytesPerLine; ++inLine)
      text += "00";
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}
