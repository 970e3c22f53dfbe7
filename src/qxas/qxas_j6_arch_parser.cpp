#include "qxas_j6_arch_parser.h"

#include "qxas_architecture.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_instruction.h"
#include "qxas_j6_arch_command_argument.h"
#include "qxas_section.h"

#include <cassert>
#include <cstdint>
#include <string>

namespace {

// The immediate of a shift-by-constant command lives in 6 bits of the
// command word.
constexpr uint32_t kMaxImmediate = 63;

int8_t switchboardView(bool isDM) { return isDM ? cavDM_SWITCHBOARD : cavDIRECT_SWITCHBOARD; }

} // namespace

J6ArchParser::J6ArchParser(const Options& options, CompilationUnitData* cuData)
    : ArchParser(options, cuData), mSharedNumbers(sharedNumbers()) {}

// command1: mnemonic operand
void J6ArchParser::parseOneArgCommand(ArchCommand& cmd) {
  // The first field of a one-operand command is always empty.
  cmd.addArgument(numberArgument(0, cavDIRECT_SWITCHBOARD));
  cmd.addArgument(parseSecondArgument(true));
  isNewLine();
}

// command2: mnemonic switchboard "," operand
//         | mnemonic value "," value
void J6ArchParser::parseTwoArgCommand(ArchCommand& cmd) {
  const bool bySwitchboard = tag() == sPrefix;
  cmd.addArgument(bySwitchboard ? parseSwitchBoardArgument(false) : parseSecondArgument(false));
  // Without a leading switchboard reference both operands are values.
  checkAndMovenPast(',', bySwitchboard ? "comma and second argument" : "comma and V2 field");
  cmd.addArgument(parseSecondArgument(bySwitchboard));
  isNewLine();
}

// commandImm: mnemonic switchboard "," expression
void J6ArchParser::parseArgAndImmCommand(ArchCommand& cmd) {
  if (isNotSwitchBoard())
    return;
  cmd.addArgument(parseSwitchBoardArgument(false));
  checkAndMovenPast(',', "comma and second argument");
  Location start;
  ArchCommandArgumentPtr imm = parseValueArgument(0, cavDIRECT_EXP, &start);
  // The immediate is part of the command word: no value word follows.
  imm->setWidth(0);
  // The command owns the argument from here on.
  const ArchCommandArgument& added = *imm;
  cmd.addArgument(std::move(imm));
  isNewLine();
  if (added.kind() == ArchCommandArgument::akVALUE)
    checkImmediate(static_cast<const J6ArchCommandVArgument&>(added).expr());
  else if (added.kind() == ArchCommandArgument::akINTEGER)
    checkImmediate(static_cast<const J6ArchCommandIntegerArgument&>(added).value(), start);
}

void J6ArchParser::checkImmediate(int64_t value, const Location& location) {
  // Taken as unsigned, so -1 is out of range too, as for an expression.
  if (static_cast<uint32_t>(value) > kMaxImmediate)
    mCuData->messageList.addWarning(location,
                                    "constant value for this command cannot be larger than 6 bit");
}

void J6ArchParser::checkImmediate(Expression* expr) {
  ExpressionCalculator calculator(mAbsSection, mCuData->symtab.get(), &mCuData->messageList);
  if (!calculator.calculate(expr, mCurSection, true))
    return;
  const ENode* root = expr->eNode().get();
  // An address: its offset is known only when the sections are formed.
  if (root->isNumber() && !static_cast<const ENNode*>(root)->getSection()->isAbs())
    return;
  // Taken as unsigned, so -1 is out of range too; a symbol not defined yet
  // counts as its offset. The encoder keeps the low 6 bits in any case.
  const auto value = static_cast<uint32_t>(getResult(expr, 4, mCuData->symtab.get()));
  if (value > kMaxImmediate)
    mCuData->messageList.addWarning(expr->location(),
                                    "constant value for this command cannot be larger than 6 bit");
  // The symbol's definition may still follow: reduce the value again once
  // all are known rather than freeze it as the bare offset.
  if (root->isSymbol())
    expr->setIsCalculated(false);
}

// commandSetRg: mnemonic register "," operand
void J6ArchParser::parseSetModRGCommand(ArchCommand& cmd) {
  if (tag() == rPrefix) {
    cmd.addArgument(parseRegisterArgument());
    checkAndMovenPast(',', "comma");
    cmd.addArgument(parseSecondArgument(true));
  }
  isNewLine();
}

// commandGetRg: mnemonic register
void J6ArchParser::parseGetRGCommand(ArchCommand& cmd) {
  if (tag() == rPrefix)
    cmd.addArgument(parseRegisterArgument());
  isNewLine();
}

