#include "qx_location.h"

#include <gtest/gtest.h>

namespace {

// A driver running many assemblies in one process forgets each run's names.
TEST(FileNameVector, TruncateForgetsOnlyTheLaterNames) {
  FileNameVector& names = FileNameVector::get();
  const uint32_t before = names.size();
  const uint32_t first = names.add("run.s");
  names.add("run.s"); // a file opened twice has two entries
  names.add("part.s");
  EXPECT_EQ(names.size(), before + 3);
  names.truncate(before + 1);
  EXPECT_EQ(names.size(), before + 1);
  EXPECT_EQ(names.at(first), "run.s");
  names.truncate(before + 5); // never grows
  EXPECT_EQ(names.size(), before + 1);
  EXPECT_EQ(names.add("next.s"), before + 1);
  names.truncate(before);
  EXPECT_EQ(names.size(), before);
}

} // namespace
