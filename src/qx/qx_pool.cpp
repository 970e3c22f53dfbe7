#include "qx_pool.h"

#include <sys/mman.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Prepares the next chunk on a thread of its own: maps it and touches every
// page, so that the system's zero-filling of fresh memory (a large part of a
// big run) happens beside the assembler instead of inside its page faults.
// The pool itself stays single-threaded: only the finished chunk crosses
// over, under the mutex, once per chunk.
class ChunkFeeder {
public:
  using MapFunction = char* (*)();

  // The process's feeder; null when no thread can be started, in which case
  // the pool maps every chunk itself.
  static ChunkFeeder* get(MapFunction map) {
    static ChunkFeeder* feeder = start(map);
    return feeder;
  }
  // The feeder if one was started, else null.
  static ChunkFeeder* started() { return started_.load(std::memory_order_acquire); }

  // The prepared chunk, or null when none is ready.
  char* take() {
    std::lock_guard<std::mutex> lock(mutex_);
    char* chunk = ready_;
    ready_ = nullptr;
    return chunk;
  }

  // Starts on the next chunk unless one is ready or under way.
  void request() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (ready_)
      return;
    wanted_ = true;
    dropping_ = false;
    wake_.notify_one();
  }

  // The prepared chunk, or the one being prepared, goes back to the system,
  // and no other is prepared until the next request().
  void drop() {
    char* chunk = nullptr;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      chunk = ready_;
      ready_ = nullptr;
      wanted_ = false;
      dropping_ = true;
    }
    if (chunk)
      munmap(chunk, SmallPool::kChunkSize);
  }

private:
  explicit ChunkFeeder(MapFunction map) : map_(map) {}

  static ChunkFeeder* start(MapFunction map) {
    // Never destroyed, like the pool: the thread sleeps on it until exit.
    auto* feeder = new ChunkFeeder(map);
    try {
      std::thread(&ChunkFeeder::run, feeder).detach();
    } catch (const std::system_error&) {
      delete feeder;
      return nullptr;
    }
    started_.store(feeder, std::memory_order_release);
    return feeder;
  }

  void run() {
    for (;;) {
      {
        std::unique_lock<std::mutex> lock(mutex_);
        // A chunk still unclaimed is kept until take() claims it.
        wake_.wait(lock, [this] { return wanted_ && !ready_; });
        wanted_ = false;
      }
      char* chunk = nullptr;
      try {
        chunk = map_();
      } catch (const std::bad_alloc&) {
        continue; // the pool will try itself, and report the failure
      }
      // One write per small page faults the chunk in; where it is backed
      // by a huge page the first write does it all and the rest are hits.
      for (size_t at = 0; at < SmallPool::kChunkSize; at += 4096)
        static_cast<volatile char*>(chunk)[at] = 0;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!dropping_) {
          ready_ = chunk; // the slot is free: see the wait above
          continue;
        }
      }
      munmap(chunk, SmallPool::kChunkSize); // dropped while being prepared
    }
  }

  static inline std::atomic<ChunkFeeder*> started_{nullptr};
  const MapFunction map_;
  std::mutex mutex_;
  std::condition_variable wake_;
  char* ready_ = nullptr;
  bool wanted_ = false;
  bool dropping_ = false; // since drop(), until the next request()
};

} // namespace

char* SmallPool::mapChunk() {
  // Twice the size, then the ends outside the aligned middle go back: an
  // aligned range is what the system can back with a huge page.
  void* mapped = mmap(nullptr, 2 * kChunkSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED)
    throw std::bad_alloc();
  char* base = static_cast<char*>(mapped);
  const uintptr_t at = reinterpret_cast<uintptr_t>(base);
  const size_t head = ((at + kChunkSize - 1) & ~uintptr_t(kChunkSize - 1)) - at;
  char* chunk = base + head;
  if (head != 0)
    munmap(base, head);
  munmap(chunk + kChunkSize, kChunkSize - head);
#ifdef MADV_HUGEPAGE
  // Only advice: where huge pages are off or unknown the chunk stays in
  // ordinary pages, which is just slower to fault in.
  if (hugePagesWithoutStall())
    madvise(chunk, kChunkSize, MADV_HUGEPAGE);
#endif
  return chunk;
}

