#include "qx_oelf.h"

#include <algorithm>

#include "qx_helpers.h"

namespace {
constexpr uint32_t kEhdrSize = IOElfBase::kHeaderSize;
constexpr uint32_t kShdrSize = IOElfBase::kSectionHeaderSize;
constexpr uint32_t kPhdrSize = IOElfBase::kProgramHeaderSize;
constexpr uint32_t kSymSize = IOElfBase::kSymbolSize;
constexpr size_t kFillChunk = 64 * 1024;

// A polynomial hash of a string modulo the prime 2^61 - 1, taken from its last
// character to its first, so that the hashes of all tails of an entry come in
// one pass over it.
constexpr uint64_t kHashPrime = (uint64_t(1) << 61) - 1;
constexpr uint64_t kHashBase = 0x1F3D5B79A3C5E7F1 % kHashPrime;

uint64_t hashStep(uint64_t tail, unsigned char c) {
  const unsigned __int128 h = static_cast<unsigned __int128>(tail) * kHashBase + c + 1;
  const uint64_t folded = static_cast<uint64_t>(h & kHashPrime) + static_cast<uint64_t>(h >> 61);
  return folded >= kHashPrime ? folded - kHashPrime : folded;
}

uint64_t tailHash(const std::string& name) {
  uint64_t h = 0;
  for (size_t i = name.size(); i-- > 0;)
    h = hashStep(h, static_cast<unsigned char>(name[i]));
  return h;
}
} // namespace

bool OElf::NameIndex::find(const std::string& table, const std::string& name,
                           Elf32_Word& at) const {
  if (name.empty()) {
    at = 0;
    return true;
  }
  // Every occurrence of a name without a NUL, followed by its NUL, is the tail
  // of an entry: when no tail has the name's hash, the table lacks the name.
  if (name.find('\0') == std::string::npos) {
    auto found = mFirst.find(tailHash(name));
    if (found == mFirst.end())
      return false;
    const size_t tail = found->second;
    if (table.compare(tail, name.size() + 1, name.c_str(), name.size() + 1) == 0) {
      at = found->second;
      return true;
    }
  }
  // A name with a NUL inside, or one whose hash another tail has: the table
  // itself is searched.
  const size_t first = table.find(name.c_str(), 0, name.size() + 1);
  if (first == std::string::npos)
    return false;
  at = static_cast<Elf32_Word>(first);
  return true;
}

Elf32_Word OElf::NameIndex::add(std::string& table, const std::string& name) {
  Elf32_Word at = 0;
  if (find(table, name, at))
    return at;
  at = static_cast<Elf32_Word>(table.size());
  table.append(name.c_str(), name.size() + 1);
  // The tails of the new entries (more than one when the name holds a NUL);
  // an earlier occurrence of a tail keeps its place.
  for (size_t start = at; start < table.size();) {
    const size_t end = table.find('\0', start);
    uint64_t h = 0;
    for (size_t i = end; i-- > start;) {
      h = hashStep(h, static_cast<unsigned char>(table[i]));
      mFirst.emplace(h, static_cast<Elf32_Word>(i));
    }
    start = end + 1;
  }
  return at;
}

uint64_t OElf::sectionNameCost(const std::string& name) const {
  Elf32_Word at = 0;
  return shstrtabIndex.find(shstrtab, name, at) ? 0 : name.size() + 1;
}

OElf::OElf(std::string path) : IOElfBase(std::move(path)) {}

IOElfBase::errc OElf::init(uint8_t ei_data, Elf32_Half e_type, Elf32_Half e_machine,
                           Elf32_Addr e_entry, Elf32_Word e_flags) {
  mEncoding = getQXEncoding(ei_data);
  if (out.is_open())
    out.close();
  out.clear();
  out.open(mLocation, std::ios::out | std::ios::binary | std::ios::trunc);
  if (!out.is_open())
    return OPEN_ERROR;
  mStreamPos = 0;
  // Contents start just after the header, which is written last.
  mPos = mEnd = kEhdrSize;

  ehdr = Elf32_Ehdr{};
  ehdr.e_ident[EI_MAG0] = ELFMAG0;
  ehdr.e_ident[EI_MAG1] = ELFMAG1;
  ehdr.e_ident[EI_MAG2] = ELFMAG2;
  ehdr.e_ident[EI_MAG3] = ELFMAG3;
  ehdr.e_ident[EI_CLASS] = ELFCLASS32;
  ehdr.e_ident[EI_DATA] = ei_data;
  ehdr.e_ident[EI_VERSION] = EV_CURRENT;
  ehdr.e_type = e_type;
  ehdr.e_machine = e_machine;
  ehdr.e_version = EV_CURRENT;
  ehdr.e_entry = e_entry;
  ehdr.e_flags = e_flags;
  ehdr.e_ehsize = kEhdrSize;
  ehdr.e_phentsize = kPhdrSize; // also without program headers
  ehdr.e_shentsize = kShdrSize;

  shstrtab.assign(1, '\0');
  shstrtabIndex.clear();
  ststrtab.assign(1, '\0');
  ststrtabIndex.clear();
  shdr.assign(1, Elf32_Shdr{});
  ste.assign(1, Elf32_Sym{});
  phdr.clear();
  return NONE_ERROR;
}

