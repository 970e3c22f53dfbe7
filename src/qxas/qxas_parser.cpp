#include "qxas_parser.h"

#include "qxas.h"
#include "qxas_architecture.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_instruction.h"
#include "qxas_section.h"

#include <cassert>
#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace {

// Deepest nesting of parentheses in one expression. Each level costs a few
// stack frames of the grammar; generated sources stay far below this.
constexpr int kMaxParenDepth = 1000;

constexpr bool isOp4(int tag) {
  return tag == Token::TAG_LOGICALAND || tag == Token::TAG_LOGICALOR;
}

constexpr bool isOp3(int tag) {
  switch (tag) {
  case '+':
  case '-':
  case '<':
  case '>':
  case Token::TAG_EQUAL:
  case Token::TAG_GREATEROREQUAL:
  case Token::TAG_LESSOREQUAL:
  case Token::TAG_NOTEQUAL:
    return true;
  default:
    return false;
  }
}

constexpr bool isOp2(int tag) { return tag == '!' || tag == '&' || tag == '^' || tag == '|'; }

constexpr bool isOp1(int tag) {
  return tag == '%' || tag == '*' || tag == '/' || tag == Token::TAG_SHIFTLEFT ||
         tag == Token::TAG_SHIFTRIGHT;
}

// The level of an infix operator in the expression grammar, 1 binding
// tightest; 0 for a token that is no infix operator. Read for every token
// that ends a factor, so it is one load from a table of every tag.
struct OperatorLevels {
  static constexpr int kTags = Token::TAG_INCREMENT + 1;
  uint8_t level[kTags] = {};
  constexpr OperatorLevels() {
    for (int tag = 0; tag < kTags; ++tag)
      level[tag] = isOp1(tag) ? 1 : isOp2(tag) ? 2 : isOp3(tag) ? 3 : isOp4(tag) ? 4 : 0;
  }
};
constexpr OperatorLevels kOperatorLevels;

int operatorLevel(int tag) {
  return static_cast<unsigned>(tag) < static_cast<unsigned>(OperatorLevels::kTags)
             ? kOperatorLevels.level[tag]
             : 0;
}

} // namespace

Parser::Parser(const Options& options, CompilationUnitData* cuData)
    : mOptions(options), mCuData(cuData),
      mLexer(std::make_unique<Lexer>(cuData->wordMap, cuData->messageList)) {
  SectionPtr text = cuData->sectab->get(cuData->wordMap.get(TEXT_SECTION_NAME));
  SectionPtr abs = cuData->sectab->get(cuData->wordMap.get(ABS_SECTION_NAME));
  assert(text && "current section not defined");
  assert(abs && abs->isAbs() && "absolute section not defined");
  mCurSection = text.get();
  mAbsSection = abs.get();
  mAliasWord = cuData->wordMap.get(".alias");
  if (options.outputId.valid)
    mLexer->refuseFile(options.outputId, "it is the output file");
  mListing = cuData->listing.get();
  if (mListing)
    mLexer->keepTexts(&cuData->sourceTexts);
}

Parser::~Parser() = default;

