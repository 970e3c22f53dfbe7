// The J6 parser seen through the commands it appends to ".text": the
// argument kinds, views, numbers and widths of every operand form, the
// binding of marks, and the parse-time reduction of shift immediates.
#include "qxas_arch_command.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_handler.h"
#include "qxas_j6_arch_command_argument.h"
#include "qxas_j6_arch_parser.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

// One run of the J6 parser over a source text.
class J6SourceRun {
public:
  explicit J6SourceRun(const std::string& source) {
    options.inputFileName = tmp.write("j6.s", source);
    Handler().initCompilationUnitData(options, &cuData);
    J6ArchParser parser(options, &cuData);
    parser.parse();
  }

  std::string messages() const {
    std::ostringstream out;
    cuData.messageList.print(out);
    return out.str();
  }

  // Every command of ".text" in section order, "complete" included.
  std::vector<const ArchCommand*> commands() {
    std::vector<const ArchCommand*> all;
    SectionPtr text = cuData.sectab->get(cuData.wordMap.get(".text"));
    for (const DataBlock& block : *text)
      for (const DataPtr& item : block)
        if (item->kind() == dkCOMMAND)
          for (const ArchCommandPtr& cmd : static_cast<const CommandData&>(*item))
            all.push_back(cmd.get());
    return all;
  }

  TempFiles tmp;
  Options options;
  CompilationUnitData cuData;
};

// The argument's class, view and number, e.g. "N1:2" (number argument, view
// 1, distance 2), "V6:4" (value argument, view 6, base register 4), "C4:0"
// (integer argument, view 4, no base register), "R1:0"
// (reference, view 1, to the command at index 0), "I0" (invalid plain).
std::string shape(const ArchCommandArgument& arg) {
  const std::string view = std::to_string(int(arg.view()));
  if (auto* n = dynamic_cast<const J6ArchCommandNumberArgument*>(&arg))
    return "N" + view + ":" + std::to_string(n->number());
  if (auto* v = dynamic_cast<const J6ArchCommandVArgument*>(&arg))
    return "V" + view + ":" + std::to_string(v->number());
  if (auto* c = dynamic_cast<const J6ArchCommandIntegerArgument*>(&arg))
    return "C" + view + ":" + std::to_string(c->number());
  if (auto* r = dynamic_cast<const J6ArchCommandRefArgument*>(&arg))
    return "R" + view + ":" + std::to_string(r->ref()->index());
  return "I" + view;
}

std::string shape(const ArchCommand& cmd) {
  std::string text;
  for (const ArchCommandArgumentPtr& arg : cmd)
    text += (text.empty() ? "" : " ") + shape(*arg);
  return text;
}

struct OperandCase {
  const char* line;  // one command, the second of its paragraph
  const char* shape; // its arguments
  uint32_t width;
  const char* listing;
  bool clean; // no message expected
};

class J6Operands : public testing::TestWithParam<OperandCase> {};