Elf32_Word OElf::getStrtabIndex(std::string& table, const std::string& name) {
  if (name.empty())
    return 0;
  // Look for the name together with its terminating NUL, so a match is
  // either a whole entry or the tail of one.
  size_t at = table.find(name.c_str(), 0, name.size() + 1);
  if (at != std::string::npos)
    return static_cast<Elf32_Word>(at);
  at = table.size();
  table.append(name.c_str(), name.size() + 1);
  return static_cast<Elf32_Word>(at);
}

Elf32_Half OElf::addSHEntry(const std::string& name, Elf32_Word sh_type, Elf32_Word sh_flags,
                            Elf32_Addr sh_addr, Elf32_Off sh_offset, Elf32_Word sh_size,
                            Elf32_Word sh_link, Elf32_Word sh_info, Elf32_Word sh_addralign,
                            Elf32_Word sh_entsize) {
  Elf32_Shdr h;
  h.sh_name = shstrtabIndex.add(shstrtab, name);
  h.sh_type = sh_type;
  h.sh_flags = sh_flags;
  h.sh_addr = sh_addr;
  h.sh_offset = sh_offset;
  h.sh_size = sh_size;
  h.sh_link = sh_link;
  h.sh_info = sh_info;
  h.sh_addralign = sh_addralign;
  h.sh_entsize = sh_entsize;
  shdr.push_back(h);
  return static_cast<Elf32_Half>(shdr.size() - 1);
}

Elf32_Half OElf::addSHEntry(const std::string& name, const Elf32_Shdr& header) {
  return addSHEntry(name, header.sh_type, header.sh_flags, header.sh_addr, header.sh_offset,
                    header.sh_size, header.sh_link, header.sh_info, header.sh_addralign,
                    header.sh_entsize);
}

Elf32_Word OElf::addSTEntry(const std::string& name, Elf32_Addr value, Elf32_Word size,
                            unsigned char info, unsigned char other, Elf32_Half shndx) {
  Elf32_Sym s;
  s.st_name = ststrtabIndex.add(ststrtab, name);
  s.st_value = value;
  s.st_size = size;
  s.st_info = info;
  s.st_other = other;
  s.st_shndx = shndx;
  ste.push_back(s);
  return static_cast<Elf32_Word>(ste.size() - 1);
}

Elf32_Word OElf::addSTEntry(const std::string& name, Elf32_Addr value, Elf32_Word size,
                            unsigned char bind, unsigned char type, unsigned char other,
                            Elf32_Half shndx) {
  return addSTEntry(name, value, size, static_cast<unsigned char>((bind << 4) | (type & 0xF)),
                    other, shndx);
}

Elf32_Word OElf::addSTEntry(const std::string& name, const Elf32_Sym& symbol) {
  return addSTEntry(name, symbol.st_value, symbol.st_size, symbol.st_info, symbol.st_other,
                    symbol.st_shndx);
}

Elf32_Half OElf::addPHEntry(Elf32_Word p_type, Elf32_Off p_offset, Elf32_Addr p_vaddr,
                            Elf32_Addr p_paddr, Elf32_Word p_filesz, Elf32_Word p_memsz,
                            Elf32_Word p_flags, Elf32_Word p_align) {
  Elf32_Phdr h;
  h.p_type = p_type;
  h.p_offset = p_offset;
  h.p_vaddr = p_vaddr;
  h.p_paddr = p_paddr;
  h.p_filesz = p_filesz;
  h.p_memsz = p_memsz;
  h.p_flags = p_flags;
  h.p_align = p_align;
  phdr.push_back(h);
  return static_cast<Elf32_Half>(phdr.size() - 1);
}

