// Every table of one assembly run. The members are destroyed in the reverse
// of their declaration order, so the word map and the message list outlive
// everything that refers to them.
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
  CompilationUnitData();
  CompilationUnitData(const CompilationUnitData&) = delete;
  CompilationUnitData& operator=(const CompilationUnitData&) = delete;

  MessageList messageList;
  WordMap wordMap;
  std::unique_ptr<Architecture> arch; // set when the run is seeded
  std::unique_ptr<Sectab> sectab;
  std::unique_ptr<Symtab> symtab;
  std::unique_ptr<Reltab> reltab;
  std::unique_ptr<SecImageTab> secImgtab;
  std::unique_ptr<SourceInfoList> sourceInfoList;
};
