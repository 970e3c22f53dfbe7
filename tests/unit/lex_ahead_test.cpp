// Lexing ahead on worker threads must be invisible: the same tokens,
// positions, word order and messages as lexing at the parser, and the same
// objects and messages from whole runs. Both are checked here by lexing and
// assembling the same inputs with lexing ahead off and with it forced on in
// chunks small enough that every kind of token meets a chunk's end.
#include "assemble_run.h"
#include "qx_location.h"
#include "qx_word_map.h"
#include "qxas_handler.h"
#include "qxas_lexer.h"
#include "qxas_message_list.h"
#include "qxas_options.h"
#include "scoped_setting.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Sets the lexer's configuration for one scope.
struct AheadScope : ScopedSetting<Lexer::AheadConfig> {
  explicit AheadScope(const Lexer::AheadConfig& config)
      : ScopedSetting(Lexer::aheadConfig(), config) {}
};

Lexer::AheadConfig off() {
  Lexer::AheadConfig config;
  config.minBytes = UINT64_MAX;
  return config;
}

Lexer::AheadConfig forced(size_t chunkBytes, unsigned workers = 3) {
  Lexer::AheadConfig config;
  config.minBytes = 0;
  config.chunkBytes = chunkBytes;
  config.workers = workers;
  return config;
}

// Every token of the file as one line each (tag, full position, printed
// form, and for identifiers the interning index), then the messages. With
// `actions`, the parser's use of the lexer is imitated: after ".include"
// and a string the file is inserted at the end of the line, ".end" ends the
// file, ".alias" defines an alias.
std::string lexAll(const std::string& path, const std::string& includeDir = "",
                   uint32_t* starts = nullptr) {
  WordMap words;
  MessageList messages;
  Lexer lexer(words, messages);
  std::ostringstream out;
  if (!lexer.insertFile(path))
    return "cannot open";
  const WordPtr include = words.get(".include");
  const WordPtr end = words.get(".end");
  const WordPtr alias = words.get(".alias");
  std::string pendingInclude;
  TokenPtr token = lexer.scan();
  for (size_t n = 0; token->tag() != Token::TAG_EOD && n < 1000000; ++n) {
    const Location& at = token->location();
    out << token->tag() << ' ' << at.throughLine << ':' << at.fileName() << ':' << at.line << ':'
        << at.col << ' ' << token->asString();
    if (const IdToken* id = token->toId())
      out << " #" << id->word()->index();
    out << '\n';
    if (const IdToken* id = token->toId()) {
      if (id->word() == alias) {
        token = lexer.formAndSetAliasValue();
        continue;
      }
      if (id->word() == end) {
        token = lexer.scan();
        lexer.end();
        if (token->tag() != '\n')
          token = lexer.scan();
        continue;
      }
      if (id->word() == include) {
        token = lexer.scan();
        if (const StringToken* name = token->toStringToken())
          pendingInclude = name->str();
        continue;
      }
    }
    if (token->tag() == '\n' && !pendingInclude.empty()) {
      lexer.insertFile(includeDir + pendingInclude);
      pendingInclude.clear();
    }
    token = lexer.scan();
  }
  messages.print(out);
  out << words.size() << " words\n";
  if (starts)
    *starts = lexer.aheadStarts();
  return out.str();
}

// The first line where two dumps differ, with its neighbours, or "" when
// they are the same.
std::string firstDifference(const std::string& expected, const std::string& got) {
  if (expected == got)
    return "";
  std::istringstream a(expected), b(got);
  std::string la, lb, context;
  for (int n = 1;; ++n) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreB = static_cast<bool>(std::getline(b, lb));
    if (!moreA && !moreB)
      return "same lines, different ends";
    if (la != lb || moreA != moreB)
      return "line " + std::to_string(n) + ":\n" + context + "- " + (moreA ? la : "(end)") +
             "\n+ " + (moreB ? lb : "(end)");
    context = la + "\n";
  }
}

