#include "qxas_expression_calculator.h"

#include "qx_helpers.h"

#include "qxas.h"
#include "qxas_message_list.h"
#include "qxas_section.h"
#include "qxas_symbol.h"
#include "qxas_token.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const char* const BAD_EXPRESSION = "error: bad or irreducible expression";
const char* const DIVISION_BY_ZERO = "division by zero in expression";
const char* const INVALID_TYPES = "invalid operand types for binary operator%";
const char* const INVALID_TYPE_NOT = "invalid operand type for infix operator~";

// Integer arithmetic wraps: it is done on the unsigned pattern.
int64_t wrap(uint64_t value) { return static_cast<int64_t>(value); }
uint64_t bits(int64_t value) { return static_cast<uint64_t>(value); }

int64_t truth(bool value) { return value ? -1 : 0; }

// Arithmetic right shift without relying on how the compiler shifts a
// negative number.
int64_t shiftRight(int64_t value, uint64_t count) {
  const unsigned s = static_cast<unsigned>(count & 63);
  return value >= 0 ? value >> s : ~(~value >> s);
}

// A quotient that never divides by zero, so no floating-point trap or
// sanitizer check can fire: only a -0.0 divisor reaches here with a zero.
double divide(double l, double r) {
  if (r != 0.0)
    return l / r;
  if (std::isnan(l) || l == 0.0)
    return std::numeric_limits<double>::quiet_NaN();
  const bool negative = std::signbit(l) != std::signbit(r);
  return negative ? -std::numeric_limits<double>::infinity()
                  : std::numeric_limits<double>::infinity();
}

// Double to single precision with the rounding of the hardware, but without
// the undefined behaviour of converting a value beyond the float range:
// those round to infinity, as IEEE 754 says.
float toSingle(double d) {
  if (std::isnan(d))
    return std::signbit(d) ? -std::numeric_limits<float>::quiet_NaN()
                           : std::numeric_limits<float>::quiet_NaN();
  // Half a unit in the last place above the largest float: from here on
  // round-to-nearest gives infinity.
  const double overflow = 0x1.ffffffp127;
  if (d >= overflow)
    return std::numeric_limits<float>::infinity();
  if (d <= -overflow)
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

enum class OperandKind : uint8_t { ABSOLUTE, SECTION, SYMBOL, OTHER };

OperandKind kindOf(const ENode* node) {
  switch (node->kind()) {
  case ENode::NUMBER:
    return static_cast<const ENNode*>(node)->getSection()->isAbs() ? OperandKind::ABSOLUTE
                                                                   : OperandKind::SECTION;
  case ENode::SYMBOL:
    return OperandKind::SYMBOL;
  case ENode::OPERATOR:
    break;
  }
  return OperandKind::OTHER;
}

ENNode* asNumber(const ENodePtr& node) { return static_cast<ENNode*>(node.get()); }
ESNode* asSymbol(const ENodePtr& node) { return static_cast<ESNode*>(node.get()); }
EONode* asOperator(const ENodePtr& node) { return static_cast<EONode*>(node.get()); }

// Folds the constant a symbol node carried into the value substituted for
// it (a reference reduced to "x+4" and re-resolved once x is known).
void addOffset(ENode* node, int64_t offset) {
  if (offset == 0)
    return;
  if (node->isSymbol()) {
    auto* symbol = static_cast<ESNode*>(node);
    symbol->setOffset(wrap(bits(symbol->offset()) + bits(offset)));
  } else if (node->isNumber()) {
    auto* number = static_cast<ENNode*>(node);
    if (number->isRealNumber())
      number->setValue(doubleToBits(bitsToDouble(number->value()) + static_cast<double>(offset)),
                       true);
    else
      number->setValue(wrap(bits(number->value()) + bits(offset)), false);
  }
}

} // namespace

// Integer operations on plain numbers

bool FoldIntegerPrefix(int operation, int64_t value, int64_t* result) {
  switch (operation) {
  case '-':
    *result = wrap(0 - bits(value));
    return true;
  case '~':
    *result = ~value;
    return true;
  case '!':
    // Not a logical negation: 1 for any non-zero pattern.
    *result = value != 0 ? 1 : 0;
    return true;
  default:
    return false;
  }
}

