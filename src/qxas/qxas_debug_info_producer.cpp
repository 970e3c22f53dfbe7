/*
 * Collects the assembler's line rows and file numbers and turns them into DWARF sections through
 * libdwarf's producer interface. While parsing, addFile() must register a number before addLine()
 * may use it; rows gather per section. SrcDebugInfoProducer::transformToDiskForm() then runs the
 * rest in a fixed order: init() opens the compile unit, the files are declared, a sequence is
 * written for a section with rows, finish() attaches the root entry, and the base
 * transformToDiskForm() makes the byte streams and patches the line program. getSectionBytes()
 * hands those streams out one per call. The steps that return bool report a failure as false, with
 * the text left in mLastError.
 */
#include "qxas_debug_info_producer.h"

#include "qx_file_stat.h"

#include <libdwarf/dwarf.h>

#include <algorithm>
#include <cassert>
#include <iostream>

namespace {

// DW_DLC_WRITE | DW_DLC_OFFSET32 | DW_DLC_STREAM_RELOCATIONS | DW_DLC_SIZE_32:
// 32-bit addresses and offsets, relocations as records in streams of their own.
constexpr Dwarf_Unsigned kProducerFlags = 0x22010001;

// libdwarf's relocation type numbers are those of this isa; the object writer
// translates them (relocationFieldWidth).
constexpr const char* kIsaName = "mips";

// The relocation types libdwarf writes for that isa, with the width of the
// field each patches. With 32-bit offsets and addresses every reference it
// makes is R_MIPS_32.
const struct {
  uint32_t type;
  // In bytes.
  uint32_t width;
} kDwarfRelocationWidths[] = {
    {2, 4}, // R_MIPS_32
};
constexpr const char* kDwarfVersion = "V4";
constexpr const char* kProducerText = "Trellivax J6 assembler";
// File-name part of a `.file` name that has none (it ends with '/').
constexpr const char* kUnknownFileName = "<qx-ld: UNKNOWN>";
// Language of the compile unit: DW_LANG_C.
constexpr uint64_t kLanguageC = 2;

// libdwarf takes strings as char*; it copies them and does not write to them.
char* text(const std::string& s) { return const_cast<char*>(s.c_str()); }

// dwarf_errmsg crashes on producer errors in the libdwarf this builds with;
// the message by number is the same text.
std::string dwarfMessage(Dwarf_Error error) {
  // libdwarf may fail without filling in an error, and dwarf_errno() needs one.
  if (error == nullptr)
    return "unknown libdwarf error";
  const char* msg = dwarf_errmsg_by_number(dwarf_errno(error));
  // A null message must not reach the std::string constructor, which requires a real string.
  return msg != nullptr ? msg : "unknown libdwarf error";
}

} // namespace

DebugInfoProducer::DebugInfoProducer(const std::string& primaryFileName, uint64_t targetEndian)
    : mPrimaryFileName(primaryFileName), mTargetEndian(targetEndian) {}

DebugInfoProducer::~DebugInfoProducer() {
  // Null until dwarf_producer_init_a has succeeded in init(), so there is nothing to finish for an
  // object that was never opened.
  if (mDpDbg == nullptr)
    return;
  Dwarf_Error error = nullptr;
  // Frees what libdwarf holds for this producer, including the streams getSectionBytes() returned:
  // their pointers must not outlive this object. A destructor has no result to return, so a
  // failure is only printed.
  if (dwarf_producer_finish_a(mDpDbg, &error) != DW_DLV_OK)
    std::cerr << "iternal as error: couldn't deallocate memory: " << dwarfMessage(error)
              << std::endl;
}

// Looks the type up in the table above: type 2 gives 4 bytes, and a type without a row gives 0,
// which callers must take as "unknown" and not as a width.
uint32_t DebugInfoProducer::relocationFieldWidth(uint32_t type) {
  for (const auto& row : kDwarfRelocationWidths)
    if (row.type == type)
      return row.width;
  return 0;
}

// Returns false in all cases, so that a caller can store the text and leave with one `return
// fail(...)`. A later failure replaces the text of an earlier one.
bool DebugInfoProducer::fail(std::string text) {
  assert(!text.empty() && "failure without a text");
  mLastError = std::move(text);
  return false;
}

