#include "qxas_section_image.h"

#include <cassert>

std::shared_ptr<SectionImage> SecImageTab::insert(std::shared_ptr<SectionImage> image) {
  bool fresh = mSection.emplace(image->name(), image).second;
  assert(fresh && "section image already exists in section image table");
  (void)fresh;
  mOrder.push_back(image);
  return image;
}

std::shared_ptr<SectionImage> SecImageTab::add(WordPtr name, SectionType type, SectionFlag flags,
                                               size_t size) {
  return insert(std::make_shared<SectionImage>(name, type, flags, size));
}

std::shared_ptr<SectionImage> SecImageTab::add(WordPtr name, SectionType type, SectionFlag flags,
                                               Encoding encoding, size_t size) {
  return insert(std::make_shared<SectionImage>(name, type, flags, encoding, size));
}

std::shared_ptr<SectionImage> SecImageTab::get(WordPtr name) const {
  auto it = mSection.find(name);
  return it == mSection.end() ? nullptr : it->second;
}
