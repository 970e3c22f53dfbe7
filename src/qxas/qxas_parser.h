// The statement parser: reads the token stream of the source file (and what
// it includes) line by line, defines labels, dispatches directives to their
// handlers and hands machine commands to the target layer through four
// virtual hooks. Operands are parsed into expression trees by the expression
// grammar (parseExpression). The grammar applies only what the calculator
// would reduce the same way at any time (operators on plain integers, a
// constant offset to a symbol), so that constant operands cost no operator
// nodes; everything that depends on symbols is left to the calculator.
//
// Every statement handler starts with mLook on the first token after the
// directive or command name and returns with mLook on the end-of-line (or
// end-of-file) token that ends the statement; the main loop steps over it.
#pragma once

#include "qx_location.h"
#include "qxas_expression.h"
#include "qxas_helpers.h"
#include "qxas_lexer.h"
#include "qxas_options.h"
#include "qxas_symbol.h"
#include "qxas_token.h"

#include <memory>
#include <string>
#include <vector>

class CompilationUnitData;
class Command;
class DataBlock;
class Directive;
class Instruction;
class Listing;
class Section;
class TerminatedDirective;

class Parser {
public:
  Parser(const Options& options, CompilationUnitData* cuData);
  virtual ~Parser();
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  // Parses the input file of the options.
  void parse();
  // Opens fileName and parses until all input is exhausted. An included file
  // is read by the same loop: .include only pushes it onto the lexer, so the
  // stack does not grow with the number of files included.
  void startParse(const std::string& fileName);

  // expression: term4
  // An empty operand (end of line or ',') is the number 0 at that token.
  // Returns null after a syntax error, which has been reported.
  ExpressionPtr parseExpression();
  ExpressionPtr getEmptyExpression(const Location& location);

protected:
  // An operand as the grammar reads it. A plain integer of "*ABS*" (what
  // most operands of data directives come to) is kept as its value, view
  // and position, and becomes a node only when it meets a symbol, an
  // operator it cannot be folded through, or a caller that needs an
  // Expression; anything else is a tree.
  struct Term {
    enum State : uint8_t { kFAILED, kINTEGER, kNODE };
    State state = kFAILED;
    ConstantView view = cvDECIMAL;
    Location location; // of the number, for an integer; packed only for a node
    int64_t value = 0;       // for an integer
    ENodePtr node;           // for a tree

    static Term integer(const Location& location, int64_t value, ConstantView view) {
      Term term;
      term.state = kINTEGER;
      term.view = view;
      term.location = location;
      term.value = value;
      return term;
    }
    static Term tree(ENodePtr node) {
      Term term;
      term.state = node ? kNODE : kFAILED;
      term.node = std::move(node);
      return term;
    }
    bool failed() const { return state == kFAILED; }
    bool isInteger() const { return state == kINTEGER; }
  };

  // One open conditional block.
  struct Terminator {
    Terminator(const Location& location, const TerminatedDirective* td)
        : mLocation(location), mTD(td) {}
    Location mLocation;             // the opening directive
    const TerminatedDirective* mTD; // its table entry; the name goes into messages
    Location mElseLocation;         // this block's .else, once seen after an assembled part
    bool mHasElse = false;          // whether mElseLocation is set
  };

  // Hooks of the target layer; the base behaviour rejects marks and commands.
  virtual void eval__EOF__(const Location& location);
  virtual void evalLabel(const TokenPtr& idToken);
  virtual void evalMark(const TokenPtr& idToken);
  virtual void parseCommand(const Command* command, const Location& location);

  // Token cursor.
  void move() { mLexer->scan(mLook); }
  // Reads until the current token has `tag` or the input of the file ends.
  void move(int tag);
  // As move(tag), stopping at an end of line as well.
  void moven(int tag);
  bool isNewLine();
  bool isNotTag(int tag, const char* what);
  bool isNotComma() { return isNotTag(',', "comma"); }
  bool isNotString();
  bool isNotSymbol();
  void checkAndMovenPast(int tag, const char* what);
  int tag() const { return mLook->tag(); }
  // The text messages quote for the current token, its control characters
  // escaped so that the message stays on one line.
  std::string lookText() const { return EscapeControlCharacters(mLook->asString()); }

