// Symbols and the run's symbol table. A symbol holds no number: it holds its
// successive definitions as expressions, so a reference made before a .set
// keeps meaning the old value (it records the definition index current when
// it was parsed), plus an optional size.
//
// Ownership: the table holds symbols by std::shared_ptr, so a directive can
// keep one while it works; definitions and the size are owned by the symbol.
#pragma once

#include "qx_word_map.h"
#include "qxas_expression.h"
#include "qxas_type.h"

#include <atomic>
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Symbol {
public:
  explicit Symbol(WordPtr name);
  Symbol(const Symbol&) = delete;
  Symbol& operator=(const Symbol&) = delete;

  WordPtr name() const { return mName; }
  const std::string& strName() const { return mName->text(); }

  // A definition that may not be replaced: label, .equiv, section symbol,
  // common or .lcomm/.comm object.
  bool isConstant() const { return mIsConstant; }
  void setIsConstant(bool value) { mIsConstant = value; }
  // A relocation names the symbol.
  // Section images are filled on several threads, each marking the symbols
  // its relocations name: the flag may be set from any of them.
  bool isReferenced() const { return mIsReferenced.load(std::memory_order_relaxed); }
  void setIsReferenced(bool value) { mIsReferenced.store(value, std::memory_order_relaxed); }
  SymbolBind bind() const { return mBind; }
  void setBind(SymbolBind bind) { mBind = bind; }
  SymbolType type() const { return mType; }
  void setType(SymbolType type) { mType = type; }

  // The current (last) definition; null when it does not exist yet.
  Expression* value() const;
  // The definition at index, which may be null; index <= valueIndex().
  Expression* value(uint64_t index) const;
  // Index of the current definition: what a reference parsed now records.
  uint64_t valueIndex() const { return moreCount(); }
  // Fills the current definition when it is empty, else appends a new one.
  // Earlier definitions never change.
  void setValue(ExpressionPtr expression);

  Expression* size() const { return mSize.get(); }
  void setSize(ExpressionPtr size) { mSize = std::move(size); }

  // Left out of the object file: a ".L" name, local binding, and no
  // relocation naming it.
  bool isLocal() const;

private:
  size_t moreCount() const { return mMoreValues ? mMoreValues->size() : 0; }

  const WordPtr mName;
  bool mIsConstant = false;
  std::atomic<bool> mIsReferenced{false};
  SymbolBind mBind = sbNONE;
  SymbolType mType = SymbolType::stNONE;
  // Definition 0 is held apart: most symbols are defined once, and this
  // spares them a list, which is made with the second definition (a symbol
  // is small: there is one per label). Definitions 1.. follow in mMoreValues.
  // Only the last definition may be empty.
  ExpressionPtr mFirstValue;
  std::unique_ptr<std::vector<ExpressionPtr>> mMoreValues;
  ExpressionPtr mSize;
};

using SymbolPtr = std::shared_ptr<Symbol>;

// Every name used as a symbol, in the order the names were first mentioned,
// so that the same source always gives the same table. Lookup goes straight
// through the Word's interning index: nearly every identifier of a source is
// a symbol, so a dense slot table beats hashing and allocates nothing per
// symbol. All names of one table come from one WordMap.
class Symtab {
public:
  // Yields each Symbol in order of creation; the end iterator holds no table
  // and may not be dereferenced.
  class iterator {
  public:
    iterator() = default;
    explicit iterator(const std::vector<SymbolPtr>* symbols);
    Symbol& operator*() const;
    Symbol* operator->() const { return &**this; }
    // The shared handle of the current symbol.
    const SymbolPtr& ptr() const;
    iterator& operator++();
    bool operator==(const iterator& other) const;
    bool operator!=(const iterator& other) const { return !(*this == other); }

  private:
    const std::vector<SymbolPtr>* symbols_ = nullptr;
    size_t pos_ = 0;
  };
  using const_iterator = iterator;

  Symtab() = default;
  // Clears the marks it left on the names of its symbols.
  ~Symtab();
  Symtab(const Symtab&) = delete;
  Symtab& operator=(const Symtab&) = delete;

  // The symbol of that name, created on first mention. The reference is
  // valid until the next symbol is created: copy it to keep it.
  const SymbolPtr& getSymbol(WordPtr name);
  // The symbol, or null; never creates. Valid as getSymbol's.
  const SymbolPtr& getExistingSymbol(WordPtr name) const;
  // The same symbols without their handles, for hot paths: one load less
  // between a name and its symbol.
  Symbol& symbol(WordPtr name) {
    const uint32_t index = name->index();
    if (index < mByWord.size())
      if (Symbol* found = mByWord[index])
        return *found;
    return *getSymbol(name);
  }
  // getSymbol(name)->valueIndex() for the parser's references, without
  // reading the symbol when the name's mark says it has one definition at
  // most (nearly every label): the mark is in the word, which the lexer has
  // just read. One table per word map is live at a time.
  uint64_t valueIndexOf(WordPtr name) {
    if (name->mark() == kNameHasSymbol) {
      assert(find(name) && find(name)->valueIndex() == 0 && "stale name mark");
      return 0;
    }
    return symbol(name).valueIndex();
  }
  // The marks a table leaves on the names of its symbols (Word::mark).
  static constexpr uint8_t kNameHasSymbol = 1;      // the symbol has definition 0 only
  static constexpr uint8_t kNameHasDefinitions = 2; // the symbol has more than one
  Symbol* find(WordPtr name) const {
    const uint32_t index = name->index();
    return index < mByWord.size() ? mByWord[index] : nullptr;
  }
  size_t size() const { return mOrder.size(); }
  // Symbols a thread takes at a time where walks over the table are shared
  // among threads.
  static constexpr size_t kSymbolsPerRun = 8192;
  // The symbol made index-th (from 0); index < size().
  Symbol& at(size_t index) const { return *mOrder[index]; }
  // For a caller that will find() the name soon: fetches its entry into
  // the cache.
  void prefetchEntry(WordPtr name) const {
    const uint32_t index = name->index();
    if (index < mByWord.size())
      __builtin_prefetch(&mByWord[index]);
  }

  iterator begin() const { return iterator(&mOrder); }
  iterator end() const { return iterator(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

private:
  static constexpr uint32_t NO_SYMBOL = ~uint32_t(0);
  uint32_t slotOf(WordPtr name) const;

  std::vector<SymbolPtr> mOrder; // order of creation
  std::vector<uint32_t> mSymMap; // Word index -> position in mOrder, or NO_SYMBOL
  std::vector<Symbol*> mByWord;  // Word index -> the symbol, or null
};

// The symbol of a name the caller knows to exist (every name in an
// expression was created by parsing it); a missing one is an internal fault.
const SymbolPtr& getExistingSymbol(const Symtab& symtab, WordPtr name);
// Definition `index` of that existing symbol; may be null.
Expression* getExistingSymbolValue(const Symtab& symtab, WordPtr name, uint64_t index);
