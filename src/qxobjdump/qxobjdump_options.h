// The command line of the object dumper: what to show of which files.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#define OBJDUMP_TOOL_NAME "qx-objdump-j6"
#define OBJDUMP_VERSION "QX J6 object dumper version 1.0.0"

struct DumpOptions {
  bool disassemble = false;          // -d
  bool relocations = false;          // -r
  bool symbols = false;              // -t
  bool headers = false;              // -h, also when nothing else is asked for
  bool contents = false;             // -s
  bool lines = false;                // -l, with -d
  std::vector<std::string> sections; // -j, in the order given
  std::vector<std::string> files;

  // Whether `name` is shown: every section without -j.
  bool selects(const std::string& name) const;
};

// Reads argv into options, printing the command line's own messages.
// Returns -1 when the files should be dumped, or the exit status to return
// at once (0 after --help or --version, 1 for a bad command line).
int ParseDumpCommandLine(int argc, char** argv, DumpOptions& options);

void dumpUsage(std::FILE* out);
