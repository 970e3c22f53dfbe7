/*
 * Checks the J6 tables against two tables of text held in this file. The texts are parsed into a
 * map from mnemonic to expected attributes, and each entry is then looked up in a J6Architecture
 * and compared; undocumented forms must give null. The fixture owns a WordMap and the architecture
 * built on it, and lookups by name go from text to word to entry through that same map. Separate
 * tests cover the identity values, the complete command, two names with one code, and the
 * registers by name and by number.
 */
#include "qxas_j6_architecture.h"
#include "table_text.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// The J6 operand types and their mnemonic suffixes, as documented.
const char* const kTypeTable = R"(
| Suffix | Enumerator | Value | Operand type |
|---|---|---|---|
| "_b" | `ctBYTE` | 1 | byte |
| "_s" | `ctSHORT` | 2 | 16-bit |
| "_l" | `ctLONG` | 4 | 32-bit |
| "_q" | `ctQUAD` | 8 | 64-bit |
| "_f" | `ctFLOAT` | 5 | single-precision floating point |
| "_d" | `ctDOUBLE` | 9 | double-precision floating point |
| "_pb" | `ctPACK_BYTE` | 11 | packed bytes |
| "_ps" | `ctPACK_SHORT` | 10 | packed 16-bit values |
| "_pl" | `ctPACK_LONG` | 12 | packed 32-bit values |
| "_pf" | `ctPACK_FLOAT` | 13 | packed single-precision values |

)";

