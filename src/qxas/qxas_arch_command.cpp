#include "qxas_arch_command.h"

#include <cassert>
#include <iterator>
#include <memory>
#include <new>

ArchCommand::ArchCommand(const Location& location, WordPtr name, uint32_t width, uint32_t index)
    : mLocation(location), mName(name), mIndex(index),
      mWidth(static_cast<uint16_t>(width)), mInlineArgs{} {
  assert(name && "null pointer command name");
  assert(width <= UINT16_MAX && "command width out of range");
}

ArchCommand::~ArchCommand() {
  if (mSpilled)
    std::destroy_at(&mMoreArgs);
  else
    std::destroy(std::begin(mInlineArgs), std::end(mInlineArgs));
}

void ArchCommand::addArgument(ArchCommandArgumentPtr arg) {
  assert(arg && "null pointer");
  assert(mWidth + arg->width() <= UINT16_MAX && "command width out of range");
  mWidth = static_cast<uint16_t>(mWidth + arg->width());
  if (mSpilled) {
    mMoreArgs.push_back(std::move(arg));
    return;
  }
  if (mInlineCount < kInlineArgs) {
    mInlineArgs[mInlineCount++] = std::move(arg);
    return;
  }
  // Past the inline slots: move them all to the list, so that the arguments
  // stay one contiguous run.
  std::vector<ArchCommandArgumentPtr> all;
  all.reserve(kInlineArgs + 1);
  for (ArchCommandArgumentPtr& inlineArg : mInlineArgs)
    all.push_back(std::move(inlineArg));
  all.push_back(std::move(arg));
  std::destroy(std::begin(mInlineArgs), std::end(mInlineArgs));
  new (&mMoreArgs) std::vector<ArchCommandArgumentPtr>(std::move(all));
  mSpilled = true;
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
