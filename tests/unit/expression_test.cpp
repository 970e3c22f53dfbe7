#include "model_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// TruncateToSignificantBytes

struct TruncateCase {
  int64_t value;
  uint32_t width;
  int64_t expected;
};

class Truncation : public testing::TestWithParam<TruncateCase> {};

TEST_P(Truncation, KeepsWhatFitsAndCutsTheRest) {
  EXPECT_EQ(TruncateToSignificantBytes(GetParam().value, GetParam().width), GetParam().expected)
      << GetParam().value << " in " << GetParam().width << " bytes";
}

INSTANTIATE_TEST_SUITE_P(Widths, Truncation,
                         testing::Values(TruncateCase{300, 1, 44}, TruncateCase{200, 1, 200},
                                         TruncateCase{256, 1, 0}, TruncateCase{-1, 1, -1},
                                         TruncateCase{-129, 1, -129}, TruncateCase{-256, 1, -256},
                                         TruncateCase{-257, 1, 255}, TruncateCase{-300, 1, 212},
                                         TruncateCase{65536, 2, 0}, TruncateCase{-32769, 2, -32769},
                                         TruncateCase{-65537, 2, 0xFFFF},
                                         TruncateCase{0x100000001, 4, 1}, TruncateCase{-1, 4, -1},
                                         TruncateCase{INT64_MIN, 8, INT64_MIN},
                                         TruncateCase{INT64_MAX, 8, INT64_MAX},
                                         TruncateCase{-300, 16, -300}));

// Node prints

class NodePrint : public ModelFixture, public testing::Test {};

