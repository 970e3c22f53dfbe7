/*
 * Pins down a byte buffer of fixed capacity that keeps a read position, a write position and an
 * end of data apart from its capacity. Typed writes and reads convert to and from the byte order
 * set on the buffer, both for plain integers and for whole ELF records. Seeks that go too far are
 * cut back to a limit, while reads and writes that would pass the capacity end the program, and
 * separate tests cover each side. The last tests check small helpers for encodings, relocation
 * names and powers of two.
 */
#include "qx_buffer.h"
#include "qx_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies up to the end of data only, so a comparison also checks the data size. cbegin() and
// cend() span the whole capacity instead.
std::vector<uint8_t> bytes(const Buffer& b) {
  return std::vector<uint8_t>(b.constData(), b.constData() + b.getDataSize());
}

// Holds one byte order and the bytes that the shared sequence of writes must leave in it.
struct OrderCase {
  Encoding encoding;
  std::vector<uint8_t> expected;
};

class BufferByteOrder : public testing::TestWithParam<OrderCase> {};

// One value of every width, then read back: the stored bytes follow the
// buffer's order and the reads undo it.
TEST_P(BufferByteOrder, TypedWritesAndReads) {
  const OrderCase& c = GetParam();
  // Larger than the 30 bytes written, so that capacity and data size cannot be mistaken for each
  // other.
  Buffer b(c.encoding, 64);
  // The casts choose the overload and with it the number of bytes: 1 + 2 + 4 + 8 + 2 + 4 + 8 + 1 =
  // 30. The negative values show that signed types are stored in two's complement at their own
  // width, so -2 as int16_t is 0xFFFE.
  b << static_cast<unsigned char>(0x11) << static_cast<uint16_t>(0x2233)
    << static_cast<uint32_t>(0x44556677) << static_cast<uint64_t>(0x8899AABBCCDDEEFFull)
    << static_cast<int16_t>(-2) << static_cast<int32_t>(-3) << static_cast<int64_t>(-4)
    << 'z';
  EXPECT_EQ(bytes(b), c.expected);
  EXPECT_EQ(b.tellp(), 30u);
  EXPECT_EQ(b.getDataSize(), 30u);
  EXPECT_EQ(b.getSize(), 64u);
  EXPECT_EQ(b.bytesAvailable(), 30u);

  unsigned char u8;
  uint16_t u16;
  uint32_t u32;
  uint64_t u64;
  int16_t s16;
  int32_t s32;
  int64_t s64;
  char ch;
  // Nothing in the buffer records types, so the reads must repeat the order and widths of the
  // writes.
  b >> u8 >> u16 >> u32 >> u64 >> s16 >> s32 >> s64 >> ch;
  EXPECT_EQ(u8, 0x11);
  EXPECT_EQ(u16, 0x2233);
  EXPECT_EQ(u32, 0x44556677u);
  EXPECT_EQ(u64, 0x8899AABBCCDDEEFFull);
  EXPECT_EQ(s16, -2);
  EXPECT_EQ(s32, -3);
  EXPECT_EQ(s64, -4);
  EXPECT_EQ(ch, 'z');
  EXPECT_EQ(b.tellg(), 30u);
  // Counts from the read position to the end of data, 30 - 30, and not to the capacity of 64.
  EXPECT_EQ(b.bytesAvailable(), 0u);
}

// The two lists differ only inside values wider than a byte: -2 is FE FF in little-endian and FF
// FE in big-endian, while 0x11 and 'z' are the same in both.
INSTANTIATE_TEST_SUITE_P(
    Orders, BufferByteOrder,
    testing::Values(
        OrderCase{eLITTLE_ENDIAN,
                  {0x11, 0x33, 0x22, 0x77, 0x66, 0x55, 0x44, 0xFF, 0xEE, 0xDD,
                   0xCC, 0xBB, 0xAA, 0x99, 0x88, 0xFE, 0xFF, 0xFD, 0xFF, 0xFF,
                   0xFF, 0xFC, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'z'}},
        OrderCase{eBIG_ENDIAN,
                  {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA,
                   0xBB, 0xCC, 0xDD, 0xEE, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0xFF,
                   0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFC, 'z'}}));