TEST_P(J6Operands, ArgumentsViewsAndWidth) {
  const OperandCase& c = GetParam();
  J6SourceRun run(std::string("p:  abs_l @1\n    ") + c.line + "\n    complete\n");
  EXPECT_EQ(run.messages().empty(), c.clean) << run.messages();
  std::vector<const ArchCommand*> cmds = run.commands();
  ASSERT_EQ(cmds.size(), 3u);
  const ArchCommand& cmd = *cmds[1];
  EXPECT_EQ(cmd.index(), 1u);
  EXPECT_EQ(shape(cmd), c.shape);
  EXPECT_EQ(cmd.width(), c.width);
  std::ostringstream out;
  cmd.print(out);
  EXPECT_EQ(out.str(), c.listing);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, J6Operands,
    testing::Values(
        // One operand: the first field stays empty.
        OperandCase{"abs_l @2", "N1:0 N1:2", 4, "abs_l @0, @2", true},
        OperandCase{"abs_l 5", "N1:0 C4:0", 8, "abs_l @0, 5", true},
        OperandCase{"abs_l [@1]", "N1:0 N2:1", 4, "abs_l @0, [ @1 ]", true},
        OperandCase{"abs_l [5]", "N1:0 C5:0", 8, "abs_l @0, [ 5 ]", true},
        // Two operands with and without a leading switchboard reference.
        OperandCase{"add_l @1, [@2]", "N1:1 N2:2", 4, "add_l @1, [ @2 ]", true},
        OperandCase{"add_l @1, 7", "N1:1 C4:0", 8, "add_l @1, 7", true},
        OperandCase{"add_l 1, 2", "C4:0 C4:0", 12, "add_l 1, 2", true},
        OperandCase{"add_l , 2", "C4:0 C4:0", 12, "add_l 0, 2", true},
        // Values that stay expressions: a symbol, alone or with more; a
        // constant operation comes to an integer, printed in hexadecimal.
        OperandCase{"abs_l x", "N1:0 V4:0", 8, "abs_l @0, x", true},
        OperandCase{"abs_l [x]", "N1:0 V5:0", 8, "abs_l @0, [ x ]", true},
        OperandCase{"add_l @1, x+3", "N1:1 V4:0", 8, "add_l @1, x+3", true},
        OperandCase{"add_l @1, 3+x", "N1:1 V4:0", 8, "add_l @1, x+3", true},
        OperandCase{"add_l @1, (2*3)", "N1:1 C4:0", 8, "add_l @1, 0x6", true},
        OperandCase{"add_l 0x10, 'a", "C4:0 C4:0", 12, "add_l 0x10, 'a", true},
        OperandCase{"load_l [#SP, x]", "N1:0 V7:4", 8, "load_l @0, [ #4, x ]", true},
        // Register-relative values; the comma and, in brackets, the value
        // may be left out.
        OperandCase{"load_l [#SP, 8]", "N1:0 C7:4", 8, "load_l @0, [ #4, 8 ]", true},
        OperandCase{"load_l [#SP]", "N1:0 C7:4", 8, "load_l @0, [ #4, 0 ]", true},
        OperandCase{"load_l #SP, 8", "N1:0 C6:4", 8, "load_l @0, #4, 8", true},
        OperandCase{"load_l #GPR24 8", "N1:0 C6:31", 8, "load_l @0, #31, 8", true},
        // Register commands.
        OperandCase{"setrg_q #SP, @1", "N3:4 N1:1", 4, "setrg_q #4, @1", true},
        OperandCase{"setrg_q #PSW, [#RETA, 4]", "N3:0 C7:1", 8, "setrg_q #0, [ #1, 4 ]", true},
        OperandCase{"getrg_l #GPR0", "N3:7", 4, "getrg_l #7", true},
        OperandCase{"getrg_l #7", "N3:7", 4, "getrg_l #7", true},
        // The immediate lives in the command word.
        OperandCase{"sllcn_l @1, 5", "N1:1 C4:0", 4, "sllcn_l @1, 5", true},
        // Errors keep the command's shape.
        OperandCase{"getrg_l #99", "N0:0", 4, "getrg_l <NUM:0; VIEW:0>", false},
        OperandCase{"load_l #PSW, 4", "N1:0 N0:0", 4, "load_l @0, <NUM:0; VIEW:0>", false},
        OperandCase{"abs_l @nomark", "N1:0 N1:0", 4, "abs_l @0, @0", false},
        OperandCase{"abs_l 1+", "N1:0 I0", 4, "abs_l @0, <INVALID_ARGUMENT>", false},
        OperandCase{"sllcn_l 3, 4", "", 4, "sllcn_l ", false},
        OperandCase{"setrg_q 3", "", 4, "setrg_q ", false}));

