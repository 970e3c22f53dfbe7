#include "qx_reader.h"

#include "temp_files.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One delivered character with its position.
struct Step {
  int look;
  uint32_t line, col, throughLine;
};

std::string describe(const Reader& r) {
  const Location& l = r.location();
  return std::to_string(r.look()) + "@" + std::to_string(l.line) + ":" + std::to_string(l.col) +
         "/" + std::to_string(l.throughLine);
}

// Advances n times, describing each character reached.
std::string advance(Reader& r, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) {
    r.getChar();
    out += (out.empty() ? "" : " ") + describe(r);
  }
  return out;
}

TEST(Reader, NewReaderStandsOnEndOfDataForEver) {
  Reader r;
  EXPECT_EQ(r.look(), Reader::END_OF_DATA);
  r.getChar();
  r.getChar();
  EXPECT_EQ(r.look(), Reader::END_OF_DATA);
  EXPECT_EQ(r.fileDepth(), 0u);
  r.end(); // nothing to end
  EXPECT_EQ(r.look(), Reader::END_OF_DATA);
}

TEST(Reader, EmptyFileEndsOnFirstAdvanceAtColumnOne) {
  TempFiles tmp;
  Reader r;
  ASSERT_TRUE(r.insertFile(tmp.write("empty.s", "")));
  EXPECT_EQ(advance(r, 3), "-129@1:1/1 -130@0:0/2 -130@0:0/2");
}

TEST(Reader, PositionsOfLinesNewlinesAndLastLineWithoutNewline) {
  TempFiles tmp;
  Reader r;
  ASSERT_TRUE(r.insertFile(tmp.write("p.s", "ab\n\nc")));
  // The newline has the column after its line's last character; the end of
  // the file stays on the last line.
  EXPECT_EQ(advance(r, 6), "97@1:1/1 98@1:2/1 10@1:3/1 10@2:1/2 99@3:1/3 -129@3:2/3");
  EXPECT_EQ(r.location().file, FileNameVector::get().size() - 1);
}

TEST(Reader, HighBytesArriveNegative) {
  TempFiles tmp;
  Reader r;
  ASSERT_TRUE(r.insertFile(tmp.write("hi.s", std::string("\xE9\x80\x7F", 3))));
  r.getChar();
  EXPECT_EQ(r.look(), -23);
  r.getChar();
  EXPECT_EQ(r.look(), -128);
  r.getChar();
  EXPECT_EQ(r.look(), 127);
}

TEST(Reader, FileLargerThanOneBlockReadsWhole) {
  // Lines of 99 characters plus a newline, across several read blocks.
  std::string line(99, 'x');
  line += '\n';
  std::string text;
  const uint32_t lines = 10000;
  for (uint32_t i = 0; i < lines; ++i)
    text += line;
  text.back() = 'z'; // last line without a newline, ending in 'z'
  TempFiles tmp;
  Reader r;
  ASSERT_TRUE(r.insertFile(tmp.write("big.s", text)));
  size_t count = 0, newlines = 0;
  int last = 0;
  for (r.getChar(); r.look() != Reader::END_OF_FILE; r.getChar()) {
    ASSERT_GE(r.look(), -128);
    ++count;
    newlines += r.look() == '\n';
    last = r.look();
  }
  EXPECT_EQ(count, text.size());
  EXPECT_EQ(newlines, lines - 1);
  EXPECT_EQ(last, 'z');
  EXPECT_EQ(r.location().line, lines);
  EXPECT_EQ(r.location().col, 101u);
}

TEST(Reader, IncludedFileResumesIncluderWithThroughLinesRunningOn) {
  TempFiles tmp;
  const std::string inc = tmp.write("inc.s", "i\nj\n");
  Reader r;
  ASSERT_TRUE(r.insertFile(tmp.write("main.s", "m\nn\n")));
  const uint32_t mainFile = r.location().file;
  EXPECT_EQ(advance(r, 3), "109@1:1/1 10@1:2/1 110@2:1/2");
  // Included while standing on 'n', as after the newline of an include line.
  ASSERT_TRUE(r.insertFile(inc));
  EXPECT_EQ(r.fileDepth(), 2u);
  EXPECT_NE(r.location().file, mainFile);
  EXPECT_EQ(advance(r, 5), "105@1:1/2 10@1:2/2 106@2:1/3 10@2:2/3 -129@3:1/4");
  // The advance past the end resumes 'n' unconsumed, on its own line, with a
  // through-line after every line of the included file.
  EXPECT_EQ(advance(r, 1), "110@2:1/5");
  EXPECT_EQ(r.location().file, mainFile);
  EXPECT_EQ(r.fileDepth(), 1u);
  EXPECT_EQ(advance(r, 3), "10@2:2/5 -129@3:1/6 -130@0:0/7");
}

TEST(Reader, SameFileTwiceGetsTwoIndexes) {
  TempFiles tmp;
  const std::string path = tmp.write("twice.s", "");
  Reader r;
  ASSERT_TRUE(r.insertFile(path));
  ASSERT_TRUE(r.insertFile(path));
  const uint32_t second = r.location().file;
  r.getChar();
  r.getChar(); // leaves the second
  EXPECT_EQ(r.location().file + 1, second);
  EXPECT_EQ(FileNameVector::get().at(second), path);
  EXPECT_EQ(FileNameVector::get().at(second - 1), path);
}

