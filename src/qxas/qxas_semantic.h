// The semantic check that runs once after parsing, before the sections are
// formed: rules that need the whole program, such as the reach of switchboard
// references across a paragraph. Semantic walks the section table and hands
// every text and data section to the target's checks; findings are errors in
// the run's message list, and the run stops after the check if there is one.
#pragma once

class Architecture;
class CompilationUnitData;
class MessageList;
class Section;
class Sectab;

class Semantic {
public:
  // None of the pointers may be null; none is owned.
  Semantic(Sectab* sectab, Architecture* arch, MessageList* messageList);
  // Over the run's section table, target and message list.
  explicit Semantic(CompilationUnitData* cuData);
  virtual ~Semantic();
  Semantic(const Semantic&) = delete;
  Semantic& operator=(const Semantic&) = delete;

  virtual void checkTextSection(Section* sec) = 0;
  virtual void checkDataSection(Section* sec) = 0;

  // Visits the sections in table order: text sections go to
  // checkTextSection, every other section but the absolute and common ones
  // to checkDataSection (data, uninitialised and sections of other flags).
  void check();

protected:
  Sectab* const mSectab;
  Architecture* const mArchitecture;
  MessageList* const mMessageList;
};
