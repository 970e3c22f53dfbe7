/*
 * Runs texts through the Lexer and compares the result with tokens and messages written as plain
 * strings. describe turns a token into kind:value@line:col; lex and lexAll join these up to the
 * end of all input and add the printed messages. Later tests drive a Lexer step by step for what
 * one text can't show: included files, tokens held while scanning goes on, files longer than a
 * read block, and aliases. The WordMap and MessageList are made before the lexer that uses them,
 * so they outlive it. The last tests print single tokens and constants without a lexer.
 */
#include "qxas_lexer.h"

#include "qxas_helpers.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string position(const Token& t) {
  return "@" + std::to_string(t.location().line) + ":" + std::to_string(t.location().col);
}

// Makes a string's bytes printable. The range starts at 0x21, so a space becomes \x20 and can't be
// mistaken for the blank between two tokens, and the backslash becomes \x5c so that it can't be
// taken for one of these escapes.
std::string bytes(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c >= 0x21 && c <= 0x7E && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02x", c);
      out += buf;
    }
  }
  return out;
}

const char* viewName(ConstantView v) {
  switch (v) {
  case cvBINARY:
    return "bin";
  case cvOCTAL:
    return "oct";
  case cvDECIMAL:
    return "dec";
  case cvHEXADECIMAL:
    return "hex";
  case cvLITERAL:
    return "lit";
  case cvREAL:
    return "real";
  }
  return "?";
}

// One token as "kind:value@line:col".
std::string describe(const Token& t) {
  std::string s;
  switch (t.tag()) {
  case '\n':
    s = "EOL";
    break;
  case Token::TAG_EOF:
    s = "EOF";
    break;
  case Token::TAG_EOD:
    return "EOD";
  case Token::TAG_ID:
    s = "id:" + t.toId()->word()->text();
    break;
  case Token::TAG_NUMBER: {
    const NumberToken& n = *t.toNumber();
    s = std::string(viewName(n.view())) + ":";
    if (n.isReal()) {
      // The token carries a real as the 64 bits of a double; memcpy reads them back without
      // breaking the aliasing rules. The stream prints six significant digits, so 0f1.5e3 shows as
      // 1500.
      double d;
      int64_t v = n.value();
      std::memcpy(&d, &v, sizeof d);
      std::ostringstream out;
      out << d;
      s += out.str();
    } else {
      s += std::to_string(n.value());
    }
    break;
  }
  case Token::TAG_STRING:
    s = "str:" + bytes(t.toStringToken()->str());
    break;
  // Tags below 256 are the characters themselves, shown as ch: when printable and as ch# with the
  // number when not. Byte 0xE9 arrives as a signed char, 233 - 256 = -23, and so prints as ch#-23.
  // Larger tags left over here are operators of two characters, shown by their own spelling.
  default:
    if (t.tag() >= 0x21 && t.tag() <= 0x7E)
      s = std::string("ch:") + static_cast<char>(t.tag());
    else if (t.tag() < 256)
      s = "ch#" + std::to_string(t.tag());
    else
      s = "op:" + t.asString();
    break;
  }
  return s + position(t);
}

struct Lexed {
  std::string tokens;
  std::string messages;
};

// Lexes the text as the file "t.s" up to the end of all input.
Lexed lex(const std::string& text) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("t.s", text);
  Lexed out;
  // The limit keeps a lexer that never reaches its end from hanging the test; the closing EOD is
  // then absent and the comparison fails.
  for (int i = 0; i < 1000; ++i) {
    TokenPtr t = lexer.scan();
    out.tokens += (out.tokens.empty() ? "" : " ") + describe(*t);
    if (t->tag() == Token::TAG_EOD)
      break;
  }
  std::ostringstream printed;
  messages.print(printed);
  out.messages = printed.str();
  return out;
}

