// The J6 argument classes. Each keeps the form the operand was written in as
// its view (J6CommandArgumentView); the semantic check and the encoder work
// from the views alone. The classes add nothing to their base kinds but the
// listing forms of the views they are made for.
#pragma once

#include "qxas_arch_command_argument.h"

#include <cstdint>
#include <ostream>

// How a J6 operand was written; stored in the argument's view.
enum J6CommandArgumentView : int8_t {
  cavINVALID = 0,             // could not be parsed
  cavDIRECT_SWITCHBOARD = 1,  // @n or @mark
  cavDM_SWITCHBOARD = 2,      // [ @n ] or [ @mark ]
  cavREGISTER = 3,            // #reg, the register operand of the register commands
  cavDIRECT_EXP = 4,          // expr
  cavDM_EXP = 5,              // [ expr ]
  cavDIRECT_REGISTER_EXP = 6, // #reg[,] expr
  cavDM_REGISTER_EXP = 7,     // [ #reg[,] expr ]
};

// A switchboard distance (views 1 and 2) or a register number (view 3); also
// the number 0 that stands in for an operand after a parse error.
class J6ArchCommandNumberArgument final : public ArchCommandNumberArgument {
public:
  J6ArchCommandNumberArgument(uint32_t number, int8_t view)
      : ArchCommandNumberArgument(number, view) {}
  // "@1", "[ @2 ]", "#3"; other views in the base form.
  std::ostream& print(std::ostream& out) const override;
};

// A switchboard reference by mark (views 1 and 2): points at the marked
// command.
class J6ArchCommandRefArgument final : public ArchCommandRefArgument {
public:
  J6ArchCommandRefArgument(const ArchCommand* ref, int8_t view)
      : ArchCommandRefArgument(ref, view) {}
  // "$3", "[ $3 ]" with the marked command's paragraph index, not the mark's
  // name; other views in the base form.
  std::ostream& print(std::ostream& out) const override;
};

// A value operand (views 4 to 7): an expression, with the base register of
// the register-relative forms.
class J6ArchCommandVArgument final : public ArchCommandVArgument {
public:
  // number is the base register for views 6 and 7, 0 for views 4 and 5.
  J6ArchCommandVArgument(uint32_t number, ExpressionPtr expr, int8_t view)
      : ArchCommandVArgument(std::move(expr), view, number) {}
  uint32_t number() const { return mNumber; }
  // "expr", "[ expr ]", "#4, expr", "[ #4, expr ]"; other views in the base
  // form.
  std::ostream& print(std::ostream& out) const override;
};

// A value operand (views 4 to 7) that is a plain integer: the value, with
// the base register of the register-relative forms. Prints as the value
// argument over the same number would.
class J6ArchCommandIntegerArgument final : public ArchCommandIntegerArgument {
public:
  // number is the base register for views 6 and 7, 0 for views 4 and 5.
  J6ArchCommandIntegerArgument(uint32_t number, int64_t value, ConstantView constantView,
                               int8_t view)
      : ArchCommandIntegerArgument(value, constantView, view, number) {}
  uint32_t number() const { return mNumber; }
  // "5", "[ 5 ]", "#4, 5", "[ #4, 5 ]"; other views in the base form.
  std::ostream& print(std::ostream& out) const override;
};
