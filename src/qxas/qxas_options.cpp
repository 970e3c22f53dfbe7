#include "qxas_options.h"

#include "qx_file_stat.h"
#include "qxas.h"
#include "qxas_lexer.h"

#include <cstdio>
#include <getopt.h>
#include <iostream>
#include <unistd.h>

void usage(const char* appName) {
  std::cout << "Usage: " << appName << " [options] <file>\n"
            << "\noptions:\n"
            << "\t-I, --include-path=DIR - add DIR to search list for .include directives\n"
            << "\t-o, --output=objfile - place output in file objfile\n"
            << "\t-v, --verbose - show verbose assembly log\n"
            << "\t-t, --tcom - also generate files with raw code and data\n"
            << "\t-V - print assembler version number\n"
            << "\t-h, --help - show this message and exit\n"
            << "\nfile - source file for compilation\n"
            << "\nmore options:\n"
            << "\t-a[=FILE] - list each source line with its offset and bytes, on the standard "
               "output or into FILE\n"
            << "\t--MD=FILE - write the object's dependencies into FILE, as a make rule\n"
            << "\t--defsym NAME=VALUE - define symbol NAME as the integer VALUE\n"
            << "\t--fatal-warnings - fail the run on any warning\n"
            << "\t-W, --no-warn - don't print warnings\n"
            << "\t--diagnostics=plain|caret|color - print messages alone, or with their source "
               "line and a caret (and colours)\n"
            << "\t--debug-prefix-map OLD=NEW - write directory and file names that start with "
               "OLD with NEW instead in the line information\n"
            << "\t--threads=N - use N threads in all (1: none besides the main one; default: one "
               "per processor the process may run on)\n"
            << "\t--version - print assembler version number\n"
            << "\nfile '-' reads the source from the standard input; '-o -' writes the object to "
               "the standard output\n";
  std::cout.flush();
}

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

// Codes of the options that have no short form; above every character.
enum LongOnly {
  kOptMD = 256,
  kOptDefsym,
  kOptFatalWarnings,
  kOptNoWarn,
  kOptVersion,
  kOptDiagnostics,
  kOptDebugPrefixMap,
  kOptThreads,
  kOptTune,
};

bool isLongOption(const char* argument) { return argument[0] == '-' && argument[1] == '-'; }

// "app: invalid value 'value' for 'option' option: why", as for -I.
void badValue(const char* app, const std::string& value, const char* option,
              const std::string& why) {
  std::cerr << app << ": invalid value '" << value << "' for '" << option << "' option: " << why
            << "\n";
}

// NAME=VALUE of --defsym: NAME an identifier, VALUE an integer as the source
// would write it.
bool parseDefsym(const char* app, const std::string& text, Options& options) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos) {
    badValue(app, text, "--defsym", "expected NAME=VALUE");
    return false;
  }
  const std::string name = text.substr(0, eq);
  const std::string value = text.substr(eq + 1);
  if (!Lexer::isIdentifier(name)) {
    badValue(app, text, "--defsym", "'" + name + "' is not a symbol name");
    return false;
  }
  int64_t number = 0;
  if (!Lexer::readInteger(value, number)) {
    badValue(app, text, "--defsym", "'" + value + "' is not an integer");
    return false;
  }
  // The name as the lexer reads it: without the blanks around it.
  const size_t first = name.find_first_not_of(" \t");
  const size_t last = name.find_last_not_of(" \t");
  options.defsyms.emplace_back(name.substr(first, last - first + 1), number);
  return true;
}

bool parsePrefixMap(const char* app, const std::string& text, Options& options) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) {
    badValue(app, text, "--debug-prefix-map", "expected OLD=NEW");
    return false;
  }
  options.debugPrefixMap.emplace_back(text.substr(0, eq), text.substr(eq + 1));
  return true;
}

bool parseDiagnostics(const char* app, const std::string& text, Options& options) {
  struct Form {
    const char* name;
    DiagnosticsForm form;
  };
  for (const Form& f : {Form{"plain", dfPLAIN}, Form{"caret", dfCARET}, Form{"color", dfCOLOR}})
    if (text == f.name) {
      options.diagnostics = f.form;
      return true;
    }
  badValue(app, text, "--diagnostics", "expected plain, caret or color");
  return false;
}

