// libFuzzer target: assembles arbitrary bytes as the source file, in-process,
// through the whole pipeline (parse, checks, layout, evaluation, images, the
// object file, the verbose listing and the raw listings).
//
// Every run works in one private scratch directory, which is also the
// current directory, so relative .include names and the raw listing files
// stay inside it. The directory holds "inc.s", a small file to include that
// ends inside an open block and without an end of line. The input itself
// gets a name the fuzzer does not guess: an input including itself twice
// is a slow unit of ten thousand files (a limit of the assembler, tested by
// the golden tests) and would only slow the search down.
//
// A source may legitimately ask for a section of up to 4 GiB (an alignment
// of 2^31, a large .skip). Run with ASAN_OPTIONS=allocator_may_return_null=1
// and max_allocation_size_mb=1024 (fuzz/run.sh does), such a run ends in
// std::bad_alloc, which is caught here: outputs beyond 1 GiB are outside
// what the fuzzer looks at. The sanitizer's own operator new reports a
// failed allocation instead of throwing, so this target replaces the global
// allocation functions with ones over malloc, which the sanitizer still
// checks. The run's messages and listings are formatted into a sink
// that keeps only a hash of them: the printing code runs, the terminal stays
// quiet, and libFuzzer's own reports (written with stdio, not iostreams)
// stay visible.
//
// Every input is assembled three times. First with its operands kept whole
// and calculated in order on one thread (no thread at all: --threads=1),
// then with its data operands packed, calculated on three threads in chunks
// of 1 to 4 operands (the second byte chooses) and its section images filled
// on three threads in parts of at least 1 to 16 bytes of whole blocks (the
// first byte chooses). The two runs must give the same
// messages, listings and files, byte for byte; a difference aborts. Messages
// come with their source lines and carets in both runs; the first also
// writes the listing of -a into a file, so its source lines come from the
// texts the run kept and those of the second from the files read again, and
// neither the listing nor the way of finding lines may change anything.
// The third run is the first without the section listing (-v), so that its
// plain integers are kept as the bytes they become: its messages and files
// must be those of the first.
#include "qx_location.h"
#include "qxas_architecture.h"
#include "qxas_handler.h"
#include "qxas_lexer.h"
#include "qxas_operand_calculation.h"
#include "qxas_options.h"
#include "qxas_packed_operand.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <streambuf>
#include <string>
#include <unistd.h>

// Global allocation over malloc and free: a failed allocation throws.
namespace {

void* allocate(std::size_t size) {
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t align) {
  void* p = nullptr;
  const std::size_t alignment = std::max(static_cast<std::size_t>(align), sizeof(void*));
  if (posix_memalign(&p, alignment, size ? size : 1) != 0 || !p)
    throw std::bad_alloc();
  return p;
}

} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return allocateAligned(size, align);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
  try {
    return allocateAligned(size, align);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace {

std::string scratchPath;
std::string sourcePath;
std::string objectPath;

// A hash of a run of bytes, continued from `h`, eight bytes a step (an
// object may be a gigabyte).
uint64_t hashBytes(uint64_t h, const char* p, size_t n) {
  for (; n >= 8; p += 8, n -= 8) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    h = (h ^ v) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; n > 0; ++p, --n)
    h = (h ^ static_cast<unsigned char>(*p)) * 0x100000001b3ull;
  return h;
}
constexpr uint64_t kHashStart = 0xcbf29ce484222325ull;

// A stream buffer that keeps a hash of what it is given, a block at a time.
class HashBuffer : public std::streambuf {
public:
  HashBuffer() { setp(block_, block_ + sizeof block_); }
  // The hash of everything written since the last take, which starts anew.
  uint64_t take() {
    sync();
    const uint64_t h = hash_;
    hash_ = kHashStart;
    return h;
  }

protected:
  int_type overflow(int_type c) override {
    sync();
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      const char ch = traits_type::to_char_type(c);
      hash_ = hashBytes(hash_, &ch, 1);
    }
    return traits_type::not_eof(c);
  }
  int sync() override {
    hash_ = hashBytes(hash_, pbase(), static_cast<size_t>(pptr() - pbase()));
    setp(block_, block_ + sizeof block_);
    return 0;
  }

private:
  char block_[4096];
  uint64_t hash_ = kHashStart;
};

HashBuffer output; // the messages
HashBuffer listed; // the standard output: the section listing of -v

// The hash of a file's bytes, or 0 when it does not exist.
uint64_t hashFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f)
    return 0;
  uint64_t h = kHashStart;
  char block[1 << 16];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0)
    h = hashBytes(h, block, n);
  std::fclose(f);
  return h;
}

