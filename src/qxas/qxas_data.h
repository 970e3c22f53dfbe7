// The data items a data block holds: runs of contents of one kind, kept in
// source form until the sections are formed and the values known. An item
// knows its size, so labels can be placed while parsing, and prints itself
// for the section listing. Items are made and extended only by the add
// operations of DataBlock, which extend the block's last item when it is of
// the same kind (and width), so consecutive data lines share one item.
#pragma once

#include "qx_pool.h"
#include "qxas_arch_command.h"
#include "qxas_expression.h"
#include "qxas_packed_operand.h"
#include "qxas_source_info.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

enum DataKind : uint8_t {
  dkEXPRESSION,
  dkSTRING,
  dkFILLER,
  dkRAW,
  dkCOMMAND,
  dkSOURCE_INFO,
};

// The room a pool block of an item gets for `needed` units, at least
// `minimum`: the smallest of minimum times 1, 1.5, 2, 3, 4, 6, 8, ... that
// holds them. A block grows from one to the next, copying, so growing is
// cheap and a block is never more than a third larger than it needs.
// `minimum` is a power of two, at least 2.
inline size_t GrowthStep(size_t needed, size_t minimum) {
  if (needed <= minimum)
    return minimum;
  const size_t power =
      size_t(1) << (64 - __builtin_clzll(static_cast<unsigned long long>(needed - 1)));
  return needed <= power / 4 * 3 ? power / 4 * 3 : power;
}

// Base of the item kinds; owned exclusively by its block.
class Data {
public:
  // The most an item counts in 32 bits: its values, or the bytes of its
  // block. The block starts a new item before the last one would exceed it.
  static constexpr uint64_t kMaxUnits = UINT32_MAX;

  QX_POOL_ALLOCATED
  virtual ~Data() = default;
  Data(const Data&) = delete;
  Data& operator=(const Data&) = delete;

  // Bytes the item occupies in its section.
  virtual uint64_t size() const = 0;
  // The item's listing lines; offset is the section offset of its first byte.
  // Offsets are written as "%08X: ", which leaves the stream in upper-case
  // hexadecimal with '0' as fill character.
  virtual std::ostream& print(std::ostream& out, uint64_t offset) const = 0;

  // The concrete kind, for the add-or-extend rules and for the image fillers.
  DataKind kind() const { return mKind; }

protected:
  explicit Data(DataKind kind) : mKind(kind) {}

private:
  const DataKind mKind;
};

using DataPtr = std::unique_ptr<Data>;

// Values of one width (.byte, .short, .long, .quad, .float, .double).
// Most operands of a data directive are plain integers once the parser has
// applied their operators: those are kept as their number and the view it
// prints in, which is all the image and the listing read of them; every other
// operand keeps its expression for the calculator, packed (PackedOperand)
// between the stages that work on it.
class ExpressionData : public Data {
public:
  // One value of the run: a plain integer, or an operand owned by the item.
  // Eight bytes, as a data line has several and a source millions: the low
  // bit tells a plain integer (its view in the next three bits, the number
  // in the 60 above them) from a pointer, which is an expression, (bit 1
  // set) a Constant of its own for a number too wide for 60 bits, or (bit 2
  // set) an operand kept packed.
  class Value {
  public:
    bool isConstant() const { return (mBits & kInline) != 0 || (mBits & kTagMask) == kWide; }
    // The expression kept as one; null for a plain integer or a packed
    // operand.
    Expression* expression() const {
      return (mBits & kTagMask) == 0 ? reinterpret_cast<Expression*>(mBits) : nullptr;
    }
    // The operand kept packed, or null.
    PackedOperand* packed() const {
      return (mBits & kTagMask) == kPacked ? reinterpret_cast<PackedOperand*>(mBits & ~kTagMask)
                                           : nullptr;
    }
    // The operand of a value that is no plain integer: the expression kept,
    // or a copy of the packed one unpacked into `scratch`. Null for a plain
    // integer.
    Expression* operand(ExpressionPtr& scratch) const {
      if (Expression* kept = expression())
        return kept;
      if (PackedOperand* p = packed())
        return p->open(scratch);
      return nullptr;
    }
    // The plain integer; only for a value without an expression.
    int64_t constant() const {
      if (mBits & kInline)
        return static_cast<int64_t>(mBits) >> kValueShift;
      return wide()->value;
    }
    ConstantView view() const {
      if (mBits & kInline)
        return static_cast<ConstantView>((mBits >> 1) & 7);
      return wide()->view;
    }

