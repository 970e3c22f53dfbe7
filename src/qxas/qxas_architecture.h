// The target descriptor of a run: the target's identity (ELF machine, name,
// byte order, ELF flags), the tables through which the parser recognises
// identifiers (instructions, .type and .section keywords, registers), and the
// hooks that turn sections into byte images. A concrete target derives from it.
#pragma once

#include "qx_type.h"
#include "qx_word_map.h"
#include "qxas_instruction.h"
#include "qxas_relocation.h"
#include "qxas_section.h"
#include "qxas_type.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Sectab;
class SecImageTab;
class Symtab;
class Reltab;
class Section;
class SectionImage;
class DataBlock;
class Data;
class ENode;
class Expression;

class Architecture {
public:
  // Stores the word map (must not be null); fills no table. A concrete target
  // sets its identity and then calls init() at the end of its constructor.
  explicit Architecture(WordMap* wordMap);
  Architecture(const Architecture&) = delete;
  Architecture& operator=(const Architecture&) = delete;
  virtual ~Architecture();

  // Bytes of one command word.
  virtual uint32_t commandWidth() const { return 4; }
  // Makes one image per section and fills it; sectab, secImgtab and reltab
  // must be present. With several sections of many bytes in all, the images
  // are filled on several threads, one image per thread at a time (as
  // `tuning` says); the fill functions below must then touch nothing but
  // their own image and relocations (and the symbols' referenced marks).
  virtual void fillSectionImageTable(Sectab* sectab, SecImageTab* secImgtab, Symtab* symtab,
                                     Reltab* reltab, const Tuning& tuning);

protected:
  virtual void initCommandTable();
  virtual void initDerictiveTable();
  virtual void initSymbolTypeTable();
  virtual void initSectionTypeTable();
  virtual void initRegisterTable();

public:
  // Blocks [first, last) of one section, in order.
  struct BlockRange {
    Section::const_iterator first, last;
  };
  // Encodes the commands of blocks of a text section, from the image's write
  // position; the base target has none to encode.
  virtual void fillTextBlocks(Section* sec, BlockRange blocks, SectionImage* secImg, Symtab* symtab,
                              Reltab* reltab);
  // Writes blocks of a section that is neither text nor bss.
  virtual void fillDataBlocks(Section* sec, BlockRange blocks, SectionImage* secImg, Symtab* symtab,
                              Reltab* reltab);

  // Writes the padding in front of block `db`: byteCountForAlignment() bytes,
  // each the low byte of the block's fill value, or 0 without one.
  void skipSectionBytesForAlignment(const DataBlock* db, SectionImage* secImg);
  // Writes one data item at the image's write position, with its relocations;
  // commands and source-info records write nothing. The text encoders use it
  // for data directives in text sections, so those land exactly as in data
  // sections.
  void fillDataItem(Section* sec, const Data& item, SectionImage* secImg, Symtab* symtab,
                    Reltab* reltab);
  // Called by the fill functions once a block is in the image: while
  // fillSectionImageTable runs with the tuning's releaseFilledBytes, the
  // block's bytes go back to its section's store.
  void blockFilled(DataBlock& block) const;
  // rtTRELLIVAX_8/16/32/64 for a field of 1, 2, 4 or 8 bytes.
  RellocationType getRelocationType(uint32_t width) const;
  // Records the relocation, if the value needs one, for the `width`-byte field
  // at `offset` of `section` written from the calculated `expression`: against
  // the section symbol for a section offset, against the symbol itself when
  // it is undefined, common, weak or in a mergeable section. The field already
  // holds the addend.
  void addRelocationEntry(Section* section, uint32_t offset, const Expression* expression,
                          uint32_t width, Symtab* symtab, Reltab* reltab);
  // The same from the root of the calculated expression.
  void addRelocationEntry(Section* section, uint32_t offset, const ENode& root, uint32_t width,
                          Symtab* symtab, Reltab* reltab);

  // Fills every table through the virtual init* operations, commands first.
  void init();

  // The entry of a mnemonic or directive name, or null. Callers tell commands
  // from directives by the entry's class.
  const Instruction* getInstruction(WordPtr name) const;
  // SymbolType::stUNKNOWN / SectionType::stUNKNOWN when the keyword is absent.
  SymbolType getSymbolType(WordPtr name) const;
  SectionType getSectionType(WordPtr name) const;
  // Null when there is no such register.
  const ArchRegister* getRegister(WordPtr name) const;
  const ArchRegister* getRegister(uint32_t number) const;

  const std::string& name() const { return mName; }
  uint16_t code() const { return mCode; }
  Encoding encoding() const { return mEncoding; }
  uint32_t flags() const { return mFlags; }
  WordMap* wordMap() const { return mWordMap; }

protected:
  // Each name may be entered once; a second entry is a fault in the table
  // definitions and stops the program.
  void addCommand(const std::string& mnemonic, Instruction::Tag tag,
                  const CommandAttributes& attributes);
  void addDerictive(const std::string& mnemonic, Instruction::Tag tag);
  void addTerminatedDerictive(const std::string& mnemonic, Instruction::Tag tag,
                              Instruction::Tag terminatingTag);
  void addInitMemoryDerictive(const std::string& mnemonic, int width);
  void addInitMemoryDerictive(const std::string& mnemonic, int width, bool nullTerminated);
  // Enters one register under its name and its number; a later register with
  // the same number replaces the earlier one in the number map.
  void addRegister(const std::string& name, uint32_t number);

  WordMap* mWordMap;
  uint16_t mCode;
  std::string mName;
  Encoding mEncoding;
  uint32_t mFlags;
  // Whether filled blocks give their bytes back (see blockFilled).
  bool mReleaseFilled = false;

  // Lookup is by Word identity; nothing iterates these maps to produce output.
  std::unordered_map<WordPtr, std::shared_ptr<ArchRegister>, WordHash> regName;
  std::unordered_map<uint32_t, std::shared_ptr<ArchRegister>> regNumber;
  // The directives and commands by the index of their name: the table's
  // words are interned before any of the source, so this is short, and the
  // lookup of every statement's first word is one load.
  std::vector<std::unique_ptr<Instruction>> instrTab;
  std::unordered_map<WordPtr, SymbolType, WordHash> symbolType;
  std::unordered_map<WordPtr, SectionType, WordHash> sectionType;

private:
  // False when the name is already taken.
  bool addInstruction(std::unique_ptr<Instruction> instruction);
};
