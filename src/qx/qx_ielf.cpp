/*
 * Loads a 32-bit ELF file into memory and decodes its headers, symbols and relocations with bounds
 * checks. The load() for a path reads the bytes and passes them to the load() for a buffer, which
 * resets the object and runs check(). check() fixes the byte order, decodes the headers, reads the
 * section names and verifies that section contents lie within the file. readString(),
 * readSymbols() and readRelocations() rely on that work, so they come after a successful load.
 * Failures go through fail(), which keeps the text and returns the code.
 */
#include "qx_ielf.h"

#include <cstdio>
#include <cstring>

#include "qx_file_stat.h"
#include "qx_helpers.h"

namespace {
constexpr uint32_t kEhdrSize = IOElfBase::kHeaderSize;
constexpr uint32_t kShdrSize = IOElfBase::kSectionHeaderSize;
constexpr uint32_t kSymSize = IOElfBase::kSymbolSize;

} // namespace

IElf::IElf(std::string path) : IOElfBase(std::move(path)) {}

// Replaces the previous message and hands the code back, so a check can report and return in one
// statement.
IOElfBase::errc IElf::fail(errc code, const std::string& detail) {
  mLastError = errorText(code);
  if (!detail.empty())
    mLastError += ": " + detail;
  return code;
}

// The early checks give a missing file and a non-regular one their own codes. A failure in this
// function returns before the other load() resets anything, so apart from the error text the
// object keeps what an earlier load left.
IOElfBase::errc IElf::load() {
  FileStat stat(mLocation);
  if (!stat.isExists())
    return fail(NOEXISTS_ERROR, "");
  if (!stat.isReg())
    return fail(NOREG_ERROR, "");
  std::FILE* file = std::fopen(mLocation.c_str(), "rb");
  if (!file)
    return fail(OPEN_ERROR, "");
  // Read in one piece of the size the file has, and on in chunks should it
  // have grown meanwhile.
  std::vector<uint8_t> bytes(stat.size() > 0 ? static_cast<size_t>(stat.size()) : 0);
  size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  // A short read alone is no error: the file may have shrunk since its size was asked, and then
  // the bytes that were read are used.
  bool failed = got < bytes.size() && std::ferror(file);
  bytes.resize(got);
  uint8_t chunk[1 << 16];
  // A first read that got just the bytes it asked for has not met the end yet, so at least one
  // more read is needed to set the end-of-file flag, even when the file did not grow.
  while (!failed && !std::feof(file)) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    bytes.insert(bytes.end(), chunk, chunk + n);
    failed = n < sizeof chunk && std::ferror(file);
  }
  // Closed before the result is looked at, so both outcomes release the file.
  std::fclose(file);
  if (failed)
    return fail(READ_ERROR, "");
  return load(std::move(bytes));
}

// Takes over the buffer and drops the state of the previous file before checking. After a failure
// the section lists are empty, so findSection() finds nothing and the readers reject every index;
// the bytes and the header fields decoded so far stay.
IOElfBase::errc IElf::load(std::vector<uint8_t> bytes) {
  mBytes = std::move(bytes);
  mShdr.clear();
  mShName.clear();
  mEhdr = Elf32_Ehdr{};
  mEncoding = eUNKNOWN;
  mLastError.clear();
  errc code = check();
  if (code != NONE_ERROR) {
    mShdr.clear();
    mShName.clear();
  }
  return code;
}

// Builds the value from its most significant byte down: the bytes 12 34 give 0x1234 in big-endian
// order and 0x3412 otherwise. It does no bounds check, so the caller must have made sure that
// `width` bytes are there, and mEncoding must be set first.
uint64_t IElf::getField(const uint8_t* at, unsigned width) const {
  uint64_t value = 0;
  for (unsigned i = 0; i < width; ++i)
    value = (value << 8) | at[mEncoding == eBIG_ENDIAN ? i : width - 1 - i];
  return value;
}

// Section 0 is the reserved null entry, and an SHT_NOBITS section has a size but no bytes in the
// file, so its offset and size must not be used to read.
bool IElf::hasContents(size_t index) const {
  return index != 0 && index < mShdr.size() && mShdr[index].sh_type != SHT_NOBITS &&
         mShdr[index].sh_type != SHT_NULL;
}

