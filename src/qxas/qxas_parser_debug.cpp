// Debug location directives. Not handled yet: each reports the directive as unsupported and
// skips its line, so no source is silently accepted.
#include "qxas_parser.h"

#include "qxas_compilation_unit_data.h"
#include "qxas_instruction.h"

void Parser::parseFileDirective() {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".file" + "'");
  move('\n');
}

void Parser::parseLocDirective(const Location&) {
  mCuData->messageList.addError(mLook->location(), std::string("unsupported directive '") + ".loc" + "'");
  move('\n');
}
