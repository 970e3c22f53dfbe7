// libFuzzer target: reads arbitrary bytes as an object file, in-process,
// and dumps it with every option (section headers, symbols, relocations,
// contents, disassembly with source lines) into an output that is dropped.
// The dumper must refuse what it can't read with a text, never crash or
// read outside the bytes; the sanitizers watch every read. Seeded with the
// objects of the golden-test sources (fuzz/run.sh).
#include "qxobjdump_dumper.h"
#include "qxobjdump_options.h"
#include "qxobjdump_output.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

DumpOptions everything() {
  DumpOptions options;
  options.disassemble = options.relocations = options.symbols = true;
  options.headers = options.contents = options.lines = true;
  return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Made once: the dumper keeps nothing of one file for the next but the
  // run's warnings, and its tables take longer to build than most dumps.
  static const DumpOptions options = everything();
  static Output out(nullptr);
  static ObjectDumper dumper(options, out);
  const bool ok = dumper.dumpBytes("fuzz.o", std::vector<uint8_t>(data, data + size));
  out.flush();
  if (!ok && dumper.error().rfind("fuzz.o: ", 0) != 0) {
    std::fprintf(stderr, "a refused object without its reason: '%s'\n", dumper.error().c_str());
    std::abort();
  }
  return 0;
}
