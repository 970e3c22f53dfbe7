/*
 * Interns spellings through a probed slot table that points at words stored in a deque, whose
 * elements stay put as it grows. A lookup ends at the matching slot or at an empty one, and an
 * insertion fills that empty slot.
 */
#include "qx_word_map.h"

#include <cassert>

namespace {

constexpr size_t kInitialSlots = 1024; // a power of two

} // namespace

WordMap::WordMap() : slots_(kInitialSlots) {}

size_t WordMap::find(std::string_view lexeme, uint32_t hash) const {
  const size_t mask = slots_.size() - 1;
  // Terminates only because get() keeps a quarter of the slots empty.
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (!slot.word || (slot.hash == hash && slot.word->text() == lexeme))
      return i;
  }
}

void WordMap::grow() {
  std::vector<Slot> old(slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  // The words are distinct, so their stored hashes suffice to refile them and no spelling is
  // compared.
  for (const Slot& slot : old) {
    if (!slot.word)
      continue;
    size_t i = slot.hash & mask;
    while (slots_[i].word)
      i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

WordPtr WordMap::get(std::string_view lexeme, uint32_t hash) {
  size_t i = find(lexeme, hash);
  if (slots_[i].word)
    return slots_[i].word;
  // At most three quarters full: the stored hashes settle nearly every
  // mismatch of a probe without reading its word.
  if (4 * (words_.size() + 1) > 3 * slots_.size()) {
    grow();
    // Growing refiled every slot, so the earlier index is stale. With 1024 slots this happens on
    // adding word 769, as 4 * 769 = 3076 exceeds 3072.
    i = find(lexeme, hash);
  }
  assert(words_.size() < UINT32_MAX && "too many words");
  Word& w = words_.emplace_back(std::string(lexeme), static_cast<uint32_t>(words_.size()));
  slots_[i] = Slot{&w, hash};
  byIndex_.push_back(&w);
  return &w;
}

bool WordMap::exist(std::string_view lexeme) const {
  return slots_[find(lexeme, hash(lexeme))].word != nullptr;
}

std::ostream& WordMap::print(std::ostream& out) const {
  for (const Word* w : byIndex_)
    out << w->text() << " -> " << static_cast<const void*>(w) << '\n';
  return out;
}