// The J6 command set, as documented: one row per base name.
const char* const kCommandTable = R"(
| Base | Code enumerator | Code | Tag | Result | Suffixes |
|---|---|---|---|---|---|
| load | `ccLOAD` | 112 | `CMD_ARG1` | yes | _b, _s, _l, _q |
| loadu | `ccLOADU` | 113 | `CMD_ARG1` | yes | _b, _s, _l, _q, _ps, _pl |
| srd | `ccSRD` | 115 | `CMD_ARG2` | no | _q |
| dload | `ccDLOAD` | 120 | `CMD_ARG1` | yes | _b, _s, _l, _q |
| dloadu | `ccDLOADU` | 121 | `CMD_ARG1` | yes | _b, _s, _l, _q, _ps, _pl |
| tas | `ccTAS` | 117 | `CMD_ARG2` | yes | _b, _s, _l, _q, _ps, _pl |
| dtas | `ccDTAS` | 125 | `CMD_ARG2` | yes | _b, _s, _l, _q, _ps, _pl |
| wr | `ccWR` | 118 | `CMD_ARG2` | no | _b, _s, _l, _q, _ps, _pl |
| dwr | `ccDWR` | 126 | `CMD_ARG2` | no | _b, _s, _l, _q, _ps, _pl |
| mod | `ccMOD` | 119 | `CMD_ARG2` | no | _b, _s, _l, _q, _ps, _pl |
| dmod | `ccDMOD` | 127 | `CMD_ARG2` | no | _b, _s, _l, _q, _ps, _pl |
| move | `ccMOVE` | 124 | `CMD_ARG2` | no | _q |
| swr | `ccSWR` | 119 | `CMD_ARG2` | no | _q |
| getrg | `ccGETRG` | 100 | `CMD_GETRG` | yes | _b, _s, _l, _q |
| setrg | `ccSETRG` | 96 | `CMD_SETMODRG` | no | _q |
| modrg | `ccMODRG` | 103 | `CMD_SETMODRG` | no | _l |
| setjt | `ccSETJT` | 98 | `CMD_ARG2` | no | _l |
| setjf | `ccSETJF` | 99 | `CMD_ARG2` | no | _l |
| setjelse | `ccSETJELSE` | 97 | `CMD_ARG1` | no | _l |
| setjcnt | `ccSETJCNT` | 104 | `CMD_SETMODRG` | no | _l |
| add | `ccADD` | 1 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl, _f, _d, _pf |
| of | `ccOF` | 17 | `CMD_ARG2` | yes | _q |
| cr | `ccCR` | 18 | `CMD_ARG2` | yes | _q |
| sub | `ccSUB` | 2 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl, _f, _d, _pf |
| max | `ccMAX` | 5 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl, _f, _d, _pf |
| maxu | `ccMAXU` | 21 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| min | `ccMIN` | 6 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl, _f, _d, _pf |
| minu | `ccMINU` | 22 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| abs | `ccABS` | 7 | `CMD_ARG1` | yes | _b, _s, _l, _q, _pb, _ps, _pl, _f, _d, _pf |
| mul | `ccMUL` | 3 | `CMD_ARG2` | yes | _l, _pb, _ps, _pl, _f, _d, _pf |
| mulu | `ccMULU` | 19 | `CMD_ARG2` | yes | _l, _pb, _ps, _pl |
| mac | `ccMAC` | 102 | `CMD_ARG2` | no | _l, _pb, _ps, _pl, _f, _d, _pf |
| macu | `ccMACU` | 110 | `CMD_ARG2` | no | _l, _pb, _ps, _pl |
| divrem | `ccDIVREM` | 4 | `CMD_ARG2` | yes | _l |
| divremu | `ccDIVREMU` | 20 | `CMD_ARG2` | yes | _l |
| ge | `ccGE` | 8 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl, _f, _d, _pf |
| lt | `ccLT` | 9 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl, _f, _d, _pf |
| geu | `ccGEU` | 24 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| ltu | `ccLTU` | 25 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| patch | `ccPATCH` | 32 | `CMD_ARG2` | yes | _q |
| pack | `ccPACK` | 33 | `CMD_ARG2` | yes | _q |
| and | `ccAND` | 34 | `CMD_ARG2` | yes | _b, _s, _l, _q |
| or | `ccOR` | 35 | `CMD_ARG2` | yes | _b, _s, _l, _q |
| xor | `ccXOR` | 36 | `CMD_ARG2` | yes | _b, _s, _l, _q |
| not | `ccNOT` | 37 | `CMD_ARG1` | yes | _b, _s, _l, _q |
| andnot | `ccANDNOT` | 50 | `CMD_ARG2` | yes | _b, _s, _l, _q |
| xorrol1 | `ccXORROL1` | 52 | `CMD_ARG2` | yes | _b, _s, _l, _q |
| ctz | `ccCTZ` | 38 | `CMD_ARG1` | yes | _l, _q |
| clz | `ccCLZ` | 39 | `CMD_ARG1` | yes | _l, _q |
| sll | `ccSLL` | 80 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| slr | `ccSLR` | 81 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| sar | `ccSAR` | 82 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| rol | `ccROL` | 83 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| ror | `ccROR` | 84 | `CMD_ARG2` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| sllcn | `ccSLLCN` | 88 | `CMD_ARG_AND_IMM` | yes | _b, _s, _l, _q |
| slrcn | `ccSLRCN` | 89 | `CMD_ARG_AND_IMM` | yes | _b, _s, _l, _q |
| sarcn | `ccSARCN` | 90 | `CMD_ARG_AND_IMM` | yes | _b, _s, _l, _q |
| rolcn | `ccROLCN` | 91 | `CMD_ARG_AND_IMM` | yes | _b, _s, _l, _q |
| rorcn | `ccRORCN` | 92 | `CMD_ARG_AND_IMM` | yes | _b, _s, _l, _q |
| st | `ccST` | 40 | `CMD_ARG2` | yes | _b, _s, _l, _q |
| sf | `ccSF` | 41 | `CMD_ARG2` | yes | _b, _s, _l, _q |
| bc | `ccBC` | 42 | `CMD_ARG1` | yes | _l, _q |
| expbs | `ccEXPBS` | 43 | `CMD_ARG2` | yes | _l |
| expb | `ccEXPB` | 44 | `CMD_ARG2` | yes | _l |
| pckbs | `ccPCKBS` | 45 | `CMD_ARG2` | yes | _q |
| pckb | `ccPCKB` | 46 | `CMD_ARG2` | yes | _q |
| bswap | `ccBSWAP` | 47 | `CMD_ARG1` | yes | _b, _s, _l, _q, _pb, _ps, _pl |
| cmul | `ccCMUL` | 11 | `CMD_ARG2` | yes | _pf |
| cmac | `ccCMAC` | 101 | `CMD_ARG2` | no | _pf |
| div | `ccDIV` | 4 | `CMD_ARG2` | yes | _f, _d |
| sqrt | `ccSQRT` | 10 | `CMD_ARG1` | yes | _f, _d |
| cif | `ccCIF` | 12 | `CMD_ARG1` | yes | _f |
| cfi | `ccCFI` | 13 | `CMD_ARG1` | yes | _f |
| cfd | `ccCFD` | 14 | `CMD_ARG1` | yes | _f |
| cdf | `ccCDF` | 15 | `CMD_ARG1` | yes | _d |

)";