TEST(Buffer, ConstructionAndEncodingChange) {
  Buffer host(8);
  EXPECT_EQ(host.getDataEncoding(), host.getSystemEncoding());
  // Expects a little-endian host, so this test fails on a big-endian one.
  EXPECT_EQ(host.getSystemEncoding(), eLITTLE_ENDIAN);
  EXPECT_EQ(host.getDataSize(), 0u);
  for (auto it = host.cbegin(); it != host.cend(); ++it)
    EXPECT_EQ(*it, 0);
  // The iterators cover all 8 bytes of capacity although no data has been written, and the loop
  // above finds them zeroed.
  EXPECT_EQ(host.cend() - host.cbegin(), 8);

  // Changing the order affects later writes only.
  Buffer b(eLITTLE_ENDIAN, 8);
  b << static_cast<uint16_t>(1);
  b.setDataEncoding(eBIG_ENDIAN);
  b << static_cast<uint16_t>(1);
  EXPECT_EQ(bytes(b), (std::vector<uint8_t>{1, 0, 0, 1}));
  b.seekg(0);
  uint16_t v;
  b >> v;
  // Reads use the order set at the time of reading. The first two bytes, 01 00, were written as
  // little-endian 1 and now read as 0x0100.
  EXPECT_EQ(v, 0x0100);
}

TEST(Buffer, AbsoluteSeeks) {
  Buffer b(16);
  // Seeking past the data extends it, and the skipped bytes read as zeros.
  b.seekp(10);
  EXPECT_EQ(b.getDataSize(), 10u);
  EXPECT_EQ(bytes(b), std::vector<uint8_t>(10, 0));
  b.seekp(20);
  EXPECT_EQ(b.tellp(), 16u);
  EXPECT_EQ(b.getDataSize(), 16u);
  // Room is measured from the write position to the capacity. At 16 of 16 nothing fits, yet a
  // request for zero bytes is still accepted.
  EXPECT_FALSE(b.canAccept(1));
  EXPECT_TRUE(b.canAccept(0));

  // A write seek back does not shrink the data.
  b.seekp(2);
  EXPECT_EQ(b.getDataSize(), 16u);
  b.seekg(100);
  EXPECT_EQ(b.tellg(), 16u);
  // Moves both positions at once, which leaves 16 - 4 = 12 bytes of room for writing.
  b.seekgp(4);
  EXPECT_EQ(b.tellg(), 4u);
  EXPECT_EQ(b.tellp(), 4u);
  EXPECT_TRUE(b.canAccept(12));
  EXPECT_FALSE(b.canAccept(13));
}

// One relative seek from a known start, with the position and data size it must leave.
struct SeekCase {
  const char* what;
  bool write; // seekp rather than seekg
  size_t start;
  // For Buffer::end a positive offset counts backwards from the end; zero or a negative one stays
  // at the end.
  int32_t off;
  Buffer::seekdir dir;
  size_t expected;
  size_t dataSizeAfter;
};

// Capacity 32, data 20 bytes; the read seeks stay within the data, the write
// seeks within the storage, and no offset wraps a position below 0.
class BufferRelativeSeek : public testing::TestWithParam<SeekCase> {};

TEST_P(BufferRelativeSeek, Position) {
  const SeekCase& c = GetParam();
  Buffer b(32);
  // Sets the 20 bytes of data by seeking alone, since a write seek moves the end of data along.
  b.seekp(20);
  if (c.write) {
    b.seekp(c.start);
    b.seekp(c.off, c.dir);
    EXPECT_EQ(b.tellp(), c.expected) << c.what;
  } else {
    b.seekg(c.start);
    b.seekg(c.off, c.dir);
    EXPECT_EQ(b.tellg(), c.expected) << c.what;
  }
  // Checked for read seeks too, which must leave the size at 20.
  EXPECT_EQ(b.getDataSize(), c.dataSizeAfter) << c.what;
}

