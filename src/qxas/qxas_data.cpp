#include "qxas_data.h"

#include "qx_helpers.h"
#include "qxas_helpers.h"
#include "qxas_section.h"

#include <sys/mman.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <new>

namespace {

std::ostream& printOffset(std::ostream& out, uint64_t offset) {
  return out << std::hex << std::uppercase << std::setfill('0') << std::setw(8) << offset << ": ";
}

// Values printed after an offset may switch the stream to another radix or
// case; the listing promises upper-case hexadecimal afterwards.
std::ostream& restoreOffsetMode(std::ostream& out) {
  return out << std::hex << std::uppercase << std::setfill('0');
}

} // namespace

namespace {

// The smallest block of characters an item of strings keeps.
constexpr size_t kMinBlock = 16;

// The block of an item's bytes, which holds `used` (null when there is none
// yet), made ready for `needed`: itself when it has the room, else a larger
// one with the bytes copied over.
uint8_t* reserveBytes(uint8_t* block, size_t used, size_t needed) {
  const size_t capacity = block ? GrowthStep(used, kMinBlock) : 0;
  if (needed <= capacity)
    return block;
  auto* grown = static_cast<uint8_t*>(SmallPool::allocate(GrowthStep(needed, kMinBlock)));
  if (block) {
    std::memcpy(grown, block, used);
    SmallPool::deallocate(block, capacity);
  }
  return grown;
}

} // namespace

// ExpressionData

ExpressionData::ExpressionData(uint32_t width)
    : Data(dkEXPRESSION), mWidth(static_cast<uint8_t>(width)) {
  assert(width != 0 && width <= UINT8_MAX && "invalid width");
}

static_assert(sizeof(ExpressionData) == 24, "an item of values grew");

// Pointers into the pool are 8-aligned: the three tag bits are free.
static_assert(alignof(Expression) >= 8, "tag bits of a data value");
static_assert(sizeof(ExpressionData::Value) == 8, "a data value grew");

ExpressionData::Value ExpressionData::Value::of(int64_t constant, ConstantView view) {
  const int64_t kept = static_cast<int64_t>(static_cast<uint64_t>(constant) << kValueShift) >>
                       kValueShift;
  if (kept == constant)
    return Value(static_cast<uint64_t>(constant) << kValueShift |
                 static_cast<uint64_t>(view) << 1 | kInline);
  auto* wide = new Constant{constant, view};
  return Value(reinterpret_cast<uint64_t>(wide) | kWide);
}

void ExpressionData::Value::release() const {
  if (mBits & kInline)
    return;
  if (mBits & kWide)
    delete wide();
  else if (PackedOperand* p = packed())
    PackedOperand::destroy(p);
  else
    delete expression();
}

ExpressionData::~ExpressionData() {
  for (const Value& value : *this)
    value.release();
  if (mCount > 1)
    SmallPool::deallocate(mStorage.heap, capacityFor(mCount) * sizeof(Value));
}

void ExpressionData::push(Value value) {
  if (mCount == 0) {
    mStorage.single = value;
    mCount = 1;
    return;
  }
  assert(!full(kMaxUnits) && "too many values in one item");
  const size_t capacity = capacityFor(mCount);
  if (mCount == capacity) {
    const size_t grown = capacityFor(mCount + 1);
    auto* storage = static_cast<Value*>(SmallPool::allocate(grown * sizeof(Value)));
    std::memcpy(static_cast<void*>(storage), values(), mCount * sizeof(Value));
    if (mCount > 1)
      SmallPool::deallocate(mStorage.heap, capacity * sizeof(Value));
    mStorage.heap = storage;
  }
  mStorage.heap[mCount++] = value;
}

void ExpressionData::addExpression(ExpressionPtr expression, bool pack) {
  assert(expression && "null pointer expression");
  const ENode* root = expression->eNode().get();
  if (root->isNumber() && static_cast<const ENNode*>(root)->isPlainInteger()) {
    const auto* number = static_cast<const ENNode*>(root);
    addConstant(number->value(), number->view());
    return;
  }
  if (PackedOperand* packed = pack ? PackedOperand::pack(*expression) : nullptr) {
    try {
      push(Value::of(packed));
    } catch (...) {
      PackedOperand::destroy(packed);
      throw;
    }
    return;
  }
  push(Value::of(expression.get()));
  expression.release();
}

void ExpressionData::addConstant(int64_t constant, ConstantView view) {
  assert(view != cvREAL && "a real is no plain integer");
  // Made before the push, which may fail, so that nothing leaks.
  const Value value = Value::of(constant, view);
  try {
    push(value);
  } catch (...) {
    value.release();
    throw;
  }
}