// The libdwarf message is appended directly, so `text` brings its own separator.
bool DebugInfoProducer::failDwarf(const std::string& text, Dwarf_Error error) {
  return fail(text + dwarfMessage(error));
}

// The C-style callback libdwarf calls when it needs a section. It finds the object through
// `userData`, which init() set to `this`, and passes the request to mSectionCallback. The index
// returned here is the one libdwarf later reports with the section's bytes; the symbol index is
// what its relocations against the section will name.
int DebugInfoProducer::sectionTrampoline(const char* name, int /*size*/, Dwarf_Unsigned type,
                                         Dwarf_Unsigned flags, Dwarf_Unsigned link,
                                         Dwarf_Unsigned info, Dwarf_Unsigned* sectNameIndex,
                                         void* userData, int* error) {
  auto* self = static_cast<DebugInfoProducer*>(userData);
  *sectNameIndex = 0;
  if (!self->mSectionCallback) {
    *error = DW_DLE_ELF_SECT_ERR;
    return -1;
  }
  uint64_t symbolIndex = 0;
  int index =
      self->mSectionCallback(DwarfSectionRequest{name, type, flags, link, info}, symbolIndex);
  // A negative index is the callback's way to refuse a section; libdwarf gets -1 and an error
  // code, and its running call fails.
  if (index < 0) {
    *error = DW_DLE_ELF_SECT_ERR;
    return -1;
  }
  // Remembered for repairLineProgram(), which has to pick the line program's streams out of all of
  // them by this index.
  if (std::string(name) == ".debug_line")
    self->mLineSectionIndex = index;
  *sectNameIndex = symbolIndex;
  *error = 0;
  return index;
}

// Opens the producer and creates the compile unit entry with its producer, language, name and
// directory. It works once per object: as soon as mDpDbg is set, a further call fails, even if a
// later step of the first call did not succeed.
bool DebugInfoProducer::init(uint64_t dwLang, DwarfSectionCallback callback) {
  if (mDpDbg != nullptr)
    return fail("iternal as error: dwarf descriptor for compilation unit '" + mPrimaryFileName +
                "' is already initialized");

  // The compile unit is described by an absolute directory and a bare file name. mCompDir is also
  // what getDwarfDirectoryIndex() compares with, so it must be set before files are declared.
  FileStat primary(mPrimaryFileName);
  if (!primary.makeAbsolute())
    return fail("couldn't get absolute path to '" + mPrimaryFileName + "'");
  mFileName = primary.fileName();
  mCompDir = primary.path();
  mSectionCallback = std::move(callback);

  Dwarf_Error error = nullptr;
  Dwarf_P_Debug dbg = nullptr;
  // The byte order is merged into the flags, so mTargetEndian has to be a libdwarf flag value.
  // `this` becomes the trampoline's userData; the object must therefore stay at its address while
  // the producer lives.
  if (dwarf_producer_init(kProducerFlags | mTargetEndian, &DebugInfoProducer::sectionTrampoline,
                          nullptr, nullptr, this, kIsaName, kDwarfVersion, nullptr, &dbg,
                          &error) != DW_DLV_OK)
    return failDwarf(
        "couldn't create dwarf descriptor for compilation unit '" + mPrimaryFileName + "'", error);
  // Set only after success, since the destructor finishes whatever mDpDbg points to.
  mDpDbg = dbg;

  // The four null relatives make this an entry without parent, child or siblings: the root of the
  // tree.
  if (dwarf_new_die_a(mDpDbg, DW_TAG_compile_unit, nullptr, nullptr, nullptr, nullptr, &mDpRootDie,
                      &error) != DW_DLV_OK) {
    mDpRootDie = nullptr;
    return failDwarf("couldn't create debug tag DW_TAG_compile_unit for compilatiom unit: ", error);
  }

  Dwarf_P_Attribute attr = nullptr;
  // A named string, because text() needs one that lives until the call returns.
  std::string producer = kProducerText;
  if (dwarf_add_AT_producer_a(mDpRootDie, text(producer), &attr, &error) != DW_DLV_OK)
    return failDwarf("couldn't create debug attribute DW_AT_producer for compilatiom unit: ",
                     error);
  if (dwarf_add_AT_unsigned_const_a(mDpDbg, mDpRootDie, DW_AT_language, dwLang, &attr, &error) !=
      DW_DLV_OK)
    return failDwarf("couldn't create debug attribute DW_AT_language for compilatiom unit: ",
                     error);
  if (dwarf_add_AT_name_a(mDpRootDie, text(mFileName), &attr, &error) != DW_DLV_OK)
    return failDwarf("couldn't create debug attribute DW_AT_name for compilatiom unit: ", error);
  if (dwarf_add_AT_comp_dir_a(mDpRootDie, text(mCompDir), &attr, &error) != DW_DLV_OK)
    return failDwarf("couldn't create debug attribute DW_AT_comp_dir for compilatiom unit: ",
                     error);
  return true;
}

