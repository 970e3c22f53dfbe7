// DWARF line information through libdwarf's producer interface.
// DebugInfoProducer owns one libdwarf producer: the compile-unit entry, the
// directory table and the conversion into section byte streams.
// SrcDebugInfoProducer adds what the source gives: the file table numbered by
// `.file` and the rows of `.loc`, grouped by text section.
//
// Lifecycle: fill with addFile/addLine in source order, convert once with
// SrcDebugInfoProducer::transformToDiskForm, read the streams with
// getSectionBytes (as often as needed, resetSectionBytes in between); the
// producer is finished in the destructor. Every operation that can fail
// returns false (or none) and leaves a non-empty text in lastError().
#pragma once

#include "qx_word_map.h"

#include <libdwarf/libdwarf.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// A section libdwarf is about to produce, as it describes it to the object
// writer. libdwarf asks, during the transform, in this order: ".debug_info",
// ".debug_line", ".debug_abbrev" (type 1), then ".rel.debug_info" and
// ".rel.debug_line" (type 9, `info` = the header index the callback returned
// for the section the relocations apply to).
struct DwarfSectionRequest {
  const char* name;
  uint64_t type;  // sh_type
  uint64_t flags; // sh_flags
  uint64_t link;  // sh_link
  uint64_t info;  // sh_info
};

// The seam between the producer and the object writer. Called once for every
// section libdwarf makes. Returns the ELF section header index (> 0) that is
// to receive the section's bytes; getSectionBytes reports that index with each
// stream. For a contents section it also sets `symbolIndex` to the symbol-table
// index of the section's own symbol: libdwarf writes it into the relocations
// it makes against that section (for example the offset of the line program in
// ".debug_info"). For a relocation section `symbolIndex` is left 0. A negative
// return refuses the section, and the transform then fails. The callback runs
// inside libdwarf and must not throw.
using DwarfSectionCallback =
    std::function<int(const DwarfSectionRequest& request, uint64_t& symbolIndex)>;

// A text section as the line program sees it. The object writer passes one per
// text section, in section-table order; every section that has rows gets its
// own line sequence, in that order, starting at its section symbol and ending
// at its size.
struct DwarfTextSection {
  WordPtr name;         // the name rows were added under
  uint64_t symbolValue; // st_value of the section's own symbol: sequence start
  uint64_t symbolIndex; // its symbol-table index: target of the start address relocation
  uint64_t size;        // section size in bytes: the sequence ends there
};

class DebugInfoProducer {
public:
  // Byte-order flags of libdwarf, for targetEndian.
  static constexpr uint64_t kTargetLittleEndian = 0x00100000; // DW_DLC_TARGET_LITTLEENDIAN
  static constexpr uint64_t kTargetBigEndian = 0x08000000;    // DW_DLC_TARGET_BIGENDIAN

  // No libdwarf call yet.
  DebugInfoProducer(const std::string& primaryFileName, uint64_t targetEndian);
  DebugInfoProducer(const DebugInfoProducer&) = delete;
  DebugInfoProducer& operator=(const DebugInfoProducer&) = delete;
  // Finishes the libdwarf producer when one was made.
  virtual ~DebugInfoProducer();

  // Makes the producer and the compile-unit entry with its producer, language,
  // name and compilation-directory attributes. `callback` is kept for the
  // transform and must stay callable until then. Fails on a second call.
  virtual bool init(uint64_t dwLang, DwarfSectionCallback callback);
  // Hands the compile-unit entry to libdwarf as the root of .debug_info.
  virtual bool finish();
  // Converts everything accumulated into byte streams.
  bool transformToDiskForm();
  // The libdwarf index of a directory: 0 for the compilation directory (also
  // for an empty text), the stored index for one declared before, otherwise it
  // is declared now.
  bool getDwarfDirectoryIndex(const std::string& dirName, uint64_t& index);

  // The next byte stream, or none (nullptr) when all have been handed out or
  // libdwarf failed (then isError is true). Several streams may carry the same
  // section index: the caller joins them per index, in order.
  const uint8_t* getSectionBytes(int64_t& elfSectionIndex, uint64_t& length, bool& isError);
  // Restarts getSectionBytes from the first stream.
  void resetSectionBytes();

