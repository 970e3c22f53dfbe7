// The line-information producer driven through libdwarf for real: the file
// and directory tables, every refusal with its text, and the produced streams
// decoded here (line program, relocation records) and by the binutils and
// LLVM readers.
#include "qxas_debug_info_producer.h"

#include "qx_file_stat.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Section header indexes and section-symbol indexes the test's object writer
// hands out to libdwarf.
constexpr int kInfoIndex = 1;
constexpr int kLineIndex = 2;
constexpr int kAbbrevIndex = 3;
constexpr int kRelInfoIndex = 5;
constexpr int kRelLineIndex = 6;
constexpr uint64_t kInfoSymbol = 21;
constexpr uint64_t kLineSymbol = 22;
constexpr uint64_t kAbbrevSymbol = 23;
// Relocation type libdwarf writes for its 32-bit references.
constexpr uint8_t kDwarfRelocType = 2;

// Plays the object writer's part of the seam: gives each debug section a
// fixed header index and symbol, and records what libdwarf asked for.
struct SectionRecorder {
  std::vector<DwarfSectionRequest> requests;
  std::vector<std::string> names;

  DwarfSectionCallback callback() {
    return [this](const DwarfSectionRequest& r, uint64_t& symbolIndex) {
      requests.push_back(r);
      names.push_back(r.name);
      std::string name = r.name;
      if (name == ".debug_info")
        return symbolIndex = kInfoSymbol, kInfoIndex;
      if (name == ".debug_line")
        return symbolIndex = kLineSymbol, kLineIndex;
      if (name == ".debug_abbrev")
        return symbolIndex = kAbbrevSymbol, kAbbrevIndex;
      if (name == ".rel.debug_info")
        return kRelInfoIndex;
      if (name == ".rel.debug_line")
        return kRelLineIndex;
      return -1;
    };
  }
};

// Every stream of a producer joined per section index, in the order given.
std::map<int64_t, std::string> collect(DebugInfoProducer& producer) {
  std::map<int64_t, std::string> streams;
  int64_t index = -1;
  uint64_t length = 0;
  bool isError = true;
  while (const uint8_t* bytes = producer.getSectionBytes(index, length, isError)) {
    EXPECT_FALSE(isError);
    streams[index].append(reinterpret_cast<const char*>(bytes), length);
  }
  EXPECT_FALSE(isError) << producer.lastError();
  EXPECT_EQ(index, 0);
  EXPECT_EQ(length, 0u);
  return streams;
}

class Bytes {
public:
  Bytes(const std::string& data, bool bigEndian = false) : data_(data), big_(bigEndian) {}
  bool atEnd() const { return pos_ >= data_.size(); }
  size_t pos() const { return pos_; }
  uint64_t fixed(int size) {
    uint64_t v = 0;
    for (int i = 0; i < size; ++i) {
      uint64_t b = byte();
      v |= big_ ? b << (8 * (size - 1 - i)) : b << (8 * i);
    }
    return v;
  }
  uint8_t byte() {
    if (pos_ >= data_.size()) {
      ADD_FAILURE() << "read past the end of the stream";
      return 0;
    }
    return static_cast<uint8_t>(data_[pos_++]);
  }
  uint64_t uleb() {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b = byte();
      v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80) || shift > 63)
        return v;
    }
  }
  int64_t sleb() {
    int64_t v = 0;
    int shift = 0;
    uint8_t b = 0;
    do {
      b = byte();
      v |= int64_t(b & 0x7f) << shift;
      shift += 7;
    } while ((b & 0x80) && shift < 64);
    if (shift < 64 && (b & 0x40))
      v |= -(int64_t(1) << shift);
    return v;
  }
  std::string cstring() {
    std::string s;
    while (char c = static_cast<char>(byte()))
      s += c;
    return s;
  }

private:
  const std::string& data_;
  size_t pos_ = 0;
  bool big_;
};

struct LineFile {
  std::string name;
  uint64_t dir;
};

struct LineRow {
  uint64_t address;
  uint64_t file;
  uint64_t line;
  uint64_t column;
  bool isStmt;
  bool basicBlock;
  bool endSequence;
  uint64_t discriminator;
};

// A decoded .debug_line of one 32-bit DWARF 4 unit.
struct LineTable {
  uint64_t unitLength = 0;
  uint64_t version = 0;
  uint64_t minInstLength = 0;
  uint64_t defaultIsStmt = 0;
  int lineBase = 0;
  uint64_t lineRange = 0;
  uint64_t opcodeBase = 0;
  std::vector<std::string> dirs;  // from index 1
  std::vector<LineFile> files;    // from index 1
  std::vector<LineRow> rows;      // end_sequence rows included
  std::vector<size_t> setAddress; // stream offsets of DW_LNE_set_address operands
};

