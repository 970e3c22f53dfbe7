// Reader of one 32-bit ELF file, held whole in memory. load() checks the
// header, the section header table, every section's contents and name
// against the file; the symbol and relocation tables are checked when they
// are read. Nothing is read before it is checked, so a damaged or hostile
// file gives an error code with a text saying what is wrong, never a read
// outside the file.
#pragma once

#include <elf.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "qx_ioelf_base.h"
#include "qx_type.h"

class IElf : public IOElfBase {
public:
  // Remembers the path; nothing is read until load().
  explicit IElf(std::string path);

  // Reads the file at the path. NOEXISTS_ERROR, NOREG_ERROR, OPEN_ERROR or
  // READ_ERROR when it can't be read; otherwise what check() returns.
  errc load();
  // Takes `bytes` as the file's contents (the path only names it in texts).
  errc load(std::vector<uint8_t> bytes);

  // The text of the last failure: what is wrong, after errorText() of its
  // code ("the file is not a valid ELF file: no ELF magic number").
  const std::string& lastError() const { return mLastError; }

  Encoding encoding() const { return mEncoding; }
  const Elf32_Ehdr& header() const { return mEhdr; }
  size_t fileSize() const { return mBytes.size(); }

  // Section headers, index 0 included; every index below sectionCount() is
  // valid, and the contents of every section but SHT_NOBITS and SHT_NULL
  // lie inside the file.
  size_t sectionCount() const { return mShdr.size(); }
  const Elf32_Shdr& section(size_t index) const { return mShdr[index]; }
  const std::string& sectionName(size_t index) const { return mShName[index]; }
  // Whether the section's sh_size bytes are in the file (not SHT_NOBITS or
  // SHT_NULL).
  bool hasContents(size_t index) const;
  // The first of its sh_size bytes; only for a section with contents.
  const uint8_t* sectionData(size_t index) const { return mBytes.data() + mShdr[index].sh_offset; }
  // Index of the first section of that name, or 0.
  size_t findSection(const std::string& name) const;

  // Values stored at `at` in the file's byte order.
  uint16_t get16(const uint8_t* at) const { return get<uint16_t>(at); }
  uint32_t get32(const uint8_t* at) const { return get<uint32_t>(at); }
  uint64_t get64(const uint8_t* at) const { return get<uint64_t>(at); }
  // The unsigned value of the `width` bytes (1 to 8) at `at`.
  uint64_t getField(const uint8_t* at, unsigned width) const;

  struct Symbol {
    std::string name;
    Elf32_Sym sym;
  };
  // The entries of symbol table section `index` (SHT_SYMTAB or SHT_DYNSYM),
  // the null entry included, with their names; each entry's section index is
  // a section of the file or a reserved one.
  errc readSymbols(size_t index, std::vector<Symbol>& out);

  struct Relocation {
    uint32_t offset;
    uint32_t symbol; // index in the linked symbol table
    uint32_t type;
    int32_t addend; // SHT_RELA only; with SHT_REL the field holds it
  };
  // The entries of relocation section `index` (SHT_REL or SHT_RELA). Its
  // sh_link must name a symbol table and every symbol index must lie inside
  // it; its sh_info names the section the entries apply to.
  errc readRelocations(size_t index, std::vector<Relocation>& out);

  // The NUL-terminated string at `offset` of string table section `index`.
  errc readString(size_t index, uint32_t offset, std::string& out, const char* what);

private:
  template <class T> T get(const uint8_t* at) const {
    T value;
    std::memcpy(&value, at, sizeof value);
    if (mEncoding != mSysEncoding)
      convert(value);
    return value;
  }
  errc check();
  errc fail(errc code, const std::string& detail);
  // "section 3 (.text)" for texts.
  std::string describe(size_t index) const;
  // Whether `size` bytes at `offset` lie inside the file.
  bool fits(uint64_t offset, uint64_t size) const {
    return offset <= mBytes.size() && size <= mBytes.size() - offset;
  }

  std::vector<uint8_t> mBytes;
  Encoding mEncoding = eUNKNOWN;
  Elf32_Ehdr mEhdr{};
  std::vector<Elf32_Shdr> mShdr;
  std::vector<std::string> mShName;
  std::string mLastError;
};
