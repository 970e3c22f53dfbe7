#include "qxas_j6_architecture.h"

#include <cassert>
#include <string>

namespace {

// Mnemonic suffixes and the operand types they select.
const struct {
  const char* suffix;
  J6CommandType type;
} kSuffixes[] = {
    {"_b", ctBYTE},       {"_s", ctSHORT},       {"_l", ctLONG},       {"_q", ctQUAD},
    {"_f", ctFLOAT},      {"_d", ctDOUBLE},      {"_pb", ctPACK_BYTE}, {"_ps", ctPACK_SHORT},
    {"_pl", ctPACK_LONG}, {"_pf", ctPACK_FLOAT},
};

J6CommandType suffixType(const std::string& suffix) {
  for (const auto& row : kSuffixes)
    if (suffix == row.suffix)
      return row.type;
  assert(false && "unknown j6 command suffix");
  return ctBYTE;
}

// One row per base name. Every mnemonic is the base followed by one of its
// suffixes; all forms of a base share its code, argument syntax (tag) and
// whether later commands may refer to its result.
struct J6CommandRow {
  const char* base;
  J6CommandCode code;
  Instruction::Tag tag;
  bool result;
  const char* suffixes; // separated by single spaces
};

const J6CommandRow kCommands[] = {
    {"load", ccLOAD, Instruction::CMD_ARG1, true, "_b _s _l _q"},
    {"loadu", ccLOADU, Instruction::CMD_ARG1, true, "_b _s _l _q _ps _pl"},
    {"srd", ccSRD, Instruction::CMD_ARG2, false, "_q"},
    {"dload", ccDLOAD, Instruction::CMD_ARG1, true, "_b _s _l _q"},
    {"dloadu", ccDLOADU, Instruction::CMD_ARG1, true, "_b _s _l _q _ps _pl"},
    {"tas", ccTAS, Instruction::CMD_ARG2, true, "_b _s _l _q _ps _pl"},
    {"dtas", ccDTAS, Instruction::CMD_ARG2, true, "_b _s _l _q _ps _pl"},
    {"wr", ccWR, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"dwr", ccDWR, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"mod", ccMOD, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"dmod", ccDMOD, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"move", ccMOVE, Instruction::CMD_ARG2, false, "_q"},
    {"swr", ccSWR, Instruction::CMD_ARG2, false, "_q"},
    {"getrg", ccGETRG, Instruction::CMD_GETRG, true, "_b _s _l _q"},
    {"setrg", ccSETRG, Instruction::CMD_SETMODRG, false, "_q"},
    {"modrg", ccMODRG, Instruction::CMD_SETMODRG, false, "_l"},
    {"setjt", ccSETJT, Instruction::CMD_ARG2, false, "_l"},
    {"setjf", ccSETJF, Instruction::CMD_ARG2, false, "_l"},
    {"setjelse", ccSETJELSE, Instruction::CMD_ARG1, false, "_l"},
    {"setjcnt", ccSETJCNT, Instruction::CMD_SETMODRG, false, "_l"},
    {"add", ccADD, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"of", ccOF, Instruction::CMD_ARG2, true, "_q"},
    {"cr", ccCR, Instruction::CMD_ARG2, true, "_q"},
    {"sub", ccSUB, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"max", ccMAX, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"maxu", ccMAXU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"min", ccMIN, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"minu", ccMINU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"abs", ccABS, Instruction::CMD_ARG1, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"mul", ccMUL, Instruction::CMD_ARG2, true, "_l _pb _ps _pl _f _d _pf"},
    {"mulu", ccMULU, Instruction::CMD_ARG2, true, "_l _pb _ps _pl"},
    {"mac", ccMAC, Instruction::CMD_ARG2, false, "_l _pb _ps _pl _f _d _pf"},
    {"macu", ccMACU, Instruction::CMD_ARG2, false, "_l _pb _ps _pl"},
    {"divrem", ccDIVREM, Instruction::CMD_ARG2, true, "_l"},
    {"divremu", ccDIVREMU, Instruction::CMD_ARG2, true, "_l"},
    {"ge", ccGE, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"lt", ccLT, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"geu", ccGEU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"ltu", ccLTU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"patch", ccPATCH, Instruction::CMD_ARG2, true, "_q"},
    {"pack", ccPACK, Instruction::CMD_ARG2, true, "_q"},
    {"and", ccAND, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"or", ccOR, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"xor", ccXOR, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"not", ccNOT, Instruction::CMD_ARG1, true, "_b _s _l _q"},
    {"andnot", ccANDNOT, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"xorrol1", ccXORROL1, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"ctz", ccCTZ, Instruction::CMD_ARG1, true, "_l _q"},
    {"clz", ccCLZ, Instruction::CMD_ARG1, true, "_l _q"},
    {"sll", ccSLL, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"slr", ccSLR, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"sar", ccSAR, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"rol", ccROL, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"ror", ccROR, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"sllcn", ccSLLCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"slrcn", ccSLRCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"sarcn", ccSARCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"rolcn", ccROLCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"rorcn", ccRORCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"st", ccST, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"sf", ccSF, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"bc", ccBC, Instruction::CMD_ARG1, true, "_l _q"},
    {"expbs", ccEXPBS, Instruction::CMD_ARG2, true, "_l"},
    {"expb", ccEXPB, Instruction::CMD_ARG2, true, "_l"},
    {"pckbs", ccPCKBS, Instruction::CMD_ARG2, true, "_q"},
    {"pckb", ccPCKB, Instruction::CMD_ARG2, true, "_q"},
    {"bswap", ccBSWAP, Instruction::CMD_ARG1, true, "_b _s _l _q _pb _ps _pl"},
    {"cmul", ccCMUL, Instruction::CMD_ARG2, true, "_pf"},
    {"cmac", ccCMAC, Instruction::CMD_ARG2, false, "_pf"},
    {"div", ccDIV, Instruction::CMD_ARG2, true, "_f _d"},
    {"sqrt", ccSQRT, Instruction::CMD_ARG1, true, "_f _d"},
    {"cif", ccCIF, Instruction::CMD_ARG1, true, "_f"},
    {"cfi", ccCFI, Instruction::CMD_ARG1, true, "_f"},
    {"cfd", ccCFD, Instruction::CMD_ARG1, true, "_f"},
    {"cdf", ccCDF, Instruction::CMD_ARG1, true, "_d"},
};

// Registers 0..6 by name; 7..31 are GPR0..GPR24.
const char* const kNamedRegisters[] = {"PSW", "RETA", "NXTP", "BP", "SP", "RETV", "AOR"};
const uint32_t kRegisterCount = 32;

} // namespace

