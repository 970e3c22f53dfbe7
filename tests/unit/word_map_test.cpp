#include "qx_word_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(WordMap, HashOfBytesInPlaceIsTheHashOfTheSpelling) {
  // The form that loads the last part as one word must give the same hash
  // as the byte by byte one, whether it may read past the spelling or not.
  const std::string text = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (size_t from = 0; from < 9; ++from) {
    for (size_t n = 0; from + n <= text.size(); ++n) {
      const char* p = text.data() + from;
      const uint32_t want = WordMap::hash(std::string_view(p, n));
      EXPECT_EQ(WordMap::hash(p, n, text.data() + text.size()), want) << from << " " << n;
      EXPECT_EQ(WordMap::hash(p, n, p + n), want) << from << " " << n;
    }
  }
}
