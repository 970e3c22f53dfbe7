#include "model_fixture.h"
#include "qxas_arch_command.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class Commands : public ModelFixture, public testing::Test {
protected:
  ArchCommandPtr command(const char* name, uint32_t width = 4, uint32_t index = 0) {
    return std::make_unique<ArchCommand>(at(), words.get(name), width, index);
  }
  ArchCommandArgumentPtr switchboard(uint32_t distance) {
    return MakeArgument<ArchCommandNumberArgument>(distance, 1);
  }
  ArchCommandArgumentPtr value(int64_t v) {
    return MakeArgument<ArchCommandVArgument>(expr(num(v)), 3);
  }
};

TEST_F(Commands, WidthIsBaseWidthPlusArguments) {
  struct Case {
    ArchCommandArgumentPtr a, b;
    uint32_t width;
  } cases[] = {
      {switchboard(1), switchboard(2), 4},
      {switchboard(1), value(7), 8},
      {value(7), value(8), 12},
  };
  for (Case& c : cases) {
    ArchCommandPtr cmd = command("add_l");
    cmd->addArgument(std::move(c.a));
    cmd->addArgument(std::move(c.b));
    EXPECT_EQ(cmd->width(), c.width);
    EXPECT_EQ(cmd->argumentCount(), 2u);
  }
}

// A command keeps its first arguments in itself and moves them all to a list
// when more come: every count must keep the arguments in order, contiguous,
// with the width of all of them.
TEST_F(Commands, AnyNumberOfArgumentsStaysInOrder) {
  for (size_t count = 0; count <= 5; ++count) {
    ArchCommandPtr cmd = command("add_l");
    std::vector<const ArchCommandArgument*> added;
    for (size_t k = 0; k < count; ++k) {
      ArchCommandArgumentPtr arg = k % 2 ? value(int64_t(k)) : switchboard(uint32_t(k));
      added.push_back(arg.get());
      cmd->addArgument(std::move(arg));
    }
    EXPECT_EQ(cmd->argumentCount(), count);
    ASSERT_EQ(size_t(cmd->end() - cmd->begin()), count);
    for (size_t k = 0; k < count; ++k)
      EXPECT_EQ(cmd->begin()[k].get(), added[k]) << count << " arguments, #" << k;
    EXPECT_EQ(cmd->width(), 4 + 4 * (count / 2)) << count << " arguments";
  }
}

TEST_F(Commands, ArgumentWidthCountsWhenAdded) {
  ArchCommandPtr cmd = command("ld_l");
  auto immediate = value(5);
  immediate->setWidth(0); // an immediate carried in the command word
  cmd->addArgument(std::move(immediate));
  auto late = value(6);
  ArchCommandArgument* added = late.get();
  cmd->addArgument(std::move(late));
  added->setWidth(0); // too late: the command keeps the width it had
  EXPECT_EQ(cmd->width(), 8u);
}

TEST_F(Commands, CompleteHasNoWidthAndPrintsWithATrailingBlank) {
  ArchCommandPtr done = command("complete", 0, 3);
  EXPECT_EQ(done->width(), 0u);
  EXPECT_EQ(done->index(), 3u);
  EXPECT_EQ(done->cbegin(), done->cend());
  EXPECT_EQ(printed(*done), "complete ");
}

TEST_F(Commands, PrintsArgumentsSeparatedByCommas) {
  ArchCommandPtr first = command("add_l", 4, 2);
  ArchCommandPtr cmd = command("mul_l", 4, 5);
  cmd->addArgument(MakeArgument<ArchCommandNumberArgument>(5, 0));
  cmd->addArgument(MakeArgument<ArchCommandRefArgument>(first.get(), 1));
  cmd->addArgument(
      MakeArgument<ArchCommandVArgument>(expr(op('+', sym("x"), num(16, cvHEXADECIMAL))), 11));
  cmd->addArgument(MakeArgument<ArchCommandArgument>(0));
  EXPECT_EQ(printed(*cmd),
            "mul_l <NUM:5; VIEW:0>, <REF:2; VIEW:1>, <EXP:x+0x10; VIEW:11>, <INVALID_ARGUMENT>");
  EXPECT_EQ(cmd->width(), 8u);
}

// A shared argument is held by many commands and outlives them all: the
// commands must leave it alone when they go, while an argument of their own
// goes with them (the sanitized build reports either mistake).
TEST_F(Commands, SharedArgumentsOutliveTheirCommands) {
  auto* shared = new ArchCommandNumberArgument(2, 1);
  shared->setShared();
  EXPECT_TRUE(shared->isShared());
  EXPECT_FALSE(switchboard(1)->isShared());
  for (size_t count = 1; count <= 3; ++count) {
    std::vector<ArchCommandPtr> holders;
    for (size_t k = 0; k < count; ++k) {
      holders.push_back(command("add_l"));
      holders.back()->addArgument(ArchCommandArgumentPtr(shared));
      holders.back()->addArgument(value(int64_t(k)));
      // A third argument moves both to the command's list.
      if (k % 2)
        holders.back()->addArgument(ArchCommandArgumentPtr(shared));
    }
    for (const ArchCommandPtr& cmd : holders)
      EXPECT_EQ(cmd->begin()->get(), shared);
  }
  EXPECT_EQ(shared->number(), 2u);
  EXPECT_EQ(printed(*shared), "<NUM:2; VIEW:1>");
  delete shared;
}

} // namespace