bool FoldIntegerInfix(int operation, int64_t l, int64_t r, int64_t* result) {
  const uint64_t ul = bits(l);
  const uint64_t ur = bits(r);
  int64_t value = 0;
  switch (operation) {
  case '+':
    value = wrap(ul + ur);
    break;
  case '-':
    value = wrap(ul - ur);
    break;
  case '*':
    value = wrap(ul * ur);
    break;
  case '/':
  case '%':
    if (r == 0)
      return false;
    // The most negative value divided by -1 would overflow: its quotient
    // wraps to itself and the remainder is 0.
    if (r == -1)
      value = operation == '/' ? wrap(0 - ul) : 0;
    else
      value = operation == '/' ? l / r : l % r;
    break;
  case '&':
    value = wrap(ul & ur);
    break;
  case '|':
    value = wrap(ul | ur);
    break;
  case '^':
    value = wrap(ul ^ ur);
    break;
  case '!':
    value = wrap(~(ul ^ ur));
    break;
  case Token::TAG_SHIFTLEFT:
    value = wrap(ul << (ur & 63));
    break;
  case Token::TAG_SHIFTRIGHT:
    value = shiftRight(l, ur);
    break;
  case '<':
    value = truth(l < r);
    break;
  case '>':
    value = truth(l > r);
    break;
  case Token::TAG_LESSOREQUAL:
    value = truth(l <= r);
    break;
  case Token::TAG_GREATEROREQUAL:
    value = truth(l >= r);
    break;
  case Token::TAG_EQUAL:
    value = truth(l == r);
    break;
  case Token::TAG_NOTEQUAL:
    value = truth(l != r);
    break;
  case Token::TAG_LOGICALAND:
    value = truth(l != 0 && r != 0);
    break;
  case Token::TAG_LOGICALOR:
    value = truth(l != 0 || r != 0);
    break;
  default:
    return false;
  }
  *result = value;
  return true;
}

// ExpressionCalculator

ExpressionCalculator::ExpressionCalculator(Section* absSection, Symtab* symtab,
                                           MessageList* messageList)
    : mAbsSection(absSection), mSymtab(symtab), mMessageList(messageList) {
  assert(absSection && "absSection: null pointer");
  assert(symtab && "symtab: null pointer");
  assert(messageList && "messageList: null pointer");
}

bool ExpressionCalculator::calculate(Expression* expression, Section* savedSection,
                                     bool isPrintError) {
  assert(expression && "expression: null pointer");
  assert(mWork.empty() && "expression calculator is not reentrant");
  mIsPrintError = isPrintError;
  mSavedSection = savedSection;
  if (mDirectReduction && calculateDirectly(expression))
    return expression->isCalculated();
  startExpression(expression);
  run();
  return expression->isCalculated();
}

// Nearly every operand that is not a plain number is a small tree of
// numbers and references to symbols that are undefined or defined as a
// number (labels, constants): "L", "L+4", "L1-L2", "(L1-L2)+8". Such a tree
// is reduced here by recursion, in the order and with the results and
// messages of the machine below, without its work stack. Anything else (a
// definition still to reduce, a failed or looping one, a deep tree) is left
// to the machine.
namespace {
constexpr int kMaxDirectDepth = 8;
} // namespace

bool ExpressionCalculator::isDirect(const ENode* node, int depth) {
  switch (node->kind()) {
  case ENode::NUMBER:
    return true;
  case ENode::SYMBOL: {
    const auto* reference = static_cast<const ESNode*>(node);
    Symbol* symbol = mSymtab->find(reference->symName());
    assert(symbol && "null pointer for symbol");
    Expression* definition = symbol->value(reference->valueIndex());
    // Kept for reduceDirectly, which meets the references in the same order.
    mDirectReferences.push_back({symbol, definition});
    return !definition || (!definition->isFailed() && !definition->isCalculating() &&
                           definition->eNode()->isNumber());
  }
  case ENode::OPERATOR: {
    const auto* op = static_cast<const EONode*>(node);
    return depth < kMaxDirectDepth && op->left() && isDirect(op->left().get(), depth + 1) &&
           (!op->right() || isDirect(op->right().get(), depth + 1));
  }
  }
  return false;
}

ENodePtr ExpressionCalculator::reduceDirectly(const ENodePtr& node, bool& ok) {
  ok = true;
  switch (node->kind()) {
  case ENode::NUMBER:
    return node;
  case ENode::SYMBOL: {
    const DirectReference& found = mDirectReferences[mNextDirectReference++];
    Expression* definition = found.definition;
    // Undefined: stays symbolic.
    if (!definition)
      return node;
    // A number is its own reduction. (Only written when it changes: a
    // definition marked before may be read by several calculators at once.)
    if (!definition->isCalculated())
      definition->setIsCalculated(true);
    // A common symbol leaves the reference as it is (the symbol step gives
    // no definition for it).
    if (asNumber(definition->eNode())->getSection()->isCommon())
      return node;
    return substitute(node, *found.symbol, *definition);
  }
  case ENode::OPERATOR: {
    EONode* op = asOperator(node);
    bool leftOk = true;
    bool rightOk = true;
    op->setLeft(reduceDirectly(op->left(), leftOk));
    if (op->right())
      op->setRight(reduceDirectly(op->right(), rightOk));
    if (!leftOk || !rightOk) {
      ok = false;
      return node;
    }
    return compute(node, ok);
  }
  }
  ok = false;
  return node;
}

