// Weak, integer-only parse-time evaluation; see the header.
#include "qxas_absolute_expression_fallback.h"

#include "qxas_expression.h"
#include "qxas_message_list.h"
#include "qxas_section.h"
#include "qxas_symbol.h"
#include "qxas_token.h"

#include <cassert>
#include <limits>
#include <unordered_set>

namespace {

// The state of one evaluation, walked recursively over the expression tree. A false return means
// that the node has no value here, and *value is then left as it was.
struct Folder {
  Symtab* symtab;
  MessageList* messageList;
  bool enableReal;
  std::unordered_set<const Expression*> active; // definitions being folded (loops)
  // Set by the first real folded and never cleared, so an operator above it can tell and refuse.
  bool real = false;

  bool fold(const ENode& node, int64_t* value) {
    switch (node.kind()) {
    case ENode::NUMBER: {
      const auto& number = static_cast<const ENNode&>(node);
      // A number that belongs to another section is not absolute.
      if (!number.getSection()->isAbs())
        return false;
      if (number.view() == cvREAL) {
        if (!enableReal)
          return false;
        real = true;
      }
      *value = number.value();
      return true;
    }
    case ENode::SYMBOL: {
      const auto& ref = static_cast<const ESNode&>(node);
      SymbolPtr symbol = symtab->getExistingSymbol(ref.symName());
      const Expression* definition = symbol ? symbol->value(ref.valueIndex()) : nullptr;
      // The insertion fails when this definition is already being folded, so a = b with b = a ends
      // in false instead of endless recursion.
      if (!definition || !active.insert(definition).second)
        return false;
      const bool ok = fold(*definition->eNode(), value);
      // Taken out again so that a definition may occur twice side by side, as in a + a; only
      // nesting is a loop.
      active.erase(definition);
      if (ok)
        *value += ref.offset();
      return ok;
    }
    case ENode::OPERATOR:
      return foldOperator(static_cast<const EONode&>(node), value);
    }
    return false;
  }

  // Both operands of a binary operator are folded before it is looked at, so the logical ones do
  // not short-circuit: 0 && (1 / 0) still reports the division.
  bool foldOperator(const EONode& node, int64_t* value) {
    int64_t l = 0;
    int64_t r = 0;
    if (!fold(*node.left(), &l))
      return false;
    if (real)
      return false; // reals only as a lone number here
    using U = uint64_t;
    if (node.isPrefix()) {
      switch (node.operation()) {
      // Unsigned arithmetic wraps where signed overflow would be undefined; the sums, differences
      // and products below do the same.
      case '-':
        *value = static_cast<int64_t>(U(0) - U(l));
        return true;
      case '~':
        *value = ~l;
        return true;
      case '!':
        *value = l != 0 ? 1 : 0;
        return true;
      default:
        return false;
      }
    }
    if (!fold(*node.right(), &r) || real)
      return false;
    switch (node.operation()) {
    case '+':
      *value = static_cast<int64_t>(U(l) + U(r));
      return true;
    case '-':
      *value = static_cast<int64_t>(U(l) - U(r));
      return true;
    case '*':
      *value = static_cast<int64_t>(U(l) * U(r));
      return true;
    case '/':
    case '%':
      if (r == 0) {
        messageList->addError(node.location(), "division by zero in expression");
        return false;
      }
      // The one quotient that does not fit in 64 bits: it wraps to the minimum itself, with
      // remainder 0.
      if (l == std::numeric_limits<int64_t>::min() && r == -1)
        *value = node.operation() == '/' ? l : 0;
      else
        *value = node.operation() == '/' ? l / r : l % r;
      return true;
    case '&':
      *value = l & r;
      return true;
    case '|':
      *value = l | r;
      return true;
    case '^':
      *value = l ^ r;
      return true;
    case '!':
      *value = ~(l ^ r);
      return true;
    // The mask keeps the count within 0 to 63, as a larger one would be undefined: 1 << 65 gives
    // 2.
    case Token::TAG_SHIFTLEFT:
      *value = static_cast<int64_t>(U(l) << (r & 63));
      return true;
    // Shifts the complement so that the sign is kept without right-shifting a negative number: for
    // -8 >> 1, ~-8 is 7, 7 >> 1 is 3 and ~3 is -4.
    case Token::TAG_SHIFTRIGHT:
      *value = l < 0 ? ~(~l >> (r & 63)) : l >> (r & 63);
      return true;
    // Comparisons are signed and, like the logical operators, give -1 for true, so that all bits
    // are set and the result can serve as a mask.
    case '<':
      *value = l < r ? -1 : 0;
      return true;
    case '>':
      *value = l > r ? -1 : 0;
      return true;
    case Token::TAG_LESSOREQUAL:
      *value = l <= r ? -1 : 0;
      return true;
    case Token::TAG_GREATEROREQUAL:
      *value = l >= r ? -1 : 0;
      return true;
    case Token::TAG_EQUAL:
      *value = l == r ? -1 : 0;
      return true;
    case Token::TAG_NOTEQUAL:
      *value = l != r ? -1 : 0;
      return true;
    case Token::TAG_LOGICALAND:
      *value = (l != 0 && r != 0) ? -1 : 0;
      return true;
    case Token::TAG_LOGICALOR:
      *value = (l != 0 || r != 0) ? -1 : 0;
      return true;
    default:
      return false;
    }
  }
};

} // namespace

__attribute__((weak)) bool AbsoluteExpression(Section* absSection, Symtab* symtab,
                                              MessageList* messageList, Expression* expression,
                                              bool enableReal, int64_t* result, bool* isReal) {
  assert(expression && "expression: null pointer");
  assert(absSection && symtab && messageList);
  Folder folder{symtab, messageList, enableReal, {}};
  int64_t value = 0;
  if (!folder.fold(*expression->eNode(), &value)) {
    // After a division by zero this is a second message, placed at the whole expression rather
    // than at the operator.
    messageList->addError(expression->location(), "bad or irreducible absolute expression");
    return false;
  }
  if (result)
    *result = value;
  if (isReal)
    *isReal = folder.real;
  return true;
}
