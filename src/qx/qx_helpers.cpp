/*
 * Converts values to the text and codes used in output and messages. The relocation lookups share
 * one table indexed by type number, and hexText() builds on appendHex(). The encoding translations
 * end in qxInternalFault(), which does not return, when given a value outside their two cases.
 */
#include "qx_helpers.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <iterator>

// The flush comes before abort(), which need not write out buffered streams.
void qxInternalFault(const char* text, const char* file, int line) {
  std::fprintf(stderr, "internal error: %s (%s:%d)\n", text, file, line);
  std::fflush(stderr);
  std::abort();
}

uint8_t getElfEncoding(Encoding encoding) {
  switch (encoding) {
  case eLITTLE_ENDIAN:
    return kElfDataLsb;
  case eBIG_ENDIAN:
    return kElfDataMsb;
  default:
    break;
  }
  qxInternalFault("invalid encoding", __FILE__, __LINE__);
}

Encoding getQXEncoding(unsigned code) {
  switch (code) {
  case kElfDataLsb:
    return eLITTLE_ENDIAN;
  case kElfDataMsb:
    return eBIG_ENDIAN;
  default:
    break;
  }
  qxInternalFault("invalid encoding", __FILE__, __LINE__);
}

namespace {
// Indexed by the relocation type number: the name and the bytes of the
// field the relocation patches.
const struct {
  const char* name;
  unsigned width;
} kRelTypes[] = {
    {"R_TRELLIVAX_NONE", 0},   {"R_TRELLIVAX_8", 1},       {"R_TRELLIVAX_16", 2},
    {"R_TRELLIVAX_32", 4},     {"R_TRELLIVAX_64", 8},      {"R_TRELLIVAX_PC8", 1},
    {"R_TRELLIVAX_PC16", 2},   {"R_TRELLIVAX_PC32", 4},    {"R_TRELLIVAX_PC64", 8},
    {"R_TRELLIVAX_PLT_32", 4}, {"R_TRELLIVAX_SIZE_32", 4},
};
} // namespace

const char* relTypeName(unsigned type) {
  return type < std::size(kRelTypes) ? kRelTypes[type].name : nullptr;
}

// The assert stops a debug build; with NDEBUG defined the fallback text is returned.
std::string relTypeAsString(unsigned type) {
  if (const char* name = relTypeName(type))
    return name;
  assert(false && "unhadled relocation type");
  return "UNKNOWN RELOCATION";
}

unsigned relTypeFieldWidth(unsigned type) {
  return type < std::size(kRelTypes) ? kRelTypes[type].width : 0;
}

// Both fill a small buffer from its end and append it in one piece: the
// disassembler calls them a few times a line.
void appendDecimal(std::string& out, uint64_t value) {
  // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
  char digits[20];
  char* begin = digits + sizeof digits;
  // The body runs at least once, so 0 is written as "0" and not as nothing.
  do {
    *--begin = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value);
  out.append(begin, digits + sizeof digits);
}

void appendHex(std::string& out, uint64_t value, unsigned width) {
  static const char kDigits[] = "0123456789abcdef";
  // A value needs at most 16 digits; the rest is room for padding, which stops at 32 digits even
  // for a larger `width`.
  char digits[32];
  char* const end = digits + sizeof digits;
  char* begin = end;
  do {
    *--begin = kDigits[value & 0xF];
    value >>= 4;
  } while (value);
  while (begin > digits && static_cast<unsigned>(end - begin) < width)
    *--begin = '0';
  out.append(begin, end);
}

std::string hexText(uint64_t value) {
  std::string text = "0x";
  appendHex(text, value);
  return text;
}
