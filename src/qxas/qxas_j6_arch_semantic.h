// The semantic checker of a J6 run. A J6 command reaches only the results of
// the last commands of its paragraph that the switchboard holds, only
// commands that yield a result, and only registers that exist. A paragraph's
// commands must also lie in one unbroken run, which the encoder relies on.
#pragma once

#include "qx_word_map.h"
#include "qxas_arch_semantic.h"

#include <cstdint>
#include <vector>

class ArchCommand;
class J6Architecture;

class J6ArchSemantic : public ArchSemantic {
public:
  // arch must be the run's J6Architecture.
  J6ArchSemantic(Sectab* sectab, Architecture* arch, MessageList* messageList);
  explicit J6ArchSemantic(CompilationUnitData* cuData);

  // Checks every command of the section in section order and records it in
  // the ring; reports a paragraph whose commands are split by data,
  // alignment or a section change at the first command after the split.
  void checkTextSection(Section* sec) override;

  // The switchboard and register rules for one command's arguments; every
  // finding is an error at the command's mnemonic.
  void checkCommandArgs(const ArchCommand& cmd);

private:
  J6Architecture* mArch;
  uint32_t mSwitchboardSpace;
  // The most recent commands: slot index() % mSwitchboardSpace holds the last
  // command checked at that paragraph position. The section table owns the
  // commands for longer than the checker lives, so plain pointers suffice.
  std::vector<const ArchCommand*> mAvailableResult;
  WordPtr mComplete; // "complete", compared by identity
};
