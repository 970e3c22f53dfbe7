// The bytes of data-section images and the relocations recorded for them.
#include "run_fixture.h"

#include "qxas_section_image.h"

#include <functional>
#include <sstream>

namespace {

using Bytes = std::vector<uint8_t>;

// One item sequence and the complete contents .data must have afterwards, padding included.
struct ImageCase {
  const char* what;
  std::function<void(TestRun&)> build; // fills ".data"
  Bytes expected;
};

// Builds the case in a fresh run, forms the sections, then fills the images, the order the
// pipeline uses. The cases must use absolute values only, since a single recorded relocation fails
// the check. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
// value.
Bytes fillData(const ImageCase& c) {
  TestRun run;
  c.build(run);
  // An ASSERT failing inside form() leaves only form(), so the images are still filled and
  // compared after it.
  run.form();
  run.fillImages();
  EXPECT_EQ(run.cu.reltab->size(), 0u) << c.what;
  return run.image(*run.data);
}

TEST(DataImage, ItemBytes) {
  const ImageCase cases[] = {
      {".byte 5", [](TestRun& r) { r.data->addExpression(1, r.num(5)); }, {5}},
      {".byte 300 keeps the low byte",
       [](TestRun& r) { r.data->addExpression(1, r.num(300)); },
       {0x2C}},
      {".short -1", [](TestRun& r) { r.data->addExpression(2, r.num(-1)); }, {0xFF, 0xFF}},
      {".long, little-endian",
       [](TestRun& r) { r.data->addExpression(4, r.num(0x11223344)); },
       {0x44, 0x33, 0x22, 0x11}},
      {".quad, two values",
       [](TestRun& r) {
         // Each value takes eight bytes, least significant first; -2 is FE followed by seven FF.
         r.data->addExpression(8, r.num(0x0102030405060708));
         r.data->addExpression(8, r.num(-2));
       },
       {8, 7, 6, 5, 4, 3, 2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {".float 1.5 as single precision",
       [](TestRun& r) { r.data->addExpression(4, r.real(1.5)); },
       {0x00, 0x00, 0xC0, 0x3F}},
      {".double 1.5",
       [](TestRun& r) { r.data->addExpression(8, r.real(1.5)); },
       {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {".asciz", [](TestRun& r) { r.data->addString(1, std::string("ab\0", 3)); }, {'a', 'b', 0}},
      {".string16 of one character",
       [](TestRun& r) { r.data->addString(2, std::string("A\0", 2)); },
       {'A', 0, 0, 0}},
      {".string32", [](TestRun& r) { r.data->addString(4, "AB"); }, {'A', 0, 0, 0, 'B', 0, 0, 0}},
      {".string64", [](TestRun& r) { r.data->addString(8, "A"); }, {'A', 0, 0, 0, 0, 0, 0, 0}},
      {".space 3", [](TestRun& r) { r.data->addFiller(3, 1, nullptr); }, {0, 0, 0}},
      {".space 2, 0x41", [](TestRun& r) { r.data->addFiller(2, 1, r.num(0x41)); }, {0x41, 0x41}},
      {".fill 2, 3, 0x112233",
       [](TestRun& r) { r.data->addFiller(2, 3, r.num(0x112233)); },
       {0x33, 0x22, 0x11, 0x33, 0x22, 0x11}},
      {".fill 1, 8, -2",
       [](TestRun& r) { r.data->addFiller(1, 8, r.num(-2)); },
       {0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
      {".fill 0, 4, 7 writes nothing",
       [](TestRun& r) {
         // A repeat count of zero takes no room, so the 9 lands at offset 0.
         r.data->addFiller(0, 4, r.num(7));
         r.data->addExpression(1, r.num(9));
       },
       {9}},
      {"raw bytes unchanged",
       [](TestRun& r) {
         // The array is gone when this lambda returns, before the image is filled, so the case
         // relies on addRaw() keeping its own copy of the bytes.
         const uint8_t raw[] = {0xE5, 0x8E, 0x26};
         r.data->addRaw(raw, 3);
       },
       {0xE5, 0x8E, 0x26}},
      {"padding with the fill value",
       [](TestRun& r) {
         r.data->addExpression(1, r.num(1));
         // One byte is in place, so reaching offset 4 takes three bytes of padding.
         r.data->setAlignment(4, 0, r.num(0x90));
         r.data->addExpression(1, r.num(2));
       },
       {1, 0x90, 0x90, 0x90, 2}},
      {"padding takes the low byte of the fill value",
       [](TestRun& r) {
         r.data->addExpression(1, r.num(1));
         // Offset 1 needs one padding byte to reach 2, and of 0x1234 only 0x34 fits in it.
         r.data->setAlignment(2, 0, r.num(0x1234));
         r.data->addExpression(1, r.num(2));
       },
       {1, 0x34, 2}},
      {"padding without a fill value is zero",
       [](TestRun& r) {
         r.data->addExpression(1, r.num(1));
         r.data->setAlignment(4, 0, nullptr);
         r.data->addExpression(1, r.num(2));
       },
       {1, 0, 0, 0, 2}},
      {"items of all kinds stay in step",
       [](TestRun& r) {
         r.data->addString(1, "x");
         // Follows a one-byte string, so this two-byte value starts at offset 1: items are packed
         // without alignment of their own. The filler is then at 3 and the last value at 4, and an
         // error in the length of any item would shift those behind it.
         r.data->addExpression(2, r.num(0x0102));
         r.data->addFiller(1, 1, r.num(0xAA));
         r.data->addExpression(2, r.num(0x0304));
       },
       {'x', 2, 1, 0xAA, 4, 3}},
  };
  for (const ImageCase& c : cases)
    EXPECT_EQ(fillData(c), c.expected) << c.what;
}

// A large filler is written in blocks of repeated units; the units must
// stay whole across the block boundaries.
TEST(DataImage, LargeFillerRepeatsWholeUnits) {
  TestRun run;
  const uint32_t repeat = 5000;
  // 5000 units of three bytes make 15000 bytes. Three does not divide a power of two, so blocks of
  // such a size would cut a unit at their end.
  run.data->addFiller(repeat, 3, run.num(0xABCDEF));
  // A marker behind the filler: it is found last only if the filler wrote exactly its own length.
  run.data->addExpression(1, run.num(0x5A));
  run.form();
  run.fillImages();
  const Bytes img = run.image(*run.data);
  ASSERT_EQ(img.size(), repeat * 3 + 1);
  // 0xABCDEF is stored as EF CD AB, so the position modulo three picks the expected byte. ASSERT
  // stops at the first mismatch instead of reporting thousands.
  for (size_t i = 0; i < repeat * 3; ++i)
    ASSERT_EQ(img[i], (Bytes{0xEF, 0xCD, 0xAB})[i % 3]) << "at " << i;
  EXPECT_EQ(img.back(), 0x5A);
}

// A minimal big-endian target that overrides no filling code, so the inherited code is what gets
// tested. The encoding is set in the constructor because TestRun reads it from the finished object
// to set the byte order of the section table.
class BigEndianArch : public Architecture {
public:
  explicit BigEndianArch(WordMap* words) : Architecture(words) {
    mCode = 0x8200;
    mEncoding = eBIG_ENDIAN;
    init();
  }
};

TEST(DataImage, BigEndianImageStoresMostSignificantFirst) {
  TestRun run([](WordMap* words) -> std::unique_ptr<Architecture> {
    return std::make_unique<BigEndianArch>(words);
  });
  // The byte order applies within each three-byte unit, not across the whole filler: 11 22 33
  // appears twice.
  run.data->addFiller(2, 3, run.num(0x112233));
  run.data->addExpression(4, run.num(0x01020304));
  run.form();
  run.fillImages();
  EXPECT_EQ(run.image(*run.data), (Bytes{0x11, 0x22, 0x33, 0x11, 0x22, 0x33, 1, 2, 3, 4}));
}

// Adds two sections to the five standard ones and checks which get an image. The absolute and
// common sections get none, which leaves five of seven.
TEST(SectionImageTable, OneImagePerSectionBssEmpty) {
  TestRun run;
  SectionPtr note = run.section(".note.x", SectionType::stNOTE, sfN);
  note->addExpression(4, run.num(7));
  SectionPtr debug = run.section(".debug_str", SectionType::stPROGBITS, sfS);
  debug->addString(1, std::string("d\0", 2));
  run.bss->addFiller(100, 1, nullptr);
  run.form();
  run.fillImages();
  const SecImageTab& images = *run.cu.secImgtab;
  EXPECT_EQ(images.get(run.abs->name()), nullptr);
  EXPECT_EQ(images.get(run.common->name()), nullptr);
  // .text, .data, .bss, then the others, in table order.
  ASSERT_EQ(images.size(), 5u);
  std::vector<std::string> names;
  for (const auto& image : images)
    names.push_back(image->name()->text());
  // The order matters as well as the set: the two added sections come after the standard ones, in
  // the order they were made.
  EXPECT_EQ(names, (std::vector<std::string>{".text", ".data", ".bss", ".note.x", ".debug_str"}));

  auto bss = images.get(run.bss->name());
  ASSERT_NE(bss, nullptr);
  // The section keeps its size of 100 while its image stays empty, so the size of a NOBITS section
  // must be taken from the section and not from the image.
  EXPECT_EQ(bss->getSize(), 0u);
  EXPECT_EQ(run.bss->size(), 100u);
  // Sections of other kinds are filled as data.
  EXPECT_EQ(run.image(*note), (Bytes{7, 0, 0, 0}));
  EXPECT_EQ(run.image(*debug), (Bytes{'d', 0}));
  auto img = images.get(note->name());
  EXPECT_EQ(img->type(), SectionType::stNOTE);
  EXPECT_EQ(img->getDataEncoding(), eLITTLE_ENDIAN);
}

// Which values get a relocation, against which name, and what the field
// holds (the addend).
struct RelocationCase {
  const char* what;
  uint32_t width;
  // Called when .data already holds eight bytes, so an address taken there is 8. It may add
  // sections and symbols to the run before it returns the value.
  std::function<ExpressionPtr(TestRun&)> value;
  const char* against; // null: no relocation
  // Not looked at when no relocation is expected.
  RellocationType type;
  Bytes field;
  bool referenced; // the symbol named by the relocation is marked
};

// Each case stores one value behind eight filler bytes, then compares the field, the relocation
// and the mark on the symbol it names. Every case has a run of its own, so symbols and relocations
// do not carry over.
TEST(DataImage, RelocationEntries) {
  const RelocationCase cases[] = {
      {"absolute number",
       4,
       [](TestRun& r) { return r.num(5); },
       nullptr,
       rtTRELLIVAX_NONE,
       {5, 0, 0, 0},
       false},
      {"label of .data at offset 8",
       4,
       [](TestRun& r) {
         r.label("lbl", *r.data);
         // This value is a number tied to a block of .data, not a reference to the label by name.
         // The relocation is therefore against the section, and the offset 8 goes into the field.
         return r.here(*r.data);
       },
       ".data",
       rtTRELLIVAX_32,
       {8, 0, 0, 0},
       false},
      {"label of another section in a short",
       2,
       [](TestRun& r) {
         SectionPtr ro = r.section(".rodata", SectionType::stPROGBITS, sfA);
         ro->addFiller(6, 1, nullptr);
         // Six filler bytes put this address at 6, which becomes the addend; the width of two
         // selects the 16-bit type.
         return r.here(*ro);
       },
       ".rodata",
       rtTRELLIVAX_16,
       {6, 0},
       false},
      {"undefined symbol plus 4",
       8,
       [](TestRun& r) {
         // With a null value the symbol stays undefined. There is no section to relocate against,
         // so its own name is used and the field holds just the offset 4.
         r.symbol("ext", nullptr, sbGLOBAL);
         return r.ref("ext", 4);
       },
       "ext",
       rtTRELLIVAX_64,
       {4, 0, 0, 0, 0, 0, 0, 0},
       true},
      {"common symbol",
       1,
       [](TestRun& r) {
         // The alignment 16 is stored as the symbol's value, but it is no address and must not
         // reach the field, which stays 0.
         r.commonSymbol("buf", 32, 16);
         return r.ref("buf");
       },
       "buf",
       rtTRELLIVAX_8,
       {0},
       true},
      {"weak symbol defined in .data",
       4,
       [](TestRun& r) {
         // The label lies at offset 8 of .data, yet the field holds 2 and not 10. A weak
         // definition can give way to another one at link time, so the reference has to keep the
         // name.
         r.label("w", *r.data, sbWEAK);
         return r.ref("w", 2);
       },
       "w",
       rtTRELLIVAX_32,
       {2, 0, 0, 0},
       true},
      {"symbol of a mergeable section",
       4,
       [](TestRun& r) {
         // A linker may merge equal entries of such a section and so move them, hence the
         // reference keeps the symbol's name instead of section plus offset.
         SectionPtr str =
             r.section(".rodata.str", SectionType::stPROGBITS, sfA | sfM | sfS, true, 1);
         r.label(".Lstr", *str);
         return r.ref(".Lstr");
       },
       ".Lstr",
       rtTRELLIVAX_32,
       {0, 0, 0, 0},
       true},
      {"symbol still symbolic in an ordinary section",
       4,
       [](TestRun& r) {
         SectionPtr ro = r.section(".rodata", SectionType::stPROGBITS, sfA);
         ro->addFiller(4, 1, nullptr);
         r.label("f", *ro, sbGLOBAL);
         return r.ref("f", 1);
       },
       ".rodata",
       rtTRELLIVAX_32,
       {1, 0, 0, 0},
       false},
  };
  for (const RelocationCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestRun run;
    // Puts the tested item at offset 8, so that a relocation offset left at zero is noticed.
    run.data->addFiller(8, 1, nullptr);
    // The value is made before addExpression() runs, so an address taken in .data is that of this
    // item and not of the byte behind it.
    run.data->addExpression(c.width, c.value(run));
    run.form();
    run.fillImages();
    const Bytes img = run.image(*run.data);
    ASSERT_EQ(img.size(), 8 + c.width);
    EXPECT_EQ(Bytes(img.begin() + 8, img.end()), c.field);
    const RellocationVector* rels = run.cu.reltab->get(run.data.get());
    // An absolute value must leave no vector at all for .data, not merely an empty one.
    if (!c.against) {
      EXPECT_EQ(rels, nullptr);
      continue;
    }
    ASSERT_NE(rels, nullptr);
    ASSERT_EQ(rels->size(), 1u);
    const Rellocation& rel = *rels->begin();
    EXPECT_EQ(rel.offset(), 8u);
    EXPECT_EQ(rel.symName()->text(), c.against);
    EXPECT_EQ(rel.type(), c.type);
    // Section names are found here too, because the fixture gives .data and .rodata a section
    // symbol.
    SymbolPtr named = run.cu.symtab->getExistingSymbol(rel.symName());
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->isReferenced(), c.referenced);
  }
}

// The four data widths each have a type. A width of three is fine for a filler but has no
// relocation type, and asking for one ends the program.
TEST(DataImage, RelocationTypeByWidth) {
  TestRun run;
  EXPECT_EQ(run.cu.arch->getRelocationType(1), rtTRELLIVAX_8);
  EXPECT_EQ(run.cu.arch->getRelocationType(2), rtTRELLIVAX_16);
  EXPECT_EQ(run.cu.arch->getRelocationType(4), rtTRELLIVAX_32);
  EXPECT_EQ(run.cu.arch->getRelocationType(8), rtTRELLIVAX_64);
  EXPECT_DEATH(run.cu.arch->getRelocationType(3), "invalid width for rellocation");
}

// Covers both sides of the 32-bit limit. Both runs stop at form(), so no image of that size is
// made.
TEST(SectionForming, SizeOf4GiBIsRefused) {
  {
    // 2^32 - 1 bytes is a size a section may have; only no object file can
    // hold it behind the ELF header with the section headers, which is said
    // of the object, not of the section.
    TestRun run;
    run.data->addFiller(UINT32_MAX, 1, nullptr);
    EXPECT_FALSE(run.cu.sectab->form(run.cu.messageList));
    std::ostringstream out;
    run.cu.messageList.print(out);
    // The total exceeds the filler by 332 bytes, which equals a 52-byte ELF header plus seven
    // section headers of 40 bytes.
    EXPECT_EQ(out.str(), "qx-as-j6: error: object file is too large: its sections and headers "
                         "take 4294967627 bytes, at most 4294967295 are supported\n");
  }
  TestRun run;
  SectionPtr big = run.section(".big", SectionType::stPROGBITS, sfA | sfW);
  big->addFiller(UINT32_MAX, 1, nullptr);
  // One byte more makes 4294967296, which would wrap to 0 in 32 bits, so the sum has to be kept
  // wider.
  big->addExpression(1, run.num(1));
  EXPECT_FALSE(run.cu.sectab->form(run.cu.messageList));
  // Only the section is reported; the object's size must not add a second error.
  EXPECT_EQ(run.cu.messageList.errorCount(), 1);
  std::ostringstream out;
  run.cu.messageList.print(out);
  EXPECT_EQ(out.str(), "qx-as-j6: error: section '.big' is too large: 4294967296 bytes, at most "
                       "4294967295 are supported\n");
}

} // namespace
