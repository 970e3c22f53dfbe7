// A fixed-capacity block of bytes with a read position, a write position and
// an end of data, through which every output byte passes: section images,
// relocation entries, symbol tables and ELF headers. Multi-byte values are
// stored in the buffer's byte order, whatever the host's. The buffer never
// grows: callers size it for what they write.
#pragma once

#include <elf.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "qx_endian_conversion.h"
#include "qx_helpers.h"

class Buffer : public EndianConversion {
public:
  enum seekdir { beg = 0, cur = 1, end = 2 };
  using const_iterator = const uint8_t*;

  // Capacity `size`, zero-filled, in the host byte order.
  explicit Buffer(size_t size);
  Buffer(Encoding encoding, size_t size);
  // A window on the storage of `owner`, which must outlive it: same
  // capacity and byte order, nothing written yet, the write position at
  // `from`. Several windows may write disjoint ranges of one buffer on
  // different threads; the owner's end of data does not follow them.
  Buffer(Buffer& owner, size_t from);

  // New zero-filled storage of `size` bytes (0: the current capacity), same
  // byte order, all positions 0.
  void reset(size_t size = 0);
  // Gives the storage back: no data and no capacity.
  void release() { init(mEncoding, 0); }

  Encoding getDataEncoding() const { return mEncoding; }
  // Applies to later reads and writes; stored bytes are not converted.
  void setDataEncoding(Encoding encoding) { mEncoding = encoding; }

  size_t getSize() const { return mSize; }
  size_t getDataSize() const { return mEIdx; }
  // Bytes between the read position and the end of data; 0 when the read
  // position lies beyond the data.
  uint32_t bytesAvailable() const {
    return mRIdx < mEIdx ? static_cast<uint32_t>(mEIdx - mRIdx) : 0;
  }
  bool canAccept(size_t n) const { return n <= mSize - mWIdx; }

  const uint8_t* constData() const { return mData.get(); }
  // The whole storage up to the capacity, not only the data.
  const_iterator cbegin() const { return mData.get(); }
  const_iterator cend() const { return mData.get() + mSize; }

  // End of data becomes `n` (at most the capacity); the write position is
  // pulled back to it when beyond.
  void setDataSize(size_t n);
  // The caller fills the first `n` bytes directly through the returned
  // pointer; read position 0, write position and end of data `n`.
  uint8_t* setRawData(size_t n);
  // Copies `n` bytes at the write position; they must fit ("out of buffer").
  void addRawData(const void* bytes, size_t n);

  size_t tellg() const { return mRIdx; }
  size_t tellp() const { return mWIdx; }
  // Absolute seeks, limited to the capacity. A write seek extends the data.
  void seekg(size_t pos);
  void seekp(size_t pos);
  void seekgp(size_t pos) {
    seekg(pos);
    seekp(pos);
  }
  // Relative read seek, kept within the data. `end` counts back from the end
  // of data.
  void seekg(int32_t off, seekdir dir);
  // Relative write seek, kept within the storage. `end` counts back from the
  // capacity; the data is extended to the new write position.
  void seekp(int32_t off, seekdir dir);

  Buffer& operator<<(char value) { return put(value); }
  Buffer& operator<<(signed char value) { return put(value); }
  Buffer& operator<<(unsigned char value) { return put(value); }
  Buffer& operator<<(int16_t value) { return put(value); }
  Buffer& operator<<(uint16_t value) { return put(value); }
  Buffer& operator<<(int32_t value) { return put(value); }
  Buffer& operator<<(uint32_t value) { return put(value); }
  Buffer& operator<<(int64_t value) { return put(value); }
  Buffer& operator<<(uint64_t value) { return put(value); }

  Buffer& operator>>(char& value) { return get(value); }
  Buffer& operator>>(signed char& value) { return get(value); }
  Buffer& operator>>(unsigned char& value) { return get(value); }
  Buffer& operator>>(int16_t& value) { return get(value); }
  Buffer& operator>>(uint16_t& value) { return get(value); }
  Buffer& operator>>(int32_t& value) { return get(value); }
  Buffer& operator>>(uint32_t& value) { return get(value); }
  Buffer& operator>>(int64_t& value) { return get(value); }
  Buffer& operator>>(uint64_t& value) { return get(value); }

  // 32-bit ELF records, field by field in the buffer's byte order.
  Buffer& operator<<(const Elf32_Ehdr& h);
  Buffer& operator<<(const Elf32_Shdr& h);
  Buffer& operator<<(const Elf32_Phdr& h);
  Buffer& operator<<(const Elf32_Sym& s);
  Buffer& operator<<(const Elf32_Rel& r);
  Buffer& operator<<(const Elf32_Rela& r);
  Buffer& operator>>(Elf32_Ehdr& h);
  Buffer& operator>>(Elf32_Shdr& h);
  Buffer& operator>>(Elf32_Phdr& h);
  Buffer& operator>>(Elf32_Sym& s);
  Buffer& operator>>(Elf32_Rel& r);
  Buffer& operator>>(Elf32_Rela& r);

private:
  void init(Encoding encoding, size_t size);

  template <typename T> Buffer& put(T value) {
    QX_ASSERT(sizeof(T) <= mSize - mWIdx, "out of buffer");
    if constexpr (sizeof(T) > 1)
      if (mEncoding != mSysEncoding)
        convert(value);
    std::memcpy(mData.get() + mWIdx, &value, sizeof(T));
    mWIdx += sizeof(T);
    if (mEIdx < mWIdx)
      mEIdx = mWIdx;
    return *this;
  }

  template <typename T> Buffer& get(T& value) {
    QX_ASSERT(sizeof(T) <= mSize - mRIdx, "out of buffer");
    std::memcpy(&value, mData.get() + mRIdx, sizeof(T));
    if constexpr (sizeof(T) > 1)
      if (mEncoding != mSysEncoding)
        convert(value);
    mRIdx += sizeof(T);
    return *this;
  }

  struct FreeStorage {
    FreeStorage() noexcept : owned(true) {}
    explicit FreeStorage(bool own) noexcept : owned(own) {}
    bool owned; // false for a window
    void operator()(uint8_t* p) const noexcept {
      if (owned)
        std::free(p);
    }
  };

  // Kept by every operation: mRIdx <= capacity, mWIdx <= mEIdx <= capacity.
  // The storage comes from calloc: a large block is fresh memory that the
  // system hands out already zero, so it is not cleared byte by byte first
  // and its pages are touched only where something is written.
  std::unique_ptr<uint8_t[], FreeStorage> mData;
  size_t mSize = 0; // the capacity
  size_t mRIdx = 0;
  size_t mWIdx = 0;
  size_t mEIdx = 0; // one past the highest byte written
  Encoding mEncoding = eUNKNOWN;
};
