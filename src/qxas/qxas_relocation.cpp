#include "qxas_relocation.h"

#include <cassert>

void Reltab::add(const Section* section, uint32_t offset, WordPtr symName, RellocationType type) {
  assert(section && "null pointer");
  // Relocations come section by section: the last section's vector is kept
  // at hand instead of being looked up for each.
  if (section != mLastSection) {
    RellocationVector*& vec = mRelocationMap[section];
    if (!vec) {
      mVectors.push_back(std::make_unique<RellocationVector>(section));
      vec = mVectors.back().get();
    }
    mLastSection = section;
    mLastVector = vec;
  }
  mLastVector->add(offset, symName, type);
}

void Reltab::append(Reltab&& other) {
  for (std::unique_ptr<RellocationVector>& vector : other.mVectors) {
    RellocationVector*& here = mRelocationMap[vector->section()];
    if (here) {
      here->append(*vector);
      continue;
    }
    here = vector.get();
    mVectors.push_back(std::move(vector));
  }
  other.mVectors.clear();
  other.mRelocationMap.clear();
  other.mLastSection = nullptr;
  other.mLastVector = nullptr;
}

void Reltab::release(const Section* section) {
  auto it = mRelocationMap.find(section);
  if (it != mRelocationMap.end())
    it->second->release();
}

const RellocationVector* Reltab::get(const Section* section) const {
  auto it = mRelocationMap.find(section);
  return it == mRelocationMap.end() ? nullptr : it->second;
}