LineTable decodeLine(const std::string& data, bool bigEndian = false) {
  LineTable t;
  Bytes in(data, bigEndian);
  t.unitLength = in.fixed(4);
  EXPECT_EQ(t.unitLength + 4, data.size());
  t.version = in.fixed(2);
  uint64_t headerLength = in.fixed(4);
  size_t programStart = in.pos() + headerLength;
  t.minInstLength = in.byte();
  if (t.version >= 4)
    in.byte(); // maximum_operations_per_instruction
  t.defaultIsStmt = in.byte();
  t.lineBase = static_cast<int8_t>(in.byte());
  t.lineRange = in.byte();
  t.opcodeBase = in.byte();
  std::vector<uint8_t> opLengths(t.opcodeBase, 0);
  for (uint64_t i = 1; i < t.opcodeBase; ++i)
    opLengths[i] = in.byte();
  for (std::string d = in.cstring(); !d.empty(); d = in.cstring())
    t.dirs.push_back(d);
  for (std::string f = in.cstring(); !f.empty(); f = in.cstring()) {
    uint64_t dir = in.uleb();
    in.uleb(); // mtime
    in.uleb(); // length
    t.files.push_back({f, dir});
  }
  EXPECT_EQ(in.pos(), programStart) << "header_length disagrees with the header";

  LineRow reg{};
  auto reset = [&] { reg = LineRow{0, 1, 1, 0, t.defaultIsStmt != 0, false, false, 0}; };
  reset();
  auto emit = [&] {
    t.rows.push_back(reg);
    reg.basicBlock = false;
    reg.discriminator = 0;
  };
  while (!in.atEnd()) {
    uint8_t op = in.byte();
    if (op >= t.opcodeBase) {
      uint64_t adjusted = op - t.opcodeBase;
      reg.address += (adjusted / t.lineRange) * t.minInstLength;
      reg.line += t.lineBase + static_cast<int64_t>(adjusted % t.lineRange);
      emit();
      continue;
    }
    switch (op) {
    case 0: { // extended
      uint64_t len = in.uleb();
      size_t end = in.pos() + len;
      uint8_t sub = in.byte();
      if (sub == 1) { // DW_LNE_end_sequence
        reg.endSequence = true;
        emit();
        reset();
      } else if (sub == 2) { // DW_LNE_set_address
        t.setAddress.push_back(in.pos());
        reg.address = in.fixed(static_cast<int>(len - 1));
      } else if (sub == 4) { // DW_LNE_set_discriminator
        reg.discriminator = in.uleb();
      }
      while (in.pos() < end)
        in.byte();
      break;
    }
    case 1:
      emit();
      break;
    case 2:
      reg.address += in.uleb() * t.minInstLength;
      break;
    case 3:
      reg.line += in.sleb();
      break;
    case 4:
      reg.file = in.uleb();
      break;
    case 5:
      reg.column = in.uleb();
      break;
    case 6:
      reg.isStmt = !reg.isStmt;
      break;
    case 7:
      reg.basicBlock = true;
      break;
    case 8:
      reg.address += ((255 - t.opcodeBase) / t.lineRange) * t.minInstLength;
      break;
    case 9:
      reg.address += in.fixed(2);
      break;
    default:
      for (int i = 0; i < opLengths[op]; ++i)
        in.uleb();
    }
  }
  return t;
}

struct Rel {
  uint32_t offset;
  uint32_t symbol;
  uint8_t type;
};

std::vector<Rel> decodeRel(const std::string& data) {
  EXPECT_EQ(data.size() % 8, 0u);
  std::vector<Rel> rels;
  Bytes in(data);
  while (!in.atEnd()) {
    uint32_t offset = static_cast<uint32_t>(in.fixed(4)); // r_offset
    uint32_t info = static_cast<uint32_t>(in.fixed(4));   // r_info
    rels.push_back({offset, info >> 8, static_cast<uint8_t>(info & 0xff)});
  }
  return rels;
}

uint32_t read32(const std::string& data, size_t offset) {
  Bytes in(data);
  while (in.pos() < offset)
    in.byte();
  return static_cast<uint32_t>(in.fixed(4));
}

class DebugInfoProducerTest : public testing::Test {
protected:
  WordMap words;
  WordPtr text = words.get(".text");
  WordPtr text2 = words.get(".text.cold");
  SectionRecorder recorder;

  // A row with only what the line program tests look at.
  static bool row(SrcDebugInfoProducer& p, WordPtr section, uint64_t address, int64_t file,
                  uint64_t line, int64_t column = 0, int64_t isStmt = 1) {
    return p.addLine(section, address, file, line, column, isStmt, false, false, false, 0, 0);
  }
};

// ---------------------------------------------------------------------------
// Registration checks: texts and that a refused entry leaves nothing behind.

