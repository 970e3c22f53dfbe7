#include "qxas_symbol.h"

#include <algorithm>
#include <cassert>

// Symbol

Symbol::Symbol(WordPtr name) : mName(name) { assert(name && "null pointer symbol name"); }

Expression* Symbol::value() const {
  return moreCount() == 0 ? mFirstValue.get() : mMoreValues->back().get();
}

Expression* Symbol::value(uint64_t index) const {
  assert(index <= moreCount() && "invalid index for symbol value");
  if (index == 0)
    return mFirstValue.get();
  return index <= moreCount() ? (*mMoreValues)[index - 1].get() : nullptr;
}

void Symbol::setValue(ExpressionPtr expression) {
  assert(expression && "invalid expression for symbol value");
  if (moreCount() == 0 && !mFirstValue) {
    mFirstValue = std::move(expression);
  } else if (moreCount() != 0 && !mMoreValues->back()) {
    mMoreValues->back() = std::move(expression);
  } else {
    if (!mMoreValues)
      mMoreValues = std::make_unique<std::vector<ExpressionPtr>>();
    mMoreValues->push_back(std::move(expression));
    mName->setMark(Symtab::kNameHasDefinitions);
  }
}

bool Symbol::isLocal() const {
  return !mIsReferenced && mBind == sbLOCAL && mName->text().compare(0, 2, ".L") == 0;
}

// Symtab

Symtab::iterator::iterator(const std::vector<SymbolPtr>* symbols)
    : symbols_(symbols->empty() ? nullptr : symbols) {}

Symbol& Symtab::iterator::operator*() const { return *ptr(); }

const SymbolPtr& Symtab::iterator::ptr() const {
  assert(symbols_ && "dereference null pointer");
  return (*symbols_)[pos_];
}

Symtab::iterator& Symtab::iterator::operator++() {
  assert(symbols_ && "increment end iterator");
  const size_t count = symbols_->size();
  if (++pos_ == count) {
    *this = iterator();
    return *this;
  }
  // A walk over the table usually reads each symbol, its name and its
  // current definition, none of them near the symbol before in memory: they
  // are fetched a few symbols ahead, each from what the step before fetched.
  const std::vector<SymbolPtr>& symbols = *symbols_;
  if (pos_ + 12 < count)
    __builtin_prefetch(symbols[pos_ + 12].get());
  if (pos_ + 6 < count) {
    const Symbol& later = *symbols[pos_ + 6];
    __builtin_prefetch(later.name());
    __builtin_prefetch(later.value());
  }
  if (pos_ + 3 < count)
    if (const Expression* definition = symbols[pos_ + 3]->value())
      __builtin_prefetch(definition->eNode().get());
  return *this;
}

bool Symtab::iterator::operator==(const iterator& other) const {
  return symbols_ == other.symbols_ && pos_ == other.pos_;
}

Symtab::~Symtab() {
  for (const SymbolPtr& symbol : mOrder)
    symbol->name()->setMark(0);
}

uint32_t Symtab::slotOf(WordPtr name) const {
  const uint32_t index = name->index();
  return index < mSymMap.size() ? mSymMap[index] : NO_SYMBOL;
}

const SymbolPtr& Symtab::getSymbol(WordPtr name) {
  assert(name && "null pointer symbol name");
  const uint32_t index = name->index();
  if (index >= mSymMap.size()) {
    const size_t size = std::max<size_t>(index + 1, mSymMap.size() * 2);
    mSymMap.resize(size, NO_SYMBOL);
    mByWord.resize(size, nullptr);
  }
  uint32_t& slot = mSymMap[index];
  if (slot == NO_SYMBOL) {
    slot = static_cast<uint32_t>(mOrder.size());
    mOrder.push_back(MakePooledShared<Symbol>(name));
    mByWord[index] = mOrder.back().get();
    name->setMark(kNameHasSymbol);
  }
  assert(mOrder[slot]->name() == name && "symbol names from different word maps");
  return mOrder[slot];
}

const SymbolPtr& Symtab::getExistingSymbol(WordPtr name) const {
  static const SymbolPtr none;
  const uint32_t slot = slotOf(name);
  if (slot == NO_SYMBOL)
    return none;
  assert(mOrder[slot]->name() == name && "symbol names from different word maps");
  return mOrder[slot];
}

const SymbolPtr& getExistingSymbol(const Symtab& symtab, WordPtr name) {
  const SymbolPtr& symbol = symtab.getExistingSymbol(name);
  assert(symbol && "null pointer for symbol");
  return symbol;
}

Expression* getExistingSymbolValue(const Symtab& symtab, WordPtr name, uint64_t index) {
  return getExistingSymbol(symtab, name)->value(index);
}