Elf32_Half OElf::addPHEntry(const Elf32_Phdr& header) {
  return addPHEntry(header.p_type, header.p_offset, header.p_vaddr, header.p_paddr,
                    header.p_filesz, header.p_memsz, header.p_flags, header.p_align);
}

IOElfBase::errc OElf::write(const void* bytes, size_t n, uint64_t offset) {
  if (n > kMaxFileSize || offset > kMaxFileSize - n)
    return WRITE_ERROR;
  // A stream already failed would drop the bytes silently: report it.
  if (!out)
    return WRITE_ERROR;
  if (n != 0) {
    // Seeking flushes the stream's buffer: skip it for back-to-back writes.
    if (offset != mStreamPos)
      out.seekp(static_cast<std::streamoff>(offset));
    out.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(n));
    if (!out)
      return WRITE_ERROR;
    mStreamPos = offset + n;
  }
  mPos = offset + n;
  mEnd = std::max(mEnd, mPos);
  return NONE_ERROR;
}

IOElfBase::errc OElf::fill(uint8_t value, size_t n, uint64_t offset) {
  if (n > kMaxFileSize || offset > kMaxFileSize - n)
    return WRITE_ERROR;
  std::vector<char> chunk(std::min(n, kFillChunk), static_cast<char>(value));
  do {
    size_t piece = std::min(n, chunk.size());
    if (errc e = write(chunk.data(), piece, offset); e != NONE_ERROR)
      return e;
    offset += piece;
    n -= piece;
  } while (n != 0);
  return NONE_ERROR;
}

IOElfBase::errc OElf::addRawData(const void* bytes, size_t n) { return write(bytes, n, mPos); }

IOElfBase::errc OElf::addRawData(const void* bytes, size_t n, Elf32_Off offset) {
  return write(bytes, n, offset);
}

IOElfBase::errc OElf::addRawData(uint8_t value, size_t n, Elf32_Off offset) {
  return fill(value, n, offset);
}

IOElfBase::errc OElf::addRawData(const Buffer& buffer, Elf32_Off offset) {
  return write(buffer.constData(), buffer.getDataSize(), offset);
}

// Appends to a section's or segment's contents: bytes (or n copies of
// `value` when bytes is null) at offset + size, and the size grows by n.
IOElfBase::errc OElf::append(Elf32_Off offset, Elf32_Word& size, const void* bytes,
                             uint8_t value, size_t n) {
  const uint64_t at = uint64_t(offset) + size;
  errc e = bytes ? write(bytes, n, at) : fill(value, n, at);
  if (e == NONE_ERROR)
    size += static_cast<Elf32_Word>(n);
  return e;
}

IOElfBase::errc OElf::addSectionData(const void* bytes, size_t n, size_t index) {
  if (index >= shdr.size())
    return INDEX_ERROR;
  return append(shdr[index].sh_offset, shdr[index].sh_size, bytes, 0, n);
}

IOElfBase::errc OElf::addSectionData(uint8_t value, size_t n, size_t index) {
  if (index >= shdr.size())
    return INDEX_ERROR;
  return append(shdr[index].sh_offset, shdr[index].sh_size, nullptr, value, n);
}

IOElfBase::errc OElf::addSectionData(const Buffer& buffer, size_t index) {
  return addSectionData(buffer.constData(), buffer.getDataSize(), index);
}

IOElfBase::errc OElf::addSegmentData(const void* bytes, size_t n, size_t index) {
  if (index >= phdr.size())
    return INDEX_ERROR;
  return append(phdr[index].p_offset, phdr[index].p_filesz, bytes, 0, n);
}

IOElfBase::errc OElf::addSegmentData(uint8_t value, size_t n, size_t index) {
  if (index >= phdr.size())
    return INDEX_ERROR;
  return append(phdr[index].p_offset, phdr[index].p_filesz, nullptr, value, n);
}

IOElfBase::errc OElf::addSegmentData(const Buffer& buffer, size_t index) {
  return addSegmentData(buffer.constData(), buffer.getDataSize(), index);
}

void OElf::set_sh_stringName(size_t i, const std::string& name) {
  if (i < shdr.size())
    shdr[i].sh_name = shstrtabIndex.add(shstrtab, name);
}

void OElf::set_st_bind(size_t i, unsigned char bind) {
  if (i < ste.size())
    ste[i].st_info = static_cast<unsigned char>((bind << 4) | (ste[i].st_info & 0xF));
}