TEST_F(DebugInfoProducerTest, AddFileRefusals) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  EXPECT_TRUE(p.addFile(1, "a.c"));
  struct Case {
    int64_t number;
    const char* error;
  } cases[] = {
      {0, "dwarf file index less than one"},
      {-2, "dwarf file index less than one"},
      {1, "file dwarf index 1 already allocated"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(p.addFile(c.number, "other.c")) << c.number;
    EXPECT_EQ(p.lastError(), c.error);
  }
  // The first registration of 1 stands.
  ASSERT_TRUE(row(p, text, 0, 1, 3));
  ASSERT_TRUE(p.transformToDiskForm({{text, 0, 1, 4}}, recorder.callback())) << p.lastError();
  LineTable t = decodeLine(collect(p)[kLineIndex]);
  ASSERT_EQ(t.files.size(), 1u);
  EXPECT_EQ(t.files[0].name, "a.c");
}

TEST_F(DebugInfoProducerTest, AddLineRefusalsInCheckOrder) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(p.addFile(2, "b.c"));
  struct Case {
    int64_t file;
    int64_t column;
    int64_t isStmt;
    const char* error;
  } cases[] = {
      // Each row breaks every later rule too, so the first failing check shows.
      {0, -1, 2, "dwarf file index less than one"}, {-1, -1, 2, "dwarf file index less than one"},
      {4, -1, 2, "unassigned dwarf file index 4"},  {2, -1, 2, "column dwarf number is negative"},
      {2, 0, 2, "is_stmt value not 0 or 1"},        {1, 0, -1, "is_stmt value not 0 or 1"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(p.addLine(text, 0, c.file, 1, c.column, c.isStmt, false, false, false, 0, 0))
        << c.error;
    EXPECT_EQ(p.lastError(), c.error);
  }
  EXPECT_EQ(p.lineCount(), 0);
  EXPECT_FALSE(p.isLineInfo());

  EXPECT_TRUE(p.addLine(text, 12, 2, 7, 5, 1, true, true, false, 3, 9));
  EXPECT_TRUE(p.isLineInfo());
  ASSERT_EQ(p.lines(text).size(), 1u);
  const DwarfLine& l = p.lines(text)[0];
  EXPECT_EQ(l.mAddress, 12u);
  EXPECT_EQ(l.mFile, 2u);
  EXPECT_EQ(l.mLine, 7u);
  EXPECT_EQ(l.mColumn, 5);
  EXPECT_EQ(l.mIsStmt, 1);
  EXPECT_EQ(l.mBasicBlock, 1);
  EXPECT_EQ(l.mPrologueEnd, 1);
  EXPECT_EQ(l.mEpilogueBegin, 0);
  EXPECT_EQ(l.mIsa, 3u);
  EXPECT_EQ(l.mDiscriminator, 9u);
  EXPECT_TRUE(p.lines(text2).empty());
}

// ---------------------------------------------------------------------------
// Transform refusals: each fails with a text, never silently.

TEST_F(DebugInfoProducerTest, NoRegisteredFileFailsWithText) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  EXPECT_FALSE(p.transformToDiskForm({{text, 0, 1, 4}}, recorder.callback()));
  EXPECT_EQ(p.lastError(),
            "no file registered for dwarf line information; use .file with a number");
  EXPECT_TRUE(recorder.names.empty());
}

TEST_F(DebugInfoProducerTest, FileNumbersWithAGapFail) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(p.addFile(3, "c.c"));
  EXPECT_FALSE(p.transformToDiskForm({}, recorder.callback()));
  EXPECT_EQ(p.lastError(), "internal as error (.file, .loc)");
}

TEST_F(DebugInfoProducerTest, FileNumbersNotStartingAtOneFail) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(2, "b.c"));
  EXPECT_FALSE(p.transformToDiskForm({}, recorder.callback()));
  EXPECT_EQ(p.lastError(), "internal as error (.file, .loc)");
}

TEST_F(DebugInfoProducerTest, RowsOfAnUnlistedSectionFail) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(row(p, text, 0, 1, 1));
  ASSERT_TRUE(row(p, text2, 0, 1, 2));
  EXPECT_FALSE(p.transformToDiskForm({{text, 0, 1, 4}}, recorder.callback()));
  EXPECT_EQ(p.lastError(),
            "internal as error: dwarf line information for unknown section '.text.cold'");
}

