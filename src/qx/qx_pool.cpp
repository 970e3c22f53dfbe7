#include "qx_pool.h"

#include <sys/mman.h>

#include <cstdint>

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
  madvise(chunk, kChunkSize, MADV_HUGEPAGE);
#endif
  return chunk;
}

SmallPool::~SmallPool() {
  while (chunks_) {
    FreeBlock* next = chunks_->next;
    munmap(chunks_, kChunkSize);
    chunks_ = next;
  }
}

void* SmallPool::carve(size_t size) {
  const size_t rounded = classOf(size) * kGrain;
  if (static_cast<size_t>(chunkEnd_ - chunkNext_) < rounded) {
    // The tail of the old chunk is too short for this class; it stays unused.
    char* chunk = mapChunk();
    FreeBlock* link = reinterpret_cast<FreeBlock*>(chunk);
    link->next = chunks_;
    chunks_ = link;
    chunkNext_ = chunk + kGrain;
    chunkEnd_ = chunk + kChunkSize;
  }
  void* block = chunkNext_;
  chunkNext_ += rounded;
  return block;
}
