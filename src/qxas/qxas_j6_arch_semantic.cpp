#include "qxas_j6_arch_semantic.h"

#include "qxas_compilation_unit_data.h"

#include "qxas_arch_command.h"
#include "qxas_data.h"
#include "qxas_j6_arch_command_argument.h"
#include "qxas_j6_architecture.h"
#include "qxas_message_list.h"
#include "qxas_section.h"

#include <cassert>
#include <string>

J6ArchSemantic::J6ArchSemantic(Sectab* sectab, Architecture* arch, MessageList* messageList)
    : ArchSemantic(sectab, arch, messageList), mArch(dynamic_cast<J6Architecture*>(arch)),
      mSwitchboardSpace(0), mComplete(nullptr) {
  assert(mArch && "invalid architecture");
  mSwitchboardSpace = mArch->getSwitchboardSpace();
  assert(mSwitchboardSpace > 0 && "invalid switchboard space");
  mAvailableResult.assign(mSwitchboardSpace, nullptr);
  mComplete = mArch->wordMap()->get("complete");
}

void J6ArchSemantic::checkTextSection(Section* sec) {
  assert(sec && sec->isText() && "invalid section");
  for (const DataBlock& block : *sec) {
    if (!block.hasCommands())
      continue;
    for (const DataPtr& item : block) {
      if (item->kind() != dkCOMMAND)
        continue;
      // A paragraph's commands (indices 0, 1, ...) and its "complete" are
      // appended one after another, so in an unbroken paragraph every
      // command but the first directly follows its predecessor in the same
      // item. A later command that does not has been cut off from it by
      // something else in the section.
      const ArchCommand* prev = nullptr;
      for (const ArchCommandPtr& cmdPtr : static_cast<const CommandData&>(*item)) {
        const ArchCommand& cmd = *cmdPtr;
        const bool isComplete = cmd.name() == mComplete;
        if (cmd.index() > 0 &&
            (!prev || prev->name() == mComplete || prev->index() + 1 != cmd.index()))
          mMessageList->addError(cmd.location(),
                                 "command '" + cmd.name()->text() +
                                     "' continues a paragraph that is split by data, alignment "
                                     "or a section change");
        prev = &cmd;
        if (isComplete)
          continue;
        checkCommandArgs(cmd);
        mAvailableResult[cmd.index() % mSwitchboardSpace] = &cmd;
      }
    }
  }
}

void J6ArchSemantic::checkCommandArgs(const ArchCommand& cmd) {
  const uint32_t i = cmd.index();
  for (const ArchCommandArgumentPtr& arg : cmd) {
    if (arg->kind() == ArchCommandArgument::akNUMBER) {
      const uint32_t n = static_cast<const ArchCommandNumberArgument&>(*arg).number();
      switch (arg->view()) {
      case cavDIRECT_SWITCHBOARD:
      case cavDM_SWITCHBOARD:
        if (n > mSwitchboardSpace) {
          mMessageList->addError(cmd.location(), "switchboard reference is out of range");
        } else if (n >= 1 && n <= i) {
          // Distance 0 is the empty first field of a one-operand command; a
          // distance beyond the paragraph's start names nothing to check.
          const ArchCommand* ref = mAvailableResult[(i - n) % mSwitchboardSpace];
          // Only a split paragraph (reported on its own) can leave a slot
          // without the command n places back.
          if (ref && ref->index() == i - n && !hasCommandResult(*ref))
            mMessageList->addError(cmd.location(),
                                   "switchboard reference to command without result");
        }
        break;
      case cavREGISTER:
        if (!mArch->getRegister(n))
          mMessageList->addError(cmd.location(),
                                 "no such register number '" + std::to_string(n) + "'");
        break;
      default:
        assert(false && "invalid switchboard argument");
        break;
      }
    } else if (arg->kind() == ArchCommandArgument::akREF) {
      const ArchCommand& marked = *static_cast<const ArchCommandRefArgument&>(*arg).ref();
      // A reference by mark is not checked for a result.
      if (int64_t(i) - int64_t(marked.index()) > int64_t(mSwitchboardSpace))
        mMessageList->addError(cmd.location(), "switchboard reference is out of range");
    }
    // Value arguments and unparsable ones: nothing to check.
  }
}

J6ArchSemantic::J6ArchSemantic(CompilationUnitData* cuData)
    : J6ArchSemantic(cuData->sectab.get(), cuData->arch.get(), &cuData->messageList) {}
