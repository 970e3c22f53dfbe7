// Memory for the small objects made per operand and per line (expression
// nodes, operands, data items, commands). Blocks of one size class are carved
// from large chunks and recycled through a free list, so they cost no malloc
// header and no search, and neighbours made together stay together.
//
// A pool is used by one thread at a time. The process's pool serves the
// assembler's thread (a helper thread maps and faults in its next chunk
// ahead of need; it shares nothing but that); another thread that makes or
// frees pooled objects first takes a pool of its own with a ThreadScope. A
// block may be freed on another thread than the one that made it: it then
// joins that thread's pool. The process's pool keeps its chunks to the end
// of the run. Under AddressSanitizer the pool steps aside and every block is
// an ordinary allocation, so use-after-free is still caught.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define QX_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QX_POOL_DISABLED 1
#endif
#endif

class SmallPool {
public:
  // Blocks of up to this many bytes come from the pool; larger ones from the
  // system.
  static constexpr size_t kMaxBlock = 256;
  // Bytes per chunk, which is also the chunk's alignment: one huge page of
  // the usual size, so that where the system backs the chunk with one, a
  // whole chunk costs one page fault instead of 512.
  static constexpr size_t kChunkSize = 2 * 1024 * 1024;

  // Chunks of chunkSize bytes (a multiple of the page size); only chunks of
  // kChunkSize are fetched ahead and may be advised to be huge pages (see
  // hugePagesWithoutStall).
  explicit constexpr SmallPool(size_t chunkSize = kChunkSize) : chunkSize_(chunkSize) {}
  SmallPool(const SmallPool&) = delete;
  SmallPool& operator=(const SmallPool&) = delete;
  // Returns the chunks to the system: every block must be given back first.
  ~SmallPool();

  // A block of `size` bytes, 8-aligned, from this pool.
  void* take(size_t size) {
    if (size > kMaxBlock || size == 0)
      return ::operator new(size);
    FreeBlock*& head = freeList_[classOf(size)];
    if (FreeBlock* block = head) {
      head = block->next;
      return block;
    }
    return carve(size);
  }
  // Gives back a block of this pool; `size` is the size it was taken with.
  void give(void* p, size_t size) noexcept {
    if (!p)
      return;
    if (size > kMaxBlock || size == 0) {
      ::operator delete(p, size);
      return;
    }
    FreeBlock* block = static_cast<FreeBlock*>(p);
    FreeBlock*& head = freeList_[classOf(size)];
    block->next = head;
    head = block;
  }

  // The process's pool. It is never destroyed, so that objects held by
  // static variables can still be released at exit.
  static SmallPool& process();
  // Whether a pool of full-size chunks may fault in its next chunk on a
  // thread of its own (the default); off, the process starts no thread for
  // its pools. Set before the second chunk is needed.
  static void setFeederAllowed(bool allowed) { feederAllowed_ = allowed; }
  // Whether chunks are advised to be huge pages: only where the system
  // never makes a fault wait to compact memory for one.
  static bool hugePagesWithoutStall();
  // The chunk the feeder holds ready goes back to the system: for when few
  // objects are made any more. The feeder prepares the next one only once
  // a pool has taken a chunk from it again.
  static void dropSpareChunk();

  // The pool of the calling thread, which the helpers below use: its
  // ThreadScope's, or the process's.
  static SmallPool& current() { return threadPool_ ? *threadPool_ : process(); }
  // Whether the calling thread is inside a ThreadScope.
  static bool hasThreadScope() { return threadPool_ != nullptr; }

  // While it lives, the thread that made it allocates from a pool of its
  // own. The blocks it made may outlive it (they belong to objects handed
  // to other threads): the pool is never destroyed but kept for the next
  // thread's scope, so a pool is never used by two threads at once and
  // their number stays that of the threads that ever ran together.
  class ThreadScope {
  public:
    ThreadScope();
    ~ThreadScope();
    ThreadScope(const ThreadScope&) = delete;
    ThreadScope& operator=(const ThreadScope&) = delete;

  private:
    SmallPool* previous_;
  };

  static void* allocate(size_t size) {
#ifdef QX_POOL_DISABLED
    return ::operator new(size);
#else
    return current().take(size);
#endif
  }
  static void deallocate(void* p, size_t size) noexcept {
#ifdef QX_POOL_DISABLED
    ::operator delete(p, size);
#else
    current().give(p, size);
#endif
  }

private:
  struct FreeBlock {
    FreeBlock* next;
  };
  static constexpr size_t kGrain = 8; // every object here is at most 8-aligned
  static constexpr size_t classOf(size_t size) { return (size + kGrain - 1) / kGrain; }

  // A new block of the size's class from the current chunk, starting a new
  // chunk when it is used up.
  void* carve(size_t size);
  // Makes room for a block of `rounded` bytes at chunkNext_: past the feed
  // mark, or in a new chunk.
  __attribute__((noinline)) void refill(size_t rounded);
  // A fresh zero-filled chunk of kChunkSize bytes, aligned to its size.
  static char* mapChunk();
  // The chunk size of the pools of ThreadScopes: such a thread makes few
  // objects, so a small chunk keeps its memory small.
  static constexpr size_t kThreadChunkSize = 64 * 1024;
  static inline thread_local SmallPool* threadPool_ = nullptr;
  // The storage of the process's pool: initialised before any code of the
  // program runs (the constructor is constant), so that it needs no check
  // on each use and no static object can reach it unmade, and never
  // destroyed (the union's destructor leaves it alone).
  union ProcessPool;
  static ProcessPool processPool_;
  static inline bool feederAllowed_ = true;

  FreeBlock* freeList_[kMaxBlock / kGrain + 1] = {};
  const size_t chunkSize_;
  // The feeder is asked for the next chunk when this much of the current
  // one is left.
  static constexpr size_t kFeedAhead = 256 * 1024;

  FreeBlock* chunks_ = nullptr; // every chunk, linked through its first word
  char* chunkNext_ = nullptr;
  char* chunkEnd_ = nullptr;
  // Where carving stops to look: the end of the chunk, or before it the mark
  // where the feeder is asked for the next one.
  char* carveEnd_ = nullptr;
};

union SmallPool::ProcessPool {
  constexpr ProcessPool() : pool() {}
  ~ProcessPool() {}
  SmallPool pool;
};
inline SmallPool::ProcessPool SmallPool::processPool_;
inline SmallPool& SmallPool::process() { return processPool_.pool; }

// A standard allocator over SmallPool, for std::allocate_shared and
// containers of small nodes.
template <class T> class PoolAllocator {
public:
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}

  T* allocate(size_t n) { return static_cast<T*>(SmallPool::allocate(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { SmallPool::deallocate(p, n * sizeof(T)); }

  template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
  template <class U> bool operator!=(const PoolAllocator<U>&) const noexcept { return false; }
};

// A new T in pool storage (object and count in one block), shared by the
// returned handle.
template <class T, class... Args> std::shared_ptr<T> MakePooledShared(Args&&... args) {
  return std::allocate_shared<T>(PoolAllocator<T>(), std::forward<Args>(args)...);
}

// Gives a class (and the classes derived from it) pool storage for `new` and
// `delete`. The class needs a virtual destructor when objects are deleted
// through a base pointer: the sized delete then receives the object's own
// size.
#define QX_POOL_ALLOCATED                                                                          \
  static void* operator new(size_t size) { return SmallPool::allocate(size); }                     \
  static void operator delete(void* p, size_t size) noexcept { SmallPool::deallocate(p, size); }
