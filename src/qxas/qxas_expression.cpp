#include "qxas_expression.h"

#include "qxas_helpers.h"
#include "qxas_section.h"
#include "qxas_token.h"

#include <cassert>
#include <sstream>
#include <vector>

// ENode

// Each kind's first members fill the base's last bytes.
static_assert(sizeof(PackedLocation) == 8, "a packed position grew");
static_assert(sizeof(ENNode) == 32, "a number node grew");
static_assert(sizeof(ESNode) == 32, "a symbol node grew");
static_assert(sizeof(EONode) == 32, "an operator node grew");
static_assert(sizeof(Expression) == 24, "an operand grew");

std::ostream& ENode::print(std::ostream& out) const {
  switch (kind()) {
  case NUMBER:
    return static_cast<const ENNode*>(this)->print(out);
  case SYMBOL:
    return static_cast<const ESNode*>(this)->print(out);
  case OPERATOR:
    return static_cast<const EONode*>(this)->print(out);
  }
  return out;
}

void ENode::destroy(ENode* node) noexcept {
  switch (node->kind()) {
  case NUMBER:
    delete static_cast<ENNode*>(node);
    return;
  case SYMBOL:
    delete static_cast<ESNode*>(node);
    return;
  case OPERATOR:
    delete static_cast<EONode*>(node);
    return;
  }
}

std::string ENode::asString() const {
  std::ostringstream out;
  print(out);
  return out.str();
}

// ENNode

ENNode::ENNode(PackedLocation location, int64_t value, ConstantView view, DataBlock* dataBlock)
    : ENode(location, NUMBER), view_(view), value_(value), dataBlock_(dataBlock) {
  assert(dataBlock && "invalid dataBlock in number expression");
}

Section* ENNode::getSection() const { return dataBlock_->getSection(); }

bool ENNode::isRealNumber() const { return view_ == cvREAL && getSection()->isAbs(); }

bool ENNode::isPlainInteger() const { return view_ != cvREAL && getSection()->isAbs(); }

void ENNode::setValue(int64_t value, bool realNumber) {
  assert((!realNumber || getSection()->isAbs()) && "invalid section for real number");
  value_ = value;
  view_ = realNumber ? cvREAL : cvHEXADECIMAL;
}

void ENNode::setValue(int64_t value, DataBlock* dataBlock) {
  assert(dataBlock && "invalid value data block");
  value_ = value;
  view_ = cvHEXADECIMAL;
  dataBlock_ = dataBlock;
}

std::ostream& ENNode::print(std::ostream& out) const {
  const Section* section = getSection();
  if (section->isAbs())
    return PrintConstantValue(out, value_, view_);
  out << '<' << section->strName() << ": ";
  PrintConstantValue(out, value_, view_);
  return out << '>';
}

// ESNode

ESNode::ESNode(PackedLocation location, WordPtr symName, uint64_t valueIndex)
    : ENode(location, SYMBOL), valueIndex_(static_cast<uint32_t>(valueIndex)),
      symName_(symName) {
  assert(symName && "invalid token type for expression symbol node");
  assert(valueIndex <= UINT32_MAX && "too many definitions of one symbol");
}

std::ostream& ESNode::print(std::ostream& out) const {
  out << symName_->text();
  if (offset_ > 0)
    out << '+';
  if (offset_ != 0)
    out << std::dec << offset_;
  return out;
}

// EONode

EONode::EONode(PackedLocation location, int operation, ENodePtr left, ENodePtr right)
    : ENode(location, OPERATOR), operation_(static_cast<uint16_t>(operation)),
      left_(std::move(left)), right_(std::move(right)) {
  assert(operation >= 0 && operation <= UINT16_MAX && "operator code out of range");
}

namespace {

// Destroying a tree recursively could exhaust the stack: a generated line
// adding a hundred thousand terms is a left-deep chain of that depth. The
// outermost operator node being destroyed drains its descendants through
// this list instead; nested destructions only hand their operator operands
// over to it, so the depth stays at two frames. The assembler's thread has
// one that is never freed, so that nodes held by static objects can still
// be released at exit; a thread with a pool of its own (which is how a
// thread comes to free nodes) has one for its life.
struct NodeReaper {
  std::vector<ENodePtr> pending;
  bool draining = false;
};

NodeReaper& reaper() {
  static NodeReaper* processReaper = new NodeReaper;
  thread_local NodeReaper threadReaper;
  return SmallPool::hasThreadScope() ? threadReaper : *processReaper;
}

} // namespace

