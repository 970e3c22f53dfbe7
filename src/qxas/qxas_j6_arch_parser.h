// The parser of J6 source: the paragraph parser with the J6 operand syntax.
// An operand is a switchboard reference ("@" distance or mark), a register
// ("#" name or number), an expression, a register plus an expression, or one
// of these in brackets (the DM forms); each becomes a J6 argument whose view
// records the form written.
#pragma once

#include "qxas_arch_parser.h"
#include "qxas_j6_arch_command_argument.h"

#include <cassert>
#include <cstdint>

class J6ArchParser final : public ArchParser {
public:
  J6ArchParser(const Options& options, CompilationUnitData* cuData);

protected:
  void parseOneArgCommand(ArchCommand& cmd) override;
  void parseTwoArgCommand(ArchCommand& cmd) override;
  void parseArgAndImmCommand(ArchCommand& cmd) override;
  void parseSetModRGCommand(ArchCommand& cmd) override;
  void parseGetRGCommand(ArchCommand& cmd) override;
  ArchCommandArgumentPtr parseSwitchBoardArgument(bool isDM) override;
  ArchCommandArgumentPtr parseRegisterArgument() override;
  ArchCommandArgumentPtr parseVField(bool isDM) override;
  ArchCommandArgumentPtr parseSecondArgument(bool enableSB) override;

  // value: expression
  // The value argument of `view` (4 to 7) with base register `number`: an
  // integer argument when the operand comes to a plain integer as it is
  // read, a value argument over its expression otherwise, an invalid plain
  // argument after a syntax error (reported). start, when given, receives
  // the operand's position.
  ArchCommandArgumentPtr parseValueArgument(uint32_t number, int8_t view,
                                            Location* start = nullptr);

  // A number argument (views cavINVALID to cavREGISTER). Arguments do not
  // change once made, so all commands share one object of the run per small
  // number and view rather than each making its own.
  ArchCommandArgumentPtr numberArgument(uint32_t number, int8_t view) {
    assert(view >= cavINVALID && view <= cavREGISTER && "no number view");
    if (number >= kSharedNumbers)
      return MakeArgument<J6ArchCommandNumberArgument>(number, view);
    return ArchCommandArgumentPtr(mSharedNumbers.args[view][number]);
  }

  // Distances within the switchboard space and register numbers lie below
  // this bound; a larger number, always an error, gets an object of its own.
  static constexpr uint32_t kSharedNumbers = 64;

private:
  // The shared number arguments by view and number: one table for the
  // process, made by the first parser and never deleted, since the commands
  // that hold them outlive their parser.
  struct SharedNumberTable {
    ArchCommandArgument* args[cavREGISTER + 1][kSharedNumbers];
  };
  static const SharedNumberTable& sharedNumbers();
  const SharedNumberTable& mSharedNumbers;

  // Warns when the parse-time value of a shift count exceeds 6 bits.
  void checkImmediate(Expression* expr);
  // The same for a shift count that is a plain integer, read at location.
  void checkImmediate(int64_t value, const Location& location);
};
