#include "qxas_architecture.h"

#include <cassert>

namespace {

// How a directive entry is built.
enum DirectiveClass { dcPLAIN, dcBLOCK, dcEXPR, dcSTRING };

struct DirectiveRow {
  const char* mnemonic;
  DirectiveClass kind;
  Instruction::Tag tag;
  int width;           // dcEXPR: bytes per value; dcSTRING: bytes per character
  bool nullTerminated; // dcSTRING only
};

// Every directive of every target. Blocks are closed by .endif. ".if" shares
// the tag of ".ifne": both assemble their block when the value is not zero.
// Section names other than .data, .text and .bss go through .section.
const DirectiveRow kDirectives[] = {
    {".include", dcPLAIN, Instruction::DRV_INCLUDE, 0, false},
    {".align", dcPLAIN, Instruction::DRV_ALIGN, 0, false},
    {".p2align", dcPLAIN, Instruction::DRV_P2ALIGN, 0, false},
    {".end", dcPLAIN, Instruction::DRV_END, 0, false},
    {".err", dcPLAIN, Instruction::DRV_ERR, 0, false},
    {".error", dcPLAIN, Instruction::DRV_ERROR, 0, false},
    {".fail", dcPLAIN, Instruction::DRV_FAIL, 0, false},
    {".warning", dcPLAIN, Instruction::DRV_WARNING, 0, false},
    {".print", dcPLAIN, Instruction::DRV_PRINT, 0, false},
    {".size", dcPLAIN, Instruction::DRV_SIZE, 0, false},
    {".type", dcPLAIN, Instruction::DRV_TYPE, 0, false},
    {".data", dcPLAIN, Instruction::DRV_SECTION, 0, false},
    {".text", dcPLAIN, Instruction::DRV_SECTION, 0, false},
    {".bss", dcPLAIN, Instruction::DRV_SECTION, 0, false},
    {".section", dcPLAIN, Instruction::DRV_SECTION, 0, false},
    {".subsection", dcPLAIN, Instruction::DRV_SUBSECTION, 0, false},
    {".lcomm", dcPLAIN, Instruction::DRV_LCOMM, 0, false},
    {".comm", dcPLAIN, Instruction::DRV_COMM, 0, false},
    {".equ", dcPLAIN, Instruction::DRV_EQU, 0, false},
    {".equiv", dcPLAIN, Instruction::DRV_EQUIV, 0, false},
    {".set", dcPLAIN, Instruction::DRV_SET, 0, false},
    {".globl", dcPLAIN, Instruction::DRV_GLOBAL, 0, false},
    {".global", dcPLAIN, Instruction::DRV_GLOBAL, 0, false},
    {".local", dcPLAIN, Instruction::DRV_LOCAL, 0, false},
    {".weak", dcPLAIN, Instruction::DRV_WEAK, 0, false},
    {".space", dcPLAIN, Instruction::DRV_SPACE, 0, false},
    {".skip", dcPLAIN, Instruction::DRV_SPACE, 0, false},
    {".fill", dcPLAIN, Instruction::DRV_FILL, 0, false},
    {".ascii", dcSTRING, Instruction::DRV_INITMEMORY, 1, false},
    {".asciz", dcSTRING, Instruction::DRV_INITMEMORY, 1, true},
    {".string", dcSTRING, Instruction::DRV_INITMEMORY, 1, true},
    {".string8", dcSTRING, Instruction::DRV_INITMEMORY, 1, true},
    {".string16", dcSTRING, Instruction::DRV_INITMEMORY, 2, true},
    {".string32", dcSTRING, Instruction::DRV_INITMEMORY, 4, true},
    {".string64", dcSTRING, Instruction::DRV_INITMEMORY, 8, true},
    // .float and .double are the same kind as .long and .quad: whether the
    // bytes are an integer or a real pattern depends on the value.
    {".byte", dcEXPR, Instruction::DRV_INITMEMORY, 1, false},
    {".short", dcEXPR, Instruction::DRV_INITMEMORY, 2, false},
    {".long", dcEXPR, Instruction::DRV_INITMEMORY, 4, false},
    {".quad", dcEXPR, Instruction::DRV_INITMEMORY, 8, false},
    {".float", dcEXPR, Instruction::DRV_INITMEMORY, 4, false},
    {".double", dcEXPR, Instruction::DRV_INITMEMORY, 8, false},
    {".sleb128", dcPLAIN, Instruction::DRV_SLEB128, 0, false},
    {".uleb128", dcPLAIN, Instruction::DRV_ULEB128, 0, false},
    {".if", dcBLOCK, Instruction::DRV_IFNE, 0, false},
    {".ifdef", dcBLOCK, Instruction::DRV_IFDEF, 0, false},
    {".ifndef", dcBLOCK, Instruction::DRV_IFNDEF, 0, false},
    {".ifnotdef", dcBLOCK, Instruction::DRV_IFNDEF, 0, false},
    {".ifb", dcBLOCK, Instruction::DRV_IFB, 0, false},
    {".ifnb", dcBLOCK, Instruction::DRV_IFNB, 0, false},
    {".ifeq", dcBLOCK, Instruction::DRV_IFEQ, 0, false},
    {".ifne", dcBLOCK, Instruction::DRV_IFNE, 0, false},
    {".ifeqs", dcBLOCK, Instruction::DRV_IFEQS, 0, false},
    {".ifnes", dcBLOCK, Instruction::DRV_IFNES, 0, false},
    {".ifge", dcBLOCK, Instruction::DRV_IFGE, 0, false},
    {".ifgt", dcBLOCK, Instruction::DRV_IFGT, 0, false},
    {".ifle", dcBLOCK, Instruction::DRV_IFLE, 0, false},
    {".iflt", dcBLOCK, Instruction::DRV_IFLT, 0, false},
    {".else", dcPLAIN, Instruction::DRV_ELSE, 0, false},
    {".elseif", dcPLAIN, Instruction::DRV_ELSEIF, 0, false},
    {".endif", dcPLAIN, Instruction::DRV_ENDIF, 0, false},
    {".file", dcPLAIN, Instruction::DRV_FILE, 0, false},
    {".loc", dcPLAIN, Instruction::DRV_LOC, 0, false},
};

// Keywords of .type; the '@' forms are entered with their '@'.
const struct {
  const char* keyword;
  SymbolType type;
} kSymbolTypes[] = {
    {"STT_NOTYPE", SymbolType::stNONE},   {"@notype", SymbolType::stNONE},
    {"STT_FUNC", SymbolType::stFUNC},     {"@function", SymbolType::stFUNC},
    {"STT_OBJECT", SymbolType::stOBJECT}, {"@object", SymbolType::stOBJECT},
    {"STT_COMMON", SymbolType::stCOMMON}, {"@common", SymbolType::stCOMMON},
};

// Types of .section, looked up by the word after the '@'.
const struct {
  const char* keyword;
  SectionType type;
} kSectionTypes[] = {
    {"progbits", SectionType::stPROGBITS},
    {"nobits", SectionType::stNOBITS},
    {"note", SectionType::stNOTE},
};

} // namespace

