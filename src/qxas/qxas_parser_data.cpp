// Data, section and alignment directives. Not handled yet: each reports the directive as unsupported and
// skips its line, so no source is silently accepted.
#include "qxas_parser.h"

#include "qxas_compilation_unit_data.h"
#include "qxas_instruction.h"

void Parser::parseInitMemoryDirective(const Directive* directive) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseExpressionList(int) { move('\n'); }

void Parser::parseStringList(int, bool) { move('\n'); }

void Parser::parseSpaceDirective(const Directive* directive, const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseFillDirective(const Directive* directive, const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseSleb128Directive() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".sleb128" + "'");
  move('\n');
}

void Parser::parseUleb128Directive() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".uleb128" + "'");
  move('\n');
}

void Parser::parseSectionDirective(const Directive* directive, const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseSubsectionDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".subsection" + "'");
  move('\n');
}

void Parser::parseAlignDirective(bool isPowerOfTwo, const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + (isPowerOfTwo ? ".p2align" : ".align") + "'");
  move('\n');
}
