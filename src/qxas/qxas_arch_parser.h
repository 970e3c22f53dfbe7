// The paragraph layer of the statement parser. Machine code is written in
// paragraphs: a label in a text section opens one, the commands that follow
// are numbered from 0, and "complete" closes it. Marks ("name :=") written in
// front of a command name it for later commands of the same paragraph.
// ArchParser keeps that state, makes one ArchCommand per command, appends it
// to the current section, and hands the arguments to the target's parsers by
// the command's tag.
#pragma once

#include "qx_word_map.h"
#include "qxas_arch_command.h"
#include "qxas_parser.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class ArchRegister;

class ArchParser : public Parser {
public:
  ArchParser(const Options& options, CompilationUnitData* cuData);
  ~ArchParser() override;

protected:
  // Argument prefixes.
  enum { sPrefix = '@', rPrefix = '#' };

  // Reports a paragraph left open with commands at the end of a file.
  void eval__EOF__(const Location& location) override;
  // A label in a text section opens a paragraph (when none is open).
  void evalLabel(const TokenPtr& idToken) override;
  // Queues a mark for the next command of the open paragraph.
  void evalMark(const TokenPtr& idToken) override;
  // Makes the command, parses its arguments, numbers it and appends it.
  void parseCommand(const Command* command, const Location& location) override;

  // Argument parsers by tag; each adds the arguments and ends the line.
  virtual void parseNullArgCommand(ArchCommand& cmd);
  virtual void parseOneArgCommand(ArchCommand& cmd);
  virtual void parseTwoArgCommand(ArchCommand& cmd);
  virtual void parseArgAndImmCommand(ArchCommand& cmd);
  virtual void parseSetModRGCommand(ArchCommand& cmd);
  virtual void parseGetRGCommand(ArchCommand& cmd);
  // Operand parsers of the target.
  virtual ArchCommandArgumentPtr parseSwitchBoardArgument(bool isDM);
  virtual ArchCommandArgumentPtr parseRegisterArgument();
  virtual ArchCommandArgumentPtr parseVField(bool isDM);
  virtual ArchCommandArgumentPtr parseSecondArgument(bool enableSB);

  // register: "#" (name | number)
  // Entered on '#'. Steps past '#' and the token after it (unless that ends
  // the operand) and returns the register, or null after reporting why not.
  // registerLocation, when given, receives the position of that token.
  const ArchRegister* parseAndGetRegisterArgument(Location* registerLocation = nullptr);
  // False on '@' (nothing consumed); otherwise reports the token, skips the
  // line and returns true.
  bool isNotSwitchBoard();

  // Reports the current token, between the two texts, as an error. Out of
  // line and cold: the operand parsers run for every operand and almost
  // never report.
  [[gnu::cold, gnu::noinline]] void reportOperand(const char* before, const char* after);
  // "no such register  number 'n'" at the current token.
  [[gnu::cold, gnu::noinline]] void reportNoRegisterNumber(int64_t number);

  // Whether the current token ends the line (or the input). An operand
  // parser steps past the token it found wrong, except this one, which the
  // statement's own end-of-line check needs.
  bool isOperandEnd() const {
    const int t = tag();
    return t == '\n' || t == Token::TAG_EOF || t == Token::TAG_EOD;
  }

  // The command a mark of the open paragraph names, or null.
  const ArchCommand* commandByMark(WordPtr mark) const;

  // -1: no paragraph is open; otherwise the commands of the open one so far.
  int64_t paragraphCommandCount = -1;
  // Marks read since the last command, bound to the next one.
  std::vector<WordPtr> curParagraphCommandLabels;
  // The target's command width, the base width of every command but
  // "complete".
  const uint32_t mCommandWidth;
  // The marks of the open paragraph. Only looked up, never iterated. The
  // section owns the commands.
  std::unordered_map<WordPtr, const ArchCommand*, WordHash> paragraphCommandNumberByLabel;
};
