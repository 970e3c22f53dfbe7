/*
 * Reduces assembler expressions with ExpressionCalculator and checks the resulting tree, the
 * calculated flag and the printed messages. Calc turns text into a tree, define(), label() and
 * commonSymbol() give its symbols a meaning, reduce() runs a fresh calculator, and outcome() makes
 * a string of the result. Symbols, sections and messages live in the fixture, so within one test a
 * definition stays reduced, sectab.form() stays in effect and messages pile up until the list is
 * replaced. The last tests cover AbsoluteExpression, getResult and AdjustValue, which take a
 * number out of an expression.
 */
#include "model_fixture.h"
#include "qxas_expression_calculator.h"
#include "qxas_message_list.h"
#include "qxas_symbol.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// memcpy moves the bit pattern unchanged and without the aliasing trouble of a pointer cast. The
// cases on reals depend on exact patterns, such as the sign bit of -0.0.
double asDouble(int64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

int64_t bitsOf(double d) {
  int64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// Returning the int32_t as int64_t extends the sign: 1.5f gives 0x3fc00000, but -1.5f, 0xbfc00000,
// becomes 0xffffffffbfc00000.
int64_t floatPattern(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  return bits;
}

// The fixture reads expressions written as text into trees, with the
// operator levels of the assembler's grammar (lowest first: && ||; + - < >
// == >= <= !=; infix ! & ^ |; % * / << >>; prefix ! - ~). Numbers are decimal
// or 0x hexadecimal, reals "0f" and a decimal fraction; identifiers are
// symbol references bound to the symbol's current definition, as the parser
// binds them. Each node is located at its column on the given line.
class Calc : public ModelFixture, public testing::Test {
protected:
  Calc()
      : common(sectab.add(words.get("*COMMON*"), SectionType::stCOMMON, sfN, 0)),
        rodata(sectab.add(words.get(".rodata.str"), SectionType::stPROGBITS, sfA | sfM | sfS, 1)) {}

  // The expression is located at column 1 while its nodes get their own columns. The expected
  // messages name column 1 even for 7/0, whose operator is in column 2, so errors are placed by
  // the expression, not the node. The check on pos_ catches leftovers such as the second number in
  // "1 2".
  ExpressionPtr parse(const std::string& text, uint32_t line = 1) {
    text_ = text;
    pos_ = 0;
    line_ = line;
    ENodePtr root = term(0);
    skipBlanks();
    EXPECT_EQ(pos_, text_.size()) << "unparsed rest of '" << text << "'";
    return std::make_unique<Expression>(at(line, 1), root);
  }

  // `.set name, text` on its own line; returns the line.
  uint32_t define(const char* name, const std::string& text) {
    const uint32_t line = nextLine_++;
    // Parsing comes before setValue(), so a definition can refer to the symbol's former one: after
    // x = 1, x = x+1 reduces to 2. A symbol without a definition is bound to the first one it
    // gets, which is how self = self*2 closes a loop.
    ExpressionPtr value = parse(text, line);
    symtab.getSymbol(words.get(name))->setValue(std::move(value));
    return line;
  }
  // A label at offset within block; returns its line.
  uint32_t label(const char* name, DataBlock* block, int64_t offset) {
    const uint32_t line = nextLine_++;
    SymbolPtr symbol = symtab.getSymbol(words.get(name));
    // The offset is relative to the block. Where the label lies in its section can depend on the
    // blocks before it, which get their offsets from sectab.form().
    symbol->setValue(std::make_unique<Expression>(
        at(line, 1), MakeENode<ENNode>(at(line, 1), offset, cvHEXADECIMAL, block)));
    symbol->setIsConstant(true);
    return line;
  }
  // `.comm name, size, align`: a number in "*COMMON*" holding the alignment.
  void commonSymbol(const char* name, int64_t align) {
    SymbolPtr symbol = symtab.getSymbol(words.get(name));
    // An expression that uses the symbol must not pick up this number as its value: with alignment
    // 16, c+4 stays c+4 and does not become 20.
    symbol->setValue(std::make_unique<Expression>(
        at(), MakeENode<ENNode>(at(), align, cvDECIMAL, common->currentDataBlock())));
    symbol->setIsConstant(true);
    symbol->setBind(sbGLOBAL);
  }

  // What a reduced expression came to: "3" for an integer, "real 0.5" for a
  // real, the printed root for a section value or a symbol, or the printed
  // messages when the reduction failed.
  std::string outcome(Expression& expression, bool ok) {
    if (!ok)
      return "failed: " + messageText();
    // Errors left from an earlier reduction would fail this check too, so a test replaces the
    // message list after an expected failure.
    EXPECT_EQ(messages.errorCount(), 0) << messageText();
    const ENode& root = *expression.eNode();
    if (root.isNumber()) {
      const auto& number = static_cast<const ENNode&>(root);
      if (number.isRealNumber()) {
        // 17 significant digits tell two different finite doubles apart, so a result that is off
        // by one bit shows in the text.
        char text[64];
        std::snprintf(text, sizeof text, "real %.17g", asDouble(number.value()));
        return text;
      }
      // A number in another section falls through to asString(), which names the section: <.text:
      // 0x6> rather than 6.
      if (number.getSection()->isAbs())
        return std::to_string(number.value());
    }
    return root.asString();
  }

  // The text is parsed anew because calculate() rewrites the tree it is given. Definitions reached
  // through symbols are reduced as well and keep that state for later calls in the same test.
  std::string reduce(const std::string& text, Section* saved = nullptr, bool afterParsing = false) {
    ExpressionPtr expression = parse(text);
    ExpressionCalculator calculator(abs.get(), &symtab, &messages);
    calculator.setIsAfterParsing(afterParsing);
    const bool ok = calculator.calculate(expression.get(), saved, true);
    // The returned value and the flag must agree: an expression that failed has to stay open for
    // another attempt.
    EXPECT_EQ(ok, expression->isCalculated());
    return outcome(*expression, ok);
  }

  std::string messageText() const {
    std::ostringstream out;
    messages.print(out);
    return out.str();
  }

  // One printed error at a line of model.s.
  static std::string error(const std::string& text, uint32_t line = 1, uint32_t col = 1) {
    // The line ends in a newline as the printed form does, so several expected errors can be
    // joined with + in the order they should appear.
    return "model.s:" + std::to_string(line) + ":" + std::to_string(col) + ": error: " + text +
           "\n";
  }
  static std::string failed(const std::string& text, uint32_t line = 1) {
    return "failed: " + error(text, line);
  }

  Symtab symtab;
  MessageList messages;
  SectionPtr common, rodata;

private:
  void skipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ')
      ++pos_;
  }

  // The operator at the current position if it belongs to `level`.
  int peekOperator(int level) {
    skipBlanks();
    // The first match decides, so a two-character operator must stand before the single character
    // it starts with: <= and << before <, != before !.
    static const struct {
      const char* text;
      int code;
      int level;
    } operators[] = {{"&&", 265, 0}, {"||", 266, 0}, {"==", 262, 1}, {">=", 263, 1}, {"<=", 264, 1},
                     {"!=", 267, 1}, {"<<", 268, 3}, {">>", 269, 3}, {"+", '+', 1},  {"-", '-', 1},
                     {"<", '<', 1},  {">", '>', 1},  {"!", '!', 2},  {"&", '&', 2},  {"^", '^', 2},
                     {"|", '|', 2},  {"%", '%', 3},  {"*", '*', 3},  {"/", '/', 3}};
    // A match of another level returns 0 at once instead of trying shorter operators. In 1!=1,
    // level 2 finds != of level 1 and stops; going on would take the ! for an infix operator.
    for (const auto& op : operators)
      if (text_.compare(pos_, std::strlen(op.text), op.text) == 0)
        return op.level == level ? op.code : 0;
    return 0;
  }

  // Single characters stand for themselves and stay below 256, while the two-character operators
  // are numbered from 262 up.
  static size_t operatorLength(int code) { return code >= 256 ? 2 : 1; }

  // Operands come from the next level up and the loop folds them into left, so operators of one
  // level group to the left: b-a-(b-a) is (b-a)-(b-a). The recursion grows with the parentheses
  // and prefixes in the text, which is why the deep tests build their trees directly instead of
  // parsing them.
  ENodePtr term(int level) {
    if (level == 4)
      return unary();
    ENodePtr left = term(level + 1);
    for (int code = peekOperator(level); code; code = peekOperator(level)) {
      // Taken before pos_ moves on, so the node gets the operator's own column; peekOperator() has
      // already skipped the blanks in front of it.
      const Location where = at(line_, uint32_t(pos_ + 1));
      pos_ += operatorLength(code);
      left = MakeENode<EONode>(where, code, left, term(level + 1));
    }
    return left;
  }

  // A prefix binds tighter than the infix operators, so -7/2 is (-7)/2. Leading plus signs are
  // dropped without making a node. A != here has no left operand and goes on to factor(), which
  // reports the missing operand.
  ENodePtr unary() {
    skipBlanks();
    while (pos_ < text_.size() && text_[pos_] == '+')
      ++pos_;
    const char c = pos_ < text_.size() ? text_[pos_] : '\0';
    if (c == '-' || c == '~' || (c == '!' && text_.compare(pos_, 2, "!=") != 0)) {
      const Location where = at(line_, uint32_t(pos_ + 1));
      ++pos_;
      return MakeENode<EONode>(where, c, unary());
    }
    return factor();
  }

  ENodePtr factor() {
    skipBlanks();
    const Location where = at(line_, uint32_t(pos_ + 1));
    const char* start = text_.c_str() + pos_;
    char* end = nullptr;
    if (text_[pos_] == '(') {
      ++pos_;
      // Parentheses restart at the lowest level and leave no node of their own; the shape of the
      // tree carries the grouping.
      ENodePtr inner = term(0);
      skipBlanks();
      EXPECT_EQ(text_[pos_], ')');
      ++pos_;
      return inner;
    }
    // Tested before the digits, since 0f1.5 starts with one. strtod reads from behind the two
    // characters and accepts a sign and an exponent, so 0f-0.0 is a literal negative zero and
    // 0f1e308 a literal near the top of the range.
    if (text_.compare(pos_, 2, "0f") == 0) {
      const double value = std::strtod(start + 2, &end);
      pos_ = size_t(end - text_.c_str());
      return MakeENode<ENNode>(where, bitsOf(value), cvREAL, abs->currentDataBlock());
    }
    if (std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
      // Unsigned, so that 0x8000000000000000 reads as the most negative value.
      const uint64_t value = std::strtoull(start, &end, 0);
      pos_ = size_t(end - text_.c_str());
      return MakeENode<ENNode>(where, int64_t(value), cvDECIMAL, abs->currentDataBlock());
    }
    size_t length = 0;
    while (pos_ + length < text_.size() &&
           (std::isalnum(static_cast<unsigned char>(text_[pos_ + length])) ||
            text_[pos_ + length] == '_' || text_[pos_ + length] == '.'))
      ++length;
    EXPECT_GT(length, 0u) << "no operand at " << pos_ << " of '" << text_ << "'";
    WordPtr name = words.get(text_.substr(pos_, length));
    pos_ += length;
    // getSymbol() enters a name it has not seen, so an undefined symbol parses like a defined one.
    // For a defined symbol, valueIndex() ties the node to the definition in force now, whatever
    // redefinitions follow.
    return MakeENode<ESNode>(where, name, symtab.getSymbol(name)->valueIndex());
  }

  std::string text_;
  size_t pos_ = 0;
  uint32_t line_ = 1;
  uint32_t nextLine_ = 10; // definitions get lines of their own
};

struct Case {
  const char* text;
  const char* expected; // what Calc::outcome gives; "!" + text for one error at 1:1
};

// googletest uses this to print a parameter, so a failing case shows its expression instead of raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.text; }

// Integer arithmetic on plain numbers

class Absolute : public Calc, public testing::WithParamInterface<Case> {};

TEST_P(Absolute, Reduces) {
  const std::string expected = GetParam().expected;
  const std::string result = reduce(GetParam().text);
  if (expected[0] == '!')
    EXPECT_EQ(result, failed(expected.substr(1)));
  else
    EXPECT_EQ(result, expected);
}

// Division truncates toward zero and the remainder takes the dividend's sign: -7/2 is -3 and -7%2
// is -1. A negative shift count goes through the modulo too: -1 becomes 63, and 256>>63 is 0. For
// 5!3, 5^3 is 6 and its complement is -7.
INSTANTIATE_TEST_SUITE_P(
    Integers, Absolute,
    testing::Values(Case{"7/2", "3"}, Case{"-7/2", "-3"}, Case{"-7%2", "-1"}, Case{"7%-2", "1"},
                    Case{"7/0", "!division by zero in expression"},
                    Case{"7%0", "!division by zero in expression"},
                    Case{"9223372036854775807+1", "-9223372036854775808"},
                    Case{"0x8000000000000000*-1", "-9223372036854775808"},
                    Case{"-0x8000000000000000", "-9223372036854775808"},
                    // The quotient that would overflow wraps; the remainder is 0.
                    Case{"0x8000000000000000/-1", "-9223372036854775808"},
                    Case{"0x8000000000000000%-1", "0"}, Case{"5/-1", "-5"},
                    // Shifts take the count modulo 64; >> is arithmetic.
                    Case{"1<<64", "1"}, Case{"1<<65", "2"}, Case{"1<<63", "-9223372036854775808"},
                    Case{"-8>>1", "-4"}, Case{"-1>>63", "-1"},
                    Case{"0x8000000000000000>>64", "-9223372036854775808"}, Case{"256>>-1", "0"},
                    Case{"6&3", "2"}, Case{"6|3", "7"}, Case{"6^3", "5"},
                    // Comparisons and logic give -1 for true.
                    Case{"1<2", "-1"}, Case{"2<1", "0"}, Case{"-1<0", "-1"}, Case{"2<=2", "-1"},
                    Case{"3>=4", "0"}, Case{"3>2", "-1"}, Case{"1==1", "-1"}, Case{"1!=1", "0"},
                    Case{"2&&3", "-1"}, Case{"2&&0", "0"}, Case{"0||0", "0"}, Case{"0||5", "-1"},
                    // Prefix ! is 1 for any non-zero value, infix ! is not-exclusive-or.
                    Case{"!5", "1"}, Case{"!0", "0"}, Case{"!-1", "1"}, Case{"5!3", "-7"},
                    Case{"~0", "-1"}, Case{"-(-(3))", "3"}, Case{"(1+2)*(10-4)", "18"}));

// Arithmetic converts an integer operand to real, but == does not: 1 is pattern 0x1 and 1.0 is
// 0x3ff0000000000000, so 1==0f1.0 gives 0. Negative zero counts as zero for ||, yet it is non-zero
// to prefix ! and is no division by zero error, so 1.0/-0.0 gives -inf. 1e308*10 overflows to
// infinity, which feeds the NaN cases.
INSTANTIATE_TEST_SUITE_P(
    Reals, Absolute,
    testing::Values(Case{"0f7.0/0", "!division by zero in expression"},
                    Case{"7/0f0.0", "!division by zero in expression"}, Case{"0f1.0/2", "real 0.5"},
                    Case{"3/0f2.0", "real 1.5"}, Case{"-0f1.5", "real -1.5"},
                    Case{"0f1.5+1", "real 2.5"}, Case{"2*0f0.25", "real 0.5"},
                    Case{"0f1.0/0f-0.0", "real -inf"}, Case{"0f0.0/0f-0.0", "real nan"},
                    Case{"0f1.5&1", "!invalid operand types for binary operator%"},
                    Case{"0f1.5%2", "!invalid operand types for binary operator%"},
                    Case{"1<<0f1.0", "!invalid operand types for binary operator%"},
                    Case{"0f1.0!1", "!invalid operand types for binary operator%"},
                    Case{"~0f1.5", "!invalid operand type for infix operator~"},
                    // Comparisons of reals are integers; equality compares the patterns.
                    Case{"0f1.5<2", "-1"}, Case{"2<=0f1.5", "0"}, Case{"1==0f1.0", "0"},
                    Case{"0f1.0==0f1.0", "-1"}, Case{"0f0.0&&1", "0"}, Case{"0f-0.0||0", "0"},
                    Case{"0f0.5&&1", "-1"},
                    // Infinity minus infinity is a NaN: non-zero, unordered, equal to its
                    // own pattern, and no trap.
                    Case{"((0f1e308*10)-(0f1e308*10))&&1", "-1"},
                    Case{"((0f1e308*10)-(0f1e308*10))<1", "0"},
                    Case{"((0f1e308*10)-(0f1e308*10))>=1", "0"}, Case{"!0f-0.0", "1"}));

// Symbols, labels and relocatable arithmetic

class Relocatable : public Calc {
protected:
  Relocatable() {
    label("t0", text->currentDataBlock(), 0);
    label("t4", text->currentDataBlock(), 4);
    label("d0", data->currentDataBlock(), 0);
  }
};

// An integer may be added to or subtracted from a symbol or a section offset, and two values on
// the same symbol or section may be subtracted, leaving an integer. The other combinations in the
// table fail. Messages print the operands as reduced, so t4 appears as <.text: 0x4> while the
// undefined ext keeps its name.
TEST_F(Relocatable, SymbolAndSectionOperands) {
  const Case cases[] = {
      {"ext+4", "ext+4"},
      {"4+ext", "ext+4"},
      {"ext-4", "ext-4"},
      {"ext+8-3", "ext+5"},
      {"ext-ext", "0"},
      {"(ext+8)-(ext+3)", "5"},
      {"ext*2", "!invalid operands (*UND* and *ABS* sections) for infix operation 'ext*2'"},
      {"2-ext", "!invalid operands (*ABS* and *UND* sections) for infix operation '2-ext'"},
      {"ext1-ext2", "!invalid operands (*UND* and *UND* sections) for infix operation 'ext1-ext2'"},
      {"ext+0f1.5", "!invalid operands (*UND* and *ABS* sections) for infix operation 'ext+0f1.5'"},
      {"-ext", "!invalid operands (*UND* section) for prefix operation '-ext'"},
      {"t4+2", "<.text: 0x6>"},
      {"2+t4", "<.text: 0x6>"},
      {"t4-2", "<.text: 0x2>"},
      {"t4-t0", "4"},
      {"t4-d0", "!invalid operands (.text and .data sections) for infix operation "
                "'<.text: 0x4>-<.data: 0x0>'"},
      {"t4*2", "!invalid operands (.text and *ABS* sections) for infix operation '<.text: 0x4>*2'"},
      {"t4+t0", "!invalid operands (.text and .text sections) for infix operation "
                "'<.text: 0x4>+<.text: 0x0>'"},
      {"t4+ext", "!invalid operands (.text and *UND* sections) for infix operation "
                 "'<.text: 0x4>+ext'"},
      {"ext-t0", "!invalid operands (*UND* and .text sections) for infix operation "
                 "'ext-<.text: 0x0>'"},
      {"t4+0f1.0", "!invalid operands (.text and *ABS* sections) for infix operation "
                   "'<.text: 0x4>+0f1'"},
      {"-t4", "!invalid operands (.text sections) for prefix operation '-<.text: 0x4>'"},
  };
  for (const Case& c : cases) {
    // Assigning a new list keeps the address that calculators are given, and the errors of one
    // case stay out of the text compared for the next.
    messages = MessageList();
    const std::string expected = c.expected;
    const std::string result = reduce(c.text);
    if (expected[0] == '!')
      EXPECT_EQ(result, failed(expected.substr(1))) << c.text;
    else
      EXPECT_EQ(result, expected) << c.text;
  }
}

TEST_F(Relocatable, DifferenceAgainstTheSavedSectionIsRefused) {
  // When the right operand lies in the saved section, the general message replaces the one that
  // names both sections. Its text begins with "error: " itself, so the printed line has the word
  // twice.
  EXPECT_EQ(reduce("t4-d0", data.get()), failed("error: bad or irreducible expression"));
  // Subtracting the other way round names the sections.
  messages = MessageList();
  EXPECT_EQ(reduce("d0-t4", data.get()),
            failed("invalid operands (.data and .text sections) for infix operation "
                   "'<.data: 0x0>-<.text: 0x4>'"));
}

TEST_F(Relocatable, DefinitionsAreReducedWithoutTheSavedSection) {
  const uint32_t line = define("x", "t4-d0");
  // Written directly, t4-d0 with .data saved gets the general message. Reached through x it names
  // both sections at the line of x, so the saved section is not carried into a definition.
  EXPECT_EQ(reduce("x", data.get()),
            failed("invalid operands (.text and .data sections) for infix operation "
                   "'<.text: 0x4>-<.data: 0x0>'",
                   line));
}

TEST_F(Relocatable, ErrorsInsideADefinitionAreReportedThere) {
  const uint32_t line = define("x", "7/0");
  // One message is expected: x+1 fails because its operand did and adds no report of its own.
  EXPECT_EQ(reduce("x+1"), failed("division by zero in expression", line));
}

TEST_F(Relocatable, SymbolsAreReplacedByTheirDefinitions) {
  define("five", "2+3");
  define("x", "t4+five");
  define("y", "x-t0");
  define("z", "ext+five");
  // x is 4 + 5 = 9 in .text, so y is 9 - 0 = 9 and y*2 is 18. x+1 is still a .text offset, 10,
  // printed as 0xa.
  EXPECT_EQ(reduce("y*2"), "18");
  EXPECT_EQ(reduce("x+1"), "<.text: 0xa>");
  EXPECT_EQ(reduce("z+1"), "ext+6");
  EXPECT_EQ(reduce("z-ext"), "5");
}

TEST_F(Relocatable, AReferenceMeansTheDefinitionCurrentWhenItWasParsed) {
  define("x", "1");
  ExpressionPtr first = parse("x");
  define("x", "x+1");
  ExpressionPtr second = parse("x");
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  // Calculating the newer reference first reduces both definitions, and the older expression must
  // still give 1. References that followed the name instead of the bound definition would both
  // give 2.
  ASSERT_TRUE(calculator.calculate(second.get(), nullptr, true));
  ASSERT_TRUE(calculator.calculate(first.get(), nullptr, true));
  EXPECT_EQ(outcome(*first, true), "1");
  EXPECT_EQ(outcome(*second, true), "2");
}

TEST_F(Relocatable, ASubstitutedValueSharesNoNodeWithTheDefinition) {
  define("x", "t4");
  EXPECT_EQ(reduce("x+8"), "<.text: 0xc>");
  // The 8 is folded into the number substituted for x. Were that number the definition's own node,
  // x would now hold 0xc and later references would start from there.
  EXPECT_EQ(symtab.getSymbol(words.get("x"))->value()->asString(), "<.text: 0x4>");
}

// Differences of labels in blocks of one section

TEST_F(Calc, LabelDifferencesWithinOneBlockAtParseTime) {
  text->addRaw(std::vector<uint8_t>(3, 0));
  label("a", text->currentDataBlock(), 0);
  label("b", text->currentDataBlock(), 3);
  ExpressionPtr expression = parse("b-a");
  // Both labels lie in one block, so 3 - 0 is known although the sections have not been formed.
  // The null at the end shows that the real flag need not be asked for.
  int64_t value = 0;
  EXPECT_TRUE(
      AbsoluteExpression(abs.get(), &symtab, &messages, expression.get(), false, &value, nullptr));
  EXPECT_EQ(value, 3);
  EXPECT_EQ(messageText(), "");
}

TEST_F(Calc, LabelDifferencesAcrossAnAlignmentNeedFormedSections) {
  text->addRaw(std::vector<uint8_t>(2, 0));
  label("a", text->currentDataBlock(), 2);
  // The alignment opens another block whose distance from the first is unknown until form(). Then
  // the 2 bytes are padded to 8, which puts b at 8 and a at 2, so (b-a)+1 comes to 6 + 1 = 7.
  text->setAlignment(8, 0, nullptr);
  label("b", text->currentDataBlock(), 0);

  ExpressionPtr atParse = parse("b-a");
  EXPECT_FALSE(
      AbsoluteExpression(abs.get(), &symtab, &messages, atParse.get(), false, nullptr, nullptr));
  // The calculator reports the difference first, then AbsoluteExpression adds its own message
  // about the whole expression.
  EXPECT_EQ(messageText(), error("error: bad or irreducible expression") +
                               error("bad or irreducible absolute expression"));

  // The failed expression keeps its partial result and is reduced again
  // once the blocks have their offsets.
  ExpressionPtr later = parse("(b-a)+1");
  messages = MessageList();
  ExpressionCalculator parseTime(abs.get(), &symtab, &messages);
  EXPECT_FALSE(parseTime.calculate(later.get(), nullptr, true));
  EXPECT_FALSE(later->isCalculated());
  sectab.form();
  messages = MessageList();
  ExpressionCalculator afterForming(abs.get(), &symtab, &messages);
  EXPECT_TRUE(afterForming.calculate(later.get(), text.get(), true));
  EXPECT_EQ(outcome(*later, true), "7");
}

// The direct reduction of small trees and the work stack are two drivers of
// the same steps: on every tree the direct one takes they must leave the
// same root, the same flag and the same messages, before and after the
// sections are formed, against every kind of saved section.
TEST_F(Calc, DirectReductionAndTheWorkStackAgree) {
  // The names cover the kinds of operand: a and b share a .text block, d is in .data, m is
  // mergeable, w weak, c common, k an integer and r a real. u is left undefined on purpose.
  text->addRaw(std::vector<uint8_t>(6, 0));
  label("a", text->currentDataBlock(), 2);
  label("b", text->currentDataBlock(), 6);
  data->addRaw(std::vector<uint8_t>(4, 0));
  label("d", data->currentDataBlock(), 4);
  label("m", rodata->currentDataBlock(), 1);
  label("w", text->currentDataBlock(), 3);
  symtab.getSymbol(words.get("w"))->setBind(sbWEAK);
  commonSymbol("c", 8);
  define("k", "5");
  define("r", "0f1.5");
  const char* const trees[] = {
      "a",       "a+4",     "4+a",   "b-a",    "(b-a)*2", "a-d",   "d-a+1", "u",     "u+3",
      "u-u",     "u-a",     "a-u",   "a*2",    "-a",      "~u",    "!a",    "k*3",   "k/0",
      "k%0",     "(k-5)/0", "r+1",   "r*k",    "~r",      "r<<1",  "c",     "c+1",   "c-c",
      "m+1",     "m-m",     "m*2",   "w+1",    "w-w",     "w-a",   "a==a",  "a<b",   "u&&k",
      "(a-b)+(d-d)",        "((u+1)-(u-1))", "-(-(-k))", "k||0", "b-a-(b-a)", "a-m", "m-a",
      // A section offset on the left, a label or constant on the right.
      "a+k",     "a-k",     "a*k",   "a+r",    "a-c",     "a==b",  "(a+4)-b", "d-a-k", "a-(b+1)"};
  struct Context {
    Section* saved;
    bool afterParsing;
  };
  const Context contexts[] = {{nullptr, false}, {text.get(), false}, {data.get(), true},
                              {text.get(), true}};
  // The unformed pass has to come first, since form() stays in effect for the rest of the test.
  for (bool formed : {false, true}) {
    if (formed)
      sectab.form();
    for (const Context& context : contexts)
      for (const char* tree : trees) {
        std::string outcomes[2];
        for (bool direct : {true, false}) {
          messages = MessageList();
          // Parsed again for each driver, because the first calculation has rewritten its tree.
          ExpressionPtr expression = parse(tree);
          ExpressionCalculator calculator(abs.get(), &symtab, &messages);
          calculator.setIsAfterParsing(context.afterParsing);
          calculator.setDirectReduction(direct);
          const bool ok = calculator.calculate(expression.get(), context.saved, true);
          // asString() is used instead of outcome() so that after a failure the partly reduced
          // trees are compared too.
          outcomes[direct] = std::string(ok ? "ok " : "failed ") + expression->asString() +
                             "\n" + messageText();
        }
        EXPECT_EQ(outcomes[true], outcomes[false])
            << "'" << tree << "', formed " << formed << ", after parsing "
            << context.afterParsing;
      }
  }
}

// The chains of loads the operand queue fetches ahead: each ends, a
// reference that leads nowhere ends early, and fetching changes nothing.
TEST_F(Calc, PrefetchChainsEndAndChangeNothing) {
  text->addRaw(std::vector<uint8_t>(6, 0));
  label("a", text->currentDataBlock(), 2);
  label("b", text->currentDataBlock(), 6);
  define("k", "5");
  define("s", "a+1");
  using Chains = ExpressionCalculator::PrefetchChains;
  const struct {
    const char* tree;
    int steps; // from the walk to done, the tree being in the cache
  } cases[] = {
      // No reference: nothing follows the walk.
      {"3", 0}, {"-(4*3)", 0},
      // Undefined: the chain ends at the symbol, which has no definition.
      {"u", 3}, {"u-u", 3}, {"u+u", 3},
      // Name, entry, symbol, definition, its root.
      {"a", 4}, {"b-a", 4}, {"(b-a)+k", 4}, {"s", 4}, {"a+u", 4},
      // More references than chains.
      {"a+b+a+b+a+b+a+b+a", 4},
  };
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  for (const auto& c : cases)
    for (bool inCache : {true, false}) {
      ExpressionPtr expression = parse(c.tree);
      const std::string before = expression->asString();
      Chains chains;
      calculator.startPrefetch(expression.get(), inCache, chains);
      // Kept in memory a while, the expression and its root come first.
      int steps = inCache ? 0 : -2;
      Chains* const all[] = {&chains};
      // The bound turns a chain that does not end into a wrong count instead of a hang. Starting
      // at -2 discounts the two extra steps for the expression and its root, so both runs are held
      // to the same number.
      while (!chains.done() && steps < 16) {
        EXPECT_LE(chains.count, Chains::kMaxChains) << c.tree;
        calculator.stepPrefetch(all, 1);
        ++steps;
      }
      EXPECT_EQ(steps, c.steps) << "'" << c.tree << "', in the cache " << inCache;
      EXPECT_EQ(expression->asString(), before) << c.tree;
      EXPECT_FALSE(expression->isCalculated()) << c.tree;
      // And it calculates as one never fetched, messages included.
      messages = MessageList();
      // The expected outcome comes from a fresh parse of the same text. The list is replaced
      // before the fetched expression is calculated, so for failing trees such as u+u the two
      // message texts are compared without mixing.
      const std::string expected = reduce(c.tree);
      messages = MessageList();
      ExpressionCalculator fresh(abs.get(), &symtab, &messages);
      const bool ok = fresh.calculate(expression.get(), nullptr, true);
      EXPECT_EQ(outcome(*expression, ok), expected) << c.tree;
    }
}

// Definition loops, common and mergeable symbols

TEST_F(Calc, DefinitionLoopNamesTheRevisitedSymbol) {
  // y has no definition yet, so this reference is bound to the one y gets next, and that one
  // refers back to x. The walk goes from x to y and returns to x, so x is named, at its own line.
  define("x", "y");   // line 10
  define("y", "x+1"); // line 11
  EXPECT_EQ(reduce("x"), failed("symbol definition loop encountered at 'x'", 10));
  messages = MessageList();
  const uint32_t line = define("self", "self*2");
  EXPECT_EQ(reduce("self"), failed("symbol definition loop encountered at 'self'", line));
}

TEST_F(Calc, CommonSymbolsStaySymbolic) {
  commonSymbol("c", 16);
  EXPECT_EQ(reduce("c+4"), "c+4");
  // As an operand a common symbol is accepted, but as the entire value of another symbol it is
  // refused, and the error is placed at that definition.
  const uint32_t line = define("e", "c");
  EXPECT_EQ(reduce("e+1"), failed("'e' can't be equated to common symbol 'c'", line));
  // The alignment is what the common symbol's own definition gives.
  EXPECT_EQ(getResult(symtab.getSymbol(words.get("c"))->value(), 4, &symtab), 16);
}

TEST_F(Calc, MergeableSectionLabelsStaySymbolic) {
  label("m", rodata->currentDataBlock(), 3);
  // The offset 3 stays out of the result, which is m+1 and not <.rodata.str: 0x4>. Subtracting the
  // label from itself still cancels to 0.
  EXPECT_EQ(reduce("m+1"), "m+1");
  EXPECT_EQ(reduce("m-m"), "0");
  EXPECT_EQ(reduce("m*2"),
            failed("invalid operands (.rodata.str and *ABS* sections) for infix operation 'm*2'"));
  // An alias of a mergeable label refers to the label.
  messages = MessageList();
  define("alias", "m+2");
  EXPECT_EQ(reduce("alias"), "m+2");
  // The second call meets the alias already reduced and must come to the same value, without
  // adding 2 again or resolving m to its offset.
  EXPECT_EQ(reduce("alias"), "m+2");
}

// Weak symbols

TEST_F(Calc, WeakSymbolsStaySymbolicOnlyAfterParsing) {
  label("w", text->currentDataBlock(), 8);
  symtab.getSymbol(words.get("w"))->setBind(sbWEAK);
  define("aw", "5");
  symtab.getSymbol(words.get("aw"))->setBind(sbWEAK);
  EXPECT_EQ(reduce("w+1", nullptr, false), "<.text: 0x9>");
  // After parsing, the weak label is kept by name although its offset is known. aw is weak as well
  // but holds a plain 5 and is still replaced, so weak binding holds back the section value here
  // and not the absolute one.
  EXPECT_EQ(reduce("w+1", data.get(), true), "w+1");
  EXPECT_EQ(reduce("aw+1", data.get(), true), "6");
  // A plain local label is resolved in both.
  label("l", text->currentDataBlock(), 8);
  EXPECT_EQ(reduce("l+1", data.get(), true), "<.text: 0x9>");
}

// A definition reduced while it referred to a then undefined symbol

TEST_F(Calc, AStaleDefinitionIsReResolvedOnceTheSymbolIsDefined) {
  const struct {
    const char* name;
    const char* definitionOfY; // null: a label at .text 4
    const char* expected;
    const char* definitionOfX; // what x's own definition holds afterwards
  } cases[] = {{"label", nullptr, "<.text: 0x6>", "<.text: 0x6>"},
               {"absolute", "5", "7", "0x7"},
               {"symbolic", "ext+1", "ext+3", "ext+3"}};
  for (const auto& c : cases) {
    // The cases share one symbol table, so each needs its own names; otherwise y would already be
    // defined when the second case begins.
    const std::string x = std::string("x_") + c.name;
    const std::string y = std::string("y_") + c.name;
    define(x.c_str(), y + "+2");
    // While y is undefined, x reduces to y+2 and is calculated.
    EXPECT_EQ(reduce(x), y + "+2");
    // Defining y makes the reduced y+2 in x out of date although x is marked calculated. The next
    // use must give 4 + 2 = 6 in .text for the label, 5 + 2 = 7 for the number and ext+1+2 = ext+3
    // for the symbol.
    if (c.definitionOfY)
      define(y.c_str(), c.definitionOfY);
    else
      label(y.c_str(), text->currentDataBlock(), 4);
    EXPECT_EQ(reduce(x), c.expected) << c.name;
    // The definition of x has to be brought up to date, not just the copy placed in the result.
    // asString() prints the number as 0x7 where outcome() gives decimal 7.
    EXPECT_EQ(symtab.getSymbol(words.get(x))->value()->asString(), c.definitionOfX) << c.name;
  }
}

TEST_F(Calc, AStaleDefinitionEquatedToACommonSymbolIsAnError) {
  const uint32_t line = define("x", "c");
  EXPECT_EQ(reduce("x"), "c");
  // x was reduced to the bare symbol while c was undefined. Making c common afterwards must bring
  // the error on the next use of x, at the line of x.
  commonSymbol("c", 8);
  EXPECT_EQ(reduce("x"), failed("'x' can't be equated to common symbol 'c'", line));
}

// The symbol step on its own, as the pipeline calls it for symbol values

TEST_F(Calc, SymbolStepReportsThroughIsOk) {
  label("t", text->currentDataBlock(), 4);
  define("bad", "7/0");
  define("loop", "loop+1");
  define("alias", "ext+2");
  commonSymbol("c", 4);
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  const auto step = [&](const char* name, bool& ok) {
    SymbolPtr symbol = symtab.getSymbol(words.get(name));
    return calculator.calculate(symbol->name(), symbol->valueIndex(), ok);
  };

  // ok is false before each of the calls that succeed, so a true afterwards was written by the
  // step. A null result together with that true means the symbol stays in the expression by name.
  bool ok = false;
  EXPECT_EQ(step("ext", ok), nullptr);
  EXPECT_TRUE(ok) << "an undefined symbol stays symbolic";
  ok = false;
  // The step returns the definition's own expression, not a copy, so a caller that wants to fold
  // the value into another tree must copy it first.
  EXPECT_EQ(step("t", ok), symtab.getSymbol(words.get("t"))->value());
  EXPECT_TRUE(ok);
  ok = false;
  Expression* alias = step("alias", ok);
  ASSERT_NE(alias, nullptr);
  EXPECT_TRUE(ok);
  EXPECT_EQ(alias->asString(), "ext+2");
  ok = false;
  EXPECT_EQ(step("c", ok), nullptr);
  EXPECT_TRUE(ok) << "a common symbol stays symbolic";
  // A definition whose own reduction failed leaves the flag to the caller;
  // the failure has been reported at the definition.
  const char* failing[] = {"bad", "loop"};
  for (const char* name : failing) {
    messages = MessageList();
    // Preset to true here, so finding it still true shows that the step did not write false for
    // the failed definition.
    ok = true;
    EXPECT_EQ(step(name, ok), nullptr) << name;
    EXPECT_TRUE(ok) << name;
    EXPECT_EQ(messages.errorCount(), 1) << name;
    EXPECT_FALSE(symtab.getSymbol(words.get(name))->value()->isCalculated()) << name;
  }
}

TEST_F(Calc, ErrorsAreSilentWhenNotPrinted) {
  ExpressionPtr expression = parse("7/0");
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  // The last argument turns off reporting, so the returned false is the sole sign of the failure.
  EXPECT_FALSE(calculator.calculate(expression.get(), nullptr, false));
  EXPECT_EQ(messages.errorCount(), 0);
}

TEST_F(Calc, ErrorsAreReportedAtTheInnermostExpressionInSourceOrder) {
  define("x", "1/0");
  ExpressionPtr expression = parse("x+(2%0)", 20);
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  // 2%0 is reported although x has already failed, so both operands of the + are reduced. The +
  // itself adds no third message.
  EXPECT_FALSE(calculator.calculate(expression.get(), nullptr, true));
  EXPECT_EQ(messageText(), error("division by zero in expression", 10) +
                               error("division by zero in expression", 20));
}

// Deep trees and long definition chains must not use the machine stack

constexpr int DEPTH = 100000;

TEST_F(Calc, DeepPrefixChain) {
  ENodePtr node = num(3);
  // 100001 signs are an odd number, so the result is -3. An even number would give 3, the same as
  // if no sign had been applied.
  for (int i = 0; i < DEPTH + 1; ++i)
    node = op('-', node);
  Expression expression(at(), node);
  // Drops the test's own reference, which leaves the tree to the expression while it is reduced.
  node.reset();
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  ASSERT_TRUE(calculator.calculate(&expression, nullptr, true));
  EXPECT_EQ(outcome(expression, true), "-3");
}

TEST_F(Calc, DeepLeftGroupedSum) {
  ENodePtr node =
      MakeENode<ESNode>(at(), words.get("ext"), symtab.getSymbol(words.get("ext"))->valueIndex());
  // Grouped to the left, each level is ext with an addend plus 1, so the sums fold one by one into
  // ext+100000.
  for (int i = 0; i < DEPTH; ++i)
    node = op('+', node, num(1));
  Expression expression(at(), node);
  node.reset();
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  ASSERT_TRUE(calculator.calculate(&expression, nullptr, true));
  EXPECT_EQ(outcome(expression, true), "ext+" + std::to_string(DEPTH));
}

TEST_F(Calc, DeepRightGroupedFailureKeepsItsPartialTree) {
  ENodePtr node = op('*', num(2), MakeENode<ESNode>(at(), words.get("ext"), 0));
  // Enters ext into the symbol table, since the node above was made from the bare name. It gets no
  // definition and so counts as undefined.
  symtab.getSymbol(words.get("ext"));
  for (int i = 0; i < DEPTH; ++i)
    node = op('+', num(1), node);
  Expression expression(at(), node);
  node.reset();
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  // The failure sits at the very bottom, in 2*ext. It must produce a single message and not one
  // for each of the 100000 sums above it, and the root stays an operator.
  EXPECT_FALSE(calculator.calculate(&expression, nullptr, true));
  EXPECT_EQ(messageText(),
            error("invalid operands (*ABS* and *UND* sections) for infix operation '2*ext'"));
  EXPECT_TRUE(expression.eNode()->isOperator());
}

TEST_F(Calc, LongChainOfRedefinitions) {
  define("x", "0");
  // No definition is reduced while the chain grows, so the one call below has to go down through
  // 100000 references to x = 0 before it can add anything.
  for (int i = 0; i < DEPTH; ++i)
    define("x", "x+1");
  EXPECT_EQ(reduce("x"), std::to_string(DEPTH));
}

// AbsoluteExpression

TEST_F(Calc, AbsoluteExpressionAcceptsPlainNumbersOnly) {
  label("t", text->currentDataBlock(), 4);
  const struct {
    const char* text;
    bool enableReal;
    bool ok;
    int64_t value;
    bool isReal;
  } cases[] = {
      {"2+3", false, true, 5, false},     {"0f2.5", true, true, bitsOf(2.5), true},
      {"0f2.5", false, false, 0, false},  {"t", false, false, 0, false},
      {"t", true, false, 0, false},       {"ext", false, false, 0, false},
      {"ext-ext", false, true, 0, false},
  };
  for (const auto& c : cases) {
    messages = MessageList();
    ExpressionPtr expression = parse(c.text);
    // -77 is no result in the table, so a write on failure would show. isReal starts as true, so
    // the false expected for integers has to be written by the call.
    int64_t value = -77;
    bool isReal = true;
    EXPECT_EQ(AbsoluteExpression(abs.get(), &symtab, &messages, expression.get(), c.enableReal,
                                 &value, &isReal),
              c.ok)
        << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
      EXPECT_EQ(isReal, c.isReal) << c.text;
      EXPECT_EQ(messageText(), "") << c.text;
    } else {
      EXPECT_EQ(value, -77) << "untouched on failure: " << c.text;
      EXPECT_TRUE(isReal) << "untouched on failure: " << c.text;
      // t and ext reduce without an error but are not plain numbers, so this message stands alone,
      // with none from the calculator before it.
      EXPECT_EQ(messageText(), error("bad or irreducible absolute expression")) << c.text;
    }
  }
}