struct Case {
  const char* name;
  const char* text;
  const char* tokens;   // without the closing " EOD"
  const char* messages; // printed, one per line
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class Lexing : public testing::TestWithParam<Case> {};

TEST_P(Lexing, TokensPositionsAndMessages) {
  const Case& c = GetParam();
  Lexed got = lex(c.text);
  EXPECT_EQ(got.tokens, std::string(c.tokens) + " EOD");
  EXPECT_EQ(got.messages, c.messages);
}

std::string caseName(const testing::TestParamInfo<Case>& info) { return info.param.name; }

// An operator of two characters is taken when its second one follows at once: <> is one token, a
// second spelling of !=, while < > is two. None of these texts ends in a newline, yet each gives
// an EOL, placed after the last character, and an EOF at the same position.
INSTANTIATE_TEST_SUITE_P(
    Operators, Lexing,
    testing::Values(
        Case{"NotEqualAngles", "a<>b", "id:a@1:1 op:!=@1:2 id:b@1:4 EOL@1:5 EOF@1:5", ""},
        Case{"AnglesApart", "a< >b", "id:a@1:1 ch:<@1:2 ch:>@1:4 id:b@1:5 EOL@1:6 EOF@1:6", ""},
        Case{"TwoCharacter", "== >= <= && || != << >> ++ :=",
             "op:==@1:1 op:>=@1:4 op:<=@1:7 op:&&@1:10 op:||@1:13 op:!=@1:16 op:<<@1:19 "
             "op:>>@1:22 op:++@1:25 op::=@1:28 EOL@1:30 EOF@1:30",
             ""},
        Case{"SingleFallbacks", "! & | + = : < > #@$",
             "ch:!@1:1 ch:&@1:3 ch:|@1:5 ch:+@1:7 ch:=@1:9 ch::@1:11 ch:<@1:13 ch:>@1:15 "
             "ch:#@1:17 ch:@@1:18 ch:$@1:19 EOL@1:20 EOF@1:20",
             ""},
        Case{"HighByte", "\xE9", "ch#-23@1:1 EOL@1:2 EOF@1:2", ""}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Identifiers, Lexing,
    testing::Values(
        Case{"AloneEndsFile", "x", "id:x@1:1 EOL@1:2 EOF@1:2", ""},
        Case{"DotsDigitsUnderscores", ".text _a1 A.b", "id:.text@1:1 id:_a1@1:7 id:A.b@1:11 "
                                                       "EOL@1:14 EOF@1:14",
             ""},
        Case{"LoneDotIsCharacter", ". .x", "ch:.@1:1 id:.x@1:3 EOL@1:5 EOF@1:5", ""},
        Case{"NewlineTokensThenFileEnd", "a\n\n", "id:a@1:1 EOL@1:2 EOL@2:1 EOL@3:1 EOF@3:1",
             ""}),
    caseName);

// A prefix 0x, 0b or 0f is taken even with no digit after it and gives zero, and scanning goes on
// at the first character that doesn't fit: 0b2 is 0 and then 2. Integers wrap modulo 2^64 without
// a message, so 18446744073709551617, which is 2^64 + 1, gives 1. A real too large becomes a
// signed infinity with a warning that quotes the text after 0f; one too small becomes 0 silently.
INSTANTIATE_TEST_SUITE_P(
    Numbers, Lexing,
    testing::Values(
        Case{"HexWithoutDigits", "0x", "hex:0@1:1 EOL@1:3 EOF@1:3", ""},
        Case{"Hex", "0X1fA 0xFFFFFFFFFFFFFFFF", "hex:506@1:1 hex:-1@1:7 EOL@1:25 EOF@1:25", ""},
        Case{"BinaryStopsAtTwo", "0b2", "bin:0@1:1 dec:2@1:3 EOL@1:4 EOF@1:4", ""},
        Case{"Binary", "0B101", "bin:5@1:1 EOL@1:6 EOF@1:6", ""},
        Case{"EightIsNotOctal", "08", "dec:0@1:1 dec:8@1:2 EOL@1:3 EOF@1:3", ""},
        Case{"Octal", "0777", "oct:511@1:1 EOL@1:5 EOF@1:5", ""},
        Case{"ZeroAndDecimal", "0 42,7", "dec:0@1:1 dec:42@1:3 ch:,@1:5 dec:7@1:6 EOL@1:7 "
                                         "EOF@1:7",
             ""},
        Case{"DecimalWraps", "18446744073709551617", "dec:1@1:1 EOL@1:21 EOF@1:21", ""},
        Case{"RealWithExponent", "0f1.5e3", "real:1500@1:1 EOL@1:8 EOF@1:8", ""},
        Case{"RealEmpty", "0f", "real:0@1:1 EOL@1:3 EOF@1:3", ""},
        Case{"RealSigns", "0F+2.5 0f-.5e-1 0f1.e+2", "real:2.5@1:1 real:-0.05@1:8 "
                                                      "real:100@1:17 EOL@1:24 EOF@1:24",
             ""},
        Case{"RealIncompleteExponent", "0f1e", "real:inf@1:1 EOL@1:5 EOF@1:5",
             "t.s:1:1: warning: 1e is out of range; truncated to +inf.\n"},
        Case{"RealLoneMinus", "x 0f-", "id:x@1:1 real:-inf@1:3 EOL@1:6 EOF@1:6",
             "t.s:1:3: warning: - is out of range; truncated to -inf.\n"},
        Case{"RealOverflow", "0f-1e400", "real:-inf@1:1 EOL@1:9 EOF@1:9",
             "t.s:1:1: warning: -1e400 is out of range; truncated to -inf.\n"},
        Case{"RealUnderflowIsZero", "0f1e-400 0f0.0001e-320", "real:0@1:1 real:0@1:10 "
                                                              "EOL@1:23 EOF@1:23",
             ""},
        Case{"RealSecondPointStartsIdentifier", "0f1.5.3", "real:1.5@1:1 id:.3@1:6 EOL@1:8 "
                                                           "EOF@1:8",
             ""}),
    caseName);

// Octal escapes take up to three digits and hex ones up to two. An octal value over 255 keeps its
// low eight bits: \400 is 256 and gives 0, \777 is 511 and gives 255, with the warning placed at
// the last digit. A string may run over a line end, which warns and keeps the newline, and the end
// of the file closes an open one. Raw literals are used where the backslashes are meant for the
// lexer.
INSTANTIATE_TEST_SUITE_P(
    Strings, Lexing,
    testing::Values(
        Case{"OctalHexPlain", R"("\101\x41A")", "str:AAA@1:1 EOL@1:12 EOF@1:12", ""},
        Case{"OctalTruncated", R"("\400")", "str:\\x00@1:1 EOL@1:7 EOF@1:7",
             "t.s:1:5: warning: value in string \\400 truncated to \\0\n"},
        Case{"OctalTruncatedHigh", R"("\777")", "str:\\xff@1:1 EOL@1:7 EOF@1:7",
             "t.s:1:5: warning: value in string \\777 truncated to \\377\n"},
        Case{"ZeroByte", R"("ab\0")", "str:ab\\x00@1:1 EOL@1:7 EOF@1:7", ""},
        Case{"UnknownEscapeIsItself", R"("\q\\\"")", "str:q\\x5c\"@1:1 EOL@1:9 EOF@1:9", ""},
        Case{"LetterEscapes", R"("\a\b\f\n\r\t\v")",
             "str:\\x07\\x08\\x0c\\x0a\\x0d\\x09\\x0b@1:1 EOL@1:17 EOF@1:17", ""},
        // A character that does not continue an escape is taken as it is: a
        // backslash there starts no escape, a newline draws no warning.
        Case{"ShortEscapesTakeBackslash", R"("\1\2\x3\x4\n")",
             "str:\\x01\\x5c2\\x03\\x5cx4\\x0a@1:1 EOL@1:15 EOF@1:15", ""},
        Case{"HexWithoutDigitTakesBackslash", R"("\x\x41")",
             "str:\\x00\\x5cx41@1:1 EOL@1:9 EOF@1:9", ""},
        Case{"OctalTakesBackslash", R"("\1\q")", "str:\\x01\\x5cq@1:1 EOL@1:7 EOF@1:7", ""},
        Case{"TwoOctalDigitsTakeBackslashNotQuote", R"("\12\")",
             "str:\\x0a\\x5c@1:1 EOL@1:7 EOF@1:7", ""},
        Case{"HexWithoutDigitAtLineEnd", "\"\\x\n\"", "str:\\x00\\x0a@1:1 EOL@2:2 EOF@2:2", ""},
        Case{"OctalAtLineEnd", "\"\\1\n\"", "str:\\x01\\x0a@1:1 EOL@2:2 EOF@2:2", ""},
        Case{"ShortEscapesBeforeQuote", R"("\x" "\x4" "\12")",
             "str:\\x00@1:1 str:\\x04@1:6 str:\\x0a@1:12 EOL@1:17 EOF@1:17", ""},
        Case{"HexStopsAfterTwoDigits", R"("\x414")", "str:A4@1:1 EOL@1:8 EOF@1:8", ""},
        Case{"NewlineInside", "\"a\nb\" c", "str:a\\x0ab@1:1 id:c@2:4 EOL@2:5 EOF@2:5",
             "t.s:1:3: warning: unterminated string; newline inserted\n"},
        Case{"EndOfFileInside", "\"ab", "str:ab@1:1 EOL@1:4 EOF@1:4",
             "t.s:1:4: warning: end of file in string; '\"' inserted\n"},
        Case{"EndOfFileAfterBackslash", "\"a\\", "str:a\\x00@1:1 EOL@1:4 EOF@1:4",
             "t.s:1:4: warning: end of file in escape character; '\\0' inserted\n"
             "t.s:1:4: warning: end of file in string; '\"' inserted\n"},
        Case{"EndOfFileInHexEscape", "\"\\x4", "str:\\x04@1:1 EOL@1:5 EOF@1:5",
             "t.s:1:5: warning: end of file in string; '\"' inserted\n"}),
    caseName);

// A quote takes the one character or escape after it and needs no closing quote, so in 'A' the
// second quote starts another literal, which meets the end of the file and becomes 0. Byte values
// are signed: 0xE9 gives -23.
INSTANTIATE_TEST_SUITE_P(
    Literals, Lexing,
    testing::Values(
        Case{"Plain", "'A", "lit:65@1:1 EOL@1:3 EOF@1:3", ""},
        Case{"Escape", "'\\n", "lit:10@1:1 EOL@1:4 EOF@1:4", ""},
        Case{"HighByte", "'\xE9", "lit:-23@1:1 EOL@1:3 EOF@1:3", ""},
        Case{"SecondQuoteStartsAnother", "'A'", "lit:65@1:1 lit:0@1:3 EOL@1:4 EOF@1:4",
             "t.s:1:4: warning: end of file after an one-character quote; '\\0' inserted\n"},
        Case{"EndOfFileAfterBackslash", "'\\", "lit:0@1:1 EOL@1:3 EOF@1:3",
             "t.s:1:3: warning: end of file in escape character; '\\0' inserted\n"},
        Case{"NewlineIsTaken", "'\nx", "lit:10@1:1 id:x@2:1 EOL@2:2 EOF@2:2",
             "t.s:1:2: warning: a newline after an one-character quote is taken as a literal "
             "character\n"}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    CommentsAndJoins, Lexing,
    testing::Values(
        Case{"Semicolon", "a ; b c\nd", "id:a@1:1 EOL@1:8 id:d@2:1 EOL@2:2 EOF@2:2", ""},
        Case{"DoubleSlash", "a // b\nd", "id:a@1:1 EOL@1:7 id:d@2:1 EOL@2:2 EOF@2:2", ""},
        Case{"SlashAlone", "a/b", "id:a@1:1 ch:/@1:2 id:b@1:3 EOL@1:4 EOF@1:4", ""},
        Case{"BlockOverThreeLines", "a /* x\ny\nz */ b\n",
             "id:a@1:1 id:b@3:6 EOL@3:7 EOL@4:1 EOF@4:1", ""},
        Case{"BlockClosedByStarsAndSlash", "/***/x /*/ y */z",
             "id:x@1:6 id:z@1:16 EOL@1:17 EOF@1:17", ""},
        Case{"BlockUnterminated", "a /* x\ny", "id:a@1:1 EOL@2:2 EOF@2:2",
             "t.s:2:2: warning: end of file in multiline comment; '*/' inserted\n"},
        Case{"HashIsNoComment", "#x", "ch:#@1:1 id:x@1:2 EOL@1:3 EOF@1:3", ""},
        Case{"LineJoin", "a \\\nb", "id:a@1:1 id:b@2:1 EOL@2:2 EOF@2:2", ""},
        Case{"LineJoinOverCarriageReturns", "a\\\r\r\nb", "id:a@1:1 id:b@2:1 EOL@2:2 EOF@2:2",
             ""},
        Case{"BlankAfterBackslashPreventsJoin", "a \\ \nb",
             "id:a@1:1 ch:\\@1:3 EOL@1:5 id:b@2:1 EOL@2:2 EOF@2:2", ""}),
    caseName);

// Columns count bytes: a tab or a carriage return is one column, and a line
// join or a comment over lines starts the count again on the next line.
INSTANTIATE_TEST_SUITE_P(
    Positions, Lexing,
    testing::Values(Case{"Tabs", "\ta\t\tb\t,", "id:a@1:2 id:b@1:5 ch:,@1:7 EOL@1:8 EOF@1:8", ""},
                    Case{"CarriageReturns", "a\r\nb\rc\r",
                         "id:a@1:1 EOL@1:3 id:b@2:1 id:c@2:3 EOL@2:5 EOF@2:5", ""},
                    Case{"JoinInsideALine", "x, \\\n\t7 ,y",
                         "id:x@1:1 ch:,@1:2 dec:7@2:2 ch:,@2:4 id:y@2:5 "
                         "EOL@2:6 EOF@2:6",
                         ""},
                    Case{"CommentOverLinesThenTokens", "1/*\n\n*/2 /**/3\n4",
                         "dec:1@1:1 dec:2@3:3 dec:3@3:9 EOL@3:10 dec:4@4:1 EOL@4:2 EOF@4:2", ""},
                    Case{"CommentsBeforeNewline", "a;x\n b//y\n",
                         "id:a@1:1 EOL@1:4 id:b@2:2 EOL@2:6 EOL@3:1 "
                         "EOF@3:1",
                         ""},
                    Case{"OperatorsBetweenNumbers", "1<<2>=0x3",
                         "dec:1@1:1 op:<<@1:2 dec:2@1:4 op:>=@1:5 "
                         "hex:3@1:7 EOL@1:10 EOF@1:10",
                         ""},
                    Case{"LoneDotBeforeNewline", ".\n.",
                         "ch:.@1:1 EOL@1:2 ch:.@2:1 EOL@2:2 EOF@2:2", ""}),
    caseName);

// EOF closes one source and EOD says that no source is left. A caller may go on scanning after
// that and gets EOD again, so reading past the end needs no check of its own.
TEST(Lexer, EndOfDataRepeatsForEver) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("t.s", "x");
  EXPECT_EQ(lexer.scan()->tag(), Token::TAG_ID);
  EXPECT_EQ(lexer.scan()->tag(), '\n');
  EXPECT_EQ(lexer.scan()->tag(), Token::TAG_EOF);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lexer.scan()->tag(), Token::TAG_EOD);
}

