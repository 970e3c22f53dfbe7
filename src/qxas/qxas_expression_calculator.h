// Reduction of expression trees (ExpressionCalculator) and the functions that
// read a reduced expression as the number the output needs.
//
// A reduced root is one of: a number node in "*ABS*" (a plain number, integer
// or real), a number node in an ordinary section (an offset within one of its
// data blocks), a number node in "*COMMON*" (only as the definition of a
// common symbol: its alignment), or a symbol node (a symbol that is
// undefined, common, in a mergeable section, or weak after parsing, plus an
// offset).
#pragma once

#include "qxas_expression.h"

#include <cstdint>
#include <string>
#include <vector>

class MessageList;
class Section;
class Symbol;
class Symtab;

// Reduces expression trees in place: each operator node's operands are
// replaced by their reduced forms and the expression's root by the reduced
// root, whether or not the reduction succeeds, so a later attempt continues
// from the partial result. A successful reduction marks the expression
// calculated.
//
// The work is driven by an explicit stack rather than by recursion: a
// generated line adding a hundred thousand terms, or a hundred thousand
// chained .set definitions, must not exhaust the machine stack. A calculator
// is made for one use (one parse-time evaluation or one pipeline stage) and
// is not reentrant.
class ExpressionCalculator {
public:
  // absSection and symtab must be present; absolute results are made
  // relative to the absolute section's current data block.
  ExpressionCalculator(Section* absSection, Symtab* symtab, MessageList* messageList);
  ExpressionCalculator(const ExpressionCalculator&) = delete;
  ExpressionCalculator& operator=(const ExpressionCalculator&) = delete;

  // Set by the pipeline's evaluation stages (section expressions and symbol
  // values, after the sections are formed). A reference to a weak symbol
  // defined in an ordinary section then stays symbolic, like a reference into
  // a mergeable section, so its relocation names the symbol and a linker can
  // still override the weak definition. Parse-time calculators (and
  // AbsoluteExpression) leave it clear and resolve weak symbols like any
  // other.
  void setIsAfterParsing(bool value) { mIsAfterParsing = value; }
  bool isAfterParsing() const { return mIsAfterParsing; }

  // A small tree of numbers and of references to symbols that are undefined
  // or defined as a number is reduced by recursion over the same steps the
  // work stack runs (calculateDirectly), which is cheaper than driving the
  // stack. Cleared, every tree goes through the stack: tests compare the
  // two ways, which must give the same trees and messages.
  void setDirectReduction(bool value) { mDirectReduction = value; }

  // The expression step. savedSection is the section that will hold the
  // value (a difference against it is refused); errors are reported only
  // when isPrintError is set. Returns whether the expression is now
  // calculated.
  bool calculate(Expression* expression, Section* savedSection, bool isPrintError);

  // calculate(expression, savedSection, true) when it can be done without
  // changing anything but the expression and its own nodes: the root is a
  // number, or a small tree that no other holder shares, of numbers and of
  // references to symbols that are undefined or whose definition is a
  // number already marked calculated. Then returns true, the messages going
  // to this calculator's list; otherwise returns false with nothing
  // changed. Several calculators may do this at once on different
  // expressions, each on a thread with a pool of its own, while nothing
  // else changes the symbols or their definitions.
  bool calculateAlone(Expression* expression, Section* savedSection);
  // Whether calculateAlone would take the expression now (it only reads).
  bool canCalculateAlone(const Expression* expression);
  // After calculateAlone refused an expression: the definitions that made it
  // refuse, when those alone did (definitions that are no number, or not yet
  // marked); the expression could then be calculated alone once they are
  // numbers marked calculated. Up to `max` go to `blocking`; returns their
  // number, or 0 when anything else stands in the way or there are more.
  size_t blockingDefinitions(const Expression* expression, Expression** blocking, size_t max) const;

