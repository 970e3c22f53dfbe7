#include "qx_word_map.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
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

// Words the lexer's workers intern ahead take their index when first used,
// so the order is that of use, not of interning.
TEST(WordMap, IndexIsGivenAtFirstUse) {
  WordMap map;
  WordPtr a = map.getUnpublished("a", WordMap::hash("a"));
  WordPtr b = map.getUnpublished("b", WordMap::hash("b"));
  EXPECT_FALSE(a->isPublished());
  EXPECT_EQ(map.size(), 0u);
  EXPECT_FALSE(map.exist("a")); // made, but not used yet
  EXPECT_EQ(map.get("b"), b);
  EXPECT_EQ(b->index(), 0u);
  EXPECT_EQ(map.publish(a), a);
  EXPECT_EQ(a->index(), 1u);
  EXPECT_EQ(map.publish(a)->index(), 1u); // once only
  EXPECT_TRUE(map.exist("a"));
  EXPECT_EQ(map.getUnpublished("a", WordMap::hash("a")), a);
  EXPECT_EQ(map.size(), 2u);
}

TEST(WordMap, ConcurrentInterningGivesOneWordPerSpelling) {
  WordMap map;
  map.setShared(true);
  constexpr int kThreads = 4, kWords = 5000;
  std::vector<std::vector<WordPtr>> seen(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&map, &seen, t] {
      for (int i = 0; i < kWords; ++i) {
        // Shared spellings, in a different order per thread, and own ones.
        const std::string shared = "s" + std::to_string((i * (t + 1)) % kWords);
        seen[t].push_back(map.getUnpublished(shared, WordMap::hash(shared)));
        const std::string own = "t" + std::to_string(t) + "_" + std::to_string(i);
        map.getUnpublished(own, WordMap::hash(own));
      }
    });
  for (std::thread& thread : threads)
    thread.join();
  map.setShared(false);
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kWords; ++i)
      EXPECT_EQ(seen[t][i], map.get("s" + std::to_string((i * (t + 1)) % kWords)));
  EXPECT_EQ(map.size(), size_t(kWords)); // the own words are not used
  EXPECT_EQ(map.get("s0")->index(), 0u); // first used by the loop above
  EXPECT_EQ(map.get("t3_4999")->index(), size_t(kWords));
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