// The first of several sections with the same name wins. 0 can stand for "not found" because the
// search starts after the null section.
size_t IElf::findSection(const std::string& name) const {
  for (size_t i = 1; i < mShName.size(); ++i)
    if (mShName[i] == name)
      return i;
  return 0;
}

// Works for an index out of range and before the names are read; the text is then just the number,
// so check() can use it in early messages.
std::string IElf::describe(size_t index) const {
  std::string text = "section " + std::to_string(index);
  if (index < mShName.size() && !mShName[index].empty())
    text += " (" + mShName[index] + ")";
  return text;
}

// The order matters: each step reads only what an earlier one has shown to be there, and the
// section names are read before the contents are checked so that those messages can give them.
IOElfBase::errc IElf::check() {
  const uint8_t* b = mBytes.data();
  const size_t size = mBytes.size();
  if (size < SELFMAG || std::memcmp(b, ELFMAG, SELFMAG) != 0)
    return fail(NOTELF_ERROR, "no ELF magic number");
  // The identification bytes must be present before class, byte order and version are read from
  // them; the full header length is checked after those, so a short file of the wrong class is
  // reported by its class.
  if (size < EI_NIDENT)
    return fail(NOTENOUGHDATA_ERROR, "the ELF header needs " + std::to_string(kEhdrSize) +
                                         " bytes, the file has " + std::to_string(size));
  std::memcpy(mEhdr.e_ident, b, EI_NIDENT);
  if (b[EI_CLASS] != ELFCLASS32)
    return fail(EH_CLASS_ERROR, "ELF class " + std::to_string(b[EI_CLASS]) +
                                    (b[EI_CLASS] == ELFCLASS64 ? " (64-bit)" : "") +
                                    ", expected 1 (32-bit)");
  // Must come before the first field wider than one byte is decoded.
  if (b[EI_DATA] == ELFDATA2LSB)
    mEncoding = eLITTLE_ENDIAN;
  else if (b[EI_DATA] == ELFDATA2MSB)
    mEncoding = eBIG_ENDIAN;
  else
    return fail(NOTELF_ERROR, "byte order " + std::to_string(b[EI_DATA]) +
                                  " is neither 1 (little-endian) nor 2 (big-endian)");
  if (b[EI_VERSION] != EV_CURRENT)
    return fail(NOTELF_ERROR, "ELF version " + std::to_string(b[EI_VERSION]) + ", expected 1");
  if (size < kEhdrSize)
    return fail(NOTENOUGHDATA_ERROR, "the ELF header needs " + std::to_string(kEhdrSize) +
                                         " bytes, the file has " + std::to_string(size));
  mEhdr.e_type = get16(b + 16);      // e_type
  mEhdr.e_machine = get16(b + 18);   // e_machine
  mEhdr.e_version = get32(b + 20);   // e_version
  mEhdr.e_entry = get32(b + 24);     // e_entry
  mEhdr.e_phoff = get32(b + 28);     // e_phoff
  mEhdr.e_shoff = get32(b + 32);     // e_shoff
  mEhdr.e_flags = get32(b + 36);     // e_flags
  mEhdr.e_ehsize = get16(b + 40);    // e_ehsize
  mEhdr.e_phentsize = get16(b + 42); // e_phentsize
  mEhdr.e_phnum = get16(b + 44);     // e_phnum
  mEhdr.e_shentsize = get16(b + 46); // e_shentsize
  mEhdr.e_shnum = get16(b + 48);     // e_shnum
  mEhdr.e_shstrndx = get16(b + 50);  // e_shstrndx

  // The section header table. With more than 0xff00 sections e_shnum is 0
  // and the null header's sh_size holds the count.
  uint64_t count = mEhdr.e_shnum;
  // The distance between entries comes from the file and may exceed the size decoded here; the
  // extra bytes of each entry are skipped. A smaller one is refused below, as fields would overlap
  // the next entry.
  const uint64_t entry = mEhdr.e_shentsize;
  // Without a table a count of 0 is accepted, and the file then simply has no sections.
  if (mEhdr.e_shoff == 0) {
    if (count != 0)
      return fail(NOTELF_ERROR, std::to_string(count) + " section headers at offset 0");
  } else {
    if (entry < kShdrSize)
      return fail(NOTELF_ERROR, "section header size " + std::to_string(entry) + ", expected " +
                                    std::to_string(kShdrSize));
    if (count == 0) {
      // The null header has to be inside the file before its size field can be read for the count.
      if (!fits(mEhdr.e_shoff, kShdrSize))
        return fail(NOTENOUGHDATA_ERROR, "section header table at " + hexText(mEhdr.e_shoff) +
                                             " starts past the end of the file (" + hexText(size) +
                                             " bytes)");
      count = get32(b + mEhdr.e_shoff + 20); // sh_size of the null header
    }
    // A 32-bit count times a 16-bit entry size cannot overflow 64 bits. Checking before the resize
    // below also keeps a false count in a small file from asking for a huge allocation.
    if (!fits(mEhdr.e_shoff, count * entry))
      return fail(NOTENOUGHDATA_ERROR,
                  "section header table at " + hexText(mEhdr.e_shoff) + ", " +
                      std::to_string(count) + " entries of " + std::to_string(entry) +
                      " bytes, ends past the end of the file (" + hexText(size) + " bytes)");
  }
  mShdr.resize(count);
  for (uint64_t i = 0; i < count; ++i) {
    const uint8_t* h = b + mEhdr.e_shoff + i * entry;
    Elf32_Shdr& s = mShdr[i];
    s.sh_name = get32(h);           // sh_name
    s.sh_type = get32(h + 4);       // sh_type
    s.sh_flags = get32(h + 8);      // sh_flags
    s.sh_addr = get32(h + 12);      // sh_addr
    s.sh_offset = get32(h + 16);    // sh_offset
    s.sh_size = get32(h + 20);      // sh_size
    s.sh_link = get32(h + 24);      // sh_link
    s.sh_info = get32(h + 28);      // sh_info
    s.sh_addralign = get32(h + 32); // sh_addralign
    s.sh_entsize = get32(h + 36);   // sh_entsize
  }
  // Gives every section an empty name first, so describe() can be called while the names are still
  // being read.
  mShName.assign(count, std::string());

  // Names, from the section name table; 0 means the sections have none.
  size_t names = mEhdr.e_shstrndx;
  // An index too large for the 16-bit field is kept in the null header's sh_link. With no sections
  // there is no such header; the marker value then stays and fails the range check below.
  if (names == SHN_XINDEX && count > 0)
    names = mShdr[0].sh_link;
  if (names != SHN_UNDEF) {
    if (names >= count)
      return fail(INDEX_ERROR, "section name table index " + std::to_string(names) +
                                   " is out of range (" + std::to_string(count) + " sections)");
    if (!hasContents(names))
      return fail(TYPE_ERROR, "section name table " + describe(names) + " has no contents");
    const Elf32_Shdr& s = mShdr[names];
    // The general check of contents comes later, but the names are read before it, so this table
    // needs its own.
    if (!fits(s.sh_offset, s.sh_size))
      return fail(NOTENOUGHDATA_ERROR, "section name table " + describe(names) + ": contents at " +
                                           hexText(s.sh_offset) + ", " + hexText(s.sh_size) +
                                           " bytes, end past the end of the file (" +
                                           hexText(size) + " bytes)");
    // The table's own name first, so that the texts about the others name it.
    auto readName = [&](size_t i) {
      return readString(names, mShdr[i].sh_name, mShName[i],
                        ("name of section " + std::to_string(i)).c_str());
    };
    errc code = readName(names);
    // Stops at the first name that fails, with the message readString() has set. The null section
    // is left out and keeps its empty name.
    for (size_t i = 1; code == NONE_ERROR && i < count; ++i)
      if (i != names)
        code = readName(i);
    if (code != NONE_ERROR)
      return code;
  }

  // After this loop a section for which hasContents() is true can be read over its whole size,
  // which the readers below do without checking again. SHT_NOBITS sections are exempt, as their
  // size takes no room in the file.
  for (size_t i = 1; i < count; ++i) {
    const Elf32_Shdr& s = mShdr[i];
    if (hasContents(i) && !fits(s.sh_offset, s.sh_size))
      return fail(NOTENOUGHDATA_ERROR, describe(i) + ": contents at " + hexText(s.sh_offset) +
                                           ", " + hexText(s.sh_size) +
                                           " bytes, end past the end of the file (" +
                                           hexText(size) + " bytes)");
  }
  return NONE_ERROR;
}

