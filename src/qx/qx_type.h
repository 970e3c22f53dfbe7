// Byte order of a target, of the buffers written for it and of the ELF file.
#pragma once

#include <cstdint>

enum Encoding : int8_t { eUNKNOWN = 0, eBIG_ENDIAN = 1, eLITTLE_ENDIAN = 2 };
