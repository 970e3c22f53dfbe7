// Whole runs of the assembler for tests that compare two ways of doing one
// job: everything a run writes, and the sources of the golden tests.
#pragma once

#include "qxas_handler.h"
#include "qxas_options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

// Everything a run writes: its error count, its messages, its object.
struct RunResult {
  int errors = 0;
  std::string messages;
  std::string object;
  bool operator==(const RunResult& other) const {
    return errors == other.errors && messages == other.messages && object == other.object;
  }
};

// Assembles source into output, in-process, with the standard streams
// caught; with `listing`, the section listing (-v) is among the messages.
inline RunResult AssembleRun(const std::string& source, const std::string& output,
                             bool listing = false, const Tuning& tuning = Tuning()) {
  RunResult result;
  std::ostringstream err, out;
  std::streambuf* savedErr = std::cerr.rdbuf(err.rdbuf());
  std::streambuf* savedOut = std::cout.rdbuf(out.rdbuf());
  Options options;
  options.inputFileName = source;
  options.outputFileName = output;
  options.do_verbose = listing ? 1 : 0;
  options.tuning = tuning;
  std::remove(output.c_str());
  {
    Handler handler;
    result.errors = handler.make(options);
  }
  std::cerr.rdbuf(savedErr);
  std::cout.rdbuf(savedOut);
  result.messages = err.str() + out.str();
  std::ifstream in(output, std::ios::binary);
  result.object.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return result;
}

// Every source of the golden tests, in name order.
inline std::vector<std::filesystem::path> GoldenSources() {
  std::vector<std::filesystem::path> sources;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(QX_TESTS_DIR))
    if (entry.is_regular_file() && entry.path().extension() == ".s")
      sources.push_back(entry.path());
  std::sort(sources.begin(), sources.end());
  return sources;
}

// Calls check(path, name) for every golden source with the source's own
// directory as the current one (for its includes), name being the file's
// name there; the current directory is put back at the end.
template <class Check> void ForEachGoldenSource(Check&& check) {
  namespace fs = std::filesystem;
  const fs::path start = fs::current_path();
  const std::vector<fs::path> sources = GoldenSources();
  ASSERT_GT(sources.size(), 20u);
  for (const fs::path& source : sources) {
    fs::current_path(source.parent_path());
    check(source, source.filename().string());
  }
  fs::current_path(start);
}
