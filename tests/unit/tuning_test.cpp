// How the run's tuning turns the thread count into what each stage uses.
#include "qxas_tuning.h"

#include <gtest/gtest.h>

namespace {

TEST(Tuning, ThreadCountCapsEveryStage) {
  struct Case {
    unsigned threads;
    unsigned calc; // expected, of the default cap of 8
    bool poolThread;
  };
  const Case cases[] = {
      {1, 1, false}, // no thread besides the main one
      {2, 2, true},
      {4, 4, true},
      {64, 8, true},
  };
  for (const Case& c : cases) {
    Tuning tuning;
    tuning.threads = c.threads;
    EXPECT_EQ(tuning.stageThreads(tuning.calcThreads), c.calc) << c.threads;
    EXPECT_EQ(tuning.poolThread(), c.poolThread) << c.threads;
  }
}

TEST(Tuning, AutomaticCountIsTheAffinityMask) {
  Tuning tuning;
  EXPECT_GE(Tuning::affinityProcessors(), 1u);
  EXPECT_EQ(tuning.runThreads(), Tuning::affinityProcessors());
}

TEST(Tuning, ForcedTurnsEveryThreadedPathOnUnlessThreadsSaySo) {
  Tuning forced;
  ASSERT_TRUE(forced.apply("forced"));
  EXPECT_EQ(forced.calcMinOperands, 0u);
  EXPECT_EQ(forced.fillMinBytes, 0u);
  EXPECT_GT(forced.stageThreads(forced.fillThreads), 1u);

  Tuning one;
  one.threads = 1;
  ASSERT_TRUE(one.apply("forced"));
  EXPECT_EQ(one.stageThreads(one.calcThreads), 1u);

  Tuning unknown;
  EXPECT_FALSE(unknown.apply("fast"));
  EXPECT_FALSE(unknown.apply(""));
}

TEST(Tuning, CapsTakeACountAndNothingElse) {
  Tuning tuning;
  ASSERT_TRUE(tuning.apply("calc-threads=4"));
  EXPECT_EQ(tuning.calcThreads, 4u);
  ASSERT_TRUE(tuning.apply("table-threads=1"));
  tuning.threads = 8;
  EXPECT_EQ(tuning.stageThreads(tuning.tableThreads), 1u);
  for (const char* bad : {"calc-threads=", "calc-threads=x", "calc-threads=4x", "calc=4",
                          "calc-threads-more=4", "fill-threads=2000"})
    EXPECT_FALSE(tuning.apply(bad)) << bad;
  EXPECT_EQ(tuning.calcThreads, 4u);
  EXPECT_EQ(tuning.fillThreads, Tuning().fillThreads);
}

} // namespace
