// The object dumper: prints what the command line asks for of each object
// file (section headers, symbols, relocations, contents, disassembly) in
// that order. It decodes J6 code with the assembler's own command and
// register tables and names relocations with the object format's names.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "qx_ielf.h"
#include "qx_word_map.h"
#include "qxas_j6_architecture.h"
#include "qxas_j6_decoder.h"
#include "qxobjdump_disassembler.h"
#include "qxobjdump_options.h"

class Output;

class ObjectDumper {
public:
  ObjectDumper(const DumpOptions& options, Output& out);

  // Reads and prints one object. False when the file can't be read or is
  // damaged; error() then says what is wrong, after the file's name. What
  // was printed before the damage was found stays printed.
  bool dumpFile(const std::string& path);
  // The same for an object in memory, named `name`.
  bool dumpBytes(const std::string& name, std::vector<uint8_t> bytes);
  const std::string& error() const { return mError; }

  // The warnings of the whole run, one per line, for the standard error
  // stream: code shown as data, -j names that matched no section.
  std::vector<std::string> warnings() const;

private:
  bool dump(IElf& elf, const std::string& name);
  bool fail(const std::string& text);
  bool failElf();

  void printHeaders();
  bool printSymbols();
  bool printRelocations();
  void printContents();
  bool disassemble();

  // The symbols of symbol table `index`, read once per file.
  bool symbolsOf(size_t index, const std::vector<IElf::Symbol>*& symbols);
  // The name a relocation or a label shows for a symbol: its own, or its
  // section's for an unnamed section symbol.
  std::string_view symbolName(const IElf::Symbol& symbol) const;
  // The entries of relocation section `index` with their symbols' names and
  // the addends read from their fields.
  bool relocationsOf(size_t index, std::vector<Disassembler::Relocation>& out);
  // The source lines of `.debug_line` that fall into section `index`.
  bool linesOf(size_t index, std::vector<Disassembler::Line>& out);
  bool readLineTable();
  // The first symbol table, 0 when there is none.
  size_t symbolTable() const;
  bool isJ6() const;

  const DumpOptions& mOptions;
  Output& mOut;
  WordMap mWordMap;
  J6Architecture mArch;
  J6Decoder mDecoder;

  // State of the file being dumped.
  IElf* mElf = nullptr;
  std::string mName;
  std::string mError;
  std::map<size_t, std::vector<IElf::Symbol>> mSymbols;
  bool mLinesRead = false;
  // Rows of the line table: the section they fall in, the offset there, the
  // "file:line" text.
  struct SourceLine {
    size_t section;
    uint32_t offset;
    std::string text;
  };
  std::vector<SourceLine> mLines;

  // Over the run.
  uint64_t mDataCount = 0;
  std::string mFirstData;         // "0xc of .text in t.o"
  std::vector<bool> mSectionSeen; // per -j name
};
