#include "qxas_lexer.h"
#include "qxas_message_list.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

struct AliasCase {
  const char* statement; // what follows ".alias"
  const char* name;
  const char* value;
};

// Defines one alias from `statement` and returns what the table holds.
class AliasDefinition : public testing::TestWithParam<AliasCase> {};

TEST_P(AliasDefinition, StoredValue) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("alias.s", std::string(GetParam().statement) + "\nnext\n");
  TokenPtr after = lexer.formAndSetAliasValue();
  EXPECT_EQ(after->tag(), '\n');
  auto it = lexer.alias.find(words.get(GetParam().name));
  ASSERT_NE(it, lexer.alias.end());
  EXPECT_EQ(it->second->value, GetParam().value);
  EXPECT_EQ(it->second->applyed, 0);
  EXPECT_EQ(messages.errorCount() + messages.warningCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Values, AliasDefinition,
    testing::Values(
        // Leading blanks dropped, trailing ones kept, the comment left out.
        AliasCase{" R1 r5 ; counter", "R1", "r5 "},
        AliasCase{"R2\t  a+b // comment", "R2", "a+b "},
        // A block comment becomes one blank; a lone '/' stays.
        AliasCase{"R3 a/*x*/b/c", "R3", "a b/c"},
        // Strings are stored with their escapes resolved.
        AliasCase{"R4 \"a\\x41\"", "R4", "\"aA\""},
        // A line join becomes one blank; another backslash stays.
        AliasCase{"R5 one\\\ntwo \\q", "R5", "one two \\q"},
        AliasCase{"R6", "R6", ""}));

TEST(AliasDefinition, RedefinitionWarnsThenNotesThePreviousOne) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("alias.s", " A 1\n A 2\n");
  lexer.formAndSetAliasValue();
  lexer.formAndSetAliasValue();
  std::ostringstream out;
  messages.print(out);
  EXPECT_EQ(out.str(), "alias.s:2:2: warning: alias 'A' is redefined\n"
                       "alias.s:1:2: note: this is the location of the previous alias 'A' "
                       "definition\n");
  EXPECT_EQ(lexer.alias.at(words.get("A"))->value, "2");
  EXPECT_EQ(lexer.alias.at(words.get("A"))->location.line, 2u);
}

TEST(AliasDefinition, NameIsNotReplacedWhileDefining) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("alias.s", " A x\n A y\n A\n");
  lexer.formAndSetAliasValue();
  lexer.formAndSetAliasValue(); // redefines A instead of defining x
  EXPECT_EQ(lexer.alias.count(words.get("x")), 0u);
  TokenPtr use = lexer.scan();
  ASSERT_EQ(use->tag(), Token::TAG_ID);
  EXPECT_EQ(use->toId()->word()->text(), "y");
}

} // namespace
