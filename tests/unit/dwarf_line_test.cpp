/*
 * Feeds DwarfLineReader line table units built byte by byte in memory. Unit lays out a header and
 * appends the program it is given; its defaults make a readable version 4 unit, so a test gets
 * another version or a defect by changing a member or two. One test runs a known program under
 * versions 2 to 4 and compares the rows, the other expects read() to fail with a message that
 * names the unit's offset.
 */
#include "qx_dwarf_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A line table unit, little-endian, assembled from its parts so that a test
// can break one of them.
struct Unit {
  uint16_t version = 4;
  uint8_t lineRange = 14;
  std::vector<uint8_t> program;

  // Built from the inside out: header_length counts the bytes between its own field and the
  // program, unit_length those after itself. Separate vectors make both counts plain sizes, right
  // with or without the version 4 byte.
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> header;
    header.push_back(1); // minimum_instruction_length
    if (version >= 4)
      header.push_back(1);                      // maximum_operations_per_instruction
    header.push_back(1);                        // default_is_stmt
    header.push_back(static_cast<uint8_t>(-5)); // line_base
    header.push_back(lineRange);                // line_range
    header.push_back(13);                       // opcode_base
    // opcode_base 13 announces lengths for opcodes 1 to 12, so twelve entries must stand here, or
    // the directory list after them would be read from the wrong byte.
    for (uint8_t n : {0, 1, 1, 1, 1, 0, 0, 0, 1, 0, 0, 1})
      header.push_back(n); // standard_opcode_lengths
    // The empty string adds a lone zero byte, which ends the directory list.
    for (const char* s : {"lib", ""})
      append(header, s);
    append(header, "a.s");
    header.insert(header.end(), {0, 0, 0});
    append(header, "b.s");
    header.insert(header.end(), {1, 0, 0});
    header.push_back(0);

    std::vector<uint8_t> unit;
    put(unit, version, 2);
    put(unit, header.size(), 4); // header_length
    unit.insert(unit.end(), header.begin(), header.end());
    unit.insert(unit.end(), program.begin(), program.end());
    std::vector<uint8_t> out;
    put(out, unit.size(), 4); // unit_length
    out.insert(out.end(), unit.begin(), unit.end());
    return out;
  }
  static void append(std::vector<uint8_t>& v, const char* s) {
    v.insert(v.end(), s, s + std::char_traits<char>::length(s) + 1);
  }
  static void put(std::vector<uint8_t>& v, uint64_t value, int n) {
    for (int i = 0; i < n; ++i)
      v.push_back(static_cast<uint8_t>(value >> (8 * i)));
  }
};

// set_address 0x10; line 10; copy; special (+4, +1); file 2; advance_pc 8;
// copy; end_sequence.
const std::vector<uint8_t> kProgram = {
    0,  5, 2, 0x10, 0, 0, 0, // DW_LNE_set_address
    3,  9,                   // DW_LNS_advance_line 9
    1,                       // DW_LNS_copy
    75,                      // special: (75 - 13) = 62 = 4 * 14 + (1 + 5)
    4,  2,                   // DW_LNS_set_file 2
    2,  8,                   // DW_LNS_advance_pc 8
    1,                       // DW_LNS_copy
    0,  1, 1,                // DW_LNE_end_sequence
};

TEST(DwarfLineReader, RunsTheProgram) {
  for (uint16_t version : {2, 3, 4}) {
    Unit unit;
    unit.version = version;
    unit.program = kProgram;
    const std::vector<uint8_t> bytes = unit.bytes();
    DwarfLineReader reader;
    std::vector<DwarfLineUnit> units;
    ASSERT_TRUE(reader.read(bytes.data(), bytes.size(), eLITTLE_ENDIAN, units))
        << reader.lastError();
    ASSERT_EQ(units.size(), 1u);
    const std::vector<DwarfLineRow>& rows = units[0].rows;
    ASSERT_EQ(rows.size(), 4u) << version;
    // The program ends the unit, so it starts at the total size less its own, and the operand
    // follows the bytes 0, 5, 2. The four rows derive from this one operand.
    const uint64_t field = bytes.size() - kProgram.size() + 3; // set_address operand
    const struct {
      uint64_t address, file, line;
      bool end;
    } expected[] = {
        {0x10, 1, 10, false}, {0x14, 1, 11, false}, {0x1c, 2, 11, false}, {0x1c, 2, 11, true}};
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].address, expected[i].address) << i;
      EXPECT_EQ(rows[i].file, expected[i].file) << i;
      EXPECT_EQ(rows[i].line, expected[i].line) << i;
      EXPECT_EQ(rows[i].endSequence, expected[i].end) << i;
      EXPECT_EQ(rows[i].addressField, field) << i;
    }
    EXPECT_EQ(units[0].fileName(1), "a.s");
    EXPECT_EQ(units[0].fileName(2), "lib/b.s");
    EXPECT_EQ(units[0].fileName(3), "");
  }
}

TEST(DwarfLineReader, RefusesMalformedUnits) {
  struct Broken {
    const char* what;
    Unit unit;
    size_t cut; // bytes dropped from the end
    const char* error;
  };
  Unit v5, range0, shortExtended;
  v5.version = 5;
  range0.lineRange = 0;
  range0.program = kProgram;
  shortExtended.program = {0, 5, 2, 0x10}; // set_address without its operand
  const Broken cases[] = {
      {"version 5", v5, 0, "line table at 0x0: version 5 is not read (2 to 4 are)"},
      {"line_range 0", range0, 0, "line table at 0x0: line_range is 0"},
      {"truncated unit", Unit{}, 1, "line table at 0x0: unit of 0x"},
      {"opcode past the unit", shortExtended, 0, "line table at 0x0: opcode at 0x"},
  };
  for (const Broken& b : cases) {
    std::vector<uint8_t> bytes = b.unit.bytes();
    bytes.resize(bytes.size() - b.cut);
    DwarfLineReader reader;
    std::vector<DwarfLineUnit> units;
    EXPECT_FALSE(reader.read(bytes.data(), bytes.size(), eLITTLE_ENDIAN, units)) << b.what;
    // A search limited to position 0 is a prefix test, which leaves out the sizes and offsets at
    // the end of some messages.
    EXPECT_EQ(reader.lastError().rfind(b.error, 0), 0u) << b.what << ": " << reader.lastError();
  }
}

} // namespace
