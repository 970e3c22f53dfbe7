// Expression trees: the unevaluated form of every operand the assembler has to
// compute. The parser builds the tree, the calculator later reduces it in
// place, and the image fillers read the reduced root.
//
// Ownership: nodes are shared through ENodePtr, a handle over a count kept in
// the node itself (made with MakeENode, in the small-object pool). The count
// is not atomic, and nodes have no virtual functions (the kind tag tells
// them apart): a source makes millions of them, and this, with positions
// kept packed, keeps every node at 32 bytes in one block. A node may be
// referred to by several holders while the calculator rewrites a tree; an
// Expression, the holder of one operand, is owned exclusively
// (std::unique_ptr) by whatever carries the operand. Number
// nodes point at their data block without owning it: blocks live as long as
// the section table.
#pragma once

#include "qx_counted_ref.h"
#include "qx_location.h"
#include "qx_pool.h"
#include "qx_word_map.h"
#include "qxas_type.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>

class DataBlock;
class Section;

class ENode;
class ENNode;
class ESNode;
class EONode;

// How an ENodeRef counts: the count is the node's own, and the last handle
// deletes the node as the class of its kind.
struct ENodeCounting {
  static inline void retain(const ENode* node);
  static inline bool release(const ENode* node);
  static inline long count(const ENode* node);
  static inline void destroy(ENode* node);
};

// A shared handle to a node of class T (or of a class derived from it).
template <class T> using ENodeRef = CountedRef<T, ENodeCounting>;

using ENodePtr = ENodeRef<ENode>;

// A new node, shared by the returned handle.
template <class T, class... Args> ENodeRef<T> MakeENode(Args&&... args) {
  return ENodeRef<T>(new T(std::forward<Args>(args)...));
}

// The same node as class U, which the caller knows it to be (by its kind).
template <class U, class T> ENodeRef<U> StaticENodeCast(const ENodeRef<T>& node) {
  return ENodeRef<U>(static_cast<U*>(node.get()));
}

// Base of the node kinds. The kind is stored so that the calculator and the
// readers of reduced values can tell nodes apart without a dynamic_cast.
class ENode {
public:
  QX_POOL_ALLOCATED
  enum Kind : uint8_t { NUMBER, SYMBOL, OPERATOR };

  ENode(const ENode&) = delete;
  ENode& operator=(const ENode&) = delete;

  // The form of the node's kind (see the subclasses).
  std::ostream& print(std::ostream& out) const;

  Location location() const { return location_.unpack(); }
  // The position as kept, for a node made from this one.
  PackedLocation packedLocation() const { return location_; }
  Kind kind() const { return static_cast<Kind>(refsAndKind_ & kKindMask); }
  bool isNumber() const { return kind() == NUMBER; }
  bool isSymbol() const { return kind() == SYMBOL; }
  bool isOperator() const { return kind() == OPERATOR; }
  // What print writes.
  std::string asString() const;

  // Deletes a node whose last handle went, as the class its kind names.
  static void destroy(ENode* node) noexcept;

protected:
  ENode(PackedLocation location, Kind kind) : location_(location), refsAndKind_(kind) {}
  // Only as one of the subclasses, through destroy().
  ~ENode() = default;

private:
  friend struct ENodeCounting;
  static constexpr uint32_t kKindMask = 0xFF;
  static constexpr uint32_t kOneRef = 0x100;
  const PackedLocation location_; // the token the node was made from
  // The kind in the low byte; above it, the ENodeRef handles sharing the
  // node. Holders of one node are its parent, an operand, and the
  // calculator's working handles: far below the 2^24 the count holds.
  mutable uint32_t refsAndKind_;
  // The subclasses' first members fill the space after refsAndKind_.
};

// A number, always relative to a data block and through it to a section: a
// plain constant belongs to the current block of "*ABS*", a label to the
// block that was current where it was defined. For a real, value_ holds the
// bit pattern of the double.
class ENNode : public ENode {
public:
  ENNode(PackedLocation location, int64_t value, ConstantView view, DataBlock* dataBlock);
  // From a number token of the lexer (pass the token itself, not its pointer).
  template <class NumberTokenT, class = decltype(std::declval<const NumberTokenT&>().view())>
  ENNode(const NumberTokenT& token, DataBlock* dataBlock)
      : ENNode(token.location(), token.value(), token.view(), dataBlock) {}

  int64_t value() const { return value_; }
  ConstantView view() const { return view_; }
  DataBlock* dataBlock() const { return dataBlock_; }
  Section* getSection() const;
  // A real only counts as one in the absolute section.
  bool isRealNumber() const;
  // An integer of the absolute section: a constant in every context.
  bool isPlainInteger() const;

  // Keeps the block; the view becomes cvREAL or cvHEXADECIMAL.
  void setValue(int64_t value, bool realNumber);
  // Moves the node to dataBlock; the view becomes cvHEXADECIMAL.
  void setValue(int64_t value, DataBlock* dataBlock);

  // "<section: value>" outside the absolute section, the bare value inside.
  std::ostream& print(std::ostream& out) const;

private:
  ConstantView view_;
  int64_t value_;
  DataBlock* dataBlock_; // never null
};

// A reference to a symbol: which of its successive definitions was current
// when the reference was parsed, plus a constant the calculator folds in when
// the symbol has to stay symbolic.
class ESNode : public ENode {
public:
  ESNode(PackedLocation location, WordPtr symName, uint64_t valueIndex);
  // From an identifier token of the lexer (pass the token itself).
  template <class IdTokenT, class = decltype(std::declval<const IdTokenT&>().word())>
  ESNode(const IdTokenT& token, uint64_t valueIndex)
      : ESNode(token.location(), token.word(), valueIndex) {}