// The end means different things to the two positions. Reading counts from the data, so "g end
// back" gives 20 - 2 = 18; writing counts from the capacity, so "p end from capacity" gives 32 - 4
// = 28 and stretches the data from 20 to 28. Results outside the limits are cut off: 5 - 9 becomes
// 0 and 40 becomes 32.
INSTANTIATE_TEST_SUITE_P(
    Cases, BufferRelativeSeek,
    testing::Values(SeekCase{"g beg negative", false, 5, -4, Buffer::beg, 0, 20},
                    SeekCase{"g beg inside", false, 5, 7, Buffer::beg, 7, 20},
                    SeekCase{"g beg past data", false, 5, 25, Buffer::beg, 20, 20},
                    SeekCase{"g cur forward", false, 5, 3, Buffer::cur, 8, 20},
                    SeekCase{"g cur past data", false, 5, 30, Buffer::cur, 20, 20},
                    SeekCase{"g cur back", false, 5, -3, Buffer::cur, 2, 20},
                    SeekCase{"g cur back below 0", false, 5, -9, Buffer::cur, 0, 20},
                    SeekCase{"g end back", false, 0, 2, Buffer::end, 18, 20},
                    SeekCase{"g end non-positive", false, 0, -3, Buffer::end, 20, 20},
                    SeekCase{"g end back past start", false, 0, 50, Buffer::end, 0, 20},
                    SeekCase{"p beg negative", true, 5, -1, Buffer::beg, 0, 20},
                    SeekCase{"p beg past capacity", true, 5, 40, Buffer::beg, 32, 32},
                    SeekCase{"p cur extends data", true, 20, 4, Buffer::cur, 24, 24},
                    SeekCase{"p cur back below 0", true, 5, -6, Buffer::cur, 0, 20},
                    SeekCase{"p end from capacity", true, 0, 4, Buffer::end, 28, 28},
                    SeekCase{"p end non-positive", true, 0, 0, Buffer::end, 32, 32},
                    SeekCase{"p end back past start", true, 0, 99, Buffer::end, 0, 20}));

TEST(Buffer, ResetAndDataSize) {
  Buffer b(eBIG_ENDIAN, 8);
  b << static_cast<uint32_t>(0xDEADBEEF) << static_cast<uint16_t>(7);
  b.seekg(2);
  // A size of 0 keeps the present capacity. Contents and positions are cleared, but the byte order
  // stays.
  b.reset(0);
  EXPECT_EQ(b.getSize(), 8u);
  EXPECT_EQ(b.getDataSize(), 0u);
  EXPECT_EQ(b.tellp(), 0u);
  EXPECT_EQ(b.tellg(), 0u);
  EXPECT_EQ(b.getDataEncoding(), eBIG_ENDIAN);
  EXPECT_EQ(std::vector<uint8_t>(b.cbegin(), b.cend()), std::vector<uint8_t>(8, 0));
  b.reset(3);
  EXPECT_EQ(b.getSize(), 3u);

  Buffer c(40);
  // Cut back to the capacity of 40, without growing the storage.
  c.setDataSize(100);
  EXPECT_EQ(c.getDataSize(), 40u);
  c.seekp(30);
  c.setDataSize(12);
  EXPECT_EQ(c.getDataSize(), 12u);
  EXPECT_EQ(c.tellp(), 12u); // pulled back to the end of data
}

