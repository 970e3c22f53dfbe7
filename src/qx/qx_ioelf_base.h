// Base of the ELF file writer: the file path, the error codes of ELF file
// input and output with their texts, and the reading of a name from a string
// table.
#pragma once

#include <cstdint>
#include <string>

#include "qx_endian_conversion.h"

class IOElfBase : public EndianConversion {
public:
  enum errc {
    NONE_ERROR = 0,
    NOEXISTS_ERROR = 1,
    NOREG_ERROR = 2,
    OPEN_ERROR = 3,
    LOAD_ERROR = 4,
    MEMORY_ERROR = 5,
    SMALLBUFFER_ERROR = 6,
    READ_ERROR = 7,
    WRITE_ERROR = 8,
    NOTELF_ERROR = 9,
    NOTENOUGHDATA_ERROR = 10,
    INDEX_ERROR = 11,
    TYPE_ERROR = 12,
    EH_MACHINE_ERROR = 13,
    EH_CLASS_ERROR = 14,
    EH_TYPE_ERROR = 15,
  };

  // Sizes of the records of a 32-bit ELF file, as they stand in the file.
  static constexpr uint32_t kHeaderSize = 52;        // e_ehsize
  static constexpr uint32_t kSectionHeaderSize = 40; // e_shentsize
  static constexpr uint32_t kProgramHeaderSize = 32; // e_phentsize
  static constexpr uint32_t kSymbolSize = 16;        // Elf32_Sym
  static constexpr uint32_t kRelSize = 8;            // Elf32_Rel
  static constexpr uint32_t kRelaSize = 12;          // Elf32_Rela

  explicit IOElfBase(std::string location) : mLocation(std::move(location)) {}

  const std::string& location() const { return mLocation; }

  // The fixed text of a code; "unknown error" for any other value.
  static std::string errorText(int code);
  // The characters of `table` from `index` up to the next NUL or the end of
  // the table; empty when `index` is not inside the table.
  static std::string getName(const std::string& table, size_t index);

protected:
  const std::string mLocation;
};
