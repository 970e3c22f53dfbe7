/*
 * Walks the blocks of a data section and reports the first command of each run found there, and
 * looks up by name whether a command has a result.
 */
#include "qxas_arch_semantic.h"

#include "qxas_arch_command.h"
#include "qxas_architecture.h"
#include "qxas_data.h"
#include "qxas_message_list.h"
#include "qxas_section.h"

#include <cassert>

void ArchSemantic::checkDataSection(Section* sec) {
  assert(sec && !sec->isText() && "invalid section");
  for (const DataBlock& block : *sec) {
    if (!block.hasCommands())
      continue;
    for (const DataPtr& item : block) {
      if (item->kind() != dkCOMMAND)
        continue;
      // The kind check above is what makes this cast valid.
      const auto& commands = static_cast<const CommandData&>(*item);
      // An empty run has no first command, so begin() must not be dereferenced.
      if (commands.count() == 0)
        continue;
      const ArchCommand& first = **commands.begin();
      mMessageList->addError(first.location(), "command '" + first.name()->text() +
                                                   "' must be placed in execute section");
    }
  }
}

bool ArchSemantic::hasCommandResult(WordPtr name) const {
  const Instruction* i = mArchitecture->getInstruction(name);
  assert(i && "null pointer");
  return i->hasResult();
}
