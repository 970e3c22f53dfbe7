#include "qxas_message_printer.h"

#include "qx_location.h"
#include "qx_reader.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// Terminal colours, as compilers use them.
const char kBold[] = "\033[1m";
const char kReset[] = "\033[0m";
const char kError[] = "\033[1;31m";
const char kWarning[] = "\033[1;35m";
const char kNote[] = "\033[1;36m";
const char kCaret[] = "\033[1;32m";

// Of a longer line, a window this wide around the column is shown.
constexpr size_t kWindow = 1024;
// Of a line read back from its file, no more than this is kept.
constexpr size_t kMaxKept = 1 << 20;

const char* kindColour(MessageKind kind) {
  switch (kind) {
  case MESSAGE_ERROR:
    return kError;
  case MESSAGE_WARNING:
    return kWarning;
  case MESSAGE_NOTE:
    return kNote;
  }
  return "";
}

// One line a message needs, once found.
struct Wanted {
  bool found = false;
  std::string text;
};
using WantedLines = std::map<uint32_t, Wanted>; // by line number

// Reads the file through the reader's own source, which refuses anything but
// a regular file, and fills in the lines wanted, in one pass.
void readLines(const std::string& path, WantedLines& lines) {
  Source source(Location(), ' ', false);
  std::string why;
  if (lines.empty() || !source.open(path, why))
    return;
  auto want = lines.begin();
  uint32_t line = 1;
  while (source.fill() == Source::fillDATA) {
    const char* p = source.begin_;
    const char* end = source.end_;
    while (p != end) {
      const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
      const char* stop = nl ? nl : end;
      if (line == want->first) {
        std::string& text = want->second.text;
        text.append(
            p, std::min(static_cast<size_t>(stop - p), kMaxKept - std::min(kMaxKept, text.size())));
        want->second.found = true;
      }
      if (!nl)
        break;
      if (line == want->first && ++want == lines.end())
        return;
      ++line;
      p = nl + 1;
    }
  }
}

} // namespace

int MessagePrinter::warningCount(const MessageList& messages) const {
  if (mNoWarn)
    return 0;
  int count = 0;
  messages.forEach([&](const Message& m) { count += m.kind() == MESSAGE_WARNING; });
  return count;
}

void MessagePrinter::print(const MessageList& messages, std::ostream& out) const {
  if (mForm == dfPLAIN && !mNoWarn) {
    messages.print(out);
    return;
  }
  // Which messages are printed: without warnings, also without the notes
  // that explain one.
  std::vector<const Message*> shown;
  bool leftOut = false;
  messages.forEach([&](const Message& m) {
    if (mNoWarn && (m.kind() == MESSAGE_WARNING || (m.kind() == MESSAGE_NOTE && leftOut))) {
      leftOut = true;
      return;
    }
    leftOut = false;
    shown.push_back(&m);
  });
  if (mForm == dfPLAIN) {
    for (const Message* m : shown)
      m->print(out);
    return;
  }

  // The source lines of the messages, from the kept texts or read back, each
  // file once.
  std::unordered_map<uint32_t, WantedLines> wanted;
  for (const Message* m : shown) {
    const Location& at = m->location();
    if (at.line != 0 && at.file < FileNameVector::get().size())
      wanted[at.file][at.line];
  }
  for (auto& entry : wanted) {
    if (const std::string* text = mTexts ? mTexts->find(entry.first) : nullptr) {
      for (auto& line : entry.second) {
        std::string_view view;
        if (SourceTexts::lineOf(*text, line.first, view)) {
          line.second.found = true;
          line.second.text.assign(view.substr(0, kMaxKept));
        }
      }
    } else {
      readLines(FileNameVector::get().at(entry.first), entry.second);
    }
  }

  const bool colour = mForm == dfCOLOR;
  for (const Message* m : shown) {
    const Location& at = m->location();
    if (colour)
      out << kBold;
    at.print(out);
    if (colour)
      out << kindColour(m->kind());
    out << MessageKindText(m->kind());
    if (colour)
      out << kReset << kBold;
    out << m->message();
    if (colour)
      out << kReset;
    out << '\n';
    auto file = wanted.find(at.file);
    if (at.line == 0 || file == wanted.end())
      continue;
    const Wanted& line = file->second[at.line];
    if (!line.found)
      continue;
    // A long line is shown as the window around the column.
    std::string_view text = line.text;
    size_t column = at.col ? at.col - 1 : 0;
    if (column > text.size() + 1) // beyond what was kept of the line
      continue;
    std::string before, after;
    if (text.size() > kWindow) {
      const size_t start = column > kWindow / 2 ? column - kWindow / 2 : 0;
      if (start > 0)
        before = "...";
      if (start + kWindow < text.size())
        after = "...";
      text = text.substr(start, kWindow);
      column -= start;
    }
    out << before << SourceTexts::printable(text) << after << '\n';
    if (at.col == 0)
      continue;
    out << std::string(before.size(), ' ') << SourceTexts::padding(text, column);
    if (colour)
      out << kCaret;
    out << '^';
    if (colour)
      out << kReset;
    out << '\n';
  }
  out.flush();
}
