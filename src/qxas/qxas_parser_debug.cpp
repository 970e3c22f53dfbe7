// Debug location directives. Neither evaluates anything: each becomes a
// source-info record in the run's list, whose fields are reduced once the
// sections are formed and then fed to the line-table producer.
#include "qxas_parser.h"

#include "qxas_compilation_unit_data.h"
#include "qxas_section.h"
#include "qxas_source_info.h"

#include <cassert>

namespace {

// Spellings of the .loc option words, indexed by Parser::LocOption.
constexpr const char* kLocOptionText[] = {"basic_block", "prologue_end", "epilogue_begin",
                                          "is_stmt",     "isa",          "discriminator"};

} // namespace

Parser::LocOption Parser::lookLocOption() {
  static_assert(sizeof(kLocOptionText) / sizeof(kLocOptionText[0]) == loCOUNT,
                "one spelling per option");
  if (tag() != Token::TAG_ID)
    return loCOUNT;
  if (mLocOptionWords[0] == nullptr)
    for (int i = 0; i < loCOUNT; ++i)
      mLocOptionWords[i] = mCuData->wordMap.get(kLocOptionText[i]);
  const WordPtr word = mLook->toId()->word();
  for (int i = 0; i < loCOUNT; ++i)
    if (word == mLocOptionWords[i])
      return static_cast<LocOption>(i);
  return loCOUNT;
}

// .file [number [,]] "name"
void Parser::parseFileDirective() {
  // Without a number the directive only names the primary source: nothing to
  // record, the compile unit is named after the input file anyway.
  if (tag() == Token::TAG_STRING) {
    move();
    isNewLine();
    return;
  }
  ExpressionPtr number = parseExpression();
  if (!number) {
    move('\n');
    return;
  }
  if (tag() == ',')
    move();
  // The line is not skipped: the statement loop goes on after the token.
  if (isNotString())
    return;
  std::string name = mLook->toStringToken()->str();
  move();
  isNewLine();
  mCuData->sourceInfoList->addSourceInfo(
      std::make_unique<SourceFile>(std::move(name), std::move(number)));
}

// .loc file [,] line [,] [column] [,] {option [,]}
// option: basic_block | prologue_end | epilogue_begin
//       | is_stmt expression | isa expression | discriminator expression
void Parser::parseLocDirective(const Location& location) {
  // Each part may be followed by a ','; a syntax error in any part drops the
  // whole directive.
  auto part = [this]() {
    ExpressionPtr expression = parseExpression();
    if (!expression) {
      move('\n');
      return expression;
    }
    if (tag() == ',')
      move();
    return expression;
  };

  ExpressionPtr fileIndex = part();
  if (!fileIndex)
    return;
  ExpressionPtr lineNumber = part();
  if (!lineNumber)
    return;
  ExpressionPtr columnNumber;
  if (lookLocOption() == loCOUNT) {
    columnNumber = part();
    if (!columnNumber)
      return;
  }

  bool isBB = false;
  bool isPE = false;
  bool isEB = false;
  ExpressionPtr values[loCOUNT]; // only is_stmt, isa and discriminator take one
  while (tag() == Token::TAG_ID) {
    const LocOption option = lookLocOption();
    if (option == loCOUNT) {
      mCuData->messageList.addError(mLook->location(),
                                    "junk at end of line, first unrecognized token is '" +
                                        lookText() + "'");
      move('\n');
      return;
    }
    move();
    switch (option) {
    case loBASIC_BLOCK:
      isBB = true;
      break;
    case loPROLOGUE_END:
      isPE = true;
      break;
    case loEPILOGUE_BEGIN:
      isEB = true;
      break;
    default:
      // A later occurrence replaces an earlier one.
      values[option] = parseExpression();
      if (!values[option]) {
        move('\n');
        return;
      }
      break;
    }
    if (tag() == ',')
      move();
  }
  // Extra tokens are reported but do not cost the row.
  isNewLine();

  // The address is the next byte of the block current at the directive; it
  // becomes a section offset once the section is formed.
  DataBlock* block = mCurSection->currentDataBlock();
  assert(block && "null pointer");
  auto node = MakeENode<ENNode>(location, static_cast<int64_t>(block->assemblingAddress()),
                                cvDECIMAL, block);
  auto address = std::make_unique<Expression>(location, std::move(node));
  mCuData->sourceInfoList->addSourceInfo(std::make_unique<SourceLoc>(
      std::move(address), std::move(fileIndex), std::move(lineNumber), std::move(columnNumber),
      isBB, isPE, isEB, std::move(values[loIS_STMT]), std::move(values[loISA]),
      std::move(values[loDISCRIMINATOR])));
}
