// Small printing helpers shared by tokens, expression nodes and listings.
#pragma once

#include "qxas_type.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

// Writes value in the notation of view: "0b" and 64 bits, "0" and octal,
// decimal, "0x" and lower-case hexadecimal, "'" and one character, or "0f"
// and the double whose bit pattern value holds (16 significant digits).
// Octal and hexadecimal show negative values as their 64-bit pattern. The
// radix and precision used stay in effect on the stream afterwards.
std::ostream& PrintConstantValue(std::ostream& out, int64_t value, ConstantView view);

// The text with every control character (below 0x20, and 0x7F) written as
// an escape: "\n", "\t", or "\x" and two lower-case hexadecimal digits. For
// the token texts that messages quote, so that a diagnostic never spans two
// lines; every other byte, a backslash too, is kept as it is.
std::string EscapeControlCharacters(std::string_view text);
