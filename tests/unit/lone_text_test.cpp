// Values given outside the source (--defsym) are read by the lexer itself:
// an integer in any of its notations, or an identifier, and nothing more.
#include "qxas_lexer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// For a refused text, ok is false and value is ignored, so the 0 in those rows is only a filler.
struct IntegerCase {
  const char* text;
  bool ok;
  int64_t value;
};

class IntegerText : public testing::TestWithParam<IntegerCase> {};

TEST_P(IntegerText, ReadsOneIntegerOrNothing) {
  const IntegerCase& c = GetParam();
  // The start value differs from every expected result, so a call that returns true without
  // storing anything fails the comparison below.
  int64_t value = 12345;
  EXPECT_EQ(Lexer::readInteger(c.text, value), c.ok) << c.text;
  if (c.ok) {
    EXPECT_EQ(value, c.value) << c.text;
  }
}

// A leading 0 means octal: 017 is 1*8+7 = 15. A character needs no closing quote, and its escape
// is two characters, so '\n gives 10. Spaces around the number are accepted. The magnitude in the
// INT64_MIN row, 2^63, does not fit in int64_t until the sign is applied.
INSTANTIATE_TEST_SUITE_P(Notations, IntegerText,
                         testing::Values(IntegerCase{"42", true, 42}, IntegerCase{"0x1F", true, 31},
                                         IntegerCase{"0b101", true, 5},
                                         IntegerCase{"017", true, 15}, IntegerCase{"'A", true, 65},
                                         IntegerCase{"'\\n", true, 10},
                                         IntegerCase{"';", true, ';'},
                                         IntegerCase{" -7 ", true, -7},
                                         IntegerCase{"-0x8000000000000000", true, INT64_MIN},
                                         IntegerCase{"0", true, 0}));

// Each text must be refused as a whole, even when it starts with a valid integer: "1+1" must not
// yield 1. A comment or newline after the number counts as extra text, unlike the spaces accepted
// above.
INSTANTIATE_TEST_SUITE_P(Refused, IntegerText,
                         testing::Values(IntegerCase{"", false, 0}, IntegerCase{"-", false, 0},
                                         IntegerCase{"0f1.5", false, 0},
                                         IntegerCase{"1+1", false, 0}, IntegerCase{"--1", false, 0},
                                         IntegerCase{"1 2", false, 0}, IntegerCase{"1;2", false, 0},
                                         IntegerCase{"1 // x", false, 0},
                                         IntegerCase{"1 /* x */", false, 0},
                                         IntegerCase{"'ab", false, 0}, IntegerCase{"x", false, 0},
                                         IntegerCase{"1\n2", false, 0},
                                         IntegerCase{"\"1\"", false, 0}));

TEST(IdentifierText, OneIdentifierAlone) {
  for (const char* name : {"DEBUG", "_x", ".L1", "a.b_9"})
    EXPECT_TRUE(Lexer::isIdentifier(name)) << name;
  // A dot may start a name, but a digit may not.
  for (const char* name : {"", "1x", "a b", "a+b", "a;", "a // b", "a$b", "\"a\""})
    EXPECT_FALSE(Lexer::isIdentifier(name)) << name;
}

} // namespace
