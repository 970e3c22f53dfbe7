// Message and control directives. Not handled yet: each reports the directive as unsupported and
// skips its line, so no source is silently accepted.
#include "qxas_parser.h"

#include "qxas_compilation_unit_data.h"
#include "qxas_instruction.h"

void Parser::parseIncludeDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".include" + "'");
  move('\n');
}

void Parser::parseEndDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".end" + "'");
  move('\n');
}

void Parser::parseErrDirective() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".err" + "'");
  move('\n');
}

void Parser::parseErrorDirective() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".error" + "'");
  move('\n');
}

void Parser::parseFailDirective() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".fail" + "'");
  move('\n');
}

void Parser::parseWarningDirective() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".warning" + "'");
  move('\n');
}

void Parser::parsePrintDirective() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".print" + "'");
  move('\n');
}
