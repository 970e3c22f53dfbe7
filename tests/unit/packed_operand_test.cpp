/*
 * Checks that an operand's expression tree survives being packed into a small block and unpacked
 * again. Trees are built node by node, turned into text by dump(), packed, opened and dumped
 * again, so that two equal strings stand for two equal trees. The tests then cover what pack()
 * refuses, how close() puts a changed expression back, and when leafRoot() can read the root
 * without unpacking. The last test assembles whole sources with packing on and off and compares
 * the results.
 */
#include "assemble_run.h"
#include "model_fixture.h"
#include "qxas_packed_operand.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>

namespace {

// Every field of every node, its position and the operand's flags: what a
// copy must give back exactly.
std::string position(const Location& at) {
  std::ostringstream out;
  out << at.throughLine << '/' << at.file << '/' << at.line << '/' << at.col;
  return out.str();
}

std::string dump(const ENode& node) {
  std::ostringstream out;
  switch (node.kind()) {
  case ENode::NUMBER: {
    const auto& number = static_cast<const ENNode&>(node);
    out << "N(" << number.value() << ',' << int(number.view()) << ',' << number.dataBlock() << ')';
    break;
  }
  case ENode::SYMBOL: {
    const auto& symbol = static_cast<const ESNode&>(node);
    out << "S(" << symbol.symName()->text() << ',' << symbol.valueIndex() << ',' << symbol.offset()
        << ')';
    break;
  }
  case ENode::OPERATOR: {
    const auto& op = static_cast<const EONode&>(node);
    out << "O(" << op.operation() << ")[" << dump(*op.left());
    // A prefix operator has no right operand, and following the null pointer would crash.
    if (op.right())
      out << ' ' << dump(*op.right());
    out << ']';
    break;
  }
  }
  out << '@' << position(node.location());
  return out.str();
}

std::string dump(const Expression& expression) {
  // The flags take one place each, with a dash for a clear one: calculated alone reads -C-. The
  // first part is made a std::string so that + joins text instead of adding pointers.
  return std::string(expression.isCalculating() ? "c" : "-") +
         (expression.isCalculated() ? "C" : "-") + (expression.isFailed() ? "F" : "-") + '@' +
         position(expression.location()) + ':' + dump(*expression.eNode());
}

// The builders here take an explicit position for every node, which the shorter sym(), num() and
// op() used further down do not.
class Packing : public ModelFixture, public testing::Test {
protected:
  ENodePtr numAt(int64_t value, ConstantView view, DataBlock* block, const Location& where) {
    return MakeENode<ENNode>(where, value, view, block);
  }
  ENodePtr symAt(const char* name, uint64_t valueIndex, int64_t offset, const Location& where) {
    auto node = MakeENode<ESNode>(where, words.get(name), valueIndex);
    node->setOffset(offset);
    return node;
  }
  // Leaving out right makes a prefix operator. The operands are moved in, so the new node is their
  // only holder; pack() refuses a tree with a shared node.
  ENodePtr opAt(int operation, const Location& where, ENodePtr left, ENodePtr right = nullptr) {
    return MakeENode<EONode>(where, operation, std::move(left), std::move(right));
  }

  // Packs, opens and frees, checking the copy against the original.
  void roundTrip(const Expression& original) {
    // Taken before packing, so the copy is compared with the tree as it was handed in.
    const std::string expected = dump(original);
    PackedOperand* packed = PackedOperand::pack(original);
    ASSERT_NE(packed, nullptr) << expected;
    EXPECT_FALSE(packed->isWhole());
    ExpressionPtr scratch;
    // open() puts the unpacked copy into scratch and returns the same pointer. Scratch owns that
    // copy, so it may outlive the packed block freed below.
    const Expression* copy = packed->open(scratch);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, scratch.get());
    EXPECT_EQ(dump(*copy), expected);
    // Equal text alone would also pass if the original's node had been handed back; a different
    // address shows a real copy.
    EXPECT_NE(copy->eNode().get(), original.eNode().get());
    PackedOperand::destroy(packed);
  }

  static Location line(uint32_t throughLine, uint32_t lineNumber, uint32_t col) {
    // Registered once, on the first call, so all positions made here share one file number.
    static const uint32_t file = registerFile("packed.s");
    return Location(throughLine, file, lineNumber, col);
  }
  static Location otherFile(uint32_t col) {
    static const uint32_t file = registerFile("other.s");
    return Location(40, file, 3, col);
  }
};

