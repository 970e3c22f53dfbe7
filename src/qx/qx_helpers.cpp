#include "qx_helpers.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <iterator>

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
// Indexed by the relocation type number.
const char* const kRelTypeNames[] = {
    "R_TRELLIVAX_NONE",   "R_TRELLIVAX_8",     "R_TRELLIVAX_16",
    "R_TRELLIVAX_32",     "R_TRELLIVAX_64",    "R_TRELLIVAX_PC8",
    "R_TRELLIVAX_PC16",   "R_TRELLIVAX_PC32",  "R_TRELLIVAX_PC64",
    "R_TRELLIVAX_PLT_32", "R_TRELLIVAX_SIZE_32",
};
} // namespace

std::string relTypeAsString(unsigned type) {
  if (type < std::size(kRelTypeNames))
    return kRelTypeNames[type];
  assert(false && "unhadled relocation type");
  return "UNKNOWN RELOCATION";
}
