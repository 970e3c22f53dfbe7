/*
 * Turns encoded line tables into rows in one forward pass. read() narrows its view step by step
 * with Cursor objects: one over the rest of the section gives the unit length, one bounded by the
 * unit gives the version and header length, one bounded by the header gives the tables, and the
 * last runs the opcodes. A single set of registers, `state`, is changed by the opcodes and copied
 * into the unit whenever one of them emits a row. fileName() later uses the tables gathered here
 * to turn a row's file number into a path.
 */
#include "qx_dwarf_line.h"

#include <cstring>

#include "qx_helpers.h"

namespace {

// Standard opcodes.
enum : uint8_t {
  DW_LNS_copy = 1,
  DW_LNS_advance_pc = 2,
  DW_LNS_advance_line = 3,
  DW_LNS_set_file = 4,
  DW_LNS_set_column = 5,
  DW_LNS_negate_stmt = 6,
  DW_LNS_set_basic_block = 7,
  DW_LNS_const_add_pc = 8,
  DW_LNS_fixed_advance_pc = 9,
  DW_LNS_set_prologue_end = 10,
  DW_LNS_set_epilogue_begin = 11,
  DW_LNS_set_isa = 12,
};
// Extended opcodes, after a 0 and their length.
enum : uint8_t {
  DW_LNE_end_sequence = 1,
  DW_LNE_set_address = 2,
  DW_LNE_define_file = 3,
  DW_LNE_set_discriminator = 4,
};

// Reads forward through [pos, end) of the section; every read fails, and
// reads nothing, when it would pass `end`.
class Cursor {
public:
  // Needs pos <= end, with `end` inside the data: left() is an unsigned subtraction and would wrap
  // to a huge count otherwise.
  Cursor(const uint8_t* data, size_t pos, size_t end, bool little)
      : mData(data), mPos(pos), mEnd(end), mLittle(little) {}

  size_t pos() const { return mPos; }
  size_t left() const { return mEnd - mPos; }
  bool atEnd() const { return mPos >= mEnd; }

  // An unsigned value of `size` bytes (1 to 8).
  bool fixed(unsigned size, uint64_t& value) {
    if (left() < size)
      return false;
    value = 0;
    for (unsigned i = 0; i < size; ++i) {
      // Picks the most significant byte first in either order, so the shift below fits both: the
      // little-endian bytes 34 12 are taken at index 1, then 0, and give 0x1234.
      const unsigned at = mLittle ? size - 1 - i : i;
      value = (value << 8) | mData[mPos + at];
    }
    mPos += size;
    return true;
  }
  bool u8(uint8_t& value) {
    if (atEnd())
      return false;
    value = mData[mPos++];
    return true;
  }
  // Seven bits a byte, low group first: 0x81 0x02 gives 1 + (2 << 7) = 257.
  bool uleb(uint64_t& value) {
    value = 0;
    for (unsigned shift = 0;; shift += 7) {
      uint8_t b;
      if (!u8(b))
        return false;
      // Shifting a 64-bit value by 64 or more is undefined, so bytes past that point are still
      // consumed but add nothing.
      if (shift < 64)
        value |= static_cast<uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80))
        return true;
    }
  }
  bool sleb(int64_t& value) {
    uint64_t bits = 0;
    unsigned shift = 0;
    uint8_t b;
    do {
      if (!u8(b))
        return false;
      if (shift < 64)
        bits |= static_cast<uint64_t>(b & 0x7F) << shift;
      shift += 7;
    } while (b & 0x80);
    // Bit 6 of the last byte is the sign and is copied into the bits above those read: the single
    // byte 0x7F leaves shift at 7, and ones from bit 7 up make it -1. With shift at 64 or more
    // there are no bits left to fill.
    if (shift < 64 && (b & 0x40))
      bits |= ~uint64_t(0) << shift;
    value = static_cast<int64_t>(bits);
    return true;
  }
  bool string(std::string& out) {
    // The search stops at the cursor's end, so a string whose terminator lies beyond it fails
    // instead of running on.
    const void* nul = std::memchr(mData + mPos, '\0', left());
    if (!nul)
      return false;
    const char* begin = reinterpret_cast<const char*>(mData + mPos);
    out.assign(begin, static_cast<const char*>(nul));
    mPos += out.size() + 1;
    return true;
  }
  bool skip(uint64_t n) {
    // Compared with what is left rather than added to mPos, because a 64-bit `n` taken from the
    // data could wrap the sum.
    if (left() < n)
      return false;
    mPos += n;
    return true;
  }

private:
  const uint8_t* mData;
  size_t mPos;
  size_t mEnd;
  // Whether the first byte of a value is its least significant.
  bool mLittle;
};

} // namespace

