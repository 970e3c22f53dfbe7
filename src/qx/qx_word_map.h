// Interned identifiers. Each distinct spelling has exactly one Word, so names
// are compared and hashed by pointer. Words also carry their interning index,
// which gives containers keyed by Word a reproducible order.
#pragma once

#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>


class Word {
public:
  Word(std::string lexeme, uint32_t index) : lexeme_(std::move(lexeme)), index_(index) {}
  Word(const Word&) = delete;
  Word& operator=(const Word&) = delete;

  std::string lexeme() const { return lexeme_; }
  // The spelling without a copy, for hot paths.
  const std::string& text() const { return lexeme_; }
  // Position in interning order, from 0.
  uint32_t index() const { return index_; }
  std::ostream& print(std::ostream& out) const { return out << lexeme_; }

private:
  const std::string lexeme_;
  const uint32_t index_;
};

// Words are owned by their WordMap and live as long as it does; every holder
// of a WordPtr is destroyed before the map (it is the run's first table).
using WordPtr = const Word*;

class WordMap {
public:
  WordMap() = default;
  WordMap(const WordMap&) = delete;
  WordMap& operator=(const WordMap&) = delete;

  // The Word of the spelling, made on first use; never fails.
  WordPtr get(std::string_view lexeme);
  // Whether the spelling has been interned; asking does not intern.
  bool exist(std::string_view lexeme) const;
  // Debugging dump: "spelling -> identity" per entry.
  std::ostream& print(std::ostream& out) const;
  size_t size() const { return words_.size(); }

private:
  std::deque<Word> words_; // stable addresses; keys of word_ view into them
  std::unordered_map<std::string_view, Word*> word_;
};

// Hash and order by interning index, for maps keyed by Word.
struct WordHash {
  size_t operator()(WordPtr w) const noexcept { return w->index(); }
};

