#include "assemble_run.h"
#include "qx_location.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

namespace {

void expectSame(const Location& expected, const Location& actual) {
  EXPECT_EQ(actual.throughLine, expected.throughLine);
  EXPECT_EQ(actual.file, expected.file);
  EXPECT_EQ(actual.line, expected.line);
  EXPECT_EQ(actual.col, expected.col);
}

// Every position comes back exactly, also those that do not fit the packed
// form: a column of 2^18 and more, a line ahead of the through-line (a
// difference that wraps), the largest values.
TEST(PackedLocation, RoundTrips) {
  const Location cases[] = {
      Location(),                               // the default: no table entry needed
      Location(1, 1, 0, 0),                     // the input file, before its first line
      Location(12, 1, 12, 5),                   // an ordinary token
      Location(40, 3, 7, 1),                    // inside an included file
      Location(41, 1, 13, (1u << 18) - 1),      // the widest column kept packed
      Location(41, 1, 13, 1u << 18),            // a column kept whole
      Location(41, 1, 13, UINT32_MAX),
      Location(5, 2, 900, 3),                   // line ahead of the through-line
      Location(UINT32_MAX, UINT32_MAX, UINT32_MAX, 9),
      Location(0, 0, 0, 0),
  };
  for (const Location& location : cases) {
    SCOPED_TRACE(testing::Message() << location.throughLine << ' ' << location.file << ' '
                                    << location.line << ' ' << location.col);
    expectSame(location, PackedLocation(location).unpack());
  }
  expectSame(Location(), PackedLocation().unpack());
}

// More stretches than the table has room for: the rest are kept whole, and
// every one still comes back.
TEST(PackedLocation, BeyondTheSegmentTable) {
  std::vector<std::pair<Location, PackedLocation>> packed;
  for (uint32_t file = 0; file < 20000; ++file) {
    const Location location(100 + file, 1000 + file, 7, file % 50);
    packed.emplace_back(location, PackedLocation(location));
  }
  for (const auto& [location, p] : packed)
    expectSame(location, p.unpack());
}

// A reset between runs drops the thread's remembered stretches too: a
// stretch numbered before the reset is not taken for whatever has its number
// after it (here another thread's, made while this one still remembers its
// own).
TEST(PackedLocation, ResetForgetsEarlierStretches) {
  const Location mine(30, 4, 10, 2), theirs(8, 9, 3, 1);
  PackedLocation::reset();
  PackedLocation(mine).unpack(); // the first stretch after the reset
  PackedLocation::reset();
  PackedLocation packedThere;
  std::thread([&] { packedThere = PackedLocation(theirs); }).join(); // the first again
  expectSame(mine, PackedLocation(mine).unpack());
  expectSame(theirs, packedThere.unpack());
  expectSame(Location(), PackedLocation(Location()).unpack());
}

// Threads pack their own positions at once (the calculator makes nodes on
// several threads), and unpack each other's.
TEST(PackedLocation, ConcurrentPacking) {
  constexpr int kThreads = 4;
  constexpr uint32_t kEach = 3000;
  std::vector<std::vector<PackedLocation>> made(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([t, &made] {
      for (uint32_t i = 0; i < kEach; ++i)
        made[t].push_back(PackedLocation(Location(i + 50, 10 + t * 1000 + i % 97, i, t)));
    });
  for (auto& thread : threads)
    thread.join();
  for (int t = 0; t < kThreads; ++t)
    for (uint32_t i = 0; i < kEach; ++i)
      expectSame(Location(i + 50, 10 + t * 1000 + i % 97, i, t), made[t][i].unpack());
}

// Messages of the calculation after layout name operands by their packed
// positions: one past the widest packed column (kept whole), one inside an
// included file, one after it.
TEST(PackedLocation, MessagesOfAWholeRunNameTheirOperands) {
  TempFiles files;
  files.write("part.s", ".data\n.long (L1 - L2)\n");
  const std::string wide(300000, ' ');
  const std::string source = files.write(
      "main.s", ".data\nL1: .byte 1\n.text\nL2: .byte 2\n.data\n.long " + wide +
                    "(L1 - L2)\n.include \"" + files.dir() + "/part.s\"\n.long (L2 * 2)\n");
  const RunResult run = AssembleRun(source, files.dir() + "/main.o");
  EXPECT_EQ(run.errors, 3);
  const std::string difference =
      ": error: invalid operands (.data and .text sections) for infix operation "
      "'<.data: 0x0>-<.text: 0x0>'\n";
  EXPECT_EQ(run.messages,
            source + ":6:300007" + difference + files.dir() + "/part.s:2:7" + difference +
                source +
                ":8:7: error: invalid operands (.text and *ABS* sections) for infix operation "
                "'<.text: 0x0>*2'\n");
}

} // namespace
