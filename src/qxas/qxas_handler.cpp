#include "qxas_handler.h"

#include "qx_location.h"
#include "qxas.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_j6_architecture.h"
#include "qxas_j6_arch_parser.h"
#include "qxas_j6_arch_semantic.h"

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

int Handler::make(const Options& options) {
  CompilationUnitData cuData;
  if (!initCompilationUnitData(options, &cuData))
    return 1;
  auto stop = [&cuData]() {
    cuData.messageList.print(std::cerr);
    return cuData.messageList.errorCount();
  };
  {
    J6ArchParser parser(options, &cuData);
    parser.parse();
  }
  if (cuData.messageList.errorCount() != 0)
    return stop();
  J6ArchSemantic(&cuData).check();
  if (cuData.messageList.errorCount() != 0)
    return stop();
  cuData.sectab->form();
  if (cuData.messageList.errorCount() != 0)
    return stop();
  // The stages after layout are not wired in yet: no object file is written.
  if (options.do_verbose)
    cuData.sectab->print(std::cout);
  return stop();
}
