// Writer of one 32-bit ELF file. It keeps the ELF header, the section header
// table and the section-name string table in memory, writes section contents
// to the file as the caller hands them over, and at the end (accomplish)
// writes the tables and the header. The caller decides which sections exist,
// in which order and with which header values.
//
// File layout: the header at 0..51; contents from 52 in the order the caller
// writes them, back to back with no filler whatever sh_addralign says; then
// the section header table and ".shstrtab" last.
#pragma once

#include <elf.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "qx_buffer.h"
#include "qx_ioelf_base.h"

class OElf : public IOElfBase {
public:
  // The largest file whose every offset and size fits in 32 bits.
  static constexpr uint64_t kMaxFileSize = UINT32_MAX;
  // Indices from SHN_LORESERVE on have reserved meanings (SHN_ABS,
  // SHN_COMMON); more headers would need the extended numbering of ELF.
  static constexpr size_t kMaxSectionHeaders = SHN_LORESERVE;

  // Remembers the path; nothing is opened until init().
  explicit OElf(std::string path);

  // Opens (truncates) the file and starts a new header: ei_data 1 for
  // little-endian, 2 for big-endian. OPEN_ERROR when the file can't be opened.
  errc init(uint8_t ei_data, Elf32_Half e_type, Elf32_Half e_machine, Elf32_Addr e_entry,
            Elf32_Word e_flags);

  // Offset of `name` in the string table `table`, appending it when needed.
  // A name already present followed by its NUL, as an entry or as the tail of
  // a longer one, is shared: ".text" is found inside ".rel.text". The empty
  // name is 0 and adds nothing. This searches the whole table; the writer's
  // own tables give the same answers through an index.
  static Elf32_Word getStrtabIndex(std::string& table, const std::string& name);

  // Appends a section header, sh_name from ".shstrtab"; returns its index.
  Elf32_Half addSHEntry(const std::string& name, Elf32_Word sh_type, Elf32_Word sh_flags,
                        Elf32_Addr sh_addr, Elf32_Off sh_offset, Elf32_Word sh_size,
                        Elf32_Word sh_link, Elf32_Word sh_info, Elf32_Word sh_addralign,
                        Elf32_Word sh_entsize);
  Elf32_Half addSHEntry(const std::string& name, const Elf32_Shdr& header);

  // The writer's own symbol list, written by accomplish() as ".strtab" and
  // ".symtab" when it holds more than the null symbol. Returns the index.
  Elf32_Word addSTEntry(const std::string& name, Elf32_Addr value, Elf32_Word size,
                        unsigned char info, unsigned char other, Elf32_Half shndx);
  Elf32_Word addSTEntry(const std::string& name, Elf32_Addr value, Elf32_Word size,
                        unsigned char bind, unsigned char type, unsigned char other,
                        Elf32_Half shndx);
  Elf32_Word addSTEntry(const std::string& name, const Elf32_Sym& symbol);

  Elf32_Half addPHEntry(Elf32_Word p_type, Elf32_Off p_offset, Elf32_Addr p_vaddr,
                        Elf32_Addr p_paddr, Elf32_Word p_filesz, Elf32_Word p_memsz,
                        Elf32_Word p_flags, Elf32_Word p_align);
  Elf32_Half addPHEntry(const Elf32_Phdr& header);

  // Writes at the current position, or at `offset`. WRITE_ERROR when the
  // stream fails, or when the data would end past the 4 GiB that 32-bit
  // offsets can address.
  errc addRawData(const void* bytes, size_t n);
  errc addRawData(const void* bytes, size_t n, Elf32_Off offset);
  // `n` copies of `fill`.
  errc addRawData(uint8_t fill, size_t n, Elf32_Off offset);
  // The buffer's data, its first getDataSize() bytes.
  errc addRawData(const Buffer& buffer, Elf32_Off offset);

