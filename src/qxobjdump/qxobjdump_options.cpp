#include "qxobjdump_options.h"

#include <cstdio>
#include <getopt.h>

#include <algorithm>
#include <cstring>

bool DumpOptions::selects(const std::string& name) const {
  return sections.empty() || std::find(sections.begin(), sections.end(), name) != sections.end();
}

void dumpUsage(std::FILE* out) {
  std::fputs("Usage: " OBJDUMP_TOOL_NAME " [options] file.o ...\n"
             "\noptions:\n"
             "\t-d - disassemble every executable section\n"
             "\t-r - show the relocation entries\n"
             "\t-t - show the symbol table\n"
             "\t-h - show the section headers (also when no other option is given)\n"
             "\t-s - show the contents of the sections in hexadecimal\n"
             "\t-l - with -d, show the source file and line of the code\n"
             "\t-j SECTION - show only SECTION (may be given more than once)\n"
             "\t--help - show this message and exit\n"
             "\t--version - print the version and exit\n",
             out);
  std::fflush(out);
}

int ParseDumpCommandLine(int argc, char** argv, DumpOptions& options) {
  int help = 0, version = 0;
  const struct option longOptions[] = {
      {"help", no_argument, &help, 1},
      {"version", no_argument, &version, 1},
      {nullptr, 0, nullptr, 0},
  };
  bool ok = true;
  optind = 1; // the parser keeps state between calls; tests run it repeatedly
  opterr = 0;
  int c;
  while ((c = getopt_long(argc, argv, ":drthslj:", longOptions, nullptr)) != -1) {
    switch (c) {
    case 'd':
      options.disassemble = true;
      break;
    case 'r':
      options.relocations = true;
      break;
    case 't':
      options.symbols = true;
      break;
    case 'h':
      options.headers = true;
      break;
    case 's':
      options.contents = true;
      break;
    case 'l':
      options.lines = true;
      break;
    case 'j':
      options.sections.push_back(optarg);
      break;
    case ':':
      std::fprintf(stderr, OBJDUMP_TOOL_NAME ": option '-%c' requires an argument\n", optopt);
      ok = false;
      break;
    case '?':
      // A long option given a value it does not take stores its flag value
      // in optopt: name it by the whole argument, like an unknown one.
      if (optopt != 0 && std::strncmp(argv[optind - 1], "--", 2) != 0)
        std::fprintf(stderr, OBJDUMP_TOOL_NAME ": unrecognized option '-%c'\n", optopt);
      else
        std::fprintf(stderr, OBJDUMP_TOOL_NAME ": unrecognized option '%s'\n", argv[optind - 1]);
      ok = false;
      break;
    default: // a long option stored its flag itself
      break;
    }
  }
  if (!ok) {
    dumpUsage(stderr);
    return 1;
  }
  if (version)
    std::fputs(OBJDUMP_VERSION "\n", stdout);
  if (help)
    dumpUsage(stdout);
  if (help || version)
    return 0;
  for (int i = optind; i < argc; ++i)
    options.files.push_back(argv[i]);
  if (options.files.empty()) {
    std::fputs(OBJDUMP_TOOL_NAME ": no input files\n", stderr);
    dumpUsage(stderr);
    return 1;
  }
  if (!options.disassemble && !options.relocations && !options.symbols && !options.contents)
    options.headers = true;
  return -1;
}