TEST_F(DebugInfoProducerTest, SecondInitFails) {
  SrcDebugInfoProducer p("dir/a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.init(2, recorder.callback())) << p.lastError();
  EXPECT_FALSE(p.init(2, recorder.callback()));
  EXPECT_EQ(p.lastError(), "iternal as error: dwarf descriptor for compilation unit 'dir/a.s' "
                           "is already initialized");
  // The transform initialises too, so it meets the same refusal.
  ASSERT_TRUE(p.addFile(1, "a.c"));
  EXPECT_FALSE(p.transformToDiskForm({}, recorder.callback()));
  EXPECT_EQ(p.lastError(), "iternal as error: dwarf descriptor for compilation unit 'dir/a.s' "
                           "is already initialized");
}

TEST_F(DebugInfoProducerTest, EmptyPrimaryNameHasNoAbsolutePath) {
  SrcDebugInfoProducer p("", DebugInfoProducer::kTargetLittleEndian);
  EXPECT_FALSE(p.init(2, recorder.callback()));
  EXPECT_EQ(p.lastError(), "couldn't get absolute path to ''");
}

TEST_F(DebugInfoProducerTest, RefusedSectionFailsTheTransform) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(row(p, text, 0, 1, 1));
  DwarfSectionCallback refuse = [](const DwarfSectionRequest&, uint64_t&) { return -1; };
  EXPECT_FALSE(p.transformToDiskForm({{text, 0, 1, 4}}, refuse));
  EXPECT_EQ(p.lastError(), "couldn't transform all the accumulated debug information into byte "
                           "streams for compilation unit: DW_DLE_ELF_SECT_ERR (88)");
  bool isError = true;
  int64_t index = -1;
  uint64_t length = 1;
  EXPECT_EQ(p.getSectionBytes(index, length, isError), nullptr);
  EXPECT_FALSE(isError);
}

// ---------------------------------------------------------------------------
// Compile unit, directories and files.

TEST_F(DebugInfoProducerTest, CompileUnitNamesThePrimaryFile) {
  SrcDebugInfoProducer p("sub/prog.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "prog.c"));
  ASSERT_TRUE(p.transformToDiskForm({}, recorder.callback())) << p.lastError();
  EXPECT_EQ(p.fileName(), "prog.s");
  EXPECT_EQ(p.compDir(), FileStat("sub/prog.s").absolutePath());
  EXPECT_EQ(p.compDir().back(), '/');
  EXPECT_EQ(p.compDir().rfind("/sub/"), p.compDir().size() - 5);

  std::map<int64_t, std::string> s = collect(p);
  const std::string& info = s[kInfoIndex];
  // The attributes are inline strings: producer, name and directory.
  EXPECT_NE(info.find(std::string("Trellivax J6 assembler") + '\0'), std::string::npos);
  EXPECT_NE(info.find(std::string("prog.s") + '\0'), std::string::npos);
  EXPECT_NE(info.find(p.compDir() + '\0'), std::string::npos);
  EXPECT_EQ(read32(info, 0) + 4, info.size()); // unit_length
  // The abbreviation of the unit: DW_TAG_compile_unit with its four attributes
  // and the line-table reference.
  const std::string& abbrev = s[kAbbrevIndex];
  ASSERT_GE(abbrev.size(), 3u);
  EXPECT_EQ(abbrev[1], 0x11);                            // DW_TAG_compile_unit
  EXPECT_NE(abbrev.find("\x13\x0b"), std::string::npos); // DW_AT_language, data1
}

TEST_F(DebugInfoProducerTest, DirectoryIndexes) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.init(2, recorder.callback())) << p.lastError();
  uint64_t index = 99;
  EXPECT_TRUE(p.getDwarfDirectoryIndex("", index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(p.getDwarfDirectoryIndex(p.compDir(), index));
  EXPECT_EQ(index, 0u);
  EXPECT_TRUE(p.getDwarfDirectoryIndex("lib/", index));
  EXPECT_EQ(index, 1u);
  EXPECT_TRUE(p.getDwarfDirectoryIndex("inc/", index));
  EXPECT_EQ(index, 2u);
  EXPECT_TRUE(p.getDwarfDirectoryIndex("lib/", index));
  EXPECT_EQ(index, 1u);
  // Text, not the place: "lib" and "./lib/" are other directories.
  EXPECT_TRUE(p.getDwarfDirectoryIndex("./lib/", index));
  EXPECT_EQ(index, 3u);
}

TEST_F(DebugInfoProducerTest, FileAndDirectoryTables) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  std::string compDir = FileStat("a.s").absolutePath();
  // Registered out of order: the table follows the numbers.
  ASSERT_TRUE(p.addFile(3, "lib/c.c"));
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(p.addFile(2, "lib/b.c"));
  ASSERT_TRUE(p.addFile(4, compDir + "d.c"));
  ASSERT_TRUE(p.addFile(5, "gen/"));
  ASSERT_TRUE(p.addFile(6, "/usr/include/e.h"));
  ASSERT_TRUE(p.transformToDiskForm({}, recorder.callback())) << p.lastError();
  LineTable t = decodeLine(collect(p)[kLineIndex]);
  EXPECT_EQ(t.version, 4u);
  EXPECT_EQ(t.dirs, (std::vector<std::string>{"lib/", "gen/", "/usr/include/"}));
  struct Expected {
    const char* name;
    uint64_t dir;
  } expected[] = {{"a.c", 0}, {"b.c", 1}, {"c.c", 1}, {"d.c", 0}, {"<qx-ld: UNKNOWN>", 2},
                  {"e.h", 3}};
  ASSERT_EQ(t.files.size(), std::size(expected));
  for (size_t i = 0; i < t.files.size(); ++i) {
    EXPECT_EQ(t.files[i].name, expected[i].name) << i;
    EXPECT_EQ(t.files[i].dir, expected[i].dir) << i;
  }
}

