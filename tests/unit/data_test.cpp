#include "model_fixture.h"

#include <gtest/gtest.h>

#include <iomanip>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

class ItemPrint : public ModelFixture, public testing::Test {
protected:
  std::string printedAt(const Data& item, uint64_t offset) {
    std::ostringstream out;
    item.print(out, offset);
    return out.str();
  }
};

TEST_F(ItemPrint, ExpressionsAdvanceByTheWidth) {
  ExpressionData item(4);
  item.addExpression(expr(num(1)));
  item.addExpression(expr(op('+', sym("x"), num(255, cvHEXADECIMAL))));
  EXPECT_EQ(item.size(), 8u);
  EXPECT_EQ(printedAt(item, 16), "00000010: 1\n"
                                 "00000014: x+0xff\n");
}

// A value is kept in eight bytes: a number of up to 60 bits with its view in
// the value itself, a wider one apart. Both come back whole, in every view,
// beside expressions, and an item holding all kinds is freed whole (the
// sanitized build sees a leak or a double free).
TEST_F(ItemPrint, ValuesOfEveryRangeComeBackWhole) {
  const int64_t limit = int64_t(1) << 59;
  const struct {
    int64_t value;
    ConstantView view;
  } cases[] = {
      {0, cvDECIMAL},           {-1, cvDECIMAL},          {limit - 1, cvHEXADECIMAL},
      {-limit, cvOCTAL},        {limit, cvBINARY},        {-limit - 1, cvDECIMAL},
      {INT64_MAX, cvHEXADECIMAL}, {INT64_MIN, cvDECIMAL}, {65, cvLITERAL},
      {-0x7654321012345678, cvOCTAL},
  };
  ExpressionData item(8);
  for (const auto& c : cases) {
    item.addConstant(c.value, c.view);
    item.addExpression(expr(sym("x")));
  }
  // An expression that is a plain integer goes in as one.
  item.addExpression(expr(num(INT64_MIN, cvHEXADECIMAL)));
  ASSERT_EQ(item.count(), 2 * std::size(cases) + 1);
  auto value = item.begin();
  ExpressionPtr scratch;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_TRUE(value->isConstant());
    EXPECT_EQ(value->operand(scratch), nullptr);
    EXPECT_EQ(value->constant(), c.value);
    EXPECT_EQ(value->view(), c.view);
    ++value;
    EXPECT_FALSE(value->isConstant());
    // Kept packed: the operand comes back as a copy.
    EXPECT_NE(value->packed(), nullptr);
    const Expression* operand = value->operand(scratch);
    ASSERT_NE(operand, nullptr);
    EXPECT_EQ(operand, scratch.get());
    EXPECT_EQ(operand->asString(), "x");
    ++value;
  }
  EXPECT_TRUE(value->isConstant());
  EXPECT_EQ(value->constant(), INT64_MIN);
  EXPECT_EQ(value->view(), cvHEXADECIMAL);
}

TEST_F(ItemPrint, StringsAdvanceByWidthTimesLength) {
  const struct {
    uint32_t width;
    uint64_t size;
    const char* expected;
  } cases[] = {{1, 5, "00000000: ab\n00000002: cde\n"}, {2, 10, "00000000: ab\n00000004: cde\n"}};
  for (const auto& c : cases) {
    StringData item(c.width);
    item.addString("ab");
    item.addString("cde");
    EXPECT_EQ(item.size(), c.size);
    EXPECT_EQ(printedAt(item, 0), c.expected);
  }
}

TEST_F(ItemPrint, RawBytesSixteenToALine) {
  ByteStore store;
  RawData item;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 17; ++i)
    bytes.push_back(static_cast<uint8_t>(i * 15));
  item.addRaw(store, bytes);
  EXPECT_EQ(item.size(), 17u);
  EXPECT_EQ(printedAt(item, 0x20),
            "00000020: 0x00 0x0F 0x1E 0x2D 0x3C 0x4B 0x5A 0x69 0x78 0x87 0x96 0xA5 0xB4 0xC3 "
            "0xD2 0xE1 \n"
            "00000030: 0xF0 \n");
  EXPECT_EQ(printedAt(RawData(), 0), "");
}