TEST_F(Calc, AbsoluteExpressionAddsItsMessageAfterTheCalculators) {
  ExpressionPtr expression = parse("1+7%0", 3);
  // Both result pointers may be null, here on failure and further down on success.
  EXPECT_FALSE(
      AbsoluteExpression(abs.get(), &symtab, &messages, expression.get(), true, nullptr, nullptr));
  EXPECT_EQ(messageText(), error("division by zero in expression", 3) +
                               error("bad or irreducible absolute expression", 3));
  ExpressionPtr fine = parse("4");
  EXPECT_TRUE(
      AbsoluteExpression(abs.get(), &symtab, &messages, fine.get(), false, nullptr, nullptr));
}

// getResult and AdjustValue

TEST_F(Calc, GetResultOfReals) {
  // In four bytes the double is rounded to float. 1e300 is out of range and becomes infinity,
  // while 0x1.fffffefffffffp127 lies just below the midpoint 0x1.ffffffp127 and rounds down to the
  // largest float.
  const struct {
    double value;
    uint32_t width;
    int64_t expected;
  } cases[] = {
      {1.5, 4, floatPattern(1.5f)},
      {-1.5, 4, floatPattern(-1.5f)}, // sign-extended
      {1.5, 8, bitsOf(1.5)},
      {1e300, 4, floatPattern(std::numeric_limits<float>::infinity())},
      {-1e300, 4, floatPattern(-std::numeric_limits<float>::infinity())},
      {0x1.fffffefffffffp127, 4, floatPattern(std::numeric_limits<float>::max())},
      {std::numeric_limits<double>::quiet_NaN(), 4,
       floatPattern(std::numeric_limits<float>::quiet_NaN())},
  };
  for (const auto& c : cases) {
    Expression expression(at(), num(bitsOf(c.value), cvREAL));
    // No calculator runs here, so the flag is set by hand to present the number as already
    // reduced.
    expression.setIsCalculated(true);
    EXPECT_EQ(getResult(&expression, c.width, &symtab), c.expected) << c.value;
  }
}