Architecture::Architecture(WordMap* wordMap)
    : mWordMap(wordMap), mCode(0), mName("<UNDEFINED_NAME>"), mEncoding(eUNKNOWN), mFlags(0) {
  assert(mWordMap != nullptr && "null pointer");
}

Architecture::~Architecture() = default;

void Architecture::init() {
  initCommandTable();
  initDerictiveTable();
  initSymbolTypeTable();
  initSectionTypeTable();
  initRegisterTable();
}

void Architecture::initCommandTable() {
  // Closes a paragraph; every target has it.
  addCommand("complete", Instruction::CMD_COMPLETE, CommandAttributes(0, 0, false));
}

void Architecture::initDerictiveTable() {
  for (const DirectiveRow& row : kDirectives) {
    switch (row.kind) {
    case dcPLAIN:
      addDerictive(row.mnemonic, row.tag);
      break;
    case dcBLOCK:
      addTerminatedDerictive(row.mnemonic, row.tag, Instruction::DRV_ENDIF);
      break;
    case dcEXPR:
      addInitMemoryDerictive(row.mnemonic, row.width);
      break;
    case dcSTRING:
      addInitMemoryDerictive(row.mnemonic, row.width, row.nullTerminated);
      break;
    }
  }
}

void Architecture::initSymbolTypeTable() {
  for (const auto& row : kSymbolTypes)
    symbolType.emplace(mWordMap->get(row.keyword), row.type);
}