TEST(Lexer, IdentifiersAreInterned) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("t.s", "abc abc");
  TokenPtr a = lexer.scan();
  TokenPtr b = lexer.scan();
  EXPECT_EQ(a->toId()->word(), b->toId()->word());
  EXPECT_EQ(a->toId()->word(), words.get("abc"));
}

TEST(Lexer, SpellingsOfEveryLengthKeepTheirWords) {
  // Spellings up to eight bytes are found by their bytes, longer ones by
  // their hash: neighbours that differ only in length or in their last
  // byte must stay apart, and the same spelling must give the same word
  // each time it comes back.
  const std::vector<std::string> names = {"a", "ab", "abcdefg", "abcdefgh", "abcdefgi",
                                          "abcdefghi", "abcdefghj", "abcdefghijklmnop",
                                          "abcdefghijklmnoq", "_", ".", ".a", "a.", "A", "b"};
  std::string text;
  for (int round = 0; round < 3; ++round)
    for (const std::string& name : names)
      text += name + " ";
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("t.s", text);
  for (int round = 0; round < 3; ++round) {
    for (const std::string& name : names) {
      TokenPtr t = lexer.scan();
      // The lone dot is lexed as a character and has no word, but it still takes up one scan, so
      // the loop has to read it to stay in step.
      if (name == ".") {
        EXPECT_EQ(t->tag(), '.');
        continue;
      }
      ASSERT_EQ(t->tag(), Token::TAG_ID) << name;
      EXPECT_EQ(t->toId()->word(), words.get(name)) << name << " round " << round;
      EXPECT_EQ(t->toId()->word()->text(), name);
    }
  }
}

