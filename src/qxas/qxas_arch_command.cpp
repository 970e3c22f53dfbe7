#include "qxas_arch_command.h"

#include <cassert>

ArchCommand::ArchCommand(const Location& location, WordPtr name, uint32_t width, uint32_t index)
    : mLocation(location), mName(name), mWidth(width), mIndex(index) {
  assert(name && "null pointer command name");
}

void ArchCommand::addArgument(ArchCommandArgumentPtr arg) {
  assert(arg && "null pointer");
  mWidth += arg->width();
  if (mMoreArgs) {
    mMoreArgs->push_back(std::move(arg));
    return;
  }
  const size_t count = inlineCount();
  if (count < kInlineArgs) {
    mInlineArgs[count] = std::move(arg);
    return;
  }
  // Past the inline slots: move them all out, so that the arguments stay one
  // contiguous run.
  mMoreArgs = std::make_unique<std::vector<ArchCommandArgumentPtr>>();
  mMoreArgs->reserve(kInlineArgs + 1);
  for (ArchCommandArgumentPtr& inlineArg : mInlineArgs)
    mMoreArgs->push_back(std::move(inlineArg));
  mMoreArgs->push_back(std::move(arg));
}

std::ostream& ArchCommand::print(std::ostream& out) const {
  out << mName->text() << ' ';
  const char* separator = "";
  for (const ArchCommandArgumentPtr& arg : *this) {
    out << separator;
    arg->print(out);
    separator = ", ";
  }
  return out;
}