// -a, -al, -a=FILE, -al=FILE: `argument` is what follows the "a".
bool parseListing(const char* app, const char* argument, Options& options) {
  std::string text = argument ? argument : "";
  if (!text.empty() && text[0] == 'l')
    text.erase(0, 1);
  if (!text.empty() && text[0] != '=') {
    badValue(app, std::string("-a") + argument, "-a", "expected -a or -a=FILE");
    return false;
  }
  if (text == "=") {
    badValue(app, std::string("-a") + argument, "-a", "no file name");
    return false;
  }
  options.doListing = true;
  options.listingFileName = text.empty() ? "" : text.substr(1);
  return true;
}

// The long name of an option code, for a message about it.
const char* longName(const struct option* table, int code) {
  for (; table->name; ++table)
    if (table->val == code && !table->flag)
      return table->name;
  return "";
}

// --threads=N: a decimal count of at least 1. Stages cap what they use far
// below the upper bound, which only keeps the count a sane number.
constexpr unsigned long kMaxThreads = 65536;

bool parseThreads(const char* text, unsigned& threads) {
  unsigned long value = 0;
  const char* p = text;
  for (; *p >= '0' && *p <= '9'; ++p) {
    value = value * 10 + static_cast<unsigned long>(*p - '0');
    if (value > kMaxThreads)
      return false;
  }
  if (p == text || *p != '\0' || value < 1)
    return false;
  threads = static_cast<unsigned>(value);
  return true;
}

// --tune=WORD[,WORD...], words of Tuning::apply.
bool parseTune(const char* text, Tuning& tuning) {
  std::string words(text);
  size_t at = 0;
  for (;;) {
    const size_t comma = words.find(',', at);
    if (!tuning.apply(words.substr(at, comma == std::string::npos ? comma : comma - at)))
      return false;
    if (comma == std::string::npos)
      return true;
    at = comma + 1;
  }
}

} // namespace