  // The loads calculating an expression will make, followed one step per
  // call of stepPrefetch: from the expression to its root, then through the
  // tree once, and from each reference to its name, its entry in the table,
  // its symbol, the definition it meets and that definition's root. Calling
  // the steps a few operands apart lets each find what the step before
  // fetched in the cache. A chain keeps only what outlives any calculation
  // (names, symbols, definitions), never a node: the expressions calculated
  // in between may change or free nodes.
  struct PrefetchChains {
    // What the last step fetched; the chains go along in step.
    enum Step : uint8_t {
      kExpressionFetched,
      kRootFetched,
      kNamesFetched, // the tree is walked: a chain per reference
      kEntriesFetched,
      kSymbolsFetched,     // at: the symbol
      kDefinitionsFetched, // at: the definition
      kDone,               // the definitions' roots are fetched
    };
    struct Chain {
      const void* at;
      WordPtr name;
      uint32_t index; // of the definition the reference meets
    };
    static constexpr int kMaxChains = 6;
    const Expression* expression = nullptr;
    uint8_t step = kDone;
    uint8_t count = 0;
    Chain chains[kMaxChains];
    bool done() const { return step == kDone; }
  };
  // Starts the chains of expression; `inCache` when its tree was just made
  // (the tree is then walked at once).
  void startPrefetch(const Expression* expression, bool inCache, PrefetchChains& chains) const;
  // One more step of each chain of each of `count` operands (none done);
  // only reads.
  void stepPrefetch(PrefetchChains* const* chains, size_t count) const;

  // The symbol step for definition valueIndex of an existing symbol: returns
  // the definition a reference substitutes, or null when the reference stays
  // symbolic or fails. isOk becomes true when the reference is resolved
  // (substituted or symbolic), false on an error; a definition whose own
  // calculation failed leaves it unchanged (that failure was reported there).
  Expression* calculate(WordPtr symbolName, uint64_t valueIndex, bool& isOk);

  // Each reports at the location of the innermost expression being
  // calculated, only while errors are printed, and returns false.
  // "error: bad or irreducible expression".
  bool setError();
  bool setError(const std::string& text);
  // "invalid operands (S sections) for prefix operation '...'" for a number
  // operand, "(S section)" for a symbol operand.
  bool setError(const EONode* operatorNode, const ENode* operand);
  // "invalid operands (L and R sections) for infix operation '...'".
  bool setError(const EONode* operatorNode, const ENode* left, const ENode* right);

private:
  // Starts a chain at each reference under node.
  void prefetchTree(const ENode* node, int depth, PrefetchChains& chains) const;
  // stepPrefetch of one operand.
  void stepChains(PrefetchChains& chains) const;
  // Starts the chains at the references under root.
  void walkPrefetch(const ENode* root, PrefetchChains& chains) const;
  // calculate() of a small tree of numbers and of references to symbols
  // that are undefined or defined as a number, by recursion instead of the
  // work stack; false, with nothing changed, when the machine has to do it.
  // What a reference to `symbol` becomes once the symbol step gave
  // `definition`: the reference itself when the definition stays symbolic,
  // else a copy of the definition's root with the reference's offset added.
  ENodePtr substitute(const ENodePtr& node, const Symbol& symbol,
                      const Expression& definition) const;
  bool calculateDirectly(Expression* expression);
  // The reduction of calculateDirectly, once isDirect recorded the tree's
  // references.
  void reduceRecorded(Expression* expression);
  // Whether the tree under node is such a tree (depth counts from the root).
  // Records the symbol and definition of each reference it meets.
  bool isDirect(const ENode* node, int depth);
  // Whether each node of the tree under node has no holder but its parent
  // (the root: its expression), within the depth isDirect takes.
  static bool isExclusive(const ENode* node, int depth);
  // blockingDefinitions below node; false when something else blocks or
  // there are more than max.
  bool findBlocking(const ENode* node, int depth, Expression** blocking, size_t max,
                    size_t& count) const;
  // Reduces such a tree as the machine would; ok as the machine's.
  ENodePtr reduceDirectly(const ENodePtr& node, bool& ok);
  // One pending piece of work. A step either leaves its result in the
  // registers below or pushes the frames that will; a continuation frame
  // sits under the frames whose result it consumes.
  struct Frame {
    enum Step : uint8_t {
      NODE,           // reduce `node`
      OPERATOR_LEFT,  // `node`'s left operand is reduced
      OPERATOR_RIGHT, // `node`'s right operand is reduced; leftOk is the left's flag
      SYMBOL_NODE,    // the symbol step for symbol node `node` (of `symbol`) is done
      DEFINITION,     // definition `expression` of `symbol` is reduced
      EXPRESSION,     // the root of `expression` is reduced
    };
    Step step;
    bool leftOk;
    ENodePtr node;
    Expression* expression;
    Symbol* symbol;
    Section* savedSection; // DEFINITION: restored when it is done
  };
  // What the symbol step does to the caller's ok flag.
  enum class Outcome : uint8_t { SET, CLEAR, LEAVE };