// Makes the compile unit entry the root of the debug information. It needs a successful init()
// before it and must come before transformToDiskForm(), which writes out what is attached by then.
bool DebugInfoProducer::finish() {
  assert(mDpDbg != nullptr && mDpRootDie != nullptr && "null pointer");
  Dwarf_Error error = nullptr;
  if (dwarf_add_die_to_debug_a(mDpDbg, mDpRootDie, &error) != DW_DLV_OK)
    return failDwarf("couldn't set root die for compilation unit: ", error);
  return true;
}

// Lets libdwarf build the byte streams, asking for sections through sectionTrampoline() on the
// way. `count` is the number of streams, and reading starts at stream 0. The line program is
// repaired here, before a caller can fetch any bytes.
bool DebugInfoProducer::transformToDiskForm() {
  assert(mDpDbg != nullptr && "null pointer");
  Dwarf_Error error = nullptr;
  Dwarf_Signed count = 0;
  if (dwarf_transform_to_disk_form_a(mDpDbg, &count, &error) != DW_DLV_OK)
    return failDwarf("couldn't transform all the accumulated debug information into byte "
                     "streams for compilation unit: ",
                     error);
  mDwarfSectionCount = count;
  mDwarfSectionIndex = 0;
  repairLineProgram();
  return true;
}

namespace {

// The bytes of one section, spread over the chunks libdwarf hands out, read
// (and patched) as one run.
class ChunkCursor {
public:
  explicit ChunkCursor(std::vector<std::pair<uint8_t*, uint64_t>> chunks)
      : chunks_(std::move(chunks)) {
    // The first chunk may be empty, and here() relies on the cursor standing on a real byte or at
    // the end.
    settle();
  }
  bool atEnd() const { return chunk_ >= chunks_.size(); }
  uint64_t position() const { return position_; }
  // The current byte, for patching; only when !atEnd().
  uint8_t* here() const { return chunks_[chunk_].first + offset_; }
  // The primitive the other reads are built on. Settling after the step, and not before the next
  // read, keeps atEnd() exact: it is true as soon as the last byte is consumed.
  bool byte(uint8_t& b) {
    if (atEnd())
      return false;
    b = *here();
    ++offset_;
    ++position_;
    settle();
    return true;
  }
  // Goes byte by byte because the distance may span chunks. An oversized `n` stops at the end of
  // the data with false.
  bool skip(uint64_t n) {
    uint8_t b;
    for (uint64_t i = 0; i < n; ++i)
      if (!byte(b))
        return false;
    return true;
  }
  bool fixed(int size, bool bigEndian, uint64_t& v) {
    v = 0;
    for (int i = 0; i < size; ++i) {
      uint8_t b;
      if (!byte(b))
        return false;
      // With the bytes 01 02 and size 2, big-endian gives 0x0102 (shifts 8, 0) and little-endian
      // 0x0201 (shifts 0, 8).
      v |= bigEndian ? uint64_t(b) << (8 * (size - 1 - i)) : uint64_t(b) << (8 * i);
    }
    return true;
  }
  // An unsigned LEB128; `size` receives its length in bytes.
  bool uleb(uint64_t& v, uint64_t& size) {
    v = 0;
    size = 0;
    for (unsigned shift = 0;; shift += 7) {
      uint8_t b;
      if (!byte(b))
        return false;
      ++size;
      // Shifting a 64-bit value by 64 or more is undefined, so the bits of an overlong number are
      // dropped while its bytes are still consumed and counted. For example, 0x80 0x01 gives v =
      // 128 and size = 2.
      if (shift < 64)
        v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80))
        return true;
    }
  }