std::ostream& ExpressionData::print(std::ostream& out, uint64_t offset) const {
  for (const Value& value : *this) {
    printOffset(out, offset);
    ExpressionPtr scratch;
    if (const Expression* expression = value.operand(scratch))
      expression->print(out);
    else
      PrintConstantValue(out, value.constant(), value.view());
    out << '\n';
    offset += mWidth;
  }
  return restoreOffsetMode(out);
}

// StringData

StringData::StringData(uint32_t width) : Data(dkSTRING), mWidth(static_cast<uint8_t>(width)) {
  assert(width != 0 && width <= UINT8_MAX && "invalid width");
}

static_assert(sizeof(StringData) == 32, "an item of strings grew");

StringData::~StringData() {
  if (mBlock)
    SmallPool::deallocate(mBlock, GrowthStep(mUsed, kMinBlock));
}

void StringData::addString(std::string_view text, bool terminate) {
  const size_t length = text.size() + (terminate ? 1 : 0);
  assert(length <= room(kMaxUnits) && "too many characters in one item");
  uint8_t prefix[10];
  const size_t prefixBytes = EncodeUleb128(length, prefix);
  const size_t used = mUsed + prefixBytes + length;
  mBlock = reserveBytes(mBlock, mUsed, used);
  uint8_t* at = mBlock + mUsed;
  std::memcpy(at, prefix, prefixBytes);
  if (!text.empty())
    std::memcpy(at + prefixBytes, text.data(), text.size());
  if (terminate)
    at[prefixBytes + text.size()] = 0;
  mUsed = static_cast<uint32_t>(used);
  mChars += static_cast<uint32_t>(length);
  ++mCount;
}

std::string_view StringData::const_iterator::operator*() const {
  const uint8_t* at = at_;
  const size_t length = static_cast<size_t>(DecodeUleb128(at));
  return std::string_view(reinterpret_cast<const char*>(at), length);
}

StringData::const_iterator& StringData::const_iterator::operator++() {
  const std::string_view text = **this;
  at_ = reinterpret_cast<const uint8_t*>(text.data()) + text.size();
  return *this;
}

std::ostream& StringData::print(std::ostream& out, uint64_t offset) const {
  for (const std::string_view text : *this) {
    printOffset(out, offset);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out << '\n';
    offset += uint64_t(mWidth) * text.size();
  }
  return out;
}

// FillerData

FillerData::FillerData(uint32_t repeat, uint32_t width, ExpressionPtr fill)
    : Data(dkFILLER), mRepeat(repeat), mWidth(width), mFill(std::move(fill)) {
  assert(width != 0 && "invalid width");
}

std::ostream& FillerData::print(std::ostream& out, uint64_t offset) const {
  printOffset(out, offset);
  out << std::dec << "<FILLING: repeat: " << mRepeat << "; size: " << mWidth << "; fill: ";
  if (mFill)
    mFill->print(out);
  else
    out << '0';
  out << "> \n";
  return restoreOffsetMode(out);
}

// ByteStore

namespace {

// A first chunk of a section that holds a few bytes stays small; the chunks
// double from there up to kLargestChunk, about what a thread filling the
// image takes at a time: a chunk is freed only once all of it is given back.
// Chunks from kMappedChunk on are mapped from the system directly, so that
// each goes back to it when freed; smaller ones come from the heap.
constexpr size_t kFirstChunk = 4096;
constexpr size_t kMappedChunk = size_t(64) << 10;
constexpr size_t kLargestChunk = size_t(64) << 10;

uint8_t* allocateChunk(size_t size) {
  if (size < kMappedChunk) {
    auto* base = static_cast<uint8_t*>(std::malloc(size));
    if (!base)
      throw std::bad_alloc();
    return base;
  }
  void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  return static_cast<uint8_t*>(mapped);
}

void deallocateChunk(uint8_t* base, size_t size) {
  if (!base)
    return;
  if (size < kMappedChunk)
    std::free(base);
  else
    munmap(base, size);
}

} // namespace

ByteStore::~ByteStore() {
  for (auto& entry : mChunks)
    deallocateChunk(entry.second->base, entry.second->size);
}

void ByteStore::freeChunk(Chunk& chunk) {
  uint8_t* base = chunk.base;
  const size_t size = chunk.size;
  chunk.base = nullptr;
  // Growing is single-threaded, so the entry goes at once, before the system
  // can hand the same memory out again; a sealed store keeps it, as blocks
  // may be looked up on other threads meanwhile.
  if (!mSealed)
    mChunks.erase(base);
  deallocateChunk(base, size);
}

ByteStore::Chunk& ByteStore::chunkOf(const uint8_t* block) const {
  auto it = mChunks.upper_bound(block);
  QX_ASSERT(it != mChunks.begin(), "bytes of no chunk");
  --it;
  QX_ASSERT(block < it->first + it->second->size, "bytes of no chunk");
  return *it->second;
}