TEST(Lexer, ScanningIntoAHandleLeavesCopiesAlone) {
  // The parser scans into its current token, which is refilled in place
  // when nobody else holds it; a copy taken of it must keep what it had.
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  // Each class of token is followed by a plain one it is refilled with.
  lexer.insertText("t.s", "a b , 2 : 1 \"s\" \"t\" ) c\n");
  TokenPtr look;
  std::vector<std::pair<TokenPtr, std::string>> copies;
  std::string printed; // as messages quote them: a token refilled as another kind prints as that
  for (int i = 0; i < 14; ++i) {
    lexer.scan(look);
    if (i < 10)
      printed += look->asString() + " ";
    // Copying on even turns makes the two ways alternate: after a copy the token has another
    // holder and must be left as it is, after an odd turn it may be refilled.
    if (i % 2 == 0)
      copies.emplace_back(look, describe(*look));
  }
  EXPECT_EQ(describe(*look), "EOD");
  EXPECT_EQ(printed, "a b , 2 : 1 \"s\" \"t\" ) c ");
  std::string kept;
  for (const auto& copy : copies) {
    EXPECT_EQ(describe(*copy.first), copy.second);
    kept += copy.second + " ";
  }
  EXPECT_EQ(kept, "id:a@1:1 ch:,@1:5 ch::@1:9 str:s@1:13 ch:)@1:21 EOL@1:24 EOF@2:1 ");
}

