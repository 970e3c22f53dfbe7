// Conditional assembly: the .if family, .elseif, .else and .endif, and the
// skipping of the parts that are not assembled.
//
// The open blocks are the stack curTerminator. Skipped lines are not parsed:
// only the first identifier of each line (after labels) is looked at, to
// find the directives that open, continue or close blocks. A block nested in
// skipped text is pushed on the same stack and popped by its .endif, so the
// depth of nesting costs memory on that stack and never native stack.
#include "qxas_parser.h"

#include "qxas_expression_calculator.h"
#include "qxas_architecture.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_instruction.h"

#include <cassert>

// .if expression (and .ifne, .ifeq, .ifge, .ifgt, .ifle, .iflt, .elseif)
bool Parser::parseIfe(const Directive* directive) {
  ExpressionPtr expression = parseExpression();
  if (!expression)
    return false; // the syntax error is reported
  int64_t value = 0;
  bool isReal = false;
  if (!AbsoluteExpression(mAbsSection, mCuData->symtab.get(), &mCuData->messageList,
                          expression.get(), true, &value, &isReal)) {
    mCuData->messageList.addError(expression->location(), "non-constant expression in '" +
                                                              directive->asString() +
                                                              "' statement");
    return false;
  }
  if (!isNewLine())
    return false;
  // A real is compared through its bit pattern: 0.5 is not 0, and a
  // negative real has the sign bit set.
  switch (directive->tag()) {
  case Instruction::DRV_IFNE:
  case Instruction::DRV_ELSEIF:
    return value != 0;
  case Instruction::DRV_IFEQ:
    return value == 0;
  case Instruction::DRV_IFGE:
    return value >= 0;
  case Instruction::DRV_IFGT:
    return value > 0;
  case Instruction::DRV_IFLE:
    return value <= 0;
  case Instruction::DRV_IFLT:
    return value < 0;
  default:
    assert(false && "unhandled directive");
    return false;
  }
}

// .ifdef symbol | .ifndef symbol | .ifnotdef symbol
bool Parser::parseIfd(bool isIfdef) {
  if (tag() != Token::TAG_ID) {
    mCuData->messageList.addError(mLook->location(), std::string("invalid identifier for '") +
                                                         (isIfdef ? ".ifdef" : ".ifndef") + "'");
    return false;
  }
  // Looked up without creating it: asking does not make a name a symbol.
  SymbolPtr symbol = mCuData->symtab->getExistingSymbol(mLook->toId()->word());
  const bool defined = symbol && symbol->value() != nullptr;
  move();
  if (!isNewLine())
    return false;
  return defined == isIfdef;
}

// .ifb [text] | .ifnb [text]
bool Parser::parseIfb(bool isIfb) {
  const bool blank = tag() == '\n';
  if (blank != isIfb)
    return false;
  // The operand is any text, even one that is no valid expression.
  move('\n');
  return true;
}

// .ifeqs "string", "string" | .ifnes "string", "string"
bool Parser::parseIfeqs(bool isIfeqs) {
  if (isNotString())
    return false;
  const std::string first = mLook->toStringToken()->str();
  move();
  if (isNotComma())
    return false;
  move();
  if (isNotString())
    return false;
  const bool equal = mLook->toStringToken()->str() == first;
  move();
  if (!isNewLine())
    return false;
  return equal == isIfeqs;
}

void Parser::parseTerminatedDirective(const TerminatedDirective* directive,
                                      const Location& location) {
  curTerminator.emplace_back(location, directive);
  bool holds = false;
  switch (directive->tag()) {
  case Instruction::DRV_IFNE:
  case Instruction::DRV_IFEQ:
  case Instruction::DRV_IFGE:
  case Instruction::DRV_IFGT:
  case Instruction::DRV_IFLE:
  case Instruction::DRV_IFLT:
    holds = parseIfe(directive);
    break;
  case Instruction::DRV_IFDEF:
    holds = parseIfd(true);
    break;
  case Instruction::DRV_IFNDEF:
    holds = parseIfd(false);
    break;
  case Instruction::DRV_IFB:
    holds = parseIfb(true);
    break;
  case Instruction::DRV_IFNB:
    holds = parseIfb(false);
    break;
  case Instruction::DRV_IFEQS:
    holds = parseIfeqs(true);
    break;
  case Instruction::DRV_IFNES:
    holds = parseIfeqs(false);
    break;
  default:
    assert(false && "unhandled directive");
    break;
  }
  if (!holds)
    skipConditionalBlock();
}

