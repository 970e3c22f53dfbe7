/*
 * Dumps the files named on the command line in order and goes on after one that fails, so a bad
 * file sets the exit status to 1 without hiding the rest.
 */
#include "qxobjdump_dumper.h"
#include "qxobjdump_options.h"
#include "qxobjdump_output.h"

#include <cstdio>

int main(int argc, char** argv) {
  DumpOptions options;
  int status = ParseDumpCommandLine(argc, argv, options);
  // A negative status means go on; anything else is already the exit code.
  if (status >= 0)
    return status;
  Output out(stdout);
  ObjectDumper dumper(options, out);
  status = 0;
  for (const std::string& file : options.files) {
    if (dumper.dumpFile(file))
      continue;
    // What was printed of the file comes before the reason it stopped.
    out.flush();
    std::fflush(stdout);
    std::fprintf(stderr, OBJDUMP_TOOL_NAME ": %s\n", dumper.error().c_str());
    status = 1;
  }
  if (out.failed()) {
    std::fputs(OBJDUMP_TOOL_NAME ": standard output: can't write into specified file\n", stderr);
    status = 1;
  }
  for (const std::string& warning : dumper.warnings())
    std::fprintf(stderr, OBJDUMP_TOOL_NAME ": warning: %s\n", warning.c_str());
  return status;
}