  // Append to the contents of section `index` at sh_offset + sh_size, which
  // grows by the count written. INDEX_ERROR, with nothing written, for an
  // index beyond the table.
  errc addSectionData(const void* bytes, size_t n, size_t index);
  errc addSectionData(uint8_t fill, size_t n, size_t index);
  errc addSectionData(const Buffer& buffer, size_t index);

  // The same for program header `index`, at p_offset + p_filesz.
  errc addSegmentData(const void* bytes, size_t n, size_t index);
  errc addSegmentData(uint8_t fill, size_t n, size_t index);
  errc addSegmentData(const Buffer& buffer, size_t index);

  Elf32_Off tellp() const { return static_cast<Elf32_Off>(mPos); }
  void seekp(Elf32_Off offset) { mPos = offset; }

  // Writes the symbol list, the program headers, the section header table
  // with ".shstrtab" as its last entry, and the ELF header; returns the first
  // error met.
  errc accomplish();
  // The size the file will have once `pending` more bytes are written at its
  // end and accomplish() has run with the tables as they are now: what a
  // caller checks against kMaxFileSize before it writes anything.
  uint64_t accomplishedSize(uint64_t pending) const;
  void close();

  Encoding encoding() const { return mEncoding; }
  const Elf32_Ehdr& header() const { return ehdr; }
  size_t sectionCount() const { return shdr.size(); }
  size_t symbolCount() const { return ste.size(); }
  size_t segmentCount() const { return phdr.size(); }

  // Section headers by index: 0 (an empty name) beyond the table, where a
  // setter does nothing.
  Elf32_Word sh_name(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_name); }
  Elf32_Word sh_type(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_type); }
  Elf32_Word sh_flags(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_flags); }
  Elf32_Addr sh_addr(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_addr); }
  Elf32_Off sh_offset(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_offset); }
  Elf32_Word sh_size(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_size); }
  Elf32_Word sh_link(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_link); }
  Elf32_Word sh_info(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_info); }
  Elf32_Word sh_addralign(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_addralign); }
  Elf32_Word sh_entsize(size_t i) const { return field(shdr, i, &Elf32_Shdr::sh_entsize); }
  std::string sh_stringName(size_t i) const { return getName(shstrtab, sh_name(i)); }

  void set_sh_name(size_t i, Elf32_Word v) { setField(shdr, i, &Elf32_Shdr::sh_name, v); }
  void set_sh_type(size_t i, Elf32_Word v) { setField(shdr, i, &Elf32_Shdr::sh_type, v); }
  void set_sh_flags(size_t i, Elf32_Word v) { setField(shdr, i, &Elf32_Shdr::sh_flags, v); }
  void set_sh_addr(size_t i, Elf32_Addr v) { setField(shdr, i, &Elf32_Shdr::sh_addr, v); }
  void set_sh_offset(size_t i, Elf32_Off v) { setField(shdr, i, &Elf32_Shdr::sh_offset, v); }
  void set_sh_size(size_t i, Elf32_Word v) { setField(shdr, i, &Elf32_Shdr::sh_size, v); }
  void set_sh_link(size_t i, Elf32_Word v) { setField(shdr, i, &Elf32_Shdr::sh_link, v); }
  void set_sh_info(size_t i, Elf32_Word v) { setField(shdr, i, &Elf32_Shdr::sh_info, v); }
  void set_sh_addralign(size_t i, Elf32_Word v) {
    setField(shdr, i, &Elf32_Shdr::sh_addralign, v);
  }
  void set_sh_entsize(size_t i, Elf32_Word v) { setField(shdr, i, &Elf32_Shdr::sh_entsize, v); }
  void set_sh_stringName(size_t i, const std::string& name);

  // The writer's own symbols by index, with the same rules.
  Elf32_Word st_name(size_t i) const { return field(ste, i, &Elf32_Sym::st_name); }
  Elf32_Addr st_value(size_t i) const { return field(ste, i, &Elf32_Sym::st_value); }
  Elf32_Word st_size(size_t i) const { return field(ste, i, &Elf32_Sym::st_size); }
  unsigned char st_info(size_t i) const { return field(ste, i, &Elf32_Sym::st_info); }
  unsigned char st_bind(size_t i) const { return st_info(i) >> 4; }
  unsigned char st_type(size_t i) const { return st_info(i) & 0xF; }
  unsigned char st_other(size_t i) const { return field(ste, i, &Elf32_Sym::st_other); }
  Elf32_Half st_shndx(size_t i) const { return field(ste, i, &Elf32_Sym::st_shndx); }
  std::string st_stringName(size_t i) const { return getName(ststrtab, st_name(i)); }

  void set_st_name(size_t i, Elf32_Word v) { setField(ste, i, &Elf32_Sym::st_name, v); }
  void set_st_value(size_t i, Elf32_Addr v) { setField(ste, i, &Elf32_Sym::st_value, v); }
  void set_st_size(size_t i, Elf32_Word v) { setField(ste, i, &Elf32_Sym::st_size, v); }
  void set_st_info(size_t i, unsigned char v) { setField(ste, i, &Elf32_Sym::st_info, v); }
  void set_st_bind(size_t i, unsigned char bind);
  void set_st_type(size_t i, unsigned char type);
  void set_st_other(size_t i, unsigned char v) { setField(ste, i, &Elf32_Sym::st_other, v); }
  void set_st_shndx(size_t i, Elf32_Half v) { setField(ste, i, &Elf32_Sym::st_shndx, v); }
  void set_st_stringName(size_t i, const std::string& name);

  // Program headers by index, read only.
  Elf32_Word p_type(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_type); }
  Elf32_Off p_offset(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_offset); }
  Elf32_Addr p_vaddr(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_vaddr); }
  Elf32_Addr p_paddr(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_paddr); }
  Elf32_Word p_filesz(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_filesz); }
  Elf32_Word p_memsz(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_memsz); }
  Elf32_Word p_flags(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_flags); }
  Elf32_Word p_align(size_t i) const { return field(phdr, i, &Elf32_Phdr::p_align); }