void ByteStore::retireCurrent() {
  if (!mCurrent)
    return;
  Chunk& chunk = *mCurrent;
  mCurrent = nullptr;
  mTop = mEnd = nullptr;
  chunk.live.fetch_add(mTopLive, std::memory_order_relaxed);
  mTopLive = 0;
  if (chunk.live.load(std::memory_order_relaxed) == 0)
    freeChunk(chunk);
}

uint8_t* ByteStore::claim(size_t bytes) {
  if (!mCurrent || bytes > static_cast<size_t>(mEnd - mTop)) {
    if (mSealed) {
      // Growing again: the entries of chunks freed meanwhile go first.
      for (auto it = mChunks.begin(); it != mChunks.end();)
        it = it->second->base ? std::next(it) : mChunks.erase(it);
      mSealed = false;
    }
    retireCurrent();
    mNextChunk = mNextChunk == 0 ? kFirstChunk : std::min(2 * mNextChunk, kLargestChunk);
    // A block too large for the usual chunk gets one of its own with room
    // to double, so that a growing run of bytes is copied only now and then.
    const size_t size = bytes <= mNextChunk ? mNextChunk : 2 * bytes;
    uint8_t* base = allocateChunk(size);
    auto chunk = std::make_unique<Chunk>();
    chunk->base = base;
    chunk->size = size;
    chunk->live = 0;
    mCurrent = chunk.get();
    try {
      mChunks.emplace(base, std::move(chunk));
    } catch (...) {
      deallocateChunk(base, size);
      mCurrent = nullptr;
      throw;
    }
    mTop = base;
    mEnd = base + size;
  }
  uint8_t* block = mTop;
  extend(bytes);
  return block;
}

uint8_t* ByteStore::reserve(uint8_t* block, size_t used, size_t needed) {
  if (needed <= used)
    return block;
  if (block && canExtend(block + used, needed - used)) {
    extend(needed - used);
    return block;
  }
  uint8_t* grown = claim(needed);
  if (block) {
    std::memcpy(grown, block, used);
    release(block, used);
  }
  return grown;
}

void ByteStore::release(const uint8_t* block, size_t used) {
  if (!block || used == 0)
    return;
  Chunk& chunk = chunkOf(block);
  if (&chunk == mCurrent) {
    mTopLive -= used;
    return;
  }
  if (chunk.live.fetch_sub(used, std::memory_order_acq_rel) == used)
    freeChunk(chunk);
}

size_t ByteStore::chunkCount() const {
  size_t held = 0;
  for (const auto& entry : mChunks)
    held += entry.second->base != nullptr;
  return held;
}

void ByteStore::seal() {
  retireCurrent();
  mSealed = true;
}

// RawData

static_assert(sizeof(RawData) == 24, "an item of bytes grew");

void RawData::addRaw(ByteStore& store, const uint8_t* bytes, size_t count) {
  if (appendInPlace(store, bytes, count))
    return;
  if (count == 0)
    return;
  assert(count <= room(kMaxUnits) && "too many bytes in one item");
  const size_t size = mSize + count;
  mBlock = store.reserve(mBlock, mSize, size);
  std::memcpy(mBlock + mSize, bytes, count);
  mSize = static_cast<uint32_t>(size);
}

std::ostream& RawData::print(std::ostream& out, uint64_t offset) const {
  const size_t perLine = 16;
  for (size_t first = 0; first < mSize; first += perLine) {
    printOffset(out, offset + first);
    const size_t last = std::min<size_t>(first + perLine, mSize);
    for (size_t i = first; i < last; ++i)
      out << "0x" << std::setw(2) << static_cast<unsigned>(mBlock[i]) << ' ';
    out << '\n';
  }
  return out;
}

// CommandData

void CommandData::addCommand(ArchCommandPtr command) {
  assert(command && "null pointer command");
  mSize += command->width();
  mCmds.push_back(std::move(command));
}

std::ostream& CommandData::print(std::ostream& out, uint64_t offset) const {
  for (const ArchCommandPtr& cmd : mCmds) {
    // The closing "complete" has no bytes of its own.
    if (cmd->name()->text() == "complete")
      out << "          ";
    else
      printOffset(out, offset);
    cmd->print(out) << '\n';
    restoreOffsetMode(out);
    offset += cmd->width();
  }
  return out;
}

// SourceInfoData

void SourceInfoData::addSourceInfo(SourceInfoPtr record) {
  assert(record && "null pointer source information");
  mSrcInfo.push_back(std::move(record));
}

std::ostream& SourceInfoData::print(std::ostream& out, uint64_t) const {
  for (const SourceInfoPtr& record : mSrcInfo)
    record->print(out) << '\n';
  return out;
}
