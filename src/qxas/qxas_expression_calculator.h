// Reduction of expression trees (ExpressionCalculator) and the functions that
// read a reduced expression as the number the output needs.
//
// A reduced expression is one of: a number in "*ABS*" (a plain number), a
// number in an ordinary section (an offset within one data block), a number
// in "*COMMON*" (the alignment of a common symbol), or a symbol node (a
// symbol plus an offset). Reduction happens in place: operand subtrees are
// replaced by their reduced forms even when the whole does not reduce, so a
// later attempt continues from there.
#pragma once

#include "qxas_expression.h"
#include "qx_word_map.h"

#include <cstdint>
#include <string>
#include <vector>

class MessageList;
class Section;
class Symtab;

class ExpressionCalculator {
public:
  // Neither the absolute section nor the symbol table may be null.
  ExpressionCalculator(Section* absSection, Symtab* symtab, MessageList* messageList);

  // Reduces the expression; savedSection is the section that will hold the
  // value (it decides the difference rule across sections). Returns whether
  // the expression is now calculated.
  bool calculate(Expression* expression, Section* savedSection, bool isPrintError);
  // The symbol step: the definition of the symbol to substitute for a
  // reference to definition `valueIndex`, or null when the reference stays
  // symbolic or failed; isOk is set when the reference is resolved.
  Expression* calculate(WordPtr symbolName, uint64_t valueIndex, bool& isOk);

  // After parsing, references to a weak symbol defined in an ordinary
  // section stay symbolic, so that their relocation names the symbol and a
  // linker can still replace the definition.
  void setWeakReferencesSymbolic(bool value) { mWeakSymbolic = value; }

  bool setError();
  bool setError(const std::string& text);
  bool setError(const EONode* node, const ENode* operand);
  bool setError(const EONode* node, const ENode* left, const ENode* right);

private:
  bool calculate_(Expression* expression);
  // The node step, without recursion over operator nodes.
  ENodePtr reduce(ENodePtr root, bool& ok);
  ENodePtr reduceLeaf(const ENodePtr& node, bool& ok);
  ENodePtr compute(const std::shared_ptr<EONode>& node, bool& ok);
  ENodePtr computeInfix(const std::shared_ptr<EONode>& node, bool& ok);
  ENodePtr computePrefix(const std::shared_ptr<EONode>& node, bool& ok);
  // The name messages give an operand's section; "*UND*" for a symbol with
  // no number definition.
  std::string getOperandSection(const ENode* node) const;

  Section* mAbsSection;
  Symtab* mSymtab;
  MessageList* mMessageList;
  std::vector<Expression*> mExprStack; // outermost first; errors go to the top one
  bool mIsPrintError = true;
  Section* mSavedSection = nullptr;
  bool mWeakSymbolic = false;
  int mDefinitionDepth = 0; // symbol definitions being reduced inside each other
};

// Reduces the expression at once (while parsing) and requires a plain number;
// a real only when enableReal. On failure reports "bad or irreducible
// absolute expression" at the expression and leaves result and isReal alone
// (each may be null).
bool AbsoluteExpression(Section* absSection, Symtab* symtab, MessageList* messageList,
                        Expression* expression, bool enableReal, int64_t* result, bool* isReal);

// The value written to the output for a calculated expression: an absolute
// number as it is, a real of width 4 as its single-precision pattern, a
// section-relative number as its offset in the (formed) section, a symbol
// node as its addend. An absent expression gives 0.
int64_t getResult(const Expression* expression, uint32_t width, const Symtab* symtab);

// getResult cut to the bytes a field of `width` holds.
int64_t AdjustValue(const Expression* expression, uint32_t width, const Symtab* symtab);
