#include "model_fixture.h"
#include "qxas_arch_command.h"
#include "qxas_j6_arch_command_argument.h"
#include "qxas_j6_arch_semantic.h"
#include "qxas_j6_architecture.h"
#include "qxas_message_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

namespace {

const char* const kOutOfRange = "switchboard reference is out of range";
const char* const kNoResult = "switchboard reference to command without result";
const char* const kSplit =
    "' continues a paragraph that is split by data, alignment or a section change";

// Builds sections the way the paragraph parser fills them: every command on a
// line of its own (column 5), numbered in its paragraph, "complete" closing
// it; then runs the J6 check and returns the printed messages.
class J6Semantic : public ModelFixture, public testing::Test {
protected:
  J6Semantic() : arch(&words) {}

  // An argument in a braced list, from which add() may still take it.
  struct Arg {
    Arg(ArchCommandArgumentPtr arg) : ptr(std::move(arg)) {}
    mutable ArchCommandArgumentPtr ptr;
  };
  // The section owns the command; the pointer is for marks.
  const ArchCommand* add(Section& sec, const char* name, std::initializer_list<Arg> args = {}) {
    auto cmd = std::make_unique<ArchCommand>(at(++line, 5), words.get(name), 4, next++);
    for (const Arg& arg : args)
      cmd->addArgument(std::move(arg.ptr));
    const ArchCommand* added = cmd.get();
    sec.addCommand(std::move(cmd));
    return added;
  }
  void complete(Section& sec) {
    sec.addCommand(std::make_unique<ArchCommand>(at(++line, 5), words.get("complete"), 0, next));
    next = 0;
  }
  static ArchCommandArgumentPtr sb(uint32_t n, int8_t view = cavDIRECT_SWITCHBOARD) {
    return MakeArgument<J6ArchCommandNumberArgument>(n, view);
  }
  static ArchCommandArgumentPtr reg(uint32_t n) {
    return MakeArgument<J6ArchCommandNumberArgument>(n, cavREGISTER);
  }
  static ArchCommandArgumentPtr markOf(const ArchCommand* cmd,
                                       int8_t view = cavDIRECT_SWITCHBOARD) {
    return MakeArgument<J6ArchCommandRefArgument>(cmd, view);
  }
  ArchCommandArgumentPtr value(int64_t v) {
    return MakeArgument<J6ArchCommandVArgument>(0, expr(num(v)), cavDIRECT_EXP);
  }

  std::string check() {
    J6ArchSemantic(&sectab, &arch, &messages).check();
    std::ostringstream out;
    messages.print(out);
    return out.str();
  }
  static std::string error(uint32_t atLine, const std::string& text) {
    return "model.s:" + std::to_string(atLine) + ":5: error: " + text + "\n";
  }

