// Lays out the object file of a run from its finished tables: the section
// headers (".text", ".data", ".bss" first, each followed by its relocation
// section), the symbol table built from the assembler's symbols, the
// relocation sections, and the section contents, all written through OElf.
// Made after the section images are filled; used for one generate() call.
#pragma once

#include "qx_oelf.h"
#include "qx_type.h"

#include <libdwarf/libdwarf.h>

#include <elf.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CompilationUnitData;
class DebugInfoProducer;
class Section;
class Word;
class Symbol;

// A symbol table entry under construction: its index and the record.
struct ElfSym {
  ElfSym(uint32_t idx, Elf32_Half shndx) : mIdx(idx), mSym() { mSym.st_shndx = shndx; }

  uint32_t mIdx;
  Elf32_Sym mSym;
};

class CodeGenerator {
public:
  // Takes the target's machine code, byte order and flags from cuData's
  // target descriptor. The producer may be empty: the run then has no line
  // information.
  CodeGenerator(CompilationUnitData* cuData, std::shared_ptr<DebugInfoProducer> producer);
  CodeGenerator(const CodeGenerator&) = delete;
  CodeGenerator& operator=(const CodeGenerator&) = delete;
  ~CodeGenerator();

  // Writes the object file: into a temporary file beside it, renamed to
  // `outputFileName` once complete. On failure getError() holds the text,
  // the temporary file is removed and whatever stood under the name is left
  // as it was.
  void generate(const std::string& outputFileName);
  // The same, with the object written to the standard output once it is
  // complete (nothing is written there after a failure).
  void generateToStandardOutput();
  // Called once the section contents are in the temporary file, before the
  // symbols and headers: lets a test stop the writer midway.
  void setMidwayHook(std::function<void()> hook) { mMidwayHook = std::move(hook); }
  // Empty after success.
  const std::string& getError() const { return mErrStr; }

  uint16_t archCode() const { return mArchCode; }
  Encoding encoding() const { return mEncoding; }
  uint32_t archFlags() const { return mArchFlags; }

  // The symbol table entry of a name, null when the name has none; the null
  // entry answers for the null name. Valid once the symbol table is formed.
  const ElfSym* elfSym(const Word* name) const;

  // The section callback handed to libdwarf (user_data is the generator):
  // gives the header of a debug section or of its relocation section the
  // values libdwarf asks for and returns its header index; for a contents
  // section *sect_name_index becomes the index of the section's symbol.
  static int dwarfSection(const char* name, int size, Dwarf_Unsigned type, Dwarf_Unsigned flags,
                          Dwarf_Unsigned link, Dwarf_Unsigned info, Dwarf_Unsigned* sect_name_index,
                          void* user_data, int* error);

protected:
  // The steps of generate(), in their order; the bool ones stop generation
  // with mErrStr set when they return false. A section's relocations are
  // emptied once in their image, and every section image once written, so
  // that what comes after reuses their memory.
  bool initOutput(const std::string& outputFileName, const std::string& writePath);
  // Every step of the object into the file at writePath; outputFileName is
  // the name messages give it. False, with mErrStr set, on a failure.
  bool writeObject(const std::string& outputFileName, const std::string& writePath);
  void formOutputSectionSequence();
  // The symbol table in two steps: which symbols go in and in what order,
  // with the headers of ".strtab" and ".symtab" and the sizes of both; then
  // the entries and names themselves.
  void sortSymbols();
  void formSymbolTableSection();
  // A section of the source that bears the name of a relocation section is
  // refused before anything is written.
  bool checkRelocationSectionNames();
  bool formRelocationSectionImages();
  bool mergeDebugInformation();
  bool writeSectionContents();
  bool writeSymbolTable();
  bool writeRelocationSections();

  OElf& writer() { return *outFile; }
  uint16_t sectionIndex(const Section* section) const;
  uint16_t relocationSectionIndex(const Section* section) const;
  uint16_t symtabIndex() const { return mSymtabIndex; }

private:
  void addSectionToOutputSectionSequence(const Section* section);
  // The last section whose header index was looked up: neighbouring symbols
  // are mostly of one section.
  struct SectionIndexCache {
    const Section* section = nullptr;
    Elf32_Half index = 0;
  };
  // Whether the symbol goes to the object's symbol table, and under which
  // section header (shndx).
  bool keepsSymbol(const Symbol& symbol, SectionIndexCache& cache, Elf32_Half& shndx) const;
  // The table entry `idx` of a kept symbol of binding `bind`, and its name,
  // at `name` in the string table.
  void writeSymbolEntry(const Symbol& symbol, Elf32_Half shndx, unsigned char bind, uint32_t idx,
                        size_t name);
  // The whole file must stay within what 32-bit offsets reach: measured from
  // the images and tables, before anything of them is written.
  bool checkObjectSize();
  bool setWriteError(IOElfBase::errc code);

  CompilationUnitData* const mCuData;
  std::shared_ptr<DebugInfoProducer> mDebugIndoProducer;
  uint16_t mArchCode;
  Encoding mEncoding;
  uint32_t mArchFlags;
  std::string mErrStr;
  std::unique_ptr<OElf> outFile;
  std::function<void()> mMidwayHook;
  std::vector<const Section*> mSecSeq;    // sections with a contents header, in header order
  std::vector<const Section*> mRelSecSeq; // sections with a relocation section, in header order
  // Header indices by section identity; nothing iterates these maps.
  std::unordered_map<const Section*, uint16_t> mSecIdx;
  std::unordered_map<const Section*, uint16_t> mRelSecIdx;
  // A symbol that goes to the object file, with its section header index.
  struct KeptSymbol {
    const Symbol* symbol;
    Elf32_Half shndx;
  };
  // A run of symbols sorted into their groups (local, global, weak) by
  // sortSymbols(), with where each group's entries and names begin.
  struct SymbolRun {
    std::vector<KeptSymbol> groups[3];
    size_t nameBytes[3] = {0, 0, 0};
    uint32_t firstIndex[3] = {0, 0, 0}; // of its first entry in each group
    size_t firstName[3] = {0, 0, 0};    // offset of its first name there
  };
  std::vector<SymbolRun> mSortedSymbols;
  unsigned mSymbolThreads = 1;
  uint32_t mSymbolEntries = 0; // the null entry included
  size_t mStrtabSize = 0;
  std::string mStrtab;
  uint16_t mStrtabIndex = 0;
  uint16_t mSymtabIndex = 0;
  // The symbol table in index order: mElfSymSeq[i].mIdx == i.
  std::vector<ElfSym> mElfSymSeq;
  // Symbol table index by the name's interning index; 0 for a name without
  // an entry (no symbol but the null entry has index 0).
  std::vector<uint32_t> mElfSym;
};
