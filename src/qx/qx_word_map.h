// Interned identifiers. Each distinct spelling has exactly one Word, so names
// are compared and hashed by pointer. Words also carry their interning index,
// which gives containers keyed by Word a reproducible order.
#pragma once

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class Word {
public:
  Word(std::string lexeme, uint32_t index) : index_(index), lexeme_(std::move(lexeme)) {}
  Word(const Word&) = delete;
  Word& operator=(const Word&) = delete;

  // Index of a word that has been made but not used yet (see WordMap).
  static constexpr uint32_t kUNPUBLISHED = UINT32_MAX;

  std::string lexeme() const { return lexeme_; }
  // The spelling without a copy, for hot paths.
  const std::string& text() const { return lexeme_; }
  // Position in interning order, from 0; only for a published word.
  uint32_t index() const {
    assert(isPublished() && "index of a word not used yet");
    return index_;
  }
  bool isPublished() const { return index_ != kUNPUBLISHED; }
  std::ostream& print(std::ostream& out) const { return out << lexeme_; }

  // A byte kept with the word for the one table of the run that keeps
  // something per name (the symbol table), read where the word is read
  // anyway; 0 until that table sets it. Only the assembler's thread writes
  // it.
  uint8_t mark() const { return mark_; }
  void setMark(uint8_t mark) const { mark_ = mark; }

private:
  friend class WordMap;
  uint32_t index_;           // set once, by WordMap::publish; first, as the most read
  mutable uint8_t mark_ = 0; // in the room before lexeme_
  const std::string lexeme_;
};

// Words are owned by their WordMap and live as long as it does; every holder
// of a WordPtr is destroyed before the map (it is the run's first table).
using WordPtr = const Word*;

// The interning index of a word is the order in which the assembler first
// used the spelling. The lexer's worker threads (see the lexer) intern words
// ahead of that use with getUnpublished(); the thread that runs the
// assembler gives a word its index when it first uses it, through get() or
// publish(), so the order is the same however far ahead the workers ran.
//
// While setShared(true), the table is safe for concurrent get() /
// getUnpublished() / exist(); publish(), size(), print() and index() belong
// to the assembler's thread.
class WordMap {
public:
  WordMap();
  WordMap(const WordMap&) = delete;
  WordMap& operator=(const WordMap&) = delete;

  // The Word of the spelling, made on first use and published; never fails.
  WordPtr get(std::string_view lexeme) { return get(lexeme, hash(lexeme)); }
  // The same, with the spelling's hash(), for a caller that has it already.
  WordPtr get(std::string_view lexeme, uint32_t hash) {
    return publish(getUnpublished(lexeme, hash));
  }
  // The Word of the spelling, made on first use but not published: for the
  // lexer's workers, whose tokens are used later.
  WordPtr getUnpublished(std::string_view lexeme, uint32_t hash);
  // Gives the word the next index when it has none yet; returns it.
  WordPtr publish(WordPtr word) {
    if (!word->isPublished())
      assignIndex(const_cast<Word*>(word));
    return word;
  }
  // Whether the spelling has been interned and used; asking does not intern.
  bool exist(std::string_view lexeme) const;
  // Debugging dump: "spelling -> identity" per entry, in interning order.
  std::ostream& print(std::ostream& out) const;
  // The number of published words: every index is below it.
  size_t size() const { return byIndex_.size(); }
  // Whether other threads may intern now: the table locks its shards only
  // then. Set by the thread that runs the assembler, while no other one
  // interns.
  void setShared(bool shared) { shared_.store(shared, std::memory_order_relaxed); }

  // The hash the map files a spelling under: eight bytes per step.
  static uint32_t hash(std::string_view lexeme) {
    const char* p = lexeme.data();
    size_t n = lexeme.size();
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      h = (h ^ v) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    uint64_t tail = 0;
    for (size_t i = 0; i < n; ++i)
      tail |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(h ^ (h >> 29));
  }
  // hash() of the n bytes at p, where every byte before `readable` may be
  // read: the last part of up to seven bytes is then loaded as one word and
  // masked, instead of byte by byte.
  static uint32_t hash(const char* p, size_t n, const char* readable) {
    if (__BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__)
      return hash(std::string_view(p, n));
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      h = (h ^ v) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    uint64_t tail = 0;
    if (n != 0) {
      if (readable - p >= 8) {
        std::memcpy(&tail, p, 8);
        tail &= ~uint64_t(0) >> (64 - 8 * n);
      } else {
        for (size_t i = 0; i < n; ++i)
          tail |= uint64_t(static_cast<unsigned char>(p[i])) << (8 * i);
      }
    }
    h = (h ^ tail) * 0xC4CEB9FE1A85EC53ull;
    return static_cast<uint32_t>(h ^ (h >> 29));
  }

private:
  // Open addressing with linear probing; a slot holds its word's hash so
  // that most mismatches are settled without touching the word.
  struct Slot {
    Word* word = nullptr;
    uint32_t hash = 0;
  };
  // The words are spread over shards by the high bits of their hash, each
  // with its own lock, so that workers interning at once seldom wait.
  struct Shard {
    std::mutex mutex;
    std::deque<Word> words;  // stable addresses
    std::vector<Slot> slots; // a power of two in size, at most three quarters full
    // The slot of the spelling, or the empty slot where it would go.
    size_t find(std::string_view lexeme, uint32_t hash) const;
    void grow();
  };
  static constexpr size_t kShardBits = 6;
  Shard& shardOf(uint32_t hash) { return shards_[hash >> (32 - kShardBits)]; }
  const Shard& shardOf(uint32_t hash) const { return shards_[hash >> (32 - kShardBits)]; }
  void assignIndex(Word* word);

  std::unique_ptr<Shard[]> shards_;
  std::atomic<bool> shared_{false};
  std::vector<const Word*> byIndex_; // published words, by index
};

// Hash and order by interning index, for maps keyed by Word.
struct WordHash {
  size_t operator()(WordPtr w) const noexcept { return w->index(); }
};
