/*
 * Checks how a section turns what is added to it into placed bytes, and how sections are kept and
 * created. Contents go into data blocks, a new subsection or alignment request switches the
 * current block, and forming then gives the blocks their final offsets. Until that point a label
 * is known just by its address within its block, so the tests save such addresses or block
 * pointers first, form, and then compare. Later tests cover the limits on items and on the object
 * file, the section table with its listing, and the symbol that comes with a new section.
 */
#include "assemble_run.h"
#include "model_fixture.h"
#include "qxas_message_list.h"
#include "qxas_symbol.h"
#include "scoped_setting.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// The value matters only to the listing test, which expects such a byte printed as 0xAA.
std::vector<uint8_t> bytes(size_t count) { return std::vector<uint8_t>(count, 0xAA); }

class Forming : public ModelFixture, public testing::Test {};

TEST_F(Forming, EmptySectionHasSizeZero) {
  // Nothing was added, yet the section already owns one block, so code that asks for the current
  // block has one from the start.
  data->form();
  EXPECT_EQ(data->size(), 0u);
  auto it = data->cbegin();
  ASSERT_NE(it, data->cend());
  EXPECT_EQ(it->offset(), 0u);
  EXPECT_EQ(it->alignedOffset(), 0u);
  EXPECT_EQ(++it, data->cend());
}

TEST_F(Forming, SubsectionsInAscendingNumber) {
  // Subsection 2 is filled before subsection 0, so creation order and final order differ.
  data->setSubsection(2);
  data->addRaw(bytes(1));
  DataBlock* sub2 = data->currentDataBlock();
  // Taken after one byte, so it is 1, counted from the start of the block and not of the section.
  const uint64_t label = sub2->assemblingAddress();
  data->addRaw(bytes(3));
  data->setSubsection(0);
  data->addRaw(bytes(2));
  DataBlock* sub0 = data->currentDataBlock();
  data->form();

  EXPECT_EQ(sub0->alignedOffset(), 0u);
  EXPECT_EQ(sub0->size(), 2u);
  EXPECT_EQ(sub2->alignedOffset(), 2u);
  EXPECT_EQ(label, 1u);
  // Subsection 0 takes bytes 0 and 1, so the block starts at 2 and the label in it ends up at 2 +
  // 1 = 3.
  EXPECT_EQ(sub2->offsetForAssemblingAddress(label), 3);
  EXPECT_EQ(data->size(), 6u);
}

TEST_F(Forming, ReturningToASubsectionContinuesInItsLastBlock) {
  data->setSubsection(1);
  DataBlock* first = data->currentDataBlock();
  // An alignment request opens a new block, which leaves subsection 1 with two of them.
  data->setAlignment(8, 0, nullptr);
  DataBlock* aligned = data->currentDataBlock();
  data->setSubsection(0);
  data->setSubsection(1);
  // Going back to the first block would put new contents ahead of those already in the aligned
  // one.
  EXPECT_NE(data->currentDataBlock(), first);
  EXPECT_EQ(data->currentDataBlock(), aligned);
  EXPECT_EQ(data->currentSubsection(), 1u);
}

TEST_F(Forming, IterationVisitsBlocksBySubsectionThenCreation) {
  // The subsections are opened as 5, 0, 3, and two of them get a second block, so neither creation
  // order nor number alone gives the expected sequence.
  data->setSubsection(5);
  DataBlock* s5a = data->currentDataBlock();
  data->setAlignment(4, 0, nullptr);
  DataBlock* s5b = data->currentDataBlock();
  data->setSubsection(0);
  DataBlock* s0a = data->currentDataBlock();
  data->setAlignment(2, 0, nullptr);
  DataBlock* s0b = data->currentDataBlock();
  data->setSubsection(3);
  DataBlock* s3 = data->currentDataBlock();

  std::vector<DataBlock*> seen;
  for (auto it = data->cbegin(); it != data->cend(); ++it)
    seen.push_back(&*it);
  // The blocks are compared by address. No form() came before, so the iteration order does not
  // depend on it.
  EXPECT_EQ(seen, (std::vector<DataBlock*>{s0a, s0b, s3, s5a, s5b}));
}

