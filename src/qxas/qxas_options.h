// The command-line record: filled by main, read by every stage.
#pragma once

#include "qx_file_stat.h"
#include "qxas_tuning.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// How messages are printed: as one line each, or each message with a
// position followed by its source line and a caret under its column, with
// or without colours.
enum DiagnosticsForm { dfPLAIN, dfCARET, dfCOLOR };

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

  // The options below change nothing when they are not given.
  // The source is the standard input (the operand "-"); inputFileName is
  // then "-".
  bool inputFromStdin = false;
  // The object goes to the standard output (-o -); outputFileName is "-".
  bool outputToStdout = false;
  // --fatal-warnings: a warning fails the run as an error would.
  bool fatalWarnings = false;
  // -W, --no-warn: warnings are neither printed nor counted.
  bool noWarn = false;
  // --MD: the make dependency file to write after a successful run.
  std::string depFileName;
  // -a[=FILE]: the listing, into listingFileName or, when that is empty, on
  // the standard output.
  bool doListing = false;
  std::string listingFileName;
  // --defsym NAME=VALUE, in command-line order: each NAME is set to VALUE
  // before the first line of the source.
  std::vector<std::pair<std::string, int64_t>> defsyms;
  // --debug-prefix-map OLD=NEW, in command-line order.
  std::vector<std::pair<std::string, std::string>> debugPrefixMap;
  // --diagnostics; without it the command line picks dfCOLOR when the
  // standard error stream is a terminal.
  DiagnosticsForm diagnostics = dfPLAIN;

  // --threads, and the hidden --tune of tests and benchmarks: how the run
  // spends threads and memory.
  Tuning tuning;
};

// Reads argv into options and checks the input and output paths, printing the
// command line's own messages. Nothing is removed here: an existing output
// stays until the run has either replaced it or failed. Returns -1 when
// assembly should go on, or the exit status to return at once.
int ParseCommandLine(int argc, char** argv, Options& options);

void usage(const char* appName);
bool isPathADirectory(const char* appName, const char* name, const char* optionName);