TEST_F(Packing, EveryNodeAndPositionComesBackExactly) {
  DataBlock* textBlock = text->currentDataBlock();
  DataBlock* absBlock = abs->currentDataBlock();
  const Location start = line(10, 7, 5);
  auto at = [](uint32_t col) { return line(10, 7, col); };
  struct Case {
    const char* what;
    ExpressionPtr expression;
  };
  Case cases[] = {
      {"a symbol", std::make_unique<Expression>(start, symAt("x", 0, 0, at(5)))},
      {"a symbol with an offset and a late definition",
       std::make_unique<Expression>(start, symAt("y", UINT32_MAX, -4, at(9)))},
      {"a difference", std::make_unique<Expression>(start, opAt('-', at(9), symAt("a", 1, 0, at(6)),
                                                                symAt("b", 2, 0, at(11))))},
      {"numbers at both ends in every view, two blocks",
       std::make_unique<Expression>(
           start, opAt('+', at(20),
                       opAt('|', at(12), numAt(INT64_MIN, cvBINARY, absBlock, at(6)),
                            numAt(INT64_MAX, cvOCTAL, absBlock, at(14))),
                       opAt('^', at(30), numAt(-1, cvDECIMAL, textBlock, at(22)),
                            opAt('&', at(40), numAt(0, cvHEXADECIMAL, textBlock, at(32)),
                                 opAt('*', at(50), numAt(65, cvLITERAL, absBlock, at(42)),
                                      numAt(0x4014000000000000, cvREAL, absBlock, at(52)))))))},
      {"prefix operators and two-character ones",
       std::make_unique<Expression>(
           start, opAt(269, at(8), opAt('~', at(5), opAt('-', at(6), symAt("z", 3, 7, at(7)))),
                       opAt(262, at(12), numAt(1, cvDECIMAL, absBlock, at(10)),
                            opAt('!', at(14), symAt("w", 0, 0, at(15))))))},
      {"a node left of the operand's first column, one on another line, one in another file",
       std::make_unique<Expression>(start,
                                    opAt('+', at(3), symAt("p", 0, 0, line(11, 8, 2)),
                                         opAt('-', otherFile(9), symAt("q", 0, 0, line(9, 6, 200)),
                                              numAt(5, cvDECIMAL, absBlock, Location()))))},
      {"a column too wide to pack with its line",
       std::make_unique<Expression>(line(10, 7, 300000),
                                    opAt('+', at(300010), symAt("r", 0, 0, at(300001)),
                                         numAt(2, cvDECIMAL, absBlock, at(1u << 18))))},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    roundTrip(*c.expression);
  }
  // The flags travel with the operand.
  ExpressionPtr flagged = std::make_unique<Expression>(start, symAt("f", 0, 0, at(5)));
  // Counts through all eight combinations, one bit for each flag: 5 sets calculating and failed
  // and leaves calculated clear, dumped as c-F.
  for (int flags = 0; flags < 8; ++flags) {
    SCOPED_TRACE(flags);
    flagged->setIsCalculating(flags & 1);
    flagged->setIsCalculated(flags & 2);
    flagged->setIsFailed(flags & 4);
    roundTrip(*flagged);
  }
}

TEST_F(Packing, SharedOrLargeTreesAreLeftAsTheyAre) {
  // A node another holder shares: a copy would not follow its changes.
  ENodePtr shared = sym("s");
  // The pointer is copied, not moved, so the local variable and the tree both hold the symbol.
  Expression holdsShared(at(), op('+', shared, num(1)));
  EXPECT_EQ(PackedOperand::pack(holdsShared), nullptr);
  // A sum of two hundred terms takes more than a block.
  ENodePtr sum = sym("t0");
  // Moving sum keeps a single holder for every node, so the refusal below can only come from the
  // size: 200 symbols under 199 operators.
  for (int i = 1; i < 200; ++i)
    sum = op('+', std::move(sum), sym(("t" + std::to_string(i)).c_str()));
  Expression large(at(), std::move(sum));
  EXPECT_EQ(PackedOperand::pack(large), nullptr);
  // Neither was touched.
  EXPECT_EQ(shared.use_count(), 2);
  // The sum nests to the left, so its text begins with a run of opening brackets, as before the
  // attempt.
  EXPECT_EQ(printed(large).substr(0, 9), "(((((((((");
}

