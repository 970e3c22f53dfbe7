/*
 * Checks the lookup tables of an architecture descriptor against two documented tables kept here
 * as Markdown text. tagValues() turns the first into a map from tag name to number, and the
 * directive test joins it with the second, looking up each listed name and comparing tag, class,
 * width and zero-termination. Names reach the descriptor as words of the WordMap it was built on,
 * so each test keeps the two together. The fixture runs init() before each of its tests, while the
 * plain tests build their own descriptor to see it before init(), with registers added by hand, or
 * filled twice.
 */
#include "qxas_architecture.h"
#include "table_text.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

namespace {

// The instruction tags and their fixed values, as documented.
const char* const kTagTable = R"(
| Value | Tag | Value | Tag | Value | Tag |
|---|---|---|---|---|---|
| 0 | `DRV_INITMEMORY` | 17 | `DRV_WEAK` | 34 | `DRV_IFGE` |
| 1 | `DRV_SECTION` | 18 | `DRV_SIZE` | 35 | `DRV_IFGT` |
| 2 | `DRV_SUBSECTION` | 19 | `DRV_TYPE` | 36 | `DRV_IFLE` |
| 3 | `DRV_INCLUDE` | 20 | `DRV_SPACE` | 37 | `DRV_IFLT` |
| 4 | `DRV_ALIGN` | 21 | `DRV_FILL` | 38 | `DRV_ELSE` |
| 5 | `DRV_P2ALIGN` | 22 | `DRV_SLEB128` | 39 | `DRV_ELSEIF` |
| 6 | `DRV_EQU` | 23 | `DRV_ULEB128` | 40 | `DRV_ENDIF` |
| 7 | `DRV_EQUIV` | 24 | `DRV_LCOMM` | 41 | `DRV_FILE` |
| 8 | `DRV_SET` | 25 | `DRV_COMM` | 42 | `DRV_LOC` |
| 9 | `DRV_END` | 26 | `DRV_IFDEF` | 43 | `CMD_ARG0` |
| 10 | `DRV_ERR` | 27 | `DRV_IFNDEF` | 44 | `CMD_ARG1` |
| 11 | `DRV_ERROR` | 28 | `DRV_IFB` | 45 | `CMD_ARG2` |
| 12 | `DRV_FAIL` | 29 | `DRV_IFNB` | 46 | `CMD_ARG_AND_IMM` |
| 13 | `DRV_WARNING` | 30 | `DRV_IFEQ` | 47 | `CMD_SETMODRG` |
| 14 | `DRV_PRINT` | 31 | `DRV_IFNE` | 48 | `CMD_GETRG` |
| 15 | `DRV_GLOBAL` | 32 | `DRV_IFEQS` | 49 | `CMD_COMPLETE` |
| 16 | `DRV_LOCAL` | 33 | `DRV_IFNES` | | |

)";