  void evalId();
  // The statement of a directive or command, once its entry is known.
  void evalInstruction(const Instruction* instruction, const Location& location);
  // The same, with the bytes it adds recorded for the listing.
  void evalListed(const Instruction* instruction, const Location& location);
  // The --defsym symbols, defined before the first line.
  void defineCommandLineSymbols();
  // Parses the current source of the lexer until all input is exhausted.
  void parseInput();
  void parseDirective(const Directive* directive, const Location& location);
  void parseTerminatedDirective(const TerminatedDirective* directive, const Location& location);

  // Symbol definitions made by labels and directives.
  void setSymbolValue(Symbol* symbol, DataBlock* dataBlock, int64_t value,
                      const Location& location);
  void setSymbolValue(Symbol* symbol, DataBlock* dataBlock, const Location& location);
  void setLabelValue(Section* section, Symbol* symbol, const Location& location);
  // "symbol 'x' is already defined at line N[ in file]", at `location`.
  void reportRedefinition(const Symbol& symbol, const Location& location);

  // Data directives.
  void parseInitMemoryDirective(const Directive* directive);
  void parseExpressionList(int width);
  // One operand of parseExpressionList, `width` bytes, read from `location`.
  void addOperand(uint32_t width, const Location& location, Term term);
  void parseStringList(int width, bool nullTerminated);
  void parseSpaceDirective(const Directive* directive, const Location& location);
  void parseFillDirective(const Directive* directive, const Location& location);
  void parseSleb128Directive();
  void parseUleb128Directive();
  // Section and alignment directives.
  void parseSectionDirective(const Directive* directive, const Location& location);
  void parseSubsectionDirective(const Location& location);
  void parseAlignDirective(bool isPowerOfTwo, const Location& location);
  // Symbol directives.
  void parseSetDirective(const Directive* directive, const Location& location);
  void parseEquivDirective(const Location& location);
  void parseBindDirectiveArguments(SymbolBind bind);
  void parseSizeDirective(const Location& location);
  void parseTypeDirective(const Location& location);
  void parseLcommDirective(const Location& location);
  void parseCommDirective(const Location& location);
  // Helpers of the data, section and symbol directives.
  // The value of an operand needed at once (no reals); false when it is not
  // absolute, which has been reported.
  bool evalAbsolute(Expression* expression, int64_t* result);
  void parseLeb128List(bool isSigned);
  // An optional subsection number: 0 when absent, bad or negative.
  uint64_t parseSubsectionNumber();
  // "name ," of the symbol directives; null (line skipped) on an error.
  SymbolPtr parseSymbolPrologue(Location* nameLocation);
  // The size operand of .lcomm and .comm; null (line skipped) when the
  // directive is refused.
  ExpressionPtr parseCommonSize(uint64_t* size);
  // .lcomm's allocation: a label at a fresh aligned block of ".bss" followed
  // by `size` zero bytes.
  void allocateInBss(Symbol* symbol, ExpressionPtr sizeExpression, uint64_t size, uint32_t align,
                     const Location& nameLocation);
  Section* fixedSection(const char* name);
  // Conditional assembly. The condition handlers only decide: each returns
  // whether its part is assembled, with mLook on the end of line when it is,
  // and leaves skipping to the caller, so that a run of false .elseif parts
  // is skipped in one loop rather than by recursion.
  bool parseIfe(const Directive* directive);
  bool parseIfd(bool isIfdef);
  bool parseIfb(bool isIfb);
  bool parseIfeqs(bool isIfeqs);
  void parseElseDirective(const Directive* directive, const Location& location);
  void parseEndifDirective(const Location& location);
  void skipConditionalBlock();
  void skipToCurrentTerminator();
  void skipDirective(const Directive* directive, const Location& location);
  // The checks of a .else or .elseif against the innermost block, without
  // skipping; false when no block is open that it could belong to.
  bool checkElseDirective(const Directive* directive, const Location& location);
  // How a skip over unassembled lines ended.
  enum SkipEnd { skELSE, skELSEIF, skCLOSED, skEOF };
  // Skips whole lines, with mLook on the first token of a line, until the
  // block stack drops below `depth` or the end of file. With `stopAtElse`,
  // a .else or .elseif of the block at `depth` ends the skip too, with
  // mLook on the token after its name and `found` set to it. Nested blocks
  // are tracked on the block stack itself, so the skip never recurses.
  SkipEnd skipLines(size_t depth, bool stopAtElse, const Directive*& found);
  // Skips the rest of the line and steps to the first token of the next.
  void skipLine();
  // Message and control directives.
  void parseIncludeDirective(const Location& location);
  void parseEndDirective(const Location& location);
  void parseErrDirective();
  void parseErrorDirective();
  void parseFailDirective();
  void parseWarningDirective();
  void parsePrintDirective();
  // Debug location directives.
  void parseFileDirective();
  void parseLocDirective(const Location& location);
  // The option words of .loc, in the order of mLocOptionWords.
  enum LocOption {
    loBASIC_BLOCK,
    loPROLOGUE_END,
    loEPILOGUE_BEGIN,
    loIS_STMT,
    loISA,
    loDISCRIMINATOR,
    loCOUNT
  };
  // Which option word the current token is; loCOUNT for any other token.
  LocOption lookLocOption();
  // Interned on the first .loc, then compared by identity.
  WordPtr mLocOptionWords[loCOUNT] = {};
  // ".alias", which the lexer reads itself; compared by identity.
  WordPtr mAliasWord = nullptr;

