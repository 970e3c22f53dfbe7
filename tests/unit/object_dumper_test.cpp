#include "assemble_run.h"
#include "qxobjdump_dumper.h"
#include "qxobjdump_options.h"
#include "qxobjdump_output.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// An object with every kind of table the dumper reads: code with value
// words and relocations, data, symbols of every binding, line information.
const char* const kSource = R"(
        .file 1 "dump.s"
        .text
        .globl  f
        .weak   w
f:
        .loc 1 3
        load_l  [ext+4]
        add_l   @1, [#SP, data]
        sllcn_l @1, 3
        complete
w:      wr_l    @1, [w]
        complete
        .data
data:   .long   f, ext
        .quad   data
        .comm   pool, 8, 4
        .section .text.two, "ax"
g:      getrg_l #GPR0
        complete
)";

std::vector<uint8_t> GoodObject() {
  TempFiles files;
  const std::string source = files.write("dump.s", kSource);
  const RunResult run = AssembleRun(source, files.dir() + "/dump.o");
  EXPECT_EQ(run.errors, 0) << run.messages;
  files.write("dump.o", run.object); // removed with the folder
  return std::vector<uint8_t>(run.object.begin(), run.object.end());
}

DumpOptions Everything() {
  DumpOptions options;
  options.disassemble = options.relocations = options.symbols = true;
  options.headers = options.contents = options.lines = true;
  return options;
}

bool Dump(const std::vector<uint8_t>& bytes, std::string* error = nullptr) {
  const DumpOptions options = Everything();
  Output out(nullptr);
  ObjectDumper dumper(options, out);
  const bool ok = dumper.dumpBytes("probe.o", bytes);
  if (error)
    *error = dumper.error();
  return ok;
}

TEST(ObjectDumper, ReadsTheGoodObject) {
  const std::vector<uint8_t> object = GoodObject();
  ASSERT_FALSE(object.empty());
  std::string error;
  EXPECT_TRUE(Dump(object, &error)) << error;
}

// The section header table and the section name table come last, so every
// shorter file misses part of them: each is refused with a text, and none is
// read past its end (the sanitizers watch the reads).
TEST(ObjectDumper, RefusesEveryTruncation) {
  const std::vector<uint8_t> object = GoodObject();
  for (size_t size = 0; size < object.size(); ++size) {
    std::string error;
    const std::vector<uint8_t> prefix(object.begin(), object.begin() + size);
    EXPECT_FALSE(Dump(prefix, &error)) << size;
    EXPECT_EQ(error.rfind("probe.o: ", 0), 0u) << size << ": " << error;
  }
}

// Any one byte changed: the dump either succeeds or stops with a text
// naming the file, and never reads outside it.
TEST(ObjectDumper, SurvivesEveryChangedByte) {
  const std::vector<uint8_t> object = GoodObject();
  size_t refused = 0;
  for (size_t at = 0; at < object.size(); ++at)
    for (uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::vector<uint8_t> changed = object;
      changed[at] ^= flip;
      std::string error;
      if (!Dump(changed, &error)) {
        ++refused;
        EXPECT_EQ(error.rfind("probe.o: ", 0), 0u) << at << ": " << error;
      }
    }
  // Headers, offsets and indices are checked: many changes are caught.
  EXPECT_GT(refused, 0u);
}

} // namespace