void Architecture::initSectionTypeTable() {
  for (const auto& row : kSectionTypes)
    sectionType.emplace(mWordMap->get(row.keyword), row.type);
}

void Architecture::initRegisterTable() {}

void Architecture::fillSectionImageTable(Sectab* sectab, SecImageTab* secImgtab, Symtab*,
                                         Reltab* reltab) {
  assert(sectab != nullptr && secImgtab != nullptr && reltab != nullptr && "null pointer");
  // The images are made once sections and section images exist.
  (void)sectab;
  (void)secImgtab;
  (void)reltab;
}

void Architecture::fillTextSectionImage(Section*, SectionImage*, Symtab*, Reltab*) {}

void Architecture::fillDataSectionImage(Section*, SectionImage*, Symtab*, Reltab*) {}

bool Architecture::addInstruction(std::unique_ptr<Instruction> instruction) {
  WordPtr name = instruction->name();
  return instrTab.emplace(name, std::move(instruction)).second;
}

void Architecture::addCommand(const std::string& mnemonic, Instruction::Tag tag,
                              const CommandAttributes& attributes) {
  [[maybe_unused]] bool added =
      addInstruction(std::make_unique<Command>(mWordMap->get(mnemonic), tag, attributes));
  assert(added && "command redefenition");
}

void Architecture::addDerictive(const std::string& mnemonic, Instruction::Tag tag) {
  [[maybe_unused]] bool added =
      addInstruction(std::make_unique<Directive>(mWordMap->get(mnemonic), tag));
  assert(added && "derictive redefenition");
}

void Architecture::addTerminatedDerictive(const std::string& mnemonic, Instruction::Tag tag,
                                          Instruction::Tag terminatingTag) {
  [[maybe_unused]] bool added = addInstruction(
      std::make_unique<TerminatedDirective>(mWordMap->get(mnemonic), tag, terminatingTag));
  assert(added && "derictive redefenition");
}

void Architecture::addInitMemoryDerictive(const std::string& mnemonic, int width) {
  [[maybe_unused]] bool added = addInstruction(
      std::make_unique<ExpressionInitMemoryDirective>(mWordMap->get(mnemonic), width));
  assert(added && "derictive redefenition");
}

void Architecture::addInitMemoryDerictive(const std::string& mnemonic, int width,
                                          bool nullTerminated) {
  [[maybe_unused]] bool added = addInstruction(
      std::make_unique<StringInitMemoryDirective>(mWordMap->get(mnemonic), width, nullTerminated));
  assert(added && "derictive redefenition");
}

void Architecture::addRegister(const std::string& name, uint32_t number) {
  auto reg = std::make_shared<ArchRegister>(mWordMap->get(name), number);
  regNumber[number] = reg;
  regName[reg->name()] = std::move(reg);
}

const Instruction* Architecture::getInstruction(WordPtr name) const {
  if (name == nullptr)
    return nullptr;
  auto it = instrTab.find(name);
  return it == instrTab.end() ? nullptr : it->second.get();
}

SymbolType Architecture::getSymbolType(WordPtr name) const {
  if (name == nullptr)
    return SymbolType::stUNKNOWN;
  auto it = symbolType.find(name);
  return it == symbolType.end() ? SymbolType::stUNKNOWN : it->second;
}

SectionType Architecture::getSectionType(WordPtr name) const {
  if (name == nullptr)
    return SectionType::stUNKNOWN;
  auto it = sectionType.find(name);
  return it == sectionType.end() ? SectionType::stUNKNOWN : it->second;
}

const ArchRegister* Architecture::getRegister(WordPtr name) const {
  if (name == nullptr)
    return nullptr;
  auto it = regName.find(name);
  return it == regName.end() ? nullptr : it->second.get();
}

const ArchRegister* Architecture::getRegister(uint32_t number) const {
  auto it = regNumber.find(number);
  return it == regNumber.end() ? nullptr : it->second.get();
}