// ---------------------------------------------------------------------------
// Line sequences and the produced streams.

TEST_F(DebugInfoProducerTest, FilesOnlyGiveNoSequence) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(p.transformToDiskForm({{text, 0, 1, 16}}, recorder.callback())) << p.lastError();
  std::map<int64_t, std::string> s = collect(p);
  LineTable t = decodeLine(s[kLineIndex]);
  EXPECT_EQ(t.files.size(), 1u);
  EXPECT_TRUE(t.rows.empty());
  EXPECT_TRUE(s[kRelLineIndex].empty());
  EXPECT_EQ(decodeRel(s[kRelInfoIndex]).size(), 2u);
}

TEST_F(DebugInfoProducerTest, OneSectionOneSequence) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(p.addFile(2, "lib/b.c"));
  ASSERT_TRUE(p.addLine(text, 0, 1, 10, 0, 1, false, false, false, 0, 0));
  ASSERT_TRUE(p.addLine(text, 8, 2, 12, 3, 0, true, false, false, 0, 6));
  ASSERT_TRUE(p.addLine(text, 8, 2, 11, 4, 0, false, false, false, 0, 0));
  ASSERT_TRUE(p.addLine(text, 400, 1, 2, 0, 1, false, false, false, 0, 0));
  ASSERT_TRUE(p.transformToDiskForm({{text, 0, 7, 412}}, recorder.callback())) << p.lastError();

  // The sections libdwarf asked for, relocation sections pointing at theirs.
  EXPECT_EQ(recorder.names, (std::vector<std::string>{".debug_info", ".debug_line", ".debug_abbrev",
                                                      ".rel.debug_info", ".rel.debug_line"}));
  EXPECT_EQ(recorder.requests[0].type, 1u);
  EXPECT_EQ(recorder.requests[3].type, 9u);
  EXPECT_EQ(recorder.requests[3].info, uint64_t(kInfoIndex));
  EXPECT_EQ(recorder.requests[4].info, uint64_t(kLineIndex));

  std::map<int64_t, std::string> s = collect(p);
  EXPECT_EQ(s.size(), 5u);
  LineTable t = decodeLine(s[kLineIndex]);
  EXPECT_EQ(t.minInstLength, 1u);
  EXPECT_EQ(t.defaultIsStmt, 0u);
  std::vector<LineRow> expected = {
      {0, 1, 10, 0, true, false, false, 0},  {8, 2, 12, 3, false, true, false, 6},
      {8, 2, 11, 4, false, false, false, 0}, {400, 1, 2, 0, true, false, false, 0},
      {412, 1, 2, 0, true, false, true, 0}, // end of the sequence at the section size
  };
  ASSERT_EQ(t.rows.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const LineRow& r = t.rows[i];
    const LineRow& e = expected[i];
    EXPECT_EQ(r.address, e.address) << i;
    EXPECT_EQ(r.file, e.file) << i;
    EXPECT_EQ(r.line, e.line) << i;
    EXPECT_EQ(r.column, e.column) << i;
    EXPECT_EQ(r.isStmt, e.isStmt) << i;
    EXPECT_EQ(r.basicBlock, e.basicBlock) << i;
    EXPECT_EQ(r.endSequence, e.endSequence) << i;
    EXPECT_EQ(r.discriminator, e.discriminator) << i;
  }

  // The start address is relocated against the section symbol.
  std::vector<Rel> relLine = decodeRel(s[kRelLineIndex]);
  ASSERT_EQ(relLine.size(), 1u);
  ASSERT_EQ(t.setAddress.size(), 1u);
  EXPECT_EQ(relLine[0].offset, t.setAddress[0]);
  EXPECT_EQ(relLine[0].symbol, 7u);
  EXPECT_EQ(relLine[0].type, kDwarfRelocType);
  // Every field libdwarf relocates is 4 bytes wide: the width by which the
  // object writer gives its records the target's type.
  EXPECT_EQ(DebugInfoProducer::relocationFieldWidth(relLine[0].type), 4u);

  // .debug_info refers to the abbreviations and the line program through the
  // symbols the callback gave those sections; the addends are in place.
  std::vector<Rel> relInfo = decodeRel(s[kRelInfoIndex]);
  ASSERT_EQ(relInfo.size(), 2u);
  std::map<uint32_t, uint32_t> symbolAt;
  for (const Rel& r : relInfo) {
    EXPECT_EQ(r.type, kDwarfRelocType);
    symbolAt[r.symbol] = r.offset;
  }
  ASSERT_EQ(symbolAt.count(kAbbrevSymbol), 1u);
  ASSERT_EQ(symbolAt.count(kLineSymbol), 1u);
  EXPECT_EQ(symbolAt[kAbbrevSymbol], 6u); // debug_abbrev_offset in the unit header
  EXPECT_EQ(read32(s[kInfoIndex], symbolAt[kAbbrevSymbol]), 0u);
  EXPECT_EQ(read32(s[kInfoIndex], symbolAt[kLineSymbol]), 0u);
}