// The directive table, as documented. Expr: expression list of Width bytes
// per value; String: Width bytes per character; Block: closed by .endif.
const char* const kDirectiveTable = R"(
| Mnemonic | Class | Tag | Width | Zero-terminated |
|---|---|---|---|---|
| ".include" | Plain | `DRV_INCLUDE` | | |
| ".align" | Plain | `DRV_ALIGN` | | |
| ".p2align" | Plain | `DRV_P2ALIGN` | | |
| ".end" | Plain | `DRV_END` | | |
| ".err" | Plain | `DRV_ERR` | | |
| ".error" | Plain | `DRV_ERROR` | | |
| ".fail" | Plain | `DRV_FAIL` | | |
| ".warning" | Plain | `DRV_WARNING` | | |
| ".print" | Plain | `DRV_PRINT` | | |
| ".size" | Plain | `DRV_SIZE` | | |
| ".type" | Plain | `DRV_TYPE` | | |
| ".data", ".text", ".bss", ".section" | Plain | `DRV_SECTION` | | |
| ".subsection" | Plain | `DRV_SUBSECTION` | | |
| ".lcomm" | Plain | `DRV_LCOMM` | | |
| ".comm" | Plain | `DRV_COMM` | | |
| ".equ" | Plain | `DRV_EQU` | | |
| ".equiv" | Plain | `DRV_EQUIV` | | |
| ".set" | Plain | `DRV_SET` | | |
| ".globl", ".global" | Plain | `DRV_GLOBAL` | | |
| ".local" | Plain | `DRV_LOCAL` | | |
| ".weak" | Plain | `DRV_WEAK` | | |
| ".space", ".skip" | Plain | `DRV_SPACE` | | |
| ".fill" | Plain | `DRV_FILL` | | |
| ".ascii" | String | `DRV_INITMEMORY` | 1 | no |
| ".asciz", ".string", ".string8" | String | `DRV_INITMEMORY` | 1 | yes |
| ".string16" | String | `DRV_INITMEMORY` | 2 | yes |
| ".string32" | String | `DRV_INITMEMORY` | 4 | yes |
| ".string64" | String | `DRV_INITMEMORY` | 8 | yes |
| ".byte" | Expr | `DRV_INITMEMORY` | 1 | |
| ".short" | Expr | `DRV_INITMEMORY` | 2 | |
| ".long" | Expr | `DRV_INITMEMORY` | 4 | |
| ".quad" | Expr | `DRV_INITMEMORY` | 8 | |
| ".float" | Expr | `DRV_INITMEMORY` | 4 | |
| ".double" | Expr | `DRV_INITMEMORY` | 8 | |
| ".sleb128" | Plain | `DRV_SLEB128` | | |
| ".uleb128" | Plain | `DRV_ULEB128` | | |
| ".if" | Block | `DRV_IFNE` (the same tag as ".ifne") | | |
| ".ifdef" | Block | `DRV_IFDEF` | | |
| ".ifndef", ".ifnotdef" | Block | `DRV_IFNDEF` | | |
| ".ifb" | Block | `DRV_IFB` | | |
| ".ifnb" | Block | `DRV_IFNB` | | |
| ".ifeq" | Block | `DRV_IFEQ` | | |
| ".ifne" | Block | `DRV_IFNE` | | |
| ".ifeqs" | Block | `DRV_IFEQS` | | |
| ".ifnes" | Block | `DRV_IFNES` | | |
| ".ifge" | Block | `DRV_IFGE` | | |
| ".ifgt" | Block | `DRV_IFGT` | | |
| ".ifle" | Block | `DRV_IFLE` | | |
| ".iflt" | Block | `DRV_IFLT` | | |
| ".else" | Plain | `DRV_ELSE` | | |
| ".elseif" | Plain | `DRV_ELSEIF` | | |
| ".endif" | Plain | `DRV_ENDIF` | | |
| ".file" | Plain | `DRV_FILE` | | |
| ".loc" | Plain | `DRV_LOC` | | |

)";

// The cells are taken in pairs, number then tag, so one row yields up to three entries. The last
// row ends in a blank pair, which the empty-cell test skips: it gives only DRV_LOCAL = 16 and
// DRV_IFNES = 33. A tag listed twice would overwrite its first number and leave the map short,
// which the size check in the directive test shows.
std::map<std::string, int> tagValues() {
  std::map<std::string, int> values;
  for (const TableRow& row : parseTableText(kTagTable))
    for (size_t i = 0; i + 1 < row.size(); i += 2)
      if (!row[i].empty())
        values[quotedWords(row[i + 1], '`').at(0)] = std::stoi(row[i]);
  return values;
}

// Exposes the table-building operations, to show what they refuse.
class TestArchitecture : public Architecture {
public:
  using Architecture::addCommand;
  using Architecture::addDerictive;
  using Architecture::addInitMemoryDerictive;
  using Architecture::addRegister;
  using Architecture::addTerminatedDerictive;
  using Architecture::Architecture;
};

class ArchitectureTables : public testing::Test {
protected:
  ArchitectureTables() : arch(&words) { arch.init(); }
  // Lookup takes a word, not text, so the name must first go through the map that arch was built
  // on.
  const Instruction* instr(const char* name) { return arch.getInstruction(words.get(name)); }