  private:
    friend class ExpressionData;
    struct Constant {
      QX_POOL_ALLOCATED
      int64_t value;
      ConstantView view;
    };
    static constexpr uint64_t kInline = 1;
    static constexpr uint64_t kWide = 2;
    static constexpr uint64_t kPacked = 4;
    static constexpr uint64_t kTagMask = kInline | kWide | kPacked;
    static constexpr int kValueShift = 4;

    // Owns what it points to; the item frees it.
    static Value of(Expression* expression) { return Value(reinterpret_cast<uint64_t>(expression)); }
    static Value of(PackedOperand* packed) {
      return Value(reinterpret_cast<uint64_t>(packed) | kPacked);
    }
    static Value of(int64_t constant, ConstantView view);
    void release() const;
    const Constant* wide() const { return reinterpret_cast<const Constant*>(mBits & ~kTagMask); }

    explicit Value(uint64_t bits) : mBits(bits) {}
    uint64_t mBits;
  };
  using const_iterator = const Value*;

  explicit ExpressionData(uint32_t width);
  ~ExpressionData() override;
  // An expression whose root is a plain integer of "*ABS*" is kept as that
  // integer; any other is kept for the calculator, packed when it can be
  // and `pack` allows.
  void addExpression(ExpressionPtr expression, bool pack = true);
  // A plain integer of "*ABS*" printed in `view`, known without an expression.
  void addConstant(int64_t value, ConstantView view);

  uint32_t width() const { return mWidth; }
  size_t count() const { return mCount; }
  // Whether another value would make more than `limit` (at most kMaxUnits).
  bool full(uint64_t limit) const { return mCount >= limit; }
  const_iterator begin() const { return values(); }
  const_iterator end() const { return values() + mCount; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  uint64_t size() const override { return uint64_t(mWidth) * mCount; }
  // One line per value: offset, expression.
  std::ostream& print(std::ostream& out, uint64_t offset) const override;

private:
  // The values: the only one inside the item, two or more in a pool block
  // of capacityFor(mCount) values. Most items hold one to four values, and
  // a source has hundreds of thousands of items: the item takes 24 bytes,
  // and its values no more than a third beyond what they need.
  static size_t capacityFor(size_t count) { return count <= 2 ? count : GrowthStep(count, 2); }
  const Value* values() const { return mCount <= 1 ? &mStorage.single : mStorage.heap; }
  void push(Value value);

  uint8_t mWidth;      // bytes per value
  uint32_t mCount = 0; // each an expression, or the plain integer that stands for one
  union Storage {
    Storage() : heap(nullptr) {}
    Value single;
    Value* heap;
  } mStorage;
};

// Strings whose characters take mWidth bytes each (.ascii, .string16, ...).
// A stored string includes its terminator when the directive added one. The
// strings of the item are kept end to end in one pool block, each after the
// varint of its length: a line of strings costs no allocation per string,
// and the item takes 32 bytes.
class StringData : public Data {
public:
  // Yields each string of the item as a view into its block.
  class const_iterator {
  public:
    explicit const_iterator(const uint8_t* at) : at_(at) {}
    std::string_view operator*() const;
    const_iterator& operator++();
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }
    bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

  private:
    const uint8_t* at_; // the length of the string
  };

  explicit StringData(uint32_t width);
  ~StringData() override;
  // With `terminate`, a zero character follows the text as part of it.
  void addString(std::string_view text, bool terminate = false);