// One alignment request made after `before` bytes. A maxSkip of 0 sets no limit: 5 bytes aligned
// to 8 are then padded by 3.
struct AlignCase {
  size_t before;
  uint32_t align, maxSkip;
  uint64_t itemsAt; // section offset of the aligned block's first item
};

class Alignment : public ModelFixture, public testing::TestWithParam<AlignCase> {};

TEST_P(Alignment, PadsUnlessTheSkipIsTooLarge) {
  const AlignCase& c = GetParam();
  data->addRaw(bytes(c.before));
  // The request applies to the block it opens, so the padding is counted there and the block
  // before keeps its size.
  data->setAlignment(c.align, c.maxSkip, nullptr);
  DataBlock* block = data->currentDataBlock();
  data->addRaw(bytes(1));
  data->form();

  // offset() is where the padding starts and alignedOffset() where the items start. For {5, 8, 0,
  // 8} these are 5 and 8, with 3 bytes of padding, a block size of 4 and a section size of 9.
  EXPECT_EQ(block->offset(), c.before);
  EXPECT_EQ(block->alignedOffset(), c.itemsAt);
  EXPECT_EQ(block->byteCountForAlignment(), c.itemsAt - c.before);
  EXPECT_EQ(block->size(), c.itemsAt - c.before + 1);
  // Address 0 of a block means its first item, so a label there lands behind the padding.
  EXPECT_EQ(block->offsetForAssemblingAddress(0), static_cast<int64_t>(c.itemsAt));
  EXPECT_EQ(data->size(), c.itemsAt + 1);
}

// The limit is inclusive: from 3 to 4 takes one byte and a maxSkip of 1 allows it, while from 1 to
// 4 takes three and a maxSkip of 2 drops the padding altogether. Alignments 0 and 1 add nothing.
// The last case gives offsets above the signed 32-bit range.
INSTANTIATE_TEST_SUITE_P(Blocks, Alignment,
                         testing::Values(AlignCase{5, 8, 0, 8}, AlignCase{5, 8, 2, 5},
                                         AlignCase{16, 8, 0, 16}, AlignCase{3, 4, 1, 4},
                                         AlignCase{3, 4, 0, 4}, AlignCase{1, 4, 2, 1},
                                         AlignCase{1, 4, 3, 4}, AlignCase{3, 1, 0, 3},
                                         AlignCase{3, 0, 0, 3},
                                         AlignCase{1, 0x80000000u, 0, 0x80000000u}));

TEST_F(Forming, MinAlignIsTheLargestRequest) {
  // 0 stands for no request so far. The smaller request that follows 16 must not lower the result.
  EXPECT_EQ(text->minAlign(), 0u);
  text->setAlignment(16, 0, nullptr);
  text->setAlignment(4, 0, nullptr);
  EXPECT_EQ(text->minAlign(), 16u);
}

TEST_F(Forming, AddressesOutsideTheBlock) {
  data->addRaw(bytes(3));
  data->setAlignment(8, 0, nullptr);
  DataBlock* block = data->currentDataBlock();
  data->addRaw(bytes(4));
  // Signed, because the test also goes below the start of the block.
  const int64_t label = static_cast<int64_t>(block->assemblingAddress()); // 4
  data->form();
  // The mapping only adds the aligned offset, 8, and does not clamp to the block: 104 becomes 112,
  // and -10 becomes -2.
  EXPECT_EQ(block->offsetForAssemblingAddress(label + 100), 8 + 4 + 100);
  EXPECT_EQ(block->offsetForAssemblingAddress(-10), -2);
}

TEST_F(Forming, SectabFormsEverySection) {
  text->addRaw(bytes(4));
  sectab.form();
  // The empty sections and the absolute one have to be formed too, not just .text, which has
  // contents.
  for (auto it = sectab.cbegin(); it != sectab.cend(); ++it)
    EXPECT_TRUE(it->isFormed()) << it->strName();
  EXPECT_EQ(text->size(), 4u);
  EXPECT_EQ(abs->size(), 0u);
}

