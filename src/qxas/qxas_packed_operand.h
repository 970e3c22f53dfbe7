// An operand of a data directive kept in a few bytes while nothing works on
// it. A large source has hundreds of thousands of such operands, and as an
// Expression the tree of the simplest ("(a - b)", "(a + 4)") takes four pool
// blocks and 120 bytes; packed, its nodes (kind, value, view, block, symbol,
// operator, position) and the operand's position and flags are written end
// to end in one block of 32 or 40 bytes. The operand is unpacked into an
// Expression to be calculated, filled or printed, and once calculated it is
// packed again into its own block; the copy is exact, node for node.
//
// Only trees whose every node is held by its parent alone are packed: a node
// another holder shares may change under it, which a copy would not follow.
// Such a tree, or one too large for a block, is kept whole inside the block
// instead, and opening the block gives that expression itself.
#pragma once

#include "qxas_expression.h"

#include <cstdint>

class PackedOperand {
public:
  PackedOperand() = delete;
  PackedOperand(const PackedOperand&) = delete;
  PackedOperand& operator=(const PackedOperand&) = delete;

  // A new block holding the expression, or null when it cannot be packed
  // (the expression is then left to the caller as it is).
  static PackedOperand* pack(const Expression& expression);
  // Frees the block and an expression kept whole in it.
  static void destroy(PackedOperand* packed) noexcept;

  // The operand as an Expression: the one kept whole (`scratch` stays
  // null), or a new copy made into `scratch`.
  Expression* open(ExpressionPtr& scratch) const;
  // Gives back the copy open() made, after working on it: packed into this
  // block when it fits, else kept whole here. Null does nothing.
  void close(ExpressionPtr scratch);

  // Room for the root of an operand, read in place.
  struct Leaf {
    static constexpr size_t kSize = sizeof(ENNode) > sizeof(ESNode) ? sizeof(ENNode)
                                                                    : sizeof(ESNode);
    alignas(ENNode) alignas(ESNode) unsigned char bytes[kSize];
  };
  // The root of a calculated operand that is a number or a symbol, made in
  // `leaf` without allocating (what the image fillers read); valid while
  // `leaf` is. Null for any other operand, or one kept whole.
  const ENode* leafRoot(Leaf& leaf) const;

  // Whether the block keeps its expression whole.
  bool isWhole() const;
  // Bytes the block takes in the pool.
  size_t capacity() const;
};
