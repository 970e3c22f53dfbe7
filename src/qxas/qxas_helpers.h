// Small helpers shared across the assembler.
#pragma once

#include "qxas_type.h"

#include <cstdint>
#include <ostream>

// Writes the value in its notation: "0b" and all 64 bits, "0" and octal,
// decimal, "0x" and lower-case hexadecimal, "'" and the character, or "0f"
// and the double held in the bits (16 significant digits). Octal and
// hexadecimal show negative values as their 64-bit pattern. The radix (for a
// real, the precision) stays in effect on the stream afterwards.
std::ostream& PrintConstantValue(std::ostream& out, int64_t value, ConstantView view);
