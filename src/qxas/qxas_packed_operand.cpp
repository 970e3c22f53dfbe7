#include "qxas_packed_operand.h"

#include "qx_helpers.h"
#include "qx_pool.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <new>
#include <type_traits>

// The block: byte 0 its capacity in units of 8 bytes, byte 1 the operand's
// flags, then either the operand's position (8 bytes) and its nodes in
// prefix order, or (flag kWhole) at offset 8 the pointer to the expression
// kept whole.
//
// A node starts with a tag byte: the kind in bits 0-1 (number, symbol,
// prefix operator, infix operator) and in bit 2 whether its position follows
// in full; otherwise it is on the operand's line and a varint of its column
// less the operand's follows. Then:
// - number: view in bits 3-5, bit 6 set when its block is the one of the
//   number before it; zigzag varint of the value, the block (6 bytes)
//   unless bit 6.
// - symbol: bit 3 set when its offset is not 0; the name (6 bytes), the
//   varint of the definition's index, the zigzag varint of the offset.
// - operator: bit 3 set for a code of 256 and above; the code less that in
//   one byte; then the left operand's nodes and the right one's.
// Pointers take 6 bytes: the addresses of a process's data are below 2^48;
// a tree holding one that is not is kept whole.

namespace {

constexpr size_t kMaxBytes = SmallPool::kMaxBlock;
constexpr size_t kUnit = 8;
constexpr size_t kWholeAt = 8;
constexpr size_t kPointerBytes = 6;
constexpr size_t kMinCapacity = 32;
static_assert(kMinCapacity >= kWholeAt + sizeof(void*), "room for an expression kept whole");

constexpr uint8_t kCalculating = 1;
constexpr uint8_t kCalculated = 2;
constexpr uint8_t kFailed = 4;
constexpr uint8_t kWhole = 0x80;

constexpr uint8_t kKindNumber = 0;
constexpr uint8_t kKindSymbol = 1;
constexpr uint8_t kKindPrefix = 2;
constexpr uint8_t kKindInfix = 3;
constexpr uint8_t kKindMask = 3;
constexpr uint8_t kFullPosition = 4;
constexpr uint8_t kHighOperator = 8; // operator
constexpr uint8_t kHasOffset = 8;    // symbol
constexpr int kViewShift = 3;        // number
constexpr uint8_t kViewMask = 7;
constexpr uint8_t kSameBlock = 0x40; // number

static_assert(SmallPool::kMaxBlock / kUnit <= 255, "a capacity fits its byte");
static_assert(kPointerBytes == 6, "a pointer is read and written as four bytes and two");
static_assert(PackedLocation::kColumnMask == (uint64_t(1) << 18) - 1, "the column's bits");

uint64_t zigzag(int64_t value) {
  return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63);
}
int64_t unzigzag(uint64_t bits) {
  return static_cast<int64_t>(bits >> 1) ^ -static_cast<int64_t>(bits & 1);
}

// Writes into a buffer of kMaxBytes. Room is checked once per node, for the
// most a node writes; a tree that does not fit turns ok off, and is then
// not packed.
class Writer {
public:
  // The most one node writes: tag, full position, name, index, offset.
  static constexpr size_t kMaxNode = 1 + 8 + kPointerBytes + 10 + 10;

  // Byte 0, the capacity, is the caller's.
  explicit Writer(uint8_t* buffer) : at_(buffer + 1), begin_(buffer), end_(buffer + kMaxBytes) {}

  bool ok() const { return ok_; }
  size_t size() const { return static_cast<size_t>(at_ - begin_); }
  // Makes sure of room for one node; false (and ok off) when there is none.
  bool room() {
    if (static_cast<size_t>(end_ - at_) < kMaxNode)
      ok_ = false;
    return ok_;
  }

  // Each works on a copy of the position: a store through a byte pointer
  // could change any member, so at_ itself would be reloaded byte by byte.
  void byte(uint8_t value) { *at_++ = value; }
  void varint(uint64_t value) { at_ += EncodeUleb128(value, at_); }
  void word(uint64_t value) {
    std::memcpy(at_, &value, 8);
    at_ += 8;
  }
  void pointer(const void* p) {
    const uint64_t value = reinterpret_cast<uintptr_t>(p);
    if (value >> (8 * kPointerBytes) != 0) {
      ok_ = false;
      return;
    }
    // Low four bytes, then two: two stores instead of six.
    const auto low = static_cast<uint32_t>(value);
    const auto high = static_cast<uint16_t>(value >> 32);
    uint8_t* at = at_;
    std::memcpy(at, &low, 4);
    std::memcpy(at + 4, &high, 2);
    at_ = at + kPointerBytes;
  }
  void fail() { ok_ = false; }

private:
  uint8_t* at_;
  uint8_t* const begin_;
  uint8_t* const end_;
  bool ok_ = true;
};

