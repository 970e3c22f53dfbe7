/*
 * Turns the commands of a text section into numbered paragraph members and reads register
 * operands. The paragraph count steers it: at -1 commands and marks are refused, a label raises it
 * to 0, each command but "complete" adds one, and a "complete" that closes the paragraph puts it
 * back to -1. Marks wait in a queue until the next command has been appended, then lead to that
 * command until the paragraph closes. Apart from the parser for commands without arguments, the
 * argument and operand parsers abort here, so a target must override those its commands reach.
 */
#include "qxas_arch_parser.h"

#include "qxas_architecture.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_instruction.h"
#include "qxas_section.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void notImplemented() {
  assert(false && "not implemented");
  // With NDEBUG the assert vanishes; the abort keeps the noreturn promise, on which the callers
  // without a return statement rely.
  std::abort();
}

} // namespace

ArchParser::ArchParser(const Options& options, CompilationUnitData* cuData)
    : Parser(options, cuData), mCommandWidth(cuData->arch->commandWidth()) {}

ArchParser::~ArchParser() = default;

void ArchParser::eval__EOF__(const Location& location) {
  // A paragraph with a label but no commands yet (count 0) passes without an error.
  if (paragraphCommandCount > 0)
    mCuData->messageList.addError(location, "missing 'complete' command at the end of paragraph");
  // The paragraph stays open: it may be completed in the including file.
  Parser::eval__EOF__(location);
}

// label: identifier ":"
void ArchParser::evalLabel(const TokenPtr& idToken) {
  Parser::evalLabel(idToken);
  if (!mCurSection->isText())
    return;
  if (paragraphCommandCount < 0) {
    paragraphCommandCount = 0;
  } else if (paragraphCommandCount > 0) {
    mCuData->messageList.addWarning(idToken->location(),
                                    "ignore label '" + idToken->asString() +
                                        "' because it is placed inside the paragraph");
  }
  // Several labels in front of the first command name the same paragraph.
}

// mark: identifier ":="
void ArchParser::evalMark(const TokenPtr& idToken) {
  if (paragraphCommandCount >= 0) {
    // Several marks may queue up: "a :=" and "b :=" before one command both name it.
    curParagraphCommandLabels.push_back(idToken->toId()->word());
    return;
  }
  mCuData->messageList.addWarning(idToken->location(), "paragraph command label '" +
                                                           idToken->asString() +
                                                           "' is outside the paragraph, ignore");
}

// command: mnemonic [ argument { "," argument } ]
void ArchParser::parseCommand(const Command* command, const Location& location) {
  // Only the count is tested here: a paragraph still open after a change of section lets commands
  // into a data section, where ArchSemantic::checkDataSection reports them.
  if (paragraphCommandCount < 0) {
    if (mCurSection->isText())
      mCuData->messageList.addError(location, "command '" + command->asString() +
                                                  "' is outside the paragraph");
    else
      mCuData->messageList.addError(location, "command '" + command->asString() +
                                                  "' must be placed in execute section");
    // Skips the arguments unparsed. No marks can be waiting at this point, since they queue only
    // in an open paragraph and "complete" clears them.
    move('\n');
    return;
  }

  // Taken before the count grows: the first command gets 0, and a "complete" after three commands
  // gets 3.
  const uint32_t index = static_cast<uint32_t>(paragraphCommandCount);
  if (command->tag() == Instruction::CMD_COMPLETE) {
    if (paragraphCommandCount > 0) {
      mCurSection->addCommand(
          std::make_unique<ArchCommand>(location, command->name(), 0, index, command));
      // Marks end with their paragraph, so the next one can use the same names afresh.
      if (!paragraphCommandNumberByLabel.empty())
        paragraphCommandNumberByLabel.clear();
      paragraphCommandCount = -1;
    } else {
      // Nothing to close: the paragraph stays open for its first command.
      mCuData->messageList.addWarning(location, "empty paragraph");
    }
    isNewLine();
  } else {
    auto owned =
        std::make_unique<ArchCommand>(location, command->name(), mCommandWidth, index, command);
    // Ownership moves to the section below, but the mark table still needs the command's address,
    // which the move leaves unchanged.
    ArchCommand& cmd = *owned;
    switch (command->tag()) {
    case Instruction::CMD_ARG0:
      parseNullArgCommand(cmd);
      break;
    case Instruction::CMD_ARG1:
      parseOneArgCommand(cmd);
      break;
    case Instruction::CMD_ARG2:
      parseTwoArgCommand(cmd);
      break;
    case Instruction::CMD_ARG_AND_IMM:
      parseArgAndImmCommand(cmd);
      break;
    case Instruction::CMD_SETMODRG:
      parseSetModRGCommand(cmd);
      break;
    case Instruction::CMD_GETRG:
      parseGetRGCommand(cmd);
      break;
    default:
      // Without asserts the line is skipped and the command is still appended, with no arguments
      // parsed.
      assert(false && "unhandled command");
      move('\n');
      break;
    }
    // Appended and numbered even after argument errors, so that the numbers
    // of the following commands stay those the programmer counted.
    mCurSection->addCommand(std::move(owned));
    // Count and marks change only after the arguments are parsed, so a command cannot refer to its
    // own mark. If "a" marks command 0 and again command 2, commands 1 and 2 find command 0 and
    // later ones find command 2.
    ++paragraphCommandCount;
    for (WordPtr mark : curParagraphCommandLabels)
      paragraphCommandNumberByLabel[mark] = &cmd;
  }
  // Marks in front of "complete" name nothing.
  curParagraphCommandLabels.clear();
}

