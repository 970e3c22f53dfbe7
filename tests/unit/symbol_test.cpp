#include "model_fixture.h"
#include "qxas_symbol.h"

#include <gtest/gtest.h>

namespace {

class Symbols : public ModelFixture, public testing::Test {
protected:
  Symtab symtab;
};

TEST_F(Symbols, FreshSymbolHasOneEmptyDefinition) {
  SymbolPtr x = symtab.getSymbol(words.get("x"));
  EXPECT_EQ(x->valueIndex(), 0u);
  EXPECT_EQ(x->value(), nullptr);
  EXPECT_EQ(x->value(0), nullptr);
  EXPECT_EQ(x->size(), nullptr);
  EXPECT_EQ(x->bind(), sbNONE);
  EXPECT_EQ(x->type(), SymbolType::stNONE);
  EXPECT_FALSE(x->isConstant());
  EXPECT_FALSE(x->isReferenced());
  EXPECT_EQ(x->strName(), "x");
}

TEST_F(Symbols, SuccessiveDefinitionsKeepEarlierOnes) {
  SymbolPtr x = symtab.getSymbol(words.get("x"));
  // .set x, 1 ; reference ; .set x, 2 ; reference ; .set x, 3
  x->setValue(expr(num(1)));
  const uint64_t first = x->valueIndex();
  x->setValue(expr(num(2)));
  const uint64_t second = x->valueIndex();
  x->setValue(expr(num(3)));
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(second, 1u);
  EXPECT_EQ(x->valueIndex(), 2u);
  EXPECT_EQ(printed(*x->value(0)), "1");
  EXPECT_EQ(printed(*x->value(1)), "2");
  EXPECT_EQ(printed(*x->value()), "3");
  EXPECT_EQ(getExistingSymbolValue(symtab, words.get("x"), 1), x->value(1));
}

TEST_F(Symbols, AReferenceBeforeTheLabelSharesItsDefinition) {
  SymbolPtr l = symtab.getSymbol(words.get("l"));
  const uint64_t reference = l->valueIndex();
  l->setValue(expr(num(4, text->currentDataBlock())));
  EXPECT_EQ(reference, 0u);
  EXPECT_EQ(l->valueIndex(), 0u);
  ASSERT_NE(l->value(reference), nullptr);
  EXPECT_EQ(l->value(reference), l->value());
}

TEST_F(Symbols, SizeIsReplaced) {
  SymbolPtr s = symtab.getSymbol(words.get("s"));
  s->setSize(expr(num(4)));
  s->setSize(expr(num(8)));
  EXPECT_EQ(printed(*s->size()), "8");
}

TEST_F(Symbols, IsLocalNeedsDotLLocalAndUnreferenced) {
  const struct {
    const char* name;
    SymbolBind bind;
    bool referenced;
    bool local;
  } cases[] = {
      {".Lfoo", sbLOCAL, false, true}, {".L", sbLOCAL, false, true},
      {".Lfoo", sbLOCAL, true, false}, {".Lfoo", sbGLOBAL, false, false},
      {".Lfoo", sbNONE, false, false}, {".lfoo", sbLOCAL, false, false},
      {"Lfoo", sbLOCAL, false, false}, {".", sbLOCAL, false, false},
      {"foo", sbLOCAL, false, false},
  };
  for (const auto& c : cases) {
    Symbol s(words.get(c.name));
    s.setBind(c.bind);
    s.setIsReferenced(c.referenced);
    EXPECT_EQ(s.isLocal(), c.local) << c.name << " bind " << int(c.bind) << " ref " << c.referenced;
  }
}

TEST_F(Symbols, TableCreatesOnceAndIteratesInCreationOrder) {
  EXPECT_EQ(symtab.begin(), symtab.end());
  WordPtr c = words.get("c"), b = words.get("b"), a = words.get("a");
  SymbolPtr first = symtab.getSymbol(b);
  symtab.getSymbol(a);
  symtab.getSymbol(c);
  EXPECT_EQ(symtab.getSymbol(b), first);
  EXPECT_EQ(symtab.size(), 3u);

  EXPECT_EQ(symtab.getExistingSymbol(words.get("d")), nullptr);
  EXPECT_EQ(symtab.size(), 3u); // asking does not create
  EXPECT_EQ(getExistingSymbol(symtab, a)->name(), a);

  std::string order;
  for (auto it = symtab.cbegin(); it != symtab.cend(); ++it)
    order += it->strName();
  EXPECT_EQ(order, "bac");
  for (Symbol& s : symtab)
    s.setBind(sbGLOBAL);
  EXPECT_EQ(symtab.getSymbol(c)->bind(), sbGLOBAL);
}

// The parser's look-up of a reference: the current definition's index,
// creating the symbol on first mention, the same whether the name's mark
// says one definition or more, and with no mark left behind by a table that
// is gone.
TEST_F(Symbols, ValueIndexOfAReferenceFollowsRedefinitionsAndTables) {
  const WordPtr x = words.get("x"), y = words.get("y");
  {
    Symtab table;
    EXPECT_EQ(table.valueIndexOf(x), 0u);
    ASSERT_NE(table.getExistingSymbol(x), nullptr); // made on first mention
    EXPECT_EQ(table.size(), 1u);
    table.getSymbol(x)->setValue(expr(num(1)));
    EXPECT_EQ(table.valueIndexOf(x), 0u);
    table.getSymbol(x)->setValue(expr(num(2)));
    table.getSymbol(x)->setValue(expr(num(3)));
    EXPECT_EQ(table.valueIndexOf(x), 2u);
    EXPECT_EQ(table.valueIndexOf(y), 0u);
    EXPECT_EQ(table.size(), 2u);
  }
  // A later table over the same words starts afresh.
  EXPECT_EQ(x->mark(), 0);
  EXPECT_EQ(symtab.valueIndexOf(x), 0u);
  ASSERT_NE(symtab.getExistingSymbol(x), nullptr);
  EXPECT_EQ(symtab.getExistingSymbol(x)->value(), nullptr);
  EXPECT_EQ(symtab.valueIndexOf(y), 0u);
  EXPECT_EQ(symtab.size(), 2u);
}

} // namespace