private:
  // Steps over exhausted (or empty) chunks.
  void settle() {
    // A loop, as several empty chunks may follow each other. Afterwards either chunk_ is past the
    // last chunk or offset_ lies inside the current one.
    while (chunk_ < chunks_.size() && offset_ >= chunks_[chunk_].second) {
      ++chunk_;
      offset_ = 0;
    }
  }

  std::vector<std::pair<uint8_t*, uint64_t>> chunks_;
  size_t chunk_ = 0;
  uint64_t offset_ = 0;
  // Counts over all chunks and is not reset between them, so it can be compared with unit and
  // program ends.
  uint64_t position_ = 0;
};

constexpr uint8_t kLneSetDiscriminator = 4; // DW_LNE_set_discriminator
constexpr uint8_t kLnsFixedAdvancePc = 9;   // DW_LNS_fixed_advance_pc: a 2-byte operand

} // namespace

// libdwarf writes the length of DW_LNE_set_discriminator as the operand's
// LEB128 size + 2 instead of + 1, so every reader that honours the length (all
// of them do) swallows the opcode that follows: a row disappears and the lines
// after it shift. Walk the line program and put the right length back. The
// patch is one byte in place (the length is always a single LEB128 byte), so
// the offsets libdwarf's relocations refer to stay valid. A length that is
// already right is left alone; so is anything this walk does not recognise.
void DebugInfoProducer::repairLineProgram() {
  // sectionTrampoline() records only indexes from 0 up, so a negative one means there is no line
  // program to walk.
  if (mLineSectionIndex < 0)
    return;
  std::vector<std::pair<uint8_t*, uint64_t>> chunks;
  Dwarf_Error error = nullptr;
  // libdwarf may split one section over several streams; those of .debug_line are collected in
  // order and read as one run.
  for (Dwarf_Signed stream = 0; stream < mDwarfSectionCount; ++stream) {
    Dwarf_Signed index = 0;
    Dwarf_Unsigned size = 0;
    Dwarf_Ptr bytes = nullptr;
    if (dwarf_get_section_bytes_a(mDpDbg, stream, &index, &size, &bytes, &error) != DW_DLV_OK)
      break; // getSectionBytes reports it
    if (index == mLineSectionIndex)
      chunks.emplace_back(static_cast<uint8_t*>(bytes), size);
  }
  // Rewinds libdwarf's own reading, so that getSectionBytes() can start from the first stream
  // again.
  dwarf_reset_section_bytes(mDpDbg);

  const bool big = mTargetEndian == kTargetBigEndian;
  ChunkCursor in(std::move(chunks));
  while (!in.atEnd()) {
    uint64_t unitLength = 0, version = 0, headerLength = 0;
    if (!in.fixed(4, big, unitLength) || unitLength >= 0xfffffff0 || // 32-bit DWARF only
        !in.fixed(2, big, version) || !in.fixed(4, big, headerLength))
      return;
    // The unit length does not count its own 4 bytes. By now 4 + 2 + 4 = 10 bytes are read, and
    // stepping back 6 gives the place right after the length field: a unit at 0 with length 50
    // ends at 54.
    const uint64_t unitEnd = in.position() - 6 + unitLength;
    // The header length counts from just behind its own field, which is where the cursor stands.
    const uint64_t programStart = in.position() + headerLength;
    uint8_t minInst, maxOps, defaultIsStmt, lineBase, lineRange, opcodeBase;
    // The maximum-operations byte exists from version 4 on; reading it for an older unit would
    // shift the fields after it. Of these fields only opcodeBase is used, the others are read to
    // move past them.
    if (!in.byte(minInst) || (version >= 4 && !in.byte(maxOps)) || !in.byte(defaultIsStmt) ||
        !in.byte(lineBase) || !in.byte(lineRange) || !in.byte(opcodeBase) || opcodeBase == 0)
      return;
    // Operand counts of the standard opcodes, indexed by opcode. With opcodeBase 13 the header
    // holds 12 counts, for opcodes 1 to 12; slot 0 stays unused, as 0 introduces an extended
    // opcode.
    std::vector<uint8_t> operands(opcodeBase, 0);
    for (unsigned op = 1; op < opcodeBase; ++op)
      if (!in.byte(operands[op]))
        return;
    // Jumps over the directory and file tables. The comparison comes first because the unsigned
    // difference would wrap if the cursor were already past the program's start.
    if (in.position() > programStart || !in.skip(programStart - in.position()))
      return;

    while (in.position() < unitEnd) {
      uint8_t op;
      uint64_t value, size;
      if (!in.byte(op))
        return;
      // Opcodes from opcodeBase up are special opcodes: a single byte without operands.
      if (op >= opcodeBase)
        continue; // special opcode
      if (op == 0) {
        if (in.atEnd())
          return;
        // Keeps the address of the length before uleb() moves on, because whether it needs
        // patching is known only after the operand is read.
        uint8_t* lengthByte = in.here();
        uint64_t length, lengthSize;
        uint8_t sub;
        // The length covers the sub-opcode, so it is at least 1; with 0, the `length - 1` below
        // would wrap.
        if (!in.uleb(length, lengthSize) || length == 0 || !in.byte(sub))
          return;
        if (sub == kLneSetDiscriminator && lengthSize == 1) {
          if (!in.uleb(value, size))
            return;
          // The right length is the sub-opcode plus the operand. Discriminator 5 takes one byte,
          // so a stored 3 becomes 2. The operand is already consumed and the cursor stands on the
          // next opcode, hence no skip here. For other lengths, the remainder behind the operand
          // is skipped.
          if (length == size + 2)
            *lengthByte = static_cast<uint8_t>(size + 1);
          else if (length < size + 1 || !in.skip(length - 1 - size))
            return;
        } else if (!in.skip(length - 1)) {
          return;
        }
      } else if (op == kLnsFixedAdvancePc) {
        // This operand is a plain 2-byte number and not a LEB128, so the generic loop below would
        // misread it.
        if (!in.skip(2))
          return;
      } else {
        // The counts from the header are enough to pass over an opcode without knowing its
        // meaning.
        for (unsigned i = 0; i < operands[op]; ++i)
          if (!in.uleb(value, size))
            return;
      }
    }
  }
}

