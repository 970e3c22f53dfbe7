#include "qxas_helpers.h"

#include <bitset>
#include <cassert>
#include <cstring>
#include <iomanip>

std::ostream& PrintConstantValue(std::ostream& out, int64_t value, ConstantView view) {
  const uint64_t bits = static_cast<uint64_t>(value);
  switch (view) {
  case cvBINARY:
    return out << "0b" << std::bitset<64>(bits);
  case cvOCTAL:
    return out << '0' << std::oct << bits;
  case cvDECIMAL:
    return out << std::dec << value;
  case cvHEXADECIMAL:
    return out << "0x" << std::hex << std::nouppercase << bits;
  case cvLITERAL:
    return out << '\'' << static_cast<char>(value);
  case cvREAL: {
    double real;
    static_assert(sizeof real == sizeof bits, "a real is held in 64 bits");
    std::memcpy(&real, &bits, sizeof real);
    return out << "0f" << std::defaultfloat << std::setprecision(16) << real;
  }
  }
  assert(false && "unknown constant view");
  return out;
}

std::string EscapeControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 0x20 && c != 0x7F) {
      out.push_back(ch);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else {
      static const char kDigits[] = "0123456789abcdef";
      out += "\\x";
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0xF]);
    }
  }
  return out;
}