  // Must stay declared before arch: members are built in order of declaration and arch takes this
  // address in its constructor. Destruction runs the other way, so the map outlives the
  // descriptor.
  WordMap words;
  TestArchitecture arch;
};

} // namespace

// Before init() a lookup must answer null or an UNKNOWN value rather than stop. The same four keys
// are asked again afterwards, so the difference can come only from init() filling the tables.
TEST(Architecture, FreshDescriptorHasNoIdentityAndEmptyTables) {
  WordMap words;
  TestArchitecture arch(&words);
  EXPECT_EQ(arch.name(), "<UNDEFINED_NAME>");
  EXPECT_EQ(arch.code(), 0);
  EXPECT_EQ(arch.encoding(), eUNKNOWN);
  EXPECT_EQ(arch.commandWidth(), 4u);
  EXPECT_EQ(arch.getInstruction(words.get("complete")), nullptr);
  EXPECT_EQ(arch.getInstruction(words.get(".align")), nullptr);
  EXPECT_EQ(arch.getSymbolType(words.get("@function")), SymbolType::stUNKNOWN);
  EXPECT_EQ(arch.getSectionType(words.get("progbits")), SectionType::stUNKNOWN);

  arch.init();
  EXPECT_NE(arch.getInstruction(words.get("complete")), nullptr);
  EXPECT_NE(arch.getInstruction(words.get(".align")), nullptr);
  EXPECT_EQ(arch.getSymbolType(words.get("@function")), SymbolType::stFUNC);
  EXPECT_EQ(arch.getSectionType(words.get("progbits")), SectionType::stPROGBITS);
  // The base target has no registers.
  EXPECT_EQ(arch.getRegister(words.get("PSW")), nullptr);
  // The u suffix selects the lookup by number; a plain 0 could also be read as a null pointer.
  EXPECT_EQ(arch.getRegister(0u), nullptr);
}

TEST_F(ArchitectureTables, EveryDocumentedDirective) {
  const std::map<std::string, int> tags = tagValues();
  // Numbers 0 to 49 make 50 tags. A smaller map means that a row was lost in parsing or a name was
  // repeated.
  ASSERT_EQ(tags.size(), 50u);
  int count = 0;
  for (const TableRow& row : parseTableText(kDirectiveTable)) {
    ASSERT_EQ(row.size(), 5u);
    const std::string& kind = row[1];
    // Only the first backquoted word counts, so the remark in the ".if" row is ignored and its tag
    // is DRV_IFNE. A tag that the first table lacks makes at() throw, which fails the test.
    const int tag = tags.at(quotedWords(row[2], '`').at(0));
    // A blank width becomes 0 and is not compared for Plain and Block rows, because only the Expr
    // and String branches use it.
    const int width = row[3].empty() ? 0 : std::stoi(row[3]);
    const bool zero = row[4] == "yes";
    // One row may list several spellings that share everything else: the DRV_SECTION row gives
    // four names, and each must have its own entry.
    for (const std::string& name : quotedWords(row[0], '"')) {
      SCOPED_TRACE(name);
      ++count;
      const Instruction* entry = instr(name.c_str());
      // Fatal on purpose, since the lines below dereference the entry.
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->name(), words.get(name));
      EXPECT_EQ(entry->asString(), name);
      EXPECT_EQ(static_cast<int>(entry->tag()), tag);
      EXPECT_FALSE(entry->hasResult());
      EXPECT_EQ(dynamic_cast<const Command*>(entry), nullptr);
      ASSERT_NE(dynamic_cast<const Directive*>(entry), nullptr);
      // The casts are tested in both directions. A Plain row must fail all three, and a String row
      // must not pass as an expression list, although both carry DRV_INITMEMORY and could not be
      // told apart by tag.
      auto block = dynamic_cast<const TerminatedDirective*>(entry);
      auto expr = dynamic_cast<const ExpressionInitMemoryDirective*>(entry);
      auto str = dynamic_cast<const StringInitMemoryDirective*>(entry);
      EXPECT_EQ(block != nullptr, kind == "Block");
      EXPECT_EQ(expr != nullptr, kind == "Expr");
      EXPECT_EQ(str != nullptr, kind == "String");
      if (block) {
        // One tag closes all the conditions, .ifdef as much as .if.
        EXPECT_EQ(block->terminatingTag(), Instruction::DRV_ENDIF);
      }
      if (expr) {
        EXPECT_EQ(expr->width(), width);
      }
      if (str) {
        EXPECT_EQ(str->width(), width);
        EXPECT_EQ(str->nullTerminated(), zero);
      }
    }
  }
  // Counts names, not rows: 54 rows, of which five list extra spellings, 8 in all, make 62.
  // Without this check a parser that returned no rows would let the loop pass without testing
  // anything. Adding a directive to the table means raising this number.
  EXPECT_EQ(count, 62);
}

