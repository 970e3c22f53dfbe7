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
// The same name from the table, or null for a number this format does not
// define.
const char* relTypeName(unsigned type);
// Bytes of the field a relocation of `type` patches (0 for R_TRELLIVAX_NONE);
// 0 for a number this format does not define.
unsigned relTypeFieldWidth(unsigned type);

// Appends `value` in decimal, or in lower-case hexadecimal digits without a
// prefix, zero-padded to `width` digits (more when needed).
void appendDecimal(std::string& out, uint64_t value);
void appendHex(std::string& out, uint64_t value, unsigned width = 0);
// "0x" and the hexadecimal digits, for messages.
std::string hexText(uint64_t value);

// True for 0 and for every power of two. Range limits (an alignment must fit
// in 32 bits) are the caller's business.
inline bool isp2(uint64_t value) { return (value & (value - 1)) == 0; }

// Unsigned LEB128: seven bits of the value a byte, low bits first, bit 7
// set on every byte but the last. Writes at most 10 bytes at `out` and
// returns how many.
inline size_t EncodeUleb128(uint64_t value, uint8_t* out) {
  size_t count = 0;
  while (value >= 0x80) {
    out[count++] = static_cast<uint8_t>(value | 0x80);
    value >>= 7;
  }
  out[count++] = static_cast<uint8_t>(value);
  return count;
}
// Reads one from `at`, whole, and moves `at` past it.
inline uint64_t DecodeUleb128(const uint8_t*& at) {
  const uint8_t* p = at;
  uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const uint8_t b = *p++;
    value |= static_cast<uint64_t>(b & 0x7F) << shift;
    if (!(b & 0x80))
      break;
  }
  at = p;
  return value;
}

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
