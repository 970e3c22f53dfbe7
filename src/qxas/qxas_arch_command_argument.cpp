/*
 * Prints each kind of argument in a bracketed form and checks the pointers that the reference and
 * value kinds depend on.
 */
#include "qxas_arch_command_argument.h"

#include "qxas_arch_command.h"
#include "qxas_helpers.h"

#include <cassert>

std::ostream& ArchCommandArgument::print(std::ostream& out) const {
  return out << "<INVALID_ARGUMENT>";
}

std::ostream& ArchCommandNumberArgument::print(std::ostream& out) const {
  // The view is an int8_t, which a stream would write as a character; the cast makes it a number.
  return out << std::dec << "<NUM:" << mNumber << "; VIEW:" << static_cast<int>(view()) << '>';
}

ArchCommandRefArgument::ArchCommandRefArgument(const ArchCommand* ref, int8_t view)
    : ArchCommandArgument(akREF, view, 0), mRef(ref) {
  assert(mRef && "null pointer command reference");
}

std::ostream& ArchCommandRefArgument::print(std::ostream& out) const {
  // Names the referenced command by its index alone, without printing its arguments in turn.
  return out << std::dec << "<REF:" << mRef->index() << "; VIEW:" << static_cast<int>(view())
             << '>';
}

ArchCommandVArgument::ArchCommandVArgument(ExpressionPtr expr, int8_t view, uint32_t number)
    : ArchCommandArgument(akVALUE, view, 4, number), mExpr(std::move(expr)) {
  // Tests the member, since the parameter has been moved from and is null by now.
  assert(mExpr && "null pointer expression");
}

std::ostream& ArchCommandVArgument::print(std::ostream& out) const {
  out << "<EXP:";
  mExpr->print(out);
  // The expression may leave another radix on the stream.
  return out << std::dec << "; VIEW:" << static_cast<int>(view()) << '>';
}

std::ostream& ArchCommandIntegerArgument::printValue(std::ostream& out) const {
  return PrintConstantValue(out, mValue, mConstantView);
}

std::ostream& ArchCommandIntegerArgument::print(std::ostream& out) const {
  out << "<EXP:";
  printValue(out);
  // Goes back to decimal for the view, whatever radix the value was printed in.
  return out << std::dec << "; VIEW:" << static_cast<int>(view()) << '>';
}