// The object file holds the ELF header, the contents of every section that
// has any, and a header per section besides the null one and those of
// ".strtab", ".symtab" and ".shstrtab": when these alone pass 4 GiB, forming
// says so, although each section fits. Uninitialised contents take no room.
// Here: 52 + 40 * (4 + 3) = 332 bytes besides the contents of .text and .data.
TEST(ObjectSize, ContentsAndHeadersMustStayWithinFourGigabytes) {
  registerFile("sizes.s"); // and file 0, the tool, which the messages name
  struct Table : ModelFixture {
    // Each case builds its own sections, as a section's size grows with every filler. The 3 GiB in
    // .bss would push both cases over the limit if they were counted.
    Table(uint32_t dataBytes) {
      SectionPtr bss = sectab.add(words.get(".bss"), SectionType::stNOBITS, sfA | sfW, 0);
      bss->addFiller(0xC0000000u, 1, nullptr);
      text->addFiller(0x80000000u, 1, nullptr);
      data->addFiller(dataBytes, 1, nullptr);
    }
    using ModelFixture::sectab;
  };
  // The first case adds up to exactly 4294967295 bytes: 332 of headers, 2147483648 in .text and
  // 2147483315 in .data. The second has one more.
  const struct {
    const char* what;
    uint32_t dataBytes;
    const char* expected;
  } cases[] = {
      {"just fits", 4294967295u - 332 - 0x80000000u, ""},
      {"one byte more", 4294967296u - 332 - 0x80000000u,
       "qx-as-j6: error: object file is too large: its sections and headers take 4294967296 "
       "bytes, at most 4294967295 are supported\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Table table(c.dataBytes);
    MessageList messages;
    // form() must return true exactly when no message is expected.
    EXPECT_EQ(table.sectab.form(messages), *c.expected == '\0');
    std::ostringstream out;
    messages.print(out);
    EXPECT_EQ(out.str(), c.expected);
  }
}

// An item holds at most so much (2^32 - 1 values or bytes; 24 here): a
// block starts a new item before the last one would hold more, and cuts a
// string or a run of bytes longer than an item holds, losing nothing and
// keeping the order.
TEST_F(Forming, ItemsAreCutAtTheirLimit) {
  const uint64_t limit = 24;
  // The limit is reached through the class and not through a block, so it has to be lowered before
  // anything is added here.
  ScopedSetting<DataBlock::ItemConfig> small(DataBlock::itemConfig(), DataBlock::ItemConfig{limit});
  DataBlock* block = data->currentDataBlock();
  std::string chars;
  // The lengths fall on both sides of the limit: short strings that can share an item, middling
  // ones that may not fit behind another, and one of 60 characters that no single item can hold.
  const std::string strings[] = {"ab",
                                 "cdefghij",
                                 std::string(13, 'k'),
                                 std::string(9, 'l'),
                                 std::string(60, 'm'),
                                 std::string(13, 'n'),
                                 ""};
  for (size_t i = 0; i < std::size(strings); ++i) {
    // Strings at even indexes get a terminating NUL, which counts as a character of its own, so
    // even the empty one contributes a byte.
    const bool terminate = i % 2 == 0;
    block->addString(1, strings[i], terminate);
    chars += strings[i] + (terminate ? std::string(1, '\0') : "");
  }
  std::vector<uint8_t> raw;
  for (int i = 0; i < 30; ++i) {
    // Every seventh piece has 40 bytes and must be cut, while those of 3 bytes share items. Each
    // piece repeats its own index, so lost or swapped bytes show up in the comparison.
    const std::vector<uint8_t> piece(i % 7 == 6 ? 40 : 3, static_cast<uint8_t>(i));
    block->addRaw(piece);
    raw.insert(raw.end(), piece.begin(), piece.end());
  }
  // For constants the limit counts values, not bytes: 60 values make items of 24, 24 and 12,
  // although they take 120 bytes.
  for (int i = 0; i < 60; ++i)
    block->addConstant(2, i, cvDECIMAL);
  // The address counts contents alone, however they are split: 109 characters, 238 raw bytes and
  // 120 bytes of constants make 467.
  EXPECT_EQ(block->assemblingAddress(), chars.size() + raw.size() + 2 * 60);

  std::string gotChars;
  std::vector<uint8_t> gotRaw;
  std::vector<int64_t> gotValues;
  size_t items[3] = {0, 0, 0};
  // Puts the contents together again from the items in block order, counting the items of each
  // kind on the way.
  for (const DataPtr& item : *block) {
    // The kind decides which class the item is cast to, so an unexpected kind has to fail the test
    // instead of being cast.
    switch (item->kind()) {
    case dkSTRING: {
      const auto& s = static_cast<const StringData&>(*item);
      ++items[0];
      // The strings end to end, each after the byte of its length.
      EXPECT_LE(s.size() + s.count(), limit);
      for (const std::string_view text : s)
        gotChars += text;
      break;
    }
    case dkRAW:
      ++items[1];
      EXPECT_LE(item->size(), limit);
      gotRaw.insert(gotRaw.end(), static_cast<const RawData&>(*item).begin(),
                    static_cast<const RawData&>(*item).end());
      break;
    case dkEXPRESSION:
      ++items[2];
      EXPECT_LE(static_cast<const ExpressionData&>(*item).count(), limit);
      for (const ExpressionData::Value& value : static_cast<const ExpressionData&>(*item))
        gotValues.push_back(value.constant());
      break;
    default:
      ADD_FAILURE() << "an item of kind " << int(item->kind());
    }
  }
  EXPECT_EQ(gotChars, chars);
  EXPECT_EQ(gotRaw, raw);
  ASSERT_EQ(gotValues.size(), 60u);
  for (int i = 0; i < 60; ++i)
    EXPECT_EQ(gotValues[size_t(i)], i);
  // A string that does not fit the last item starts one (the 'k', the 'l',
  // the 'n' and the last, empty one); only the 61 characters of the 'm' are
  // cut, into five. Bytes fill each item up.
  EXPECT_EQ(items[0], 10u);
  // Rounded up: 238 bytes at 24 to an item fill nine items and leave 22 bytes for a tenth.
  EXPECT_EQ(items[1], (raw.size() + limit - 1) / limit);
  EXPECT_EQ(items[2], 3u);
}

// Cut items give the same object as whole ones.
TEST(ItemLimit, CutItemsAssembleTheSame) {
  TempFiles files;
  std::string source = ".data\nL0:\n";
  // Strings with and without a terminating NUL alternate, so that the neighbours an item collects
  // are not all of one sort.
  for (int i = 0; i < 40; ++i)
    source += ".ascii \"line " + std::to_string(i) + " of the strings\"\n.asciz \"\\101\"\n";
  // The .uleb128 values grow from one encoded byte to three, so offsets depend on the values. The
  // .long lines mix an address with a plain constant.
  for (int i = 0; i < 40; ++i)
    source += ".uleb128 " + std::to_string(1000 * i) + ", 7\n.long L0 + " + std::to_string(i) +
              ", " + std::to_string(i) + "\n";
  const std::string path = files.write("items.s", source);
  const std::string output = files.write("items.o", "");
  // This run has to come before the limit is lowered, since it is the reference. Both runs use the
  // same paths, which leaves the limit as their only difference.
  const RunResult whole = AssembleRun(path, output);
  ASSERT_EQ(whole.errors, 0) << whole.messages;
  ScopedSetting<DataBlock::ItemConfig> small(DataBlock::itemConfig(), DataBlock::ItemConfig{16});
  const RunResult cut = AssembleRun(path, output);
  EXPECT_EQ(cut.errors, 0) << cut.messages;
  EXPECT_EQ(cut.object, whole.object);
}

TEST(SectionKinds, PredicatesFollowTypeAndFlags) {
  WordMap words;
  // Text must be executable and not writable. Allocated PROGBITS contents without sfE count as
  // data even when read-only, and .bss needs sfW as well as NOBITS. Some combinations belong to no
  // group, so the three predicates do not cover every section.
  const struct {
    SectionType type;
    SectionFlag flags;
    bool text, data, bss;
  } cases[] = {
      {SectionType::stPROGBITS, sfA | sfE, true, false, false},
      {SectionType::stPROGBITS, sfA | sfE | sfW, false, false, false},
      {SectionType::stPROGBITS, sfA | sfW, false, true, false},
      {SectionType::stPROGBITS, sfA | sfM | sfS, false, true, false},
      {SectionType::stPROGBITS, sfN, false, false, false}, // a debug section
      {SectionType::stNOBITS, sfA | sfW, false, false, true},
      {SectionType::stNOBITS, sfA, false, false, false},
  };
  for (const auto& c : cases) {
    Section s(words.get("s"), c.type, c.flags, 0);
    EXPECT_EQ(s.isText(), c.text) << c.flags;
    EXPECT_EQ(s.isData(), c.data) << c.flags;
    EXPECT_EQ(s.isBss(), c.bss) << c.flags;
    EXPECT_FALSE(s.isAbs());
  }
  EXPECT_TRUE(Section(words.get("*ABS*"), SectionType::stABS, sfN, 0).isAbs());
  EXPECT_TRUE(Section(words.get("*COMMON*"), SectionType::stCOMMON, sfN, 0).isCommon());
}

// The section table

TEST(SectionTable, IteratesInOrderOfAddition) {
  WordMap words;
  // Interned in the opposite order of addition.
  WordPtr z = words.get("z"), m = words.get("m"), a = words.get("a");
  // The order of addition, a, z, m, is neither alphabetical nor the order of interning, nor its
  // reverse.
  Sectab table;
  EXPECT_EQ(table.cbegin(), table.cend());
  table.add(a, SectionType::stPROGBITS, sfA, 0);
  table.add(z, SectionType::stPROGBITS, sfA, 0);
  table.add(m, SectionType::stPROGBITS, sfA, 0);
  std::string order;
  for (const Section& s : table)
    order += s.strName();
  EXPECT_EQ(order, "azm");
  EXPECT_EQ(table.get(z)->name(), z);
  // Looking up an unknown name gives null and adds nothing, as the size of 3 confirms.
  EXPECT_EQ(table.get(words.get("none")), nullptr);
  EXPECT_EQ(table.size(), 3u);
}

class SectionListing : public ModelFixture, public testing::Test {};

TEST_F(SectionListing, PrintsEverySectionButThePseudoSections) {
  sectab.add(words.get("*COMMON*"), SectionType::stCOMMON, sfN, 0);
  SectionPtr strings =
      sectab.add(words.get(".rodata.str"), SectionType::stPROGBITS, sfA | sfM | sfS, 1);
  // Gives the absolute section contents, so that its absence from the listing is not just due to
  // being empty.
  abs->addExpression(4, expr(num(99)));
  data->addExpression(4, expr(num(1, cvHEXADECIMAL)));
  data->addRaw(bytes(1));
  // Five bytes come before, so the next item moves to offset 8. The listing shows the gap only
  // through the jump in offsets.
  data->setAlignment(4, 0, nullptr);
  data->addExpression(2, expr(sym("x", 2)));
  // The explicit length keeps the NUL in the string, and the listing prints it as it is.
  strings->addString(1, std::string("hi\0", 3));
  sectab.form();

  const std::string expected = ".text (flags: \"ax\", type: @progbits, entsize: 0)\n"
                               "\n"
                               ".data (flags: \"aw\", type: @progbits, entsize: 0)\n"
                               "00000000: 0x1\n"
                               "00000004: 0xAA \n"
                               "00000008: x+2\n"
                               "\n"
                               ".rodata.str (flags: \"aMS\", type: @progbits, entsize: 1)\n"
                               "00000000: hi" +
                               std::string(1, '\0') + "\n\n";
  EXPECT_EQ(printed(sectab), expected);
}

// AddSection

class SectionCreation : public ModelFixture, public testing::Test {
protected:
  // A label defined at `line` of `file`.
  void defineLabel(const char* name, uint32_t file, uint32_t line) {
    // Gives the symbol a value at offset 0 of the current .text block. The location stored with
    // that value is what a later conflict message quotes.
    SymbolPtr label = symtab.getSymbol(words.get(name));
    Location where(line, file, line, 1);
    label->setValue(std::make_unique<Expression>(
        where, MakeENode<ENNode>(where, 0, cvHEXADECIMAL, text->currentDataBlock())));
    label->setIsConstant(true);
  }
  // Passes the fixture's symbol table along, so a clash of names makes this return null.
  SectionPtr add(const char* name, const Location& where) {
    return AddSection(sectab, &symtab, messages, where, words.get(name), SectionType::stPROGBITS,
                      sfA | sfW, 0);
  }
  std::string messageText() const {
    std::ostringstream out;
    messages.print(out);
    return out.str();
  }

  Symtab symtab;
  MessageList messages;
  // Locations refer to files by these numbers, and messages turn them back into the names.
  const uint32_t mainFile = registerFile("main.s");
  const uint32_t incFile = registerFile("inc.s");
};

TEST_F(SectionCreation, MakesALocalSectionSymbolAtOffsetZero) {
  const Location where(10, mainFile, 10, 3);
  SectionPtr section = add(".x", where);
  ASSERT_TRUE(section);
  // The table must hand out the very section that was returned, not an equal one.
  EXPECT_EQ(sectab.get(words.get(".x")), section);

  SymbolPtr symbol = symtab.getExistingSymbol(words.get(".x"));
  ASSERT_TRUE(symbol);
  EXPECT_TRUE(symbol->isConstant());
  EXPECT_EQ(symbol->type(), SymbolType::stSECTION);
  EXPECT_EQ(symbol->bind(), sbLOCAL);
  ASSERT_TRUE(symbol->value());
  // The symbol's value carries the location of the directive that made the section.
  EXPECT_EQ(symbol->value()->location().line, 10u);
  ASSERT_TRUE(symbol->value()->eNode()->isNumber());
  const auto& node = static_cast<const ENNode&>(*symbol->value()->eNode());
  EXPECT_EQ(node.value(), 0);
  EXPECT_EQ(node.view(), cvHEXADECIMAL);
  // The value is tied to the section's first block, which is what makes it the start of the
  // section.
  EXPECT_EQ(node.dataBlock(), &*section->cbegin());
  EXPECT_EQ(messages.errorCount(), 0);
}

TEST_F(SectionCreation, ALabelOfAnotherNameIsNoConflict) {
  // The dot is part of the name, so "x" and ".x" are different symbols.
  defineLabel("x", mainFile, 2);
  EXPECT_TRUE(add(".x", Location(5, mainFile, 5, 1)));
  EXPECT_EQ(messages.errorCount(), 0);
}

TEST_F(SectionCreation, AnUndefinedSymbolBecomesTheSectionSymbol) {
  symtab.getSymbol(words.get(".y")); // referenced before, never defined
  ASSERT_TRUE(add(".y", Location(5, mainFile, 5, 1)));
  // Index 0 means the section's value filled the first slot of the existing symbol instead of
  // adding a second definition.
  EXPECT_EQ(symtab.getExistingSymbol(words.get(".y"))->valueIndex(), 0u);
  EXPECT_TRUE(symtab.getExistingSymbol(words.get(".y"))->value());
}

TEST_F(SectionCreation, ADefinedSymbolOfTheSameNameIsAnError) {
  defineLabel(".x", mainFile, 3);
  defineLabel(".y", incFile, 7);
  // The file of the earlier definition is named only when it differs from that of the new one,
  // hence one label in each file.
  const struct {
    const char* name;
    const char* expected;
  } cases[] = {
      {".x", "main.s:9:8: error: failed to add section symbol: symbol '.x' is already "
             "defined at line 3\n"},
      {".y", "main.s:9:8: error: failed to add section symbol: symbol '.y' is already "
             "defined at line 7 in inc.s\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case compares the whole message text, so messages of the case before must be gone.
    messages = MessageList();
    SymbolPtr label = symtab.getExistingSymbol(words.get(c.name));
    // Comparing this pointer afterwards shows that the old definition was kept and not replaced by
    // an equal one.
    Expression* before = label->value();

    EXPECT_EQ(add(c.name, Location(9, mainFile, 9, 8)), nullptr);
    // A refused section must not stay behind in the table, where a later lookup would find it
    // without its symbol.
    EXPECT_EQ(sectab.get(words.get(c.name)), nullptr);
    EXPECT_EQ(messageText(), c.expected);
    EXPECT_EQ(label->value(), before);
    EXPECT_EQ(label->valueIndex(), 0u);
    EXPECT_EQ(label->type(), SymbolType::stNONE);
  }
}

TEST_F(SectionCreation, WithoutASymbolTableNoSymbolIsMade) {
  // A table of its own, with null for the symbol table. The fixture's symbol table must stay
  // empty.
  Sectab table;
  SectionPtr section = AddSection(table, nullptr, messages, Location(), words.get("*COMMON*"),
                                  SectionType::stCOMMON, sfN, 0);
  ASSERT_TRUE(section);
  EXPECT_TRUE(section->isCommon());
  EXPECT_EQ(symtab.getExistingSymbol(words.get("*COMMON*")), nullptr);
  EXPECT_EQ(symtab.size(), 0u);
}

} // namespace