bool SmallPool::hugePagesWithoutStall() {
  // Where the system compacts memory on the fault itself for an advised
  // range ("always", "madvise", "defer+madvise"), a fault on a fragmented
  // machine, the usual state of one that has been building for a while,
  // waits for the compaction: measured here, a run of a few hundred chunks
  // then spends two to four times the system time of ordinary pages, and
  // only on an unfragmented machine a quarter of it. With "defer" or
  // "never" the fault takes a huge page only when one is free, and never
  // waits.
  static const bool without = [] {
    std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/defrag", "r");
    if (!file)
      return false;
    char text[128] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    text[n] = 0;
    // The policy in force is the one in brackets.
    return std::strstr(text, "[defer]") != nullptr || std::strstr(text, "[never]") != nullptr;
  }();
  return without;
}

void SmallPool::dropSpareChunk() {
  if (ChunkFeeder* feeder = ChunkFeeder::started())
    feeder->drop();
}

SmallPool::~SmallPool() {
  while (chunks_) {
    FreeBlock* next = chunks_->next;
    munmap(chunks_, chunkSize_);
    chunks_ = next;
  }
}

namespace {

// The pools of ended ThreadScopes, for the next ones.
std::mutex& idlePoolsMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}
std::vector<SmallPool*>& idlePools() {
  static auto* pools = new std::vector<SmallPool*>;
  return *pools;
}

} // namespace

SmallPool::ThreadScope::ThreadScope() : previous_(threadPool_) {
  SmallPool* pool = nullptr;
  {
    std::lock_guard<std::mutex> lock(idlePoolsMutex());
    if (!idlePools().empty()) {
      pool = idlePools().back();
      idlePools().pop_back();
    }
  }
  threadPool_ = pool ? pool : new SmallPool(kThreadChunkSize);
}

SmallPool::ThreadScope::~ThreadScope() {
  SmallPool* pool = threadPool_;
  threadPool_ = previous_;
  std::lock_guard<std::mutex> lock(idlePoolsMutex());
  try {
    idlePools().push_back(pool);
  } catch (const std::bad_alloc&) {
    // Not kept for reuse: its blocks stay valid all the same.
  }
}

void* SmallPool::carve(size_t size) {
  const size_t rounded = classOf(size) * kGrain;
  if (static_cast<size_t>(carveEnd_ - chunkNext_) < rounded)
    refill(rounded);
  void* block = chunkNext_;
  chunkNext_ += rounded;
  return block;
}

void SmallPool::refill(size_t rounded) {
  if (carveEnd_ != chunkEnd_) {
    // The feed mark: a chunk prepared ahead is held only for the last part
    // of the current one, so that it adds to the run's peak rarely, not
    // always; the part is far more than the feeder needs to have it ready
    // in time.
    carveEnd_ = chunkEnd_;
    if (feederAllowed_)
      if (ChunkFeeder* feeder = ChunkFeeder::get(&SmallPool::mapChunk))
        feeder->request();
    if (static_cast<size_t>(carveEnd_ - chunkNext_) >= rounded)
      return;
  }
  // The tail of the old chunk is too short for this class; it stays unused.
  char* chunk = nullptr;
  // Where the feeder is asked for the next chunk: not in the first one, as
  // a small run needs no more, and no thread.
  size_t feedAhead = 0;
  if (chunkSize_ == kChunkSize) {
    if (chunks_ && feederAllowed_)
      if (ChunkFeeder* feeder = ChunkFeeder::get(&SmallPool::mapChunk))
        chunk = feeder->take();
    if (!chunk)
      chunk = mapChunk();
    if (chunks_)
      feedAhead = kFeedAhead;
  } else {
    void* mapped =
        mmap(nullptr, chunkSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
      throw std::bad_alloc();
    chunk = static_cast<char*>(mapped);
  }
  FreeBlock* link = reinterpret_cast<FreeBlock*>(chunk);
  link->next = chunks_;
  chunks_ = link;
  chunkNext_ = chunk + kGrain;
  chunkEnd_ = chunk + chunkSize_;
  carveEnd_ = chunkEnd_ - feedAhead;
}