void OElf::set_st_type(size_t i, unsigned char type) {
  if (i < ste.size())
    ste[i].st_info = static_cast<unsigned char>((ste[i].st_info & 0xF0) | (type & 0xF));
}

void OElf::set_st_stringName(size_t i, const std::string& name) {
  if (i < ste.size())
    ste[i].st_name = ststrtabIndex.add(ststrtab, name);
}

IOElfBase::errc OElf::accomplish() {
  // The writer's own symbol list: ".strtab", then ".symtab".
  if (ste.size() > 1) {
    Elf32_Half strtabIdx = addSHEntry(".strtab", SHT_STRTAB, 0, 0,
                                      static_cast<Elf32_Off>(mEnd),
                                      static_cast<Elf32_Word>(ststrtab.size()), 0, 0, 1, 0);
    if (errc e = write(ststrtab.data(), ststrtab.size(), mEnd); e != NONE_ERROR)
      return e;
    Elf32_Word lastLocal = 0;
    for (size_t i = 0; i < ste.size(); ++i)
      if ((ste[i].st_info >> 4) == STB_LOCAL)
        lastLocal = static_cast<Elf32_Word>(i);
    Buffer symbols(mEncoding, kSymSize * ste.size());
    for (const Elf32_Sym& s : ste)
      symbols << s;
    addSHEntry(".symtab", SHT_SYMTAB, 0, 0, static_cast<Elf32_Off>(mEnd),
               static_cast<Elf32_Word>(symbols.getDataSize()), strtabIdx, lastLocal + 1, 4,
               kSymSize);
    if (errc e = write(symbols.constData(), symbols.getDataSize(), mEnd); e != NONE_ERROR)
      return e;
  }

  // Program headers, at the end of the file.
  ehdr.e_phnum = static_cast<Elf32_Half>(phdr.size());
  if (!phdr.empty()) {
    Buffer table(mEncoding, kPhdrSize * phdr.size());
    for (const Elf32_Phdr& h : phdr)
      table << h;
    ehdr.e_phoff = static_cast<Elf32_Off>(mEnd);
    if (errc e = write(table.constData(), table.getDataSize(), mEnd); e != NONE_ERROR)
      return e;
  }

  // Section header table, ".shstrtab" as its last entry and its contents
  // directly after the table, in one write.
  if (shdr.size() > 1) {
    Elf32_Half idx = addSHEntry(".shstrtab", SHT_STRTAB, 0, 0, 0, 0, 0, 0, 1, 0);
    ehdr.e_shstrndx = idx;
    ehdr.e_shnum = static_cast<Elf32_Half>(shdr.size());
    ehdr.e_shoff = static_cast<Elf32_Off>(mEnd);
    shdr[idx].sh_size = static_cast<Elf32_Word>(shstrtab.size()); // includes ".shstrtab"
    shdr[idx].sh_offset = static_cast<Elf32_Off>(mEnd + uint64_t(kShdrSize) * shdr.size());
    Buffer table(mEncoding, kShdrSize * shdr.size() + shstrtab.size());
    for (const Elf32_Shdr& h : shdr)
      table << h;
    table.addRawData(shstrtab.data(), shstrtab.size());
    if (errc e = write(table.constData(), table.getDataSize(), mEnd); e != NONE_ERROR)
      return e;
  }

  Buffer header(mEncoding, kEhdrSize);
  header << ehdr;
  if (errc e = write(header.constData(), header.getDataSize(), 0); e != NONE_ERROR)
    return e;
  // Buffered bytes that the device refuses show up only here.
  out.flush();
  return out ? NONE_ERROR : WRITE_ERROR;
}

uint64_t OElf::accomplishedSize(uint64_t pending) const {
  // The steps of accomplish(), counted instead of written.
  uint64_t size = mEnd + pending;
  size_t headers = shdr.size();
  uint64_t names = shstrtab.size();
  if (ste.size() > 1) {
    size += ststrtab.size() + uint64_t(kSymSize) * ste.size();
    headers += 2;
    // Neither name is a tail of the other.
    names += sectionNameCost(".strtab") + sectionNameCost(".symtab");
  }
  size += uint64_t(kPhdrSize) * phdr.size();
  if (headers > 1) {
    ++headers;
    // Nor is ".shstrtab" a tail of either.
    names += sectionNameCost(".shstrtab");
    size += uint64_t(kShdrSize) * headers + names;
  }
  return size;
}

void OElf::close() {
  if (out.is_open())
    out.close();
}