IOElfBase::errc IElf::readString(size_t index, uint32_t offset, std::string& out,
                                 const char* what) {
  // The index may come straight from a section's sh_link, so it can name a section that holds no
  // bytes, or section 0.
  if (!hasContents(index))
    return fail(TYPE_ERROR,
                std::string(what) + ": string table " + describe(index) + " has no contents");
  const Elf32_Shdr& s = mShdr[index];
  // Also refuses any offset into an empty table, and keeps the subtraction in the search below
  // from wrapping.
  if (offset >= s.sh_size)
    return fail(INDEX_ERROR, std::string(what) + " at " + hexText(offset) + " is outside " +
                                 describe(index) + " (" + hexText(s.sh_size) + " bytes)");
  const char* begin = reinterpret_cast<const char*>(sectionData(index)) + offset;
  // Bounded by the table, so a last string without its terminator is an error and does not run
  // into the bytes that follow.
  const void* nul = std::memchr(begin, '\0', s.sh_size - offset);
  if (!nul)
    return fail(INDEX_ERROR, std::string(what) + " at " + hexText(offset) +
                                 " runs past the end of " + describe(index));
  out.assign(begin, static_cast<const char*>(nul));
  return NONE_ERROR;
}

// Decodes the whole table, entry 0 included, so positions in `out` match the symbol numbers
// relocations use. On failure `out` is empty.
IOElfBase::errc IElf::readSymbols(size_t index, std::vector<Symbol>& out) {
  out.clear();
  if (index == 0 || index >= mShdr.size())
    return fail(INDEX_ERROR, "symbol table index " + std::to_string(index) + " is out of range");
  const Elf32_Shdr& s = mShdr[index];
  if (s.sh_type != SHT_SYMTAB && s.sh_type != SHT_DYNSYM)
    return fail(TYPE_ERROR, describe(index) + " is not a symbol table");
  if (s.sh_entsize != kSymSize)
    return fail(TYPE_ERROR, "symbol table " + describe(index) + ": entry size " +
                                std::to_string(s.sh_entsize) + ", expected " +
                                std::to_string(kSymSize));
  if (s.sh_size % kSymSize != 0)
    return fail(TYPE_ERROR, "symbol table " + describe(index) + ": size " + hexText(s.sh_size) +
                                " is not a multiple of " + std::to_string(kSymSize));
  // A link of 0 passes here; the first symbol with a name then fails in readString(), because
  // section 0 has no contents. A table of unnamed symbols needs no string table.
  if (s.sh_link >= mShdr.size())
    return fail(INDEX_ERROR, "symbol table " + describe(index) + " links to string table " +
                                 std::to_string(s.sh_link) + ", out of range (" +
                                 std::to_string(mShdr.size()) + " sections)");
  const size_t count = s.sh_size / kSymSize;
  out.resize(count);
  const uint8_t* data = sectionData(index);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + i * kSymSize;
    Elf32_Sym& sym = out[i].sym;
    sym.st_name = get32(e);       // st_name
    sym.st_value = get32(e + 4);  // st_value
    sym.st_size = get32(e + 8);   // st_size
    sym.st_info = e[12];          // st_info
    sym.st_other = e[13];         // st_other
    sym.st_shndx = get16(e + 14); // st_shndx
    // Offset 0 means no name, so the string table is not consulted and the name stays empty.
    if (sym.st_name != 0) {
      errc code = readString(s.sh_link, sym.st_name, out[i].name,
                             ("name of symbol " + std::to_string(i)).c_str());
      if (code != NONE_ERROR) {
        out.clear();
        return code;
      }
    }
    // Values from SHN_LORESERVE up are special markers, such as those of absolute and common
    // symbols, and not section numbers, so they are kept without a range check.
    if (sym.st_shndx != SHN_UNDEF && sym.st_shndx < SHN_LORESERVE && sym.st_shndx >= mShdr.size()) {
      // Copied because clearing `out` destroys the symbol that holds it, and the message still
      // needs it.
      std::string name = out[i].name;
      out.clear();
      return fail(INDEX_ERROR, "symbol " + std::to_string(i) +
                                   (name.empty() ? "" : " (" + name + ")") + ": section index " +
                                   std::to_string(sym.st_shndx) + " is out of range (" +
                                   std::to_string(mShdr.size()) + " sections)");
    }
  }
  return NONE_ERROR;
}