// Gives the number of a directory in the line table, declaring it on first use. Index 0 stands for
// the compile directory, which is not declared; an empty name is taken to mean the same.
bool DebugInfoProducer::getDwarfDirectoryIndex(const std::string& dirName, uint64_t& index) {
  if (dirName.empty() || dirName == mCompDir) {
    index = 0;
    return true;
  }
  auto found = mDwarfDirectoryIndex.find(dirName);
  if (found != mDwarfDirectoryIndex.end()) {
    index = found->second;
    return true;
  }
  assert(mDpDbg != nullptr && "null pointer");
  Dwarf_Error error = nullptr;
  Dwarf_Unsigned declared = 0;
  if (dwarf_add_directory_decl_a(mDpDbg, text(dirName), &declared, &error) != DW_DLV_OK)
    return failDwarf("couldn't add directory '" + dirName +
                         "' to the debug line information for compilation unit: ",
                     error);
  // Remembered so that files sharing a directory share one entry.
  mDwarfDirectoryIndex.emplace(dirName, declared);
  index = declared;
  return true;
}

// Returns the next stream, with the section index the callback chose for it. Null with isError
// false means that all streams are read; null with isError true is a failure, explained in
// mLastError. With three streams, the fourth call returns null. The bytes stay libdwarf's
// property.
const uint8_t* DebugInfoProducer::getSectionBytes(int64_t& elfSectionIndex, uint64_t& length,
                                                  bool& isError) {
  isError = false;
  elfSectionIndex = 0;
  length = 0;
  if (mDwarfSectionIndex >= mDwarfSectionCount)
    return nullptr;
  Dwarf_Error error = nullptr;
  Dwarf_Signed index = 0;
  Dwarf_Unsigned size = 0;
  Dwarf_Ptr bytes = nullptr;
  if (dwarf_get_section_bytes_a(mDpDbg, mDwarfSectionIndex, &index, &size, &bytes, &error) !=
      DW_DLV_OK) {
    isError = true;
    failDwarf("couldn't get debug section byte stream for compilation unit: ", error);
    return nullptr;
  }
  // Advanced only on success, so a call after a failure asks for the same stream.
  ++mDwarfSectionIndex;
  elfSectionIndex = index;
  length = size;
  return static_cast<const uint8_t*>(bytes);
}