TEST(Lexer, HeldTokensAreNeverRecycled) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  std::string text;
  for (int i = 0; i < 20; ++i)
    text += "n" + std::to_string(i) + " ";
  lexer.insertText("t.s", text);
  std::vector<TokenPtr> held;
  for (int i = 0; i < 20; ++i)
    held.push_back(lexer.scan());
  for (int i = 0; i < 20; ++i)
    EXPECT_EQ(held[i]->asString(), "n" + std::to_string(i));

  // Some held, the others let go as soon as they come, of every class: the
  // ones let go are recycled, the held ones never change.
  std::string mixed;
  for (int i = 0; i < 60; ++i)
    mixed += "w" + std::to_string(i) + " " + std::to_string(i) + " \"s" + std::to_string(i) +
             "\" ,\n";
  // Inserted while t.s is still open: the new source is read first, and its EOF ends the loop
  // below before t.s goes on.
  lexer.insertText("u.s", mixed);
  std::vector<std::pair<TokenPtr, std::string>> kept;
  for (int i = 0; TokenPtr t = lexer.scan(); ++i) {
    if (t->tag() == Token::TAG_EOF)
      break;
    // A line of this text has five tokens, newline included. Keeping one in three steps through
    // all five kinds, because 3 and 5 share no factor, while the other two are let go.
    if (i % 3 == 1)
      kept.emplace_back(t, t->asString());
  }
  // The text gives 300 tokens and one made EOL, of which 100 are kept; the check makes sure the
  // loop below has something to compare.
  ASSERT_GT(kept.size(), 90u);
  for (const auto& entry : kept)
    EXPECT_EQ(entry.first->asString(), entry.second);
}

TEST(Lexer, IncludedFilePositionsAndThroughLines) {
  TempFiles tmp;
  const std::string inc = tmp.write("inc.s", "i1\ni2 /* two\nlines */\n");
  const std::string main = tmp.write("main.s", "m1\nm2\nm3\n");
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  ASSERT_TRUE(lexer.insertFile(main));
  // Adds the through-line, which counts lines over all sources as they are read, and the index of
  // the file's name.
  auto next = [&lexer] {
    TokenPtr t = lexer.scan();
    return describe(*t) + "/" + std::to_string(t->location().throughLine) + "f" +
           std::to_string(t->location().file);
  };
  // The name list is shared by the whole process, so the index depends on the tests run before;
  // the name just added is the last one.
  const std::string m = "f" + std::to_string(FileNameVector::get().size() - 1);
  EXPECT_EQ(next(), "id:m1@1:1/1" + m);
  EXPECT_EQ(next(), "EOL@1:3/1" + m);
  EXPECT_EQ(next(), "id:m2@2:1/2" + m);
  EXPECT_EQ(next(), "EOL@2:3/2" + m); // as after an include line
  ASSERT_TRUE(lexer.insertFile(inc));
  const std::string i = "f" + std::to_string(FileNameVector::get().size() - 1);
  EXPECT_EQ(next(), "id:i1@1:1/3" + i);
  EXPECT_EQ(next(), "EOL@1:3/3" + i);
  EXPECT_EQ(next(), "id:i2@2:1/4" + i);
  EXPECT_EQ(next(), "EOL@3:9/5" + i);
  EXPECT_EQ(next(), "EOL@4:1/6" + i);
  EXPECT_EQ(next(), "EOF@4:1/6" + i);
  // Back in the including file on the line after the include, which keeps
  // its own number; its through-line follows the included file's.
  EXPECT_EQ(next(), "id:m3@3:1/7" + m);
  EXPECT_EQ(next(), "EOL@3:3/7" + m);
  EXPECT_EQ(next(), "EOL@4:1/8" + m);
  EXPECT_EQ(next(), "EOF@4:1/8" + m);
  EXPECT_EQ(lexer.scan()->tag(), Token::TAG_EOD);
  EXPECT_EQ(messages.warningCount() + messages.errorCount(), 0);
}