bool Parser::checkElseDirective(const Directive* directive, const Location& location) {
  MessageList& messages = mCuData->messageList;
  if (curTerminator.empty() ||
      curTerminator.back().mTD->terminatingTag() != Instruction::DRV_ENDIF) {
    messages.addError(location, "'" + directive->asString() + "' without matching '.if'");
    isNewLine();
    return false;
  }
  Terminator& block = curTerminator.back();
  if (directive->tag() == Instruction::DRV_ELSEIF) {
    if (block.mHasElse) {
      messages.addError(location, "'.elseif' after '.else'");
      messages.addNote(block.mElseLocation, "here is the previous '.else'", location.throughLine);
      messages.addNote(block.mLocation, "here is the previous '" + block.mTD->asString() + "'",
                       location.throughLine);
    }
    // A part of the block has been assembled: the condition is not looked at.
    move('\n');
    return true;
  }
  if (block.mHasElse) {
    messages.addError(location, "duplicate '.else'");
    messages.addNote(block.mElseLocation, "here is the previous  '.else'", location.throughLine);
    messages.addNote(block.mLocation, "here is the previous  '.if'", location.throughLine);
  } else {
    block.mHasElse = true;
    block.mElseLocation = location;
  }
  isNewLine();
  return true;
}

// .else | .elseif expression, after an assembled part
void Parser::parseElseDirective(const Directive* directive, const Location& location) {
  if (checkElseDirective(directive, location))
    skipToCurrentTerminator();
}

// .endif
void Parser::parseEndifDirective(const Location& location) {
  if (curTerminator.empty() || curTerminator.back().mTD->terminatingTag() != Instruction::DRV_ENDIF)
    mCuData->messageList.addError(location, "'.endif' without matching '.if'");
  else
    curTerminator.pop_back();
  isNewLine();
}

void Parser::skipLine() {
  move('\n');
  if (tag() == '\n')
    move();
}

void Parser::skipConditionalBlock() {
  const size_t depth = curTerminator.size();
  skipLine();
  for (;;) {
    const Directive* found = nullptr;
    switch (skipLines(depth, true, found)) {
    case skELSE:
      isNewLine();
      return;
    case skELSEIF:
      if (parseIfe(found))
        return;
      skipLine();
      break; // on to the next part
    case skCLOSED:
    case skEOF:
      return;
    }
  }
}

void Parser::skipToCurrentTerminator() {
  if (curTerminator.empty())
    return;
  const size_t depth = curTerminator.size();
  skipLine();
  const Directive* found = nullptr;
  skipLines(depth, false, found);
}

Parser::SkipEnd Parser::skipLines(size_t depth, bool stopAtElse, const Directive*& found) {
  for (;;) {
    switch (tag()) {
    case Token::TAG_EOF:
      eval__EOF__(mLook->location());
      return skEOF;
    case Token::TAG_EOD:
      return skEOF;
    case Token::TAG_ID:
      break;
    default:
      skipLine();
      continue;
    }
    const WordPtr name = mLook->toId()->word();
    const Location location = mLook->location();
    move();
    if (tag() == ':' || tag() == Token::TAG_MARK) {
      // Labels and marks in skipped text are not defined; what follows
      // them on the line is looked at as a line of its own.
      move();
      continue;
    }
    const Instruction* instruction = mCuData->arch->getInstruction(name);
    const Directive* directive = dynamic_cast<const Directive*>(instruction);
    if (!directive) {
      skipLine();
      continue;
    }
    const Instruction::Tag directiveTag = directive->tag();
    const bool inSkippedPart = stopAtElse && curTerminator.size() == depth;
    if (inSkippedPart &&
        (directiveTag == Instruction::DRV_ELSE || directiveTag == Instruction::DRV_ELSEIF)) {
      found = directive;
      return directiveTag == Instruction::DRV_ELSE ? skELSE : skELSEIF;
    }
    // A directive met directly in the skipped part of a block is placed at
    // the token after its name; deeper ones, which only the skipping of a
    // whole nested block reaches, at their name.
    skipDirective(directive, inSkippedPart ? mLook->location() : location);
    if (curTerminator.size() < depth)
      return skCLOSED;
    skipLine();
  }
}

void Parser::skipDirective(const Directive* directive, const Location& location) {
  if (const auto* opening = dynamic_cast<const TerminatedDirective*>(directive)) {
    // Its condition is not evaluated; the enclosing skip goes on through
    // the nested block until its .endif pops it again.
    curTerminator.emplace_back(location, opening);
    move('\n');
    return;
  }
  switch (directive->tag()) {
  case Instruction::DRV_ENDIF:
    parseEndifDirective(location);
    break;
  case Instruction::DRV_ELSE:
  case Instruction::DRV_ELSEIF:
    checkElseDirective(directive, location);
    break;
  default:
    move('\n');
    break; // no other directive has an effect in skipped text
  }
}