// switchboard: "@" (distance | mark)
ArchCommandArgumentPtr J6ArchParser::parseSwitchBoardArgument(bool isDM) {
  assert(tag() == sPrefix && "no switchboard prefix");
  const int8_t view = switchboardView(isDM);
  move();
  ArchCommandArgumentPtr arg;
  const NumberToken* number = mLook->toNumber();
  if (const IdToken* id = mLook->toId(); id && tag() == Token::TAG_ID) {
    // Marks are bound after their command, so this names an earlier command
    // of the open paragraph or nothing.
    if (const ArchCommand* marked = commandByMark(id->word())) {
      arg = MakeArgument<J6ArchCommandRefArgument>(marked, view);
    } else {
      reportOperand("undefined paragraph command number label '", "'");
      arg = numberArgument(0, view);
    }
  } else if (number && tag() == Token::TAG_NUMBER && !number->isReal() && !number->isLiteral() &&
             number->value() >= 0) {
    // A distance beyond 32 bits is kept out of range rather than cut to one
    // that looks valid.
    const uint32_t distance =
        number->value() > int64_t(UINT32_MAX) ? UINT32_MAX : static_cast<uint32_t>(number->value());
    arg = numberArgument(distance, view);
  } else {
    reportOperand("expected integer absolute number after '@', got '", "'");
    arg = numberArgument(0, view);
  }
  // The end of the line belongs to the statement: stepping past it would
  // read the next line's first token as part of this one.
  if (!isOperandEnd())
    move();
  return arg;
}

// register: "#" (name | number)
ArchCommandArgumentPtr J6ArchParser::parseRegisterArgument() {
  if (const ArchRegister* reg = parseAndGetRegisterArgument())
    return numberArgument(reg->number(), cavREGISTER);
  return numberArgument(0, cavINVALID);
}

// vfield: register [ "," ] expression | expression
// In brackets the expression after the register may be left out (0).
ArchCommandArgumentPtr J6ArchParser::parseVField(bool isDM) {
  if (tag() == rPrefix) {
    Location registerLocation;
    const ArchRegister* reg = parseAndGetRegisterArgument(&registerLocation);
    // Base register 0 would encode as a value without base register.
    if (reg && reg->number() == 0) {
      mCuData->messageList.addError(registerLocation, "register '" + reg->name()->text() +
                                                          "' can not be used as a base register");
      reg = nullptr;
    }
    if (!reg) {
      move('\n');
      return numberArgument(0, cavINVALID);
    }
    if (tag() == ',')
      move();
    return parseValueArgument(reg->number(), isDM ? cavDM_REGISTER_EXP : cavDIRECT_REGISTER_EXP);
  }
  return parseValueArgument(0, isDM ? cavDM_EXP : cavDIRECT_EXP);
}

namespace {

// Whether a token ends a value operand that consists of one factor: none of
// these is an operator, so the grammar would stop there as well.
bool endsLoneFactor(int tag) {
  return tag == ',' || tag == '\n' || tag == ']' || tag == Token::TAG_EOF || tag == Token::TAG_EOD;
}

} // namespace

// value: expression
// In brackets the expression may be left out (0). A lone number or symbol,
// the commonest values, is read as a factor without the grammar's levels;
// one that an operator follows starts the operand the grammar continues. start, when
// given, receives the operand's position.
ArchCommandArgumentPtr J6ArchParser::parseValueArgument(uint32_t number, int8_t view,
                                                        Location* start) {
  Location location;
  Term term;
  const int first = tag();
  // A number or a symbol: what factor() reads.
  if ((first == Token::TAG_NUMBER && mLook->toNumber()) ||
      (first == Token::TAG_ID && mLook->toId())) {
    location = mLook->location();
    term = factor();
    if (!endsLoneFactor(tag()))
      term = continueTerm(std::move(term));
  } else if (first == ']' && (view == cavDM_EXP || view == cavDM_REGISTER_EXP)) {
    location = mLook->location();
    term = Term::integer(location, 0, cvDECIMAL);
  } else {
    term = parseTerm(location);
  }
  if (start)
    *start = location;
  if (term.failed())
    return MakeArgument<ArchCommandArgument>(cavINVALID);
  // A plain integer of "*ABS*" leaves the calculator nothing to do: it is
  // kept as its value.
  if (term.isInteger())
    return MakeArgument<J6ArchCommandIntegerArgument>(number, term.value, term.view, view);
  return MakeArgument<J6ArchCommandVArgument>(
      number, std::make_unique<Expression>(location, std::move(term.node)), view);
}

// operand: switchboard | vfield | "[" (switchboard | vfield) "]"
// A switchboard reference only where enableSB allows it; elsewhere '@' is an
// expression syntax error.
ArchCommandArgumentPtr J6ArchParser::parseSecondArgument(bool enableSB) {
  if (tag() == sPrefix && enableSB)
    return parseSwitchBoardArgument(false);
  if (tag() == rPrefix)
    return parseVField(false);
  if (tag() != '[')
    return parseVField(false);

  move();
  ArchCommandArgumentPtr arg =
      tag() == sPrefix && enableSB ? parseSwitchBoardArgument(true) : parseVField(true);
  if (tag() == ']') {
    move();
  } else {
    isNotTag(']', "']'");
    moven(']');
  }
  return arg;
}

const J6ArchParser::SharedNumberTable& J6ArchParser::sharedNumbers() {
  static const SharedNumberTable* table = [] {
    auto* made = new SharedNumberTable;
    for (int8_t view = cavINVALID; view <= cavREGISTER; ++view)
      for (uint32_t number = 0; number < kSharedNumbers; ++number) {
        auto* arg = new J6ArchCommandNumberArgument(number, view);
        arg->setShared();
        made->args[view][number] = arg;
      }
    return made;
  }();
  return *table;
}

