#include "qx_pool.h"

namespace {

// Bytes per chunk: large enough that carving is nearly always a pointer bump,
// small enough that a short run does not touch much memory.
constexpr size_t kChunkSize = 256 * 1024;

} // namespace

SmallPool::~SmallPool() {
  while (chunks_) {
    FreeBlock* next = chunks_->next;
    ::operator delete(chunks_, kChunkSize);
    chunks_ = next;
  }
}

void* SmallPool::carve(size_t size) {
  const size_t rounded = classOf(size) * kGrain;
  if (static_cast<size_t>(chunkEnd_ - chunkNext_) < rounded) {
    // The tail of the old chunk is too short for this class; it stays unused.
    char* chunk = static_cast<char*>(::operator new(kChunkSize));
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
