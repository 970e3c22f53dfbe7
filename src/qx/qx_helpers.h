// Small helpers shared by the output layers: the always-on internal check,
// the translation between Encoding and the byte-order code of an ELF header,
// the names of the relocation types, and the power-of-two test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "qx_type.h"

// Reports a broken invariant of the program itself and stops it. Unlike
// assert() it stays in release builds: it guards memory (buffer bounds) and
// values that would otherwise reach the object file silently wrong.
[[noreturn]] void qxInternalFault(const char* text, const char* file, int line);

#define QX_ASSERT(cond, text)                                                  \
  ((cond) ? static_cast<void>(0) : qxInternalFault(text, __FILE__, __LINE__))

// ELF header byte-order codes (e_ident[EI_DATA]).
constexpr uint8_t kElfDataLsb = 1;
constexpr uint8_t kElfDataMsb = 2;

// eLITTLE_ENDIAN -> 1, eBIG_ENDIAN -> 2; anything else is an internal fault.
uint8_t getElfEncoding(Encoding encoding);
// The inverse: 1 -> eLITTLE_ENDIAN, 2 -> eBIG_ENDIAN; anything else is an
// internal fault.
Encoding getQXEncoding(unsigned code);

// Name of a relocation type number as written to the object file
// ("R_TRELLIVAX_32" for 3). An unknown number is a fault in debug builds and
// gives "UNKNOWN RELOCATION" otherwise.
std::string relTypeAsString(unsigned type);

// True for 0 and for every power of two. Range limits (an alignment must fit
// in 32 bits) are the caller's business.
inline bool isp2(uint64_t value) { return (value & (value - 1)) == 0; }

// A real number travels as the bit pattern of its double in a 64-bit
// integer (number tokens and expression nodes hold int64_t values).
inline double bitsToDouble(int64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}
inline int64_t doubleToBits(double d) {
  int64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}