TEST(Lexer, IncludeOnLastLineWithoutNewlineEndsBothFiles) {
  // The include line's end of line is the one made for the end of the file;
  // the included file still gets its own.
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("main.s", "inc");
  EXPECT_EQ(describe(*lexer.scan()), "id:inc@1:1");
  EXPECT_EQ(describe(*lexer.scan()), "EOL@1:4");
  lexer.insertText("inc.s", "y");
  EXPECT_EQ(describe(*lexer.scan()), "id:y@1:1");
  EXPECT_EQ(describe(*lexer.scan()), "EOL@1:2");
  EXPECT_EQ(describe(*lexer.scan()), "EOF@1:2");
  EXPECT_EQ(describe(*lexer.scan()), "EOF@1:4"); // main.s already had its end of line
  EXPECT_EQ(lexer.scan()->tag(), Token::TAG_EOD);
}

TEST(Lexer, OpenFailureIsAnErrorAtTheReadersPosition) {
  // A run registers the tool as file 0 before reading anything.
  if (FileNameVector::get().size() == 0)
    FileNameVector::get().add("qx-as-j6");
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  EXPECT_FALSE(lexer.insertFile("no/such/file.s"));
  std::ostringstream out;
  messages.print(out);
  // The message names file 0 with no line or column, as no source has been opened yet. A failed
  // insertFile leaves no source behind, so the next scan gives EOD.
  EXPECT_EQ(out.str(), FileNameVector::get().at(0) +
                           ": error: can't open file 'no/such/file.s' for reading\n");
  EXPECT_EQ(lexer.scan()->tag(), Token::TAG_EOD);
}

TEST(Lexer, ReadFailureIsAnErrorAndEndsTheSource) {
  TempFiles tmp;
  // On POSIX systems a directory can be opened for reading but not read, which gives an open that
  // succeeds and a first read that fails.
  const std::string dir = tmp.subdir("dir.s");
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("main.s", "a\nb\n");
  EXPECT_EQ(describe(*lexer.scan()), "id:a@1:1");
  EXPECT_EQ(describe(*lexer.scan()), "EOL@1:2");
  ASSERT_TRUE(lexer.insertFile(dir));
  EXPECT_EQ(describe(*lexer.scan()), "EOL@1:1");
  EXPECT_EQ(describe(*lexer.scan()), "EOF@1:1");
  EXPECT_EQ(describe(*lexer.scan()), "id:b@2:1");
  std::ostringstream out;
  messages.print(out);
  EXPECT_EQ(out.str(), dir + ":1:1: error: can't read data from file\n");
  EXPECT_EQ(messages.errorCount(), 1);
}

// Tokens, positions and messages of all input, the given source inserted;
// the end-of-line tokens of comment-only lines are left out.
Lexed lexAll(const std::function<void(Lexer&)>& insert) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  insert(lexer);
  Lexed out;
  for (;;) {
    TokenPtr t = lexer.scan();
    if (t->tag() == Token::TAG_EOD)
      break;
    // An EOL in column 1 ends a line with nothing on it. Dropping these keeps the output short for
    // the text of 262,141 newlines below; an EOL after other characters is kept.
    if (t->tag() != '\n' || t->location().col != 1)
      out.tokens += describe(*t) + " ";
  }
  std::ostringstream printed;
  messages.print(printed);
  out.messages = printed.str();
  return out;
}

