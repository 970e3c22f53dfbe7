// Lines of kept source texts, and how they are shown on a terminal.
#include "qx_source_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(SourceTextLines, FindsEveryLineAndNoMore) {
  const std::string text = "one\n\nthree\nlast";
  std::string_view line;
  const char* expected[] = {"one", "", "three", "last"};
  for (uint32_t n = 1; n <= 4; ++n) {
    ASSERT_TRUE(SourceTexts::lineOf(text, n, line)) << n;
    EXPECT_EQ(line, expected[n - 1]);
  }
  EXPECT_FALSE(SourceTexts::lineOf(text, 0, line));
  EXPECT_FALSE(SourceTexts::lineOf(text, 5, line));
  // The end of line that ends a text starts no line of its own.
  EXPECT_FALSE(SourceTexts::lineOf("a\n", 2, line));
  EXPECT_FALSE(SourceTexts::lineOf("", 1, line));
}

TEST(SourceTextLines, KeptTextsStayWhereTheyAre) {
  SourceTexts texts;
  std::string& first = texts.keep(3);
  first = "kept";
  for (uint32_t file = 10; file < 200; ++file)
    texts.keep(file) = "more";
  ASSERT_NE(texts.find(3), nullptr);
  EXPECT_EQ(&first, texts.find(3));
  EXPECT_EQ(*texts.find(3), "kept");
  EXPECT_EQ(texts.find(4), nullptr);
}

struct Shown {
  const char* line;
  const char* printable;
  size_t column; // 0-based, of the caret
  const char* padding;
};

class TerminalLine : public testing::TestWithParam<Shown> {};

TEST_P(TerminalLine, ControlsShownAndCaretLinedUp) {
  const Shown& c = GetParam();
  EXPECT_EQ(SourceTexts::printable(c.line), c.printable);
  EXPECT_EQ(SourceTexts::padding(c.line, c.column), c.padding);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, TerminalLine,
    testing::Values(Shown{"\tadd_l x", "\tadd_l x", 7, "\t      "},
                    Shown{"a\x1b[31mb", "a^[[31mb", 6, "       "},
                    Shown{"x\x7fy", "x^?y", 2, "   "}, Shown{"line\r", "line", 4, "    "},
                    // A UTF-8 character takes one column however many bytes.
                    Shown{"\xc3\xa9t\xc3\xa9 x", "\xc3\xa9t\xc3\xa9 x", 6, "    "},
                    // Past the end of the line, as for the end of line itself.
                    Shown{"ab", "ab", 3, "   "}));

} // namespace
