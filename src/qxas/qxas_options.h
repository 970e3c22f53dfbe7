// The command-line record: filled by main, read by every stage.
#pragma once

#include "qx_file_stat.h"

#include <string>
#include <vector>

struct Options {
  int do_help = 0;
  int do_version = 0;
  int do_debug = 0; // no option sets it
  int do_verbose = 0;
  int do_tcom = 0;
  std::string arch = "J6";
  std::string inputFileName;
  std::string outputFileName;
  std::vector<std::string> includePath;
  // The file standing under outputFileName when the run started (not valid
  // when there was none). The run never reads it as a source, and a failed
  // run removes it.
  FileId outputId;
};

// Reads argv into options and checks the input and output paths, printing the
// command line's own messages. Nothing is removed here: an existing output
// stays until the run has either replaced it or failed. Returns -1 when assembly should go on, or the
// exit status to return at once.
int ParseCommandLine(int argc, char** argv, Options& options);

void usage(const char* appName);
bool isPathADirectory(const char* appName, const char* name, const char* optionName);
