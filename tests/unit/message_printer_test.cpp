// The forms messages are printed in: plain as the list prints itself, with
// warnings left out, and with source lines and carets, from kept texts or
// read back from the files.
#include "qx_location.h"
#include "qxas_message_printer.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

std::string printed(const MessagePrinter& printer, const MessageList& list) {
  std::ostringstream out;
  printer.print(list, out);
  return out.str();
}

// A run's messages: a warning explained by a note, an error explained by a
// note, one more warning, and an error without a position.
struct SampleRun {
  explicit SampleRun(const std::string& name) : file(FileNameVector::get().add(name)) {
    list.addWarning(Location(1, file, 1, 3), "first warning");
    // The last argument of addNote, here 1 and below 3, equals the first number in the Location of
    // the message the note explains. That tie is what lets a note be left out together with its
    // warning.
    list.addNote(Location(1, file, 2, 1), "explains the warning", 1);
    list.addError(Location(3, file, 3, 5), "an error");
    list.addNote(Location(3, file, 1, 1), "explains the error", 3);
    list.addWarning(Location(4, file, 4, 0), "a warning without a column");
    // With line and column 0 the name stands alone before the kind, and the caret form adds no
    // source line.
    list.addError(Location(5, FileNameVector::get().add("qx-as-j6"), 0, 0), "no position");
  }
  uint32_t file;
  MessageList list;
};

TEST(MessagePrinterPlain, PrintsAsTheListDoes) {
  SampleRun run("plain.s");
  std::ostringstream expected;
  run.list.print(expected);
  // The expected text comes from the list itself, so this holds the two outputs together and pins
  // no wording of its own. The count of 2 below takes in the warnings but neither notes nor
  // errors.
  EXPECT_EQ(printed(MessagePrinter(dfPLAIN, false, nullptr), run.list), expected.str());
  EXPECT_EQ(MessagePrinter(dfPLAIN, false, nullptr).warningCount(run.list), 2);
}

TEST(MessagePrinterPlain, WithoutWarningsOrTheirNotes) {
  SampleRun run("quiet.s");
  const MessagePrinter printer(dfPLAIN, true, nullptr);
  EXPECT_EQ(printed(printer, run.list), "quiet.s:3:5: error: an error\n"
                                        "quiet.s:1:1: note: explains the error\n"
                                        "qx-as-j6: error: no position\n");
  EXPECT_EQ(printer.warningCount(run.list), 0);
}

TEST(MessagePrinterCaret, LinesFromKeptTexts) {
  SampleRun run("kept.s");
  SourceTexts texts;
  // The text is held under the file's index; the test writes no "kept.s" to disk. In the third
  // line the tab counts as one column, so column 5 is the "y". The caret line repeats the tab and
  // adds three spaces, which keeps the caret under the "y" at any tab width.
  texts.keep(run.file) = "ab cd\n\tnote\n\tx  y\nfour\n";
  EXPECT_EQ(printed(MessagePrinter(dfCARET, false, &texts), run.list),
            "kept.s:1:3: warning: first warning\n"
            "ab cd\n"
            "  ^\n"
            "kept.s:2:1: note: explains the warning\n"
            "\tnote\n"
            "^\n"
            "kept.s:3:5: error: an error\n"
            "\tx  y\n"
            "\t   ^\n"
            "kept.s:1:1: note: explains the error\n"
            "ab cd\n"
            "^\n"
            "kept.s:4: warning: a warning without a column\n"
            "four\n"
            "qx-as-j6: error: no position\n");
}

TEST(MessagePrinterCaret, LinesReadBackFromTheFile) {
  TempFiles files;
  const std::string path = files.write("read.s", "ab cd\n\tnote\n\tx  y");
  MessageList list;
  const uint32_t file = FileNameVector::get().add(path);
  list.addError(Location(3, file, 3, 5), "last line, no end of line");
  list.addError(Location(9, file, 9, 1), "past the end");
  list.addError(Location(1, file, 1, 4), "first line");
  EXPECT_EQ(printed(MessagePrinter(dfCARET, false, nullptr), list),
            path +
                ":1:4: error: first line\n"
                "ab cd\n"
                "   ^\n" +
                path +
                ":3:5: error: last line, no end of line\n"
                "\tx  y\n"
                "\t   ^\n" +
                path + ":9:1: error: past the end\n");
}

TEST(MessagePrinterColour, KindsColouredAndReset) {
  MessageList list;
  const uint32_t file = FileNameVector::get().add("colour.s");
  list.addWarning(Location(1, file, 1, 1), "w");
  SourceTexts texts;
  texts.keep(file) = "x\n";
  // The bold of the location runs on until the kind sets its own colour, and a reset ends both
  // before the message text turns bold again. The source line carries no codes.
  EXPECT_EQ(printed(MessagePrinter(dfCOLOR, false, &texts), list),
            "\033[1mcolour.s:1:1: \033[1;35mwarning: \033[0m\033[1mw\033[0m\n"
            "x\n"
            "\033[1;32m^\033[0m\n");
}

} // namespace