TEST(Buffer, RawData) {
  Buffer b(16);
  // Marks 6 bytes as data and moves the write position behind them before they are filled; the
  // caller then stores them through the returned pointer.
  uint8_t* p = b.setRawData(6);
  for (int i = 0; i < 6; ++i)
    p[i] = static_cast<uint8_t>(i + 1);
  EXPECT_EQ(b.tellg(), 0u);
  EXPECT_EQ(b.tellp(), 6u);
  EXPECT_EQ(b.getDataSize(), 6u);
  const uint8_t more[] = {9, 9, 9};
  b.addRawData(more, sizeof more);
  EXPECT_EQ(bytes(b), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 9, 9, 9}));
  // Copying over existing data moves the write position, not the end.
  b.seekp(1);
  // Overwrites offsets 1 and 2, so the write position becomes 3 while the data still ends at 9.
  b.addRawData(more, 2);
  EXPECT_EQ(b.tellp(), 3u);
  EXPECT_EQ(bytes(b), (std::vector<uint8_t>{1, 9, 9, 4, 5, 6, 9, 9, 9}));
  // A null source is accepted when the length is 0.
  b.addRawData(nullptr, 0);
  EXPECT_EQ(b.getDataSize(), 9u);
  // A read position beyond the data leaves nothing available.
  b.seekg(12);
  // The count must be 0 and not a wrapped 9 - 12.
  EXPECT_EQ(b.bytesAvailable(), 0u);
}

// Windows write disjoint ranges of one buffer at the buffer's own offsets,
// in its byte order, and never free its storage; a window reset gets
// storage of its own.
TEST(Buffer, WindowsWriteIntoTheirOwner) {
  Buffer owner(eBIG_ENDIAN, 12);
  {
    // The inner scope destroys the windows before the owner is read again, so a window that freed
    // the shared storage would show up below.
    Buffer low(owner, 0);
    Buffer high(owner, 8);
    EXPECT_EQ(high.tellp(), 8u);
    // A window's limit is the owner's whole capacity, not the end of its own range, so the caller
    // has to keep the ranges apart.
    EXPECT_EQ(high.getSize(), 12u);
    EXPECT_EQ(high.getDataEncoding(), eBIG_ENDIAN);
    high << uint32_t(0x01020304);
    low << uint16_t(0xA0B0);
    low.addRawData("xyz", 3);
    EXPECT_EQ(low.tellp(), 5u);
    // The window's end of data is an offset in the owner: 8 + 4 = 12.
    EXPECT_EQ(high.getDataSize(), 12u);
    EXPECT_EQ(owner.getDataSize(), 0u); // the owner's end does not follow
    Buffer reset(owner, 4);
    reset.reset(2);
    reset << uint8_t(0xEE);
    EXPECT_NE(reset.constData(), owner.constData());
  }
  // Has to be set by hand once the windows are done, because their writes leave the owner's data
  // size at 0 and bytes() would return nothing.
  owner.setDataSize(12);
  EXPECT_EQ(bytes(owner), (std::vector<uint8_t>{0xA0, 0xB0, 'x', 'y', 'z', 0, 0, 0, 1, 2, 3, 4}));
}