TEST_F(Packing, ClosingPacksInPlaceOrKeepsTheExpressionWhole) {
  Expression original(at(), op('-', sym("a"), sym("b")));
  PackedOperand* packed = PackedOperand::pack(original);
  ASSERT_NE(packed, nullptr);
  const size_t capacity = packed->capacity();
  EXPECT_EQ(capacity % 8, 0u);
  EXPECT_LE(capacity, 40u);

  // Calculated into a number of another line: it fits the block.
  ExpressionPtr scratch;
  // The opened copy may be changed freely; the block sees nothing of it until close() gets the
  // expression back.
  Expression* opened = packed->open(scratch);
  ASSERT_NE(opened, nullptr);
  opened->setENode(
      MakeENode<ENNode>(Location(900, 0, 2, 4), 12, cvHEXADECIMAL, data->currentDataBlock()));
  opened->setIsCalculated(true);
  const std::string calculated = dump(*opened);
  packed->close(std::move(scratch));
  EXPECT_FALSE(packed->isWhole());
  // The block was sized for two symbols and an operator, and the single number goes into that same
  // space.
  EXPECT_EQ(packed->capacity(), capacity);
  // The move into close() left scratch empty, so it can receive the next copy.
  ASSERT_NE(packed->open(scratch), nullptr);
  EXPECT_EQ(dump(*scratch), calculated);

  // Grown past the block: kept whole from then on, and opened as itself.
  ENodePtr grown = scratch->eNode();
  // Twelve rounds add twelve operators and twelve symbols to the number, 25 nodes for a block of
  // at most 40 bytes.
  for (int i = 0; i < 12; ++i)
    grown = op('+', std::move(grown), sym("c", i));
  scratch->setENode(grown);
  // Drops the second reference to the new root. Otherwise the expression could be kept whole for
  // being shared, and the test would say nothing about size.
  grown.reset();
  const std::string whole = dump(*scratch);
  // Ownership goes to the packed operand on the next line, so only the address is remembered. It
  // is valid until destroy().
  const Expression* kept = scratch.get();
  packed->close(std::move(scratch));
  EXPECT_TRUE(packed->isWhole());
  EXPECT_EQ(packed->open(scratch), kept);
  // For a whole operand scratch stays empty and the operand keeps ownership, so callers must use
  // the pointer open() returns.
  EXPECT_EQ(scratch, nullptr);
  EXPECT_EQ(dump(*kept), whole);
  // Closing nothing changes nothing; destroying frees the kept expression
  // too (the sanitized build sees a leak otherwise).
  packed->close(nullptr);
  EXPECT_TRUE(packed->isWhole());
  PackedOperand::destroy(packed);
  PackedOperand::destroy(nullptr);
}

// The image fillers read the root of a calculated operand in place: the same
// node as unpacking gives, and nothing for an operand still to calculate, an
// operator at the root, or an expression kept whole.
TEST_F(Packing, ACalculatedLeafIsReadInPlace) {
  struct Case {
    const char* what;
    ExpressionPtr expression;
    bool calculated;
    bool leaf;
  };
  Case cases[] = {
      {"a section offset on another line",
       std::make_unique<Expression>(
           at(),
           MakeENode<ENNode>(line(77, 70, 3), -123456789, cvHEXADECIMAL, data->currentDataBlock())),
       true, true},
      {"a symbol with its addend", std::make_unique<Expression>(at(), sym("u", -9)), true, true},
      {"a symbol not calculated yet", std::make_unique<Expression>(at(), sym("u", 4)), false,
       false},
      {"an operator", std::make_unique<Expression>(at(), op('-', sym("a"), sym("b"))), true, false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Set before packing, because the flag is packed along with the tree and leafRoot() depends on
    // it.
    c.expression->setIsCalculated(c.calculated);
    PackedOperand* packed = PackedOperand::pack(*c.expression);
    ASSERT_NE(packed, nullptr);
    PackedOperand::Leaf leaf;
    // Null is an ordinary answer here, meaning that the operand has to be read through open().
    const ENode* root = packed->leafRoot(leaf);
    EXPECT_EQ(root != nullptr, c.leaf);
    if (root) {
      EXPECT_EQ(dump(*root), dump(*c.expression->eNode()));
    }
    PackedOperand::destroy(packed);
  }
  // Kept whole: read through open() instead.
  Expression original(at(), sym("v"));
  PackedOperand* packed = PackedOperand::pack(original);
  ASSERT_NE(packed, nullptr);
  ExpressionPtr scratch;
  packed->open(scratch);
  // This second holder makes close() keep the expression whole, although a lone symbol would fit
  // the block.
  ENodePtr shared = scratch->eNode();
  scratch->setIsCalculated(true);
  packed->close(std::move(scratch));
  ASSERT_TRUE(packed->isWhole());
  PackedOperand::Leaf leaf;
  // The operand is calculated and has a symbol at its root, so being whole is the one reason left
  // for null.
  EXPECT_EQ(packed->leafRoot(leaf), nullptr);
  PackedOperand::destroy(packed);
}

// Packing is invisible: every golden source gives the same messages,
// listing and object with its operands packed as kept whole.
TEST(PackedOperands, GoldenSourcesAssembleAlikePackedOrNot) {
  TempFiles files;
  const std::string output = files.write("out.o", "");
  // Only packOperands differs from the defaults, which the second run uses by passing no tuning.
  Tuning whole;
  whole.packOperands = false;
  ForEachGoldenSource([&](const std::filesystem::path& source, const std::string& name) {
    // Both runs write to the same output path, so each result must hold what is compared before
    // the next run replaces the file.
    const RunResult expected = AssembleRun(name, output, true, whole);
    const RunResult got = AssembleRun(name, output, true);
    EXPECT_TRUE(got == expected) << source << "\nexpected:\n"
                                 << expected.messages << "\ngot:\n"
                                 << got.messages;
  });
}

} // namespace
