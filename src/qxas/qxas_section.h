// Sections, their subsections and data blocks, and the run's section table.
// While parsing, contents go to the current data block of the current
// subsection, and labels record offsets inside that block; a new block starts
// at every alignment. Forming (once, after parsing) concatenates subsections
// in ascending number, aligns every block and gives it its section offset.
//
// Ownership: the section table holds sections by std::shared_ptr; a section
// owns its blocks and a block its items (std::unique_ptr), so the addresses
// of sections and blocks never change and number nodes may point at blocks.
#pragma once

#include "qx_location.h"
#include "qx_pool.h"
#include "qx_word_map.h"
#include "qxas_data.h"
#include "qxas_expression.h"
#include "qxas_tuning.h"
#include "qxas_type.h"

#include <cassert>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class MessageList;
class Section;
class Symtab;

class DataBlock {
public:
  // Pool storage: most blocks hold a few items.
  using Items = std::vector<DataPtr, PoolAllocator<DataPtr>>;
  using const_iterator = Items::const_iterator;

  // align 0 or 1 means none, otherwise a power of two; maxByteCount 0 means
  // no limit on the padding; fillValue may be null.
  DataBlock(Section* section, uint32_t align, uint32_t maxByteCount, ExpressionPtr fillValue);
  DataBlock(const DataBlock&) = delete;
  DataBlock& operator=(const DataBlock&) = delete;

  // Each add extends the last item when it is of the same kind (and width
  // for values and strings) and has room, and grows the block by the bytes
  // added. A string or a run of bytes longer than an item holds goes on in
  // the next item.
  void addExpression(uint32_t width, ExpressionPtr expression);
  // A plain integer value, as addExpression of an expression that is one.
  void addConstant(uint32_t width, int64_t value, ConstantView view);
  // With `terminate`, a zero character ends the string.
  void addString(uint32_t width, std::string_view text, bool terminate = false);
  // Always a new item; fill may be null (zero).
  void addFiller(uint32_t repeat, uint32_t width, ExpressionPtr fill);
  void addRaw(const uint8_t* bytes, size_t count);
  void addRaw(const std::vector<uint8_t>& bytes) { addRaw(bytes.data(), bytes.size()); }
  void addCommand(ArchCommandPtr&& command);
  // Occupies no bytes.
  void addSourceInfo(SourceInfoPtr record);

  // Before forming: the block-relative offset of the next item, which is
  // what a label records.
  uint64_t assemblingAddress() const { return mSize; }
  // Forming step: places the block at section offset `offset`, pads it when
  // the alignment allows, and returns its size including the padding.
  uint64_t setOffset(uint64_t offset);

  // These need a formed section.
  // Size including the padding in front of the block.
  uint64_t size() const;
  uint64_t byteCountForAlignment() const;
  // Section offset of a block-relative address; any address is accepted,
  // also one outside the block (a label plus a constant).
  int64_t offsetForAssemblingAddress(int64_t address) const;
  // Section offset of the first item, after the padding.
  uint64_t alignedOffset() const;
  // Section offset where the block, padding included, begins.
  uint64_t offset() const;

  uint32_t align() const { return mAlign; }
  uint32_t maxByteCount() const { return mMaxByteCount; }
  // Whether any item is a run of commands: the checks of commands pass over
  // the many blocks of a large source that hold none.
  bool hasCommands() const { return mHasCommands; }
  Expression* fillValue() const { return mFillValue.get(); }
  Section* getSection() const { return mSection; }
  bool empty() const { return mData.empty(); }
  size_t itemCount() const { return mData.size(); }
  const_iterator begin() const { return mData.cbegin(); }
  const_iterator end() const { return mData.cend(); }
  const_iterator cbegin() const { return mData.cbegin(); }
  const_iterator cend() const { return mData.cend(); }

  // The items' listing lines, each at its section offset.
  std::ostream& print(std::ostream& out) const;

