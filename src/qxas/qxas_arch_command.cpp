/*
 * Implements a command and its argument list, which starts as inline handles and switches once,
 * for good, to a heap vector kept in the same union storage.
 */
#include "qxas_arch_command.h"

#include <cassert>
#include <iterator>
#include <memory>
#include <new>

// ArgumentList

ArgumentList::~ArgumentList() {
  // A union destroys no member by itself, so the flag selects the live one. Unused inline handles
  // are null and harmless to destroy.
  if (mSpilled)
    delete mMore;
  else
    std::destroy(std::begin(mInline), std::end(mInline));
}

void ArgumentList::pushBackSpilled(ArchCommandArgumentPtr&& arg) {
  if (mSpilled) {
    mMore->push_back(std::move(arg));
    return;
  }
  // Past the inline slots: move them all to the list.
  auto* all = new std::vector<ArchCommandArgumentPtr>();
  all->reserve(kInline + 1);
  for (ArchCommandArgumentPtr& inlineArg : mInline)
    all->push_back(std::move(inlineArg));
  all->push_back(std::move(arg));
  // The emptied handles must be destroyed before mMore takes over their storage.
  std::destroy(std::begin(mInline), std::end(mInline));
  mMore = all;
  mSpilled = true;
}

// ArchCommand

ArchCommand::ArchCommand(const Location& location, WordPtr name, uint32_t width, uint32_t index,
                         const Command* command)
    : mLocation(location), mName(name), mCommand(command), mWidth(width), mIndex(index) {
  assert(name && "null pointer command name");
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
