// Section directives whose operands are in error: the error is reported, and
// what the directive still does decides where the next statement assembles.
// A bad flag letter, a missing or negative entity size or an unknown type
// still make the section; a refused name leaves the current section and
// subsection alone; a bad subsection number means subsection 0.
#include "qxas_compilation_unit_data.h"
#include "qxas_handler.h"
#include "qxas_parser.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct Case {
  const char* what;
  // Ends with the label `here` in front of a byte, after the directive under
  // test.
  const char* source;
  const char* message; // part of the error the directive reports
  const char* section; // where `here` lies
  uint64_t subsection; // that section's current subsection at the end
  SectionType type;
  SectionFlag flags;
  uint32_t entrySize;
};

const Case kCases[] = {
    {"bad flag letter", ".section .x, \"aq\"\nhere: .byte 1\n", "bad .section flag 'q'", ".x", 0,
     SectionType::stPROGBITS, sfA, 0},
    {"mergeable without entity size", ".section .m, \"aMS\"\nhere: .byte 1\n",
     "entity size for mergeable section", ".m", 0, SectionType::stPROGBITS, sfA | sfM | sfS, 0},
    {"negative entity size", ".section .m, \"aM\", @progbits, -1\nhere: .byte 1\n",
     "invalid merge entity size (negative number)", ".m", 0, SectionType::stPROGBITS, sfA | sfM, 0},
    {"unknown type", ".section .y, \"aw\", @bits\nhere: .byte 1\n", "unrecognized section type",
     ".y", 0, SectionType::stPROGBITS, sfA | sfW, 0},
    {"name of a label", ".data 2\nlab:\n.section lab\nhere: .byte 1\n",
     "failed to add section symbol", ".data", 2, SectionType::stPROGBITS, sfA | sfW, 0},
    {"not a name", ".data 3\n.section 5\nhere: .byte 1\n", "expected section name", ".data", 3,
     SectionType::stPROGBITS, sfA | sfW, 0},
    {"negative subsection", ".text 1\n.data 1\n.text -1\nhere: .byte 1\n",
     "negative subsection number", ".text", 0, SectionType::stPROGBITS, sfA | sfE, 0},
    {"subsection not absolute", ".data 2\n.data later\nhere: .byte 1\nlater:\n",
     "bad or irreducible absolute expression", ".data", 0, SectionType::stPROGBITS, sfA | sfW, 0},
    {"negative .subsection", ".bss\n.subsection 2\n.subsection -2\nhere: .byte 1\n",
     "negative subsection number", ".bss", 0, SectionType::stNOBITS, sfA | sfW, 0},
};

TEST(SectionDirectiveErrors, WhereTheNextStatementAssembles) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    TempFiles tmp;
    Options options;
    options.inputFileName = tmp.write("sections.s", c.source);
    CompilationUnitData cuData;
    Handler().initCompilationUnitData(options, &cuData);
    Parser(options, &cuData).parse();

    std::ostringstream messages;
    cuData.messageList.print(messages);
    EXPECT_NE(messages.str().find(c.message), std::string::npos) << messages.str();
    EXPECT_EQ(cuData.messageList.errorCount(), 1) << messages.str();

    SymbolPtr here = cuData.symtab->getExistingSymbol(cuData.wordMap.get("here"));
    ASSERT_TRUE(here && here->value() && here->value()->eNode()->isNumber());
    const Section* section = static_cast<const ENNode&>(*here->value()->eNode()).getSection();
    ASSERT_NE(section, nullptr);
    // The label name refused as a section name stays a label.
    EXPECT_FALSE(cuData.sectab->get(cuData.wordMap.get("lab")));
    EXPECT_EQ(section->strName(), c.section);
    EXPECT_EQ(section->currentSubsection(), c.subsection);
    EXPECT_EQ(section->type(), c.type);
    EXPECT_EQ(section->flags(), c.flags);
    EXPECT_EQ(section->entrySize(), c.entrySize);
  }
}

} // namespace
