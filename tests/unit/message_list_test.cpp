/*
 * Checks how source locations are printed and how a message list orders, counts and prints its
 * messages. A location carries a through-line, which decides a message's place in the output,
 * apart from the file, line and column that are shown. The tests build locations from indexes into
 * one process-wide table of file names, add messages out of order and compare the whole printed
 * text. That table outlives each test, so names added by one remain for the next.
 */
#include "qx_location.h"
#include "qxas_message_list.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// File indexes are process-wide; register the names these tests print once.
uint32_t fileIndex(const std::string& name) {
  // The first call, whatever name it is given, registers all three names in this order; later
  // calls only look up the stored indexes. The tool's name goes first because the sorting test
  // refers to it as index 0. An unknown name gets the index of inc.s.
  static uint32_t tool = FileNameVector::get().add("qx-as-j6");
  static uint32_t main = FileNameVector::get().add("main.s");
  static uint32_t inc = FileNameVector::get().add("inc.s");
  if (name == "qx-as-j6")
    return tool;
  return name == "main.s" ? main : inc;
}

std::string printed(const MessageList& list) {
  std::ostringstream out;
  list.print(out);
  return out.str();
}

struct PrefixCase {
  uint32_t line, col;
  const char* expected;
};

TEST(LocationPrint, LineAndColumnForms) {
  const PrefixCase cases[] = {
      {0, 0, "main.s: "},
      {0, 5, "main.s: "}, // a column without a line is not printed
      {7, 0, "main.s:7: "},
      {12, 5, "main.s:12:5: "},
  };
  for (const PrefixCase& c : cases) {
    Location loc(1, fileIndex("main.s"), c.line, c.col);
    EXPECT_EQ(loc.asString(), c.expected) << c.line << ":" << c.col;
  }
}

TEST(LocationPrint, DecimalWhateverTheStreamBase) {
  std::ostringstream out;
  out << std::hex;
  Location(1, fileIndex("main.s"), 31, 10).print(out);
  EXPECT_EQ(out.str(), "main.s:31:10: ");
}

TEST(LocationPrint, DefaultNamesTheTool) {
  // Called only for its side effect: it makes sure the table has an entry 0 to read, even when
  // this test runs alone.
  fileIndex("qx-as-j6");
  Location loc;
  EXPECT_EQ(loc.throughLine, 1u);
  EXPECT_EQ(loc.file, 0u);
  EXPECT_EQ(loc.asString(), FileNameVector::get().at(0) + ": ");
}

TEST(FileNameVector, RegisteringTwiceGivesTwoIndexes) {
  // Other tests may have added names already, so the expected indexes are counted from the current
  // size, not from 0.
  uint32_t before = FileNameVector::get().size();
  Location a("twice.s");
  Location b("twice.s");
  EXPECT_EQ(a.file, before);
  EXPECT_EQ(b.file, before + 1);
  EXPECT_EQ(a.fileName(), "twice.s");
  EXPECT_EQ(a.line, 0u);
  EXPECT_EQ(a.throughLine, 1u);
}

TEST(MessageList, KindsAndCounts) {
  MessageList list;
  // All three messages share one through-line, so they print in the order they were added.
  Location loc(3, fileIndex("main.s"), 3, 4);
  list.addError(loc, "e");
  list.addWarning(loc, "w");
  list.addNote(loc, "n");
  EXPECT_EQ(list.errorCount(), 1);
  EXPECT_EQ(list.warningCount(), 2); // notes count with warnings
  EXPECT_EQ(printed(list), "main.s:3:4: error: e\n"
                           "main.s:3:4: warning: w\n"
                           "main.s:3:4: note: n\n");
}

TEST(MessageList, SortedByThroughLineThenOrderAdded) {
  MessageList list;
  uint32_t f = fileIndex("main.s");
  list.addWarning(Location(9, f, 9, 1), "late warning");
  list.addError(Location(3, f, 3, 2), "error from a later stage");
  list.addError(Location(9, f, 9, 7), "second on line 9");
  list.addWarning(Location(1, 0, 0, 0), "tool message");
  const std::string expected = "qx-as-j6: warning: tool message\n"
                               "main.s:3:2: error: error from a later stage\n"
                               "main.s:9:1: warning: late warning\n"
                               "main.s:9:7: error: second on line 9\n";
  EXPECT_EQ(printed(list), expected);
  // Printing removes nothing: a second printing gives every message again.
  EXPECT_EQ(printed(list), expected);
  EXPECT_EQ(list.errorCount(), 2);
}

TEST(MessageList, NoteFiledUnderTheErrorsThroughLine) {
  MessageList list;
  uint32_t f = fileIndex("main.s");
  Location previous(2, f, 2, 1);
  Location redefinition(8, f, 8, 1);
  list.addWarning(Location(5, f, 5, 1), "between");
  list.addError(redefinition, "symbol 'x' is already defined");
  // The third argument replaces the note's own through-line for sorting only; the prefix still
  // shows 2:1. Filed under 2, the note would print before the warning at 5 and be cut off from its
  // error. Under 8 it follows the error, and the warning added later at 8 comes after it.
  list.addNote(previous, "previous definition of 'x'", redefinition.throughLine);
  list.addWarning(Location(8, f, 8, 9), "after the note");
  EXPECT_EQ(printed(list), "main.s:5:1: warning: between\n"
                           "main.s:8:1: error: symbol 'x' is already defined\n"
                           "main.s:2:1: note: previous definition of 'x'\n"
                           "main.s:8:9: warning: after the note\n");
}

TEST(MessageList, IncludedFileMessagesBetweenIncludingLines) {
  // The reader's through-lines run on across an included file: line 4 of
  // main.s includes inc.s (through-lines 5..6), main.s line 5 is through-line 7.
  MessageList list;
  list.addError(Location(7, fileIndex("main.s"), 5, 1), "after include");
  list.addError(Location(4, fileIndex("main.s"), 4, 1), "before include");
  list.addError(Location(6, fileIndex("inc.s"), 2, 3), "inside include");
  EXPECT_EQ(printed(list), "main.s:4:1: error: before include\n"
                           "inc.s:2:3: error: inside include\n"
                           "main.s:5:1: error: after include\n");
}

} // namespace