int ParseCommandLine(int argc, char** argv, Options& options) {
  const char* app = argv[0];
  if (argc <= 1) {
    usage(app);
    return 1;
  }

  const struct option longOptions[] = {
      {"include-path", required_argument, nullptr, 'I'},
      {"output", required_argument, nullptr, 'o'},
      {"tcom", no_argument, &options.do_tcom, kLongFlagValue},
      {"help", no_argument, &options.do_help, kLongFlagValue},
      {"verbose", no_argument, &options.do_verbose, kLongFlagValue},
      {"MD", required_argument, nullptr, kOptMD},
      {"defsym", required_argument, nullptr, kOptDefsym},
      {"fatal-warnings", no_argument, nullptr, kOptFatalWarnings},
      {"no-warn", no_argument, nullptr, kOptNoWarn},
      {"version", no_argument, nullptr, kOptVersion},
      {"diagnostics", required_argument, nullptr, kOptDiagnostics},
      {"debug-prefix-map", required_argument, nullptr, kOptDebugPrefixMap},
      {"threads", required_argument, nullptr, kOptThreads},
      // For tests and benchmarks: not in the usage text.
      {"tune", required_argument, nullptr, kOptTune},
      {nullptr, 0, nullptr, 0},
  };

  bool ok = true;
  bool diagnosticsGiven = false;
  optind = 1; // the parser keeps state between calls; tests run it repeatedly
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, ":I:o:htvVa::W", longOptions, nullptr)) != -1) {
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
    case 'V':
    case kOptVersion:
      options.do_version = 1;
      break;
    case 't': options.do_tcom = 1; break;
    case 'v': options.do_verbose = 1; break;
    case 'a':
      ok &= parseListing(app, optarg, options);
      break;
    case 'W':
    case kOptNoWarn:
      options.noWarn = true;
      break;
    case kOptFatalWarnings:
      options.fatalWarnings = true;
      break;
    case kOptMD:
      if (*optarg == '\0') {
        badValue(app, optarg, "--MD", "no file name");
        ok = false;
      } else {
        options.depFileName = optarg;
      }
      break;
    case kOptDefsym:
      ok &= parseDefsym(app, optarg, options);
      break;
    case kOptDebugPrefixMap:
      ok &= parsePrefixMap(app, optarg, options);
      break;
    case kOptDiagnostics:
      ok &= parseDiagnostics(app, optarg, options);
      diagnosticsGiven = true;
      break;
    case kOptThreads:
      if (!parseThreads(optarg, options.tuning.threads)) {
        badValue(app, optarg, "--threads", "a number from 1 to 65536 is expected");
        ok = false;
      }
      break;
    case kOptTune:
      if (std::string(optarg) == "help") {
        std::cout << Tuning::describe() << std::flush;
        return 0;
      }
      if (!parseTune(optarg, options.tuning)) {
        badValue(app, optarg, "--tune", "see --tune=help");
        ok = false;
      }
      break;
    case ':':
      if (optopt >= kOptMD)
        std::cerr << app << ": option '--" << longName(longOptions, optopt)
                  << "' requires an argument\n";
      else
        std::cerr << app << ": option '-" << static_cast<char>(optopt)
                  << "' requires an argument\n";
      ok = false;
      break;
    case '?':
      // A long option given a value it does not take reports the option's
      // code or a flag's stored value, not a character: it is named by the
      // whole argument, like an unknown long option.
      if (optopt != 0 && optopt < kOptMD &&
          !(optopt == kLongFlagValue && isLongOption(argv[optind - 1])))
        std::cerr << app << ": unrecognized option '-" << static_cast<char>(optopt) << "'\n";
      else
        std::cerr << app << ": unrecognized option '" << argv[optind - 1] << "'\n";
      ok = false;
      break;
    default: // a long flag option stored its value itself
      break;
    }
  }

  // With the object on the standard output, nothing else may go there.
  options.outputToStdout = options.outputFileName == "-";
  if (options.outputToStdout) {
    if (options.do_verbose) {
      std::cerr << app
                << ": '-v' can't be used with '-o -': the standard output carries the "
                   "object\n";
      ok = false;
    }
    if (options.doListing && options.listingFileName.empty()) {
      std::cerr << app
                << ": '-a' without a file can't be used with '-o -': the standard output "
                   "carries the object\n";
      ok = false;
    }
  }
  if (!diagnosticsGiven && ::isatty(STDERR_FILENO))
    options.diagnostics = dfCOLOR;

  if (options.do_version)
    (options.outputToStdout ? std::cerr : std::cout) << ASSEMBLER_VERSION << "\n" << std::flush;
  if (options.do_help) {
    usage(app);
    return 0;
  }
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
  FileId inputId;
  options.inputFromStdin = options.inputFileName == "-";
  if (!options.inputFromStdin) {
    if (!stat.isExists()) {
      std::cerr << "Error: can't open '" << stat.filePath() << "' for reading: no such file\n";
      return 1;
    }
    if (!stat.isReg()) {
      std::cerr << "Error: can't open '" << stat.filePath() << "' for reading: no regular file\n";
      return 1;
    }
    inputId = stat.id();
  }

  if (options.outputFileName.empty())
    options.outputFileName =
        options.inputFromStdin ? "a.out" : "./" + stat.completeBaseName() + ".o";
  // A listing or dependency file written over the source or the object would
  // destroy it, whatever the spelling of its name.
  const FileId objectId = options.outputToStdout ? FileId() : FileStat(options.outputFileName).id();
  for (const std::string* side : {&options.listingFileName, &options.depFileName}) {
    if (side->empty())
      continue;
    const FileId sideId = FileStat(*side).id();
    if (sideId == inputId) {
      std::cerr << "Error: can't write '" << *side << "': it is the source file '"
                << options.inputFileName << "'\n";
      return 1;
    }
    if (*side == options.outputFileName || sideId == objectId) {
      std::cerr << "Error: can't write '" << *side << "': it is the object file '"
                << options.outputFileName << "'\n";
      return 1;
    }
  }
  if (options.outputToStdout)
    return -1;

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
    std::string dir = stat.path();
    if (!dir.empty() && !FileStat(dir).isExists()) {
      std::cerr << "Error: can't create '" << options.outputFileName << "': no '" << dir
                << "' directory\n";
      return 1;
    }
  }
  return -1;
}
