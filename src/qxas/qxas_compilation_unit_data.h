// The tables of one assembly run, owned here from the start of the run to its
// end; every stage receives the container. The members are declared in the
// order they must outlive each other: identifiers first, since every other
// table holds Words, and the tables that refer to sections and symbols last.
#pragma once

#include "qx_word_map.h"
#include "qxas_architecture.h"
#include "qxas_message_list.h"
#include "qxas_relocation.h"
#include "qxas_section.h"
#include "qxas_section_image.h"
#include "qxas_source_info.h"
#include "qxas_symbol.h"

#include <memory>

class CompilationUnitData {
public:
  // Empty tables; `arch` stays empty until the run picks its target.
  CompilationUnitData();
  ~CompilationUnitData();
  CompilationUnitData(const CompilationUnitData&) = delete;
  CompilationUnitData& operator=(const CompilationUnitData&) = delete;

  MessageList messageList;
  WordMap wordMap;
  std::unique_ptr<Architecture> arch;
  std::unique_ptr<Sectab> sectab;
  std::unique_ptr<Symtab> symtab;
  std::unique_ptr<Reltab> reltab;
  std::unique_ptr<SecImageTab> secImgtab;
  std::unique_ptr<SourceInfoList> sourceInfoList;
  // The source tried to include the output file (refused): the failed run
  // must leave that file as it is.
  bool outputIncluded = false;
};
