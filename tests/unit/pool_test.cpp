#include "qx_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Blocks of mixed sizes, filled with a pattern of their own, must neither
// overlap nor lose their contents when other blocks come and go.
TEST(SmallPool, BlocksAreDisjointAlignedAndKeepTheirBytes) {
  SmallPool pool; // an own pool, so that the test runs the pool's code in every build
  struct Block {
    unsigned char* p;
    size_t size;
    unsigned char fill;
  };
  std::vector<Block> blocks;
  const size_t sizes[] = {1, 8, 13, 48, 64, 72, 256, 257, 4096};
  for (int round = 0; round < 200; ++round)
    for (size_t size : sizes) {
      auto* p = static_cast<unsigned char*>(pool.take(size));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(p) % 8, 0u) << size;
      const auto fill = static_cast<unsigned char>(blocks.size());
      std::memset(p, fill, size);
      blocks.push_back({p, size, fill});
    }
  // Free every other block, then allocate again: reused blocks must not
  // overlap the ones still held.
  std::vector<Block> kept;
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % 2)
      pool.give(blocks[i].p, blocks[i].size);
    else
      kept.push_back(blocks[i]);
  }
  for (size_t i = 0; i < 300; ++i) {
    const size_t size = sizes[i % std::size(sizes)];
    auto* p = static_cast<unsigned char*>(pool.take(size));
    std::memset(p, 0xEE, size);
    kept.push_back({p, size, 0xEE});
  }
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
  for (const Block& b : kept) {
    for (size_t j = 0; j < b.size; ++j)
      ASSERT_EQ(b.p[j], b.fill);
    ranges.emplace_back(reinterpret_cast<uintptr_t>(b.p),
                        reinterpret_cast<uintptr_t>(b.p) + b.size);
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i)
    EXPECT_LE(ranges[i - 1].second, ranges[i].first);
  for (const Block& b : kept)
    pool.give(b.p, b.size);
}

// Enough blocks for several chunks: the ones carved from a new chunk must
// not overlap those of the chunks before, and each one keeps its bytes.
TEST(SmallPool, BlocksFromSeveralChunksStayApart) {
  SmallPool pool;
  const size_t sizes[] = {256, 8, 200}; // the last leaves a chunk tail too short for it
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  size_t total = 0;
  while (total < 3 * SmallPool::kChunkSize) {
    const size_t size = sizes[blocks.size() % std::size(sizes)];
    auto* p = static_cast<unsigned char*>(pool.take(size));
    std::memset(p, static_cast<unsigned char>(blocks.size()), size);
    blocks.emplace_back(p, size);
    total += size;
  }
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
  for (size_t i = 0; i < blocks.size(); ++i) {
    const auto [p, size] = blocks[i];
    for (size_t j = 0; j < size; ++j)
      ASSERT_EQ(p[j], static_cast<unsigned char>(i)) << "block " << i;
    ranges.emplace_back(reinterpret_cast<uintptr_t>(p), reinterpret_cast<uintptr_t>(p) + size);
  }
  std::sort(ranges.begin(), ranges.end());
  for (size_t i = 1; i < ranges.size(); ++i)
    ASSERT_LE(ranges[i - 1].second, ranges[i].first);
  for (const auto& [p, size] : blocks)
    pool.give(p, size);
}

struct Counted {
  QX_POOL_ALLOCATED
  explicit Counted(int& live_) : live(live_) { ++live; }
  virtual ~Counted() { --live; }
  int& live;
};
struct Bigger : Counted {
  using Counted::Counted;
  char payload[40] = {};
};

TEST(SmallPool, SharedAndOwnedObjectsAreDestroyed) {
  int live = 0;
  {
    std::shared_ptr<Counted> shared = MakePooledShared<Bigger>(live);
    std::shared_ptr<Counted> copy = shared;
    std::unique_ptr<Counted> owned(new Bigger(live)); // deleted through the base
    EXPECT_EQ(live, 2);
    shared.reset();
    EXPECT_EQ(live, 2);
  }
  EXPECT_EQ(live, 0);
}

} // namespace