TEST_F(ArchitectureTables, DirectiveLookupEdgeCases) {
  const Instruction* complete = instr("complete");
  // Asserted first because the static_casts below are valid only if the entry really is a Command.
  ASSERT_NE(dynamic_cast<const Command*>(complete), nullptr);
  EXPECT_EQ(complete->tag(), Instruction::CMD_COMPLETE);
  EXPECT_FALSE(complete->hasResult());
  EXPECT_EQ(static_cast<const Command*>(complete)->code(), 0u);
  EXPECT_EQ(static_cast<const Command*>(complete)->type(), 0u);

  // Two spellings of one condition are two entries with one tag.
  const Instruction* ifEntry = instr(".if");
  const Instruction* ifne = instr(".ifne");
  ASSERT_NE(ifEntry, nullptr);
  ASSERT_NE(ifne, nullptr);
  EXPECT_NE(ifEntry, ifne);
  EXPECT_EQ(ifEntry->tag(), Instruction::DRV_IFNE);
  EXPECT_EQ(ifne->tag(), Instruction::DRV_IFNE);

  // Names match exactly; there is no entry for .alias or other section names.
  for (const char* absent : {".ALIGN", ".Align", "align", ".alias", ".rodata", ".endif ", ""})
    EXPECT_EQ(instr(absent), nullptr) << absent;
  // A null word is an ordinary miss and gives null, like an unknown name.
  EXPECT_EQ(arch.getInstruction(nullptr), nullptr);

  std::ostringstream out;
  // Printing writes the bare mnemonic, with no blank or newline after it.
  instr(".string16")->print(out);
  EXPECT_EQ(out.str(), ".string16");
}

// Symbol types have two spellings each, STT_ and @, while section types are bare words. The near
// misses at the end of each list show that case and the leading @ both matter: "@function" is
// known, "function" is not.
TEST_F(ArchitectureTables, KeywordTables) {
  struct SymbolCase {
    const char* keyword;
    SymbolType type;
  };
  // Each element names its type because a range-for over a braced list has to deduce one common
  // element type.
  for (const SymbolCase& c :
       {SymbolCase{"STT_NOTYPE", SymbolType::stNONE}, SymbolCase{"@notype", SymbolType::stNONE},
        SymbolCase{"STT_FUNC", SymbolType::stFUNC}, SymbolCase{"@function", SymbolType::stFUNC},
        SymbolCase{"STT_OBJECT", SymbolType::stOBJECT}, SymbolCase{"@object", SymbolType::stOBJECT},
        SymbolCase{"STT_COMMON", SymbolType::stCOMMON}, SymbolCase{"@common", SymbolType::stCOMMON},
        SymbolCase{"function", SymbolType::stUNKNOWN}, SymbolCase{"notype", SymbolType::stUNKNOWN},
        SymbolCase{"stt_func", SymbolType::stUNKNOWN},
        SymbolCase{"@FUNCTION", SymbolType::stUNKNOWN},
        SymbolCase{"STT_SECTION", SymbolType::stUNKNOWN}})
    EXPECT_EQ(arch.getSymbolType(words.get(c.keyword)), c.type) << c.keyword;

  struct SectionCase {
    const char* keyword;
    SectionType type;
  };
  for (const SectionCase& c :
       {SectionCase{"progbits", SectionType::stPROGBITS},
        SectionCase{"nobits", SectionType::stNOBITS}, SectionCase{"note", SectionType::stNOTE},
        SectionCase{"@progbits", SectionType::stUNKNOWN},
        SectionCase{"PROGBITS", SectionType::stUNKNOWN},
        SectionCase{"function", SectionType::stUNKNOWN}})
    EXPECT_EQ(arch.getSectionType(words.get(c.keyword)), c.type) << c.keyword;

  // The two keyword tables are separate.
  EXPECT_EQ(arch.getSymbolType(words.get("progbits")), SymbolType::stUNKNOWN);
  EXPECT_EQ(arch.getSectionType(words.get("@function")), SectionType::stUNKNOWN);
}