bool ExpressionCalculator::isExclusive(const ENode* node, int depth) {
  if (ENodeCounting::count(node) != 1)
    return false;
  if (!node->isOperator())
    return true;
  const auto* op = static_cast<const EONode*>(node);
  return depth < kMaxDirectDepth && op->left() && isExclusive(op->left().get(), depth + 1) &&
         (!op->right() || isExclusive(op->right().get(), depth + 1));
}

bool ExpressionCalculator::canCalculateAlone(const Expression* expression) {
  if (expression->isCalculated() || expression->eNode()->isNumber())
    return true;
  if (!isExclusive(expression->eNode().get(), 0))
    return false;
  mDirectReferences.clear();
  if (!isDirect(expression->eNode().get(), 0))
    return false;
  for (const DirectReference& reference : mDirectReferences)
    if (reference.definition && !reference.definition->isCalculated())
      return false;
  return true;
}

bool ExpressionCalculator::calculateAlone(Expression* expression, Section* savedSection) {
  assert(expression && "expression: null pointer");
  assert(mWork.empty() && "expression calculator is not reentrant");
  // What calculate() does with these, without the machine.
  if (expression->isCalculated())
    return true;
  if (expression->eNode()->isNumber()) {
    expression->setIsCalculated(true);
    return true;
  }
  if (!isExclusive(expression->eNode().get(), 0))
    return false;
  mIsPrintError = true;
  mSavedSection = savedSection;
  mDirectReferences.clear();
  mNextDirectReference = 0;
  if (!isDirect(expression->eNode().get(), 0))
    return false;
  // A definition still to be marked would be written here.
  for (const DirectReference& reference : mDirectReferences)
    if (reference.definition && !reference.definition->isCalculated())
      return false;
  reduceRecorded(expression);
  return true;
}

size_t ExpressionCalculator::blockingDefinitions(const Expression* expression,
                                                 Expression** blocking, size_t max) const {
  if (expression->isCalculated() || expression->eNode()->isNumber() ||
      !isExclusive(expression->eNode().get(), 0))
    return 0;
  size_t count = 0;
  if (!findBlocking(expression->eNode().get(), 0, blocking, max, count))
    return 0;
  return count;
}

bool ExpressionCalculator::findBlocking(const ENode* node, int depth, Expression** blocking,
                                        size_t max, size_t& count) const {
  switch (node->kind()) {
  case ENode::NUMBER:
    return true;
  case ENode::SYMBOL: {
    const auto* reference = static_cast<const ESNode*>(node);
    const Symbol* symbol = mSymtab->find(reference->symName());
    assert(symbol && "null pointer for symbol");
    Expression* definition = symbol->value(reference->valueIndex());
    if (!definition || (definition->isCalculated() && definition->eNode()->isNumber()))
      return true;
    if (std::find(blocking, blocking + count, definition) != blocking + count)
      return true;
    if (count == max)
      return false;
    blocking[count++] = definition;
    return true;
  }
  case ENode::OPERATOR: {
    const auto* op = static_cast<const EONode*>(node);
    return depth < kMaxDirectDepth && op->left() &&
           findBlocking(op->left().get(), depth + 1, blocking, max, count) &&
           (!op->right() || findBlocking(op->right().get(), depth + 1, blocking, max, count));
  }
  }
  return false;
}

bool ExpressionCalculator::calculateDirectly(Expression* expression) {
  if (expression->isCalculated() || expression->eNode()->isNumber())
    return false;
  mDirectReferences.clear();
  mNextDirectReference = 0;
  if (!isDirect(expression->eNode().get(), 0))
    return false;
  reduceRecorded(expression);
  return true;
}

void ExpressionCalculator::reduceRecorded(Expression* expression) {
  // Errors of the operators are reported at the expression.
  mExprStack.push_back(expression);
  bool ok = true;
  ENodePtr root = reduceDirectly(expression->eNode(), ok);
  mExprStack.pop_back();
  expression->setENode(std::move(root));
  expression->setIsCalculated(ok);
}

void ExpressionCalculator::startPrefetch(const Expression* expression, bool inCache,
                                         PrefetchChains& chains) const {
  chains.expression = expression;
  chains.count = 0;
  if (inCache) {
    walkPrefetch(expression->eNode().get(), chains);
    return;
  }
  chains.step = PrefetchChains::kExpressionFetched;
  __builtin_prefetch(expression);
}

void ExpressionCalculator::walkPrefetch(const ENode* root, PrefetchChains& chains) const {
  prefetchTree(root, 0, chains);
  chains.step = chains.count != 0 ? PrefetchChains::kNamesFetched : PrefetchChains::kDone;
}

