// Relocations recorded while section images are filled: one vector per
// section, in the order the filler added them. The addend of a relocation is
// the value already written into the image, so entries carry none.
#pragma once

#include "qx_word_map.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Section;

enum RellocationType : uint8_t {
  rtTRELLIVAX_NONE = 0,
  rtTRELLIVAX_8 = 1,
  rtTRELLIVAX_16 = 2,
  rtTRELLIVAX_32 = 3,
  rtTRELLIVAX_64 = 4,
  rtTRELLIVAX_PC8 = 5,
  rtTRELLIVAX_PC16 = 6,
  rtTRELLIVAX_PC32 = 7,
  rtTRELLIVAX_PC64 = 8,
  rtTRELLIVAX_PLT_32 = 9,
  rtTRELLIVAX_SIZE_32 = 10,
};

class Rellocation {
public:
  Rellocation(uint32_t offset, WordPtr symName, RellocationType type)
      : mSymName(symName), mOffset(offset), mType(type) {}
  uint32_t offset() const { return mOffset; }
  WordPtr symName() const { return mSymName; }
  RellocationType type() const { return mType; }

private:
  // The pointer first: offset and type then share its second 8 bytes, and an
  // entry takes 16 bytes instead of 24.
  WordPtr mSymName; // must be in the object's symbol table
  uint32_t mOffset; // from the start of the relocated section
  RellocationType mType;
};

class RellocationVector {
public:
  using const_iterator = std::vector<Rellocation>::const_iterator;

  explicit RellocationVector(const Section* section) : mSection(section) {}
  void add(uint32_t offset, WordPtr symName, RellocationType type) {
    mRellocationVector.emplace_back(offset, symName, type);
  }
  void append(const RellocationVector& other) {
    mRellocationVector.insert(mRellocationVector.end(), other.mRellocationVector.begin(),
                              other.mRellocationVector.end());
  }
  const Section* section() const { return mSection; }
  size_t size() const { return mRellocationVector.size(); }
  // Empties the list and gives its memory back, once it is written out.
  void release() { std::vector<Rellocation>().swap(mRellocationVector); }
  const_iterator begin() const { return mRellocationVector.cbegin(); }
  const_iterator end() const { return mRellocationVector.cend(); }
  const_iterator cbegin() const { return mRellocationVector.cbegin(); }
  const_iterator cend() const { return mRellocationVector.cend(); }

private:
  const Section* mSection;
  std::vector<Rellocation> mRellocationVector;
};

// Vectors are kept in the order their sections got a first relocation, so the
// object's relocation sections come out the same on every run.
class Reltab {
public:
  void add(const Section* section, uint32_t offset, WordPtr symName, RellocationType type);
  // Moves the relocations of other here, section by section in other's
  // order, each after those this table already holds for its section.
  void append(Reltab&& other);
  // The section's relocations, or null when it has none.
  const RellocationVector* get(const Section* section) const;
  // Empties the section's relocations once they are written out; get() still
  // finds the (empty) list.
  void release(const Section* section);
  size_t size() const { return mVectors.size(); }

private:
  std::vector<std::unique_ptr<RellocationVector>> mVectors;
  std::unordered_map<const Section*, RellocationVector*> mRelocationMap;
  const Section* mLastSection = nullptr;
  RellocationVector* mLastVector = nullptr;
};
