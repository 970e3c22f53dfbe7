// Symbol directives: binding, type and size of symbols, equates, and common
// and local uninitialised objects. Every name they mention is fetched with
// getSymbol, so naming a symbol creates it.
#include "qxas_parser.h"

#include "qx_helpers.h"
#include "qxas.h"
#include "qxas_architecture.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_instruction.h"
#include "qxas_section.h"

#include <cassert>
#include <cstdint>
#include <string>

namespace {

constexpr int64_t kFourGiB = int64_t(1) << 32;
// Alignment of .lcomm objects and the default of .comm.
constexpr uint32_t kCommonAlign = 8;

// A common symbol's current definition is a number in "*COMMON*" (its
// alignment).
bool isCommonSymbol(const Symbol& symbol) {
  const Expression* value = symbol.value();
  if (!value || !value->eNode()->isNumber())
    return false;
  const Section* section = static_cast<const ENNode&>(*value->eNode()).getSection();
  return section && section->isCommon();
}

std::string alreadyDefined(const Symbol& symbol) {
  return "symbol '" + symbol.strName() + "' is already defined";
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers

SymbolPtr Parser::parseSymbolPrologue(Location* nameLocation) {
  if (isNotSymbol()) {
    move('\n');
    return nullptr;
  }
  SymbolPtr symbol = mCuData->symtab->getSymbol(mLook->toId()->word());
  *nameLocation = mLook->location();
  move();
  if (isNotComma()) {
    move('\n');
    return nullptr;
  }
  move();
  return symbol;
}

ExpressionPtr Parser::parseCommonSize(uint64_t* size) {
  ExpressionPtr expression = parseExpression();
  if (!expression) {
    move('\n');
    return nullptr;
  }
  int64_t value = 0;
  if (!evalAbsolute(expression.get(), &value)) {
    // Reported; the directive goes on with size 0.
    value = 0;
  } else if (value < 0) {
    mCuData->messageList.addError(expression->location(),
                                  "size (" + std::to_string(value) + ") out of range");
    move('\n');
    return nullptr;
  } else if (value >= kFourGiB) {
    const int64_t truncated = value % kFourGiB;
    mCuData->messageList.addWarning(expression->location(), "size (" + std::to_string(value) +
                                                                ") is too big; truncated to " +
                                                                std::to_string(truncated));
    value = truncated;
  }
  // The stored size is the number the directive used, already reduced, so
  // later readers need not evaluate it again.
  expression->setENode(
      MakeENode<ENNode>(expression->location(), value, cvDECIMAL, mAbsSection->currentDataBlock()));
  expression->setIsCalculated(true);
  *size = static_cast<uint64_t>(value);
  return expression;
}

void Parser::allocateInBss(Symbol* symbol, ExpressionPtr sizeExpression, uint64_t size,
                           uint32_t align, const Location& nameLocation) {
  assert(size < static_cast<uint64_t>(kFourGiB) && "common size not truncated");
  symbol->setSize(std::move(sizeExpression));
  if (symbol->type() == SymbolType::stNONE)
    symbol->setType(SymbolType::stOBJECT);
  Section* bss = fixedSection(BSS_SECTION_NAME);
  bss->setAlignment(align, 0, nullptr);
  setLabelValue(bss, symbol, nameLocation);
  bss->addFiller(static_cast<uint32_t>(size), 1, nullptr);
}

// ---------------------------------------------------------------------------
// Directives

// .globl name {, name}   (and .global, .local, .weak)
void Parser::parseBindDirectiveArguments(SymbolBind bind) {
  for (;;) {
    if (isNotSymbol()) {
      moven(',');
    } else {
      Symbol* symbol = &mCuData->symtab->symbol(mLook->toId()->word());
      if (symbol->type() == SymbolType::stSECTION) {
        // A section symbol keeps its local binding.
      } else if (isCommonSymbol(*symbol)) {
        // A common symbol stays global.
        if (bind == sbWEAK)
          mCuData->messageList.addError(mLook->location(), "symbol '" + symbol->strName() +
                                                               "' can not be both weak and common");
        else if (bind == sbLOCAL)
          mCuData->messageList.addWarning(mLook->location(),
                                          "symbol '" + symbol->strName() +
                                              "' can not be both local and common; ignore");
      } else {
        symbol->setBind(bind);
      }
      move();
    }
    if (tag() != ',')
      break;
    move();
  }
  isNewLine();
}

// .size name, expression
void Parser::parseSizeDirective(const Location&) {
  Location nameLocation;
  SymbolPtr symbol = parseSymbolPrologue(&nameLocation);
  if (!symbol)
    return;
  ExpressionPtr size = parseExpression();
  if (!size) {
    move('\n');
    return;
  }
  symbol->setSize(std::move(size));
  isNewLine();
}

// .type name, (@name | name)
void Parser::parseTypeDirective(const Location&) {
  Location nameLocation;
  SymbolPtr symbol = parseSymbolPrologue(&nameLocation);
  if (!symbol)
    return;

  const Location typeLocation = mLook->location();
  std::string typeName;
  if (tag() == '@') {
    move();
    if (tag() != Token::TAG_ID) {
      mCuData->messageList.addError(typeLocation,
                                    "unrecognized symbol type, got '@" + lookText() + "'");
      move('\n');
      return;
    }
    typeName = "@" + mLook->toId()->word()->text();
  } else if (tag() == Token::TAG_ID) {
    typeName = mLook->toId()->word()->text();
  } else {
    mCuData->messageList.addError(typeLocation,
                                  "unrecognized symbol type, got '" + lookText() + "'");
    move('\n');
    return;
  }

  // Only the table's names are interned: an unknown name must not add a
  // word to the run.
  SymbolType type = SymbolType::stUNKNOWN;
  if (mCuData->wordMap.exist(typeName))
    type = mCuData->arch->getSymbolType(mCuData->wordMap.get(typeName));
  if (type == SymbolType::stUNKNOWN) {
    mCuData->messageList.addError(typeLocation, "unrecognized symbol type, got '" + typeName + "'");
    move('\n');
    return;
  }
  symbol->setType(type);
  move();
  isNewLine();
}

// .set name, expression  /  .equ name, expression
void Parser::parseSetDirective(const Directive*, const Location&) {
  Location nameLocation;
  SymbolPtr symbol = parseSymbolPrologue(&nameLocation);
  if (!symbol)
    return;
  ExpressionPtr value = parseExpression();
  if (!value) {
    move('\n');
    return;
  }
  if (symbol->isConstant())
    mCuData->messageList.addError(nameLocation, alreadyDefined(*symbol));
  else
    symbol->setValue(std::move(value));
  isNewLine();
}

// .equiv name, expression
void Parser::parseEquivDirective(const Location&) {
  Location nameLocation;
  SymbolPtr symbol = parseSymbolPrologue(&nameLocation);
  if (!symbol)
    return;
  ExpressionPtr value = parseExpression();
  if (!value) {
    move('\n');
    return;
  }
  if (symbol->isConstant() || symbol->value()) {
    mCuData->messageList.addError(nameLocation, alreadyDefined(*symbol));
  } else {
    symbol->setIsConstant(true);
    symbol->setValue(std::move(value));
  }
  isNewLine();
}

// .lcomm name, size
void Parser::parseLcommDirective(const Location&) {
  Location nameLocation;
  SymbolPtr symbol = parseSymbolPrologue(&nameLocation);
  if (!symbol)
    return;
  uint64_t size = 0;
  ExpressionPtr sizeExpression = parseCommonSize(&size);
  if (!sizeExpression)
    return;
  if (symbol->isConstant())
    mCuData->messageList.addError(mLook->location(), alreadyDefined(*symbol));
  else
    allocateInBss(symbol.get(), std::move(sizeExpression), size, kCommonAlign, nameLocation);
  isNewLine();
}

// .comm name, size [, alignment]
void Parser::parseCommDirective(const Location&) {
  Location nameLocation;
  SymbolPtr symbol = parseSymbolPrologue(&nameLocation);
  if (!symbol)
    return;
  uint64_t size = 0;
  ExpressionPtr sizeExpression = parseCommonSize(&size);
  if (!sizeExpression)
    return;

  int64_t align = kCommonAlign;
  if (tag() == ',') {
    move();
    ExpressionPtr alignExpression = parseExpression();
    if (!alignExpression) {
      move('\n');
      return;
    }
    int64_t value = 0;
    if (!evalAbsolute(alignExpression.get(), &value)) {
      // Reported; the default stays.
    } else if (value < 0) {
      mCuData->messageList.addWarning(alignExpression->location(),
                                      "alignment negative; " + std::to_string(align) + " assumed");
    } else if (!isp2(static_cast<uint64_t>(value))) {
      mCuData->messageList.addError(alignExpression->location(), "alignment not a power of 2");
      move('\n');
      return;
    } else if (value >= kFourGiB) {
      const int64_t truncated = value % kFourGiB;
      mCuData->messageList.addError(alignExpression->location(),
                                    "alignment (" + std::to_string(value) +
                                        ") is too big; truncated to " + std::to_string(truncated));
      align = truncated;
    } else {
      align = value;
    }
  }

  Section* common = fixedSection(COMMON_SECTION_NAME);
  if (symbol->isConstant()) {
    if (!isCommonSymbol(*symbol)) {
      mCuData->messageList.addError(nameLocation, alreadyDefined(*symbol));
    } else {
      // A size given by .size in between may not be reduced yet; it is then
      // not compared.
      const Expression* stored = symbol->size();
      if (stored && stored->isCalculated()) {
        const int64_t storedSize = getResult(stored, 4, mCuData->symtab.get());
        if (storedSize != static_cast<int64_t>(size))
          mCuData->messageList.addWarning(nameLocation,
                                          "size of '" + symbol->strName() + "' is already " +
                                              std::to_string(storedSize) + "; not changing to " +
                                              std::to_string(size));
      }
      setSymbolValue(symbol.get(), common->currentDataBlock(), align, nameLocation);
    }
  } else if (symbol->bind() == sbLOCAL || symbol->bind() == sbWEAK) {
    allocateInBss(symbol.get(), std::move(sizeExpression), size, static_cast<uint32_t>(align),
                  nameLocation);
  } else {
    symbol->setSize(std::move(sizeExpression));
    if (symbol->type() == SymbolType::stNONE)
      symbol->setType(SymbolType::stOBJECT);
    symbol->setIsConstant(true);
    symbol->setBind(sbGLOBAL);
    setSymbolValue(symbol.get(), common->currentDataBlock(), align, nameLocation);
  }
  isNewLine();
}
