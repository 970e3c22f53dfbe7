#include "qxas_instruction.h"

#include <cassert>

Instruction::Instruction(WordPtr name, Tag tag) : mName(name), mTag(tag) {
  assert(mName != nullptr && "null pointer");
}

std::ostream& Instruction::print(std::ostream& out) const { return out << mName->text(); }