TEST(Lexer, TokensAcrossReadBlockBoundaries) {
  // The reader reads a file in blocks of this size; a text handed over
  // whole is one block. Each piece is placed across the first boundary of a
  // file at every split point, and the file must lex exactly as the same
  // text handed over whole.
  const size_t kBlock = 256 * 1024;
  const std::vector<std::string> pieces = {
      "identifier_x.1",
      "1234567",
      "0x1aF",
      "0b1011",
      "0755",
      "0f-1.5e3",
      "\"plain text\"",
      "\"a\\x41\\101\\tz\"",
      "\"bad\\777\"",
      "'\\n'",
      "\t \t x",
      "a \\\r\n b",
      "/* c */ d",
      "// c\ne",
      "<=",
      // Each on the path that scans within the block, and where the block
      // ends inside it, on the one that takes it from there.
      "ab\ncd",
      "x\r\n\ty",
      "a\\\n\tb",
      "12,0xfF,7",
      ".x,.",
      "abcdefgh,abcdefghi",
      "\"q\\x4\" \"\\12\"",
      "\"\\x41\\101\\x\"",
      "'a,'\\t",
      "/* a\n b */c",
      "1/**/2",
      "a;b\nc",
      "x<<y",
      "\\\\\n",
  };
  TempFiles tmp;
  for (const std::string& piece : pieces) {
    // split is the number of bytes of the piece before the boundary: 0 puts all of it in the
    // second block, its full size puts all of it in the first.
    for (size_t split = 0; split <= piece.size(); ++split) {
      // Comment lines of 100 bytes, then a shorter one, up to the piece.
      const size_t fill = kBlock - split;
      std::string text;
      // With split 0 the fill is 262,144 bytes: 2,621 lines of 100 and a last one of 44, made of a
      // semicolon, 42 letters and a newline. A rest of 1 is a bare newline.
      for (size_t i = 0; i < fill / 100; ++i)
        text += ";" + std::string(98, 'x') + "\n";
      if (fill % 100 != 0)
        text += (fill % 100 > 1 ? ";" + std::string(fill % 100 - 2, 'x') : "") + "\n";
      ASSERT_EQ(text.size(), fill);
      text += piece + " end\n";
      const std::string path = tmp.write("block.s", text);
      Lexed whole = lexAll([&](Lexer& l) { l.insertText(path, text); });
      Lexed read = lexAll([&](Lexer& l) { ASSERT_TRUE(l.insertFile(path)); });
      EXPECT_EQ(read.tokens, whole.tokens) << piece << " split " << split;
      EXPECT_EQ(read.messages, whole.messages) << piece << " split " << split;
      // Guards against both sides agreeing on a broken result: the word after the piece has to
      // come out as a token of its own.
      EXPECT_NE(read.tokens.find("id:end@"), std::string::npos) << piece << " split " << split;
    }
  }
  // One piece spelt out: the identifier split in the middle.
  const std::string text = std::string(kBlock - 3, '\n') + "abcdef 12";
  const std::string path = tmp.write("split.s", text);
  Lexed read = lexAll([&](Lexer& l) { ASSERT_TRUE(l.insertFile(path)); });
  // The kBlock - 3 newlines put the identifier on line kBlock - 2, with abc as the last bytes of
  // the first block and def in the second.
  const std::string line = std::to_string(kBlock - 2);
  EXPECT_EQ(read.tokens, "id:abcdef@" + line + ":1 dec:12@" + line + ":8 EOL@" + line +
                             ":10 EOF@" + line + ":10 ");

  // A string longer than two blocks, and the token after it.
  const std::string body(2 * kBlock + 5, 'y');
  // With its quotes, the blank and z the file has 2 * kBlock + 9 bytes, so the string starts in
  // the first block and ends in the third. The opening quote is column 1, which puts z at the
  // body's size + 4.
  const std::string longPath = tmp.write("long.s", "\"" + body + "\" z");
  Lexed longRead = lexAll([&](Lexer& l) { ASSERT_TRUE(l.insertFile(longPath)); });
  EXPECT_EQ(longRead.tokens, "str:" + body + "@1:1 id:z@1:" + std::to_string(body.size() + 4) +
                                 " EOL@1:" + std::to_string(body.size() + 5) + " EOF@1:" +
                                 std::to_string(body.size() + 5) + " ");
}

TEST(Lexer, EndSkipsTheRestOfTheFile) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  lexer.insertText("t.s", "a .end b\nc\n");
  lexer.scan();
  EXPECT_EQ(describe(*lexer.scan()), "id:.end@1:3");
  lexer.end();
  EXPECT_EQ(describe(*lexer.scan()), "EOL@1:8");
  EXPECT_EQ(describe(*lexer.scan()), "EOF@1:8");
  EXPECT_EQ(lexer.scan()->tag(), Token::TAG_EOD);
}

// The alias table as the parser fills it: a name and its replacement text.
class AliasLexing : public testing::Test {
protected:
  void define(const std::string& name, const std::string& value) {
    auto a = std::make_shared<Alias>();
    a->value = value;
    lexer.alias[words.get(name)] = a;
  }
  std::string lexAll(const std::string& text) {
    lexer.insertText("t.s", text);
    std::string out;
    for (int i = 0; i < 100; ++i) {
      TokenPtr t = lexer.scan();
      if (t->tag() == Token::TAG_EOD)
        break;
      out += (out.empty() ? "" : " ") + describe(*t);
    }
    return out;
  }
  std::string printed() const {
    std::ostringstream out;
    messages.print(out);
    return out.str();
  }
  WordMap words;
  MessageList messages;
  // Declared last because it takes references to the two members above, which must already be
  // built.
  Lexer lexer{words, messages};
};

TEST_F(AliasLexing, NameIsReplacedAtThePlaceOfUse) {
  define("R1", "r5 ");
  // The replay's columns count on from the end of the name; the character
  // after the name follows with its own position.
  EXPECT_EQ(lexAll("add R1,x"), "id:add@1:1 id:r5@1:8 ch:,@1:7 id:x@1:8 EOL@1:9 EOF@1:9");
  EXPECT_EQ(printed(), "");
}

TEST_F(AliasLexing, ReplacementIsRepeatedOnReplayedText) {
  define("A", "B");
  define("B", "7");
  define("E", "");
  EXPECT_EQ(lexAll("A E;"), "dec:7@1:3 EOL@1:5 EOF@1:5");
  EXPECT_EQ(printed(), "");
}

TEST_F(AliasLexing, SelfReferenceExpandsOnce) {
  define("X", "X + 1");
  // The inner X comes out as an identifier, with an error at its place, instead of starting
  // another replay. The EOL then returns to the file's own column, 2.
  EXPECT_EQ(lexAll("X"), "id:X@1:3 ch:+@1:5 dec:1@1:7 EOL@1:2 EOF@1:2");
  EXPECT_EQ(printed(), "t.s:1:3: error: alias usage loop encountered at 'X'\n");
}

TEST_F(AliasLexing, SelfReferenceAtTheEndExpandsOnce) {
  // The inner name is the replay's last text; its replay has ended when the
  // name is complete, and it still must not expand again.
  define("Y", "1 + Y");
  EXPECT_EQ(lexAll("Y"), "dec:1@1:3 ch:+@1:5 id:Y@1:7 EOL@1:2 EOF@1:2");
  EXPECT_EQ(printed(), "t.s:1:7: error: alias usage loop encountered at 'Y'\n");
}

