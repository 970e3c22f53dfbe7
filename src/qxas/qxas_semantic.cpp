#include "qxas_semantic.h"

#include "qxas_compilation_unit_data.h"

#include "qxas_section.h"

#include <cassert>

Semantic::Semantic(Sectab* sectab, Architecture* arch, MessageList* messageList)
    : mSectab(sectab), mArchitecture(arch), mMessageList(messageList) {
  assert(mSectab && mArchitecture && mMessageList && "null pointer");
}

Semantic::~Semantic() = default;

void Semantic::check() {
  for (Section& sec : *mSectab) {
    if (sec.isText())
      checkTextSection(&sec);
    else if (!sec.isAbs() && !sec.isCommon())
      // Every other section gets the data check, whatever its flags: a
      // paragraph left open across a section change puts commands into it,
      // and only text images encode commands.
      checkDataSection(&sec);
  }
}

Semantic::Semantic(CompilationUnitData* cuData)
    : Semantic(cuData->sectab.get(), cuData->arch.get(), &cuData->messageList) {}
