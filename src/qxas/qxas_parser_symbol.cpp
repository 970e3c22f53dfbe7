// Symbol directives. Not handled yet: each reports the directive as unsupported and
// skips its line, so no source is silently accepted.
#include "qxas_parser.h"

#include "qxas_compilation_unit_data.h"
#include "qxas_instruction.h"

void Parser::parseSetDirective(const Directive* directive, const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseEquivDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".equiv" + "'");
  move('\n');
}

void Parser::parseBindDirectiveArguments(SymbolBind) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + "binding" + "'");
  move('\n');
}

void Parser::parseSizeDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".size" + "'");
  move('\n');
}

void Parser::parseTypeDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".type" + "'");
  move('\n');
}

void Parser::parseLcommDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".lcomm" + "'");
  move('\n');
}

void Parser::parseCommDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".comm" + "'");
  move('\n');
}
