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

// Caps given as NAME=N, for measuring how many threads a stage needs.
struct Cap {
  const char* name;
  const char* what;
  unsigned Tuning::*field;
};

const Cap kCaps[] = {
    {"calc-threads", "threads calculating operands", &Tuning::calcThreads},
    {"fill-threads", "threads filling section images", &Tuning::fillThreads},
    {"table-threads", "threads writing the symbol table and relocations", &Tuning::tableThreads},
};

bool Tuning::apply(const std::string& word) {
  for (const Switch& s : kSwitches)
    if (word == s.word) {
      s.apply(*this);
      return true;
    }
  const size_t eq = word.find('=');
  if (eq == std::string::npos)
    return false;
  for (const Cap& cap : kCaps)
    if (word.compare(0, eq, cap.name) == 0 && std::char_traits<char>::length(cap.name) == eq) {
      unsigned long value = 0;
      const char* p = word.c_str() + eq + 1;
      if (*p == '\0')
        return false;
      for (; *p >= '0' && *p <= '9'; ++p)
        if ((value = value * 10 + static_cast<unsigned long>(*p - '0')) > 1024)
          return false;
      if (*p != '\0')
        return false;
      this->*cap.field = static_cast<unsigned>(value);
      return true;
    }
  return false;
}

std::string Tuning::describe() {
  std::string text;
  for (const Switch& s : kSwitches)
    if (s.what)
      text += std::string("off: --tune=") + s.word + ": " + s.what + "\n";
  for (const Cap& cap : kCaps)
    text += std::string("cap: --tune=") + cap.name + "=N: at most N " + cap.what + "\n";
  return text;
}
