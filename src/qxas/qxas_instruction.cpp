#include "qxas_instruction.h"

#include <cassert>

Instruction::Instruction(WordPtr name, Tag tag, Kind kind) : mName(name), mTag(tag), mKind(kind) {
  assert(mName != nullptr && "null pointer");
}

std::ostream& Instruction::print(std::ostream& out) const { return out << mName->text(); }
