#include "qxas_arch_command.h"

#include <cassert>

ArchCommand::ArchCommand(const Location& location, WordPtr name, uint32_t width, uint32_t index)
    : mLocation(location), mName(name), mWidth(width), mIndex(index) {
  assert(name && "null pointer command name");
}

void ArchCommand::addArgument(ArchCommandArgumentPtr arg) {
  assert(arg && "null pointer");
  mWidth += arg->width();
  mArgs.push_back(std::move(arg));
}

std::ostream& ArchCommand::print(std::ostream& out) const {
  out << mName->text() << ' ';
  const char* separator = "";
  for (const ArchCommandArgumentPtr& arg : mArgs) {
    out << separator;
    arg->print(out);
    separator = ", ";
  }
  return out;
}
