#include "qxas_helpers.h"

#include <cassert>
#include <cstring>
#include <iomanip>

std::ostream& PrintConstantValue(std::ostream& out, int64_t value, ConstantView view) {
  const uint64_t bits = static_cast<uint64_t>(value);
  switch (view) {
  case cvBINARY: {
    char digits[64];
    for (int i = 0; i < 64; ++i)
      digits[i] = static_cast<char>('0' + ((bits >> (63 - i)) & 1));
    out << "0b";
    out.write(digits, sizeof digits);
    return out;
  }
  case cvOCTAL:
    return out << '0' << std::oct << bits;
  case cvDECIMAL:
    return out << std::dec << value;
  case cvHEXADECIMAL:
    return out << "0x" << std::hex << bits;
  case cvLITERAL:
    return out << '\'' << static_cast<char>(value);
  case cvREAL: {
    double real;
    std::memcpy(&real, &bits, sizeof real);
    return out << "0f" << std::setprecision(16) << real;
  }
  }
  assert(false && "unknown constant view");
  return out;
}
