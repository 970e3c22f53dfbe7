#include "qx_word_map.h"

#include <cassert>

namespace {

constexpr size_t kInitialSlots = 64; // per shard; a power of two

} // namespace

WordMap::WordMap() : shards_(new Shard[size_t(1) << kShardBits]) {
  for (size_t i = 0; i < (size_t(1) << kShardBits); ++i)
    shards_[i].slots.resize(kInitialSlots);
}

size_t WordMap::Shard::find(std::string_view lexeme, uint32_t hash) const {
  const size_t mask = slots.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots[i];
    if (!slot.word || (slot.hash == hash && slot.word->text() == lexeme))
      return i;
  }
}

void WordMap::Shard::grow() {
  std::vector<Slot> old(slots.size() * 2);
  old.swap(slots);
  const size_t mask = slots.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.word)
      continue;
    size_t i = slot.hash & mask;
    while (slots[i].word)
      i = (i + 1) & mask;
    slots[i] = slot;
  }
}

WordPtr WordMap::getUnpublished(std::string_view lexeme, uint32_t hash) {
  Shard& shard = shardOf(hash);
  std::unique_lock<std::mutex> lock(shard.mutex, std::defer_lock);
  if (shared_.load(std::memory_order_relaxed))
    lock.lock();
  size_t i = shard.find(lexeme, hash);
  if (shard.slots[i].word)
    return shard.slots[i].word;
  // At most three quarters full: the stored hashes settle nearly every
  // mismatch of a probe without reading its word.
  if (4 * (shard.words.size() + 1) > 3 * shard.slots.size()) {
    shard.grow();
    i = shard.find(lexeme, hash);
  }
  Word& w = shard.words.emplace_back(std::string(lexeme), Word::kUNPUBLISHED);
  shard.slots[i] = Slot{&w, hash};
  return &w;
}

void WordMap::assignIndex(Word* word) {
  assert(byIndex_.size() < Word::kUNPUBLISHED && "too many words");
  word->index_ = static_cast<uint32_t>(byIndex_.size());
  byIndex_.push_back(word);
}

bool WordMap::exist(std::string_view lexeme) const {
  const uint32_t h = hash(lexeme);
  const Shard& shard = shardOf(h);
  std::unique_lock<std::mutex> lock(const_cast<std::mutex&>(shard.mutex), std::defer_lock);
  if (shared_.load(std::memory_order_relaxed))
    lock.lock();
  const Word* word = shard.slots[shard.find(lexeme, h)].word;
  return word && word->isPublished();
}

std::ostream& WordMap::print(std::ostream& out) const {
  for (const Word* w : byIndex_)
    out << w->text() << " -> " << static_cast<const void*>(w) << '\n';
  return out;
}