// Items keep their strings and bytes end to end in one block that grows as
// they come: every string (empty, with a terminator, with a length that
// takes one or two bytes to note, with zero bytes inside) and every byte
// comes back in order, across every growth of the block.
TEST_F(ItemPrint, StringsAndBytesComeBackWhole) {
  StringData strings(2);
  std::vector<std::string> expected;
  uint64_t characters = 0;
  const size_t lengths[] = {0, 1, 15, 16, 127, 128, 300, 3, 0, 1000, 2};
  for (size_t i = 0; i < std::size(lengths); ++i) {
    std::string text(lengths[i], static_cast<char>('a' + i));
    if (text.size() > 2)
      text[1] = '\0';
    const bool terminate = i % 2 == 1;
    strings.addString(text, terminate);
    expected.push_back(terminate ? text + '\0' : text);
    characters += expected.back().size();
  }
  EXPECT_EQ(strings.count(), expected.size());
  EXPECT_EQ(strings.size(), 2 * characters);
  std::vector<std::string> got;
  for (const std::string_view text : strings)
    got.emplace_back(text);
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(StringData(1).begin() == StringData(1).end());

  ByteStore store;
  RawData raw;
  std::vector<uint8_t> bytes;
  for (int i = 0; i < 400; ++i) {
    const uint8_t chunk[3] = {uint8_t(i), uint8_t(i >> 8), uint8_t(0xA5)};
    const size_t count = 1 + i % 3;
    raw.addRaw(store, chunk, count);
    bytes.insert(bytes.end(), chunk, chunk + count);
  }
  raw.addRaw(store, nullptr, 0);
  EXPECT_EQ(raw.size(), bytes.size());
  EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.end()), bytes);
}

// Raw items of one store grow in place while theirs are the last bytes
// handed out and move otherwise; bytes given back free their chunk once
// nothing in it is held, and freed memory is handed out again. Through any
// mix of these every byte of every item still held comes back whole, and
// once the store is sealed and every item has given its bytes back, on
// several threads at once, the store holds no chunk.
struct GrowthCase {
  const char* name;
  size_t items;
  size_t rounds;
  size_t (*count)(size_t round, size_t item); // bytes appended to an item
};

class ByteStoreGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(ByteStoreGrowth, BytesComeBackWholeAndChunksGoBack) {
  const GrowthCase& c = GetParam();
  ByteStore store;
  std::vector<std::unique_ptr<RawData>> items;
  std::vector<std::vector<uint8_t>> expected(c.items);
  for (size_t i = 0; i < c.items; ++i)
    items.push_back(std::make_unique<RawData>());
  auto check = [&](const char* when) {
    for (size_t i = 0; i < c.items; ++i)
      ASSERT_EQ(std::vector<uint8_t>(items[i]->begin(), items[i]->end()), expected[i])
          << c.name << ", item " << i << ", " << when;
  };
  for (size_t round = 0; round < c.rounds; ++round) {
    if (round == c.rounds / 2) {
      check("halfway");
      // Every other item gives its bytes back and a fresh one takes its
      // place: its chunks may be freed and their memory handed out again.
      for (size_t i = 1; i < c.items; i += 2) {
        items[i]->releaseBytes(store);
        EXPECT_EQ(items[i]->size(), expected[i].size()) << "a released item keeps its size";
        items[i] = std::make_unique<RawData>();
        expected[i].clear();
      }
    }
    for (size_t i = 0; i < c.items; ++i) {
      uint8_t bytes[4096];
      const size_t count = c.count(round, i);
      ASSERT_LE(count, sizeof bytes);
      for (size_t k = 0; k < count; ++k)
        bytes[k] = static_cast<uint8_t>((expected[i].size() + k) * 7 + i * 31 + 1);
      items[i]->addRaw(store, bytes, count);
      expected[i].insert(expected[i].end(), bytes, bytes + count);
    }
  }
  check("at the end");
  EXPECT_GT(store.chunkCount(), 0u);
  store.seal();
  std::vector<std::thread> threads;
  for (size_t t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      for (size_t i = t; i < c.items; i += 2)
        items[i]->releaseBytes(store);
    });
  for (std::thread& thread : threads)
    thread.join();
  EXPECT_EQ(store.chunkCount(), 0u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, ByteStoreGrowth,
    testing::Values(
        // One item, through many chunks and past the largest chunk size.
        GrowthCase{"one item", 1, 40000, [](size_t r, size_t) { return 1 + r % 8; }},
        // Several items in turn: only the last one grows in place, the
        // others move at every append.
        GrowthCase{"in turn", 4, 3000, [](size_t r, size_t i) { return 1 + (r + i) % 3; }},
        // A large run beside a small one: the large one outgrows every
        // chunk and gets one of its own, again and again.
        GrowthCase{"large beside small", 2, 300,
                   [](size_t r, size_t i) { return i == 0 ? 1000 + r % 3000 : size_t(5); }},
        // Nothing at all in some rounds, and runs ending exactly on chunk
        // sizes in others.
        GrowthCase{"empty and round", 3, 600,
                   [](size_t r, size_t i) {
                     return r % 5 == 0 ? size_t(0) : size_t(1) << ((r + i) % 12);
                   }}),
    [](const testing::TestParamInfo<GrowthCase>& info) {
      std::string name = info.param.name;
      for (char& ch : name)
        if (ch == ' ')
          ch = '_';
      return name;
    });

TEST_F(ItemPrint, FillerOnOneLine) {
  FillerData zero(3, 2, nullptr);
  EXPECT_EQ(zero.size(), 6u);
  EXPECT_EQ(printedAt(zero, 0x1A), "0000001A: <FILLING: repeat: 3; size: 2; fill: 0> \n");
  FillerData filled(12, 1, expr(num(0x41, cvHEXADECIMAL)));
  EXPECT_EQ(printedAt(filled, 0), "00000000: <FILLING: repeat: 12; size: 1; fill: 0x41> \n");
}

