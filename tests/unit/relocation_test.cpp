/*
 * Checks two tables: relocations grouped by section, and byte images found by section name. In
 * both, looking up an absent key gives null and only adding makes an entry. Each test draws its
 * names from one word map, because entries are compared by word and the same text must give an
 * equal word.
 */
#include "qxas_relocation.h"
#include "qxas_section_image.h"

#include <gtest/gtest.h>

namespace {
// Reltab only compares sections by identity, so distinct addresses stand in
// for real sections here.
int places[3];
const Section* sectionAt(int i) { return reinterpret_cast<const Section*>(&places[i]); }
} // namespace

TEST(Reltab, VectorsInFirstUseOrderRelocationsInAddOrder) {
  WordMap words;
  const Section* text = sectionAt(0);
  const Section* data = sectionAt(1);
  const Section* bss = sectionAt(2);
  Reltab tab;
  EXPECT_EQ(tab.get(text), nullptr);
  tab.add(data, 8, words.get("ext"), rtTRELLIVAX_32);
  tab.add(text, 4, words.get(".data"), rtTRELLIVAX_32);
  tab.add(data, 0, words.get("b"), rtTRELLIVAX_64);
  ASSERT_NE(tab.get(data), nullptr);
  EXPECT_EQ(tab.get(bss), nullptr);
  // Three adds over two sections; the lookups that found nothing made no vector.
  EXPECT_EQ(tab.size(), 2u);
  const RellocationVector& v = *tab.get(data);
  EXPECT_EQ(v.section(), data);
  ASSERT_EQ(v.size(), 2u);
  // Offset 8 was added before offset 0, so sorting by offset would fail here.
  auto it = v.begin();
  EXPECT_EQ(it->offset(), 8u);
  EXPECT_EQ(it->symName(), words.get("ext"));
  EXPECT_EQ(it->type(), rtTRELLIVAX_32);
  ++it;
  EXPECT_EQ(it->offset(), 0u);
  EXPECT_EQ(it->type(), rtTRELLIVAX_64);
}

TEST(SecImageTab, AddGetAndOrder) {
  WordMap words;
  SecImageTab tab;
  EXPECT_EQ(tab.get(words.get(".text")), nullptr);
  auto data = tab.add(words.get(".data"), SectionType::stPROGBITS, sfA | sfW, eBIG_ENDIAN, 4);
  auto text = tab.add(words.get(".text"), SectionType::stPROGBITS, sfA | sfE, 8);
  EXPECT_EQ(tab.get(words.get(".data")), data);
  // The size is the one given at creation; nothing has been written to this image yet.
  EXPECT_EQ(text->getSize(), 8u);
  EXPECT_EQ(text->flags(), sfA | sfE);
  *data << static_cast<uint32_t>(0x01020304);
  // Most significant byte first, as the image was made big-endian.
  EXPECT_EQ(data->constData()[0], 0x01);
  EXPECT_EQ(data->getDataSize(), 4u);
  ASSERT_EQ(tab.size(), 2u);
  EXPECT_EQ(*tab.begin(), data);
}

#ifndef NDEBUG
TEST(SecImageTabDeathTest, SecondImageOfSameName) {
  WordMap words;
  SecImageTab tab;
  tab.add(words.get(".data"), SectionType::stPROGBITS, sfA, 0);
  EXPECT_DEATH(tab.add(words.get(".data"), SectionType::stPROGBITS, sfA, 0),
               "section image already exists");
}
#endif
