// .file and .loc seen through the records they leave, and the rows the
// debug-information check hands to the line-table producer.
#include "qxas_compilation_unit_data.h"
#include "qxas_debug_info_producer.h"
#include "qxas_handler.h"
#include "qxas_parser.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

class DebugRun {
public:
  explicit DebugRun(const std::string& source) {
    options.inputFileName = tmp.write("debug.s", source);
    Handler().initCompilationUnitData(options, &cuData);
    Parser parser(options, &cuData);
    parser.parse();
  }

  std::string records() const {
    std::ostringstream out;
    cuData.sourceInfoList->print(out);
    return out.str();
  }
  std::string messages() const {
    std::ostringstream out;
    cuData.messageList.print(out);
    return out.str();
  }
  // Layout and the debug-information check, as the pipeline runs them.
  std::shared_ptr<SrcDebugInfoProducer> check() {
    cuData.sectab->form();
    return std::dynamic_pointer_cast<SrcDebugInfoProducer>(
        Handler().checkDebugInformation(options.inputFileName, &cuData));
  }

  TempFiles tmp;
  Options options;
  CompilationUnitData cuData;
};

struct RecordCase {
  const char* source;
  const char* records;  // the list's dump
  const char* messages; // without the file name
};

class DebugRecords : public testing::TestWithParam<RecordCase> {};

TEST_P(DebugRecords, RecordAndMessages) {
  const RecordCase& c = GetParam();
  DebugRun run(c.source);
  EXPECT_EQ(run.records(), c.records) << c.source;
  std::string messages = run.messages();
  // Every message starts with the source's path; keep what follows it.
  std::string stripped;
  std::istringstream lines(messages);
  for (std::string line; std::getline(lines, line);)
    stripped += line.substr(line.find("debug.s:") + 8) + "\n";
  EXPECT_EQ(stripped, c.messages) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    FileAndLoc, DebugRecords,
    testing::Values(
        RecordCase{".file 1 \"a.c\"\n", "  .file 1 \"a.c\"\n", ""},
        RecordCase{".file 1, \"a.c\"\n", "  .file 1 \"a.c\"\n", ""},
        RecordCase{".file k+1 \"dir/a\\x41.c\"\n", "  .file k+1 \"dir/aA.c\"\n", ""},
        // Without a number the directive records nothing.
        RecordCase{".file \"a.c\"\n", "", ""},
        RecordCase{".file \"a.c\" 1\n", "",
                   "1:13: error: extra tokens at end of line from token '1'\n"},
        RecordCase{".file 1 a\n", "", "1:9: error: expected double quoted string, got 'a'\n"},
        RecordCase{".file 1\n", "",
                   "1:8: error: expected double quoted string, got '<END OF LINE>'\n"},
        RecordCase{".file (1 \"a.c\"\n", "", "1:10: error: expected ')', got '\"a.c\"'\n"},
        // Extra tokens are reported and the record is still made.
        RecordCase{".file 1 \"a.c\" x\n", "  .file 1 \"a.c\"\n",
                   "1:15: error: extra tokens at end of line from token 'x'\n"},
        RecordCase{".loc 1 10\n", "  .loc 1 10 0 ;  (.text+<.text: 0>)\n", ""},
        RecordCase{".loc 1 10 basic_block\n", "  .loc 1 10 basic_block ;  (.text+<.text: 0>)\n",
                   ""},
        RecordCase{".loc 1, 10, 5, is_stmt 1, discriminator 2\n",
                   "  .loc 1 10 5 is_stmt 1 discriminator 2 ;  (.text+<.text: 0>)\n", ""},
        RecordCase{
            ".loc 1 10 epilogue_begin prologue_end isa 3 is_stmt 0 is_stmt 1\n",
            "  .loc 1 10 prologue_end epilogue_begin is_stmt 1 isa 3 ;  (.text+<.text: 0>)\n", ""},
        RecordCase{".loc 1 10 5 foo\n", "",
                   "1:13: error: junk at end of line, first unrecognized token is 'foo'\n"},
        // Option words are case-sensitive.
        RecordCase{".loc 1 10 5 Basic_block\n", "",
                   "1:13: error: junk at end of line, first unrecognized token is 'Basic_block'\n"},
        RecordCase{".loc 1 10 5 6\n", "  .loc 1 10 5 ;  (.text+<.text: 0>)\n",
                   "1:13: error: extra tokens at end of line from token '6'\n"},
        RecordCase{".loc 1 )\n", "",
                   "1:8: error: expected expression or number or symbol name, got ')'\n"},
        RecordCase{".loc 1 10 is_stmt )\n", "",
                   "1:19: error: expected expression or number or symbol name, got ')'\n"},
        // The address is the next byte of the current block, in its section.
        RecordCase{".long 1\n.loc 1 1\n.loc 1 2\n.data\n.byte 1,2\n.loc 1 3\n",
                   "  .loc 1 1 0 ;  (.text+<.text: 4>)\n"
                   "  .loc 1 2 0 ;  (.text+<.text: 4>)\n"
                   "  .loc 1 3 0 ;  (.data+<.data: 2>)\n",
                   ""}));