private:
  template <typename R, typename M>
  static M field(const std::vector<R>& table, size_t i, M R::*member) {
    return i < table.size() ? table[i].*member : M{};
  }
  template <typename R, typename M>
  static void setField(std::vector<R>& table, size_t i, M R::*member, M value) {
    if (i < table.size())
      table[i].*member = value;
  }

  // The names of a string table, found by a hash of every tail of every
  // entry, each kept with the offset of its first occurrence: a lookup costs
  // the length of the name, not of the table, and gives what getStrtabIndex
  // gives. Holds for a table that only add() has extended since clear().
  class NameIndex {
  public:
    void clear() { mFirst.clear(); }
    // The offset of `name` in `table`; false when the table lacks it.
    bool find(const std::string& table, const std::string& name, Elf32_Word& at) const;
    // getStrtabIndex(table, name).
    Elf32_Word add(std::string& table, const std::string& name);

  private:
    std::unordered_map<uint64_t, Elf32_Word> mFirst; // tail hash -> offset
  };

  // Bytes `name` would add to ".shstrtab".
  uint64_t sectionNameCost(const std::string& name) const;

  // Every write of the file goes through here; advances the position.
  errc write(const void* bytes, size_t n, uint64_t offset);
  errc append(Elf32_Off offset, Elf32_Word& size, const void* bytes, uint8_t value, size_t n);
  errc fill(uint8_t value, size_t n, uint64_t offset);

  Encoding mEncoding = eLITTLE_ENDIAN;
  std::ofstream out;
  Elf32_Ehdr ehdr{};
  std::string shstrtab;
  NameIndex shstrtabIndex;
  std::vector<Elf32_Shdr> shdr;
  std::string ststrtab;
  NameIndex ststrtabIndex;
  std::vector<Elf32_Sym> ste;
  std::vector<Elf32_Phdr> phdr;
  uint64_t mPos = 0; // current write position
  uint64_t mEnd = 0; // end of the file: one past the highest byte placed
  uint64_t mStreamPos = 0; // where the stream itself stands
};