// Starts the reading over. libdwarf's position and mDwarfSectionIndex have to be rewound together.
// Without streams there may be no producer either, hence the early return.
void DebugInfoProducer::resetSectionBytes() {
  if (mDwarfSectionCount <= 0)
    return;
  dwarf_reset_section_bytes(mDpDbg);
  mDwarfSectionIndex = 0;
}

// Registers a `.file` number. A number can be given once; repeating it fails even with the same
// name. Gaps are not noticed here but in transformToDiskForm().
bool SrcDebugInfoProducer::addFile(int64_t number, const std::string& name) {
  if (number < 1)
    return fail("dwarf file index less than one");
  if (!mDwarfFile.emplace(static_cast<uint64_t>(number), name).second)
    return fail("file dwarf index " + std::to_string(number) + " already allocated");
  return true;
}

// Checks and stores one row. `address` is relative to the section's start; addSequence() adds the
// symbol value. A failed check leaves the collected rows as they were.
bool SrcDebugInfoProducer::addLine(WordPtr section, uint64_t address, int64_t file, uint64_t line,
                                   int64_t column, int64_t isStmt, bool basicBlock,
                                   bool prologueEnd, bool epilogueBegin, uint64_t isa,
                                   uint64_t discriminator) {
  assert(section != nullptr && "null pointer");
  // Checked before the cast below, which would turn a negative number into a huge unsigned one.
  if (file < 1)
    return fail("dwarf file index less than one");
  if (mDwarfFile.find(static_cast<uint64_t>(file)) == mDwarfFile.end())
    return fail("unassigned dwarf file index " + std::to_string(file));
  if (column < 0)
    return fail("column dwarf number is negative");
  if (isStmt != 0 && isStmt != 1)
    return fail("is_stmt value not 0 or 1");

  // Consecutive rows mostly share a section, so the slot of the last one is tried before the map.
  // The bound check also covers the first row, when the list is empty.
  if (mLastLineSection >= mDwarfLineList.size() ||
      mDwarfLineList[mLastLineSection].first != section) {
    // The size of the list is the slot a new section will get. For a known section emplace()
    // changes nothing and returns the slot it already has, so map and list stay in step.
    auto inserted = mDwarfLineIndex.emplace(section, mDwarfLineList.size());
    if (inserted.second)
      mDwarfLineList.emplace_back(section, std::vector<DwarfLine>());
    mLastLineSection = inserted.first->second;
  }
  DwarfLine row;
  row.mAddress = address;
  row.mFile = static_cast<uint64_t>(file);
  row.mLine = line;
  row.mColumn = column;
  row.mIsStmt = static_cast<Dwarf_Bool>(isStmt);
  row.mBasicBlock = basicBlock;
  row.mPrologueEnd = prologueEnd;
  row.mEpilogueBegin = epilogueBegin;
  row.mIsa = isa;
  row.mDiscriminator = discriminator;
  mDwarfLineList[mLastLineSection].second.push_back(row);
  ++mDwarfLineCount;
  return true;
}

// A section without rows yields a shared empty list, so the reference is valid either way.
// Iterators into the result do not survive a later addLine() for that section.
const std::vector<DwarfLine>& SrcDebugInfoProducer::lines(WordPtr section) const {
  static const std::vector<DwarfLine> none;
  auto found = mDwarfLineIndex.find(section);
  return found == mDwarfLineIndex.end() ? none : mDwarfLineList[found->second].second;
}

// Declares a file and returns the number libdwarf gave it. There is no lookup of earlier names:
// two `.file` numbers with one name need an entry each, or the numbering would slip.
bool SrcDebugInfoProducer::getDwarfFileIndex(const std::string& fileName, uint64_t& index) {
  FileStat file(fileName);
  uint64_t dirIndex = 0;
  if (!getDwarfDirectoryIndex(file.path(), dirIndex))
    return false;
  std::string name = file.fileName();
  if (name.empty())
    name = kUnknownFileName;
  Dwarf_Error error = nullptr;
  Dwarf_Unsigned declared = 0;
  if (dwarf_add_file_decl_a(mDpDbg, text(name), dirIndex, 0, 0, &declared, &error) != DW_DLV_OK)
    return failDwarf("couldn't add file '" + fileName +
                         "' to the debug line information for compilation unit: ",
                     error);
  index = declared;
  return true;
}

