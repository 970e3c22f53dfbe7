#include "qxas_handler.h"

#include "qx_location.h"
#include "qxas.h"
#include "qxas_arch_command.h"
#include "qxas_arch_command_argument.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_j6_architecture.h"
#include "qxas_parser.h"

#include <cassert>
#include <iostream>

bool Handler::initCompilationUnitData(const Options& options, CompilationUnitData* cuData) {
  assert(options.arch == "J6" && "unknown cpu");
  cuData->arch = std::make_unique<J6Architecture>(&cuData->wordMap);
  // File 0 names the tool, so messages without a source position say who
  // reported them.
  Location location(TOOL_NAME);
  struct Fixed {
    const char* name;
    SectionType type;
    SectionFlag flags;
    bool withSymbol;
  };
  const Fixed fixed[] = {
      {ABS_SECTION_NAME, SectionType::stABS, sfN, false},
      {COMMON_SECTION_NAME, SectionType::stCOMMON, sfN, false},
      {TEXT_SECTION_NAME, SectionType::stPROGBITS, sfA | sfE, true},
      {DATA_SECTION_NAME, SectionType::stPROGBITS, sfA | sfW, true},
      {BSS_SECTION_NAME, SectionType::stNOBITS, sfA | sfW, true},
  };
  for (const Fixed& f : fixed)
    AddSection(*cuData->sectab, f.withSymbol ? cuData->symtab.get() : nullptr,
               cuData->messageList, location, cuData->wordMap.get(f.name), f.type, f.flags, 0);
  return true;
}

namespace {

Section* absoluteSection(CompilationUnitData* cuData) {
  SectionPtr abs = cuData->sectab->get(cuData->wordMap.get(ABS_SECTION_NAME));
  assert(abs && "absolute section not defined");
  return abs.get();
}

// The value must be a plain number; it is checked, not kept.
void checkAbsolute(Section* abs, CompilationUnitData* cuData, Expression* expression) {
  AbsoluteExpression(abs, cuData->symtab.get(), &cuData->messageList, expression, false, nullptr,
                     nullptr);
}

} // namespace

void Handler::calculateSectionExpressions(CompilationUnitData* cuData) {
  Section* abs = absoluteSection(cuData);
  ExpressionCalculator calculator(abs, cuData->symtab.get(), &cuData->messageList);
  calculator.setIsAfterParsing(true);
  for (Section& section : *cuData->sectab) {
    for (const DataBlock& block : section) {
      if (block.fillValue())
        checkAbsolute(abs, cuData, block.fillValue());
      for (const DataPtr& item : block) {
        switch (item->kind()) {
        case dkEXPRESSION:
          for (const ExpressionPtr& expression : static_cast<const ExpressionData&>(*item))
            calculator.calculate(expression.get(), &section, true);
          break;
        case dkFILLER:
          if (Expression* fill = static_cast<const FillerData&>(*item).fill())
            checkAbsolute(abs, cuData, fill);
          break;
        case dkCOMMAND:
          for (const ArchCommandPtr& command : static_cast<const CommandData&>(*item))
            for (const ArchCommandArgumentPtr& argument : *command)
              if (auto* value = dynamic_cast<ArchCommandVArgument*>(argument.get()))
                calculator.calculate(value->expr(), &section, true);
          break;
        default:
          break;
        }
      }
    }
  }
}

void Handler::calculateSymbolValues(CompilationUnitData* cuData) {
  Section* abs = absoluteSection(cuData);
  ExpressionCalculator calculator(abs, cuData->symtab.get(), &cuData->messageList);
  calculator.setIsAfterParsing(true);
  for (Symbol& symbol : *cuData->symtab) {
    if (symbol.size())
      checkAbsolute(abs, cuData, symbol.size());
    bool isOk = false;
    calculator.calculate(symbol.name(), symbol.valueIndex(), isOk);
    if (symbol.bind() == sbNONE)
      symbol.setBind(getResultSection(symbol.value()) ? sbLOCAL : sbGLOBAL);
  }
}

int Handler::make(const Options& options) {
  CompilationUnitData cuData;
  if (!initCompilationUnitData(options, &cuData))
    return 1;
  auto stop = [&cuData]() {
    cuData.messageList.print(std::cerr);
    return cuData.messageList.errorCount();
  };
  {
    Parser parser(options, &cuData);
    parser.parse();
  }
  if (cuData.messageList.errorCount() != 0)
    return stop();
  cuData.sectab->form();
  if (cuData.messageList.errorCount() != 0)
    return stop();
  calculateSectionExpressions(&cuData);
  calculateSymbolValues(&cuData);
  if (cuData.messageList.errorCount() != 0)
    return stop();
  // The stages after layout are not wired in yet: no object file is written.
  if (options.do_verbose)
    cuData.sectab->print(std::cout);
  return stop();
}
