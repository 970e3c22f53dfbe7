// The texts of the files a run has read, by file index, for the stages that
// show source lines after parsing (the listing, the lines under messages).
// A text is kept only where a caller asks for it: a run that needs none
// copies nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

class SourceTexts {
public:
  // The storage of file `file`'s text, empty at first. It stays where it is
  // while more files are kept.
  std::string& keep(uint32_t file) { return texts_[file]; }
  // The text kept for the file, or null.
  const std::string* find(uint32_t file) const {
    auto it = texts_.find(file);
    return it == texts_.end() ? nullptr : &it->second;
  }

  // Line `line` (from 1) of `text`, without its end of line; false when the
  // text has fewer lines. A last line without an end of line counts.
  static bool lineOf(std::string_view text, uint32_t line, std::string_view& result);
  // The line as it may be shown on a terminal: a carriage return that ends
  // it is dropped, and every other control character but the tab is written
  // as '^' and a letter ("^[" for an escape, "^?" for a delete), so that no
  // byte of a source can steer the terminal.
  static std::string printable(std::string_view line);
  // Columns (bytes) of `line` shown by printable() for its first `count`
  // bytes, as a run of blanks and tabs that ends under the next one.
  static std::string padding(std::string_view line, size_t count);

private:
  std::unordered_map<uint32_t, std::string> texts_;
};