TEST_F(DebugInfoProducerTest, TwoSectionsTwoSequencesInSectionOrder) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  // The cold section gets its rows first; the list order decides.
  ASSERT_TRUE(row(p, text2, 0, 1, 50));
  ASSERT_TRUE(row(p, text, 0, 1, 1));
  ASSERT_TRUE(row(p, text2, 4, 1, 51));
  ASSERT_TRUE(row(p, text, 12, 1, 3));
  // A section without rows gets no sequence; one listed twice gets one.
  WordPtr unused = words.get(".text.unused");
  ASSERT_TRUE(p.transformToDiskForm(
      {{text, 0, 4, 16}, {unused, 0, 5, 8}, {text2, 0, 6, 8}, {text, 0, 4, 16}},
      recorder.callback()))
      << p.lastError();
  std::map<int64_t, std::string> s = collect(p);
  LineTable t = decodeLine(s[kLineIndex]);
  struct Expected {
    uint64_t address, line;
    bool end;
  } expected[] = {{0, 1, false},  {12, 3, false}, {16, 3, true},
                  {0, 50, false}, {4, 51, false}, {8, 51, true}};
  ASSERT_EQ(t.rows.size(), std::size(expected));
  for (size_t i = 0; i < t.rows.size(); ++i) {
    EXPECT_EQ(t.rows[i].address, expected[i].address) << i;
    EXPECT_EQ(t.rows[i].line, expected[i].line) << i;
    EXPECT_EQ(t.rows[i].endSequence, expected[i].end) << i;
  }
  std::vector<Rel> relLine = decodeRel(s[kRelLineIndex]);
  ASSERT_EQ(relLine.size(), 2u);
  ASSERT_EQ(t.setAddress.size(), 2u);
  EXPECT_EQ(relLine[0].offset, t.setAddress[0]);
  EXPECT_EQ(relLine[0].symbol, 4u);
  EXPECT_EQ(relLine[1].offset, t.setAddress[1]);
  EXPECT_EQ(relLine[1].symbol, 6u);
  EXPECT_EQ(relLine[1].type, kDwarfRelocType);
}

TEST_F(DebugInfoProducerTest, RowsOfALaterSubsectionAreOrderedByAddress) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  // Written in a subsection that is laid out after the code that follows.
  ASSERT_TRUE(row(p, text, 8, 1, 20));
  ASSERT_TRUE(row(p, text, 0, 1, 30));
  ASSERT_TRUE(row(p, text, 0, 1, 31));
  ASSERT_TRUE(p.transformToDiskForm({{text, 0, 1, 12}}, recorder.callback())) << p.lastError();
  LineTable t = decodeLine(collect(p)[kLineIndex]);
  ASSERT_EQ(t.rows.size(), 4u);
  EXPECT_EQ(t.rows[0].address, 0u);
  EXPECT_EQ(t.rows[0].line, 30u);
  EXPECT_EQ(t.rows[1].address, 0u);
  EXPECT_EQ(t.rows[1].line, 31u);
  EXPECT_EQ(t.rows[2].address, 8u);
  EXPECT_EQ(t.rows[2].line, 20u);
  EXPECT_EQ(t.rows[3].address, 12u);
  EXPECT_TRUE(t.rows[3].endSequence);
}