TEST(Reader, OpenFailureAndReadFailure) {
  TempFiles tmp;
  Reader r;
  const std::string missing = tmp.dir() + "/missing.s";
  EXPECT_FALSE(r.insertFile(missing));
  EXPECT_TRUE(r.isError());
  EXPECT_EQ(r.lastError(), "can't open file '" + missing + "' for reading");
  EXPECT_EQ(r.fileDepth(), 0u);

  // A directory opens, and fails at the first read.
  ASSERT_TRUE(r.insertFile(tmp.subdir("adir")));
  r.getChar();
  EXPECT_EQ(r.look(), Reader::END_OF_ERROR);
  EXPECT_EQ(r.lastError(), "can't read data from file");
  EXPECT_EQ(r.location().line, 1u);
  EXPECT_EQ(r.location().col, 1u);
  // The next advance drops the failed source and clears the error.
  r.getChar();
  EXPECT_EQ(r.look(), Reader::END_OF_DATA);
  EXPECT_FALSE(r.isError());
}

TEST(Reader, EndSkipsTheRestOfTheFile) {
  TempFiles tmp;
  Reader r;
  ASSERT_TRUE(r.insertFile(tmp.write("outer.s", "o\np\n")));
  advance(r, 3); // on 'p'
  ASSERT_TRUE(r.insertFile(tmp.write("inner.s", "abc\ndef\n")));
  advance(r, 2); // on 'b'
  r.end();
  EXPECT_EQ(describe(r), "-129@1:3/2");
  EXPECT_EQ(advance(r, 1), "112@2:1/3");
}

TEST(Reader, AliasReplayCountsItselfAndEndsWithoutTrace) {
  TempFiles tmp;
  Reader r;
  ASSERT_TRUE(r.insertFile(tmp.write("a.s", "ab")));
  r.getChar(); // on 'a'
  auto alias = std::make_shared<Alias>();
  alias->value = "xy";
  r.insertAlias(alias, true);
  EXPECT_EQ(alias->applyed, 1);
  EXPECT_EQ(r.fileDepth(), 1u);
  // The replay is read at the place of use, the column counting on; when its
  // text is exhausted the 'a' it stood on is current again.
  EXPECT_EQ(advance(r, 3), "120@1:2/1 121@1:3/1 97@1:1/1");
  EXPECT_EQ(alias->applyed, 0);
  EXPECT_EQ(advance(r, 1), "98@1:2/1");
}

TEST(Reader, NestedReplaysOfOneAliasCountEach) {
  Reader r;
  r.insertText("n.s", "z");
  r.getChar();
  auto alias = std::make_shared<Alias>();
  alias->value = "q";
  r.insertAlias(alias, true);
  r.insertAlias(alias, true,
                static_cast<const AliasSource&>(r.currentSource()).lineage());
  EXPECT_EQ(alias->applyed, 2);
  EXPECT_EQ(alias->inLineage, 2);
  auto& top = static_cast<const AliasSource&>(r.currentSource());
  EXPECT_EQ(top.lineage()->depth(), 2u);
  // Each replay starts on its blank: the inner one's 'q', the outer one's
  // blank again, its 'q', then the 'z' they stood on.
  EXPECT_EQ(advance(r, 3), "113@1:2/1 32@1:1/1 113@1:2/1");
  EXPECT_EQ(alias->applyed, 1);
  r.getChar();
  EXPECT_EQ(alias->applyed, 0);
  EXPECT_EQ(alias->inLineage, 0);
  EXPECT_EQ(r.look(), 'z');
}

TEST(Reader, EndFromAReplayEndsItsFile) {
  Reader r;
  r.insertText("outer.s", "o\n");
  r.getChar(); // on 'o'
  r.insertText("e.s", "abc\nrest\n");
  r.getChar(); // on 'a'
  auto alias = std::make_shared<Alias>();
  alias->value = ".end more";
  r.insertAlias(alias, true);
  r.getChar();
  r.end();
  EXPECT_EQ(alias->applyed, 0);
  EXPECT_EQ(r.look(), Reader::END_OF_FILE);
  r.getChar();
  EXPECT_EQ(r.look(), 'o'); // back in the including file, not in e.s
}

TEST(Reader, DestroyingTheReaderEndsPendingReplays) {
  auto alias = std::make_shared<Alias>();
  alias->value = "long text";
  {
    Reader r;
    r.insertText("d.s", "x");
    r.insertAlias(alias, true);
    r.insertAlias(alias, true);
    EXPECT_EQ(alias->applyed, 2);
  }
  EXPECT_EQ(alias->applyed, 0);
}

} // namespace

// A file that ends before the size it had when it was opened shrank under
// the reader: that is a failed read, not an early end. One that grows is
// read as far as it goes.
TEST(Reader, FileThatShrinksWhileReadIsAFailedRead) {
  struct Case {
    size_t openedSize, sizeAfterFirstBlock;
    int ends;
  };
  const Case cases[] = {
      {1 << 20, 300 * 1024, Reader::END_OF_ERROR},
      {1 << 20, 1 << 20, Reader::END_OF_FILE},
      {1 << 20, (1 << 20) + 5000, Reader::END_OF_FILE},
  };
  for (const Case& c : cases) {
    TempFiles tmp;
    const std::string path = tmp.write("s.s", std::string(c.openedSize, 'x'));
    Reader r;
    ASSERT_TRUE(r.insertFile(path));
    r.getChar(); // the first block is read
    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(c.sizeAfterFirstBlock)), 0);
    size_t count = 0;
    for (; r.look() >= -128; r.getChar())
      ++count;
    EXPECT_EQ(r.look(), c.ends) << c.sizeAfterFirstBlock;
    EXPECT_EQ(count, c.sizeAfterFirstBlock) << c.sizeAfterFirstBlock;
    EXPECT_EQ(r.lastError(), c.ends == Reader::END_OF_ERROR ? "can't read data from file" : "");
  }
}
