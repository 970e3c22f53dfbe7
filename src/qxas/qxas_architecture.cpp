#include "qxas_architecture.h"

#include "qx_parallel.h"

#include "qx_helpers.h"
#include "qxas_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_section.h"
#include "qxas_section_image.h"
#include "qxas_symbol.h"

#include <cassert>
#include <cstring>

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

namespace {

// A run of whole blocks of one section, filled as one piece of work. A large
// section is cut into several, each written through a window on the
// section's image, with relocations of its own until all are done.
struct FillPart {
  Section* section;
  SectionImage* image;
  Architecture::BlockRange blocks;
  uint64_t from, to; // the bytes of the image the blocks take
  std::unique_ptr<SectionImage> window;
  Reltab relocations;
};

// Scheduling: the sections cut into parts of whole blocks of at least
// `partBytes` each (a section without blocks still gets its empty part), in
// section order.
std::vector<FillPart> cutIntoParts(const std::vector<std::pair<Section*, SectionImage*>>& images,
                                   uint64_t partBytes) {
  std::vector<FillPart> parts;
  for (const auto& entry : images) {
    Section* section = entry.first;
    Section::const_iterator first = section->begin();
    uint64_t from = 0;
    for (auto block = section->begin(); block != section->end();) {
      const uint64_t to = block->offset() + block->size();
      ++block;
      if (to - from >= partBytes || block == section->end()) {
        parts.push_back(FillPart{section, entry.second, {first, block}, from, to, nullptr, {}});
        first = block;
        from = to;
      }
    }
    if (parts.empty() || parts.back().section != section)
      parts.push_back(FillPart{section, entry.second, {first, first}, 0, 0, nullptr, {}});
  }
  return parts;
}

// Scheduling: fill(part) for every part on `threads` threads, the largest
// parts first so that the last one to start is a small one; or, with
// `inOrder`, in section order, so that parts filled together hold bytes
// that lie together and the chunks of the items' bytes they give back are
// freed soon after.
template <class Fill>
void runParts(std::vector<FillPart>& parts, unsigned threads, bool inOrder, Fill&& fill) {
  std::vector<size_t> order(parts.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  if (!inOrder)
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      return parts[a].to - parts[a].from > parts[b].to - parts[b].from;
    });
  ParallelFor(order.size(), threads, [&](size_t i) { fill(parts[order[i]]); });
}

} // namespace

void Architecture::fillSectionImageTable(Sectab* sectab, SecImageTab* secImgtab, Symtab* symtab,
                                         Reltab* reltab, const Tuning& tuning) {
  QX_ASSERT(sectab != nullptr && secImgtab != nullptr && reltab != nullptr, "null pointer");
  std::vector<std::pair<Section*, SectionImage*>> images;
  size_t bytes = 0;
  for (Sectab::const_iterator it = sectab->cbegin(); it != sectab->cend(); ++it) {
    Section& sec = *it;
    if (sec.isAbs() || sec.isCommon())
      continue;
    if (sec.isBss()) {
      // Only the size goes to the object file.
      secImgtab->add(sec.name(), sec.type(), sec.flags(), mEncoding, 0);
      continue;
    }
    // Forming refuses sections of 4 GiB or more, so the size fits.
    QX_ASSERT(sec.size() <= UINT32_MAX, "section too large for an image");
    const uint32_t size = static_cast<uint32_t>(sec.size());
    std::shared_ptr<SectionImage> image =
        secImgtab->add(sec.name(), sec.type(), sec.flags(), mEncoding, size);
    images.emplace_back(&sec, image.get());
    bytes += size;
  }
  // The work of a part: its blocks written at the image's write position.
  auto fill = [&](Section* section, BlockRange blocks, SectionImage* image, Reltab* relocations,
                  uint64_t to) {
    if (section->isText())
      fillTextBlocks(section, blocks, image, symtab, relocations);
    else
      fillDataBlocks(section, blocks, image, symtab, relocations);
    QX_ASSERT(image->getDataSize() == to, "section image does not match the section size");
  };
  // Filled blocks give their bytes back as they go (blockFilled), from
  // here on on any thread: the image grows as the items' bytes shrink.
  struct Releasing {
    bool& on;
    ~Releasing() { on = false; }
  } releasing{mReleaseFilled};
  mReleaseFilled = tuning.releaseFilledBytes;
  if (mReleaseFilled)
    for (const auto& entry : images)
      entry.first->bytes().seal();
  const unsigned threads = tuning.stageThreads(tuning.fillThreads);
  if (bytes < tuning.fillMinBytes || threads <= 1) {
    for (const auto& entry : images) {
      Section* section = entry.first;
      fill(section, {section->begin(), section->end()}, entry.second, reltab, section->size());
    }
    return;
  }
  // Parts of about an eighth of what each thread fills, so that they even
  // out; nothing smaller than fillPartBytes. Parts that give their bytes
  // back are all of fillPartBytes: what the threads hold at once, image
  // filled ahead and bytes not yet given back, stays a few parts' worth.
  // Each part is filled by one thread, into bytes of its own; nothing but
  // the symbols' referenced marks is shared. The relocations then join the
  // table in section order, as filling the sections one after the other
  // would have added them.
  const uint64_t partBytes = mReleaseFilled
                                 ? tuning.fillPartBytes
                                 : std::max<uint64_t>(tuning.fillPartBytes, bytes / (8 * threads));
  std::vector<FillPart> parts = cutIntoParts(images, partBytes);
  for (FillPart& part : parts)
    part.window = std::make_unique<SectionImage>(*part.image, part.from);
  runParts(parts, threads, mReleaseFilled, [&](FillPart& part) {
    fill(part.section, part.blocks, part.window.get(), &part.relocations, part.to);
  });
  for (FillPart& part : parts) {
    part.window.reset();
    // The last part of a section ends where the section does.
    if (part.to == part.section->size())
      part.image->setDataSize(part.to);
    reltab->append(std::move(part.relocations));
  }
  for (const auto& entry : images)
    QX_ASSERT(entry.second->getDataSize() == entry.first->size(),
              "section image does not match the section size");
}

