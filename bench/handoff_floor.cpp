// How fast one thread can take in records that other threads wrote, the way
// lexing ahead hands chunks of records from its workers to the parser's
// thread: workers fill chunks of fixed-size records in a ring of slots, and
// one taker reads every record's tag in file order, then gives the slot
// back. Nothing is lexed and no token is made: this is the least the taking
// thread's share of lexing ahead can cost on a machine.
//
//   qxas_handoff_floor [records [bytes [workers [repeats]]]]
//
// `records`: how many in all (default 15,400,000, the tokens of the 50 MB
// lexing source); `bytes`: a record's size, 8 to 256 (default 24, a lexing
// record's; a token object is 48); `workers`: writers (default 12);
// `repeats`: runs, of which the best is printed (default 5).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// About what a 64 KiB chunk of the generic mix lexes into.
constexpr size_t kRecordsPerChunk = 20000;
constexpr size_t kSlotsPerWorker = 2;

double takeAll(size_t records, size_t bytes, unsigned workers, uint64_t& checksum) {
  const size_t chunks = (records + kRecordsPerChunk - 1) / kRecordsPerChunk;
  const size_t slots = size_t(workers) * kSlotsPerWorker;
  std::vector<std::vector<unsigned char>> memory(
      slots, std::vector<unsigned char>(kRecordsPerChunk * bytes));
  // ready[s]: the chunk slot s holds, once written; -1 before.
  std::vector<std::atomic<int64_t>> ready(slots);
  for (auto& r : ready)
    r.store(-1);
  std::atomic<int64_t> claimed{0}, taken{0};

  const Clock::time_point start = Clock::now();
  std::vector<std::thread> threads;
  for (unsigned w = 0; w < workers; ++w)
    threads.emplace_back([&] {
      for (;;) {
        const int64_t chunk = claimed.fetch_add(1);
        if (static_cast<size_t>(chunk) >= chunks)
          return;
        while (chunk >= taken.load(std::memory_order_acquire) + static_cast<int64_t>(slots))
          std::this_thread::yield();
        unsigned char* p = memory[static_cast<size_t>(chunk) % slots].data();
        for (size_t i = 0; i < kRecordsPerChunk; ++i, p += bytes) {
          const int32_t tag = static_cast<int32_t>(i % 7);
          std::memcpy(p, &tag, sizeof tag);
          std::memset(p + sizeof tag, static_cast<int>(i), bytes - sizeof tag);
        }
        ready[static_cast<size_t>(chunk) % slots].store(chunk, std::memory_order_release);
      }
    });

  uint64_t sum = 0;
  for (size_t chunk = 0; chunk < chunks; ++chunk) {
    const size_t slot = chunk % slots;
    while (ready[slot].load(std::memory_order_acquire) != static_cast<int64_t>(chunk))
      std::this_thread::yield();
    const unsigned char* p = memory[slot].data();
    for (size_t i = 0; i < kRecordsPerChunk; ++i, p += bytes) {
      int32_t tag;
      std::memcpy(&tag, p, sizeof tag);
      sum += static_cast<uint64_t>(tag);
    }
    taken.store(static_cast<int64_t>(chunk + 1), std::memory_order_release);
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  for (std::thread& thread : threads)
    thread.join();
  checksum = sum;
  return seconds;
}

} // namespace

int main(int argc, char** argv) {
  const size_t records = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 15400000;
  const size_t bytes = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 24;
  const unsigned workers = argc > 3 ? static_cast<unsigned>(std::atoi(argv[3])) : 12;
  const int repeats = argc > 4 ? std::max(1, std::atoi(argv[4])) : 5;
  if (records == 0 || bytes < 8 || bytes > 256 || workers == 0 || workers > 256) {
    std::fprintf(stderr, "usage: qxas_handoff_floor [records [bytes 8-256 [workers [repeats]]]]\n");
    return 2;
  }
  double best = 1e30;
  uint64_t checksum = 0;
  for (int r = 0; r < repeats; ++r)
    best = std::min(best, takeAll(records, bytes, workers, checksum));
  const size_t chunks = (records + kRecordsPerChunk - 1) / kRecordsPerChunk;
  const double total = double(chunks * kRecordsPerChunk);
  std::printf("%.0f records of %zu bytes from %u workers: %.4f s, %.2f ns a record, %.1f GB/s "
              "(checksum %llu)\n",
              total, bytes, workers, best, best * 1e9 / total, total * double(bytes) / best / 1e9,
              static_cast<unsigned long long>(checksum));
  return 0;
}