class Reader {
public:
  explicit Reader(const uint8_t* at) : at_(at) {}
  uint8_t byte() { return *at_++; }
  uint64_t varint() { return DecodeUleb128(at_); }
  uint64_t word() {
    uint64_t value;
    std::memcpy(&value, at_, 8);
    at_ += 8;
    return value;
  }
  void* pointer() {
    const uint8_t* at = at_;
    uint32_t low;
    uint16_t high;
    std::memcpy(&low, at, 4);
    std::memcpy(&high, at + 4, 2);
    const uint64_t value = uint64_t(high) << 32 | low;
    at_ = at + kPointerBytes;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(value));
  }

private:
  const uint8_t* at_;
};

// What the nodes of one operand share: the operand's position, and the block
// of the number written or read last.
struct Context {
  uint64_t base;
  const DataBlock* lastBlock = nullptr;
};

void writePosition(Writer& out, uint8_t tag, const ENode& node, const Context& context) {
  const uint64_t bits = node.packedLocation().bits();
  const uint64_t mask = PackedLocation::kColumnMask;
  const bool near =
      (bits & ~mask) == (context.base & ~mask) && (bits & mask) >= (context.base & mask);
  out.byte(near ? tag : tag | kFullPosition);
  if (near)
    out.varint((bits & mask) - (context.base & mask));
  else
    out.word(bits);
}

PackedLocation readPosition(Reader& in, uint8_t tag, const Context& context) {
  if (tag & kFullPosition)
    return PackedLocation::fromBits(in.word());
  return PackedLocation::fromBits(context.base + in.varint());
}

// Prefix order: every node writes at least two bytes before its operands, so
// the depth of the recursion is bounded by the buffer. The tag is made first
// and the position written in one place for every kind.
void writeNode(Writer& out, const ENode& node, Context& context) {
  if (!out.room())
    return;
  if (ENodeCounting::count(&node) != 1) {
    out.fail();
    return;
  }
  uint8_t tag;
  bool same = false;
  switch (node.kind()) {
  case ENode::NUMBER: {
    const auto& number = static_cast<const ENNode&>(node);
    same = number.dataBlock() == context.lastBlock;
    tag = static_cast<uint8_t>(kKindNumber |
                               (static_cast<uint8_t>(number.view()) & kViewMask) << kViewShift |
                               (same ? kSameBlock : 0));
    break;
  }
  case ENode::SYMBOL:
    tag = kKindSymbol | (static_cast<const ESNode&>(node).offset() != 0 ? kHasOffset : 0);
    break;
  default: {
    const auto& op = static_cast<const EONode&>(node);
    const int code = op.operation();
    if (code >= 512) {
      out.fail();
      return;
    }
    tag = static_cast<uint8_t>((op.isPrefix() ? kKindPrefix : kKindInfix) |
                               (code >= 256 ? kHighOperator : 0));
    break;
  }
  }
  writePosition(out, tag, node, context);
  switch (tag & kKindMask) {
  case kKindNumber: {
    const auto& number = static_cast<const ENNode&>(node);
    out.varint(zigzag(number.value()));
    if (!same)
      out.pointer(number.dataBlock());
    context.lastBlock = number.dataBlock();
    return;
  }
  case kKindSymbol: {
    const auto& symbol = static_cast<const ESNode&>(node);
    out.pointer(symbol.symName());
    out.varint(symbol.valueIndex());
    if (symbol.offset() != 0)
      out.varint(zigzag(symbol.offset()));
    return;
  }
  default: {
    const auto& op = static_cast<const EONode&>(node);
    out.byte(static_cast<uint8_t>(op.operation() & 0xFF));
    if (!out.ok())
      return;
    writeNode(out, *op.left(), context);
    if (out.ok() && !op.isPrefix())
      writeNode(out, *op.right(), context);
    return;
  }
  }
}

// Reads the rest of a number or symbol node after its tag and position and
// makes the node with number(...) or symbol(...), which is how it comes to
// be in the pool or in place.
template <class Number, class Symbol>
auto readLeaf(Reader& in, uint8_t tag, PackedLocation location, Context& context, Number&& number,
              Symbol&& symbol) {
  if ((tag & kKindMask) == kKindNumber) {
    const auto view = static_cast<ConstantView>((tag >> kViewShift) & kViewMask);
    const int64_t value = unzigzag(in.varint());
    if (!(tag & kSameBlock))
      context.lastBlock = static_cast<const DataBlock*>(in.pointer());
    return number(location, value, view, const_cast<DataBlock*>(context.lastBlock));
  }
  const auto name = static_cast<WordPtr>(in.pointer());
  const uint64_t valueIndex = in.varint();
  const int64_t offset = (tag & kHasOffset) ? unzigzag(in.varint()) : 0;
  return symbol(location, name, valueIndex, offset);
}

ENodePtr readNode(Reader& in, Context& context) {
  const uint8_t tag = in.byte();
  const PackedLocation location = readPosition(in, tag, context);
  const uint8_t kind = tag & kKindMask;
  if (kind == kKindNumber || kind == kKindSymbol)
    return readLeaf(
        in, tag, location, context,
        [](PackedLocation at, int64_t value, ConstantView view, DataBlock* block) -> ENodePtr {
          return MakeENode<ENNode>(at, value, view, block);
        },
        [](PackedLocation at, WordPtr name, uint64_t valueIndex, int64_t offset) -> ENodePtr {
          auto node = MakeENode<ESNode>(at, name, valueIndex);
          node->setOffset(offset);
          return node;
        });
  const int code = in.byte() | ((tag & kHighOperator) ? 256 : 0);
  ENodePtr left = readNode(in, context);
  ENodePtr right;
  if (kind == kKindInfix)
    right = readNode(in, context);
  return MakeENode<EONode>(location, code, std::move(left), std::move(right));
}