  const std::string& lastError() const { return mLastError; }
  // The width in bytes of the field that a relocation record of libdwarf's
  // patches, by the record's type. libdwarf numbers its types after the isa
  // it is made for, not after the object's target, so the object writer
  // retypes every record by this width. 0 for a type libdwarf is not known
  // to write.
  static uint32_t relocationFieldWidth(uint32_t type);
  // Directory of the absolute primary file path with its trailing '/', and the
  // file-name part; set by init.
  const std::string& compDir() const { return mCompDir; }
  const std::string& fileName() const { return mFileName; }

protected:
  bool fail(std::string text);
  bool failDwarf(const std::string& text, Dwarf_Error error);

  Dwarf_P_Debug mDpDbg = nullptr;
  Dwarf_P_Die mDpRootDie = nullptr;
  int64_t mDwarfSectionCount = 0;
  int64_t mDwarfSectionIndex = 0;
  std::string mLastError;
  std::string mPrimaryFileName;
  uint64_t mTargetEndian;
  std::string mCompDir;
  std::string mFileName;
  std::map<std::string, uint64_t> mDwarfDirectoryIndex;
  DwarfSectionCallback mSectionCallback;
  // Header index the callback gave ".debug_line"; -1 until it was asked.
  int64_t mLineSectionIndex = -1;

private:
  // Mends, in place, the length of every DW_LNE_set_discriminator that
  // libdwarf wrote one too large (see the .cpp).
  void repairLineProgram();

  static int sectionTrampoline(const char* name, int size, Dwarf_Unsigned type,
                               Dwarf_Unsigned flags, Dwarf_Unsigned link, Dwarf_Unsigned info,
                               Dwarf_Unsigned* sectNameIndex, void* userData, int* error);
};

// One line-table row; all fields 0 when made.
struct DwarfLine {
  uint64_t mAddress = 0; // offset within the section
  uint64_t mFile = 0;
  uint64_t mLine = 0;
  int64_t mColumn = 0;
  Dwarf_Bool mIsStmt = 0;
  Dwarf_Bool mBasicBlock = 0;
  Dwarf_Bool mPrologueEnd = 0;
  Dwarf_Bool mEpilogueBegin = 0;
  uint64_t mIsa = 0;
  uint64_t mDiscriminator = 0;
};

class SrcDebugInfoProducer : public DebugInfoProducer {
public:
  SrcDebugInfoProducer(const std::string& primaryFileName, uint64_t targetEndian)
      : DebugInfoProducer(primaryFileName, targetEndian) {}

  // Registers `.file number "name"`. Numbers start at 1 and are unique.
  bool addFile(int64_t number, const std::string& name);
  // Adds a `.loc` row to the rows of `section` (its name). The file must be
  // registered, the column not negative, isStmt 0 or 1.
  bool addLine(WordPtr section, uint64_t address, int64_t file, uint64_t line, int64_t column,
               int64_t isStmt, bool basicBlock, bool prologueEnd, bool epilogueBegin, uint64_t isa,
               uint64_t discriminator);
  bool isLineInfo() const { return !mDwarfLineList.empty() && mDwarfLineCount > 0; }
  // Declares one file, under its directory, to libdwarf.
  bool getDwarfFileIndex(const std::string& fileName, uint64_t& index);

  // Builds the compile unit, the file table and one line sequence per text
  // section with rows, and converts it all into byte streams. `sections` lists
  // the text sections in section-table order (see DwarfTextSection); every
  // section that has rows must be among them. `callback` is asked for the
  // section indexes (see DwarfSectionCallback).
  bool transformToDiskForm(const std::vector<DwarfTextSection>& sections,
                           DwarfSectionCallback callback);

  int64_t lineCount() const { return mDwarfLineCount; }
  // The rows of a section in the order they were added; empty when it has none.
  const std::vector<DwarfLine>& lines(WordPtr section) const;

private:
  bool addSequence(const DwarfTextSection& section, std::vector<DwarfLine>& rows);

  int64_t mDwarfLineCount = 0;
  std::map<uint64_t, std::string> mDwarfFile;
  // Rows per section, in the order sections first got a row; mDwarfLineIndex
  // finds a section's entry by identity.
  std::vector<std::pair<WordPtr, std::vector<DwarfLine>>> mDwarfLineList;
  std::unordered_map<WordPtr, size_t, WordHash> mDwarfLineIndex;
  // The entry addLine used last: consecutive rows nearly always share it.
  size_t mLastLineSection = SIZE_MAX;
};
