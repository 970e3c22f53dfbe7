#include "qxas_tuning.h"

#include <sched.h>

#include <cstdint>
#include <limits>

unsigned Tuning::affinityProcessors() {
  // Counted once: the mask of a process that runs one assembly does not
  // change under it in any way that matters here.
  static const unsigned count = [] {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
      return 1u;
    const int n = CPU_COUNT(&set);
    return n > 0 ? static_cast<unsigned>(n) : 1u;
  }();
  return count;
}

namespace {

struct Switch {
  const char* word;
  const char* what; // for describe(); null for words that switch nothing off
  void (*apply)(Tuning&);
};

constexpr uint64_t kNever = std::numeric_limits<uint64_t>::max();

// Threads of a run whose threaded paths are forced on: enough that work
// meets work on another thread, whatever the machine.
constexpr unsigned kForcedThreads = 4;

const Switch kSwitches[] = {
    {"forced", nullptr,
     [](Tuning& t) {
       // Every threaded path on the smallest input, in the smallest pieces.
       t.aheadMinBytes = 0;
       t.aheadChunkBytes = 1;
       t.aheadWorkers = 2;
       t.calcMinOperands = 0;
       t.calcChunkOperands = 1;
       t.calcThreads = 3;
       t.fillMinBytes = 0;
       t.fillPartBytes = 1;
       t.fillThreads = 3;
       t.tableMinRuns = 0;
       t.tableSymbolsPerRun = 1;
       t.tableRelocationsPerRun = 1;
       t.tableThreads = 3;
       if (t.threads == 0)
         t.threads = kForcedThreads;
     }},
    {"no-ahead", "lexing ahead", [](Tuning& t) { t.aheadMinBytes = kNever; }},
    {"no-calc-threads", "operands calculated on several threads",
     [](Tuning& t) { t.calcMinOperands = kNever; }},
    {"no-fill-threads", "section images filled on several threads",
     [](Tuning& t) { t.fillMinBytes = kNever; }},
    {"no-table-threads", "symbol table and relocations written on several threads",
     [](Tuning& t) { t.tableMinRuns = kNever; }},
    {"no-feeder", "the memory pool's thread", [](Tuning& t) { t.poolFeeder = false; }},
    {"no-pack", "packed data operands", [](Tuning& t) { t.packOperands = false; }},
    {"no-constant-bytes", "plain integers kept as bytes",
     [](Tuning& t) { t.constantBytes = false; }},
};

} // namespace

bool Tuning::apply(const std::string& word) {
  for (const Switch& s : kSwitches)
    if (word == s.word) {
      s.apply(*this);
      return true;
    }
  return false;
}

std::string Tuning::describe() {
  std::string text;
  for (const Switch& s : kSwitches)
    if (s.what)
      text += std::string("off: --tune=") + s.word + ": " + s.what + "\n";
  return text;
}