TEST(J6Marks, BindToTheNextCommandOnly) {
  J6SourceRun run("p:  abs_l @1\n"
                  "a := b := add_l @1, @1\n"
                  "    add_l @a, [@b]\n"
                  "c :=\n"
                  "    complete\n"
                  "q:\n"
                  "c := abs_l @1\n"
                  "    abs_l @c\n"
                  "    complete\n");
  EXPECT_EQ(run.messages(), "");
  std::vector<const ArchCommand*> cmds = run.commands();
  ASSERT_EQ(cmds.size(), 7u);
  EXPECT_EQ(shape(*cmds[2]), "R1:1 R2:1");
  // The references hold the marked command itself.
  auto* ref = dynamic_cast<const J6ArchCommandRefArgument*>(cmds[2]->begin()->get());
  ASSERT_TRUE(ref);
  EXPECT_EQ(ref->ref(), cmds[1]);
  EXPECT_EQ(cmds[3]->index(), 3u); // complete
  EXPECT_EQ(cmds[3]->width(), 0u);
  // "c" before "complete" was dropped; the second paragraph's "c" names its
  // first command.
  EXPECT_EQ(shape(*cmds[5]), "N1:0 R1:0");
  auto* second = dynamic_cast<const J6ArchCommandRefArgument*>((cmds[5]->begin() + 1)->get());
  ASSERT_TRUE(second);
  EXPECT_EQ(second->ref(), cmds[4]);
}

// A mark written again moves to the later command; references made before
// that keep the command they named when they were read.
TEST(J6Marks, RepeatedMarkNamesTheLaterCommand) {
  J6SourceRun run("p:  a := abs_l @1\n"
                  "    abs_l @a\n"
                  "a := abs_l @1\n"
                  "    add_l @a, [@a]\n"
                  "    complete\n");
  EXPECT_EQ(run.messages(), "");
  std::vector<const ArchCommand*> cmds = run.commands();
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(shape(*cmds[1]), "N1:0 R1:0");
  EXPECT_EQ(shape(*cmds[3]), "R1:2 R2:2");
}

TEST(J6Marks, CommandsWithErrorsAreStillNumbered) {
  J6SourceRun run("p:  getrg_l #99\n"
                  "    abs_l @x\n"
                  "    abs_l @1\n"
                  "    complete\n");
  EXPECT_NE(run.messages(), "");
  std::vector<const ArchCommand*> cmds = run.commands();
  ASSERT_EQ(cmds.size(), 4u);
  for (uint32_t i = 0; i < 4; ++i)
    EXPECT_EQ(cmds[i]->index(), i);
}

// The immediate is reduced while the line is read. A symbol defined only
// later must not be frozen at its offset: the later reduction sees it.
TEST(J6Immediate, SymbolDefinedLaterIsReducedAgain) {
  J6SourceRun run("p:  sllcn_l @1, later+1\n"
                  "    sllcn_l @1, 2+3\n"
                  "    complete\n"
                  "    .set later, 70\n");
  EXPECT_EQ(run.messages(), ""); // nothing to warn about while reading
  std::vector<const ArchCommand*> cmds = run.commands();
  ASSERT_EQ(cmds.size(), 3u);
  auto* v = dynamic_cast<const J6ArchCommandVArgument*>((cmds[0]->begin() + 1)->get());
  ASSERT_TRUE(v);
  EXPECT_EQ(v->width(), 0u);
  Expression* symbolic = v->expr();
  EXPECT_FALSE(symbolic->isCalculated());
  // A constant immediate is folded while it is read and kept as its value.
  auto* constant =
      dynamic_cast<const J6ArchCommandIntegerArgument*>((cmds[1]->begin() + 1)->get());
  ASSERT_TRUE(constant);
  EXPECT_EQ(constant->width(), 0u);
  EXPECT_EQ(constant->value(), 5);

  SectionPtr abs = run.cuData.sectab->get(run.cuData.wordMap.get("*ABS*"));
  ExpressionCalculator calculator(abs.get(), run.cuData.symtab.get(), &run.cuData.messageList);
  ASSERT_TRUE(calculator.calculate(symbolic, nullptr, true));
  EXPECT_EQ(getResult(symbolic, 4, run.cuData.symtab.get()), 71);
}

} // namespace
