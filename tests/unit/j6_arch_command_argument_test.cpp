#include "model_fixture.h"
#include "qxas_arch_command.h"
#include "qxas_j6_arch_command_argument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <vector>

namespace {

class J6Arguments : public ModelFixture, public testing::Test {
protected:
  ArchCommandPtr command(const char* name, uint32_t index) {
    return std::make_unique<ArchCommand>(at(), words.get(name), 4, index);
  }
  ArchCommandArgumentPtr number(uint32_t n, int8_t view) {
    return MakeArgument<J6ArchCommandNumberArgument>(n, view);
  }
  // A reference to a command the fixture keeps.
  ArchCommandArgumentPtr mark(uint32_t markedIndex, int8_t view) {
    marked.push_back(command("add_l", markedIndex));
    return MakeArgument<J6ArchCommandRefArgument>(marked.back().get(), view);
  }
  ArchCommandArgumentPtr value(uint32_t reg, ENodePtr root, int8_t view) {
    return MakeArgument<J6ArchCommandVArgument>(reg, expr(std::move(root)), view);
  }

  std::vector<ArchCommandPtr> marked;
};

TEST_F(J6Arguments, EveryViewPrintsItsListingForm) {
  struct Case {
    ArchCommandArgumentPtr arg;
    const char* text;
  };
  const Case cases[] = {
      {number(1, cavDIRECT_SWITCHBOARD), "@1"},
      {number(2, cavDM_SWITCHBOARD), "[ @2 ]"},
      {number(31, cavREGISTER), "#31"},
      {mark(3, cavDIRECT_SWITCHBOARD), "$3"},
      {mark(3, cavDM_SWITCHBOARD), "[ $3 ]"},
      {value(0, num(8), cavDIRECT_EXP), "8"},
      {value(0, num(8), cavDM_EXP), "[ 8 ]"},
      {value(4, num(8), cavDIRECT_REGISTER_EXP), "#4, 8"},
      {value(4, num(8), cavDM_REGISTER_EXP), "[ #4, 8 ]"},
      {value(4, op('+', sym("x"), num(16, cvHEXADECIMAL)), cavDM_REGISTER_EXP), "[ #4, x+0x10 ]"},
      // Views a class has no form of its own for fall back to the base form.
      {number(5, cavINVALID), "<NUM:5; VIEW:0>"},
      {number(7, cavDIRECT_EXP), "<NUM:7; VIEW:4>"},
      {mark(3, cavREGISTER), "<REF:3; VIEW:3>"},
      {mark(2, cavINVALID), "<REF:2; VIEW:0>"},
      {value(0, num(8), cavDIRECT_SWITCHBOARD), "<EXP:8; VIEW:1>"},
      {value(9, num(8), cavINVALID), "<EXP:8; VIEW:0>"},
      {MakeArgument<ArchCommandArgument>(cavINVALID), "<INVALID_ARGUMENT>"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printed(*c.arg), c.text) << "view " << int(c.arg->view());
}

// An operand that came to a plain integer is kept as an integer argument; the
// listing must not tell it from the value argument over the same number, in
// any view and whatever form the number is written in, also on a stream left
// in hexadecimal.
TEST_F(J6Arguments, IntegerArgumentPrintsAsTheValueOverItsNumber) {
  const int64_t values[] = {0, 8, -78219282, INT64_MIN, 0x1234};
  const ConstantView forms[] = {cvBINARY, cvOCTAL, cvDECIMAL, cvHEXADECIMAL, cvLITERAL};
  for (int8_t view = cavINVALID; view <= cavDM_REGISTER_EXP; ++view)
    for (const int64_t v : values)
      for (const ConstantView form : forms) {
        const uint32_t reg = view >= cavDIRECT_REGISTER_EXP ? 4 : 0;
        const J6ArchCommandIntegerArgument integer(reg, v, form, view);
        ArchCommandArgumentPtr expected = value(reg, num(v, form), view);
        EXPECT_EQ(printed(integer), printed(*expected))
            << "view " << int(view) << " value " << v << " form " << int(form);
        std::ostringstream a, b;
        a << std::hex << std::uppercase;
        b << std::hex << std::uppercase;
        integer.print(a) << 10;
        expected->print(b) << 10;
        EXPECT_EQ(a.str(), b.str()) << "view " << int(view);
      }
  // The kind, number and width the encoder reads.
  const J6ArchCommandIntegerArgument integer(7, -2, cvDECIMAL, cavDM_REGISTER_EXP);
  EXPECT_EQ(integer.kind(), ArchCommandArgument::akINTEGER);
  EXPECT_EQ(integer.number(), 7u);
  EXPECT_EQ(integer.value(), -2);
  EXPECT_EQ(integer.width(), 4u);
}

// The section listing writes each offset in upper-case hexadecimal and leaves
// the stream so; numbers of the operands must still come out in decimal, also
// after an expression that printed in hexadecimal.
TEST_F(J6Arguments, NumbersAreDecimalWhateverTheStreamState) {
  ArchCommandPtr cmd = command("add_l", 12);
  cmd->addArgument(value(4, num(16, cvHEXADECIMAL), cavDM_REGISTER_EXP));
  cmd->addArgument(number(12, cavDIRECT_SWITCHBOARD));
  std::ostringstream out;
  out << std::hex << std::uppercase << std::setfill('0');
  cmd->print(out);
  EXPECT_EQ(out.str(), "add_l [ #4, 0x10 ], @12");
}

TEST_F(J6Arguments, SectionListingShowsCommandsWithOperandPrints) {
  ArchCommandPtr first = command("add_l", 0);
  first->addArgument(number(1, cavDIRECT_SWITCHBOARD));
  first->addArgument(number(2, cavDM_SWITCHBOARD));
  ArchCommandPtr second = command("setrg_q", 1);
  second->addArgument(number(4, cavREGISTER));
  second->addArgument(mark(0, cavDIRECT_SWITCHBOARD));
  ArchCommandPtr third = command("load_l", 2);
  third->addArgument(number(0, cavDIRECT_SWITCHBOARD));
  third->addArgument(value(4, num(8), cavDM_REGISTER_EXP));
  text->addCommand(std::move(first));
  text->addCommand(std::move(second));
  text->addCommand(std::move(third));
  text->addCommand(std::make_unique<ArchCommand>(at(), words.get("complete"), 0, 3));
  sectab.form();
  std::ostringstream out;
  for (const DataBlock& block : *text)
    block.print(out);
  EXPECT_EQ(out.str(), "00000000: add_l @1, [ @2 ]\n"
                       "00000004: setrg_q #4, $0\n"
                       "00000008: load_l @0, [ #4, 8 ]\n"
                       "          complete \n");
}

} // namespace
