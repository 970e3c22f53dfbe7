// Operands calculated and section images filled on several threads (a
// section in parts of one block each) must come out as done in order on
// one: the same messages in the same order, the same error count, the same
// object. Each source is assembled both ways, the shared way in chunks small
// enough that neighbouring operands of one line land on different threads.
#include "assemble_run.h"
#include "qxas_architecture.h"
#include "qxas_handler.h"
#include "qxas_operand_calculation.h"
#include "qxas_options.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Operands calculated and images filled in order on the calling thread.
Tuning inOrder() {
  Tuning tuning;
  tuning.calcMinOperands = SIZE_MAX;
  tuning.fillMinBytes = SIZE_MAX;
  return tuning;
}

// The shared ways forced, whatever the machine's processors: operands in
// chunks of chunkOperands on `threads` threads, images on four in parts of
// one block each, so that parts of one section land on different threads.
Tuning shared(size_t chunkOperands, unsigned threads = 4) {
  Tuning tuning;
  tuning.threads = std::max(threads, 4u);
  tuning.calcMinOperands = 0;
  tuning.calcChunkOperands = chunkOperands;
  tuning.calcThreads = threads;
  tuning.fillMinBytes = 0;
  tuning.fillPartBytes = 1;
  tuning.fillThreads = 4;
  return tuning;
}

struct Case {
  const char* name;
  const char* source;
  bool errors; // the source has errors (so there are messages to order)
};

// Operands that can be calculated alone beside ones that cannot, with
// errors of both kinds on one line, definitions reduced first or at their
// first reference, and the symbols that stay symbolic.
const Case kCases[] = {
    {"messages of both kinds on one line",
     ".data\n"
     "a: .long 1\n"
     "b: .long 2\n"
     ".text\n"
     "t: .long 3\n"
     ".data\n"
     ".set d1, (b - a)\n"
     ".set bad, (a + t)\n"
     ".set div, ((b - a) / 0)\n"
     ".set chain, d1 + 4\n"
     ".long (a + t), bad, d1, div, chain\n"
     ".long bad, ((b - a) / 0), d1, (a + t)\n"
     ".long div, div, chain, chain\n",
     true},
    {"operands that must be absolute",
     ".data\n"
     "a: .long 1\n"
     ".p2align 2, a\n"
     ".long (a - a), (a + a)\n"
     ".fill 2, 1, a\n"
     ".fill 1, 4, (a - a)\n"
     ".long a, ext + 4\n",
     true},
    {"weak, common, undefined and equated symbols",
     ".data\n"
     "a: .long 1\n"
     ".weak w\n"
     "w: .long 5\n"
     ".long (w - a), w, (a - a)\n"
     ".comm c, 4\n"
     ".long c, (c + 1)\n"
     ".set e, ext\n"
     ".long e, (e + 2), ext\n"
     ".set f, (a + 8)\n"
     ".long f, (f - a)\n",
     true},
    {"redefinitions and loops",
     ".data\n"
     "a: .long 1\n"
     "b: .long 2\n"
     ".set r, (b - a)\n"
     ".long r, (r + 1)\n"
     ".set r, (a - b)\n"
     ".long r, (r * 3)\n"
     ".set p, (q + 1)\n"
     ".set q, (p + 1)\n"
     ".long p, (b - a), q\n"
     ".set unused, ((b - a) / 0)\n",
     true},
    {"sections and differences",
     ".section .rodata, \"a\", @progbits\n"
     "r1: .byte 1\n"
     ".data\n"
     "d1: .quad (r1 - r1), (d2 - d1), ((d2 - d1) << 2)\n"
     "d2: .short (d2 - r1)\n"
     ".uleb128 (d2 - d1), 5\n"
     ".sleb128 (d1 - d2), (d2 - d1)\n"
     ".text\n"
     ".long (d2 - d1), d1, (r1 + 2)\n",
     true},
};

TEST(OperandCalculationTest, SharedCalculationMatchesOneThread) {
  TempFiles files;
  const std::string output = files.write("out.o", "");
  for (const Case& c : kCases) {
    const std::string source = files.write("case.s", c.source);
    const RunResult expected = AssembleRun(source, output, false, inOrder());
    EXPECT_FALSE(OperandCalculation::lastRun().shared) << c.name;
    EXPECT_EQ(expected.errors != 0, c.errors) << c.name << "\n" << expected.messages;
    for (size_t chunk : {1, 2, 3, 7, 64}) {
      const RunResult got = AssembleRun(source, output, false, shared(chunk));
      const OperandCalculation::Stats& stats = OperandCalculation::lastRun();
      // Every case has more than three data items; a single chunk of them
      // is calculated in order.
      if (chunk <= 3) {
        EXPECT_TRUE(stats.shared) << c.name << ", chunk " << chunk;
        EXPECT_GT(stats.alone, 0u) << c.name << ", chunk " << chunk;
      }
      EXPECT_TRUE(got == expected) << c.name << ", chunk " << chunk << "\nexpected:\n"
                                   << expected.messages << "\ngot:\n"
                                   << got.messages;
    }
  }
}

// Definitions that are label differences are reduced before the operands,
// so that their references are calculated alone; one that reports an error
// is left to its first reference.
TEST(OperandCalculationTest, DefinitionsReducedFirstUnlessTheyReport) {
  TempFiles files;
  const std::string output = files.write("out.o", "");
  std::string source = ".data\na: .long 1\nb: .long 2\n";
  for (int i = 0; i < 50; ++i)
    source += ".set d" + std::to_string(i) + ", (b - a)\n.long d" + std::to_string(i) + ", (d" +
              std::to_string(i) + " + 1)\n";
  source += ".set z, ((b - a) / 0)\n.long z, z\n";
  const std::string path = files.write("defs.s", source);
  const RunResult expected = AssembleRun(path, output, false, inOrder());
  const RunResult got = AssembleRun(path, output, false, shared(4, 3));
  EXPECT_TRUE(got == expected) << "expected:\n" << expected.messages << "\ngot:\n" << got.messages;
  const OperandCalculation::Stats& stats = OperandCalculation::lastRun();
  EXPECT_EQ(stats.definitions, 50u);
  // Every operand but the two references to z: the first reduces it and
  // reports the error, the second meets a failed definition.
  EXPECT_EQ(stats.operands, 102u);
  EXPECT_EQ(stats.alone, stats.operands - 2);
  EXPECT_EQ(expected.errors, 1);
}

// Every source of the golden tests, assembled whole with its own directory
// as the current one (for its includes).
TEST(OperandCalculationTest, GoldenSourcesAssembleTheSame) {
  TempFiles files;
  const std::string output = files.write("out.o", "");
  ForEachGoldenSource([&](const std::filesystem::path& source, const std::string& name) {
    const RunResult expected = AssembleRun(name, output, false, inOrder());
    for (size_t chunk : {1, 5}) {
      const RunResult got = AssembleRun(name, output, false, shared(chunk));
      EXPECT_TRUE(got == expected) << source << ", chunk " << chunk << "\nexpected:\n"
                                   << expected.messages << "\ngot:\n"
                                   << got.messages;
    }
  });
}

} // namespace