void Architecture::fillTextBlocks(Section*, BlockRange, SectionImage*, Symtab*, Reltab*) {}

void Architecture::fillDataBlocks(Section* sec, BlockRange blocks, SectionImage* secImg,
                                  Symtab* symtab, Reltab* reltab) {
  QX_ASSERT(sec != nullptr && secImg != nullptr, "null pointer");
  for (auto next = blocks.first; next != blocks.last; ++next) {
    const DataBlock& block = *next;
    skipSectionBytesForAlignment(&block, secImg);
    for (const DataPtr& item : block)
      fillDataItem(sec, *item, secImg, symtab, reltab);
    blockFilled(*next);
  }
}

void Architecture::blockFilled(DataBlock& block) const {
  if (mReleaseFilled)
    block.releaseBytes();
}

namespace {

// Writes `count` copies of the `width`-byte pattern at the image's write
// position. Runs of zeros cost nothing: a fresh image is zero-filled and is
// written front to back, so moving the write position is enough. Other
// patterns go through a block of repeated units, a few kilobytes per copy,
// so a large .space or .fill is not written unit by unit.
void writeRepeated(SectionImage* secImg, const uint8_t* unit, uint32_t width, uint64_t count) {
  const uint64_t total = count * width;
  QX_ASSERT(width != 0 && total / width == count && secImg->canAccept(total), "out of buffer");
  if (total == 0)
    return;
  bool zero = true;
  for (uint32_t i = 0; i < width; ++i)
    zero = zero && unit[i] == 0;
  if (zero) {
    secImg->seekp(secImg->tellp() + total);
    return;
  }
  uint8_t chunk[4096];
  const uint64_t unitsPerChunk = sizeof chunk / width;
  // Only as many units as one copy needs: most fills are short.
  const uint64_t unitsInChunk = count < unitsPerChunk ? count : unitsPerChunk;
  if (width == 1)
    std::memset(chunk, unit[0], unitsInChunk);
  else
    for (uint64_t i = 0; i < unitsInChunk; ++i)
      std::memcpy(chunk + i * width, unit, width);
  uint64_t left = count;
  while (left != 0) {
    const uint64_t units = left < unitsPerChunk ? left : unitsPerChunk;
    secImg->addRawData(chunk, units * width);
    left -= units;
  }
}

void writeValue(SectionImage* secImg, int64_t value, uint32_t width) {
  switch (width) {
  case 1:
    *secImg << static_cast<uint8_t>(value);
    break;
  case 2:
    *secImg << static_cast<uint16_t>(value);
    break;
  case 4:
    *secImg << static_cast<uint32_t>(value);
    break;
  case 8:
    *secImg << static_cast<uint64_t>(value);
    break;
  default:
    QX_ASSERT(false, "invalid width of data value");
  }
}

} // namespace

void Architecture::skipSectionBytesForAlignment(const DataBlock* db, SectionImage* secImg) {
  QX_ASSERT(db != nullptr && secImg != nullptr, "null pointer");
  const uint64_t count = db->byteCountForAlignment();
  if (count == 0)
    return;
  const uint8_t fill =
      db->fillValue() ? static_cast<uint8_t>(getResult(db->fillValue(), 4, nullptr)) : 0;
  writeRepeated(secImg, &fill, 1, count);
}

