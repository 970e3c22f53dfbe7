// Interned identifiers. Each distinct spelling has exactly one Word, so names
// are compared and hashed by pointer. Words also carry their interning index,
// which gives containers keyed by Word a reproducible order.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class Word {
public:
  Word(std::string lexeme, uint32_t index) : index_(index), lexeme_(std::move(lexeme)) {}
  Word(const Word&) = delete;
  Word& operator=(const Word&) = delete;

  std::string lexeme() const { return lexeme_; }
  // The spelling without a copy, for hot paths.
  const std::string& text() const { return lexeme_; }
  // Position in interning order, from 0.
  uint32_t index() const { return index_; }
  std::ostream& print(std::ostream& out) const { return out << lexeme_; }

  // A byte kept with the word for the one table of the run that keeps
  // something per name (the symbol table), read where the word is read
  // anyway; 0 until that table sets it. Only the assembler's thread writes
  // it.
  uint8_t mark() const { return mark_; }
  void setMark(uint8_t mark) const { mark_ = mark; }

private:
  friend class WordMap;
  const uint32_t index_;     // first, as the most read
  mutable uint8_t mark_ = 0; // in the room before lexeme_
  const std::string lexeme_;
};

// Words are owned by their WordMap and live as long as it does; every holder
// of a WordPtr is destroyed before the map (it is the run's first table).
using WordPtr = const Word*;

// The interning index of a word is the order in which the assembler first
// used the spelling. A map belongs to one thread.
class WordMap {
public:
  WordMap();
  WordMap(const WordMap&) = delete;
  WordMap& operator=(const WordMap&) = delete;

  // The Word of the spelling, made on first use; never fails.
  WordPtr get(std::string_view lexeme) { return get(lexeme, hash(lexeme)); }
  // The same, with the spelling's hash(), for a caller that has it already.
  WordPtr get(std::string_view lexeme, uint32_t hash);
  // Whether the spelling has been interned; asking does not intern.
  bool exist(std::string_view lexeme) const;
  // Debugging dump: "spelling -> identity" per entry, in interning order.
  std::ostream& print(std::ostream& out) const;
  // The number of words: every index is below it.
  size_t size() const { return byIndex_.size(); }

  // The hash the map files a spelling under: eight bytes per step.
  static uint32_t hash(std::string_view lexeme) {
    return hash(lexeme.data(), lexeme.size(), lexeme.data());
  }
  // hash() of the n bytes at p, where every byte before `readable` may be
  // read: the last part of up to seven bytes is then loaded as one word and
  // masked, instead of byte by byte.
  static uint32_t hash(const char* p, size_t n, const char* readable) {
    uint64_t h = 0x9E3779B97F4A7C15ull ^ n;
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      h = (h ^ v) * 0xFF51AFD7ED558CCDull;
      h ^= h >> 32;
    }
    uint64_t tail = 0;
    if (n != 0) {
      if (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ && readable - p >= 8) {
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
  // The slot of the spelling, or the empty slot where it would go.
  size_t find(std::string_view lexeme, uint32_t hash) const;
  void grow();

  std::deque<Word> words_;  // stable addresses, in interning order
  std::vector<Slot> slots_; // a power of two in size, at most three quarters full
  std::vector<const Word*> byIndex_; // the words, by index
};

// Hash and order by interning index, for maps keyed by Word.
struct WordHash {
  size_t operator()(WordPtr w) const noexcept { return w->index(); }
};
