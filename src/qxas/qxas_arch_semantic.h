// The target-independent layer of the semantic check: the rule for data
// sections and the lookup of whether a command yields a result. The target's
// checker supplies the rules for text sections.
#pragma once

#include "qx_word_map.h"
#include "qxas_arch_command.h"
#include "qxas_instruction.h"
#include "qxas_semantic.h"

class ArchSemantic : public Semantic {
public:
  using Semantic::Semantic;

  // Data sections hold no commands: a paragraph left open across a section
  // change may have put some there, and a data image has no bytes for them.
  // Reports the first command of every run of commands as misplaced.
  void checkDataSection(Section* sec) override;

  // The result flag of the mnemonic's table entry; false for an entry that is
  // no command. The name must be in the instruction table.
  bool hasCommandResult(WordPtr name) const;
  // The same for a command, from the table entry it carries when it has one.
  bool hasCommandResult(const ArchCommand& cmd) const {
    if (const Command* command = cmd.command())
      return command->attributes().result();
    return hasCommandResult(cmd.name());
  }
};
