#include "qx_buffer.h"

#include <algorithm>
#include <new>

Buffer::Buffer(size_t size) { init(mSysEncoding, size); }

Buffer::Buffer(Encoding encoding, size_t size) { init(encoding, size); }

Buffer::Buffer(Buffer& owner, size_t from)
    : mData(owner.mData.get(), FreeStorage{false}), mSize(owner.mSize),
      mWIdx(std::min(from, owner.mSize)), mEIdx(mWIdx), mEncoding(owner.mEncoding) {}

void Buffer::init(Encoding encoding, size_t size) {
  // The old storage goes back first, so a reset never holds both; a
  // window's storage is its owner's, and a reset one gets storage of its own.
  mData.reset();
  mData.get_deleter().owned = true;
  mSize = 0;
  if (size != 0) {
    mData.reset(static_cast<uint8_t*>(std::calloc(size, 1)));
    if (!mData)
      throw std::bad_alloc();
    mSize = size;
  }
  mRIdx = mWIdx = mEIdx = 0;
  mEncoding = encoding;
}

void Buffer::reset(size_t size) { init(mEncoding, size ? size : mSize); }

void Buffer::setDataSize(size_t n) {
  mEIdx = std::min(n, mSize);
  mWIdx = std::min(mWIdx, mEIdx);
}

uint8_t* Buffer::setRawData(size_t n) {
  QX_ASSERT(n <= mSize, "out of buffer");
  mRIdx = 0;
  mWIdx = mEIdx = n;
  return mData.get();
}

void Buffer::addRawData(const void* bytes, size_t n) {
  QX_ASSERT(n <= mSize - mWIdx, "out of buffer");
  if (n == 0)
    return; // bytes may be null for an empty copy
  std::memcpy(mData.get() + mWIdx, bytes, n);
  mWIdx += n;
  mEIdx = std::max(mEIdx, mWIdx);
}

void Buffer::seekg(size_t pos) { mRIdx = std::min(pos, mSize); }

void Buffer::seekp(size_t pos) {
  mWIdx = std::min(pos, mSize);
  mEIdx = std::max(mEIdx, mWIdx);
}

namespace {
// base + off kept within [0, limit]; never wraps below 0.
size_t offsetWithin(size_t base, int32_t off, size_t limit) {
  if (off < 0) {
    size_t back = static_cast<size_t>(-static_cast<int64_t>(off));
    return back >= base ? 0 : std::min(base - back, limit);
  }
  return std::min(base + static_cast<size_t>(off), limit);
}
} // namespace

void Buffer::seekg(int32_t off, seekdir dir) {
  switch (dir) {
  case beg:
    mRIdx = offsetWithin(0, off, mEIdx);
    break;
  case cur:
    mRIdx = offsetWithin(mRIdx, off, mEIdx);
    break;
  case end:
    // A positive offset counts back from the end of data.
    mRIdx = off > 0 ? offsetWithin(mEIdx, -off, mEIdx) : mEIdx;
    break;
  }
}

void Buffer::seekp(int32_t off, seekdir dir) {
  switch (dir) {
  case beg:
    mWIdx = offsetWithin(0, off, mSize);
    break;
  case cur:
    mWIdx = offsetWithin(mWIdx, off, mSize);
    break;
  case end:
    // A positive offset counts back from the capacity, not the data.
    mWIdx = off > 0 ? offsetWithin(mSize, -off, mSize) : mSize;
    break;
  }
  mEIdx = std::max(mEIdx, mWIdx);
}

Buffer& Buffer::operator<<(const Elf32_Ehdr& h) {
  for (unsigned char c : h.e_ident) // EI_MAG0 .. EI_PAD
    *this << c;
  return *this << h.e_type     // e_type
               << h.e_machine  // e_machine
               << h.e_version  // e_version
               << h.e_entry    // e_entry
               << h.e_phoff    // e_phoff
               << h.e_shoff    // e_shoff
               << h.e_flags    // e_flags
               << h.e_ehsize   // e_ehsize
               << h.e_phentsize // e_phentsize
               << h.e_phnum    // e_phnum
               << h.e_shentsize // e_shentsize
               << h.e_shnum    // e_shnum
               << h.e_shstrndx; // e_shstrndx
}

Buffer& Buffer::operator>>(Elf32_Ehdr& h) {
  for (unsigned char& c : h.e_ident)
    *this >> c;
  return *this >> h.e_type >> h.e_machine >> h.e_version >> h.e_entry >> h.e_phoff >>
         h.e_shoff >> h.e_flags >> h.e_ehsize >> h.e_phentsize >> h.e_phnum >>
         h.e_shentsize >> h.e_shnum >> h.e_shstrndx;
}

Buffer& Buffer::operator<<(const Elf32_Shdr& h) {
  return *this << h.sh_name     // sh_name
               << h.sh_type     // sh_type
               << h.sh_flags    // sh_flags
               << h.sh_addr     // sh_addr
               << h.sh_offset   // sh_offset
               << h.sh_size     // sh_size
               << h.sh_link     // sh_link
               << h.sh_info     // sh_info
               << h.sh_addralign // sh_addralign
               << h.sh_entsize; // sh_entsize
}

Buffer& Buffer::operator>>(Elf32_Shdr& h) {
  return *this >> h.sh_name >> h.sh_type >> h.sh_flags >> h.sh_addr >> h.sh_offset >>
         h.sh_size >> h.sh_link >> h.sh_info >> h.sh_addralign >> h.sh_entsize;
}

Buffer& Buffer::operator<<(const Elf32_Phdr& h) {
  return *this << h.p_type   // p_type
               << h.p_offset // p_offset
               << h.p_vaddr  // p_vaddr
               << h.p_paddr  // p_paddr
               << h.p_filesz // p_filesz
               << h.p_memsz  // p_memsz
               << h.p_flags  // p_flags
               << h.p_align; // p_align
}

Buffer& Buffer::operator>>(Elf32_Phdr& h) {
  return *this >> h.p_type >> h.p_offset >> h.p_vaddr >> h.p_paddr >> h.p_filesz >>
         h.p_memsz >> h.p_flags >> h.p_align;
}

Buffer& Buffer::operator<<(const Elf32_Sym& s) {
  return *this << s.st_name  // st_name
               << s.st_value // st_value
               << s.st_size  // st_size
               << s.st_info  // st_info
               << s.st_other // st_other
               << s.st_shndx; // st_shndx
}

Buffer& Buffer::operator>>(Elf32_Sym& s) {
  return *this >> s.st_name >> s.st_value >> s.st_size >> s.st_info >> s.st_other >>
         s.st_shndx;
}

Buffer& Buffer::operator<<(const Elf32_Rel& r) {
  return *this << r.r_offset // r_offset
               << r.r_info;  // r_info
}

Buffer& Buffer::operator>>(Elf32_Rel& r) { return *this >> r.r_offset >> r.r_info; }

Buffer& Buffer::operator<<(const Elf32_Rela& r) {
  return *this << r.r_offset // r_offset
               << r.r_info   // r_info
               << r.r_addend; // r_addend
}

Buffer& Buffer::operator>>(Elf32_Rela& r) {
  return *this >> r.r_offset >> r.r_info >> r.r_addend;
}