  // Gives the bytes of the block's raw items back to the section's store,
  // once the image holds them and nothing is to read them again (the items
  // keep their sizes; the section listing, which prints them, must not come
  // after). Blocks of one section may do so on different threads once its
  // store is sealed.
  void releaseBytes();

private:
  // How much one item may hold: Data::kMaxUnits, fewer only where the run's
  // tuning makes items small (tests, to see them cut); never fewer than 16.
  uint64_t itemUnits() const;
  template <class Item> Item* lastItemOf(DataKind kind) const;
  template <class Item, class... Args> Item& newItem(Args&&... args);
  template <class Item> Item& widthItem(DataKind kind, uint32_t width);

  Section* const mSection;
  uint32_t mAlign;
  uint32_t mMaxByteCount;
  bool mHasCommands = false;
  // What addConstant() reads for every value, from the section and the
  // run's tuning, which do not change while the block is filled.
  bool mConstantBytes;
  bool mBigEndian;
  uint32_t mItemUnits; // itemUnits()
  ExpressionPtr mFillValue; // its low byte fills the padding
  Items mData;
  uint64_t mSize = 0; // items so far; after forming, plus the padding
  uint64_t mAlignedOffset = 0;
  uint64_t mOffset = 0;
};

using DataBlockPtr = std::unique_ptr<DataBlock>;

class Section {
public:
  // Forward iteration over all blocks: subsections in ascending number,
  // blocks of one subsection in creation order. The end iterator holds no
  // map; dereferencing it is an internal fault.
  class const_iterator {
  public:
    using SubsectionMap = std::map<uint64_t, std::vector<DataBlockPtr>>;
    const_iterator() = default;
    explicit const_iterator(const SubsectionMap* map);
    DataBlock& operator*() const;
    DataBlock* operator->() const { return &**this; }
    const_iterator& operator++();
    bool operator==(const const_iterator& other) const;
    bool operator!=(const const_iterator& other) const { return !(*this == other); }

  private:
    void skipEmpty();
    const SubsectionMap* map_ = nullptr;
    SubsectionMap::const_iterator sub_;
    size_t block_ = 0;
  };

  // `tuning` (the run's) must outlive the section; null: the defaults.
  // `bigEndian`: the target's byte order, in which values become bytes.
  Section(WordPtr name, SectionType type, SectionFlag flags, uint32_t entrySize,
          const Tuning* tuning = nullptr, bool bigEndian = false);
  Section(const Section&) = delete;
  Section& operator=(const Section&) = delete;

  // Makes a new subsection with one plain block and makes both current.
  void createSubsection(uint64_t number);
  // Continues in the last block of that subsection, making it when new.
  void setSubsection(uint64_t number);
  uint64_t currentSubsection() const { return mCurrentSubsection; }
  // Starts a new block in the current subsection.
  void setAlignment(uint32_t align, uint32_t maxByteCount, ExpressionPtr fillValue);
  DataBlock* currentDataBlock() const {
    assert(mCurrentDataBlock && "null pointer data block");
    return mCurrentDataBlock;
  }

  // Hand an item to the current data block.
  void addExpression(uint32_t width, ExpressionPtr expression);
  void addConstant(uint32_t width, int64_t value, ConstantView view);
  void addString(uint32_t width, std::string_view text, bool terminate = false);
  void addFiller(uint32_t repeat, uint32_t width, ExpressionPtr fill);
  void addRaw(const uint8_t* bytes, size_t count);
  void addRaw(const std::vector<uint8_t>& bytes) { addRaw(bytes.data(), bytes.size()); }
  void addCommand(ArchCommandPtr&& command);
  void addSourceInfo(SourceInfoPtr record);

  // Fixes every block's offset and the section size; once only.
  void form();
  bool isFormed() const { return mIsFormed; }
  // Only for a formed section.
  uint64_t size() const;

  WordPtr name() const { return mName; }
  const std::string& strName() const { return mName->text(); }
  SectionType type() const { return mType; }
  SectionFlag flags() const { return mFlags; }
  uint32_t entrySize() const { return mEntrySize; }
  // The largest alignment requested; 0 when none was.
  uint32_t minAlign() const { return mMinAlign; }
  // How the run keeps this section's data.
  const Tuning& tuning() const { return *mTuning; }
  // Where the section's raw items keep their bytes.
  ByteStore& bytes() { return mBytes; }
  bool isBigEndian() const { return mBigEndian; }

