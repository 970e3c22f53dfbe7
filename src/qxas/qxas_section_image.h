// The final bytes of a section, and the table of all images of a run
// (sections and the relocation sections the code generator adds).
#pragma once

#include "qx_buffer.h"
#include "qx_word_map.h"
#include "qxas_type.h"

#include <memory>
#include <unordered_map>
#include <vector>

class SectionImage : public Buffer {
public:
  // Capacity `size`, host byte order.
  SectionImage(WordPtr name, SectionType type, SectionFlag flags, size_t size)
      : Buffer(size), mName(name), mType(type), mFlags(flags) {}
  SectionImage(WordPtr name, SectionType type, SectionFlag flags, Encoding encoding, size_t size)
      : Buffer(encoding, size), mName(name), mType(type), mFlags(flags) {}
  // A window on owner's bytes from `from` on (see Buffer), for filling part
  // of the image on another thread; offsets stay those of the section.
  SectionImage(SectionImage& owner, size_t from)
      : Buffer(owner, from), mName(owner.mName), mType(owner.mType), mFlags(owner.mFlags) {}

  WordPtr name() const { return mName; }
  SectionType type() const { return mType; }
  SectionFlag flags() const { return mFlags; }

private:
  const WordPtr mName;
  SectionType mType;
  SectionFlag mFlags;
};

// Images are found by name and kept in the order they were added.
class SecImageTab {
public:
  std::shared_ptr<SectionImage> add(WordPtr name, SectionType type, SectionFlag flags,
                                    size_t size);
  std::shared_ptr<SectionImage> add(WordPtr name, SectionType type, SectionFlag flags,
                                    Encoding encoding, size_t size);
  // The image of that name, or null.
  std::shared_ptr<SectionImage> get(WordPtr name) const;
  size_t size() const { return mOrder.size(); }
  std::vector<std::shared_ptr<SectionImage>>::const_iterator begin() const {
    return mOrder.cbegin();
  }
  std::vector<std::shared_ptr<SectionImage>>::const_iterator end() const { return mOrder.cend(); }

private:
  std::shared_ptr<SectionImage> insert(std::shared_ptr<SectionImage> image);

  std::unordered_map<WordPtr, std::shared_ptr<SectionImage>> mSection;
  std::vector<std::shared_ptr<SectionImage>> mOrder;
};