  uint32_t width() const { return mWidth; }
  size_t count() const { return mCount; }
  // The longest string (terminator included) one more addString() may add
  // without the block taking more than `limit` bytes (at most kMaxUnits).
  size_t room(uint64_t limit) const {
    const uint64_t left = limit > mUsed ? limit - mUsed : 0;
    return left > kMaxLengthBytes ? static_cast<size_t>(left - kMaxLengthBytes) : 0;
  }
  const_iterator begin() const { return const_iterator(mBlock); }
  const_iterator end() const { return const_iterator(mBlock ? mBlock + mUsed : nullptr); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  uint64_t size() const override { return uint64_t(mWidth) * mChars; }
  // One line per string: offset, the characters as stored.
  std::ostream& print(std::ostream& out, uint64_t offset) const override;

private:
  static constexpr uint64_t kMaxLengthBytes = 10; // the varint before a string

  uint8_t mWidth;      // bytes per character
  uint32_t mCount = 0; // strings
  uint32_t mChars = 0; // characters of all strings
  uint32_t mUsed = 0;  // bytes of the block in use
  uint8_t* mBlock = nullptr;
};

// mRepeat copies of an mWidth-byte value (.fill, .space).
class FillerData : public Data {
public:
  // fill may be null: the filler is zero.
  FillerData(uint32_t repeat, uint32_t width, ExpressionPtr fill);

  uint32_t repeat() const { return mRepeat; }
  uint32_t width() const { return mWidth; }
  Expression* fill() const { return mFill.get(); }

  // Computed in 64 bits: the product of two 32-bit counts does not wrap.
  uint64_t size() const override { return uint64_t(mRepeat) * mWidth; }
  // "<FILLING: repeat: 3; size: 2; fill: 0> "
  std::ostream& print(std::ostream& out, uint64_t offset) const override;

private:
  uint32_t mRepeat;
  uint32_t mWidth; // bytes per repetition
  ExpressionPtr mFill;
};

// The bytes of the raw items of one section, end to end in chunks in the
// order they come. An item's bytes grow in place while they are the last
// ones the store handed out, which they nearly always are: consecutive data
// lines extend one item, so a section's bytes cost what they are and no
// growth leaves copies behind. Bytes given back early (once their part of
// the image is filled) free their chunk as soon as nothing in it is held,
// so that the image grows while the items' bytes shrink. The store frees
// whatever is left when it goes.
class ByteStore {
public:
  ByteStore() = default;
  ~ByteStore();
  ByteStore(const ByteStore&) = delete;
  ByteStore& operator=(const ByteStore&) = delete;

  // Room for `needed` bytes that starts with the `used` bytes of `block`
  // (null when there are none yet): the block itself when it can grow in
  // place, else a new block with the bytes copied over and the old one given
  // back. The caller fills the block up to `needed`.
  uint8_t* reserve(uint8_t* block, size_t used, size_t needed);
  // Whether `count` more bytes may follow `end`, the end of a block, in
  // place; extend() then claims them.
  bool canExtend(const uint8_t* end, size_t count) const {
    return end == mTop && count <= static_cast<size_t>(mEnd - mTop);
  }
  void extend(size_t count) {
    mTop += count;
    mTopLive += count;
  }
  // Gives back the `used` bytes of a block. Once the store is sealed,
  // blocks of different items may be given back on different threads; the
  // growing operations are for one thread, with no block given back
  // meanwhile.
  void release(const uint8_t* block, size_t used);
  // Ends the growing: the current chunk is one like the others from now on,
  // freed when its last bytes are given back. A later reserve() starts a
  // new chunk.
  void seal();
  // How many chunks the store holds memory for.
  size_t chunkCount() const;

private:
  struct Chunk {
    uint8_t* base;
    size_t size;
    // Bytes held; those of the current chunk are counted in mTopLive until
    // it is retired.
    std::atomic<size_t> live;
  };
  // The chunk that holds `block`.
  Chunk& chunkOf(const uint8_t* block) const;
  // Makes `bytes` of room at the top, in a new chunk when the current one is
  // too short.
  uint8_t* claim(size_t bytes);
  void retireCurrent();
  void freeChunk(Chunk& chunk);

  std::map<const uint8_t*, std::unique_ptr<Chunk>> mChunks; // by base
  Chunk* mCurrent = nullptr;
  uint8_t* mTop = nullptr; // the end of the last block handed out
  uint8_t* mEnd = nullptr; // of the current chunk
  size_t mTopLive = 0;     // bytes held in the current chunk
  size_t mNextChunk = 0;   // size of the next chunk
  bool mSealed = false;
};

// Bytes known while parsing (LEB128 values, plain integer values, strings of
// one-byte characters). They come a few at a time and such lines are many:
// the item takes 24 bytes and keeps its bytes in a ByteStore, its section's,
// which they belong to; the item never frees them itself.
class RawData : public Data {
public:
  using const_iterator = const uint8_t*;