void ExpressionCalculator::prefetchTree(const ENode* node, int depth,
                                        PrefetchChains& chains) const {
  switch (node->kind()) {
  case ENode::NUMBER:
    // Blocks are few, and stay in the cache.
    return;
  case ENode::SYMBOL: {
    if (chains.count == PrefetchChains::kMaxChains)
      return;
    const auto* reference = static_cast<const ESNode*>(node);
    const WordPtr name = reference->symName();
    __builtin_prefetch(name);
    chains.chains[chains.count++] = {name, name, static_cast<uint32_t>(reference->valueIndex())};
    return;
  }
  case ENode::OPERATOR: {
    // As deep as the trees calculated directly; deeper ones are rare.
    const auto* op = static_cast<const EONode*>(node);
    if (depth >= kMaxDirectDepth)
      return;
    if (op->left())
      prefetchTree(op->left().get(), depth + 1, chains);
    if (op->right())
      prefetchTree(op->right().get(), depth + 1, chains);
    return;
  }
  }
}

void ExpressionCalculator::stepPrefetch(PrefetchChains* const* chains, size_t count) const {
  for (size_t i = 0; i < count; ++i)
    stepChains(*chains[i]);
}

void ExpressionCalculator::stepChains(PrefetchChains& chains) const {
  using Chain = PrefetchChains::Chain;
  Chain* const first = chains.chains;
  Chain* const last = first + chains.count;
  // A chain that ends (no symbol, no definition) is dropped.
  Chain* kept = first;
  switch (chains.step) {
  case PrefetchChains::kExpressionFetched:
    __builtin_prefetch(chains.expression->eNode().get());
    chains.step = PrefetchChains::kRootFetched;
    return;
  case PrefetchChains::kRootFetched:
    walkPrefetch(chains.expression->eNode().get(), chains);
    return;
  case PrefetchChains::kNamesFetched:
    for (Chain* chain = first; chain < last; ++chain)
      mSymtab->prefetchEntry(chain->name);
    kept = last;
    break;
  case PrefetchChains::kEntriesFetched:
    for (Chain* chain = first; chain < last; ++chain)
      if (const Symbol* symbol = mSymtab->find(chain->name)) {
        __builtin_prefetch(symbol);
        *kept++ = {symbol, chain->name, chain->index};
      }
    break;
  case PrefetchChains::kSymbolsFetched:
    for (Chain* chain = first; chain < last; ++chain) {
      const auto* symbol = static_cast<const Symbol*>(chain->at);
      if (chain->index > symbol->valueIndex())
        continue;
      if (const Expression* definition = symbol->value(chain->index)) {
        __builtin_prefetch(definition);
        *kept++ = {definition, chain->name, chain->index};
      }
    }
    break;
  case PrefetchChains::kDefinitionsFetched:
    // The last step: the blocks the roots name are few, and stay in the
    // cache.
    for (Chain* chain = first; chain < last; ++chain)
      __builtin_prefetch(static_cast<const Expression*>(chain->at)->eNode().get());
    break;
  default:
    return;
  }
  chains.count = static_cast<uint8_t>(kept - first);
  chains.step = chains.count != 0 ? static_cast<uint8_t>(chains.step + 1)
                                  : static_cast<uint8_t>(PrefetchChains::kDone);
}

Expression* ExpressionCalculator::calculate(WordPtr symbolName, uint64_t valueIndex, bool& isOk) {
  assert(mWork.empty() && "expression calculator is not reentrant");
  Symbol* symbol = getExistingSymbol(*mSymtab, symbolName).get();
  startSymbolStep(symbol, valueIndex);
  run();
  if (mOutcome == Outcome::SET)
    isOk = true;
  else if (mOutcome == Outcome::CLEAR)
    isOk = false;
  return mDefinition;
}

bool ExpressionCalculator::setError() { return setError(std::string(BAD_EXPRESSION)); }

bool ExpressionCalculator::setError(const std::string& text) {
  assert(!mExprStack.empty() && "!mExprStack.empty()");
  if (mIsPrintError && !mExprStack.empty())
    mMessageList->addError(mExprStack.back()->location(), text);
  return false;
}

bool ExpressionCalculator::setError(const EONode* operatorNode, const ENode* operand) {
  const char* noun = operand->isSymbol() ? " section)" : " sections)";
  return setError("invalid operands (" + operandSectionName(operand) + noun +
                  " for prefix operation '" + operatorNode->asString() + "'");
}

bool ExpressionCalculator::setError(const EONode* operatorNode, const ENode* left,
                                    const ENode* right) {
  return setError("invalid operands (" + operandSectionName(left) + " and " +
                  operandSectionName(right) + " sections) for infix operation '" +
                  operatorNode->asString() + "'");
}

void ExpressionCalculator::report(const Location& location, const std::string& text) {
  if (mIsPrintError)
    mMessageList->addError(location, text);
}

