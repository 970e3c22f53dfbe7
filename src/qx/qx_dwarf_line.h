// Reader of the line-number programs of a ".debug_line" section: DWARF
// versions 2 to 4, in the 32- and the 64-bit format. It runs each unit's
// program and keeps the rows it makes. Every read is checked against the
// unit and the section, so a damaged program gives an error with a text,
// never a read outside the section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "qx_type.h"

struct DwarfLineRow {
  // Not relocated: in an object file the address starts from the field of
  // the DW_LNE_set_address in effect, which a relocation completes.
  uint64_t address = 0;
  // Offset in the section of that field, kNoAddressField before the first
  // DW_LNE_set_address of a sequence.
  uint64_t addressField = 0;
  uint64_t file = 1;
  uint64_t line = 1;
  uint64_t column = 0;
  bool endSequence = false;

  static constexpr uint64_t kNoAddressField = UINT64_MAX;
};

struct DwarfLineUnit {
  uint64_t offset = 0; // of the unit in the section
  uint16_t version = 0;
  std::vector<std::string> directories; // include_directories; directory 1 first
  struct File {
    std::string name;
    uint64_t directory = 0; // 0: the compilation directory
  };
  std::vector<File> files; // file_names and DW_LNE_define_file; file 1 first
  std::vector<DwarfLineRow> rows;

  // The name of file `index` with its directory when that is not the
  // compilation directory ("lib/x.s"); empty when the unit has no such file.
  std::string fileName(uint64_t index) const;
};

class DwarfLineReader {
public:
  // Reads every unit of the `size` bytes at `data`, stored in byte order
  // `encoding`. False, with lastError() set, at the first malformed unit;
  // `units` then holds the units read before it.
  bool read(const uint8_t* data, size_t size, Encoding encoding, std::vector<DwarfLineUnit>& units);
  const std::string& lastError() const { return mLastError; }

private:
  std::string mLastError;
};