// Command tags by name; their values are those of the instruction tag table.
const std::map<std::string, Instruction::Tag> kCommandTags = {
    {"CMD_ARG0", Instruction::CMD_ARG0},         {"CMD_ARG1", Instruction::CMD_ARG1},
    {"CMD_ARG2", Instruction::CMD_ARG2},         {"CMD_ARG_AND_IMM", Instruction::CMD_ARG_AND_IMM},
    {"CMD_SETMODRG", Instruction::CMD_SETMODRG}, {"CMD_GETRG", Instruction::CMD_GETRG},
    {"CMD_COMPLETE", Instruction::CMD_COMPLETE},
};

// Filled by position in expectedCommands as {code, type, tag, result}. Code and type are both
// uint32_t, so swapping those two fields would compile and compare the wrong numbers.
struct ExpectedCommand {
  uint32_t code;
  uint32_t type;
  Instruction::Tag tag;
  bool result;
};

// Every documented mnemonic with its attributes, built from the table texts.
std::map<std::string, ExpectedCommand> expectedCommands(std::vector<std::string>* bases) {
  std::map<std::string, uint32_t> typeOfSuffix;
  for (const TableRow& row : parseTableText(kTypeTable))
    typeOfSuffix[quotedWords(row.at(0), '"').at(0)] = std::stoul(row.at(2));
  // A suffix listed twice would overwrite its first entry and leave fewer than ten. EXPECT is used
  // because googletest's ASSERT macros need a function that returns void, and this one returns the
  // map.
  EXPECT_EQ(typeOfSuffix.size(), 10u);

  std::map<std::string, ExpectedCommand> commands;
  for (const TableRow& row : parseTableText(kCommandTable)) {
    EXPECT_EQ(row.size(), 6u);
    const std::string& base = row.at(0);
    bases->push_back(base);
    const uint32_t code = std::stoul(row.at(2));
    // An unknown tag name throws from at() and fails the test, so a misspelt cell can't slip
    // through as some default tag.
    const Instruction::Tag tag = kCommandTags.at(quotedWords(row.at(3), '`').at(0));
    const bool result = row.at(4) == "yes";
    std::string suffixes = row.at(5);
    // Splits the cell at its commas. For "_b, _s" the first pass has begin 0 and end 2 and takes
    // "_b"; begin becomes 3, and " _s" is trimmed to "_s". The last piece has no comma after it,
    // so end is the size and begin moves past it, which ends the loop.
    for (size_t begin = 0; begin < suffixes.size();) {
      size_t end = suffixes.find(',', begin);
      if (end == std::string::npos)
        end = suffixes.size();
      const std::string suffix = trimCell(suffixes.substr(begin, end - begin));
      // A repeated mnemonic would replace the earlier entry without a sign here; the count of 309
      // in the test is what notices it.
      commands[base + suffix] = ExpectedCommand{code, typeOfSuffix.at(suffix), tag, result};
      begin = end + 1;
    }
  }
  return commands;
}