TEST(BufferElfRecords, SizesAndRoundTrip) {
  // Exactly the sum of the six record sizes, 160 bytes, so a record written too wide would run out
  // of buffer.
  Buffer b(eBIG_ENDIAN, 52 + 40 + 32 + 16 + 8 + 12);
  Elf32_Ehdr eh{};
  // Every identification byte differs, so a byte swapped or shifted inside this array would be
  // noticed.
  for (int i = 0; i < EI_NIDENT; ++i)
    eh.e_ident[i] = static_cast<unsigned char>(i + 0x40);
  eh.e_type = 1;
  eh.e_machine = 0x8200;
  eh.e_version = 1;
  eh.e_entry = 0x1000;
  eh.e_phoff = 0x2000;
  eh.e_shoff = 0x3000;
  eh.e_flags = 0x55;
  eh.e_ehsize = 52;
  eh.e_phentsize = 32;
  eh.e_phnum = 3;
  eh.e_shentsize = 40;
  eh.e_shnum = 9;
  eh.e_shstrndx = 8;
  // Distinct values in each field make two exchanged fields visible on reading back.
  Elf32_Shdr sh{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  Elf32_Phdr ph{11, 12, 13, 14, 15, 16, 17, 18};
  Elf32_Sym sym{19, 20, 21, 0x12, 1, 0xFFF1};
  Elf32_Rel rel{22, 0x0305};
  Elf32_Rela rela{23, 0x0407, -24};

  // Start of the current record. The write position minus this is the record's width in the
  // buffer.
  size_t at = 0;
  const size_t widths[] = {52, 40, 32, 16, 8, 12};
  b << eh;
  EXPECT_EQ(b.tellp() - at, widths[0]);
  at = b.tellp();
  b << sh;
  EXPECT_EQ(b.tellp() - at, widths[1]);
  at = b.tellp();
  b << ph;
  EXPECT_EQ(b.tellp() - at, widths[2]);
  at = b.tellp();
  b << sym;
  EXPECT_EQ(b.tellp() - at, widths[3]);
  at = b.tellp();
  b << rel;
  EXPECT_EQ(b.tellp() - at, widths[4]);
  at = b.tellp();
  b << rela;
  EXPECT_EQ(b.tellp() - at, widths[5]);

  // Big-endian fields: e_machine at 18..19, e_shstrndx last.
  EXPECT_EQ(b.constData()[18], 0x82);
  // e_machine follows 16 identification bytes and the two-byte e_type, hence offset 18. Its value
  // 0x8200 is stored high byte first as 82 00.
  EXPECT_EQ(b.constData()[19], 0x00);
  EXPECT_EQ(b.constData()[51], 8);

  Elf32_Ehdr eh2{};
  Elf32_Shdr sh2{};
  Elf32_Phdr ph2{};
  Elf32_Sym sym2{};
  Elf32_Rel rel2{};
  Elf32_Rela rela2{};
  b >> eh2 >> sh2 >> ph2 >> sym2 >> rel2 >> rela2;
  // Comparing whole structures works because these ELF types have no padding between their fields.
  EXPECT_EQ(0, std::memcmp(&eh, &eh2, sizeof eh));
  EXPECT_EQ(0, std::memcmp(&sh, &sh2, sizeof sh));
  EXPECT_EQ(0, std::memcmp(&ph, &ph2, sizeof ph));
  EXPECT_EQ(sym2.st_name, 19u);
  EXPECT_EQ(sym2.st_info, 0x12);
  EXPECT_EQ(sym2.st_shndx, 0xFFF1);
  EXPECT_EQ(rel2.r_info, 0x0305u);
  EXPECT_EQ(rela2.r_addend, -24);
}

TEST(BufferElfRecords, SymbolFieldPlacement) {
  Buffer b(eLITTLE_ENDIAN, 16);
  // The values are chosen so that the first twelve little-endian bytes count from 1 to 12, which
  // makes any field out of place easy to see.
  Elf32_Sym s{0x04030201, 0x08070605, 0x0C0B0A09, 0x12, 0x34, 0xFFF2};
  b << s;
  EXPECT_EQ(bytes(b), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0x12, 0x34,
                                            0xF2, 0xFF}));
}

// Conversion happens in place. The signed cases cross the sign bit: 0x0180 becomes 0x8001, which
// is negative, and -2, or 0xFFFFFFFE, becomes 0xFEFFFFFF.
TEST(EndianConversion, ReversesEveryWidth) {
  uint16_t u16 = 0x1234;
  int16_t s16 = 0x0180;
  uint32_t u32 = 0x12345678;
  int32_t s32 = -2; // 0xFFFFFFFE
  uint64_t u64 = 0x0102030405060708ull;
  int64_t s64 = 0x00000000000000FFll;
  EndianConversion::convert(u16);
  EndianConversion::convert(s16);
  EndianConversion::convert(u32);
  EndianConversion::convert(s32);
  EndianConversion::convert(u64);
  EndianConversion::convert(s64);
  EXPECT_EQ(u16, 0x3412);
  EXPECT_EQ(s16, static_cast<int16_t>(0x8001));
  EXPECT_EQ(u32, 0x78563412u);
  EXPECT_EQ(s32, static_cast<int32_t>(0xFEFFFFFF));
  EXPECT_EQ(u64, 0x0807060504030201ull);
  EXPECT_EQ(s64, static_cast<int64_t>(0xFF00000000000000ull));
}

