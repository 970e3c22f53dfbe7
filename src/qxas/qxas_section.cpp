#include "qxas_section.h"

#include "qx_oelf.h"
#include "qxas_message_list.h"
#include "qxas_symbol.h"

#include <algorithm>
#include <cassert>

namespace {

// Section headers of every object file besides one per section: the null
// header and those of ".strtab", ".symtab" and ".shstrtab".
constexpr size_t kFixedSectionHeaders = 4;

} // namespace

// DataBlock

DataBlock::DataBlock(Section* section, uint32_t align, uint32_t maxByteCount,
                     ExpressionPtr fillValue)
    : mSection(section), mAlign(align), mMaxByteCount(maxByteCount),
      mConstantBytes(section->tuning().constantBytes), mBigEndian(section->isBigEndian()),
      mItemUnits(static_cast<uint32_t>(itemUnits())), mFillValue(std::move(fillValue)) {
  assert(section && "undefined section for data block");
}

// The last item when it is of `kind`, else null.
template <class Item> Item* DataBlock::lastItemOf(DataKind kind) const {
  if (mData.empty() || mData.back()->kind() != kind)
    return nullptr;
  return static_cast<Item*>(mData.back().get());
}

uint64_t DataBlock::itemUnits() const {
  const uint64_t units = mSection->tuning().itemUnits;
  return units ? std::clamp<uint64_t>(units, 16, Data::kMaxUnits) : Data::kMaxUnits;
}

template <class Item, class... Args> Item& DataBlock::newItem(Args&&... args) {
  mData.push_back(std::make_unique<Item>(std::forward<Args>(args)...));
  return *static_cast<Item*>(mData.back().get());
}

// The last item when it is of `kind` and `width` and can take another
// value, else a new one.
template <class Item> Item& DataBlock::widthItem(DataKind kind, uint32_t width) {
  auto* item = lastItemOf<Item>(kind);
  if (!item || item->width() != width || item->full(mItemUnits))
    return newItem<Item>(width);
  return *item;
}

void DataBlock::addExpression(uint32_t width, ExpressionPtr expression) {
  assert(expression && "null pointer expression");
  const ENode* root = expression->eNode().get();
  if (root->isNumber() && static_cast<const ENNode*>(root)->isPlainInteger()) {
    const auto* number = static_cast<const ENNode*>(root);
    addConstant(width, number->value(), number->view());
    return;
  }
  widthItem<ExpressionData>(dkEXPRESSION, width)
      .addExpression(std::move(expression), mSection->tuning().packOperands);
  mSize += width;
}

void DataBlock::addConstant(uint32_t width, int64_t value, ConstantView view) {
  if (mConstantBytes && (width == 1 || width == 2 || width == 4 || width == 8)) {
    // The low `width` bytes in the target's order: what filling the image
    // would write for the value.
    uint64_t bits = static_cast<uint64_t>(value);
    if (mBigEndian)
      bits = __builtin_bswap64(bits) >> (64 - 8 * width);
    RawData* item = lastItemOf<RawData>(dkRAW);
    if (item && width <= item->room(mItemUnits) &&
        item->appendBitsInPlace(mSection->bytes(), bits, width)) {
      mSize += width;
      return;
    }
    uint8_t bytes[8];
    for (uint32_t i = 0; i < 8; ++i)
      bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    addRaw(bytes, width);
    return;
  }
  widthItem<ExpressionData>(dkEXPRESSION, width).addConstant(value, view);
  mSize += width;
}