  RawData() : Data(dkRAW) {}
  void addRaw(ByteStore& store, const uint8_t* bytes, size_t count);
  void addRaw(ByteStore& store, const std::vector<uint8_t>& bytes) {
    addRaw(store, bytes.data(), bytes.size());
  }
  // Appends a few bytes (at most 8) when they fit in place, as a value made
  // bytes usually does; false, with nothing done, else. The caller has
  // checked the item's limit.
  bool appendInPlace(ByteStore& store, const uint8_t* bytes, size_t count) {
    if (!mBlock || count > 8 || !store.canExtend(mBlock + mSize, count))
      return false;
    uint8_t* at = mBlock + mSize;
    for (size_t i = 0; i < count; ++i)
      at[i] = bytes[i];
    store.extend(count);
    mSize += static_cast<uint32_t>(count);
    return true;
  }
  // appendInPlace() of the low `count` bytes (1, 2, 4 or 8) of `bits`,
  // lowest first.
  bool appendBitsInPlace(ByteStore& store, uint64_t bits, size_t count) {
    if (!mBlock || !store.canExtend(mBlock + mSize, count))
      return false;
    uint8_t* at = mBlock + mSize;
    if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__) {
      switch (count) {
      case 1: *at = static_cast<uint8_t>(bits); break;
      case 2: std::memcpy(at, &bits, 2); break;
      case 4: std::memcpy(at, &bits, 4); break;
      default: std::memcpy(at, &bits, 8); break;
      }
    } else {
      for (size_t i = 0; i < count; ++i)
        at[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    store.extend(count);
    mSize += static_cast<uint32_t>(count);
    return true;
  }
  // Gives the bytes back to the store they came from. The item keeps its
  // size, and nothing may read its bytes or add to them any more.
  void releaseBytes(ByteStore& store) {
    store.release(mBlock, mSize);
    mBlock = nullptr;
  }

  // How many more bytes fit without the item holding more than `limit` (at
  // most kMaxUnits).
  size_t room(uint64_t limit) const {
    return limit > mSize ? static_cast<size_t>(limit - mSize) : 0;
  }
  const uint8_t* data() const { return mBlock; }
  const_iterator begin() const { return mBlock; }
  const_iterator end() const { return mBlock ? mBlock + mSize : nullptr; }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

  uint64_t size() const override { return mSize; }
  // Lines of up to 16 bytes: offset, then "0xAB " per byte.
  std::ostream& print(std::ostream& out, uint64_t offset) const override;

private:
  uint32_t mSize = 0;
  uint8_t* mBlock = nullptr;
};

// Consecutive machine commands of a text section.
class CommandData : public Data {
public:
  using const_iterator = std::vector<ArchCommandPtr>::const_iterator;

  CommandData() : Data(dkCOMMAND) {}
  void addCommand(ArchCommandPtr command);

  size_t count() const { return mCmds.size(); }
  const_iterator begin() const { return mCmds.cbegin(); }
  const_iterator end() const { return mCmds.cend(); }
  const_iterator cbegin() const { return mCmds.cbegin(); }
  const_iterator cend() const { return mCmds.cend(); }

  uint64_t size() const override { return mSize; }
  // One line per command: offset (ten blanks for "complete"), command.
  std::ostream& print(std::ostream& out, uint64_t offset) const override;

private:
  uint64_t mSize = 0; // sum of the commands' widths
  std::vector<ArchCommandPtr> mCmds;
};

// Source-info records kept in a block; they occupy no bytes.
class SourceInfoData : public Data {
public:
  using const_iterator = std::vector<SourceInfoPtr>::const_iterator;

  SourceInfoData() : Data(dkSOURCE_INFO) {}
  void addSourceInfo(SourceInfoPtr record);

  const_iterator begin() const { return mSrcInfo.cbegin(); }
  const_iterator end() const { return mSrcInfo.cend(); }
  const_iterator cbegin() const { return mSrcInfo.cbegin(); }
  const_iterator cend() const { return mSrcInfo.cend(); }

  uint64_t size() const override { return 0; }
  // One line per record, without an offset.
  std::ostream& print(std::ostream& out, uint64_t offset) const override;

private:
  std::vector<SourceInfoPtr> mSrcInfo;
};