using BufferDeathTest = testing::Test;

// No caller passes the capacity; if one does, it stops rather than writing
// past the storage.
TEST(BufferDeathTest, PassingTheCapacityIsAnInternalFault) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        Buffer b(3);
        b << static_cast<uint32_t>(1);
      },
      "out of buffer");
  // Nothing has been written, and from 6 only two of the 8 bytes would be left, so a four-byte
  // read must stop.
  EXPECT_DEATH(
      {
        Buffer b(8);
        b.seekg(6);
        uint32_t v;
        b >> v;
      },
      "out of buffer");
  EXPECT_DEATH(
      {
        Buffer b(4);
        const char text[] = "hello";
        b.addRawData(text, 5);
      },
      "out of buffer");
  // Asking for 5 of 4 bytes stops the program, unlike setDataSize(), which cuts the size back to
  // the capacity.
  EXPECT_DEATH(
      {
        Buffer b(4);
        b.setRawData(5);
      },
      "out of buffer");
}

// The two functions undo each other for 1 and 2. An unknown encoding and the neighbouring numbers
// 0 and 3 must stop rather than fall back to a default.
TEST(Helpers, EncodingTranslation) {
  EXPECT_EQ(getElfEncoding(eLITTLE_ENDIAN), 1);
  EXPECT_EQ(getElfEncoding(eBIG_ENDIAN), 2);
  EXPECT_EQ(getQXEncoding(1), eLITTLE_ENDIAN);
  EXPECT_EQ(getQXEncoding(2), eBIG_ENDIAN);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(getElfEncoding(eUNKNOWN), "invalid encoding");
  EXPECT_DEATH(getQXEncoding(0), "invalid encoding");
  EXPECT_DEATH(getQXEncoding(3), "invalid encoding");
}

TEST(Helpers, RelocationTypeNames) {
  // The index is the relocation type number, so the order of the names matters.
  const char* const names[] = {
      "R_TRELLIVAX_NONE", "R_TRELLIVAX_8",    "R_TRELLIVAX_16",     "R_TRELLIVAX_32",
      "R_TRELLIVAX_64",   "R_TRELLIVAX_PC8",  "R_TRELLIVAX_PC16",   "R_TRELLIVAX_PC32",
      "R_TRELLIVAX_PC64", "R_TRELLIVAX_PLT_32", "R_TRELLIVAX_SIZE_32"};
  for (unsigned t = 0; t < 11; ++t)
    EXPECT_EQ(relTypeAsString(t), names[t]) << t;
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // In a debug build the statement must die with this message. With NDEBUG it simply runs, and the
  // inner comparison then checks the fallback text.
  EXPECT_DEBUG_DEATH(EXPECT_EQ(relTypeAsString(11), "UNKNOWN RELOCATION"),
                     "unhadled relocation type");
}

TEST(Helpers, PowerOfTwo) {
  // Zero counts as a power of two here, so a caller that must exclude it has to test for it
  // separately.
  for (uint64_t v : {0ull, 1ull, 2ull, 8ull, 1ull << 31, 1ull << 32, 1ull << 63})
    EXPECT_TRUE(isp2(v)) << v;
  // Each of these has at least two bits set, for example 12 = 8 + 4.
  for (uint64_t v : {3ull, 6ull, 12ull, (1ull << 31) + 1, ~0ull})
    EXPECT_FALSE(isp2(v)) << v;
}

} // namespace
