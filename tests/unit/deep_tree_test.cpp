// Expression trees as deep as generated sources make them: printing, copying
// and destroying them must not recurse once per level.
#include "model_fixture.h"

#include <gtest/gtest.h>

namespace {

class DeepTree : public ModelFixture, public testing::Test {};

TEST_F(DeepTree, PrintCopyAndDestroyWithoutRecursion) {
  // -(x+(-(x+(...-(x+1))))): prefix and infix levels alternate, each infix
  // level's right operand is the deeper tree.
  constexpr int kLevels = 100000;
  ENodePtr tree = num(1);
  for (int i = 0; i < kLevels; ++i)
    tree = op('-', op('+', sym("x"), std::move(tree)));

  const std::string text = printed(*tree);
  // Each level writes "-(x+(" and "))" around the deeper ones, except the
  // innermost, whose right operand 1 needs no parentheses: 7n - 1 characters.
  ASSERT_EQ(text.size(), size_t(kLevels) * 7 - 1);
  EXPECT_EQ(text.substr(0, 12), "-(x+(-(x+(-(");
  const size_t one = size_t(kLevels) * 5 - 1;
  EXPECT_EQ(text.substr(one - 4, 5), "-(x+1");
  EXPECT_EQ(text.find_first_not_of(')', one + 1), std::string::npos);

  ENodePtr copy = CopyENodeTree(tree);
  EXPECT_NE(copy.get(), tree.get());
  EXPECT_EQ(printed(*copy), text);
  // The copy shares no operator with the original.
  const auto* original = static_cast<const EONode*>(tree.get());
  const auto* copied = static_cast<const EONode*>(copy.get());
  EXPECT_NE(copied->left().get(), original->left().get());
  tree.reset();
  EXPECT_EQ(printed(*copy), text);
}

} // namespace
