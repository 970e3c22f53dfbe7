/*
 * Checks the text printed for source records, the .loc and .file entries, and the list that keeps
 * them. Each record is built from expressions, and a null pointer stands for a field that was not
 * given. The expected strings fix the order of the fields and the spacing.
 */
#include "model_fixture.h"
#include "qxas_source_info.h"

#include <gtest/gtest.h>

namespace {

class SourceInfoDump : public ModelFixture, public testing::Test {
protected:
  // The offset is tied to a block of .text, which is why it prints with its section, as in <.text:
  // 8>.
  ExpressionPtr address(int64_t offset) {
    return expr(num(offset, text->currentDataBlock(), cvDECIMAL));
  }
  ExpressionPtr n(int64_t value) { return expr(num(value)); }
};

TEST_F(SourceInfoDump, LocWithoutOptionalFields) {
  SourceLoc loc(address(8), n(1), n(10), nullptr, false, false, false, nullptr, nullptr, nullptr);
  // Optional fields that are absent stay null and leave nothing in the output.
  EXPECT_EQ(loc.columnNumber(), nullptr);
  EXPECT_EQ(loc.isStmt(), nullptr);
  EXPECT_EQ(loc.isa(), nullptr);
  EXPECT_EQ(loc.discriminator(), nullptr);
  EXPECT_EQ(printed(loc), "  .loc 1 10 ;  (.text+<.text: 8>)");
}

TEST_F(SourceInfoDump, LocWithEveryField) {
  // All numbers that could be confused differ, so swapped fields would change the text.
  SourceLoc loc(address(4), n(2), n(7), n(5), true, true, true, n(1), n(3), n(9));
  EXPECT_TRUE(loc.isBB() && loc.isPE() && loc.isEB());
  EXPECT_EQ(printed(loc), "  .loc 2 7 5 basic_block prologue_end epilogue_begin is_stmt 1 isa 3 "
                          "discriminator 9 ;  (.text+<.text: 4>)");
}

TEST_F(SourceInfoDump, LocWithoutFileLineOrAddress) {
  // File, line and address are required, so each prints an <UNDEF ...> marker when null.
  SourceLoc loc(nullptr, nullptr, nullptr, nullptr, false, true, false, nullptr, nullptr, nullptr);
  EXPECT_EQ(printed(loc),
            "  .loc <UNDEF FILE INDEX> <UNDEF LINE NUMBER> prologue_end ; <UNDEF ADDR>: ");
}

TEST_F(SourceInfoDump, File) {
  EXPECT_EQ(printed(SourceFile("dir/a.c", n(1))), "  .file 1 \"dir/a.c\"");
  EXPECT_EQ(printed(SourceFile("a.c", nullptr)), "  .file <UNDEF NUMBER> \"a.c\"");
}

TEST_F(SourceInfoDump, ListKeepsTheOrderOfAppending) {
  SourceInfoList list;
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.cbegin(), list.cend());
  list.addSourceInfo(std::make_unique<SourceFile>("a.c", n(1)));
  list.addSourceInfo(std::make_unique<SourceLoc>(address(0), n(1), n(3), nullptr, false, false,
                                                 false, nullptr, nullptr, nullptr));
  list.addSourceInfo(std::make_unique<SourceFile>("b.c", n(2)));
  EXPECT_FALSE(list.empty());
  std::vector<std::string> names;
  // The list mixes both kinds of record, so the cast picks out the files.
  for (const SourceInfoPtr& record : list)
    if (auto* file = dynamic_cast<const SourceFile*>(record.get()))
      names.push_back(file->fileName());
  EXPECT_EQ(names, (std::vector<std::string>{"a.c", "b.c"}));
  EXPECT_EQ(printed(list), "  .file 1 \"a.c\"\n"
                           "  .loc 1 3 ;  (.text+<.text: 0>)\n"
                           "  .file 2 \"b.c\"\n");
}

} // namespace