// Decodes both relocation forms into one type. The links are checked before the entries, so a
// caller can use the symbol table and target section numbers of a section that was read; on
// failure `out` is empty.
IOElfBase::errc IElf::readRelocations(size_t index, std::vector<Relocation>& out) {
  out.clear();
  if (index == 0 || index >= mShdr.size())
    return fail(INDEX_ERROR,
                "relocation section index " + std::to_string(index) + " is out of range");
  const Elf32_Shdr& s = mShdr[index];
  if (s.sh_type != SHT_REL && s.sh_type != SHT_RELA)
    return fail(TYPE_ERROR, describe(index) + " is not a relocation section");
  // The two forms differ by the addend word at the end, so the type decides the entry size
  // expected in the header.
  const uint32_t entry = s.sh_type == SHT_REL ? kRelSize : kRelaSize;
  if (s.sh_entsize != entry)
    return fail(TYPE_ERROR, "relocation section " + describe(index) + ": entry size " +
                                std::to_string(s.sh_entsize) + ", expected " +
                                std::to_string(entry));
  if (s.sh_size % entry != 0)
    return fail(TYPE_ERROR, "relocation section " + describe(index) + ": size " +
                                hexText(s.sh_size) + " is not a multiple of " +
                                std::to_string(entry));
  // Unlike the string table link of a symbol table, 0 is refused at once: the symbol numbers below
  // need a table to be checked against.
  if (s.sh_link == 0 || s.sh_link >= mShdr.size())
    return fail(INDEX_ERROR, "relocation section " + describe(index) + " links to symbol table " +
                                 std::to_string(s.sh_link) + ", out of range (" +
                                 std::to_string(mShdr.size()) + " sections)");
  const Elf32_Shdr& symtab = mShdr[s.sh_link];
  if (symtab.sh_type != SHT_SYMTAB && symtab.sh_type != SHT_DYNSYM)
    return fail(TYPE_ERROR, "relocation section " + describe(index) + " links to " +
                                describe(s.sh_link) + ", which is not a symbol table");
  if (s.sh_info >= mShdr.size())
    return fail(INDEX_ERROR, "relocation section " + describe(index) + " applies to section " +
                                 std::to_string(s.sh_info) + ", out of range (" +
                                 std::to_string(mShdr.size()) + " sections)");
  // Taken from the table's size alone; the symbols are not decoded here, and their own checks are
  // left to readSymbols().
  const uint32_t symbols = symtab.sh_size / kSymSize;
  const size_t count = s.sh_size / entry;
  out.resize(count);
  const uint8_t* data = sectionData(index);
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = data + i * entry;
    Relocation& r = out[i];
    r.offset = get32(e);                // r_offset
    const uint32_t info = get32(e + 4); // r_info
    // The symbol is in the upper 24 bits and the type in the low 8: an info word of 0x503 is
    // symbol 5 with type 3. The type is passed on without checking that it is a known one.
    r.symbol = ELF32_R_SYM(info);
    r.type = ELF32_R_TYPE(info);
    // The word is signed, so 0xFFFFFFFC is -4. An SHT_REL entry has no addend word; its addend
    // lies in the field to be patched, and 0 is reported here.
    r.addend = entry == kRelaSize ? static_cast<int32_t>(get32(e + 8)) : 0; // r_addend
    // A symbol number equal to the count is already one too many; even symbol 0 needs a table with
    // at least one entry.
    if (r.symbol >= symbols) {
      out.clear();
      return fail(INDEX_ERROR, "relocation " + std::to_string(i) + " of " + describe(index) +
                                   ": symbol index " + std::to_string(r.symbol) +
                                   " is out of range (" + std::to_string(symbols) + " symbols)");
    }
  }
  return NONE_ERROR;
}