  void push(Frame::Step step, ENodePtr node, Expression* expression = nullptr,
            Symbol* symbol = nullptr);
  void run();
  void startExpression(Expression* expression);
  void startNode(const ENodePtr& node);
  void startSymbolStep(Symbol* symbol, uint64_t valueIndex);
  void finishSymbolStep(Symbol* symbol, Expression* definition);
  void finishSymbolNode(const ENodePtr& node, const Symbol* symbol);
  void finishOperator(const ENodePtr& node, bool ok);

  // The operator step on reduced operands; clears ok on an error and then
  // returns the operator node itself.
  ENodePtr compute(const ENodePtr& node, bool& ok);
  ENodePtr computePrefix(const ENodePtr& node, bool& ok);
  ENodePtr computeInfix(const ENodePtr& node, bool& ok);
  ENodePtr computeAbsolute(const ENodePtr& node, bool& ok);
  ENodePtr computeDifference(const ENodePtr& node, bool& ok);
  // The reference stays a symbol node although its definition is a number.
  bool staysSymbolic(const ENNode& definition, const Symbol& symbol) const;
  // The section name an operand error quotes for a reduced operand.
  const std::string& operandSectionName(const ENode* node) const;
  void report(const Location& location, const std::string& text);

  Section* const mAbsSection;
  Symtab* const mSymtab;
  MessageList* const mMessageList;
  std::vector<Expression*> mExprStack; // outermost first
  bool mIsPrintError = true;
  bool mIsAfterParsing = false;
  bool mDirectReduction = true;
  Section* mSavedSection = nullptr;

  std::vector<Frame> mWork;
  // The references of the tree calculateDirectly reduces, in visiting order.
  struct DirectReference {
    Symbol* symbol;
    Expression* definition;
  };
  std::vector<DirectReference> mDirectReferences;
  size_t mNextDirectReference = 0;
  // Result registers: of the last node step, and of the last symbol step.
  ENodePtr mNode;
  bool mOk = false;
  Expression* mDefinition = nullptr;
  Outcome mOutcome = Outcome::LEAVE;
};

// The integer arithmetic of the calculator on two plain numbers (or one, for
// a prefix operator), for folding constants without building a tree.
// `operation` is an operator code as in EONode. False, with *result
// untouched, when the calculator would report an error instead: a zero
// divisor, or a code that is no such operator.
bool FoldIntegerPrefix(int operation, int64_t value, int64_t* result);
bool FoldIntegerInfix(int operation, int64_t left, int64_t right, int64_t* result);

// Reduces expression (which must be present) with a fresh calculator whose
// saved section is absSection, errors printed. Succeeds when the root is then
// a number node in the absolute section that is an integer, or a real while
// enableReal is set: stores the value and the real flag (each when given) and
// returns true. Otherwise reports "bad or irreducible absolute expression" at
// the expression and returns false, leaving result and isReal untouched.
bool AbsoluteExpression(Section* absSection, Symtab* symtab, MessageList* messageList,
                        Expression* expression, bool enableReal, int64_t* result, bool* isReal);

// The value written to the output for a calculated expression: an absolute
// number as it is, a real of width 4 as its single-precision pattern, a
// section-relative number as its offset in the (formed) section, a symbol
// node as its addend. An absent expression gives 0.
int64_t getResult(const Expression* expression, uint32_t width, const Symtab* symtab);
// The same for the root of a calculated expression.
int64_t getRootResult(const ENode& root, uint32_t width);

// getResult cut to the bytes a field of `width` holds.
int64_t AdjustValue(const Expression* expression, uint32_t width, const Symtab* symtab);