class J6Tables : public testing::Test {
protected:
  // Members are built in the order they are declared, whatever this list says, so words must stay
  // above arch: the architecture is handed its address during construction.
  J6Tables() : arch(&words) {}
  // The key is a word, not text, so the name has to go through the map the architecture was built
  // on. A word from another WordMap would be a different pointer.
  const Instruction* instr(const std::string& name) { return arch.getInstruction(words.get(name)); }
  // Null comes back both for an unknown name and for an instruction that is not a Command, as
  // dynamic_cast passes null on and refuses the wrong class. Tests that expect absence use instr
  // instead, which would also see an entry of another class.
  const Command* command(const std::string& name) {
    return dynamic_cast<const Command*>(instr(name));
  }
  const ArchRegister* reg(const std::string& name) { return arch.getRegister(words.get(name)); }

  WordMap words;
  J6Architecture arch;
};

} // namespace

TEST_F(J6Tables, Identity) {
  EXPECT_EQ(arch.code(), 0x8200);
  EXPECT_EQ(arch.name(), "Trellivax J6");
  EXPECT_EQ(arch.encoding(), eLITTLE_ENDIAN);
  EXPECT_EQ(arch.flags(), 0u);
  EXPECT_EQ(arch.commandWidth(), 4u);
  EXPECT_EQ(arch.getSwitchboardSpace(), 63u);
}

TEST_F(J6Tables, EveryDocumentedCommand) {
  std::vector<std::string> bases;
  const std::map<std::string, ExpectedCommand> expected = expectedCommands(&bases);
  // The sizes are checked first because the loops below pass on empty input. The 75 rows expand to
  // 309 mnemonics, so a row dropped in parsing or a mnemonic listed twice stops the test here.
  ASSERT_EQ(expected.size(), 309u);
  ASSERT_EQ(bases.size(), 75u);
  for (const auto& [mnemonic, want] : expected) {
    SCOPED_TRACE(mnemonic);
    const Command* cmd = command(mnemonic);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->name(), words.get(mnemonic));
    EXPECT_EQ(cmd->code(), want.code);
    EXPECT_EQ(cmd->type(), want.type);
    EXPECT_EQ(cmd->tag(), want.tag);
    EXPECT_EQ(cmd->hasResult(), want.result);
    // The comparison with the table would accept this tag if a row named it, as kCommandTags knows
    // it; this line rules it out for all rows.
    EXPECT_NE(cmd->tag(), Instruction::CMD_ARG0);
  }
  // No base has a form beyond its documented suffixes.
  const char* const allSuffixes[] = {"_b", "_s",  "_l",  "_q",  "_f",
                                     "_d", "_pb", "_ps", "_pl", "_pf"};
  // The 75 bases with ten suffixes make 750 names, of which 309 are documented and the other 441
  // must be unknown. mul_b is one of them, as the mul row starts at _l.
  for (const std::string& base : bases)
    for (const char* suffix : allSuffixes)
      if (expected.count(base + suffix) == 0) {
        EXPECT_EQ(instr(base + suffix), nullptr) << base + suffix;
      }
  // The base names themselves are not commands.
  for (const std::string& base : bases)
    EXPECT_EQ(instr(base), nullptr) << base;
}

TEST_F(J6Tables, CompleteStaysTheBaseCommand) {
  const Command* complete = command("complete");
  ASSERT_NE(complete, nullptr);
  EXPECT_EQ(complete->tag(), Instruction::CMD_COMPLETE);
  EXPECT_FALSE(complete->hasResult());
  EXPECT_EQ(complete->code(), 0u);
  // The shared directives are there as well.
  EXPECT_NE(instr(".long"), nullptr);
  EXPECT_EQ(arch.getSymbolType(words.get("@function")), SymbolType::stFUNC);
  EXPECT_EQ(arch.getSectionType(words.get("nobits")), SectionType::stNOBITS);
}