// How deep the operator nodes being destroyed on this thread are nested.
// Most trees are a few levels deep: they are taken apart by plain recursion,
// and only the levels beyond kDestroyDepth go through the reaper's list.
static thread_local unsigned tDestroyDepth = 0;
constexpr unsigned kDestroyDepth = 64;

EONode::~EONode() {
  // Operands that are no operators end no deeper: the members' own
  // destructors release them, without counting the depth.
  if ((!left_ || !left_->isOperator()) && (!right_ || !right_->isOperator()))
    return;
  if (tDestroyDepth < kDestroyDepth) {
    ++tDestroyDepth;
    left_.reset();
    right_.reset();
    --tDestroyDepth;
    return;
  }
  NodeReaper& r = reaper();
  if (left_ && left_->isOperator())
    r.pending.push_back(std::move(left_));
  if (right_ && right_->isOperator())
    r.pending.push_back(std::move(right_));
  if (r.draining)
    return;
  r.draining = true;
  while (!r.pending.empty()) {
    ENodePtr node = std::move(r.pending.back());
    r.pending.pop_back();
  } // the last reference to node may go here, pushing its own operands
  r.draining = false;
}

const char* EONode::operatorText(int operation) {
  // The two-character operators carry the lexer's tags.
  static const struct {
    int code;
    const char* text;
  } operators[] = {{'!', "!"},  {'%', "%"},  {'&', "&"},  {'*', "*"},  {'+', "+"},
                   {'-', "-"},  {'/', "/"},  {'<', "<"},  {'>', ">"},  {'^', "^"},
                   {'|', "|"},  {'~', "~"},
                   {Token::TAG_EQUAL, "=="},        {Token::TAG_GREATEROREQUAL, ">="},
                   {Token::TAG_LESSOREQUAL, "<="},  {Token::TAG_LOGICALAND, "&&"},
                   {Token::TAG_LOGICALOR, "||"},    {Token::TAG_NOTEQUAL, "!="},
                   {Token::TAG_SHIFTLEFT, "<<"},    {Token::TAG_SHIFTRIGHT, ">>"}};
  for (const auto& op : operators)
    if (op.code == operation)
      return op.text;
  return nullptr;
}

// Iterative, like the destructor: a tree may be a hundred thousand levels
// deep, and messages and listings print whole trees. The work list holds the
// pieces still to write, the next one last: a node, or a fixed text.
std::ostream& EONode::print(std::ostream& out) const {
  struct Piece {
    const ENode* node;
    const char* text;
  };
  std::vector<Piece> work{{this, nullptr}};
  // An operand may be missing in a tree the parser gave up on; it prints as
  // nothing. Operands that are operators themselves are parenthesised.
  auto pushOperand = [&work](const ENodePtr& operand) {
    if (!operand)
      return;
    if (!operand->isOperator()) {
      work.push_back({operand.get(), nullptr});
      return;
    }
    work.push_back({nullptr, ")"});
    work.push_back({operand.get(), nullptr});
    work.push_back({nullptr, "("});
  };
  while (!work.empty()) {
    const Piece piece = work.back();
    work.pop_back();
    if (!piece.node) {
      out << piece.text;
      continue;
    }
    if (!piece.node->isOperator()) {
      piece.node->print(out);
      continue;
    }
    const auto* op = static_cast<const EONode*>(piece.node);
    const char* text = operatorText(op->operation_);
    assert(text && "unknown operator code");
    if (!text)
      text = "?";
    // Pushed in reverse order of writing.
    if (op->isPrefix()) {
      pushOperand(op->left_);
      work.push_back({nullptr, text});
    } else {
      pushOperand(op->right_);
      work.push_back({nullptr, text});
      pushOperand(op->left_);
    }
  }
  return out;
}

// Expression