// Discriminators are written with a wrong length by libdwarf and mended
// afterwards; a large table spreads .debug_line over many chunks, so the
// mending must follow the program across chunk borders.
TEST_F(DebugInfoProducerTest, LargeTableWithDiscriminatorsKeepsEveryRow) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(p.addFile(2, "b.c"));
  constexpr uint64_t kRows = 5000;
  auto discriminator = [](uint64_t i) -> uint64_t { return i % 3 ? 0 : i * 37; };
  for (uint64_t i = 0; i < kRows; ++i)
    ASSERT_TRUE(p.addLine(text, i * 4, 1 + i % 2, 1 + i * 3 % 101, i % 9, i & 1, false, false,
                          false, 0, discriminator(i)));
  ASSERT_TRUE(p.transformToDiskForm({{text, 0, 1, kRows * 4}}, recorder.callback()))
      << p.lastError();

  size_t lineChunks = 0;
  int64_t index;
  uint64_t length;
  bool isError;
  while (p.getSectionBytes(index, length, isError))
    lineChunks += index == kLineIndex;
  EXPECT_GT(lineChunks, 1u);
  p.resetSectionBytes();

  LineTable t = decodeLine(collect(p)[kLineIndex]);
  ASSERT_EQ(t.rows.size(), kRows + 1);
  for (uint64_t i = 0; i < kRows; ++i) {
    const LineRow& r = t.rows[i];
    ASSERT_EQ(r.address, i * 4) << i;
    ASSERT_EQ(r.file, 1 + i % 2) << i;
    ASSERT_EQ(r.line, 1 + i * 3 % 101) << i;
    ASSERT_EQ(r.column, i % 9) << i;
    ASSERT_EQ(r.isStmt, (i & 1) != 0) << i;
    ASSERT_EQ(r.discriminator, discriminator(i)) << i;
  }
  EXPECT_TRUE(t.rows.back().endSequence);
  EXPECT_EQ(t.rows.back().address, kRows * 4);
}

TEST_F(DebugInfoProducerTest, StreamsCanBeFetchedTwice) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetLittleEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(row(p, text, 0, 1, 1));
  ASSERT_TRUE(p.transformToDiskForm({{text, 0, 1, 4}}, recorder.callback())) << p.lastError();
  std::map<int64_t, std::string> first = collect(p);
  EXPECT_TRUE(collect(p).empty()); // exhausted until reset
  p.resetSectionBytes();
  EXPECT_EQ(collect(p), first);
  for (int index : {kInfoIndex, kLineIndex, kAbbrevIndex, kRelInfoIndex, kRelLineIndex})
    EXPECT_FALSE(first[index].empty()) << index;
}

TEST_F(DebugInfoProducerTest, BigEndianTarget) {
  SrcDebugInfoProducer p("a.s", DebugInfoProducer::kTargetBigEndian);
  ASSERT_TRUE(p.addFile(1, "a.c"));
  ASSERT_TRUE(row(p, text, 0, 1, 5));
  ASSERT_TRUE(p.transformToDiskForm({{text, 0, 3, 260}}, recorder.callback())) << p.lastError();
  std::map<int64_t, std::string> s = collect(p);
  LineTable t = decodeLine(s[kLineIndex], true);
  EXPECT_EQ(t.version, 4u);
  ASSERT_EQ(t.rows.size(), 2u);
  EXPECT_EQ(t.rows[1].address, 260u);
  EXPECT_EQ(s[kRelLineIndex].size(), 8u);
}

// ---------------------------------------------------------------------------
// The streams in a minimal object, read by the tools users read them with.

// Writes a little-endian ELF32 relocatable with the three debug sections at
// the header indexes the recorder hands out (relocations left out: their
// addends are in place).
void writeObject(const std::string& path, std::map<int64_t, std::string>& s) {
  const char* names[] = {"", ".debug_info", ".debug_line", ".debug_abbrev", ".shstrtab"};
  std::string shstrtab(1, '\0');
  std::vector<uint32_t> nameOffset(5, 0);
  for (int i = 1; i < 5; ++i) {
    nameOffset[i] = static_cast<uint32_t>(shstrtab.size());
    shstrtab += names[i];
    shstrtab += '\0';
  }
  std::string body[5] = {"", s[kInfoIndex], s[kLineIndex], s[kAbbrevIndex], shstrtab};
  std::string out;
  auto put = [&](uint64_t v, int n) {
    for (int i = 0; i < n; ++i)
      out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  out += "\x7f"
         "ELF";
  out += '\x01';               // ELFCLASS32
  out += '\x01';               // ELFDATA2LSB
  out += '\x01';               // EV_CURRENT
  out += std::string(9, '\0'); // padding of e_ident
  put(1, 2);                   // e_type ET_REL
  put(0x8200, 2);              // e_machine
  put(1, 4);                   // e_version
  put(0, 4);                   // e_entry
  put(0, 4);                   // e_phoff
  size_t shoffAt = out.size();
  put(0, 4);  // e_shoff
  put(0, 4);  // e_flags
  put(52, 2); // e_ehsize
  put(0, 2);  // e_phentsize
  put(0, 2);  // e_phnum
  put(40, 2); // e_shentsize
  put(5, 2);  // e_shnum
  put(4, 2);  // e_shstrndx
  std::vector<uint32_t> offset(5, 0);
  for (int i = 1; i < 5; ++i) {
    offset[i] = static_cast<uint32_t>(out.size());
    out += body[i];
  }
  uint32_t shoff = static_cast<uint32_t>(out.size());
  for (int i = 0; i < 5; ++i) {
    put(nameOffset[i], 4);               // sh_name
    put(i == 0 ? 0 : i == 4 ? 3 : 1, 4); // sh_type
    put(0, 4);                           // sh_flags
    put(0, 4);                           // sh_addr
    put(offset[i], 4);                   // sh_offset
    put(body[i].size(), 4);              // sh_size
    put(0, 4);                           // sh_link
    put(0, 4);                           // sh_info
    put(i == 0 ? 0 : 1, 4);              // sh_addralign
    put(0, 4);                           // sh_entsize
  }
  for (int i = 0; i < 4; ++i)
    out[shoffAt + i] = static_cast<char>((shoff >> (8 * i)) & 0xff);
  std::ofstream(path, std::ios::binary) << out;
}

std::string run(const std::string& command) {
  std::string output;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  if (!pipe)
    return output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0)
    output.append(buf, n);
  return output;
}