TEST(DebugCheck, RowsCarryEveryFieldAndTheirSectionOffset) {
  DebugRun run(".file 1 \"a.c\"\n"
               ".file 2 \"lib/b.c\"\n"
               ".long 0\n"
               ".p2align 3\n"
               ".loc 2, 20, 7, is_stmt 1, isa 3, discriminator 4 basic_block prologue_end "
               "epilogue_begin\n"
               ".long line\n"
               ".section .text.hot, \"ax\"\n"
               ".byte 1\n"
               ".loc 1 line+1\n"
               ".set line, 30\n");
  ASSERT_EQ(run.messages(), "");
  auto producer = run.check();
  ASSERT_TRUE(producer);
  EXPECT_EQ(run.messages(), "");
  EXPECT_EQ(producer->lineCount(), 2);

  const std::vector<DwarfLine>& text = producer->lines(run.cuData.wordMap.get(".text"));
  ASSERT_EQ(text.size(), 1u);
  // Offset 8: after the 4 bytes and the padding of the alignment to 8.
  EXPECT_EQ(text[0].mAddress, 8u);
  EXPECT_EQ(text[0].mFile, 2u);
  EXPECT_EQ(text[0].mLine, 20u);
  EXPECT_EQ(text[0].mColumn, 7);
  EXPECT_EQ(text[0].mIsStmt, 1);
  EXPECT_EQ(text[0].mIsa, 3u);
  EXPECT_EQ(text[0].mDiscriminator, 4u);
  EXPECT_TRUE(text[0].mBasicBlock && text[0].mPrologueEnd && text[0].mEpilogueBegin);

  // A symbol defined after the .loc is known by now.
  const std::vector<DwarfLine>& hot = producer->lines(run.cuData.wordMap.get(".text.hot"));
  ASSERT_EQ(hot.size(), 1u);
  EXPECT_EQ(hot[0].mAddress, 1u);
  EXPECT_EQ(hot[0].mLine, 31u);
  EXPECT_EQ(hot[0].mColumn, 0);
  EXPECT_EQ(hot[0].mIsStmt, 0);
  EXPECT_FALSE(hot[0].mBasicBlock || hot[0].mPrologueEnd || hot[0].mEpilogueBegin);

  // The three debug sections were made, formed and empty.
  for (const char* name : {".debug_info", ".debug_abbrev", ".debug_line"}) {
    SectionPtr section = run.cuData.sectab->get(run.cuData.wordMap.get(name));
    ASSERT_TRUE(section) << name;
    EXPECT_EQ(section->size(), 0u) << name;
  }
}

TEST(DebugCheck, NoRecordsNoProducerAndNoSections) {
  DebugRun run(".long 1\n");
  EXPECT_FALSE(run.check());
  EXPECT_FALSE(run.cuData.sectab->get(run.cuData.wordMap.get(".debug_info")));
  EXPECT_EQ(run.messages(), "");
}

TEST(DebugCheck, FailedFieldsReportEachAndAddNoRow) {
  DebugRun run(".file 1 \"a.c\"\n"
               ".loc 1 undefined1 undefined2\n"
               ".loc 1 5\n");
  auto producer = run.check();
  ASSERT_TRUE(producer);
  EXPECT_EQ(producer->lineCount(), 1);
  EXPECT_NE(run.messages().find("2:8: error: bad or irreducible absolute expression"),
            std::string::npos)
      << run.messages();
  EXPECT_NE(run.messages().find("2:19: error: bad or irreducible absolute expression"),
            std::string::npos)
      << run.messages();
}

} // namespace
