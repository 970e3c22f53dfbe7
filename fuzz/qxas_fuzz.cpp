// libFuzzer target: assembles arbitrary bytes as the source file, in-process,
// through the whole pipeline (parse, checks, layout, evaluation, images, the
// object file, the verbose listing and the raw listings).
//
// Every run works in one private scratch directory, which is also the
// current directory, so relative .include names and the raw listing files
// stay inside it. The run's messages and listings are formatted into a sink
// that discards them: the printing code runs, the terminal stays quiet, and
// libFuzzer's own reports (written with stdio, not iostreams) stay visible.
#include "qx_location.h"
#include "qxas_handler.h"
#include "qxas_options.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <streambuf>
#include <string>
#include <unistd.h>

namespace {

// A stream buffer that throws away what it is given, a block at a time.
class DiscardBuffer : public std::streambuf {
public:
  DiscardBuffer() { setp(block_, block_ + sizeof block_); }

protected:
  int_type overflow(int_type c) override {
    setp(block_, block_ + sizeof block_);
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }

private:
  char block_[4096];
};

DiscardBuffer discard;
std::string sourcePath;
std::string objectPath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/qxas-fuzz-XXXXXX";
  if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) {
    std::perror("qxas_fuzz: scratch directory");
    std::abort();
  }
  sourcePath = pattern + "/in.s";
  objectPath = pattern + "/out.o";
  std::cout.rdbuf(&discard);
  std::cerr.rdbuf(&discard);
  std::clog.rdbuf(&discard);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(sourcePath.c_str(), "wb");
  if (!file)
    std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size)
    std::abort();
  std::fclose(file);
  std::remove(objectPath.c_str());

  Options options;
  options.inputFileName = sourcePath;
  options.outputFileName = objectPath;
  options.do_verbose = 1;
  options.do_tcom = 1;
  // The file names of one run are process-wide; forget them afterwards so
  // that millions of runs do not grow the list without bound.
  const uint32_t names = FileNameVector::get().size();
  Handler().make(options);
  FileNameVector::get().truncate(names);
  return 0;
}