TEST_F(ItemPrint, LargeFillerSizeDoesNotWrap) {
  FillerData big(0xFFFFFFFFu, 4, nullptr);
  EXPECT_EQ(big.size(), 0x3FFFFFFFCull);
}

TEST_F(ItemPrint, CompleteTakesTenBlanksAndNoBytes) {
  WordPtr add = words.get("add_l"), complete = words.get("complete");
  CommandData item;
  item.addCommand(std::make_unique<ArchCommand>(at(), add, 4, 0));
  item.addCommand(std::make_unique<ArchCommand>(at(), complete, 0, 1));
  item.addCommand(std::make_unique<ArchCommand>(at(), add, 4, 0));
  EXPECT_EQ(item.size(), 8u);
  EXPECT_EQ(printedAt(item, 0x100), "00000100: add_l \n"
                                    "          complete \n"
                                    "00000104: add_l \n");
}

TEST_F(ItemPrint, LeavesTheStreamInUpperCaseHexadecimal) {
  ExpressionData item(1);
  item.addExpression(expr(num(7)));
  std::ostringstream out;
  item.print(out, 0);
  out << 0xAB << ' ' << std::setw(4) << 1;
  EXPECT_EQ(out.str(), "00000000: 7\nAB 0001");
}

// Add-or-extend

enum Op { LONG, SHORT, ASCII, STRING16, RAW, FILL, CMD, INFO };

struct ExtendCase {
  const char* name;
  std::vector<Op> ops;
  std::vector<DataKind> kinds;
  uint64_t size;
};

class AddOrExtend : public ModelFixture, public testing::TestWithParam<ExtendCase> {};

TEST_P(AddOrExtend, ExtendsTheLastItemOfTheSameKindAndWidth) {
  DataBlock* block = data->currentDataBlock();
  EXPECT_TRUE(block->empty());
  for (Op o : GetParam().ops) {
    switch (o) {
    case LONG:
      data->addExpression(4, expr(num(1)));
      break;
    case SHORT:
      data->addExpression(2, expr(num(1)));
      break;
    case ASCII:
      data->addString(1, "abc");
      break;
    case STRING16:
      data->addString(2, "abc");
      break;
    case RAW:
      data->addRaw(std::vector<uint8_t>{1, 2});
      break;
    case FILL:
      data->addFiller(3, 2, nullptr);
      break;
    case CMD:
      data->addCommand(std::make_unique<ArchCommand>(at(), words.get("add_l"), 4, 0));
      break;
    case INFO:
      data->addSourceInfo(std::make_unique<SourceFile>("a.c", expr(num(1))));
      break;
    }
  }
  std::vector<DataKind> kinds;
  for (const DataPtr& item : *block)
    kinds.push_back(item->kind());
  EXPECT_EQ(kinds, GetParam().kinds);
  EXPECT_EQ(block->assemblingAddress(), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, AddOrExtend,
    testing::Values(
        ExtendCase{"sameWidthValues", {LONG, LONG, LONG}, {dkEXPRESSION}, 12},
        ExtendCase{
            "widthChange", {LONG, SHORT, LONG}, {dkEXPRESSION, dkEXPRESSION, dkEXPRESSION}, 10},
        ExtendCase{"interrupted", {LONG, ASCII, LONG}, {dkEXPRESSION, dkSTRING, dkEXPRESSION}, 11},
        ExtendCase{"strings", {ASCII, ASCII, STRING16}, {dkSTRING, dkSTRING}, 12},
        ExtendCase{"raw", {RAW, RAW}, {dkRAW}, 4},
        ExtendCase{"fillers", {FILL, FILL}, {dkFILLER, dkFILLER}, 12},
        ExtendCase{"commands", {CMD, CMD, RAW, CMD}, {dkCOMMAND, dkRAW, dkCOMMAND}, 14},
        ExtendCase{"sourceInfo", {INFO, INFO, LONG}, {dkSOURCE_INFO, dkEXPRESSION}, 4}),
    [](const testing::TestParamInfo<ExtendCase>& info) { return info.param.name; });

TEST_F(ItemPrint, ABlockPrintsItemsFromItsAlignedOffset) {
  data->addRaw(std::vector<uint8_t>{1});
  data->setAlignment(4, 0, nullptr);
  data->addExpression(2, expr(num(5)));
  data->addExpression(2, expr(num(6)));
  data->addString(1, "xy");
  data->addExpression(1, expr(num(7)));
  data->form();
  std::ostringstream out;
  for (const DataBlock& block : *data)
    block.print(out);
  EXPECT_EQ(out.str(), "00000000: 0x01 \n"
                       "00000004: 5\n"
                       "00000006: 6\n"
                       "00000008: xy\n"
                       "0000000A: 7\n");
}

} // namespace
