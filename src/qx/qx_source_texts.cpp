#include "qx_source_texts.h"

#include <cstring>

bool SourceTexts::lineOf(std::string_view text, uint32_t line, std::string_view& result) {
  if (line == 0)
    return false;
  size_t start = 0;
  for (uint32_t n = 1; n < line; ++n) {
    const void* nl = std::memchr(text.data() + start, '\n', text.size() - start);
    if (!nl)
      return false;
    start = static_cast<size_t>(static_cast<const char*>(nl) - text.data()) + 1;
  }
  if (start == text.size())
    return false; // past the end of line that ends the text
  size_t end = text.find('\n', start);
  if (end == std::string_view::npos)
    end = text.size();
  result = text.substr(start, end - start);
  return true;
}

namespace {

bool isControl(unsigned char c) { return (c < 0x20 && c != '\t') || c == 0x7F; }

std::string_view withoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r')
    line.remove_suffix(1);
  return line;
}

} // namespace

std::string SourceTexts::printable(std::string_view line) {
  line = withoutCarriageReturn(line);
  std::string out;
  out.reserve(line.size());
  for (char ch : line) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (isControl(c)) {
      out += '^';
      out += static_cast<char>(c ^ 0x40);
    } else {
      out += ch;
    }
  }
  return out;
}

std::string SourceTexts::padding(std::string_view line, size_t count) {
  line = withoutCarriageReturn(line);
  std::string out;
  for (size_t i = 0; i < count && i < line.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '\t')
      out += '\t';
    else if (isControl(c))
      out += "  ";
    else if ((c & 0xC0) != 0x80) // a byte that continues a UTF-8 character takes no column
      out += ' ';
  }
  // A column past the end of the line (its end, say) lies after it.
  if (count > line.size())
    out.append(count - line.size(), ' ');
  return out;
}
