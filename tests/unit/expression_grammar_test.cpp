#include "qxas_compilation_unit_data.h"
#include "qxas_handler.h"
#include "qxas_parser.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// Parses one operand from a text and shows the tree, the messages and the
// token the grammar stopped at.
class OperandParser : public Parser {
public:
  OperandParser(const Options& options, CompilationUnitData* cuData) : Parser(options, cuData) {}

  std::string parse(const std::string& text, std::string& stoppedAt) {
    mLexer->insertText("operand.s", text);
    move();
    ExpressionPtr expression = parseExpression();
    stoppedAt = lookText();
    return expression ? expression->asString() : "<none>";
  }

  // Whether the text parses, without printing the tree.
  bool parses(const std::string& text) {
    mLexer->insertText("operand.s", text);
    move();
    return parseExpression() != nullptr;
  }
};

struct AsmRun {
  Options options;
  CompilationUnitData cuData;
  AsmRun() { Handler().initCompilationUnitData(options, &cuData); }
  std::string messages() const {
    std::ostringstream out;
    cuData.messageList.print(out);
    return out.str();
  }
};

struct GrammarCase {
  const char* text;
  const char* tree; // "<none>" after a syntax error
  const char* stoppedAt;
};

class Grammar : public testing::TestWithParam<GrammarCase> {};

TEST_P(Grammar, TreeAndStop) {
  AsmRun run;
  OperandParser parser(run.options, &run.cuData);
  std::string stoppedAt;
  EXPECT_EQ(parser.parse(GetParam().text, stoppedAt), GetParam().tree);
  EXPECT_EQ(stoppedAt, GetParam().stoppedAt);
  EXPECT_EQ(run.messages(), "");
}

// Comparisons bind like addition, bitwise operators above addition; every
// level groups to the left; prefix operators nest to the right.
INSTANTIATE_TEST_SUITE_P(
    Precedence, Grammar,
    testing::Values(GrammarCase{"a<b+c", "(a<b)+c", "<END OF LINE>"},
                    GrammarCase{"a+b<c", "(a+b)<c", "<END OF LINE>"},
                    GrammarCase{"a+b&c", "a+(b&c)", "<END OF LINE>"},
                    GrammarCase{"a|b*c", "a|(b*c)", "<END OF LINE>"},
                    GrammarCase{"a&&b||c", "(a&&b)||c", "<END OF LINE>"},
                    GrammarCase{"a-b-c", "(a-b)-c", "<END OF LINE>"},
                    GrammarCase{"-a*b", "(-a)*b", "<END OF LINE>"},
                    GrammarCase{"- - a", "-(-a)", "<END OF LINE>"},
                    GrammarCase{"+-a", "-a", "<END OF LINE>"},
                    GrammarCase{"+ +1", "1", "<END OF LINE>"},
                    GrammarCase{"a!b", "a!b", "<END OF LINE>"},
                    GrammarCase{"!b", "!b", "<END OF LINE>"},
                    GrammarCase{"a<>b", "a!=b", "<END OF LINE>"},
                    GrammarCase{"a!=b", "a!=b", "<END OF LINE>"},
                    GrammarCase{"(a+b)*~c", "(a+b)*(~c)", "<END OF LINE>"},
                    GrammarCase{"x>>2<<1%y", "((x>>2)<<1)%y", "<END OF LINE>"},
                    GrammarCase{"0x10, 2", "0x10", ","},
                    GrammarCase{"x*'A+0777", "(x*'A)+0777", "<END OF LINE>"},
                    GrammarCase{"a b", "a", "b"}));