  WordPtr symName() const { return symName_; }
  uint64_t valueIndex() const { return valueIndex_; }
  int64_t offset() const { return offset_; }
  void setOffset(int64_t offset) { offset_ = offset; }

  // The name, then the offset in decimal when it is not 0 ("x+4", "x-4").
  std::ostream& print(std::ostream& out) const;

private:
  // 32 bits, so that the node takes 32 bytes. A symbol would need four
  // billion definitions to overflow it, each taking far more memory.
  const uint32_t valueIndex_;
  const WordPtr symName_;
  int64_t offset_ = 0;
};

// An operator applied to one (prefix) or two (infix) operands. operation_ is
// the lexer's token tag of the operator: the character code for a
// one-character operator ('+' 43, '-' 45, '!' 33, '~' 126, ...), and for the
// two-character ones "==" 262, ">=" 263, "<=" 264, "&&" 265, "||" 266,
// "!=" 267, "<<" 268, ">>" 269.
class EONode : public ENode {
public:
  EONode(PackedLocation location, int operation, ENodePtr left, ENodePtr right = nullptr);
  // From the operator token of the lexer (pass the token itself).
  template <class TokenT, class = decltype(std::declval<const TokenT&>().tag())>
  EONode(const TokenT& token, ENodePtr left, ENodePtr right)
      : EONode(token.location(), token.tag(), std::move(left), std::move(right)) {}
  ~EONode();

  int operation() const { return operation_; }
  // The only operand of a prefix operator, the left one of an infix operator.
  const ENodePtr& left() const { return left_; }
  // Null for a prefix operator.
  const ENodePtr& right() const { return right_; }
  void setLeft(ENodePtr left) { left_ = std::move(left); }
  void setRight(ENodePtr right) { right_ = std::move(right); }
  bool isPrefix() const { return !right_; }

  // The spelling of an operator code; null for a code that is no operator.
  static const char* operatorText(int operation);

  // Operands that are operators themselves are parenthesised: a+(b*c), -(a+b).
  std::ostream& print(std::ostream& out) const;

private:
  const uint16_t operation_; // every operator code is below 65536
  ENodePtr left_;
  ENodePtr right_;
};

// One operand: its position (the first token) and the root of its tree.
class Expression {
public:
  QX_POOL_ALLOCATED
  Expression(PackedLocation location, ENodePtr root);
  Expression(const Expression&) = delete;
  Expression& operator=(const Expression&) = delete;

  Location location() const { return location_.unpack(); }
  // The position as kept, for an expression made from this one.
  PackedLocation packedLocation() const { return location_; }
  const ENodePtr& eNode() const { return eNode_; }
  bool isCalculating() const { return isCalculating_; }
  bool isCalculated() const { return isCalculated_; }
  void setLocation(const Location& location) { location_ = location; }
  void setENode(ENodePtr root);
  void setIsCalculating(bool value) { isCalculating_ = value; }
  void setIsCalculated(bool value) { isCalculated_ = value; }
  // A reduction after parsing failed: everything is known by then, so it
  // would fail again; references give up at once instead of retrying.
  bool isFailed() const { return isFailed_; }
  void setIsFailed(bool value) { isFailed_ = value; }

  std::ostream& print(std::ostream& out) const { return eNode_->print(out); }
  std::string asString() const { return eNode_->asString(); }

private:
  PackedLocation location_;
  ENodePtr eNode_;             // never null
  bool isCalculating_ = false; // set while the calculator reduces it (loop detection)
  bool isCalculated_ = false;  // the root is the final reduced form
  bool isFailed_ = false;      // reduced after parsing without success
};

using ExpressionPtr = std::unique_ptr<Expression>;

inline void ENodeCounting::retain(const ENode* node) {
  assert(node->refsAndKind_ < UINT32_MAX - ENode::kKindMask - ENode::kOneRef &&
         "too many handles to one expression node");
  node->refsAndKind_ += ENode::kOneRef;
}
inline bool ENodeCounting::release(const ENode* node) {
  return (node->refsAndKind_ -= ENode::kOneRef) < ENode::kOneRef;
}
inline long ENodeCounting::count(const ENode* node) {
  return static_cast<long>(node->refsAndKind_ / ENode::kOneRef);
}
inline void ENodeCounting::destroy(ENode* node) { ENode::destroy(node); }

// A deep copy that shares no node with the original; number nodes keep
// pointing at the same data block. A null node copies to null.
ENodePtr CopyENodeTree(const ENodePtr& node);

// For width below 8: a value that fits in width bytes as a signed or an
// unsigned number is returned unchanged, any other is cut to its low bytes
// (zero-extended). Wider widths return the value unchanged.
int64_t TruncateToSignificantBytes(int64_t value, uint32_t width);

// The section of the root when the root is a number node; null when the
// expression is absent or its root is a symbol or operator node.
Section* getResultSection(const Expression* expression);

// "@progbits", "@nobits", "@note", "<*ABS*>", "<*COMMON*>", "<UNKNOWN>".
std::ostream& PrintSectionType(std::ostream& out, SectionType type);
// The flags a, w, x, M, S present, in that order, in double quotes.
std::ostream& PrintSectionFlag(std::ostream& out, SectionFlag flags);