  // Flags exactly a and x.
  bool isText() const;
  // a set, x not set.
  bool isData() const;
  // Flags exactly a and w.
  bool isBss() const;
  bool isAbs() const { return mType == SectionType::stABS; }
  bool isCommon() const { return mType == SectionType::stCOMMON; }

  const_iterator begin() const { return const_iterator(&mDataBlock); }
  const_iterator end() const { return const_iterator(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

private:
  const_iterator::SubsectionMap mDataBlock;
  // After the blocks, so that it goes first: the items never touch it as
  // they go.
  ByteStore mBytes;
  const WordPtr mName;
  const SectionType mType;
  const SectionFlag mFlags;
  const uint32_t mEntrySize; // entity size of a mergeable section, else 0
  const Tuning* const mTuning;
  const bool mBigEndian;
  uint32_t mMinAlign = 0;
  uint64_t mCurrentSubsection = ~uint64_t(0);
  std::vector<DataBlockPtr>* mCurrentBlocks = nullptr; // the current subsection's list
  DataBlock* mCurrentDataBlock = nullptr;              // always the last of that list
  uint64_t mSize = 0;
  bool mIsFormed = false;
};

using SectionPtr = std::shared_ptr<Section>;

// All sections of a run. Iteration follows the order in which sections were
// added, so the same source always lists and writes them alike; lookup by
// name is a hash on the interned Word.
class Sectab {
public:
  // Yields each Section in order of addition; the end iterator holds no
  // table and may not be dereferenced.
  class const_iterator {
  public:
    const_iterator() = default;
    explicit const_iterator(const std::vector<SectionPtr>* sections);
    Section& operator*() const;
    Section* operator->() const { return &**this; }
    // The shared handle of the current section.
    const SectionPtr& ptr() const;
    const_iterator& operator++();
    bool operator==(const const_iterator& other) const;
    bool operator!=(const const_iterator& other) const { return !(*this == other); }

  private:
    const std::vector<SectionPtr>* sections_ = nullptr;
    size_t pos_ = 0;
  };

  // `tuning` (the run's) must outlive the table and its sections; null:
  // the defaults.
  explicit Sectab(const Tuning* tuning = nullptr);
  Sectab(const Sectab&) = delete;
  Sectab& operator=(const Sectab&) = delete;

  // The target's byte order, for the sections added from now on.
  void setBigEndian(bool bigEndian) { mBigEndian = bigEndian; }
  // The name must be new.
  SectionPtr add(WordPtr name, SectionType type, SectionFlag flags, uint32_t entrySize);
  // Null when there is no such section.
  SectionPtr get(WordPtr name) const;
  size_t size() const { return mOrder.size(); }
  // The sections that get a header of their own in the object file: all but
  // the pseudo-sections.
  size_t objectSectionCount() const { return mObjectSections; }
  // Forms every section, the pseudo-sections included.
  void form();
  // The same, then reports every section whose size reaches 4 GiB, which a
  // 32-bit object file can't hold, as an error without a source position;
  // when all fit, reports an object whose section contents and headers
  // together would pass 4 GiB. False after either error.
  bool form(MessageList& messageList);
  // The section listing of the verbose log; the pseudo-sections are left out.
  std::ostream& print(std::ostream& out) const;


  const_iterator begin() const { return const_iterator(&mOrder); }
  const_iterator end() const { return const_iterator(); }
  const_iterator cbegin() const { return begin(); }
  const_iterator cend() const { return end(); }

private:
  const Tuning* const mTuning;
  bool mBigEndian = false;
  std::vector<SectionPtr> mOrder;                         // order of addition
  std::unordered_map<WordPtr, size_t, WordHash> mSection; // name -> position in mOrder
  size_t mObjectSections = 0;
};

// Makes a section and, when symtab is given, its section symbol: local,
// constant, of type section, defined as offset 0 of the section's first block
// at `location`. When a symbol of that name is already defined, reports
// "failed to add section symbol: ..." at `location` and makes nothing. The
// section whose header would pass the object file's limit of section headers
// is reported at `location` and made all the same.
// The name must not be in the table yet (callers check with get). Returns
// the new section or null.
SectionPtr AddSection(Sectab& sectab, Symtab* symtab, MessageList& messageList,
                      const Location& location, WordPtr name, SectionType type, SectionFlag flags,
                      uint32_t entrySize);
