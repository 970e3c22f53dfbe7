#include "qxas_j6_arch_command_argument.h"

#include "qxas_arch_command.h"

// Every number is written with std::dec in front: the section listing leaves
// the stream in hexadecimal after each offset, and an expression may too.

std::ostream& J6ArchCommandNumberArgument::print(std::ostream& out) const {
  switch (view()) {
  case cavDIRECT_SWITCHBOARD:
    return out << '@' << std::dec << number();
  case cavDM_SWITCHBOARD:
    return out << "[ @" << std::dec << number() << " ]";
  case cavREGISTER:
    return out << '#' << std::dec << number();
  default:
    return ArchCommandNumberArgument::print(out);
  }
}

std::ostream& J6ArchCommandRefArgument::print(std::ostream& out) const {
  switch (view()) {
  case cavDIRECT_SWITCHBOARD:
    return out << '$' << std::dec << ref()->index();
  case cavDM_SWITCHBOARD:
    return out << "[ $" << std::dec << ref()->index() << " ]";
  default:
    return ArchCommandRefArgument::print(out);
  }
}

std::ostream& J6ArchCommandVArgument::print(std::ostream& out) const {
  switch (view()) {
  case cavDIRECT_EXP:
    expr()->print(out);
    return out << std::dec;
  case cavDM_EXP:
    expr()->print(out << "[ ");
    return out << std::dec << " ]";
  case cavDIRECT_REGISTER_EXP:
    expr()->print(out << '#' << std::dec << number() << ", ");
    return out << std::dec;
  case cavDM_REGISTER_EXP:
    expr()->print(out << "[ #" << std::dec << number() << ", ");
    return out << std::dec << " ]";
  default:
    return ArchCommandVArgument::print(out);
  }
}

std::ostream& J6ArchCommandIntegerArgument::print(std::ostream& out) const {
  switch (view()) {
  case cavDIRECT_EXP:
    printValue(out);
    return out << std::dec;
  case cavDM_EXP:
    printValue(out << "[ ");
    return out << std::dec << " ]";
  case cavDIRECT_REGISTER_EXP:
    printValue(out << '#' << std::dec << number() << ", ");
    return out << std::dec;
  case cavDM_REGISTER_EXP:
    printValue(out << "[ #" << std::dec << number() << ", ");
    return out << std::dec << " ]";
  default:
    return ArchCommandIntegerArgument::print(out);
  }
}