const std::string& ExpressionCalculator::operandSectionName(const ENode* node) const {
  static const std::string undefined = UND_SECTION_NAME;
  if (node->isNumber())
    return static_cast<const ENNode*>(node)->getSection()->strName();
  if (node->isSymbol()) {
    const auto* reference = static_cast<const ESNode*>(node);
    const Symbol* symbol = mSymtab->getExistingSymbol(reference->symName()).get();
    const Expression* definition = symbol ? symbol->value(reference->valueIndex()) : nullptr;
    if (definition && definition->eNode()->isNumber())
      return static_cast<const ENNode&>(*definition->eNode()).getSection()->strName();
  }
  return undefined;
}

bool ExpressionCalculator::staysSymbolic(const ENNode& definition, const Symbol& symbol) const {
  const Section* section = definition.getSection();
  if ((section->flags() & sfM) != sfN)
    return true;
  return mIsAfterParsing && symbol.bind() == sbWEAK && !section->isAbs() && !section->isCommon();
}

// The machine

void ExpressionCalculator::push(Frame::Step step, ENodePtr node, Expression* expression,
                                Symbol* symbol) {
  mWork.push_back(Frame{step, false, std::move(node), expression, symbol, nullptr});
}

void ExpressionCalculator::run() {
  while (!mWork.empty()) {
    Frame frame = std::move(mWork.back());
    mWork.pop_back();
    switch (frame.step) {
    case Frame::NODE:
      startNode(frame.node);
      break;
    case Frame::OPERATOR_LEFT: {
      EONode* op = asOperator(frame.node);
      op->setLeft(mNode);
      if (op->right()) {
        const bool leftOk = mOk;
        push(Frame::OPERATOR_RIGHT, frame.node);
        mWork.back().leftOk = leftOk;
        push(Frame::NODE, op->right());
      } else {
        finishOperator(frame.node, mOk);
      }
      break;
    }
    case Frame::OPERATOR_RIGHT:
      asOperator(frame.node)->setRight(mNode);
      finishOperator(frame.node, frame.leftOk && mOk);
      break;
    case Frame::SYMBOL_NODE:
      finishSymbolNode(frame.node, frame.symbol);
      break;
    case Frame::DEFINITION:
      mSavedSection = frame.savedSection;
      finishSymbolStep(frame.symbol, frame.expression);
      break;
    case Frame::EXPRESSION: {
      Expression* expression = frame.expression;
      expression->setENode(mNode);
      expression->setIsCalculating(false);
      expression->setIsCalculated(mOk);
      assert(!mExprStack.empty() && mExprStack.back() == expression);
      mExprStack.pop_back();
      break;
    }
    }
  }
}

// Expression step: 1. a calculated expression succeeds; 2. otherwise its root
// is reduced while it is marked calculating and on top of mExprStack, and it
// becomes calculated exactly when that reduction ends ok.
void ExpressionCalculator::startExpression(Expression* expression) {
  if (expression->isCalculated()) {
    mOk = true;
    return;
  }
  const ENodePtr& root = expression->eNode();
  if (root->isNumber()) { // the common case of a plain operand, without the stack
    expression->setIsCalculated(true);
    mOk = true;
    return;
  }
  mExprStack.push_back(expression);
  expression->setIsCalculating(true);
  push(Frame::EXPRESSION, nullptr, expression);
  push(Frame::NODE, root);
}

// Node step: a number is its own result; an operator reduces its operands
// first; a symbol node goes through the symbol step.
void ExpressionCalculator::startNode(const ENodePtr& node) {
  switch (node->kind()) {
  case ENode::NUMBER:
    mNode = node;
    mOk = true;
    return;
  case ENode::OPERATOR: {
    const ENodePtr& left = asOperator(node)->left();
    assert(left && "invalid expression node in expression");
    if (!left) {
      mNode = node;
      mOk = false;
      return;
    }
    push(Frame::OPERATOR_LEFT, node);
    push(Frame::NODE, left);
    return;
  }
  case ENode::SYMBOL: {
    Symbol* symbol = getExistingSymbol(*mSymtab, asSymbol(node)->symName()).get();
    push(Frame::SYMBOL_NODE, node, nullptr, symbol);
    startSymbolStep(symbol, asSymbol(node)->valueIndex());
    return;
  }
  }
  assert(false && "unknown expression node");
}

void ExpressionCalculator::finishOperator(const ENodePtr& node, bool ok) {
  if (ok) {
    mNode = compute(node, ok);
    mOk = ok;
  } else {
    mNode = node;
    mOk = false;
  }
}

