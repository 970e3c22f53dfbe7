// Small printing helpers shared by tokens, expression nodes and listings.
#pragma once

#include "qxas_type.h"

#include <cstdint>
#include <ostream>

// Writes value in the notation of view: "0b" and 64 bits, "0" and octal,
// decimal, "0x" and lower-case hexadecimal, "'" and one character, or "0f"
// and the double whose bit pattern value holds (16 significant digits).
// Octal and hexadecimal show negative values as their 64-bit pattern. The
// radix and precision used stay in effect on the stream afterwards.
std::ostream& PrintConstantValue(std::ostream& out, int64_t value, ConstantView view);
