#include "model_fixture.h"
#include "qxas_arch_semantic.h"
#include "qxas_j6_architecture.h"
#include "qxas_message_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which check each section is handed to.
class RecordingSemantic : public ArchSemantic {
public:
  using ArchSemantic::ArchSemantic;
  void checkTextSection(Section* sec) override { visits.push_back("text " + sec->strName()); }
  void checkDataSection(Section* sec) override {
    visits.push_back("data " + sec->strName());
    ArchSemantic::checkDataSection(sec);
  }
  std::vector<std::string> visits;
};

class SemanticFrame : public ModelFixture, public testing::Test {
protected:
  SemanticFrame() : arch(&words) {}
  SectionPtr section(const char* name, SectionType type, SectionFlag flags) {
    return sectab.add(words.get(name), type, flags, 0);
  }
  J6Architecture arch;
  MessageList messages;
};

// Every section but the absolute and common ones is checked: a paragraph
// left open across a section change can put commands into any of them.
TEST_F(SemanticFrame, TextAndDataSectionsAreCheckedInTableOrder) {
  section("*COMMON*", SectionType::stCOMMON, sfN);
  section(".bss", SectionType::stNOBITS, sfA | sfW);
  section(".rodata", SectionType::stPROGBITS, sfA);
  section(".note.x", SectionType::stNOTE, sfA);
  section(".debug_line", SectionType::stPROGBITS, sfN);
  section(".wtext", SectionType::stPROGBITS, sfA | sfW | sfE); // neither text nor data
  section(".text.hot", SectionType::stPROGBITS, sfA | sfE);
  data->addExpression(4, expr(num(1)));
  RecordingSemantic checker(&sectab, &arch, &messages);
  checker.check();
  EXPECT_EQ(checker.visits,
            (std::vector<std::string>{"text .text", "data .data", "data .bss", "data .rodata",
                                      "data .note.x", "data .debug_line", "data .wtext",
                                      "text .text.hot"}));
  EXPECT_EQ(messages.errorCount(), 0);
}

TEST_F(SemanticFrame, CommandResultComesFromTheInstructionTable) {
  RecordingSemantic checker(&sectab, &arch, &messages);
  EXPECT_TRUE(checker.hasCommandResult(words.get("add_l")));
  EXPECT_TRUE(checker.hasCommandResult(words.get("getrg_q")));
  EXPECT_FALSE(checker.hasCommandResult(words.get("wr_l")));
  EXPECT_FALSE(checker.hasCommandResult(words.get("swr_q")));
  EXPECT_FALSE(checker.hasCommandResult(words.get("complete")));
  // An entry that is no command yields nothing.
  EXPECT_FALSE(checker.hasCommandResult(words.get(".long")));
}

} // namespace
