/*
 * Parses the command line with getopt_long, then checks what it named against the file system.
 * Mistakes in the options and in the number of operands are gathered in one flag, so a single run
 * reports them all before it stops. The checks on the source and output paths come after that, and
 * each of them returns at its first failure. The source is checked before the output, because the
 * output's default name and the test that the two differ both depend on it.
 */
#include "qxas_options.h"

#include "qx_file_stat.h"
#include "qxas.h"

#include <cstdio>
#include <getopt.h>
#include <iostream>

void usage(const char* appName) {
  std::cout << "Usage: " << appName << " [options] <file>\n"
            << "\noptions:\n"
            << "\t-I, --include-path=DIR - add DIR to search list for .include directives\n"
            << "\t-o, --output=objfile - place output in file objfile\n"
            << "\t-v, --verbose - show verbose assembly log\n"
            << "\t-t, --tcom - also generate files with raw code and data\n"
            << "\t-V - print assembler version number\n"
            << "\t-h, --help - show this message and exit\n"
            << "\nfile - source file for compilation\n";
  std::cout.flush();
}

// A false result comes with a message that says the value is ignored: ParseCommandLine then leaves
// the directory out but does not count it as an error.
bool isPathADirectory(const char* appName, const char* name, const char* optionName) {
  FileStat stat(name);
  if (stat.isDir())
    return true;
  std::cerr << appName << ": invalid value '" << stat.filePath() << "' for '" << optionName
            << (stat.isExists() ? "' option: is not a directory; ignore\n"
                                : "' option: no such directory; ignore\n");
  return false;
}

namespace {

// What the long flag options store when given.
constexpr int kLongFlagValue = 1;

// An empty argument stops at the first test, and after a '-' the second character is at worst the
// terminating null.
bool isLongOption(const char* argument) { return argument[0] == '-' && argument[1] == '-'; }

} // namespace

int ParseCommandLine(int argc, char** argv, Options& options) {
  const char* app = argv[0];
  if (argc <= 1) {
    usage(app);
    return 1;
  }

  // Entries with a null flag make getopt_long return their letter, so they share the short
  // option's case. The others store through the pointer and return 0. The table holds addresses
  // inside this call's options, so it cannot be static.
  const struct option longOptions[] = {
      {"include-path", required_argument, nullptr, 'I'},
      {"output", required_argument, nullptr, 'o'},
      {"tcom", no_argument, &options.do_tcom, kLongFlagValue},
      {"help", no_argument, &options.do_help, kLongFlagValue},
      {"verbose", no_argument, &options.do_verbose, kLongFlagValue},
      {nullptr, 0, nullptr, 0},
  };

  bool ok = true;
  optind = 1; // the parser keeps state between calls; tests run it repeatedly
  // Silences getopt's own messages; the ':' and '?' cases print them instead.
  opterr = 0;
  int c;
  // The leading ':' makes a missing argument come back as ':' rather than '?'.
  while ((c = getopt_long(argc, argv, ":I:o:htvV", longOptions, nullptr)) != -1) {
    switch (c) {
    case 'I':
      if (isPathADirectory(app, optarg, "--include-path"))
        options.includePath.push_back(optarg);
      break;
    case 'o':
      if (options.outputFileName.empty()) {
        options.outputFileName = optarg;
      } else {
        ok = false;
        std::cerr << app << ": reuse '-o' option\n";
      }
      break;
    case 'h': options.do_help = 1; break;
    case 'V': options.do_version = 1; break;
    case 't': options.do_tcom = 1; break;
    case 'v': options.do_verbose = 1; break;
    case ':':
      // For a long option optopt holds its letter, so a bare --output is reported as '-o'.
      std::cerr << app << ": option '-" << static_cast<char>(optopt) << "' requires an argument\n";
      ok = false;
      break;
    case '?':
      // A long flag given a value it does not take reports the flag's stored
      // value, not a character: it is named by the whole argument, like an
      // unknown long option.
      if (optopt != 0 && !(optopt == kLongFlagValue && isLongOption(argv[optind - 1])))
        std::cerr << app << ": unrecognized option '-" << static_cast<char>(optopt) << "'\n";
      else
        std::cerr << app << ": unrecognized option '" << argv[optind - 1] << "'\n";
      ok = false;
      break;
    default: // a long flag option stored its value itself
      break;
    }
  }

  if (options.do_version)
    std::cout << ASSEMBLER_VERSION << "\n" << std::flush;
  // Help is answered before ok is tested, so it returns 0 even after a bad option.
  if (options.do_help) {
    usage(app);
    return 0;
  }
  // GNU getopt_long moves operands behind the options: "app a.s -o a.o" has argc 4 and ends with
  // optind 3, leaving one.
  int operands = argc - optind;
  if (options.do_version && operands == 0)
    return 0;

  if (operands == 0) {
    std::cerr << app << ": no file specified\n";
    ok = false;
  } else if (operands == 1) {
    options.inputFileName = argv[optind];
  } else {
    std::cerr << app << ": to many files specified:\n";
    for (int i = optind; i < argc; ++i)
      std::cerr << "\t" << argv[i] << "\n";
    ok = false;
  }
  if (!ok) {
    std::cerr.flush();
    usage(app);
    return 1;
  }

  FileStat stat(options.inputFileName);
  if (!stat.isExists()) {
    std::cerr << "Error: can't open '" << stat.filePath() << "' for reading: no such file\n";
    return 1;
  }
  if (!stat.isReg()) {
    std::cerr << "Error: can't open '" << stat.filePath() << "' for reading: no regular file\n";
    return 1;
  }

  // Filled in before the output checks, so a derived name passes through them too.
  if (options.outputFileName.empty())
    options.outputFileName = "./" + stat.completeBaseName() + ".o";

  // Taken now because the next line points stat at the output.
  const FileId inputId = stat.id();
  stat = options.outputFileName;
  if (stat.isExists()) {
    if (!stat.isReg()) {
      std::cerr << "Error: '" << options.outputFileName << "' is not a regular file\n";
      return 1;
    }
    // Whatever the spelling: writing the object would destroy the source.
    options.outputId = stat.id();
    if (options.outputId == inputId) {
      std::cerr << "Error: can't write '" << options.outputFileName << "': it is the source file '"
                << options.inputFileName << "'\n";
      return 1;
    }
  } else {
    // An empty path needs no directory check.
    std::string dir = stat.path();
    if (!dir.empty() && !FileStat(dir).isExists()) {
      std::cerr << "Error: can't create '" << options.outputFileName << "': no '" << dir
                << "' directory\n";
      return 1;
    }
  }
  return -1;
}
