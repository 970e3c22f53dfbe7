#include "qxas_expression_calculator.h"

#include "qxas_section.h"

#include <cassert>
#include <cstring>

int64_t getResult(const Expression* expression, uint32_t width, const Symtab* /*symtab*/) {
  if (!expression)
    return 0;
  assert(expression->isCalculated() && "expression is not calculated");
  const ENode* root = expression->eNode().get();
  if (root->isNumber()) {
    const ENNode* number = static_cast<const ENNode*>(root);
    if (number->view() == cvREAL && width == 4) {
      double d;
      int64_t bits = number->value();
      std::memcpy(&d, &bits, sizeof d);
      float f = static_cast<float>(d);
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