TEST_F(NodePrint, OperatorOperandsAreParenthesised) {
  struct Case {
    ENodePtr tree;
    const char* expected;
  } cases[] = {
      {op('+', sym("a"), op('*', sym("b"), sym("c"))), "a+(b*c)"},
      {op('*', op('+', sym("a"), sym("b")), sym("c")), "(a+b)*c"},
      {op('-', op('+', sym("a"), sym("b"))), "-(a+b)"},
      {op('-', op('-', sym("a"))), "-(-a)"},
      {op('~', num(5)), "~5"},
      {op('!', sym("a"), sym("b")), "a!b"},
      {op('!', sym("b")), "!b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(printed(*c.tree), c.expected);
}

TEST_F(NodePrint, TwoCharacterOperatorsUseTheirSpelling) {
  const struct {
    int code;
    const char* expected;
  } cases[] = {{262, "a==b"}, {263, "a>=b"}, {264, "a<=b"}, {265, "a&&b"},
               {266, "a||b"}, {267, "a!=b"}, {268, "a<<b"}, {269, "a>>b"}};
  for (const auto& c : cases)
    EXPECT_EQ(printed(*op(c.code, sym("a"), sym("b"))), c.expected) << c.code;
}

TEST_F(NodePrint, NumbersOutsideTheAbsoluteSectionNameTheirSection) {
  EXPECT_EQ(printed(*num(16, text->currentDataBlock())), "<.text: 0x10>");
  EXPECT_EQ(printed(*num(42)), "42");
  EXPECT_EQ(printed(*op('-', num(4, text->currentDataBlock()), num(0, data->currentDataBlock()))),
            "<.text: 0x4>-<.data: 0x0>");
}

TEST_F(NodePrint, SymbolOffsetsInDecimal) {
  std::ostringstream out;
  out << std::hex; // left by an earlier hexadecimal value
  sym("x", 20)->print(out);
  out << ' ';
  sym("x", -4)->print(out);
  out << ' ';
  sym("x")->print(out);
  EXPECT_EQ(out.str(), "x+20 x-4 x");
}

// The lexer's tokens build nodes directly; these stand-ins have the same
// accessors.
struct NumberTokenLike {
  Location location() const { return Location(4, 0, 4, 9); }
  int64_t value() const { return 0x2A; }
  ConstantView view() const { return cvHEXADECIMAL; }
};
struct IdTokenLike {
  WordPtr w;
  Location location() const { return Location(4, 0, 4, 2); }
  WordPtr word() const { return w; }
};
struct OperatorTokenLike {
  Location location() const { return Location(4, 0, 4, 5); }
  int tag() const { return 268; }
};

TEST_F(NodePrint, NodesFromTokens) {
  auto number = MakeENode<ENNode>(NumberTokenLike(), abs->currentDataBlock());
  auto symbol = MakeENode<ESNode>(IdTokenLike{words.get("k")}, 3);
  EONode shift(OperatorTokenLike(), symbol, number);
  EXPECT_EQ(printed(shift), "k<<0x2a");
  EXPECT_EQ(shift.operation(), 268);
  EXPECT_EQ(shift.location().col, 5u);
  EXPECT_EQ(symbol->valueIndex(), 3u);
  EXPECT_EQ(symbol->location().col, 2u);
  EXPECT_EQ(number->location().col, 9u);
}

// Number nodes

class NumberNode : public ModelFixture, public testing::Test {};

TEST_F(NumberNode, RealOnlyInTheAbsoluteSection) {
  double d = 1.5;
  int64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  EXPECT_TRUE(static_cast<ENNode&>(*num(bits, cvREAL)).isRealNumber());
  EXPECT_FALSE(static_cast<ENNode&>(*num(bits, text->currentDataBlock(), cvREAL)).isRealNumber());
  EXPECT_FALSE(static_cast<ENNode&>(*num(bits, cvHEXADECIMAL)).isRealNumber());
}

TEST_F(NumberNode, SetValueChoosesTheView) {
  auto node = StaticENodeCast<ENNode>(num(7));
  node->setValue(3, true);
  EXPECT_EQ(node->view(), cvREAL);
  EXPECT_EQ(node->getSection(), abs.get());
  node->setValue(8, false);
  EXPECT_EQ(node->view(), cvHEXADECIMAL);
  node->setValue(12, text->currentDataBlock());
  EXPECT_EQ(node->value(), 12);
  EXPECT_EQ(node->view(), cvHEXADECIMAL);
  EXPECT_EQ(node->getSection(), text.get());
}

// CopyENodeTree and getResultSection

class TreeCopy : public ModelFixture, public testing::Test {};

TEST_F(TreeCopy, SharesNoNodeButTheBlocks) {
  DataBlock* block = text->currentDataBlock();
  ENodePtr original = op('+', sym("x", 3), op('-', num(5, block)));
  ENodePtr copy = CopyENodeTree(original);
  ASSERT_TRUE(copy->isOperator());
  EXPECT_NE(copy.get(), original.get());
  EXPECT_EQ(printed(*copy), printed(*original));

  auto& o = static_cast<EONode&>(*original);
  auto& c = static_cast<EONode&>(*copy);
  EXPECT_EQ(c.operation(), '+');
  EXPECT_NE(c.left().get(), o.left().get());
  EXPECT_EQ(static_cast<ESNode&>(*c.left()).symName(), words.get("x"));
  auto& prefix = static_cast<EONode&>(*c.right());
  EXPECT_TRUE(prefix.isPrefix());
  EXPECT_EQ(prefix.right(), nullptr);
  auto& number = static_cast<ENNode&>(*prefix.left());
  EXPECT_EQ(number.dataBlock(), block);
  EXPECT_EQ(number.view(), cvHEXADECIMAL);

  // Reducing the copy in place leaves the original alone.
  static_cast<ESNode&>(*c.left()).setOffset(100);
  c.setRight(num(1));
  EXPECT_EQ(printed(*original), "x+3+(-<.text: 0x5>)");
  EXPECT_EQ(printed(*copy), "x+100+1");
  EXPECT_EQ(CopyENodeTree(nullptr), nullptr);
}

// Each copied node keeps the position of the node it copies, also one kept
// whole (a column too wide for the packed form).
TEST_F(TreeCopy, CopiesKeepEveryPosition) {
  const Location plus(7, 1, 7, 4), left(7, 1, 7, 2), right(9, 2, 3, 1u << 20);
  ENodePtr original = MakeENode<EONode>(plus, '+', MakeENode<ESNode>(left, words.get("x"), 0),
                                        MakeENode<ENNode>(right, 5, cvDECIMAL,
                                                          abs->currentDataBlock()));
  ENodePtr copy = CopyENodeTree(original);
  auto same = [](const Location& a, const Location& b) {
    return a.throughLine == b.throughLine && a.file == b.file && a.line == b.line &&
           a.col == b.col;
  };
  const auto& c = static_cast<const EONode&>(*copy);
  EXPECT_TRUE(same(c.location(), plus));
  EXPECT_TRUE(same(c.left()->location(), left));
  EXPECT_TRUE(same(c.right()->location(), right));
}

TEST_F(TreeCopy, ResultSectionOnlyForNumberRoots) {
  EXPECT_EQ(getResultSection(nullptr), nullptr);
  EXPECT_EQ(getResultSection(expr(num(1)).get()), abs.get());
  EXPECT_EQ(getResultSection(expr(num(1, data->currentDataBlock())).get()), data.get());
  EXPECT_EQ(getResultSection(expr(sym("x")).get()), nullptr);
  EXPECT_EQ(getResultSection(expr(op('+', num(1), num(2))).get()), nullptr);
}

TEST_F(TreeCopy, DeepTreeIsReleasedWithoutExhaustingTheStack) {
  // A generated line of many additions is a left-deep chain.
  ENodePtr chain = num(1);
  for (int i = 0; i < 300000; ++i)
    chain = op('+', std::move(chain), num(1));
  // The innermost leaf, held here as well: once the chain is gone, this is
  // its only handle.
  const EONode* bottom = static_cast<const EONode*>(chain.get());
  while (bottom->left()->isOperator())
    bottom = static_cast<const EONode*>(bottom->left().get());
  ENodePtr leaf = bottom->left();
  EXPECT_EQ(leaf.use_count(), 2);
  chain.reset();
  EXPECT_EQ(leaf.use_count(), 1);
}

TEST_F(TreeCopy, ExpressionHoldsItsRootAndState) {
  ExpressionPtr e = expr(num(1));
  EXPECT_FALSE(e->isCalculated());
  EXPECT_FALSE(e->isCalculating());
  e->setENode(sym("y", -1));
  e->setIsCalculated(true);
  EXPECT_TRUE(e->isCalculated());
  EXPECT_EQ(printed(*e), "y-1");
}

// Section printers

TEST(SectionPrinters, TypesAndFlags) {
  const struct {
    SectionType type;
    const char* expected;
  } types[] = {{SectionType::stUNKNOWN, "<UNKNOWN>"}, {SectionType::stPROGBITS, "@progbits"},
               {SectionType::stNOBITS, "@nobits"},    {SectionType::stNOTE, "@note"},
               {SectionType::stABS, "<*ABS*>"},       {SectionType::stCOMMON, "<*COMMON*>"}};
  for (const auto& c : types) {
    std::ostringstream out;
    PrintSectionType(out, c.type);
    EXPECT_EQ(out.str(), c.expected);
  }
  const struct {
    SectionFlag flags;
    const char* expected;
  } flags[] = {{sfN, "\"\""},
               {sfA | sfE, "\"ax\""},
               {sfS | sfM | sfA, "\"aMS\""},
               {sfA | sfW | sfE | sfM | sfS | sfI, "\"awxMS\""}};
  for (const auto& c : flags) {
    std::ostringstream out;
    PrintSectionFlag(out, c.flags);
    EXPECT_EQ(out.str(), c.expected);
  }
}

} // namespace
