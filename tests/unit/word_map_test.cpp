#include "qx_word_map.h"

#include <gtest/gtest.h>

TEST(WordMap, SameSpellingSameWord) {
  WordMap map;
  WordPtr a = map.get(".text");
  WordPtr b = map.get(std::string(".te") + "xt");
  WordPtr c = map.get(".Text");
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a->lexeme(), ".text");
  EXPECT_EQ(c->lexeme(), ".Text");
  EXPECT_EQ(map.size(), 2u);
}

TEST(WordMap, ExistDoesNotIntern) {
  WordMap map;
  EXPECT_FALSE(map.exist("never"));
  EXPECT_FALSE(map.exist("never"));
  EXPECT_EQ(map.size(), 0u);
  map.get("now");
  EXPECT_TRUE(map.exist("now"));
}

TEST(WordMap, IndexFollowsInterningOrderAndSurvivesGrowth) {
  WordMap map;
  WordPtr first = map.get("first");
  for (int i = 0; i < 10000; ++i)
    map.get("w" + std::to_string(i));
  EXPECT_EQ(first->index(), 0u);
  EXPECT_EQ(map.get("w9999")->index(), 10000u);
  EXPECT_EQ(map.get("first"), first); // addresses stay stable as the map grows
  EXPECT_EQ(first->text(), "first");
}