// Writes the operand into buffer; the bytes written, or 0 when it cannot be
// packed.
size_t write(const Expression& expression, uint8_t* buffer) {
  Writer out(buffer);
  const uint64_t base = expression.packedLocation().bits();
  out.byte(static_cast<uint8_t>((expression.isCalculating() ? kCalculating : 0) |
                                (expression.isCalculated() ? kCalculated : 0) |
                                (expression.isFailed() ? kFailed : 0)));
  out.word(base);
  Context context{base};
  if (out.ok())
    writeNode(out, *expression.eNode(), context);
  return out.ok() ? out.size() : 0;
}

uint8_t* bytesOf(PackedOperand* packed) { return reinterpret_cast<uint8_t*>(packed); }
const uint8_t* bytesOf(const PackedOperand* packed) {
  return reinterpret_cast<const uint8_t*>(packed);
}

Expression* wholeOf(const PackedOperand* packed) {
  Expression* expression;
  std::memcpy(&expression, bytesOf(packed) + kWholeAt, sizeof expression);
  return expression;
}

} // namespace

PackedOperand* PackedOperand::pack(const Expression& expression) {
  uint8_t buffer[kMaxBytes];
  const size_t size = write(expression, buffer);
  if (size == 0)
    return nullptr;
  // The block must be able to hold the pointer of an expression kept whole,
  // and the calculated form of the operand, which for a reference is often
  // the number of a label defined on another line: the smallest blocks get
  // room for its full position.
  const size_t capacity = (std::max(size, kMinCapacity) + kUnit - 1) / kUnit * kUnit;
  auto* block = static_cast<uint8_t*>(SmallPool::allocate(capacity));
  buffer[0] = static_cast<uint8_t>(capacity / kUnit);
  std::memcpy(block, buffer, size);
  return reinterpret_cast<PackedOperand*>(block);
}

void PackedOperand::destroy(PackedOperand* packed) noexcept {
  if (!packed)
    return;
  if (packed->isWhole())
    delete wholeOf(packed);
  SmallPool::deallocate(packed, packed->capacity());
}

size_t PackedOperand::capacity() const { return size_t(bytesOf(this)[0]) * kUnit; }

bool PackedOperand::isWhole() const { return (bytesOf(this)[1] & kWhole) != 0; }

Expression* PackedOperand::open(ExpressionPtr& scratch) const {
  if (isWhole())
    return wholeOf(this);
  const uint8_t* bytes = bytesOf(this);
  Reader in(bytes + 1);
  const uint8_t flags = in.byte();
  Context context{in.word()};
  ENodePtr root = readNode(in, context);
  scratch = std::make_unique<Expression>(PackedLocation::fromBits(context.base), std::move(root));
  scratch->setIsCalculating((flags & kCalculating) != 0);
  scratch->setIsCalculated((flags & kCalculated) != 0);
  scratch->setIsFailed((flags & kFailed) != 0);
  return scratch.get();
}

static_assert(std::is_trivially_destructible_v<ENNode> && std::is_trivially_destructible_v<ESNode>,
              "a root read in place is never destroyed");

const ENode* PackedOperand::leafRoot(Leaf& leaf) const {
  const uint8_t* bytes = bytesOf(this);
  if ((bytes[1] & (kWhole | kCalculated)) != kCalculated)
    return nullptr;
  Reader in(bytes + 2);
  Context context{in.word()};
  const uint8_t tag = in.byte();
  const PackedLocation location = readPosition(in, tag, context);
  const uint8_t kind = tag & kKindMask;
  if (kind != kKindNumber && kind != kKindSymbol)
    return nullptr;
  return readLeaf(
      in, tag, location, context,
      [&](PackedLocation at, int64_t value, ConstantView view, DataBlock* block) -> ENode* {
        return ::new (leaf.bytes) ENNode(at, value, view, block);
      },
      [&](PackedLocation at, WordPtr name, uint64_t valueIndex, int64_t offset) -> ENode* {
        auto* node = ::new (leaf.bytes) ESNode(at, name, valueIndex);
        node->setOffset(offset);
        return node;
      });
}

void PackedOperand::close(ExpressionPtr scratch) {
  if (!scratch)
    return;
  assert(!isWhole() && "an expression kept whole is not opened into a copy");
  uint8_t* bytes = bytesOf(this);
  uint8_t buffer[kMaxBytes];
  const size_t size = write(*scratch, buffer);
  if (size != 0 && size <= capacity()) {
    std::memcpy(bytes + 1, buffer + 1, size - 1);
    return;
  }
  bytes[1] = kWhole;
  Expression* whole = scratch.release();
  std::memcpy(bytes + kWholeAt, &whole, sizeof whole);
}