namespace {

// All of the standard input; false when reading it failed, with what was
// read before in `text`.
bool readStandardInput(std::string& text) {
  char block[64 * 1024];
  for (;;) {
    const ssize_t n = ::read(STDIN_FILENO, block, sizeof block);
    if (n == 0)
      return true;
    if (n < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    text.append(block, static_cast<size_t>(n));
  }
}

// The position just after the end of `text` read as file `file`.
Location endOf(const std::string& text, uint32_t file) {
  uint32_t line = 1;
  size_t lineStart = 0;
  for (size_t i = 0; i < text.size(); ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return Location(line, file, line, static_cast<uint32_t>(text.size() - lineStart) + 1);
}

} // namespace

void Parser::parse() {
  defineCommandLineSymbols();
  if (mOptions.inputFromStdin) {
    std::string text;
    const bool complete = readStandardInput(text);
    // Read once, so kept for whatever shows source lines later.
    const bool keeping = mLexer->keepsTexts();
    mLexer->keepTexts(&mCuData->sourceTexts);
    mLexer->insertText(STDIN_NAME, text);
    if (!keeping)
      mLexer->keepTexts(nullptr);
    if (!complete)
      mCuData->messageList.addError(endOf(text, mLexer->location().file),
                                    "can't read data from file");
    parseInput();
  } else {
    startParse(mOptions.inputFileName);
  }
  if (mLexer->refusedFileMet())
    mCuData->outputIncluded = true;
}

void Parser::defineCommandLineSymbols() {
  // As `.set NAME, VALUE` would, ahead of the source; without a position of
  // their own, so that what is said about them names the tool.
  const Location location;
  for (const auto& defsym : mOptions.defsyms) {
    Symbol& symbol = mCuData->symtab->symbol(mCuData->wordMap.get(defsym.first));
    if (symbol.isConstant()) {
      mCuData->messageList.addError(location,
                                    "symbol '" + symbol.strName() + "' is already defined");
      continue;
    }
    auto number =
        MakeENode<ENNode>(location, defsym.second, cvDECIMAL, mAbsSection->currentDataBlock());
    symbol.setValue(std::make_unique<Expression>(location, std::move(number)));
  }
}

void Parser::startParse(const std::string& fileName) {
  if (!mLexer->insertFile(fileName))
    return;
  parseInput();
}

void Parser::parseInput() {
  // From the input file on, .include looks for names in the include
  // directories as well.
  mLexer->setSearchPath(&mOptions.includePath);
  if (mListing)
    mListing->fileStarts(mLexer->location().file);
  do {
    move();
    switch (tag()) {
    case '\n':
    case Token::TAG_EOD:
      break;
    case Token::TAG_EOF:
      eval__EOF__(mLook->location());
      break;
    case Token::TAG_ID:
      evalId();
      break;
    default:
      mCuData->messageList.addError(mLook->location(),
                                    "junk at end of line, first unrecognized token is '" +
                                        lookText() + "'");
      move('\n');
      break;
    }
  } while (tag() != Token::TAG_EOD);
}

// ---------------------------------------------------------------------------
// Token cursor

void Parser::move(int wanted) {
  while (tag() != wanted && tag() != Token::TAG_EOF && tag() != Token::TAG_EOD)
    move();
}

void Parser::moven(int wanted) {
  while (tag() != wanted && tag() != '\n' && tag() != Token::TAG_EOF && tag() != Token::TAG_EOD)
    move();
}

bool Parser::isNewLine() {
  if (tag() == '\n')
    return true;
  mCuData->messageList.addError(mLook->location(),
                                "extra tokens at end of line from token '" + lookText() + "'");
  move('\n');
  return false;
}

bool Parser::isNotTag(int wanted, const char* what) {
  if (tag() == wanted)
    return false;
  mCuData->messageList.addError(mLook->location(), std::string("expected ") + what + ", got '" +
                                                       lookText() + "'");
  return true;
}

bool Parser::isNotString() {
  if (tag() == Token::TAG_STRING)
    return false;
  mCuData->messageList.addError(mLook->location(),
                                "expected double quoted string, got '" + lookText() + "'");
  return true;
}

bool Parser::isNotSymbol() {
  if (tag() == Token::TAG_ID)
    return false;
  mCuData->messageList.addError(mLook->location(),
                                "expected symbol name, got '" + lookText() + "'");
  return true;
}

void Parser::checkAndMovenPast(int wanted, const char* what) {
  if (tag() == wanted) {
    move();
    return;
  }
  isNotTag(wanted, what);
  moven(wanted);
  if (tag() == wanted)
    move();
}

// ---------------------------------------------------------------------------
// Statements

void Parser::evalId() {
  TokenPtr id = mLook;
  assert(id->toId() && "identifier expected");
  if (id->toId()->word() == mAliasWord) {
    mLook = mLexer->formAndSetAliasValue();
    if (tag() == '\n')
      return;
  } else {
    move();
  }

  if (tag() == ':') {
    evalLabel(id);
    return;
  }
  if (tag() == Token::TAG_MARK) {
    evalMark(id);
    return;
  }

  const Instruction* instruction = mCuData->arch->getInstruction(id->toId()->word());
  if (!instruction) {
    mCuData->messageList.addError(id->location(),
                                  "junk at end of line, first unrecognized token is '" +
                                      id->asString() + "'");
    move('\n');
    return;
  }
  if (mListing) {
    evalListed(instruction, id->location());
    return;
  }
  evalInstruction(instruction, id->location());
}

void Parser::evalListed(const Instruction* instruction, const Location& location) {
  Section* section = mCurSection;
  DataBlock* block = section->currentDataBlock();
  const uint64_t from = block ? block->assemblingAddress() : 0;
  evalInstruction(instruction, location);
  if (mCurSection != section || !block)
    return;
  DataBlock* after = section->currentDataBlock();
  const bool isCode = instruction->kind() == Instruction::ikCOMMAND;
  if (after == block) {
    if (after->assemblingAddress() != from)
      mListing->addSpan(location, block, from, after->assemblingAddress(), false, isCode);
    return;
  }
  // A new block of an alignment: its padding is this line's bytes. Any other
  // new block is another subsection's, where the line added nothing.
  const Instruction::Tag tag = instruction->tag();
  if (tag == Instruction::DRV_ALIGN || tag == Instruction::DRV_P2ALIGN)
    mListing->addSpan(location, after, 0, after->assemblingAddress(), true, isCode);
}

void Parser::evalInstruction(const Instruction* instruction, const Location& location) {
  // Dispatch by the entry's kind: a dynamic_cast per statement shows in
  // profiles of large sources.
  if (instruction->kind() == Instruction::ikCOMMAND) {
    parseCommand(static_cast<const Command*>(instruction), location);
  } else if (instruction->kind() == Instruction::ikTERMINATED_DIRECTIVE) {
    parseTerminatedDirective(static_cast<const TerminatedDirective*>(instruction), location);
  } else {
    assert(instruction->isDirective() && "instruction is neither command nor directive");
    parseDirective(static_cast<const Directive*>(instruction), location);
  }
}

void Parser::parseDirective(const Directive* directive, const Location& location) {
  switch (directive->tag()) {
  case Instruction::DRV_INITMEMORY: parseInitMemoryDirective(directive); break;
  case Instruction::DRV_SECTION: parseSectionDirective(directive, location); break;
  case Instruction::DRV_SUBSECTION: parseSubsectionDirective(location); break;
  case Instruction::DRV_INCLUDE: parseIncludeDirective(location); break;
  case Instruction::DRV_ALIGN: parseAlignDirective(false, location); break;
  case Instruction::DRV_P2ALIGN: parseAlignDirective(true, location); break;
  case Instruction::DRV_EQU:
  case Instruction::DRV_SET: parseSetDirective(directive, location); break;
  case Instruction::DRV_EQUIV: parseEquivDirective(location); break;
  case Instruction::DRV_END: parseEndDirective(location); break;
  case Instruction::DRV_ERR: parseErrDirective(); break;
  case Instruction::DRV_ERROR: parseErrorDirective(); break;
  case Instruction::DRV_FAIL: parseFailDirective(); break;
  case Instruction::DRV_WARNING: parseWarningDirective(); break;
  case Instruction::DRV_PRINT: parsePrintDirective(); break;
  case Instruction::DRV_GLOBAL: parseBindDirectiveArguments(sbGLOBAL); break;
  case Instruction::DRV_LOCAL: parseBindDirectiveArguments(sbLOCAL); break;
  case Instruction::DRV_WEAK: parseBindDirectiveArguments(sbWEAK); break;
  case Instruction::DRV_SIZE: parseSizeDirective(location); break;
  case Instruction::DRV_TYPE: parseTypeDirective(location); break;
  case Instruction::DRV_LCOMM: parseLcommDirective(location); break;
  case Instruction::DRV_COMM: parseCommDirective(location); break;
  case Instruction::DRV_SPACE: parseSpaceDirective(directive, location); break;
  case Instruction::DRV_FILL: parseFillDirective(directive, location); break;
  case Instruction::DRV_SLEB128: parseSleb128Directive(); break;
  case Instruction::DRV_ULEB128: parseUleb128Directive(); break;
  case Instruction::DRV_ELSE:
  case Instruction::DRV_ELSEIF: parseElseDirective(directive, location); break;
  case Instruction::DRV_ENDIF: parseEndifDirective(location); break;
  case Instruction::DRV_FILE: parseFileDirective(); break;
  case Instruction::DRV_LOC: parseLocDirective(location); break;
  default: assert(false && "unhandled directive"); move('\n'); break;
  }
}

void Parser::eval__EOF__(const Location& location) {
  if (mListing)
    mListing->fileEnds(location.file);
  while (!curTerminator.empty() && curTerminator.back().mLocation.file == location.file) {
    const Terminator& top = curTerminator.back();
    std::string name = top.mTD->asString();
    mCuData->messageList.addError(location, "unexpected end of file in " + name);
    mCuData->messageList.addNote(top.mLocation, "here is the start of " + name,
                                 location.throughLine);
    curTerminator.pop_back();
  }
}

void Parser::reportRedefinition(const Symbol& symbol, const Location& location) {
  const Expression* previous = symbol.value();
  std::string text = "symbol '" + symbol.strName() + "' is already defined";
  if (previous) {
    const Location& at = previous->location();
    text += " at line " + std::to_string(at.line);
    if (at.file != location.file)
      text += " in " + at.fileName();
  }
  mCuData->messageList.addError(location, text);
}

void Parser::evalLabel(const TokenPtr& idToken) {
  Symbol& symbol = mCuData->symtab->symbol(idToken->toId()->word());
  if (symbol.isConstant()) {
    reportRedefinition(symbol, idToken->location());
    return;
  }
  setLabelValue(mCurSection, &symbol, idToken->location());
}

void Parser::evalMark(const TokenPtr& idToken) {
  mCuData->messageList.addError(idToken->location(),
                                "junk at end of line, first unrecognized token is '" +
                                    idToken->asString() + "'");
  move('\n');
}

void Parser::parseCommand(const Command* command, const Location& location) {
  mCuData->messageList.addError(location, "junk at end of line, unknown command '" +
                                              command->asString() + "'");
  move('\n');
}

void Parser::setSymbolValue(Symbol* symbol, DataBlock* dataBlock, int64_t value,
                            const Location& location) {
  assert(dataBlock && "data block not defined");
  auto node = MakeENode<ENNode>(location, value, cvHEXADECIMAL, dataBlock);
  symbol->setValue(std::make_unique<Expression>(location, std::move(node)));
}

void Parser::setSymbolValue(Symbol* symbol, DataBlock* dataBlock, const Location& location) {
  setSymbolValue(symbol, dataBlock, static_cast<int64_t>(dataBlock->assemblingAddress()),
                 location);
}

void Parser::setLabelValue(Section* section, Symbol* symbol, const Location& location) {
  symbol->setIsConstant(true);
  setSymbolValue(symbol, section->currentDataBlock(), location);
}

// ---------------------------------------------------------------------------
// Expression grammar

ExpressionPtr Parser::getEmptyExpression(const Location& location) {
  auto zero = MakeENode<ENNode>(location, 0, cvDECIMAL, mAbsSection->currentDataBlock());
  return std::make_unique<Expression>(location, std::move(zero));
}

ExpressionPtr Parser::parseExpression() {
  Location location;
  Term term = parseTerm(location);
  if (term.failed())
    return nullptr;
  return std::make_unique<Expression>(location, treeOf(std::move(term)));
}

Parser::Term Parser::parseTerm(Location& start) {
  start = mLook->location();
  if (tag() == '\n' || tag() == ',')
    return Term::integer(start, 0, cvDECIMAL);
  return rootTerm();
}

Parser::Term Parser::continueTerm(Term first) {
  mFirstFactor = std::move(first);
  return rootTerm();
}

// Each function of the grammar returns one named term or builds it in the
// return statement, so that a term is made in its caller's place and never
// moved on the way up.
Parser::Term Parser::rootTerm() {
  isExprSyntaxValid = true;
  mParenDepth = 0;
  Term root = term4();
  if (!isExprSyntaxValid) {
    root.state = Term::kFAILED;
    root.node = nullptr;
  }
  return root;
}

ENodePtr Parser::treeOf(Term&& term) const {
  if (term.isInteger())
    return MakeENode<ENNode>(term.location, term.value, term.view,
                             mAbsSection->currentDataBlock());
  return std::move(term.node);
}

// An operator applied to operands that are plain integers is applied at once,
// the way the calculator reduces it later: the left (or only) operand takes
// the result and keeps its position, and its view becomes hexadecimal. So the
// calculator, the listing and every message see what they would see after the
// reduction, and the many constant operands of data directives cost no
// operator nodes. An operation the calculator would refuse (a zero divisor)
// keeps its node, so that the error is still reported where it is now.
//
// A symbol plus or minus a plain integer (or an integer plus a symbol)
// becomes the symbol with that offset, as the calculator reduces it: the
// offset is added to whatever the symbol turns out to be. Only a symbol
// without an offset yet takes one, and never the negation of the most
// negative integer: should the symbol be a real, its sum is then the same
// single rounding the calculator would make.
void Parser::makeInfix(const Location& location, int operation, Term& left, Term&& right) const {
  if (left.isInteger() && right.isInteger()) {
    int64_t value = 0;
    if (FoldIntegerInfix(operation, left.value, right.value, &value)) {
      left.value = value;
      left.view = cvHEXADECIMAL;
      return;
    }
  } else if (right.isInteger() && left.node->isSymbol() && (operation == '+' || operation == '-')) {
    auto* symbol = static_cast<ESNode*>(left.node.get());
    const int64_t addend = right.value;
    if (symbol->offset() == 0 && (operation == '+' || addend != INT64_MIN)) {
      symbol->setOffset(operation == '+' ? addend
                                         : static_cast<int64_t>(0 - static_cast<uint64_t>(addend)));
      return;
    }
  } else if (left.isInteger() && right.node->isSymbol() && operation == '+') {
    auto* symbol = static_cast<ESNode*>(right.node.get());
    if (symbol->offset() == 0) {
      symbol->setOffset(left.value);
      left = std::move(right);
      return;
    }
  }
  ENodePtr tree =
      MakeENode<EONode>(location, operation, treeOf(std::move(left)), treeOf(std::move(right)));
  left.state = Term::kNODE;
  left.node = std::move(tree);
}

void Parser::makePrefix(const Location& location, int operation, Term& operand) const {
  if (operand.isInteger()) {
    int64_t value = 0;
    if (FoldIntegerPrefix(operation, operand.value, &value)) {
      operand.value = value;
      operand.view = cvHEXADECIMAL;
      return;
    }
  }
  ENodePtr tree = MakeENode<EONode>(location, operation, treeOf(std::move(operand)));
  operand.state = Term::kNODE;
  operand.node = std::move(tree);
}

// term4: term3 { ("&&" | "||") term3 }
// term3: term2 { ("+" | "-" | "<" | ">" | "==" | ">=" | "<=" | "!=") term2 }
// term2: term1 { ("!" | "&" | "^" | "|") term1 }
// term1: unaryFactor { ("%" | "*" | "/" | "<<" | ">>") unaryFactor }
//
// Each rule has its function; all four share term(level), which reads a term
// of that level by climbing: after its first unaryFactor it takes every
// operator of a level up to `level` (isOp1 .. isOp4), each with a right
// operand of the level below the operator's, so every level groups to the
// left exactly as the four rules say, while an operand costs one call
// instead of one per level.
Parser::Term Parser::term4() { return term(4); }
Parser::Term Parser::term3() { return term(3); }
Parser::Term Parser::term2() { return term(2); }
Parser::Term Parser::term1() { return term(1); }

Parser::Term Parser::term(int level) {
  Term left = unaryFactor();
  for (;;) {
    const int operation = tag();
    const int opLevel = operatorLevel(operation);
    if (opLevel == 0 || opLevel > level)
      break;
    const Location location = mLook->location();
    move();
    // The rule one level below the operator's.
    Term right = opLevel == 1   ? unaryFactor()
                 : opLevel == 2 ? term1()
                 : opLevel == 3 ? term2()
                                : term3();
    if (left.failed() || right.failed())
      continue; // the error is reported; go on to the end of the grammar
    makeInfix(location, operation, left, std::move(right));
  }
  return left;
}

// unaryFactor: { "+" } [ ("!" | "-" | "~") unaryFactor ] factor
// Nearly every operand has no prefix: the function is inlined into term(),
// so that a factor costs one call, and the prefixes are read elsewhere.
inline Parser::Term Parser::unaryFactor() {
  if (mFirstFactor.state != Term::kFAILED) {
    Term term = std::move(mFirstFactor);
    mFirstFactor.state = Term::kFAILED;
    return term;
  }
  const int first = tag();
  if (first != '+' && first != '!' && first != '-' && first != '~')
    return factor();
  return prefixedFactor();
}

// The prefix operators are gathered first and applied inside out, so a long
// run of them costs no recursion.
Parser::Term Parser::prefixedFactor() {
  struct Prefix {
    int operation;
    Location location;
  };
  // Nearly every prefixed operand has one or two: those need no allocation.
  Prefix few[2];
  size_t count = 0;
  std::vector<Prefix> many;
  for (;;) {
    if (tag() == '+') {
      move();
    } else if (tag() == '!' || tag() == '-' || tag() == '~') {
      const Prefix prefix{tag(), mLook->location()};
      if (count < 2)
        few[count] = prefix;
      else
        many.push_back(prefix);
      ++count;
      move();
    } else {
      break;
    }
  }
  Term term = factor();
  if (term.failed())
    return term;
  for (size_t i = count; i-- > 0;) {
    const Prefix& prefix = i < 2 ? few[i] : many[i - 2];
    makePrefix(prefix.location, prefix.operation, term);
  }
  return term;
}

// factor: symbol | number | "(" term4 ")"
Parser::Term Parser::factor() {
  if (const IdToken* id = mLook->toId(); id && tag() == Token::TAG_ID) {
    const uint64_t valueIndex = mCuData->symtab->valueIndexOf(id->word());
    ENodePtr node = MakeENode<ESNode>(id->location(), id->word(), valueIndex);
    move();
    return Term::tree(std::move(node));
  }
  if (const NumberToken* number = mLook->toNumber(); number && tag() == Token::TAG_NUMBER) {
    if (number->isReal()) {
      ENodePtr node = MakeENode<ENNode>(number->location(), number->value(), number->view(),
                                        mAbsSection->currentDataBlock());
      move();
      return Term::tree(std::move(node));
    }
    const Location location = number->location();
    const int64_t value = number->value();
    const ConstantView view = number->view();
    move();
    return Term::integer(location, value, view);
  }
  if (tag() == '(') {
    if (mParenDepth >= kMaxParenDepth) {
      isExprSyntaxValid = false;
      mCuData->messageList.addError(mLook->location(),
                                    "parentheses nested too deeply in expression");
      return Term();
    }
    return parenthesizedFactor();
  }
  isExprSyntaxValid = false;
  mCuData->messageList.addError(mLook->location(),
                                "expected expression or number or symbol name, got '" +
                                    lookText() + "'");
  return Term();
}

// factor() at "(", with room for one more level.
Parser::Term Parser::parenthesizedFactor() {
  ++mParenDepth;
  move();
  Term term = term4();
  --mParenDepth;
  if (tag() == ')') {
    move();
  } else if (isExprSyntaxValid) {
    isExprSyntaxValid = false;
    if (tag() == '\n' || tag() == ',')
      mCuData->messageList.addError(mLook->location(), "missing ')'");
    else
      mCuData->messageList.addError(mLook->location(),
                                    "expected ')', got '" + lookText() + "'");
  }
  return term;
}