// Operators on plain integers are applied while parsing, as the calculator
// would reduce them: the result takes the place of the left operand in
// hexadecimal. A symbol plus or minus an integer becomes the symbol with an
// offset (printed in decimal), once. Reals and a zero divisor keep their
// operator nodes.
INSTANTIATE_TEST_SUITE_P(
    Folding, Grammar,
    testing::Values(GrammarCase{"1<2+3", "0x2", "<END OF LINE>"},
                    GrammarCase{"(1+2)*x", "0x3*x", "<END OF LINE>"},
                    GrammarCase{"x*(1+2)", "x*0x3", "<END OF LINE>"},
                    GrammarCase{"x+1+2", "x+1+2", "<END OF LINE>"},
                    GrammarCase{"x-0x10", "x-16", "<END OF LINE>"},
                    GrammarCase{"5+x", "x+5", "<END OF LINE>"},
                    GrammarCase{"5-x", "5-x", "<END OF LINE>"},
                    GrammarCase{"x-(-9223372036854775807-1)", "x-0x8000000000000000", "<END OF LINE>"},
                    GrammarCase{"x+0f1.5", "x+0f1.5", "<END OF LINE>"},
                    GrammarCase{"- -7", "0x7", "<END OF LINE>"},
                    GrammarCase{"-x", "-x", "<END OF LINE>"},
                    GrammarCase{"!0x10", "0x1", "<END OF LINE>"},
                    GrammarCase{"~0", "0xffffffffffffffff", "<END OF LINE>"},
                    GrammarCase{"1/0", "1/0", "<END OF LINE>"},
                    GrammarCase{"(1/0)+2", "(1/0)+2", "<END OF LINE>"},
                    GrammarCase{"7%(2-2)", "7%0x0", "<END OF LINE>"},
                    GrammarCase{"0f1.5+1", "0f1.5+1", "<END OF LINE>"},
                    GrammarCase{"-0f1.5", "-0f1.5", "<END OF LINE>"},
                    GrammarCase{"1<<64", "0x1", "<END OF LINE>"}));

TEST(Grammar, EmptyOperandIsZeroAtThatToken) {
  for (const char* text : {"", ",5"}) {
    AsmRun run;
    OperandParser parser(run.options, &run.cuData);
    std::string stoppedAt;
    EXPECT_EQ(parser.parse(text, stoppedAt), "0") << text;
    EXPECT_EQ(run.messages(), "");
  }
}

struct ErrorCase {
  const char* text;
  const char* messages;
};

class GrammarErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(GrammarErrors, ExactTextAtTheToken) {
  AsmRun run;
  OperandParser parser(run.options, &run.cuData);
  std::string stoppedAt;
  EXPECT_EQ(parser.parse(GetParam().text, stoppedAt), "<none>");
  EXPECT_EQ(run.messages(), GetParam().messages);
}

INSTANTIATE_TEST_SUITE_P(
    SyntaxErrors, GrammarErrors,
    testing::Values(
        ErrorCase{"(1+2", "operand.s:1:5: error: missing ')'\n"},
        ErrorCase{"(1+2, 3", "operand.s:1:5: error: missing ')'\n"},
        ErrorCase{"(1+2 3", "operand.s:1:6: error: expected ')', got '3'\n"},
        // Only the first bad closing parenthesis of an expression is reported.
        ErrorCase{"((1 2", "operand.s:1:5: error: expected ')', got '2'\n"},
        ErrorCase{"1+", "operand.s:1:3: error: expected expression or number or symbol name, "
                        "got '<END OF LINE>'\n"},
        ErrorCase{"\"abc\"", "operand.s:1:1: error: expected expression or number or symbol "
                             "name, got '\"abc\"'\n"},
        ErrorCase{"++1", "operand.s:1:1: error: expected expression or number or symbol name, "
                         "got '++'\n"},
        ErrorCase{".", "operand.s:1:1: error: expected expression or number or symbol name, "
                       "got '.'\n"},
        // An operand error after a parenthesis error is still reported.
        ErrorCase{"(1 2)+*", "operand.s:1:4: error: expected ')', got '2'\n"}));

TEST(Grammar, SymbolReferenceCarriesTheCurrentDefinition) {
  AsmRun run;
  OperandParser parser(run.options, &run.cuData);
  std::string stoppedAt;
  parser.parse("later", stoppedAt);
  SymbolPtr later = run.cuData.symtab->getExistingSymbol(run.cuData.wordMap.get("later"));
  ASSERT_TRUE(later);
  EXPECT_EQ(later->valueIndex(), 0u);
  EXPECT_EQ(later->value(), nullptr); // mentioned, not defined
}

TEST(Grammar, DeepNestingEndsInAnErrorNotACrash) {
  AsmRun run;
  OperandParser parser(run.options, &run.cuData);
  std::string deep = std::string(100000, '(') + "1" + std::string(100000, ')');
  std::string stoppedAt;
  EXPECT_EQ(parser.parse(deep, stoppedAt), "<none>");
  EXPECT_NE(run.messages().find("parentheses nested too deeply in expression"),
            std::string::npos);

  AsmRun prefixRun;
  OperandParser prefixParser(prefixRun.options, &prefixRun.cuData);
  std::string prefixes = std::string(100000, '~') + "1";
  EXPECT_TRUE(prefixParser.parses(prefixes));
  EXPECT_EQ(prefixRun.messages(), "");
}

} // namespace
