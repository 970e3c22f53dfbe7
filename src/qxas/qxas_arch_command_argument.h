// The target-independent kinds of command arguments. A target derives its own
// argument classes from these; a plain ArchCommandArgument stands for an
// argument that could not be parsed, so that its command keeps its shape.
// Arguments are held by shared ownership in their command's list.
#pragma once

#include "qxas_expression.h"

#include <cassert>
#include <cstdint>
#include <memory>
#include <ostream>

class ArchCommand;

class ArchCommandArgument {
public:
  // Which of the kinds below an argument is, so that the checks and the
  // encoder tell them apart without a dynamic_cast per operand. A target's
  // classes keep the kind of the base they derive from.
  enum Kind : uint8_t { akINVALID, akNUMBER, akREF, akVALUE };

  explicit ArchCommandArgument(int8_t view) : ArchCommandArgument(akINVALID, view, 0) {}
  virtual ~ArchCommandArgument() = default;
  ArchCommandArgument(const ArchCommandArgument&) = delete;
  ArchCommandArgument& operator=(const ArchCommandArgument&) = delete;

  // Bytes the argument adds to its command: 0, or 4 for a value word.
  virtual uint32_t width() const { return mWidth; }
  // Only before the argument is added: the command takes the width then.
  virtual void setWidth(uint32_t width) { mWidth = width; }
  // "<INVALID_ARGUMENT>"
  virtual std::ostream& print(std::ostream& out) const;

  Kind kind() const { return mKind; }
  // How the argument was written; the values belong to the target, 0 is
  // invalid.
  int8_t view() const { return mView; }

protected:
  ArchCommandArgument(Kind kind, int8_t view, uint32_t width)
      : mKind(kind), mView(view), mWidth(width) {}

private:
  Kind mKind;
  int8_t mView;
  uint32_t mWidth;
};

using ArchCommandArgumentPtr = std::shared_ptr<ArchCommandArgument>;

// A number held in the command word itself: a switchboard distance or a
// register number.
class ArchCommandNumberArgument : public ArchCommandArgument {
public:
  ArchCommandNumberArgument(uint32_t number, int8_t view)
      : ArchCommandArgument(akNUMBER, view, 0), mNumber(number) {}
  uint32_t number() const { return mNumber; }
  // "<NUM:5; VIEW:0>"
  std::ostream& print(std::ostream& out) const override;

private:
  uint32_t mNumber;
};

// A reference by mark to an earlier command of the same paragraph.
class ArchCommandRefArgument : public ArchCommandArgument {
public:
  ArchCommandRefArgument(std::shared_ptr<ArchCommand> ref, int8_t view);
  const std::shared_ptr<ArchCommand>& ref() const { return mRef; }
  // "<REF:" the referenced command's index "; VIEW:" view ">"
  std::ostream& print(std::ostream& out) const override;

private:
  std::shared_ptr<ArchCommand> mRef; // never null
};

// A value given by an expression; it takes a 4-byte word after the command
// word unless the target sets its width to 0 before adding it.
class ArchCommandVArgument : public ArchCommandArgument {
public:
  ArchCommandVArgument(ExpressionPtr expr, int8_t view);
  Expression* expr() const { return mExpr.get(); }
  // "<EXP:" expression "; VIEW:" view ">"
  std::ostream& print(std::ostream& out) const override;

private:
  ExpressionPtr mExpr; // never null
};
