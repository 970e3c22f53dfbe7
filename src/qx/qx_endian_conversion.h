// The host byte order and in-place byte reversal of 16-, 32- and 64-bit
// values. Buffer and the ELF writer derive from it to store multi-byte values
// in a byte order of their choosing, whatever the host's.
#pragma once

#include <cstdint>

#include "qx_type.h"

class EndianConversion {
public:
  Encoding getSystemEncoding() const { return mSysEncoding; }

  // Inline: the typed writes of a buffer whose order is not the host's call
  // these once per value.
  static void convert(int16_t& value) {
    value = static_cast<int16_t>(__builtin_bswap16(static_cast<uint16_t>(value)));
  }
  static void convert(uint16_t& value) { value = __builtin_bswap16(value); }
  static void convert(int32_t& value) {
    value = static_cast<int32_t>(__builtin_bswap32(static_cast<uint32_t>(value)));
  }
  static void convert(uint32_t& value) { value = __builtin_bswap32(value); }
  static void convert(int64_t& value) {
    value = static_cast<int64_t>(__builtin_bswap64(static_cast<uint64_t>(value)));
  }
  static void convert(uint64_t& value) { value = __builtin_bswap64(value); }

protected:
  // Taken from the compiler rather than probed at run time: little-endian on
  // every host the assembler is built for, and still right on any other.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  Encoding mSysEncoding = eBIG_ENDIAN;
#else
  Encoding mSysEncoding = eLITTLE_ENDIAN;
#endif
};