// What one run gives: its messages, its section listing, its files.
struct Outcome {
  uint64_t printed, listing, object, idm, ipm;
  // All but the section listing.
  bool differs(const Outcome& o) const {
    return printed != o.printed || object != o.object || idm != o.idm || ipm != o.ipm;
  }
  bool operator!=(const Outcome& o) const { return differs(o) || listing != o.listing; }
};

Outcome assemble(const Tuning& tuning, bool listing, bool verbose = true) {
  for (const char* name : {"out.o", "tcom.idm.txt", "tcom.ipm.txt", "listing.txt"})
    std::remove((scratchPath + "/" + name).c_str());
  Options options;
  options.inputFileName = sourcePath;
  options.outputFileName = objectPath;
  options.do_verbose = verbose ? 1 : 0;
  options.do_tcom = 1;
  options.tuning = tuning;
  options.diagnostics = dfCARET;
  if (listing) {
    options.doListing = true;
    options.listingFileName = scratchPath + "/listing.txt";
  }
  // The file names of one run are process-wide; forget them afterwards so
  // that millions of runs do not grow the list without bound (and both runs
  // of an input number their files alike).
  const uint32_t names = FileNameVector::get().size();
  try {
    Handler().make(options);
  } catch (const std::bad_alloc&) {
    std::cerr << "bad_alloc";
  }
  FileNameVector::get().truncate(names);
  std::cout.flush();
  std::cerr.flush();
  std::clog.flush();
  return Outcome{output.take(), listed.take(), hashFile(objectPath),
                 hashFile(scratchPath + "/tcom.idm.txt"), hashFile(scratchPath + "/tcom.ipm.txt")};
}

// Removes the scratch directory and what the runs left in it (a crash
// leaves it behind, with the input that caused it).
void removeScratch() {
  for (const char* name :
       {"qxas-fuzz-input-7f3a.s", "out.o", "inc.s", "tcom.idm.txt", "tcom.ipm.txt", "listing.txt"})
    std::remove((scratchPath + "/" + name).c_str());
  rmdir(scratchPath.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/qxas-fuzz-XXXXXX";
  if (!mkdtemp(&pattern[0]) || chdir(pattern.c_str()) != 0) {
    std::perror("qxas_fuzz: scratch directory");
    std::abort();
  }
  scratchPath = pattern;
  std::atexit(removeScratch);
  sourcePath = pattern + "/qxas-fuzz-input-7f3a.s";
  objectPath = pattern + "/out.o";
  if (std::FILE* inc = std::fopen("inc.s", "wb")) {
    std::fputs(".byte 1\n.if 1\nincluded: .long included\n.alias I .byte", inc);
    std::fclose(inc);
  }
  std::cout.rdbuf(&listed);
  std::cerr.rdbuf(&output);
  std::clog.rdbuf(&output);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* file = std::fopen(sourcePath.c_str(), "wb");
  if (!file)
    std::abort();
  if (size != 0 && std::fwrite(data, 1, size, file) != size)
    std::abort();
  std::fclose(file);

  // Every stage on the calling thread, operands kept whole: the plain run.
  Tuning plain;
  plain.threads = 1;
  plain.packOperands = false;
  const Outcome direct = assemble(plain, true);

  // Every threaded path forced on, in chunks the input chooses.
  Tuning threaded;
  threaded.apply("forced");
  threaded.threads = 4;
  threaded.fillPartBytes = size ? 1 + data[0] % 16 : 1;
  threaded.calcChunkOperands = size > 1 ? 1 + data[1] % 4 : 1;
  const Outcome shared = assemble(threaded, false);
  if (direct != shared) {
    std::fprintf(stderr,
                 "qxas_fuzz: listing the source and finding lines in its kept texts, filling "
                 "images in parts of at least %zu bytes, calculating in chunks of %zu operands, "
                 "packing operands changed the %s\n",
                 static_cast<size_t>(threaded.fillPartBytes), threaded.calcChunkOperands,
                 direct.printed != shared.printed   ? "messages"
                 : direct.listing != shared.listing ? "section listing"
                 : direct.object != shared.object   ? "object"
                                                    : "raw listings");
    std::abort();
  }

  // Without the section listing, plain integers are kept as bytes: the
  // same messages and files.
  const Outcome asBytes = assemble(plain, false, false);
  if (direct.differs(asBytes)) {
    std::fprintf(stderr, "qxas_fuzz: plain integers kept as bytes changed the %s\n",
                 direct.printed != asBytes.printed ? "messages"
                 : direct.object != asBytes.object ? "object"
                                                   : "raw listings");
    std::abort();
  }
  return 0;
}
