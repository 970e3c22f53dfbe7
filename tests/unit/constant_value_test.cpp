/*
 * Checks the text PrintConstantValue writes for a 64-bit value in each view, the stream state it
 * relies on and leaves behind, and the escapes EscapeControlCharacters puts in place of control
 * characters.
 */
#include "qxas_helpers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>

namespace {

// A real travels in the same int64_t as an integer, so its bit pattern is copied, not its value
// converted: 1.5 must not become 1.
int64_t realBits(double value) {
  int64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// A fresh stream for each call, because the radix one call sets would carry over into the next.
std::string printedValue(int64_t value, ConstantView view) {
  std::ostringstream out;
  PrintConstantValue(out, value, view);
  return out.str();
}

struct ViewCase {
  int64_t value;
  ConstantView view;
  std::string expected;
};

class ConstantPrinting : public testing::TestWithParam<ViewCase> {};

TEST_P(ConstantPrinting, WritesTheNotationOfTheView) {
  EXPECT_EQ(printedValue(GetParam().value, GetParam().view), GetParam().expected);
}

// Negative values print as 64-bit patterns except in decimal: octal -1 is the prefix 0, a 1 for
// the top bit, then 21 sevens. Binary is padded to 64 digits.
INSTANTIATE_TEST_SUITE_P(
    EveryView, ConstantPrinting,
    testing::Values(ViewCase{5, cvBINARY, "0b" + std::string(61, '0') + "101"},
                    ViewCase{-1, cvBINARY, "0b" + std::string(64, '1')},
                    ViewCase{8, cvOCTAL, "010"}, ViewCase{0, cvOCTAL, "00"},
                    ViewCase{-1, cvOCTAL, "01777777777777777777777"},
                    ViewCase{-42, cvDECIMAL, "-42"}, ViewCase{255, cvHEXADECIMAL, "0xff"},
                    ViewCase{-1, cvHEXADECIMAL, "0xffffffffffffffff"},
                    ViewCase{65, cvLITERAL, "'A"}, ViewCase{realBits(1.5), cvREAL, "0f1.5"},
                    ViewCase{realBits(-2500.0), cvREAL, "0f-2500"},
                    ViewCase{realBits(1.0 / 3), cvREAL, "0f0.3333333333333333"},
                    ViewCase{realBits(1e300), cvREAL, "0f1e+300"}));

// The radix persists but the prefix does not: a plain 255 comes out as ff, a plain 8 as 10.
TEST(ConstantPrinting, RadixStaysInEffectAfterwards) {
  std::ostringstream out;
  PrintConstantValue(out, 16, cvHEXADECIMAL);
  out << ' ' << 255;
  PrintConstantValue(out << ' ', 8, cvOCTAL);
  out << ' ' << 8;
  EXPECT_EQ(out.str(), "0x10 ff 010 10");
}

// Flags left on the stream must not leak in; otherwise 10 would print as A and 171 with upper-case
// digits.
TEST(ConstantPrinting, DecimalAndLowerCaseWhateverTheStreamState) {
  std::ostringstream out;
  out << std::hex << std::uppercase;
  PrintConstantValue(out, 10, cvDECIMAL);
  PrintConstantValue(out << ' ', 171, cvHEXADECIMAL);
  EXPECT_EQ(out.str(), "10 0xab");
}

// Control characters become escapes; every other byte stays, a backslash
// and bytes above 0x7F included.
TEST(EscapeControlCharacters, EscapesOnlyControlCharacters) {
  // The explicit length 5 keeps the leading zero byte, where a plain literal would end.
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {"'\n", "'\\n"},
      {"\"a\tb\"", "\"a\\tb\""},
      {std::string("\0\x01\x0d\x1f\x7f", 5), "\\x00\\x01\\x0d\\x1f\\x7f"},
      {" ~\\\xe9\x80", " ~\\\xe9\x80"},
      {"", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(EscapeControlCharacters(c.text), c.expected) << c.expected;
}

} // namespace
