#include "qxas_handler.h"
#include "qxas_options.h"

#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <new>

int main(int argc, char** argv) {
  // A run makes millions of small objects and frees few until the end; with
  // fast bins off, glibc no longer consolidates them over and over whenever a
  // large table grows.
  mallopt(M_MXFAST, 0);
  // Tables that grow by doubling (symbols, words, items of a block, images)
  // leave their old storage behind at every step. glibc raises its mmap
  // threshold to the size of each large block freed, so that those steps
  // would come from the heap and stay in the process; a fixed threshold
  // keeps every large block mapped on its own and gives it back when freed.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
  // A file that reaches the size limit must fail to grow, which is reported,
  // rather than end the process.
  std::signal(SIGXFSZ, SIG_IGN);
  Options options;
  int status = ParseCommandLine(argc, argv, options);
  if (status >= 0)
    return status;
  Handler handler;
  handler.setReleaseTables(false);
  int errors = 0;
  try {
    errors = handler.make(options);
  } catch (const std::bad_alloc&) {
    // The run's own handler could not even print its messages.
    std::fputs("qx-as-j6: error: out of memory\n", stderr);
    errors = 1;
  }
  // Only the low 8 bits of an exit status survive: cap so that a run with
  // errors never exits 0.
  return errors > 255 ? 255 : errors;
}