// Texts that put each kind of token, comment, join and message where a
// chunk ends; every one is lexed in chunks of each size below.
const char* const kTexts[] = {
    "x\n",
    "x",
    "",
    "\n\n\n",
    "label: .long 1, 0x2f, 0b101, 0777, 08, 0f1.5e3, 'A, '\\n\n  .byte  -3 ; comment\n",
    "a<>b a< >b a<=b a>=b a==b a!=b a&&b a||b a<<b a>>b ++ := \n",
    "/* one\n two\n three */ after\n/* a */ b /* c\n */ d\n",
    "/* never closed\n x\n y\n",
    "s: .ascii \"abc\\x41\\101\\400\", \"ab\\0\", \"\\q\"\n",
    "\"a string\nthat runs on\nover lines\" tail\n",
    // Short escapes that take the next character as it is, a newline too.
    "\"\\x\\x41\" \"\\1\\q\" \"\\x\nruns on\" \"\\12\n\" tail\n",
    "\"end of file in a string",
    "'\n'\\\n x\n",
    "join \\\n   on \\\r\n next\nbackslash \\ blank\n",
    "0f1e\n0f\n18446744073709551617\n0x\n0b2\n",
    "// line comment\n; another\n.text // x\n",
    "\xE9\xFF high bytes\n",
    "crlf\r\nline\r\n",
    "no newline at the end",
    ".end\nafter the end\n",
    "before\n.end junk\nafter\n",
    ".alias X 1 + 2\nX X\n.long X\n",
    ".alias Y \"str\" /* c */ ; d\nY\n",
    "a\n.include \"inc.s\"\nb c d\n.include \"inc.s\"\ne\n",
    "    .include \"missing.s\"\nf\n",
    "v .end", // .end on a last line without a newline
};

TEST(LexAheadTest, SameTokensPositionsWordsAndMessagesInEveryChunking) {
  TempFiles files;
  files.write("inc.s", "in1 in2\n\"inc string\n");
  const std::string dir = files.write("probe", "") + "/../";
  for (const char* text : kTexts) {
    const std::string path = files.write("src.s", text);
    std::string expected;
    {
      AheadScope scope(off());
      expected = lexAll(path, dir);
    }
    for (size_t chunk : {1, 2, 3, 5, 8, 13, 64}) {
      AheadScope scope(forced(chunk));
      uint32_t starts = 0;
      EXPECT_EQ(firstDifference(expected, lexAll(path, dir, &starts)), "")
          << "text: " << text << "\nchunk: " << chunk;
      // Not a comparison of two lexers here: the workers did lex.
      if (*text) {
        EXPECT_GE(starts, 1u) << text;
      }
    }
  }
}

// A larger input with every line kind mixed, so that many chunks are in
// flight at once and the workers' ring wraps many times.
TEST(LexAheadTest, LargeMixedInput) {
  TempFiles files;
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    switch (i % 9) {
    case 0:
      text += "L" + std::to_string(i) + ": .long L" + std::to_string(i / 2) + " + 0x1f, 07\n";
      break;
    case 1:
      text += "  .ascii \"line " + std::to_string(i) + "\\n\\x41\"\n";
      break;
    case 2:
      text += "/* comment over\n two lines */ .byte 1\n";
      break;
    case 3:
      text += "  .quad 0f1.25e2, 'x, sym" + std::to_string(i % 97) + "\n";
      break;
    case 4:
      text += "  .byte 1, \\\n 2\n";
      break;
    case 5:
      text += "  \"open string " + std::to_string(i) + "\n still\" ; note\n";
      break;
    case 6:
      text += "  .short (a<<2)|(b>>1) // shift\n";
      break;
    case 7:
      text += "  .byte 0f1e\n"; // out-of-range warning
      break;
    default:
      text += "\n";
      break;
    }
  }
  const std::string path = files.write("big.s", text);
  std::string expected;
  {
    AheadScope scope(off());
    expected = lexAll(path);
  }
  for (size_t chunk : {7, 100, 1000, 4096}) {
    for (unsigned workers : {1u, 4u}) {
      AheadScope scope(forced(chunk, workers));
      uint32_t starts = 0;
      EXPECT_EQ(firstDifference(expected, lexAll(path, "", &starts)), "")
          << "chunk " << chunk << ", workers " << workers;
      // In chunks of 7 bytes, strings and comments run over chunk ends and
      // hand the reading back to the parser's lexer, which starts lexing
      // ahead again at a later line.
      EXPECT_GE(starts, chunk == 7 ? 2u : 1u) << "chunk " << chunk << ", workers " << workers;
    }
  }
}

// Every source of the golden tests, assembled whole with its own directory
// as the current one (for its includes).
TEST(LexAheadTest, GoldenSourcesAssembleTheSame) {
  TempFiles files;
  const std::string output = files.write("out.o", "");
  ForEachGoldenSource([&](const std::filesystem::path& source, const std::string& name) {
    RunResult expected;
    {
      AheadScope scope(off());
      expected = AssembleRun(name, output);
    }
    for (size_t chunk : {1, 16, 256}) {
      AheadScope scope(forced(chunk));
      const RunResult got = AssembleRun(name, output);
      EXPECT_TRUE(got == expected) << source << ", chunk " << chunk << "\nexpected:\n"
                                   << expected.messages << "\ngot:\n"
                                   << got.messages;
    }
  });
}

} // namespace
