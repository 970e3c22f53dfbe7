// The target-independent kinds of command arguments. A target derives its own
// argument classes from these; a plain ArchCommandArgument stands for an
// argument that could not be parsed, so that its command keeps its shape.
// An argument belongs to the one command whose list holds it, or, marked
// shared, to the whole run: a shared argument outlives every command and its
// handles never delete it, so many commands may hold the same one.
#pragma once

#include "qx_pool.h"
#include "qxas_expression.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <ostream>

class ArchCommand;

class ArchCommandArgument {
public:
  QX_POOL_ALLOCATED

  // Which of the kinds below an argument is, so that the checks and the
  // encoder tell them apart without a dynamic_cast per operand. A target's
  // classes keep the kind of the base they derive from.
  enum Kind : uint8_t { akINVALID, akNUMBER, akREF, akVALUE, akINTEGER };

  explicit ArchCommandArgument(int8_t view) : ArchCommandArgument(akINVALID, view, 0) {}
  virtual ~ArchCommandArgument() = default;
  ArchCommandArgument(const ArchCommandArgument&) = delete;
  ArchCommandArgument& operator=(const ArchCommandArgument&) = delete;

  // Bytes the argument adds to its command: 0, or 4 for a value word.
  uint32_t width() const { return mWidth; }
  // Only before the argument is added: the command takes the width then.
  void setWidth(uint32_t width) {
    assert(width <= UINT8_MAX && "argument width");
    mWidth = static_cast<uint8_t>(width);
  }
  // "<INVALID_ARGUMENT>"
  virtual std::ostream& print(std::ostream& out) const;

  Kind kind() const { return mKind; }
  // How the argument was written; the values belong to the target, 0 is
  // invalid.
  int8_t view() const { return mView; }

  // Whether the argument lives as long as the run and may be held by many
  // commands (see ArchCommandArgumentPtr).
  bool isShared() const { return mShared; }
  // Only for an argument that nothing ever deletes: from then on its handles
  // leave it alone.
  void setShared() { mShared = true; }

protected:
  ArchCommandArgument(Kind kind, int8_t view, uint32_t width, uint32_t number = 0)
      : mNumber(number), mKind(kind), mView(view), mWidth(static_cast<uint8_t>(width)) {}

  // The number of the derived kinds that have one, kept here where it fills
  // the space after the small fields instead of adding a word.
  uint32_t mNumber;

private:
  Kind mKind;
  int8_t mView;
  uint8_t mWidth;
  bool mShared = false;
};

// Deletes an argument unless it is shared.
struct ArchCommandArgumentDeleter {
  void operator()(ArchCommandArgument* arg) const noexcept {
    if (arg && !arg->isShared())
      delete arg;
  }
};

// The handle a command keeps its argument by: sole ownership of an argument
// of its own, none of a shared one. One word, and no count to keep.
using ArchCommandArgumentPtr = std::unique_ptr<ArchCommandArgument, ArchCommandArgumentDeleter>;

// A new argument of class T, owned by the handle.
template <class T, class... Args> ArchCommandArgumentPtr MakeArgument(Args&&... args) {
  return ArchCommandArgumentPtr(new T(std::forward<Args>(args)...));
}

// A number held in the command word itself: a switchboard distance or a
// register number.
class ArchCommandNumberArgument : public ArchCommandArgument {
public:
  ArchCommandNumberArgument(uint32_t number, int8_t view)
      : ArchCommandArgument(akNUMBER, view, 0, number) {}
  uint32_t number() const { return mNumber; }
  // "<NUM:5; VIEW:0>"
  std::ostream& print(std::ostream& out) const override;
};

// A reference by mark to an earlier command of the same paragraph. The
// section that holds both commands keeps the referenced one alive.
class ArchCommandRefArgument : public ArchCommandArgument {
public:
  ArchCommandRefArgument(const ArchCommand* ref, int8_t view);
  const ArchCommand* ref() const { return mRef; }
  // "<REF:" the referenced command's index "; VIEW:" view ">"
  std::ostream& print(std::ostream& out) const override;

private:
  const ArchCommand* mRef; // never null
};

// A value given by an expression; it takes a 4-byte word after the command
// word unless the target sets its width to 0 before adding it.
class ArchCommandVArgument : public ArchCommandArgument {
public:
  ArchCommandVArgument(ExpressionPtr expr, int8_t view, uint32_t number = 0);
  Expression* expr() const { return mExpr.get(); }
  // "<EXP:" expression "; VIEW:" view ">"
  std::ostream& print(std::ostream& out) const override;

private:
  ExpressionPtr mExpr; // never null
};

// A value that came to a plain integer of the absolute section as it was
// read: kept as its value and the form it is printed in, with no expression
// for the calculator, as there is nothing to reduce. Like a value argument
// it takes a 4-byte word after the command word unless the target sets its
// width to 0.
class ArchCommandIntegerArgument : public ArchCommandArgument {
public:
  ArchCommandIntegerArgument(int64_t value, ConstantView constantView, int8_t view,
                             uint32_t number = 0)
      : ArchCommandArgument(akINTEGER, view, 4, number), mValue(value),
        mConstantView(constantView) {}
  int64_t value() const { return mValue; }
  // Decimal, hexadecimal, ... as the number node of the value would print.
  ConstantView constantView() const { return mConstantView; }
  // "<EXP:" value "; VIEW:" view ">", as a value argument over the number
  // prints.
  std::ostream& print(std::ostream& out) const override;

protected:
  // The value as its number node prints it.
  std::ostream& printValue(std::ostream& out) const;

private:
  int64_t mValue;
  ConstantView mConstantView;
};