// Leaves init() out, so the registers added here are the only ones and the numbers cannot meet
// others.
TEST(Architecture, RegisterEnteredUnderNameAndNumber) {
  WordMap words;
  TestArchitecture arch(&words);
  arch.addRegister("R1", 1);
  arch.addRegister("R2", 2);
  // Kept for the whole test: the same object must still be found by name after ALT1 is added, so
  // adding a register may neither move nor replace an earlier one.
  const ArchRegister* r1 = arch.getRegister(words.get("R1"));
  ASSERT_NE(r1, nullptr);
  EXPECT_EQ(r1->number(), 1u);
  EXPECT_EQ(r1->name(), words.get("R1"));
  EXPECT_EQ(arch.getRegister(1u), r1);
  // A later register with the same number takes that number over.
  arch.addRegister("ALT1", 1);
  // Number 1 now leads to ALT1, while R1 keeps its own name entry. Lookup by name and lookup by
  // number can therefore give different registers for one number.
  EXPECT_EQ(arch.getRegister(1u)->name(), words.get("ALT1"));
  EXPECT_EQ(arch.getRegister(words.get("R1")), r1);
  EXPECT_EQ(arch.getRegister(3u), nullptr);
}

#ifndef NDEBUG
// Commands and directives share one name space, so each adding method has to refuse a name of
// either kind. The patterns are matched against the printed message and must follow its spelling
// letter by letter.
TEST(ArchitectureDeathTest, RedefinitionIsAFaultOfTheTables) {
  // In this style the child process starts the test program again and runs this test up to the
  // statement, so the setup below is repeated for each check.
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  WordMap words;
  TestArchitecture arch(&words);
  arch.init();
  CommandAttributes none(0, 0);
  EXPECT_DEATH(arch.addCommand("complete", Instruction::CMD_COMPLETE, none),
               "command redefenition");
  // A command name taken by a directive, and the other way round.
  EXPECT_DEATH(arch.addCommand(".byte", Instruction::CMD_ARG1, none), "command redefenition");
  // Every statement dies in a child process. The parent's tables stay as init() left them, and the
  // order of these checks does not matter.
  EXPECT_DEATH(arch.addDerictive("complete", Instruction::DRV_END), "derictive redefenition");
  EXPECT_DEATH(arch.addDerictive(".align", Instruction::DRV_ALIGN), "derictive redefenition");
  EXPECT_DEATH(arch.addTerminatedDerictive(".if", Instruction::DRV_IFNE, Instruction::DRV_ENDIF),
               "derictive redefenition");
  EXPECT_DEATH(arch.addInitMemoryDerictive(".long", 4), "derictive redefenition");
  // The form with a third argument, used for strings, must refuse a taken name just as the
  // two-argument form does.
  EXPECT_DEATH(arch.addInitMemoryDerictive(".ascii", 1, false), "derictive redefenition");
  // A second init() meets its own entries. That it dies with the command message shows that it
  // enters a command before it reaches any directive.
  EXPECT_DEATH(arch.init(), "command redefenition");
}

TEST(ArchitectureDeathTest, NullWordMap) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  // The constructor itself must stop, without waiting for init() or a lookup to use the map.
  EXPECT_DEATH(Architecture(nullptr), "null pointer");
}
#endif