// Symbol step, first half: an absent definition leaves the reference
// symbolic; a definition being calculated is a loop; a definition not yet
// calculated is reduced on its own, without the saved section of the
// reference.
//
// A definition reduced (at parse time) to another symbol that has been
// defined since is stale: it is reduced again, so the reference sees the now
// defined value instead of failing.
void ExpressionCalculator::startSymbolStep(Symbol* symbol, uint64_t valueIndex) {
  Expression* definition = symbol->value(valueIndex);
  if (!definition) {
    mDefinition = nullptr;
    mOutcome = Outcome::SET;
    return;
  }
  if (definition->isFailed()) {
    // Reported when it failed; a loop of n symbols would otherwise be walked
    // once from each of them, n^2 steps with an error every time.
    mDefinition = nullptr;
    mOutcome = Outcome::LEAVE;
    return;
  }
  if (definition->isCalculating()) {
    report(definition->location(),
           "symbol definition loop encountered at '" + symbol->strName() + "'");
    mDefinition = nullptr;
    mOutcome = Outcome::CLEAR;
    return;
  }
  if (definition->isCalculated() && definition->eNode()->isSymbol()) {
    const ESNode* other = asSymbol(definition->eNode());
    if (getExistingSymbolValue(*mSymtab, other->symName(), other->valueIndex()))
      definition->setIsCalculated(false);
  }
  if (!definition->isCalculated()) {
    push(Frame::DEFINITION, nullptr, definition, symbol);
    mWork.back().savedSection = mSavedSection;
    mSavedSection = nullptr;
    startExpression(definition);
    return;
  }
  finishSymbolStep(symbol, definition);
}

// Symbol step, second half, on the definition after its reduction.
void ExpressionCalculator::finishSymbolStep(Symbol* symbol, Expression* definition) {
  mDefinition = nullptr;
  if (!definition->isCalculated()) {
    // Its own failure was reported while reducing it.
    if (mIsAfterParsing)
      definition->setIsFailed(true);
    mOutcome = Outcome::LEAVE;
    return;
  }
  const ENodePtr& root = definition->eNode();
  if (root->isSymbol()) {
    // Equated to another symbol that is still undefined (or is referred to
    // by name on purpose): the reference becomes that symbol plus an offset.
    const ESNode* other = asSymbol(root);
    const Section* section =
        getResultSection(getExistingSymbol(*mSymtab, other->symName())->value());
    if (section && section->isCommon()) {
      report(definition->location(), "'" + symbol->strName() +
                                         "' can't be equated to common symbol '" +
                                         other->symName()->text() + "'");
      mOutcome = Outcome::CLEAR;
      return;
    }
    mDefinition = definition;
    mOutcome = Outcome::SET;
    return;
  }
  assert(root->isNumber() && "invalid expression node");
  mOutcome = Outcome::SET;
  // A reference to a common symbol stays symbolic.
  if (root->isNumber() && !asNumber(root)->getSection()->isCommon())
    mDefinition = definition;
}

// Node step for a symbol node, after the symbol step.
void ExpressionCalculator::finishSymbolNode(const ENodePtr& node, const Symbol* symbol) {
  if (!mDefinition) {
    mNode = node;
    mOk = mOutcome == Outcome::SET;
    return;
  }
  mOk = true;
  mNode = substitute(node, *symbol, *mDefinition);
}

ENodePtr ExpressionCalculator::substitute(const ENodePtr& node, const Symbol& symbol,
                                          const Expression& definition) const {
  const ENodePtr& root = definition.eNode();
  if (root->isNumber()) {
    const ENNode& number = *asNumber(root);
    if (staysSymbolic(number, symbol))
      return node;
    // The common case, a label or a constant: a new number with the
    // reference's offset folded in, made at once (what copying the leaf and
    // adding the offset to it gives). A real is left to that.
    if (number.view() != cvREAL)
      return MakeENode<ENNode>(
          number.packedLocation(),
          wrap(bits(number.value()) + bits(asSymbol(node)->offset())),
          asSymbol(node)->offset() == 0 ? number.view() : cvHEXADECIMAL, number.dataBlock());
  }
  // A copy, so that the referring tree shares no node with the definition.
  ENodePtr copy = CopyENodeTree(root);
  addOffset(copy.get(), asSymbol(node)->offset());
  return copy;
}

// Operator step

ENodePtr ExpressionCalculator::compute(const ENodePtr& node, bool& ok) {
  return asOperator(node)->isPrefix() ? computePrefix(node, ok) : computeInfix(node, ok);
}

ENodePtr ExpressionCalculator::computePrefix(const ENodePtr& node, bool& ok) {
  const EONode* op = asOperator(node);
  const ENodePtr& operand = op->left();
  switch (kindOf(operand.get())) {
  case OperandKind::ABSOLUTE:
    break;
  case OperandKind::SECTION:
  case OperandKind::SYMBOL:
    ok = setError(op, operand.get());
    return node;
  case OperandKind::OTHER:
    assert(false && "invalid expression node");
    ok = setError();
    return node;
  }
  ENNode* number = asNumber(operand);
  const int64_t value = number->value();
  const bool real = number->isRealNumber();
  switch (op->operation()) {
  case '-':
    // A real changes only its sign bit.
    if (real) {
      number->setValue(wrap(bits(value) ^ (uint64_t(1) << 63)), true);
    } else {
      int64_t result = 0;
      FoldIntegerPrefix('-', value, &result);
      number->setValue(result, false);
    }
    return operand;
  case '~':
    if (real) {
      ok = setError(INVALID_TYPE_NOT);
      return node;
    }
    [[fallthrough]];
  case '!': {
    int64_t result = 0;
    FoldIntegerPrefix(op->operation(), value, &result);
    number->setValue(result, false);
    return operand;
  }
  default:
    assert(false && "unknown operator code");
    ok = setError();
    return node;
  }
}