  J6Architecture arch;
  MessageList messages;
  uint32_t line = 0; // of the last command added
  uint32_t next = 0; // paragraph index of the next command
};

TEST_F(J6Semantic, ReferencesToEarlierResultsPass) {
  add(*text, "add_l");
  add(*text, "getrg_q", {reg(4)});
  add(*text, "add_l", {sb(1), sb(2, cavDM_SWITCHBOARD)});
  add(*text, "abs_l", {sb(0), value(5)}); // the empty first field of a one-operand command
  complete(*text);
  EXPECT_EQ(check(), "");
}

TEST_F(J6Semantic, ReferenceToCommandWithoutResult) {
  add(*text, "add_l");
  add(*text, "wr_l", {sb(1), sb(1)});
  add(*text, "add_l", {sb(1), sb(2)});
  complete(*text);
  EXPECT_EQ(check(), error(3, kNoResult));
}

// A one-operand command referring `distance` back, after `before` commands of
// which the one `distance` back (when there is one) is `target`.
struct DistanceCase {
  const char* what;
  uint32_t before;
  uint32_t distance;
  int8_t view;
  const char* target;
  const char* error; // null: none
};

void PrintTo(const DistanceCase& c, std::ostream* out) { *out << c.what; }

class J6Distance : public J6Semantic, public testing::WithParamInterface<DistanceCase> {};

TEST_P(J6Distance, RangeAndResult) {
  const DistanceCase& c = GetParam();
  for (uint32_t k = 0; k < c.before; ++k)
    add(*text, k + c.distance == c.before ? c.target : "add_l");
  add(*text, "abs_l", {sb(0), sb(c.distance, c.view)});
  complete(*text);
  EXPECT_EQ(check(), c.error ? error(c.before + 1, c.error) : "") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Switchboard, J6Distance,
    testing::Values(
        DistanceCase{"63 is the last slot", 63, 63, cavDIRECT_SWITCHBOARD, "add_l", nullptr},
        DistanceCase{"63 back is read from the ring", 63, 63, cavDIRECT_SWITCHBOARD, "wr_l",
                     kNoResult},
        DistanceCase{"64 is out of range", 70, 64, cavDIRECT_SWITCHBOARD, "add_l", kOutOfRange},
        DistanceCase{"64 bracketed too", 70, 64, cavDM_SWITCHBOARD, "add_l", kOutOfRange},
        DistanceCase{"out of range is not also checked for a result", 70, 64, cavDIRECT_SWITCHBOARD,
                     "wr_l", kOutOfRange},
        DistanceCase{"far beyond", 0, 4000000000u, cavDIRECT_SWITCHBOARD, "add_l", kOutOfRange},
        DistanceCase{"ring wrapped past its size", 150, 62, cavDM_SWITCHBOARD, "srd_q", kNoResult},
        DistanceCase{"result after wrap", 150, 1, cavDIRECT_SWITCHBOARD, "getrg_q", nullptr},
        DistanceCase{"before the paragraph start", 2, 3, cavDIRECT_SWITCHBOARD, "wr_l", nullptr},
        DistanceCase{"first command", 0, 3, cavDIRECT_SWITCHBOARD, "wr_l", nullptr}));

TEST_F(J6Semantic, MarkReferences) {
  struct Case {
    uint32_t before, marked;
    const char* markedName;
    const char* error;
  } cases[] = {
      {64, 0, "add_l", kOutOfRange}, // 64 back
      {64, 1, "add_l", nullptr},     // 63 back
      {5, 3, "wr_l", nullptr},       // a mark is not checked for a result
  };
  for (const Case& c : cases) {
    Sectab one;
    SectionPtr sec = one.add(words.get(".text"), SectionType::stPROGBITS, sfA | sfE, 0);
    MessageList found;
    line = next = 0;
    const ArchCommand* marked = nullptr;
    for (uint32_t k = 0; k < c.before; ++k) {
      const ArchCommand* cmd = add(*sec, k == c.marked ? c.markedName : "add_l");
      if (k == c.marked)
        marked = cmd;
    }
    add(*sec, "add_l", {markOf(marked), sb(1)});
    complete(*sec);
    J6ArchSemantic(&one, &arch, &found).check();
    std::ostringstream out;
    found.print(out);
    EXPECT_EQ(out.str(), c.error ? error(c.before + 1, c.error) : "") << c.before - c.marked;
  }
}

TEST_F(J6Semantic, RegisterNumbers) {
  add(*text, "getrg_q", {reg(0)});         // "PSW" may be read
  add(*text, "setrg_q", {reg(31), sb(1)}); // "GPR24"
  add(*text, "setrg_q", {reg(32), value(1)});
  add(*text, "getrg_l", {reg(99)});
  complete(*text);
  EXPECT_EQ(check(),
            error(3, "no such register number '32'") + error(4, "no such register number '99'"));
}

TEST_F(J6Semantic, EveryFaultyArgumentIsReported) {
  for (int k = 0; k < 3; ++k)
    add(*text, "add_l");
  add(*text, "add_l", {sb(64), sb(70, cavDM_SWITCHBOARD)});
  complete(*text);
  EXPECT_EQ(check(), error(4, kOutOfRange) + error(4, kOutOfRange));
}

// The ring is never cleared; a later paragraph reads only the slots its own
// earlier commands overwrote, also in another text section.
TEST_F(J6Semantic, RingServesEachParagraphItsOwnCommands) {
  SectionPtr text2 = sectab.add(words.get(".text2"), SectionType::stPROGBITS, sfA | sfE, 0);
  add(*text, "wr_l", {sb(1), sb(2)});
  add(*text, "add_l");
  complete(*text);
  add(*text, "add_l");
  add(*text, "add_l", {sb(1), sb(1)}); // slot 0 holds this paragraph's add_l now
  complete(*text);
  add(*text2, "wr_l", {sb(1), sb(2)});
  add(*text2, "add_l", {sb(1), sb(1)});
  complete(*text2);
  EXPECT_EQ(check(), error(8, kNoResult) + error(8, kNoResult));
}

TEST_F(J6Semantic, SplitParagraphIsReportedAtTheCommandAfterTheSplit) {
  struct Case {
    const char* what;
    std::function<Section*()> between; // returns the section of the rest
    bool split;
  };
  SectionPtr text2;
  const Case cases[] = {
      {"data",
       [&] {
         text->addExpression(4, expr(num(1)));
         return text.get();
       },
       true},
      {"alignment",
       [&] {
         text->setAlignment(4, 0, nullptr);
         return text.get();
       },
       true},
      {"a later subsection",
       [&] {
         text->setSubsection(1);
         return text.get();
       },
       true},
      {"another text section", [&] { return text2.get(); }, true},
      {"data in another section",
       [&] {
         data->addExpression(4, expr(num(1)));
         return text.get();
       },
       false},
  };
  for (const Case& c : cases) {
    // Fresh sections for every case.
    Sectab fresh;
    text = fresh.add(words.get(".text"), SectionType::stPROGBITS, sfA | sfE, 0);
    data = fresh.add(words.get(".data"), SectionType::stPROGBITS, sfA | sfW, 0);
    text2 = fresh.add(words.get(".text2"), SectionType::stPROGBITS, sfA | sfE, 0);
    line = next = 0;
    add(*text, "add_l");
    Section* rest = c.between();
    add(*rest, "add_l", {sb(1), sb(1)});
    complete(*rest);
    MessageList found;
    J6ArchSemantic(&fresh, &arch, &found).check();
    std::ostringstream out;
    found.print(out);
    EXPECT_EQ(out.str(), c.split ? error(2, std::string("command 'add_l") + kSplit) : "") << c.what;
  }
}

TEST_F(J6Semantic, SplitBeforeCompleteOrIntoAnEarlierSubsection) {
  // The paragraph's commands in subsection 1, its end in subsection 0: the
  // section order puts the end first.
  text->setSubsection(1);
  add(*text, "add_l");
  add(*text, "add_l");
  text->setSubsection(0);
  add(*text, "sub_l", {sb(1), sb(2)});
  complete(*text);
  // A paragraph cut off right before its "complete".
  add(*text, "add_l");
  text->setAlignment(8, 0, nullptr);
  complete(*text);
  EXPECT_EQ(check(), error(3, std::string("command 'sub_l") + kSplit) +
                         error(6, std::string("command 'complete") + kSplit));
}

TEST_F(J6Semantic, WholeParagraphsBetweenDataAndAlignmentPass) {
  text->setAlignment(16, 0, nullptr); // before the first command: nothing is split
  add(*text, "add_l");
  add(*text, "add_l", {sb(1), sb(1)});
  complete(*text);
  text->addExpression(4, expr(num(1)));
  add(*text, "add_l");
  complete(*text);
  add(*text, "add_l"); // directly after "complete" in the same item
  complete(*text);
  EXPECT_EQ(check(), "");
}

TEST_F(J6Semantic, CommandsInADataSectionAreMisplaced) {
  add(*text, "add_l");
  add(*data, "add_l", {sb(1), sb(1)});
  complete(*data);
  EXPECT_EQ(check(), error(2, "command 'add_l' must be placed in execute section"));
}

} // namespace