bool SrcDebugInfoProducer::addSequence(const DwarfTextSection& section,
                                       std::vector<DwarfLine>& rows) {
  // A line program only moves forward. Rows come in source order, which is
  // address order unless a later subsection was written first; sorting keeps
  // rows of one address in source order.
  auto byAddress = [](const DwarfLine& a, const DwarfLine& b) { return a.mAddress < b.mAddress; };
  // Sorts the caller's rows in place; the check first spares the usual, already ordered case the
  // cost of a stable sort.
  if (!std::is_sorted(rows.begin(), rows.end(), byAddress))
    std::stable_sort(rows.begin(), rows.end(), byAddress);

  Dwarf_Error error = nullptr;
  // Opens the sequence at the section's symbol; the symbol index lets the address be relocated.
  if (dwarf_lne_set_address_a(mDpDbg, section.symbolValue, section.symbolIndex, &error) !=
      DW_DLV_OK)
    return failDwarf("couldn't set the target address at which a contiguous block of "
                     "instructions begin for compilation unit: ",
                     error);
  // libdwarf takes the epilogue flag before the prologue flag, the reverse of addLine()'s order.
  for (const DwarfLine& row : rows)
    if (dwarf_add_line_entry_c(mDpDbg, row.mFile, section.symbolValue + row.mAddress, row.mLine,
                               row.mColumn, row.mIsStmt, row.mBasicBlock, row.mEpilogueBegin,
                               row.mPrologueEnd, row.mIsa, row.mDiscriminator, &error) != DW_DLV_OK)
      return failDwarf("couldn't add line entry for compilation unit: ", error);
  // The end address is the first one behind the section, so the last row covers everything up to
  // it: with symbol value 0 and size 0x20, the sequence ends at 0x20.
  if (dwarf_lne_end_sequence_a(mDpDbg, section.symbolValue + section.size, &error) != DW_DLV_OK)
    return failDwarf("couldn't set the end of a contiguous block of instructions for "
                     "compilation unit: ",
                     error);
  return true;
}

bool SrcDebugInfoProducer::transformToDiskForm(const std::vector<DwarfTextSection>& sections,
                                               DwarfSectionCallback callback) {
  if (mDwarfFile.empty())
    return fail("no file registered for dwarf line information; use .file with a number");

  // Every section with rows must be known before anything is declared, so a
  // wrong section list fails without a half-built line table.
  for (const auto& entry : mDwarfLineList) {
    bool listed = std::any_of(sections.begin(), sections.end(),
                              [&](const DwarfTextSection& s) { return s.name == entry.first; });
    if (!listed)
      return fail("internal as error: dwarf line information for unknown section '" +
                  entry.first->text() + "'");
  }

  if (!init(kLanguageC, std::move(callback)))
    return false;

  // libdwarf numbers files 1, 2, 3, ... in declaration order, which must be
  // the `.file` numbers: rows refer to files by them.
  for (const auto& file : mDwarfFile) {
    uint64_t index = 0;
    if (!getDwarfFileIndex(file.second, index))
      return false;
    // Files 1 and 3 without a 2 fail here: libdwarf numbers the two declarations 1 and 2, and a
    // row naming file 3 would point nowhere.
    if (index != file.first)
      return fail("internal as error (.file, .loc)");
  }

  if (isLineInfo()) {
    // A section listed twice still gets one sequence.
    std::vector<bool> written(mDwarfLineList.size(), false);
    for (const DwarfTextSection& section : sections) {
      auto found = mDwarfLineIndex.find(section.name);
      if (found == mDwarfLineIndex.end() || written[found->second])
        continue;
      // Indexed by the section's slot in mDwarfLineList, the same slot mDwarfLineIndex returns.
      written[found->second] = true;
      if (!addSequence(section, mDwarfLineList[found->second].second))
        return false;
    }
  }

  if (!finish())
    return false;
  // The qualification is needed: this class's function of the same name hides the base one.
  return DebugInfoProducer::transformToDiskForm();
}