ENodePtr ExpressionCalculator::computeInfix(const ENodePtr& node, bool& ok) {
  EONode* op = asOperator(node);
  const ENodePtr& left = op->left();
  const ENodePtr& right = op->right();
  const OperandKind l = kindOf(left.get());
  const OperandKind r = kindOf(right.get());
  const int operation = op->operation();
  if (l == OperandKind::OTHER || r == OperandKind::OTHER) {
    assert(false && "invalid expression node");
    ok = setError();
    return node;
  }

  if (l == OperandKind::ABSOLUTE && r == OperandKind::ABSOLUTE)
    return computeAbsolute(node, ok);

  if (l == OperandKind::ABSOLUTE && r == OperandKind::SECTION) {
    if (operation == '+' && !asNumber(left)->isRealNumber()) {
      ENNode* number = asNumber(right);
      number->setValue(wrap(bits(number->value()) + bits(asNumber(left)->value())), false);
      return right;
    }
  } else if (l == OperandKind::SECTION && r == OperandKind::ABSOLUTE) {
    if ((operation == '+' || operation == '-') && !asNumber(right)->isRealNumber()) {
      ENNode* number = asNumber(left);
      const uint64_t addend = bits(asNumber(right)->value());
      const uint64_t value = bits(number->value());
      number->setValue(wrap(operation == '+' ? value + addend : value - addend), false);
      return left;
    }
  } else if (l == OperandKind::SECTION && r == OperandKind::SECTION) {
    if (operation == '-')
      return computeDifference(node, ok);
  } else if (l == OperandKind::SYMBOL && r == OperandKind::ABSOLUTE) {
    if ((operation == '+' || operation == '-') && !asNumber(right)->isRealNumber()) {
      ESNode* symbol = asSymbol(left);
      const uint64_t addend = bits(asNumber(right)->value());
      const uint64_t offset = bits(symbol->offset());
      symbol->setOffset(wrap(operation == '+' ? offset + addend : offset - addend));
      return left;
    }
  } else if (l == OperandKind::ABSOLUTE && r == OperandKind::SYMBOL) {
    if (operation == '+' && !asNumber(left)->isRealNumber()) {
      ESNode* symbol = asSymbol(right);
      symbol->setOffset(wrap(bits(symbol->offset()) + bits(asNumber(left)->value())));
      return right;
    }
  } else if (l == OperandKind::SYMBOL && r == OperandKind::SYMBOL) {
    const ESNode* a = asSymbol(left);
    const ESNode* b = asSymbol(right);
    if (operation == '-' && a->symName() == b->symName())
      return MakeENode<ENNode>(a->packedLocation(), wrap(bits(a->offset()) - bits(b->offset())),
                               cvHEXADECIMAL, mAbsSection->currentDataBlock());
  }
  // Every other combination, a section number mixed with a symbol included.
  ok = setError(op, left.get(), right.get());
  return node;
}

// Both operands are numbers in sections other than "*ABS*", subtracted.
ENodePtr ExpressionCalculator::computeDifference(const ENodePtr& node, bool& ok) {
  EONode* op = asOperator(node);
  ENNode* left = asNumber(op->left());
  const ENNode* right = asNumber(op->right());
  DataBlock* absBlock = mAbsSection->currentDataBlock();
  if (left->dataBlock() == right->dataBlock()) {
    left->setValue(wrap(bits(left->value()) - bits(right->value())), absBlock);
    return op->left();
  }
  const Section* section = left->getSection();
  if (section == right->getSection()) {
    // Blocks of one section are only a fixed distance apart once the
    // alignment padding between them is known.
    if (!section->isFormed()) {
      ok = setError();
      return node;
    }
    const int64_t a = left->dataBlock()->offsetForAssemblingAddress(left->value());
    const int64_t b = right->dataBlock()->offsetForAssemblingAddress(right->value());
    left->setValue(wrap(bits(a) - bits(b)), absBlock);
    return op->left();
  }
  if (right->getSection() == mSavedSection) {
    // A value relative to the place where it is stored: not supported.
    ok = setError();
    return node;
  }
  ok = setError(op, left, right);
  return node;
}