TEST_F(Calc, RealsInNarrowItemsKeepTheLowBytesOfTheDouble) {
  Expression expression(at(), num(bitsOf(0.1), cvREAL)); // 0x3fb999999999999a
  expression.setIsCalculated(true);
  // At this width the double is not converted to a smaller real: its last two bytes are 0x999a,
  // returned without sign extension although the top bit is set.
  EXPECT_EQ(AdjustValue(&expression, 2, &symtab), 0x999a);
  EXPECT_EQ(AdjustValue(&expression, 1, &symtab), 0x9a);
  EXPECT_EQ(AdjustValue(&expression, 8, &symtab), bitsOf(0.1));
}

TEST_F(Calc, GetResultOfSectionValuesAndSymbols) {
  data->addRaw(std::vector<uint8_t>(3, 0));
  data->setAlignment(16, 0, nullptr);
  data->addRaw(std::vector<uint8_t>(8, 0));
  label("l", data->currentDataBlock(), 4);
  ExpressionPtr labelPlus = parse("l");
  ExpressionPtr symbolic = parse("ext+8");
  ExpressionCalculator calculator(abs.get(), &symtab, &messages);
  ASSERT_TRUE(calculator.calculate(symbolic.get(), nullptr, true));
  sectab.form();
  ASSERT_TRUE(calculator.calculate(labelPlus.get(), data.get(), true));
  // The 3 bytes are padded to 16 and l lies 4 into the block after them, so 16 + 4 = 20. For ext+8
  // the addend 8 is the result, and a null expression counts as 0.
  EXPECT_EQ(getResult(labelPlus.get(), 4, &symtab), 20);
  EXPECT_EQ(getResult(symbolic.get(), 4, &symtab), 8);
  EXPECT_EQ(getResult(nullptr, 4, &symtab), 0);
}

TEST_F(Calc, AdjustValueTruncatesToTheField) {
  // The positive values are cut to the low bits of the field: 300 - 256 = 44. The negative ones
  // come back whole, even -129, which does not fit in one byte.
  const struct {
    const char* text;
    uint32_t width;
    int64_t expected;
  } cases[] = {{"300", 1, 44}, {"-1", 2, -1}, {"0x1ffff", 2, 0xffff}, {"-129", 1, -129}};
  for (const auto& c : cases) {
    ExpressionPtr expression = parse(c.text);
    ExpressionCalculator calculator(abs.get(), &symtab, &messages);
    ASSERT_TRUE(calculator.calculate(expression.get(), nullptr, true));
    EXPECT_EQ(AdjustValue(expression.get(), c.width, &symtab), c.expected) << c.text;
  }
}

} // namespace
