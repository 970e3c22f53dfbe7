// Entries of the instruction table: every directive and every machine command
// the parser recognises, keyed by its interned mnemonic. The entry's class and
// tag tell the parser how to read the rest of the statement.
#pragma once

#include "qx_word_map.h"

#include <cstdint>
#include <ostream>
#include <string>

class Instruction {
public:
  // The kind of a table entry. The values are fixed: the parser dispatches on
  // them. 0..42 are directives, 43..49 commands (a command's tag names the
  // argument syntax it takes).
  enum Tag : uint8_t {
    DRV_INITMEMORY = 0,
    DRV_SECTION = 1,
    DRV_SUBSECTION = 2,
    DRV_INCLUDE = 3,
    DRV_ALIGN = 4,
    DRV_P2ALIGN = 5,
    DRV_EQU = 6,
    DRV_EQUIV = 7,
    DRV_SET = 8,
    DRV_END = 9,
    DRV_ERR = 10,
    DRV_ERROR = 11,
    DRV_FAIL = 12,
    DRV_WARNING = 13,
    DRV_PRINT = 14,
    DRV_GLOBAL = 15,
    DRV_LOCAL = 16,
    DRV_WEAK = 17,
    DRV_SIZE = 18,
    DRV_TYPE = 19,
    DRV_SPACE = 20,
    DRV_FILL = 21,
    DRV_SLEB128 = 22,
    DRV_ULEB128 = 23,
    DRV_LCOMM = 24,
    DRV_COMM = 25,
    DRV_IFDEF = 26,
    DRV_IFNDEF = 27,
    DRV_IFB = 28,
    DRV_IFNB = 29,
    DRV_IFEQ = 30,
    DRV_IFNE = 31,
    DRV_IFEQS = 32,
    DRV_IFNES = 33,
    DRV_IFGE = 34,
    DRV_IFGT = 35,
    DRV_IFLE = 36,
    DRV_IFLT = 37,
    DRV_ELSE = 38,
    DRV_ELSEIF = 39,
    DRV_ENDIF = 40,
    DRV_FILE = 41,
    DRV_LOC = 42,
    CMD_ARG0 = 43,
    CMD_ARG1 = 44,
    CMD_ARG2 = 45,
    CMD_ARG_AND_IMM = 46,
    CMD_SETMODRG = 47,
    CMD_GETRG = 48,
    CMD_COMPLETE = 49,
  };

  // The class an entry was made as, so that the parser dispatches on a
  // statement without a dynamic_cast.
  enum Kind : uint8_t {
    ikINSTRUCTION,
    ikDIRECTIVE,
    ikTERMINATED_DIRECTIVE,
    ikEXPRESSION_INIT,
    ikSTRING_INIT,
    ikCOMMAND,
  };

  Instruction(WordPtr name, Tag tag) : Instruction(name, tag, ikINSTRUCTION) {}
  Instruction(const Instruction&) = delete;
  Instruction& operator=(const Instruction&) = delete;
  virtual ~Instruction() = default;

  // Whether later commands of a paragraph may refer to this one's result.
  virtual bool hasResult() const { return false; }
  // Writes the mnemonic's spelling.
  virtual std::ostream& print(std::ostream& out) const;

  Tag tag() const { return mTag; }
  Kind kind() const { return mKind; }
  // Every kind but ikINSTRUCTION and ikCOMMAND is a Directive.
  bool isDirective() const { return mKind != ikINSTRUCTION && mKind != ikCOMMAND; }
  WordPtr name() const { return mName; }
  // A copy of the spelling, for messages.
  std::string asString() const { return mName->lexeme(); }

protected:
  Instruction(WordPtr name, Tag tag, Kind kind);

private:
  WordPtr mName;
  Tag mTag;
  Kind mKind;
};

class Directive : public Instruction {
public:
  Directive(WordPtr name, Tag tag) : Instruction(name, tag, ikDIRECTIVE) {}

protected:
  Directive(WordPtr name, Tag tag, Kind kind) : Instruction(name, tag, kind) {}
};

// A directive that opens a block (the conditionals); terminatingTag() is the
// tag of the directive that closes it.
class TerminatedDirective : public Directive {
public:
  TerminatedDirective(WordPtr name, Tag tag, Tag terminatingTag)
      : Directive(name, tag, ikTERMINATED_DIRECTIVE), mTerminatingTag(terminatingTag) {}

  Tag terminatingTag() const { return mTerminatingTag; }

private:
  Tag mTerminatingTag;
};

// .byte, .long, ...: a list of expressions, each stored in width() bytes.
class ExpressionInitMemoryDirective : public Directive {
public:
  ExpressionInitMemoryDirective(WordPtr name, int width)
      : Directive(name, DRV_INITMEMORY, ikEXPRESSION_INIT), mWidth(width) {}

  int width() const { return mWidth; }

private:
  int mWidth;
};

// .ascii, .string16, ...: a list of strings, width() bytes per character,
// each string followed by a zero character when nullTerminated().
class StringInitMemoryDirective : public Directive {
public:
  StringInitMemoryDirective(WordPtr name, int width, bool nullTerminated)
      : Directive(name, DRV_INITMEMORY, ikSTRING_INIT), mWidth(width),
        mNullTerminated(nullTerminated) {}

  int width() const { return mWidth; }
  bool nullTerminated() const { return mNullTerminated; }

private:
  int mWidth;
  bool mNullTerminated;
};

// What the target knows of one machine command: operation code, operand type
// and whether it yields a result. Copied into each Command.
class CommandAttributes {
public:
  CommandAttributes(uint32_t code, uint32_t type) : mCode(code), mType(type), mResult(false) {}
  CommandAttributes(uint32_t code, uint32_t type, bool result)
      : mCode(code), mType(type), mResult(result) {}

  uint32_t code() const { return mCode; }
  uint32_t type() const { return mType; }
  bool result() const { return mResult; }

private:
  uint32_t mCode;
  uint32_t mType;
  bool mResult;
};

class Command : public Instruction {
public:
  Command(WordPtr name, Tag tag, const CommandAttributes& attributes)
      : Instruction(name, tag, ikCOMMAND), mAttributes(attributes) {}

  bool hasResult() const override { return mAttributes.result(); }

  uint32_t code() const { return mAttributes.code(); }
  uint32_t type() const { return mAttributes.type(); }
  const CommandAttributes& attributes() const { return mAttributes; }

private:
  CommandAttributes mAttributes;
};

// A machine register: its name as written after '#' and its number.
class ArchRegister {
public:
  ArchRegister(WordPtr name, uint32_t number) : mName(name), mNumber(number) {}
  ArchRegister(const ArchRegister&) = delete;
  ArchRegister& operator=(const ArchRegister&) = delete;
  virtual ~ArchRegister() = default;

  WordPtr name() const { return mName; }
  uint32_t number() const { return mNumber; }

private:
  const WordPtr mName;
  uint32_t mNumber;
};
