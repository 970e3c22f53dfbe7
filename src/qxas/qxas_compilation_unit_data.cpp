#include "qxas_compilation_unit_data.h"

CompilationUnitData::CompilationUnitData()
    : sectab(std::make_unique<Sectab>(&tuning)), symtab(std::make_unique<Symtab>()),
      reltab(std::make_unique<Reltab>()), secImgtab(std::make_unique<SecImageTab>()),
      sourceInfoList(std::make_unique<SourceInfoList>()) {}

// Members go in the reverse of their declaration order: the source-info
// records and images first, the word map and the messages last.
CompilationUnitData::~CompilationUnitData() = default;