void Architecture::fillDataItem(Section* sec, const Data& item, SectionImage* secImg,
                                Symtab* symtab, Reltab* reltab) {
  switch (item.kind()) {
  case dkEXPRESSION: {
    const auto& values = static_cast<const ExpressionData&>(item);
    const uint32_t width = values.width();
    for (const ExpressionData::Value& value : values) {
      if (value.isConstant()) {
        writeValue(secImg, TruncateToSignificantBytes(value.constant(), width), width);
        continue;
      }
      // A packed operand, calculated, is nearly always a number or a symbol:
      // read in place, without unpacking a copy.
      PackedOperand::Leaf leaf;
      ExpressionPtr scratch;
      const ENode* root = value.packed() ? value.packed()->leafRoot(leaf) : nullptr;
      if (!root) {
        const Expression* expression = value.operand(scratch);
        QX_ASSERT(expression->isCalculated(), "expression is not calculated");
        root = expression->eNode().get();
      }
      writeValue(secImg, TruncateToSignificantBytes(getRootResult(*root, width), width), width);
      // The field starts where the value was just written.
      const uint32_t offset = static_cast<uint32_t>(secImg->tellp() - width);
      addRelocationEntry(sec, offset, *root, width, symtab, reltab);
    }
    break;
  }
  case dkFILLER: {
    const auto& filler = static_cast<const FillerData&>(item);
    const uint32_t width = filler.width();
    QX_ASSERT(width >= 1 && width <= 8, "invalid width of filler");
    const uint64_t value =
        filler.fill() ? static_cast<uint64_t>(AdjustValue(filler.fill(), 8, symtab)) : 0;
    // The low `width` bytes of the value, in the image's byte order.
    uint8_t unit[8];
    for (uint32_t i = 0; i < width; ++i) {
      const uint32_t shift = secImg->getDataEncoding() == eBIG_ENDIAN ? width - 1 - i : i;
      unit[i] = static_cast<uint8_t>(value >> (8 * shift));
    }
    writeRepeated(secImg, unit, width, filler.repeat());
    break;
  }
  case dkSTRING: {
    const auto& strings = static_cast<const StringData&>(item);
    const uint32_t width = strings.width();
    for (const std::string_view text : strings) {
      if (width == 1) {
        secImg->addRawData(text.data(), text.size());
        continue;
      }
      // Each character, then width - 1 zero bytes, which the zero-filled
      // image already holds.
      QX_ASSERT(secImg->canAccept(uint64_t(width) * text.size()), "out of buffer");
      for (char c : text) {
        *secImg << static_cast<uint8_t>(c);
        secImg->seekp(secImg->tellp() + width - 1);
      }
    }
    break;
  }
  case dkRAW: {
    const auto& raw = static_cast<const RawData&>(item);
    secImg->addRawData(raw.data(), raw.size());
    break;
  }
  case dkCOMMAND:
  case dkSOURCE_INFO:
    break;
  }
}

RellocationType Architecture::getRelocationType(uint32_t width) const {
  switch (width) {
  case 1:
    return rtTRELLIVAX_8;
  case 2:
    return rtTRELLIVAX_16;
  case 4:
    return rtTRELLIVAX_32;
  case 8:
    return rtTRELLIVAX_64;
  default:
    QX_ASSERT(false, "invalid width for rellocation");
  }
}

void Architecture::addRelocationEntry(Section* section, uint32_t offset,
                                      const Expression* expression, uint32_t width, Symtab* symtab,
                                      Reltab* reltab) {
  QX_ASSERT(expression != nullptr, "null pointer");
  addRelocationEntry(section, offset, *expression->eNode(), width, symtab, reltab);
}

void Architecture::addRelocationEntry(Section* section, uint32_t offset, const ENode& node,
                                      uint32_t width, Symtab* symtab, Reltab* reltab) {
  QX_ASSERT(section != nullptr && reltab != nullptr, "null pointer");
  const RellocationType type = getRelocationType(width);
  const ENode* root = &node;
  if (root->isNumber()) {
    const Section* target = static_cast<const ENNode*>(root)->getSection();
    if (target->isAbs())
      return;
    // A section offset: against the section's own symbol, which bears the
    // section's name.
    reltab->add(section, offset, target->name(), type);
    return;
  }
  QX_ASSERT(root->isSymbol(), "invalid expression node");
  QX_ASSERT(symtab != nullptr, "null pointer");
  const WordPtr name = static_cast<const ESNode*>(root)->symName();
  Symbol* symbol = symtab->getExistingSymbol(name).get();
  QX_ASSERT(symbol != nullptr, "unknown symbol");
  const Section* defined = getResultSection(symbol->value());
  if (defined == nullptr || defined->isCommon() || (defined->flags() & sfM) != sfN ||
      symbol->bind() == sbWEAK) {
    // The linker decides where the symbol is: name it.
    symbol->setIsReferenced(true);
    reltab->add(section, offset, name, type);
    return;
  }
  reltab->add(section, offset, defined->name(), type);
}

bool Architecture::addInstruction(std::unique_ptr<Instruction> instruction) {
  const uint32_t index = instruction->name()->index();
  if (index >= instrTab.size())
    instrTab.resize(index + 1);
  if (instrTab[index])
    return false;
  instrTab[index] = std::move(instruction);
  return true;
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
  const uint32_t index = name->index();
  return index < instrTab.size() ? instrTab[index].get() : nullptr;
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