bool haveTool(const char* tool) {
  return run(std::string("command -v ") + tool + " 2>/dev/null").find(tool) != std::string::npos;
}

class DebugInfoProducerTools : public DebugInfoProducerTest {
protected:
  void SetUp() override {
    char tmpl[] = "/tmp/qxdwarfXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    object = dir + "/t.o";

    SrcDebugInfoProducer p("src/prog.s", DebugInfoProducer::kTargetLittleEndian);
    ASSERT_TRUE(p.addFile(1, "prog.c"));
    ASSERT_TRUE(p.addFile(2, "lib/util.h"));
    ASSERT_TRUE(row(p, text, 0, 1, 10, 2));
    ASSERT_TRUE(row(p, text, 8, 2, 40, 1));
    ASSERT_TRUE(p.addLine(text, 12, 2, 41, 0, 0, false, false, false, 0, 300));
    ASSERT_TRUE(row(p, text2, 0, 1, 99));
    ASSERT_TRUE(p.transformToDiskForm({{text, 0, 1, 16}, {text2, 0, 2, 4}}, recorder.callback()))
        << p.lastError();
    std::map<int64_t, std::string> s = collect(p);
    writeObject(object, s);
    compDir = p.compDir();
  }
  void TearDown() override {
    std::remove(object.c_str());
    rmdir(dir.c_str());
  }

  std::string dir, object, compDir;
};

TEST_F(DebugInfoProducerTools, ReadelfDecodesTheLineTable) {
  if (!haveTool("readelf"))
    GTEST_SKIP() << "readelf not installed";
  std::string out = run("readelf --debug-dump=line " + object + " 2>/dev/null");
  EXPECT_NE(out.find("DWARF Version:               4"), std::string::npos) << out;
  EXPECT_NE(out.find("1\tlib/"), std::string::npos) << out;
  EXPECT_NE(out.find("1\t0\t0\t0\tprog.c"), std::string::npos) << out;
  EXPECT_NE(out.find("2\t1\t0\t0\tutil.h"), std::string::npos) << out;
  EXPECT_NE(out.find("Advance Line by 9 to 10"), std::string::npos) << out;
  EXPECT_NE(out.find("Advance Line by 98 to 99"), std::string::npos) << out;
  size_t ends = 0;
  for (size_t at = out.find("End of Sequence"); at != std::string::npos;
       at = out.find("End of Sequence", at + 1))
    ++ends;
  EXPECT_EQ(ends, 2u) << out;
}

TEST_F(DebugInfoProducerTools, DwarfdumpReadsUnitAndRows) {
  if (!haveTool("llvm-dwarfdump-14"))
    GTEST_SKIP() << "llvm-dwarfdump-14 not installed";
  std::string info = run("llvm-dwarfdump-14 --debug-info " + object + " 2>/dev/null");
  EXPECT_NE(info.find("DW_TAG_compile_unit"), std::string::npos) << info;
  EXPECT_NE(info.find("DW_AT_producer\t(\"Trellivax J6 assembler\")"), std::string::npos) << info;
  EXPECT_NE(info.find("DW_AT_language\t(DW_LANG_C)"), std::string::npos) << info;
  EXPECT_NE(info.find("DW_AT_name\t(\"prog.s\")"), std::string::npos) << info;
  EXPECT_NE(info.find("DW_AT_comp_dir\t(\"" + compDir + "\")"), std::string::npos) << info;

  std::string lines = run("llvm-dwarfdump-14 --debug-line " + object + " 2>&1");
  EXPECT_EQ(lines.find("warning"), std::string::npos) << lines;
  // Address, line, column, file, isa, discriminator.
  for (const char* rowText : {"0x0000000000000000     10      2      1   0             0",
                              "0x0000000000000008     40      1      2   0             0",
                              "0x000000000000000c     41      0      2   0           300",
                              "0x0000000000000010     41      0      2   0             0",
                              "0x0000000000000000     99      0      1   0             0",
                              "0x0000000000000004     99      0      1   0             0"})
    EXPECT_NE(lines.find(rowText), std::string::npos) << rowText << "\n" << lines;
}

} // namespace