Expression::Expression(PackedLocation location, ENodePtr root)
    : location_(location), eNode_(std::move(root)) {
  assert(eNode_ && "invalid expression node in expression");
}

void Expression::setENode(ENodePtr root) {
  assert(root && "invalid expression node in expression");
  eNode_ = std::move(root);
}

// Free functions

namespace {

ENodePtr copyLeaf(const ENode& node) {
  if (node.isNumber()) {
    const auto& n = static_cast<const ENNode&>(node);
    return MakeENode<ENNode>(n.packedLocation(), n.value(), n.view(), n.dataBlock());
  }
  assert(node.isSymbol() && "unknown expression node");
  const auto& s = static_cast<const ESNode&>(node);
  auto copy = MakeENode<ESNode>(s.packedLocation(), s.symName(), s.valueIndex());
  copy->setOffset(s.offset());
  return copy;
}

} // namespace

// Iterative, so that the depth of the tree does not matter: each copied
// operator is made with no operands, and its operands are attached to it as
// they are copied.
ENodePtr CopyENodeTree(const ENodePtr& node) {
  if (!node)
    return nullptr;
  // Most copies are of one leaf: a label's or a constant's definition.
  if (!node->isOperator())
    return copyLeaf(*node);
  struct Step {
    const ENode* source;
    EONode* parent; // the copy to attach to; null for the root
    bool isLeft;
  };
  ENodePtr root;
  std::vector<Step> work{{node.get(), nullptr, false}};
  while (!work.empty()) {
    const Step step = work.back();
    work.pop_back();
    ENodePtr copy;
    EONode* copiedOperator = nullptr;
    if (step.source->isOperator()) {
      const auto& o = static_cast<const EONode&>(*step.source);
      auto made = MakeENode<EONode>(o.packedLocation(), o.operation(), nullptr, nullptr);
      copiedOperator = made.get();
      copy = std::move(made);
    } else {
      copy = copyLeaf(*step.source);
    }
    if (!step.parent)
      root = copy;
    else if (step.isLeft)
      step.parent->setLeft(std::move(copy));
    else
      step.parent->setRight(std::move(copy));
    if (copiedOperator) {
      const auto& o = static_cast<const EONode&>(*step.source);
      if (o.right())
        work.push_back({o.right().get(), copiedOperator, false});
      if (o.left())
        work.push_back({o.left().get(), copiedOperator, true});
    }
  }
  return root;
}

int64_t TruncateToSignificantBytes(int64_t value, uint32_t width) {
  if (width >= 8)
    return value;
  const uint64_t mask = (uint64_t(1) << (8 * width)) - 1;
  const uint64_t bits = static_cast<uint64_t>(value);
  const uint64_t high = bits & ~mask;
  if ((value >= 0 && high == 0) || (value < 0 && high == ~mask))
    return value;
  return static_cast<int64_t>(bits & mask);
}

Section* getResultSection(const Expression* expression) {
  if (!expression || !expression->eNode()->isNumber())
    return nullptr;
  return static_cast<const ENNode&>(*expression->eNode()).getSection();
}

std::ostream& PrintSectionType(std::ostream& out, SectionType type) {
  switch (type) {
  case SectionType::stUNKNOWN:
    return out << "<UNKNOWN>";
  case SectionType::stPROGBITS:
    return out << "@progbits";
  case SectionType::stNOBITS:
    return out << "@nobits";
  case SectionType::stNOTE:
    return out << "@note";
  case SectionType::stABS:
    return out << "<*ABS*>";
  case SectionType::stCOMMON:
    return out << "<*COMMON*>";
  case SectionType::stRELOCATION:
    break;
  }
  assert(false && "unknown section type");
  return out;
}

std::ostream& PrintSectionFlag(std::ostream& out, SectionFlag flags) {
  static const struct {
    SectionFlag flag;
    char letter;
  } letters[] = {{sfA, 'a'}, {sfW, 'w'}, {sfE, 'x'}, {sfM, 'M'}, {sfS, 'S'}};
  out << '"';
  for (const auto& l : letters)
    if ((flags & l.flag) != sfN)
      out << l.letter;
  return out << '"';
}