  const Options& mOptions;
  CompilationUnitData* mCuData;
  std::unique_ptr<Lexer> mLexer;
  TokenPtr mLook;
  Section* mCurSection = nullptr;
  Section* mAbsSection = nullptr;
  bool isExprSyntaxValid = true;
  std::vector<Terminator> curTerminator;
  // What the listing records, when one was asked for; null otherwise.
  Listing* mListing = nullptr;

  // As parseExpression, without making an Expression: `start` is the
  // operand's position (its first token). Failed after a syntax error, which
  // has been reported.
  Term parseTerm(Location& start);
  // As parseTerm, for an operand whose first factor has been read already
  // (a number the caller looked at): `first` stands for it.
  Term continueTerm(Term first);
  // The tree of a term that did not fail: an integer becomes its number
  // node.
  ENodePtr treeOf(Term&& term) const;
  // factor: symbol | number | "(" term4 ")", within an operand being read.
  Term factor();

private:
  // Expression grammar, one function per precedence level.
  Term term4();
  Term term3();
  Term term2();
  Term term1();
  // A term of grammar level 1 to 4, for the four above.
  Term term(int level);
  Term unaryFactor();
  // unaryFactor() after a prefix operator.
  Term prefixedFactor();
  Term parenthesizedFactor();
  // parseTerm() and continueTerm() from the first token of the operand on.
  Term rootTerm();
  // An infix or prefix operator applied to terms that did not fail: applied
  // at once where the calculator would reduce it the same way at any time.
  void makeInfix(const Location& location, int operation, Term& left, Term&& right) const;
  void makePrefix(const Location& location, int operation, Term& operand) const;
  // Open parentheses of the expression being parsed: each costs a few stack
  // frames, so their depth is limited.
  int mParenDepth = 0;
  // The first factor of the operand being continued: the grammar's first
  // unaryFactor takes it instead of reading one.
  Term mFirstFactor;
  // Files opened by .include so far in this run.
  uint64_t mIncludeCount = 0;
};
