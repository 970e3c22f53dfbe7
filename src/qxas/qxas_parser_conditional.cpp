// Conditional assembly. Not handled yet: each reports the directive as unsupported and
// skips its line, so no source is silently accepted.
#include "qxas_parser.h"

#include "qxas_compilation_unit_data.h"
#include "qxas_instruction.h"

void Parser::parseTerminatedDirective(const TerminatedDirective* directive, const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseIfe(const TerminatedDirective* directive) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseIfd(bool) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".ifdef" + "'");
  move('\n');
}

void Parser::parseIfb(bool) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".ifb" + "'");
  move('\n');
}

void Parser::parseIfeqs(bool) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".ifeqs" + "'");
  move('\n');
}

void Parser::parseElseDirective(const Directive* directive, const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + directive->asString() + "'");
  move('\n');
}

void Parser::parseEndifDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".endif" + "'");
  move('\n');
}

void Parser::skipConditionalBlock() { move('\n'); }

void Parser::skipToCurrentTerminator() { move('\n'); }

void Parser::skipDirective(const Directive*, const Location&) { move('\n'); }
