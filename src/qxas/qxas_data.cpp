#include "qxas_data.h"

#include "qxas_helpers.h"
#include "qxas_section.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iomanip>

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

size_t ExpressionData::capacityFor(size_t count) {
  if (count <= 2)
    return count;
  // 3, 4, 6, 8, 12, 16, ...: each a power of two or three quarters of one.
  size_t power = 4;
  while (power < count)
    power *= 2;
  return count <= power / 4 * 3 ? power / 4 * 3 : power;
}

void ExpressionData::push(Value value) {
  if (mCount == 0) {
    mStorage.single = value;
    mCount = 1;
    return;
  }
  assert(mCount < UINT32_MAX && "too many values in one item");
  const size_t capacity = mCount == 1 ? 1 : capacityFor(mCount);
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

void ExpressionData::addExpression(ExpressionPtr expression) {
  assert(expression && "null pointer expression");
  const ENode* root = expression->eNode().get();
  if (root->isNumber() && static_cast<const ENNode*>(root)->isPlainInteger()) {
    const auto* number = static_cast<const ENNode*>(root);
    addConstant(number->value(), number->view());
    return;
  }
  if (PackedOperand* packed = PackedOperand::pack(*expression)) {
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

StringData::StringData(uint32_t width) : Data(dkSTRING), mWidth(width) {
  assert(width != 0 && "invalid width");
}

void StringData::addString(std::string_view text, bool terminate) {
  const size_t before = strs.bytes.size();
  strs.bytes.append(text);
  if (terminate)
    strs.bytes.push_back('\0');
  strs.ends.push_back(strs.bytes.size());
  mSize += uint64_t(mWidth) * (strs.bytes.size() - before);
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

// RawData

std::ostream& RawData::print(std::ostream& out, uint64_t offset) const {
  const size_t perLine = 16;
  for (size_t first = 0; first < mData.size(); first += perLine) {
    printOffset(out, offset + first);
    const size_t last = std::min(first + perLine, mData.size());
    for (size_t i = first; i < last; ++i)
      out << "0x" << std::setw(2) << static_cast<unsigned>(mData[i]) << ' ';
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