// Both operands are plain numbers; the result replaces the left one's value.
ENodePtr ExpressionCalculator::computeAbsolute(const ENodePtr& node, bool& ok) {
  EONode* op = asOperator(node);
  ENNode* left = asNumber(op->left());
  const ENNode* right = asNumber(op->right());
  const int64_t l = left->value();
  const int64_t r = right->value();
  const int operation = op->operation();

  if (!left->isRealNumber() && !right->isRealNumber()) {
    int64_t value = 0;
    if (!FoldIntegerInfix(operation, l, r, &value)) {
      // Only a zero divisor gets here with a valid operator.
      assert((operation == '/' || operation == '%') && "unknown operator code");
      ok = setError(r == 0 ? DIVISION_BY_ZERO : BAD_EXPRESSION);
      return node;
    }
    left->setValue(value, false);
    return op->left();
  }

  // At least one real: the integer operand is converted, the arithmetic is
  // done in double precision.
  const double dl = left->isRealNumber() ? bitsToDouble(l) : static_cast<double>(l);
  const double dr = right->isRealNumber() ? bitsToDouble(r) : static_cast<double>(r);
  // A NaN counts as non-zero.
  const auto nonZero = [](double d) { return !(d == 0.0); };
  double real = 0;
  int64_t integer = 0;
  bool isReal = true;
  switch (operation) {
  case '+':
    real = dl + dr;
    break;
  case '-':
    real = dl - dr;
    break;
  case '*':
    real = dl * dr;
    break;
  case '/':
    // The integer 0 and +0.0 share the pattern 0; -0.0 divides.
    if (r == 0) {
      ok = setError(DIVISION_BY_ZERO);
      return node;
    }
    real = divide(dl, dr);
    break;
  case '%':
  case '&':
  case '|':
  case '^':
  case '!':
  case Token::TAG_SHIFTLEFT:
  case Token::TAG_SHIFTRIGHT:
    ok = setError(INVALID_TYPES);
    return node;
  default:
    isReal = false;
    switch (operation) {
    // Comparisons with a NaN are false.
    case '<':
      integer = truth(dl < dr);
      break;
    case '>':
      integer = truth(dl > dr);
      break;
    case Token::TAG_LESSOREQUAL:
      integer = truth(dl <= dr);
      break;
    case Token::TAG_GREATEROREQUAL:
      integer = truth(dl >= dr);
      break;
    // Equality compares the 64-bit patterns: 1 == 0f1.0 is false.
    case Token::TAG_EQUAL:
      integer = truth(l == r);
      break;
    case Token::TAG_NOTEQUAL:
      integer = truth(l != r);
      break;
    case Token::TAG_LOGICALAND:
      integer = truth(nonZero(dl) && nonZero(dr));
      break;
    case Token::TAG_LOGICALOR:
      integer = truth(nonZero(dl) || nonZero(dr));
      break;
    default:
      assert(false && "unknown operator code");
      ok = setError();
      return node;
    }
  }
  if (isReal)
    left->setValue(doubleToBits(real), true);
  else
    left->setValue(integer, false);
  return op->left();
}

// Reading reduced expressions

bool AbsoluteExpression(Section* absSection, Symtab* symtab, MessageList* messageList,
                        Expression* expression, bool enableReal, int64_t* result, bool* isReal) {
  assert(expression && "expression: null pointer");
  // A number is its own reduction; most operands needed at once are one.
  bool calculated = true;
  if (expression->eNode()->isNumber()) {
    expression->setIsCalculated(true);
  } else {
    ExpressionCalculator calculator(absSection, symtab, messageList);
    calculated = calculator.calculate(expression, absSection, true);
  }
  if (calculated && expression->eNode()->isNumber()) {
    const ENNode& number = static_cast<const ENNode&>(*expression->eNode());
    const bool real = number.isRealNumber();
    if (number.getSection()->isAbs() && (!real || enableReal)) {
      if (result)
        *result = number.value();
      if (isReal)
        *isReal = real;
      return true;
    }
  }
  messageList->addError(expression->location(), "bad or irreducible absolute expression");
  return false;
}

int64_t getResult(const Expression* expression, uint32_t width, const Symtab* /*symtab*/) {
  if (!expression)
    return 0;
  assert(expression->isCalculated() && "expression is not calculated");
  return getRootResult(*expression->eNode(), width);
}

int64_t getRootResult(const ENode& node, uint32_t width) {
  const ENode* root = &node;
  if (root->isNumber()) {
    const ENNode* number = static_cast<const ENNode*>(root);
    if (number->isRealNumber() && width == 4) {
      const float f = toSingle(bitsToDouble(number->value()));
      int32_t pattern;
      std::memcpy(&pattern, &f, sizeof pattern);
      return pattern; // sign-extended
    }
    const Section* section = number->getSection();
    if (section->isAbs() || section->isCommon())
      return number->value();
    return number->dataBlock()->offsetForAssemblingAddress(number->value());
  }
  if (root->isSymbol())
    return static_cast<const ESNode*>(root)->offset();
  return 0;
}

int64_t AdjustValue(const Expression* expression, uint32_t width, const Symtab* symtab) {
  return TruncateToSignificantBytes(getResult(expression, width, symtab), width);
}