J6Architecture::J6Architecture(WordMap* wordMap) : Architecture(wordMap), mSwitchboardSpace(63) {
  mCode = 0x8200;
  mName = "Trellivax J6";
  mEncoding = eLITTLE_ENDIAN;
  mFlags = 0;
  // Last, so that the table operations reach the J6 overrides.
  init();
}

J6Architecture::~J6Architecture() = default;

void J6Architecture::initCommandTable() {
  Architecture::initCommandTable();
  for (const J6CommandRow& row : kCommands) {
    const std::string base = row.base;
    const std::string suffixes = row.suffixes;
    for (size_t begin = 0; begin < suffixes.size();) {
      size_t end = suffixes.find(' ', begin);
      if (end == std::string::npos)
        end = suffixes.size();
      const std::string suffix = suffixes.substr(begin, end - begin);
      addCommand(base + suffix, row.tag,
                 CommandAttributes(row.code, suffixType(suffix), row.result));
      begin = end + 1;
    }
  }
}

void J6Architecture::initRegisterTable() {
  const uint32_t named = sizeof(kNamedRegisters) / sizeof(kNamedRegisters[0]);
  for (uint32_t number = 0; number < named; ++number)
    addRegister(kNamedRegisters[number], number);
  for (uint32_t number = named; number < kRegisterCount; ++number)
    addRegister("GPR" + std::to_string(number - named), number);
}

// The command encoder is written together with the section images it fills;
// until then no text section gets command words.
void J6Architecture::fillTextSectionImage(Section*, SectionImage*, Symtab*, Reltab*) {}