const ArchCommand* ArchParser::commandByMark(WordPtr mark) const {
  auto it = paragraphCommandNumberByLabel.find(mark);
  return it == paragraphCommandNumberByLabel.end() ? nullptr : it->second;
}

void ArchParser::parseNullArgCommand(ArchCommand&) { isNewLine(); }
void ArchParser::parseOneArgCommand(ArchCommand&) { notImplemented(); }
void ArchParser::parseTwoArgCommand(ArchCommand&) { notImplemented(); }
void ArchParser::parseArgAndImmCommand(ArchCommand&) { notImplemented(); }
void ArchParser::parseSetModRGCommand(ArchCommand&) { notImplemented(); }
void ArchParser::parseGetRGCommand(ArchCommand&) { notImplemented(); }
ArchCommandArgumentPtr ArchParser::parseSwitchBoardArgument(bool) { notImplemented(); }
ArchCommandArgumentPtr ArchParser::parseRegisterArgument() { notImplemented(); }
ArchCommandArgumentPtr ArchParser::parseVField(bool) { notImplemented(); }
ArchCommandArgumentPtr ArchParser::parseSecondArgument(bool) { notImplemented(); }

void ArchParser::reportOperand(const char* before, const char* after) {
  mCuData->messageList.addError(mLook->location(), before + lookText() + after);
}

void ArchParser::reportNoRegisterNumber(int64_t number) {
  mCuData->messageList.addError(mLook->location(),
                                "no such register  number '" + std::to_string(number) + "'");
}

const ArchRegister* ArchParser::parseAndGetRegisterArgument(Location* registerLocation) {
  assert(tag() == rPrefix && "no register prefix");
  move();
  // Read after stepping past the prefix, so the position is that of the name or number, not of
  // '#'.
  if (registerLocation)
    *registerLocation = mLook->location();
  const ArchRegister* reg = nullptr;
  const NumberToken* number = mLook->toNumber();
  if (const IdToken* id = mLook->toId(); id && tag() == Token::TAG_ID) {
    reg = mCuData->arch->getRegister(id->word());
    if (!reg)
      reportOperand("no such register '", "'");
  } else if (number && tag() == Token::TAG_NUMBER && !number->isReal() && !number->isLiteral() &&
             number->value() >= 0) {
    // A number beyond 32 bits names no register; it is not cut to one that
    // exists.
    if (number->value() <= int64_t(UINT32_MAX))
      reg = mCuData->arch->getRegister(static_cast<uint32_t>(number->value()));
    // Covers unknown and oversized numbers alike: 4294967296 leaves reg null, whereas a plain cast
    // would have turned it into 0.
    if (!reg)
      reportNoRegisterNumber(number->value());
  } else {
    // Reals, literals and negative numbers end up here too, not just tokens of other kinds.
    reportOperand("expected integer absolute number after '#', got '", "'");
  }
  // The end of the line belongs to the statement: stepping past it would
  // read the next line's first token as part of this one.
  if (!isOperandEnd())
    move();
  return reg;
}

bool ArchParser::isNotSwitchBoard() {
  if (tag() == sPrefix)
    return false;
  mCuData->messageList.addError(mLook->location(),
                                "expected switchboard reference, got '" + lookText() + "'");
  // The rest of the line is gone after this, so on true the caller must stop parsing the
  // statement.
  move('\n');
  return true;
}
