/*
 * Turns error codes into fixed texts and cuts NUL-terminated names out of a string table, both
 * without keeping state.
 */
#include "qx_ioelf_base.h"

#include <iterator>

namespace {
// Indexed by IOElfBase::errc.
const char* const kErrorTexts[] = {
    "no error",
    "specified file isn't exist",
    "specified file isn't regular",
    "can't open file",
    "the file isn't load",
    "out of memory",
    "too small buffer size",
    "can't read from specified file",
    "can't write into specified file",
    "the file is not a valid ELF file",
    "not enough data for reading from specified file",
    "invalid index",
    "invalid type",
    "incompatible file: wrong machine",
    "incompatible file: wrong class",
    "incompatible file: wrong type",
};
// Compares only the number of texts, so a new code must come last and move this bound, with its
// text at the same position.
static_assert(std::size(kErrorTexts) == IOElfBase::EH_TYPE_ERROR + 1,
              "one text per error code");
} // namespace

std::string IOElfBase::errorText(int code) {
  if (code >= 0 && static_cast<size_t>(code) < std::size(kErrorTexts))
    return kErrorTexts[code];
  return "unknown error";
}

std::string IOElfBase::getName(const std::string& table, size_t index) {
  // Without this, substr() would throw for an index past the end.
  if (index >= table.size())
    return std::string();
  // An index may point inside an entry: in "\0.text\0", index 3 finds the NUL at 6 and gives
  // "ext".
  size_t stop = table.find('\0', index);
  return table.substr(index, stop == std::string::npos ? std::string::npos : stop - index);
}