void DataBlock::addString(uint32_t width, std::string_view text, bool terminate) {
  if (width == 1 && mSection->tuning().constantBytes) {
    // Characters of one byte are the very bytes the image gets: kept as
    // bytes, a string joins the run of bytes before it instead of making an
    // item of its own, as values made bytes do.
    addRaw(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (terminate) {
      const uint8_t zero = 0;
      addRaw(&zero, 1);
    }
    return;
  }
  const size_t length = text.size() + (terminate ? 1 : 0);
  mSize += uint64_t(width) * length;
  const uint64_t limit = mItemUnits;
  // A string that does not fit the last item starts a new one, and is cut
  // only when it is longer than any item holds.
  StringData* item = lastItemOf<StringData>(dkSTRING);
  if (!item || item->width() != width || item->room(limit) < length)
    item = &newItem<StringData>(width);
  while (text.size() + (terminate ? 1 : 0) > item->room(limit)) {
    const size_t piece = item->room(limit);
    item->addString(text.substr(0, piece), false);
    text.remove_prefix(piece);
    item = &newItem<StringData>(width);
  }
  item->addString(text, terminate);
}

void DataBlock::addFiller(uint32_t repeat, uint32_t width, ExpressionPtr fill) {
  mSize += newItem<FillerData>(repeat, width, std::move(fill)).size();
}

void DataBlock::addRaw(const uint8_t* bytes, size_t count) {
  mSize += count;
  const uint64_t limit = mItemUnits;
  RawData* item = lastItemOf<RawData>(dkRAW);
  if (!item)
    item = &newItem<RawData>();
  // Bytes have no bounds of their own to keep: a full item goes on in the
  // next one.
  while (count > item->room(limit)) {
    const size_t piece = item->room(limit);
    item->addRaw(mSection->bytes(), bytes, piece);
    bytes += piece;
    count -= piece;
    item = &newItem<RawData>();
  }
  item->addRaw(mSection->bytes(), bytes, count);
}

void DataBlock::addCommand(ArchCommandPtr&& command) {
  assert(command && "null pointer command");
  auto* item = lastItemOf<CommandData>(dkCOMMAND);
  if (!item)
    item = &newItem<CommandData>();
  mSize += command->width();
  item->addCommand(std::move(command));
  mHasCommands = true;
}

void DataBlock::addSourceInfo(SourceInfoPtr record) {
  assert(record && "null pointer source information");
  auto* item = lastItemOf<SourceInfoData>(dkSOURCE_INFO);
  if (!item)
    item = &newItem<SourceInfoData>();
  item->addSourceInfo(std::move(record));
}

void DataBlock::releaseBytes() {
  ByteStore& store = mSection->bytes();
  for (const DataPtr& item : mData)
    if (item->kind() == dkRAW)
      static_cast<RawData&>(*item).releaseBytes(store);
}

uint64_t DataBlock::setOffset(uint64_t offset) {
  assert(!mSection->isFormed() && "set offset in formed section");
  mOffset = mAlignedOffset = offset;
  if (mAlign > 1) {
    // Alignments are powers of two, where this is offset & (mAlign - 1).
    const uint64_t rest = offset % mAlign;
    if (rest != 0) {
      const uint64_t padding = mAlign - rest;
      if (mMaxByteCount == 0 || padding <= mMaxByteCount)
        mAlignedOffset = offset + padding;
    }
  }
  mSize += mAlignedOffset - mOffset;
  return mSize;
}

uint64_t DataBlock::size() const {
  assert(mSection->isFormed() && "getting block size for unformed section");
  return mSize;
}

uint64_t DataBlock::byteCountForAlignment() const {
  assert(mSection->isFormed() && "getting alignment for unformed section");
  return mAlignedOffset - mOffset;
}

int64_t DataBlock::offsetForAssemblingAddress(int64_t address) const {
  assert(mSection->isFormed() && "getting section offset for unformed section");
  // Unsigned arithmetic: an address far outside the block wraps instead of
  // overflowing.
  return static_cast<int64_t>(static_cast<uint64_t>(address) + mAlignedOffset);
}

uint64_t DataBlock::alignedOffset() const {
  assert(mSection->isFormed() && "getting section offset for unformed section");
  return mAlignedOffset;
}

uint64_t DataBlock::offset() const {
  assert(mSection->isFormed() && "getting section offset for unformed section");
  return mOffset;
}

std::ostream& DataBlock::print(std::ostream& out) const {
  uint64_t offset = mAlignedOffset;
  for (const DataPtr& item : mData) {
    item->print(out, offset);
    offset += item->size();
  }
  return out;
}

// Section

Section::const_iterator::const_iterator(const SubsectionMap* map) : map_(map), sub_(map->begin()) {
  skipEmpty();
}

void Section::const_iterator::skipEmpty() {
  while (sub_ != map_->end() && block_ >= sub_->second.size()) {
    ++sub_;
    block_ = 0;
  }
  if (sub_ == map_->end())
    *this = const_iterator();
}

DataBlock& Section::const_iterator::operator*() const {
  assert(map_ && "dereference null pointer");
  return *sub_->second[block_];
}

Section::const_iterator& Section::const_iterator::operator++() {
  assert(map_ && "increment end iterator");
  ++block_;
  skipEmpty();
  return *this;
}

bool Section::const_iterator::operator==(const const_iterator& other) const {
  if (!map_ || !other.map_)
    return map_ == other.map_;
  return map_ == other.map_ && sub_ == other.sub_ && block_ == other.block_;
}

namespace {
const Tuning kDefaultTuning;
} // namespace

Section::Section(WordPtr name, SectionType type, SectionFlag flags, uint32_t entrySize,
                 const Tuning* tuning, bool bigEndian)
    : mName(name), mType(type), mFlags(flags), mEntrySize(entrySize),
      mTuning(tuning ? tuning : &kDefaultTuning), mBigEndian(bigEndian) {
  assert(name && "null pointer section name");
  createSubsection(0);
}

void Section::createSubsection(uint64_t number) {
  assert(!mIsFormed && "add data block in formed section");
  auto inserted = mDataBlock.emplace(number, std::vector<DataBlockPtr>());
  assert(inserted.second && "subsection already exists");
  std::vector<DataBlockPtr>& blocks = inserted.first->second;
  blocks.push_back(std::make_unique<DataBlock>(this, 0, 0, nullptr));
  mCurrentSubsection = number;
  mCurrentBlocks = &blocks;
  mCurrentDataBlock = blocks.back().get();
}

void Section::setSubsection(uint64_t number) {
  if (number == mCurrentSubsection)
    return;
  auto found = mDataBlock.find(number);
  if (found == mDataBlock.end()) {
    createSubsection(number);
    return;
  }
  mCurrentSubsection = number;
  mCurrentBlocks = &found->second;
  mCurrentDataBlock = found->second.back().get();
}

void Section::setAlignment(uint32_t align, uint32_t maxByteCount, ExpressionPtr fillValue) {
  assert(!mIsFormed && "add data block in formed section");
  mCurrentBlocks->push_back(
      std::make_unique<DataBlock>(this, align, maxByteCount, std::move(fillValue)));
  mCurrentDataBlock = mCurrentBlocks->back().get();
  if (align > mMinAlign)
    mMinAlign = align;
}

void Section::addExpression(uint32_t width, ExpressionPtr expression) {
  currentDataBlock()->addExpression(width, std::move(expression));
}

void Section::addConstant(uint32_t width, int64_t value, ConstantView view) {
  currentDataBlock()->addConstant(width, value, view);
}

void Section::addString(uint32_t width, std::string_view text, bool terminate) {
  currentDataBlock()->addString(width, text, terminate);
}

void Section::addFiller(uint32_t repeat, uint32_t width, ExpressionPtr fill) {
  currentDataBlock()->addFiller(repeat, width, std::move(fill));
}

void Section::addRaw(const uint8_t* bytes, size_t count) {
  currentDataBlock()->addRaw(bytes, count);
}

void Section::addCommand(ArchCommandPtr&& command) {
  currentDataBlock()->addCommand(std::move(command));
}

void Section::addSourceInfo(SourceInfoPtr record) {
  currentDataBlock()->addSourceInfo(std::move(record));
}

void Section::form() {
  assert(!mIsFormed && "reform section");
  uint64_t offset = 0;
  for (const auto& subsection : mDataBlock)
    for (const DataBlockPtr& block : subsection.second)
      offset += block->setOffset(offset);
  mSize = offset;
  mIsFormed = true;
}

uint64_t Section::size() const {
  assert(mIsFormed && "section is not formed");
  return mSize;
}

bool Section::isText() const { return mType == SectionType::stPROGBITS && mFlags == (sfA | sfE); }

bool Section::isData() const {
  return mType == SectionType::stPROGBITS && (mFlags & sfA) != sfN && (mFlags & sfE) == sfN;
}

bool Section::isBss() const { return mType == SectionType::stNOBITS && mFlags == (sfA | sfW); }

// Sectab

Sectab::const_iterator::const_iterator(const std::vector<SectionPtr>* sections)
    : sections_(sections->empty() ? nullptr : sections) {}

Section& Sectab::const_iterator::operator*() const { return *ptr(); }

const SectionPtr& Sectab::const_iterator::ptr() const {
  assert(sections_ && "dereference null pointer");
  return (*sections_)[pos_];
}

Sectab::const_iterator& Sectab::const_iterator::operator++() {
  assert(sections_ && "increment end iterator");
  if (++pos_ == sections_->size())
    *this = const_iterator();
  return *this;
}

bool Sectab::const_iterator::operator==(const const_iterator& other) const {
  return sections_ == other.sections_ && pos_ == other.pos_;
}

Sectab::Sectab(const Tuning* tuning) : mTuning(tuning) {}

SectionPtr Sectab::add(WordPtr name, SectionType type, SectionFlag flags, uint32_t entrySize) {
  auto section = std::make_shared<Section>(name, type, flags, entrySize, mTuning, mBigEndian);
  const bool isNew = mSection.emplace(name, mOrder.size()).second;
  assert(isNew && "section already exists in sectab");
  (void)isNew;
  mOrder.push_back(section);
  if (!section->isAbs() && !section->isCommon())
    ++mObjectSections;
  return section;
}

SectionPtr Sectab::get(WordPtr name) const {
  auto found = mSection.find(name);
  return found == mSection.end() ? nullptr : mOrder[found->second];
}

void Sectab::form() {
  for (const SectionPtr& section : mOrder)
    section->form();
}

bool Sectab::form(MessageList& messageList) {
  form();
  bool fits = true;
  for (const SectionPtr& section : mOrder) {
    if (section->size() <= UINT32_MAX)
      continue;
    messageList.addError(Location(), "section '" + section->strName() +
                                         "' is too large: " + std::to_string(section->size()) +
                                         " bytes, at most 4294967295 are supported");
    fits = false;
  }
  if (!fits)
    return false;
  // The object file holds the contents of every section that has any, behind
  // the ELF header, and a header per section: already these must stay within
  // what 32-bit offsets reach. Every section is below 4 GiB here, so the sum
  // cannot wrap. Symbols and relocations come later: the code generator
  // measures the whole file once more before it writes any of it.
  uint64_t bytes = OElf::kHeaderSize;
  uint64_t headers = kFixedSectionHeaders;
  for (const SectionPtr& section : mOrder) {
    if (section->isAbs() || section->isCommon())
      continue;
    ++headers;
    if (section->type() != SectionType::stNOBITS)
      bytes += section->size();
  }
  bytes += headers * OElf::kSectionHeaderSize;
  if (bytes <= OElf::kMaxFileSize)
    return true;
  messageList.addError(Location(), "object file is too large: its sections and headers take " +
                                       std::to_string(bytes) +
                                       " bytes, at most 4294967295 are supported");
  return false;
}

std::ostream& Sectab::print(std::ostream& out) const {
  for (const SectionPtr& section : mOrder) {
    if (section->isAbs() || section->isCommon())
      continue;
    out << section->strName() << " (flags: ";
    PrintSectionFlag(out, section->flags()) << ", type: ";
    PrintSectionType(out, section->type())
        << ", entsize: " << std::dec << section->entrySize() << ")\n";
    for (const DataBlock& block : *section)
      block.print(out);
    out << '\n';
  }
  return out;
}

// AddSection

SectionPtr AddSection(Sectab& sectab, Symtab* symtab, MessageList& messageList,
                      const Location& location, WordPtr name, SectionType type, SectionFlag flags,
                      uint32_t entrySize) {
  assert(!sectab.get(name) && "section already exists");
  if (!symtab)
    return sectab.add(name, type, flags, entrySize);

  std::shared_ptr<Symbol> symbol = symtab->getSymbol(name);
  if (symbol->isConstant()) {
    // A constant symbol always has its current definition.
    const Expression* defined = symbol->value();
    const Location where = defined ? defined->location() : Location();
    std::string text = "failed to add section symbol: symbol '" + name->text() +
                       "' is already defined at line " + std::to_string(where.line);
    if (where.file != location.file)
      text += " in " + where.fileName();
    messageList.addError(location, text);
    return nullptr;
  }

  // One header per section besides the fixed ones. A section with
  // relocations needs a second one, but that is known only once the images
  // are filled, and the code generator counts every header again. The
  // section that passes the limit is the one reported; it and the sections
  // after it are made all the same, so that the rest of the source assembles
  // as written without more messages.
  const size_t headers = kFixedSectionHeaders + sectab.objectSectionCount() + 1;
  if (headers == OElf::kMaxSectionHeaders + 1)
    messageList.addError(location, "too many sections: '" + name->text() + "' would make " +
                                       std::to_string(headers) + " section headers, at most " +
                                       std::to_string(OElf::kMaxSectionHeaders) + " are supported");

  SectionPtr section = sectab.add(name, type, flags, entrySize);
  symbol->setIsConstant(true);
  symbol->setType(SymbolType::stSECTION);
  symbol->setBind(sbLOCAL);
  // The section's first block: subsection 0 is made with the section.
  symbol->setValue(std::make_unique<Expression>(
      location, MakeENode<ENNode>(location, 0, cvHEXADECIMAL, section->currentDataBlock())));
  return section;
}