std::string DwarfLineUnit::fileName(uint64_t index) const {
  if (index == 0 || index > files.size())
    return std::string();
  const File& file = files[index - 1];
  // Directory numbers start at 1 like file numbers. A number without an entry is treated as
  // directory 0, and an absolute name is already complete, so both give the bare name.
  if (file.directory == 0 || file.directory > directories.size() || file.name.empty() ||
      file.name[0] == '/')
    return file.name;
  std::string dir = directories[file.directory - 1];
  if (!dir.empty() && dir.back() != '/')
    dir += '/';
  return dir + file.name;
}

bool DwarfLineReader::read(const uint8_t* data, size_t size, Encoding encoding,
                           std::vector<DwarfLineUnit>& units) {
  units.clear();
  mLastError.clear();
  const bool little = encoding != eBIG_ENDIAN;
  size_t next = 0;
  while (next < size) {
    DwarfLineUnit unit;
    unit.offset = next;
    const std::string where = "line table at " + hexText(next) + ": ";
    // Returns false so that a caller can set the message and leave in one statement.
    auto fail = [&](const std::string& text) {
      mLastError = where + text;
      return false;
    };
    Cursor head(data, next, size, little);
    uint64_t length;
    if (!head.fixed(4, length))
      return fail("unit length runs past the end of the section");
    unsigned offsetSize = 4;
    // This value is an escape to the 64-bit format: the real length follows in 8 bytes, and the
    // header length further on is 8 bytes wide too.
    if (length == 0xFFFFFFFF) {
      offsetSize = 8;
      if (!head.fixed(8, length))
        return fail("unit length runs past the end of the section");
    } else if (length >= 0xFFFFFFF0) {
      return fail("reserved unit length " + hexText(length));
    }
    if (length > head.left())
      return fail("unit of " + hexText(length) + " bytes runs past the end of the section (" +
                  hexText(size) + " bytes)");
    // The length does not count its own field: a 32-bit unit at 0 with length 0x30 ends at 0x34.
    // The check above keeps this sum within the section.
    const size_t unitEnd = head.pos() + length;
    next = unitEnd;

    Cursor in(data, head.pos(), unitEnd, little);
    uint64_t version, headerLength;
    if (!in.fixed(2, version) || !in.fixed(offsetSize, headerLength))
      return fail("header runs past the end of the unit");
    if (version < 2 || version > 4)
      return fail("version " + std::to_string(version) + " is not read (2 to 4 are)");
    unit.version = static_cast<uint16_t>(version);
    if (headerLength > in.left())
      return fail("header of " + hexText(headerLength) + " bytes runs past the end of the unit");
    // Counted from the end of the header length field. The program starts here even when the
    // tables below end earlier, so header bytes this reader does not know are passed over.
    const size_t programStart = in.pos() + headerLength;
    Cursor hdr(data, in.pos(), programStart, little);
    uint8_t minInstLength, maxOps = 1, defaultIsStmt, lineRange, opcodeBase;
    uint8_t lineBaseByte;
    // The order of the calls is the order of the fields. The second byte exists from version 4 on;
    // reading it in an older unit would shift every field after it.
    if (!hdr.u8(minInstLength) || (version >= 4 && !hdr.u8(maxOps)) || !hdr.u8(defaultIsStmt) ||
        !hdr.u8(lineBaseByte) || !hdr.u8(lineRange) || !hdr.u8(opcodeBase))
      return fail("header runs past its length");
    (void)maxOps;
    (void)defaultIsStmt;
    // The byte is signed: 0xFB means -5.
    const int lineBase = static_cast<int8_t>(lineBaseByte);
    // Special opcodes and DW_LNS_const_add_pc divide by it.
    if (lineRange == 0)
      return fail("line_range is 0");
    if (opcodeBase == 0)
      return fail("opcode_base is 0");
    // Indexed by opcode, with entry 0 unused. opcodeBase is at most 255, so 256 entries hold any
    // header's list.
    uint8_t operandCounts[256] = {};
    for (unsigned op = 1; op < opcodeBase; ++op)
      if (!hdr.u8(operandCounts[op]))
        return fail("standard_opcode_lengths run past the header");
    for (;;) {
      std::string dir;
      if (!hdr.string(dir))
        return fail("include_directories run past the header");
      if (dir.empty())
        break;
      unit.directories.push_back(std::move(dir));
    }
    // An empty name ends the table and has no numbers after it, so the test comes before they are
    // read.
    for (;;) {
      DwarfLineUnit::File file;
      if (!hdr.string(file.name))
        return fail("file_names run past the header");
      if (file.name.empty())
        break;
      uint64_t time, fileSize;
      if (!hdr.uleb(file.directory) || !hdr.uleb(time) || !hdr.uleb(fileSize))
        return fail("file_names run past the header");
      unit.files.push_back(std::move(file));
    }

    Cursor program(data, programStart, unitEnd, little);
    DwarfLineRow state;
    // A default row has 0 here, which is a possible offset in the section; the marker has to be
    // set at the start and again after each sequence.
    state.addressField = DwarfLineRow::kNoAddressField;
    auto reset = [&] {
      state = DwarfLineRow();
      state.addressField = DwarfLineRow::kNoAddressField;
    };
    auto truncated = [&](size_t at) {
      return fail("opcode at " + hexText(at) + " runs past the end of the unit");
    };
    while (!program.atEnd()) {
      const size_t at = program.pos();
      uint8_t op;
      program.u8(op);
      // Tested before the switch because the header decides where special opcodes begin: with an
      // opcode_base of 10, opcodes 10 to 12 are special and not the standard ones of those
      // numbers.
      if (op >= opcodeBase) {
        // A special opcode: advance address and line, append a row.
        const unsigned adjusted = op - opcodeBase;
        // With opcode_base 13, line_base -5 and line_range 14, opcode 75 gives adjusted 62: the
        // address moves by 62 / 14 = 4 instructions and the line by -5 + 62 % 14 = 1.
        state.address += uint64_t(minInstLength) * (adjusted / lineRange);
        state.line += static_cast<uint64_t>(int64_t(lineBase) + int64_t(adjusted % lineRange));
        unit.rows.push_back(state);
        continue;
      }
      uint64_t value;
      int64_t delta;
      switch (op) {
      case 0: {
        uint64_t length;
        uint8_t sub = 0;
        // The length counts the sub-opcode byte, so 0 is malformed, and the one-byte read from
        // `ext` below cannot fail.
        if (!program.uleb(length) || length == 0 || length > program.left())
          return truncated(at);
        const size_t end = program.pos() + length;
        Cursor ext(data, program.pos(), end, little);
        ext.u8(sub);
        switch (sub) {
        case DW_LNE_end_sequence:
          // The closing row carries the end address; the registers then go back to their initial
          // values for the next sequence.
          state.endSequence = true;
          unit.rows.push_back(state);
          reset();
          break;
        case DW_LNE_set_address:
          // Less the sub-opcode this leaves 1 to 8 address bytes, the range fixed() can read: a
          // length of 5 means a 4-byte address.
          if (length < 2 || length > 9)
            return fail("DW_LNE_set_address at " + hexText(at) + " has an address of " +
                        std::to_string(length - 1) + " bytes");
          // Taken before the read below moves `ext` past the field.
          state.addressField = ext.pos();
          ext.fixed(static_cast<unsigned>(length - 1), state.address);
          break;
        case DW_LNE_define_file: {
          DwarfLineUnit::File file;
          uint64_t time, fileSize;
          if (!ext.string(file.name) || !ext.uleb(file.directory) || !ext.uleb(time) ||
              !ext.uleb(fileSize))
            return truncated(at);
          unit.files.push_back(std::move(file));
          break;
        }
        default:
          // DW_LNE_set_discriminator and the unknown ones: skipped whole.
          break;
        }
        // `program` still stands at the sub-opcode, since the operands were read through `ext`;
        // this steps over the whole instruction however much of it was used.
        program.skip(length);
        break;
      }
      case DW_LNS_copy:
        unit.rows.push_back(state);
        break;
      case DW_LNS_advance_pc:
        if (!program.uleb(value))
          return truncated(at);
        state.address += value * minInstLength;
        break;
      case DW_LNS_advance_line:
        if (!program.sleb(delta))
          return truncated(at);
        state.line += static_cast<uint64_t>(delta);
        break;
      case DW_LNS_set_file:
        if (!program.uleb(state.file))
          return truncated(at);
        break;
      case DW_LNS_set_column:
        if (!program.uleb(state.column))
          return truncated(at);
        break;
      case DW_LNS_const_add_pc:
        // The address step of special opcode 255, without a row or a line change: with opcode_base
        // 13 and line_range 14 it is (255 - 13) / 14 = 17 instructions.
        state.address += uint64_t(minInstLength) * ((255u - opcodeBase) / lineRange);
        break;
      case DW_LNS_fixed_advance_pc:
        if (!program.fixed(2, value))
          return truncated(at);
        // Added as it stands, unlike the other advances, which are multiplied by minInstLength.
        state.address += value;
        break;
      case DW_LNS_negate_stmt:
      case DW_LNS_set_basic_block:
      case DW_LNS_set_prologue_end:
      case DW_LNS_set_epilogue_begin:
        break;
      default:
        // DW_LNS_set_isa and opcodes this reader does not know: their
        // operands, as many ULEB128 numbers as the header gives, are skipped.
        for (unsigned i = 0; i < operandCounts[op]; ++i)
          if (!program.uleb(value))
            return truncated(at);
        break;
      }
    }
    // Reached after the program has run to its end, so a unit that fails midway is not handed out.
    units.push_back(std::move(unit));
  }
  return true;
}