TEST_F(AliasLexing, MutualReferenceStops) {
  define("P", "Q");
  define("Q", "P");
  // Each replay starts where the file stands, after the name.
  EXPECT_EQ(lexAll("P"), "id:P@1:3 EOL@1:2 EOF@1:2");
  EXPECT_EQ(printed(), "t.s:1:3: error: alias usage loop encountered at 'P'\n");
  // Once all input is read no alias may still be marked as applied, not even after a loop was
  // reported.
  for (auto& entry : lexer.alias)
    EXPECT_EQ(entry.second->applyed, 0);
}

TEST(Lexer, EscapeCodes) {
  // Pairs of the character after the backslash and the code it stands for. A character with no
  // special meaning gives itself, and a high byte stays negative: -23 in, -23 out.
  const std::pair<int, int> codes[] = {{'0', 0},  {'a', 7},  {'b', 8},   {'f', 12},
                                       {'n', 10}, {'r', 13}, {'t', 9},   {'v', 11},
                                       {'q', 'q'}, {'"', '"'}, {'\\', '\\'}, {-23, -23}};
  for (auto [c, code] : codes)
    EXPECT_EQ(Lexer::getEscapeSequenceCode(c), code) << c;
}

TEST(TokenPrint, FormsQuotedInMessages) {
  const Location at;
  // The string case passes its length, as the text has a zero byte in it that would end a plain C
  // string; expected are five bytes, both quotes included. Numbers print in the base they were
  // made with, and -1 in hexadecimal shows all 64 bits.
  const std::pair<TokenPtr, std::string> cases[] = {
      {Token::create('\n', at), "<END OF LINE>"},
      {Token::create(Token::TAG_EOF, at), "<END OF FILE>"},
      {Token::create(Token::TAG_EOD, at), "<END OF DATA>"},
      {Token::create(Token::TAG_LOGICALOR, at), "||"},
      {Token::create(Token::TAG_NOTEQUAL, at), "!="},
      {Token::create(Token::TAG_MARK, at), ":="},
      {Token::create('-', at), "-"},
      {StringToken::create(std::string("a\0b", 3), at), std::string("\"a\0b\"", 5)},
      {NumberToken::createDecimal(-5, at), "-5"},
      {NumberToken::createHexadecimal(-1, at), "0xffffffffffffffff"},
      {NumberToken::createOctal(8, at), "010"},
      {NumberToken::createLiteral(65, at), "'A"},
  };
  for (const auto& [token, text] : cases)
    EXPECT_EQ(token->asString(), text);
}

TEST(TokenPrint, SubclassAccessFollowsTheClass) {
  WordMap words;
  TokenPtr id = IdToken::create(words.get("lbl"), Location());
  EXPECT_EQ(id->asString(), "lbl");
  ASSERT_NE(id->toId(), nullptr);
  EXPECT_EQ(id->toNumber(), nullptr);
  auto num = NumberToken::createReal(0, Location());
  EXPECT_TRUE(num->isReal());
  EXPECT_FALSE(num->isLiteral());
  num->set(39, cvLITERAL);
  EXPECT_TRUE(num->isLiteral());
  num->set('+'); // the tag changes, the class does not
  EXPECT_EQ(num->tag(), '+');
  EXPECT_NE(num->toNumber(), nullptr);
}

// For cvREAL the value is the bit pattern of a double, not a number to convert: 0x3FF8000000000000
// is 1.5 and prints as 0f1.5.
struct ConstantCase {
  int64_t value;
  ConstantView view;
  const char* text;
};

TEST(PrintConstantValue, EveryView) {
  // Binary is padded to 64 digits, the others are not. In binary, octal and hexadecimal a negative
  // value prints as its 64 bits, so -1 in octal is a 1 for the top bit and 21 sevens for the other
  // 63.
  const ConstantCase cases[] = {
      {5, cvBINARY, "0b0000000000000000000000000000000000000000000000000000000000000101"},
      {-1, cvBINARY, "0b1111111111111111111111111111111111111111111111111111111111111111"},
      {511, cvOCTAL, "0777"},
      {-1, cvOCTAL, "01777777777777777777777"},
      {-42, cvDECIMAL, "-42"},
      {255, cvHEXADECIMAL, "0xff"},
      {-2, cvHEXADECIMAL, "0xfffffffffffffffe"},
      {'A', cvLITERAL, "'A"},
      {0x3FF8000000000000, cvREAL, "0f1.5"},
      {0x3FB999999999999A, cvREAL, "0f0.1"},
      {0x7FF0000000000000, cvREAL, "0finf"},
  };
  for (const ConstantCase& c : cases) {
    std::ostringstream out;
    PrintConstantValue(out, c.value, c.view);
    EXPECT_EQ(out.str(), c.text) << c.value << " view " << int(c.view);
  }
}

TEST(PrintConstantValue, RadixStaysInEffect) {
  std::ostringstream out;
  // The view sets the stream's base and leaves it set, so the 255 after it prints as ff. A caller
  // that wants decimal next has to set it back.
  PrintConstantValue(out, 16, cvHEXADECIMAL) << ' ' << 255;
  EXPECT_EQ(out.str(), "0x10 ff");
}

} // namespace
