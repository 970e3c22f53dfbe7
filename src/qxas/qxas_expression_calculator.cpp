#include "qxas_expression_calculator.h"

#include "qxas.h"
#include "qxas_message_list.h"
#include "qxas_section.h"
#include "qxas_symbol.h"
#include "qxas_token.h"

#include <cassert>
#include <cstring>
#include <deque>
#include <limits>

namespace {

// Symbol definitions reduced inside each other (x defined by y defined by
// z ...) nest the calculator's own calls; past this depth the reference is
// an error instead of a stack overflow.
constexpr int kMaxDefinitionDepth = 1000;

double asDouble(int64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

int64_t asBits(double d) {
  int64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

int64_t wrapAdd(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}
int64_t wrapSub(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}
int64_t wrapMul(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

int64_t shiftRightArithmetic(int64_t value, unsigned count) {
  uint64_t u = static_cast<uint64_t>(value);
  if (count == 0)
    return value;
  uint64_t shifted = u >> count;
  if (value < 0)
    shifted |= ~(~uint64_t(0) >> count);
  return static_cast<int64_t>(shifted);
}

// Single precision of a double; values beyond its range become infinities
// (a plain conversion of those is undefined).
float toFloat(double d) {
  if (d > std::numeric_limits<float>::max())
    return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max())
    return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

enum OperandKind { kABS, kSECTION, kSYMBOL, kOTHER };

OperandKind kindOf(const ENode* node) {
  if (node->isNumber())
    return static_cast<const ENNode*>(node)->getSection()->isAbs() ? kABS : kSECTION;
  if (node->isSymbol())
    return kSYMBOL;
  return kOTHER;
}

} // namespace

ExpressionCalculator::ExpressionCalculator(Section* absSection, Symtab* symtab,
                                           MessageList* messageList)
    : mAbsSection(absSection), mSymtab(symtab), mMessageList(messageList) {
  assert(absSection && "absSection: null pointer");
  assert(symtab && "symtab: null pointer");
}

bool ExpressionCalculator::calculate(Expression* expression, Section* savedSection,
                                     bool isPrintError) {
  mIsPrintError = isPrintError;
  mSavedSection = savedSection;
  return calculate_(expression);
}

bool ExpressionCalculator::calculate_(Expression* expression) {
  if (expression->isCalculated())
    return true;
  mExprStack.push_back(expression);
  expression->setIsCalculating(true);
  bool ok = false;
  ENodePtr root = reduce(expression->eNode(), ok);
  expression->setENode(std::move(root));
  expression->setIsCalculating(false);
  expression->setIsCalculated(ok);
  mExprStack.pop_back();
  return ok;
}

// Operator nodes are walked with an explicit stack: a long chain such as
// a+b+c+... is deep on its left and must not cost a stack frame per term.
// The left operand is reduced with the caller's flag, the right one with a
// fresh flag; an operator is computed only when both came out ok.
ENodePtr ExpressionCalculator::reduce(ENodePtr root, bool& ok) {
  struct Frame {
    std::shared_ptr<EONode> op;
    bool* ok;
    bool rightOk;
    bool onRight;
  };
  std::deque<Frame> frames; // a deque keeps &rightOk valid as frames are pushed
  ENodePtr current = std::move(root);
  bool* currentOk = &ok;
  for (;;) {
    while (current->isOperator()) {
      auto op = std::static_pointer_cast<EONode>(current);
      frames.push_back(Frame{op, currentOk, false, false});
      current = op->left();
      assert(current && "operator without operand");
    }
    ENodePtr result = reduceLeaf(current, *currentOk);
    for (;;) {
      if (frames.empty())
        return result;
      Frame& frame = frames.back();
      if (!frame.onRight) {
        frame.op->setLeft(std::move(result));
        if (frame.op->right()) {
          frame.onRight = true;
          current = frame.op->right();
          currentOk = &frame.rightOk;
          break; // descend into the right operand
        }
      } else {
        frame.op->setRight(std::move(result));
        *frame.ok = *frame.ok && frame.rightOk;
      }
      result = *frame.ok ? compute(frame.op, *frame.ok) : frame.op;
      frames.pop_back();
    }
  }
}

ENodePtr ExpressionCalculator::reduceLeaf(const ENodePtr& node, bool& ok) {
  if (node->isNumber()) {
    ok = true;
    return node;
  }
  assert(node->isSymbol() && "unknown expression node");
  auto ref = std::static_pointer_cast<ESNode>(node);
  Expression* definition = calculate(ref->symName(), ref->valueIndex(), ok);
  if (!definition)
    return node;
  const ENodePtr& root = definition->eNode();
  if (root->isNumber()) {
    const ENNode* number = static_cast<const ENNode*>(root.get());
    const Section* section = number->getSection();
    bool keepSymbolic = (section->flags() & sfM) != sfN;
    if (mWeakSymbolic && !section->isAbs() && !section->isCommon()) {
      SymbolPtr symbol = mSymtab->getExistingSymbol(ref->symName());
      keepSymbolic = keepSymbolic || (symbol && symbol->bind() == sbWEAK);
    }
    if (keepSymbolic) {
      ok = true;
      return node;
    }
  }
  ENodePtr copy = CopyENodeTree(root);
  // A reference that already carries an offset (it stayed symbolic in an
  // earlier pass and has been resolved since) keeps it.
  if (ref->offset() != 0) {
    if (copy->isNumber()) {
      auto number = std::static_pointer_cast<ENNode>(copy);
      if (number->getSection()->isAbs() && number->isRealNumber()) {
        ok = false;
        setError(std::string("invalid operand types for binary operator%"));
        return node;
      }
      number->setValue(wrapAdd(number->value(), ref->offset()), number->dataBlock());
    } else if (copy->isSymbol()) {
      auto symbol = std::static_pointer_cast<ESNode>(copy);
      symbol->setOffset(wrapAdd(symbol->offset(), ref->offset()));
    }
  }
  return copy;
}

Expression* ExpressionCalculator::calculate(WordPtr symbolName, uint64_t valueIndex, bool& isOk) {
  SymbolPtr symbol = getExistingSymbol(*mSymtab, symbolName);
  Expression* definition = symbol->value(valueIndex);
  if (!definition) {
    isOk = true; // undefined here: the reference stays symbolic
    return nullptr;
  }
  if (definition->isCalculating()) {
    if (mIsPrintError)
      mMessageList->addError(definition->location(), "symbol definition loop encountered at '" +
                                                         symbolName->text() + "'");
    isOk = false;
    return nullptr;
  }
  if (!definition->isCalculated()) {
    if (mDefinitionDepth >= kMaxDefinitionDepth) {
      if (mIsPrintError)
        mMessageList->addError(definition->location(), "symbol definitions nested too deeply at '" +
                                                           symbolName->text() + "'");
      isOk = false;
      return nullptr;
    }
    Section* saved = mSavedSection;
    mSavedSection = nullptr; // a definition is reduced on its own
    ++mDefinitionDepth;
    calculate_(definition);
    --mDefinitionDepth;
    mSavedSection = saved;
  }
  if (!definition->isCalculated())
    return nullptr; // its failure has been reported

  if (definition->eNode()->isSymbol()) {
    // Equated to another symbol plus an offset.
    const ESNode* other = static_cast<const ESNode*>(definition->eNode().get());
    SymbolPtr target = getExistingSymbol(*mSymtab, other->symName());
    Section* targetSection = getResultSection(target->value());
    if (!targetSection) {
      isOk = true;
      return definition;
    }
    if (targetSection->isCommon()) {
      if (mIsPrintError)
        mMessageList->addError(definition->location(), "'" + symbolName->text() +
                                                           "' can't be equated to common symbol '" +
                                                           other->symName()->text() + "'");
      isOk = false;
      return nullptr;
    }
    // The other symbol was undefined when this definition was reduced and
    // is defined now: reduce the definition again against it.
    if (mDefinitionDepth >= kMaxDefinitionDepth) {
      isOk = false;
      return nullptr;
    }
    Section* saved = mSavedSection;
    mSavedSection = nullptr;
    ++mDefinitionDepth;
    definition->setIsCalculated(false);
    calculate_(definition);
    --mDefinitionDepth;
    mSavedSection = saved;
    if (!definition->isCalculated())
      return nullptr;
    if (definition->eNode()->isSymbol()) {
      isOk = true;
      return definition;
    }
  }

  const ENNode* number = static_cast<const ENNode*>(definition->eNode().get());
  isOk = true;
  // A reference to a common symbol stays symbolic.
  return number->getSection()->isCommon() ? nullptr : definition;
}

ENodePtr ExpressionCalculator::compute(const std::shared_ptr<EONode>& node, bool& ok) {
  return node->isPrefix() ? computePrefix(node, ok) : computeInfix(node, ok);
}

ENodePtr ExpressionCalculator::computeInfix(const std::shared_ptr<EONode>& node, bool& ok) {
  const ENodePtr& left = node->left();
  const ENodePtr& right = node->right();
  const int op = node->operation();
  const OperandKind lk = kindOf(left.get());
  const OperandKind rk = kindOf(right.get());
  auto operandError = [&]() -> ENodePtr {
    setError(node.get(), left.get(), right.get());
    ok = false;
    return node;
  };

  if (lk == kABS && rk == kABS) {
    auto l = std::static_pointer_cast<ENNode>(left);
    auto r = std::static_pointer_cast<ENNode>(right);
    const bool real = l->isRealNumber() || r->isRealNumber();
    const int64_t lv = l->value();
    const int64_t rv = r->value();
    const double ld = l->isRealNumber() ? asDouble(lv) : static_cast<double>(lv);
    const double rd = r->isRealNumber() ? asDouble(rv) : static_cast<double>(rv);
    auto integer = [&](int64_t value) -> ENodePtr {
      l->setValue(value, false);
      return l;
    };
    auto realResult = [&](double value) -> ENodePtr {
      l->setValue(asBits(value), true);
      return l;
    };
    auto typeError = [&]() -> ENodePtr {
      setError(std::string("invalid operand types for binary operator%"));
      ok = false;
      return node;
    };
    switch (op) {
    case '+': return real ? realResult(ld + rd) : integer(wrapAdd(lv, rv));
    case '-': return real ? realResult(ld - rd) : integer(wrapSub(lv, rv));
    case '*': return real ? realResult(ld * rd) : integer(wrapMul(lv, rv));
    case '/':
      if (rv == 0) {
        setError(std::string("division by zero in expression"));
        ok = false;
        return node;
      }
      if (real)
        return realResult(ld / rd);
      if (lv == std::numeric_limits<int64_t>::min() && rv == -1)
        return integer(lv);
      return integer(lv / rv);
    case '%':
      if (real)
        return typeError();
      if (rv == 0) {
        setError(std::string("division by zero in expression"));
        ok = false;
        return node;
      }
      if (rv == -1)
        return integer(0);
      return integer(lv % rv);
    case '&': return real ? typeError() : integer(lv & rv);
    case '|': return real ? typeError() : integer(lv | rv);
    case '^': return real ? typeError() : integer(lv ^ rv);
    case '!': return real ? typeError() : integer(~(lv ^ rv));
    case Token::TAG_SHIFTLEFT:
      return real ? typeError()
                  : integer(static_cast<int64_t>(static_cast<uint64_t>(lv)
                                                 << (static_cast<uint64_t>(rv) & 63)));
    case Token::TAG_SHIFTRIGHT:
      return real ? typeError()
                  : integer(shiftRightArithmetic(lv, static_cast<unsigned>(rv & 63)));
    case '<': return integer((real ? ld < rd : lv < rv) ? -1 : 0);
    case '>': return integer((real ? ld > rd : lv > rv) ? -1 : 0);
    case Token::TAG_LESSOREQUAL: return integer((real ? ld <= rd : lv <= rv) ? -1 : 0);
    case Token::TAG_GREATEROREQUAL: return integer((real ? ld >= rd : lv >= rv) ? -1 : 0);
    case Token::TAG_EQUAL: return integer(lv == rv ? -1 : 0);
    case Token::TAG_NOTEQUAL: return integer(lv != rv ? -1 : 0);
    case Token::TAG_LOGICALAND:
    case Token::TAG_LOGICALOR: {
      const bool lt = l->isRealNumber() ? ld != 0.0 : lv != 0;
      const bool rt = r->isRealNumber() ? rd != 0.0 : rv != 0;
      const bool value = op == Token::TAG_LOGICALAND ? (lt && rt) : (lt || rt);
      return integer(value ? -1 : 0);
    }
    default: assert(false && "unknown operator"); return node;
    }
  }

  if (lk == kABS && rk == kSECTION) {
    auto l = std::static_pointer_cast<ENNode>(left);
    auto r = std::static_pointer_cast<ENNode>(right);
    if (op == '+' && !l->isRealNumber()) {
      r->setValue(wrapAdd(r->value(), l->value()), r->dataBlock());
      return r;
    }
    return operandError();
  }

  if (lk == kSECTION && rk == kABS) {
    auto l = std::static_pointer_cast<ENNode>(left);
    auto r = std::static_pointer_cast<ENNode>(right);
    if (r->isRealNumber() || (op != '+' && op != '-'))
      return operandError();
    l->setValue(op == '+' ? wrapAdd(l->value(), r->value()) : wrapSub(l->value(), r->value()),
                l->dataBlock());
    return l;
  }

  if (lk == kSECTION && rk == kSECTION) {
    auto l = std::static_pointer_cast<ENNode>(left);
    auto r = std::static_pointer_cast<ENNode>(right);
    if (op != '-')
      return operandError();
    Section* ls = l->getSection();
    Section* rs = r->getSection();
    if (l->dataBlock() == r->dataBlock()) {
      l->setValue(wrapSub(l->value(), r->value()), mAbsSection->currentDataBlock());
      return l;
    }
    if (ls == rs) {
      if (!ls->isFormed()) {
        setError();
        ok = false;
        return node;
      }
      int64_t lo = l->dataBlock()->offsetForAssemblingAddress(l->value());
      int64_t ro = r->dataBlock()->offsetForAssemblingAddress(r->value());
      l->setValue(wrapSub(lo, ro), mAbsSection->currentDataBlock());
      return l;
    }
    if (rs == mSavedSection) {
      setError();
      ok = false;
      return node;
    }
    return operandError();
  }

  if (lk == kSYMBOL && rk == kABS) {
    auto l = std::static_pointer_cast<ESNode>(left);
    auto r = std::static_pointer_cast<ENNode>(right);
    if (r->isRealNumber() || (op != '+' && op != '-'))
      return operandError();
    l->setOffset(op == '+' ? wrapAdd(l->offset(), r->value()) : wrapSub(l->offset(), r->value()));
    return l;
  }

  if (lk == kABS && rk == kSYMBOL) {
    auto l = std::static_pointer_cast<ENNode>(left);
    auto r = std::static_pointer_cast<ESNode>(right);
    if (op == '+' && !l->isRealNumber()) {
      r->setOffset(wrapAdd(r->offset(), l->value()));
      return r;
    }
    return operandError();
  }

  if (lk == kSYMBOL && rk == kSYMBOL) {
    auto l = std::static_pointer_cast<ESNode>(left);
    auto r = std::static_pointer_cast<ESNode>(right);
    if (op == '-' && l->symName() == r->symName())
      return std::make_shared<ENNode>(l->location(), wrapSub(l->offset(), r->offset()),
                                      cvHEXADECIMAL, mAbsSection->currentDataBlock());
    return operandError();
  }

  return operandError();
}

ENodePtr ExpressionCalculator::computePrefix(const std::shared_ptr<EONode>& node, bool& ok) {
  const ENodePtr& operand = node->left();
  const OperandKind kind = kindOf(operand.get());
  if (kind == kABS) {
    auto o = std::static_pointer_cast<ENNode>(operand);
    const bool real = o->isRealNumber();
    const int64_t v = o->value();
    switch (node->operation()) {
    case '-':
      if (real)
        o->setValue(static_cast<int64_t>(static_cast<uint64_t>(v) ^ (uint64_t(1) << 63)), true);
      else
        o->setValue(wrapSub(0, v), false);
      return o;
    case '~':
      if (real) {
        setError(std::string("invalid operand type for infix operator~"));
        ok = false;
        return node;
      }
      o->setValue(~v, false);
      return o;
    case '!': o->setValue(v != 0 ? 1 : 0, false); return o;
    default: assert(false && "unknown operator"); return node;
    }
  }
  setError(node.get(), operand.get());
  ok = false;
  return node;
}

std::string ExpressionCalculator::getOperandSection(const ENode* node) const {
  if (node->isNumber())
    return static_cast<const ENNode*>(node)->getSection()->strName();
  if (node->isSymbol()) {
    const ESNode* ref = static_cast<const ESNode*>(node);
    SymbolPtr symbol = mSymtab->getExistingSymbol(ref->symName());
    if (symbol && ref->valueIndex() <= symbol->valueIndex()) {
      const Expression* definition = symbol->value(ref->valueIndex());
      if (definition && definition->eNode()->isNumber())
        return static_cast<const ENNode*>(definition->eNode().get())->getSection()->strName();
    }
  }
  return UND_SECTION_NAME;
}

bool ExpressionCalculator::setError() { return setError(std::string("error: bad or irreducible expression")); }

bool ExpressionCalculator::setError(const std::string& text) {
  assert(!mExprStack.empty() && "!mExprStack.empty()");
  if (mIsPrintError)
    mMessageList->addError(mExprStack.back()->location(), text);
  return false;
}

bool ExpressionCalculator::setError(const EONode* node, const ENode* operand) {
  const std::string section = getOperandSection(operand);
  const char* noun = operand->isSymbol() ? " section" : " sections";
  return setError("invalid operands (" + section + noun + ") for prefix operation '" +
                  node->asString() + "'");
}

bool ExpressionCalculator::setError(const EONode* node, const ENode* left, const ENode* right) {
  return setError("invalid operands (" + getOperandSection(left) + " and " +
                  getOperandSection(right) + " sections) for infix operation '" +
                  node->asString() + "'");
}

bool AbsoluteExpression(Section* absSection, Symtab* symtab, MessageList* messageList,
                        Expression* expression, bool enableReal, int64_t* result, bool* isReal) {
  assert(expression && "expression: null pointer");
  ExpressionCalculator calculator(absSection, symtab, messageList);
  if (calculator.calculate(expression, absSection, true)) {
    const ENode* root = expression->eNode().get();
    if (root->isNumber()) {
      const ENNode* number = static_cast<const ENNode*>(root);
      if (number->getSection()->isAbs() && (enableReal || !number->isRealNumber())) {
        if (result)
          *result = number->value();
        if (isReal)
          *isReal = number->isRealNumber();
        return true;
      }
    }
  }
  messageList->addError(expression->location(), "bad or irreducible absolute expression");
  return false;
}

int64_t getResult(const Expression* expression, uint32_t width, const Symtab* /*symtab*/) {
  if (!expression)
    return 0;
  assert(expression->isCalculated() && "expression is not calculated");
  const ENode* root = expression->eNode().get();
  if (root->isNumber()) {
    const ENNode* number = static_cast<const ENNode*>(root);
    if (number->isRealNumber() && width == 4) {
      float f = toFloat(asDouble(number->value()));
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