TEST_F(J6Tables, SharedCodesAndNotableForms) {
  // Two names for one command word.
  const Command* swr = command("swr_q");
  const Command* mod = command("mod_q");
  ASSERT_NE(swr, nullptr);
  ASSERT_NE(mod, nullptr);
  // Two separate objects, each with its own name, although the attributes compared below are all
  // the same. Going from code and type back to a name therefore has two candidates.
  EXPECT_NE(swr, mod);
  EXPECT_EQ(swr->code(), 119u);
  EXPECT_EQ(mod->code(), 119u);
  EXPECT_EQ(swr->type(), mod->type());
  EXPECT_EQ(swr->tag(), mod->tag());
  EXPECT_EQ(swr->hasResult(), mod->hasResult());
  EXPECT_EQ(ccSWR, ccMOD);

  // Integer divrem and real div share code 4 and differ in type.
  for (const char* name : {"divrem_l", "div_f", "div_d"}) {
    ASSERT_NE(command(name), nullptr) << name;
    EXPECT_EQ(command(name)->code(), 4u) << name;
  }
  // Code 4 alone does not say which operation is meant; the type decides, LONG for the integer
  // form and FLOAT or DOUBLE for the real one.
  EXPECT_EQ(command("divrem_l")->type(), static_cast<uint32_t>(ctLONG));
  EXPECT_EQ(command("div_f")->type(), static_cast<uint32_t>(ctFLOAT));
  EXPECT_EQ(command("div_d")->type(), static_cast<uint32_t>(ctDOUBLE));
  EXPECT_EQ(ccDIV, ccDIVREM);

  const Command* addpf = command("add_pf");
  ASSERT_NE(addpf, nullptr);
  EXPECT_EQ(addpf->code(), 1u);
  EXPECT_EQ(addpf->type(), 13u);
  EXPECT_TRUE(addpf->hasResult());

  // Mnemonics that must not exist: forms a base lacks, wrong case, no suffix.
  for (const char* absent :
       {"mul_b", "mul_s", "mul_q", "div_l", "divrem_q", "load_pb", "load_pl", "add_L", "ADD_L",
        "Add_l", "add", "add_", "add_x", "complete_l", "setrg_l", "getrg_pb"})
    EXPECT_EQ(instr(absent), nullptr) << absent;
}

TEST_F(J6Tables, Registers) {
  struct Case {
    const char* name;
    uint32_t number;
  };
  // The seven named registers take numbers 0 to 6 and the GPRs follow, so GPRi has number 7 + i
  // and GPR24 is 31.
  std::vector<Case> cases = {{"PSW", 0}, {"RETA", 1}, {"NXTP", 2}, {"BP", 3},
                             {"SP", 4},  {"RETV", 5}, {"AOR", 6}};
  // Case keeps bare pointers into these strings. All names are pushed before the next loop takes
  // c_str(), because growth of the vector moves the strings and could leave earlier pointers
  // dangling.
  std::vector<std::string> gprNames;
  for (uint32_t i = 0; i <= 24; ++i)
    gprNames.push_back("GPR" + std::to_string(i));
  for (uint32_t i = 0; i <= 24; ++i)
    cases.push_back(Case{gprNames[i].c_str(), 7 + i});

  std::set<uint32_t> numbers;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ArchRegister* byName = reg(c.name);
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->number(), c.number);
    EXPECT_EQ(byName->name(), words.get(c.name));
    // One object under both keys.
    EXPECT_EQ(arch.getRegister(c.number), byName);
    numbers.insert(c.number);
  }
  EXPECT_EQ(numbers.size(), 32u);
  EXPECT_EQ(reg("GPR24")->number(), 31u);

  // Names are matched exactly: no leading zeros, no other case, and no # prefix, which belongs to
  // the operand syntax and not to the register's name.
  for (const char* absent : {"GPR25", "GPR", "GPR00", "GPR07", "gpr0", "psw", "Sp", "R0", "#SP"})
    EXPECT_EQ(reg(absent), nullptr) << absent;
  EXPECT_EQ(arch.getRegister(32u), nullptr);
  EXPECT_EQ(arch.getRegister(UINT32_MAX), nullptr);
  EXPECT_EQ(arch.getRegister(static_cast<WordPtr>(nullptr)), nullptr);
}
