#include "qxas_relocation.h"

#include <cassert>

void Reltab::add(const Section* section, uint32_t offset, WordPtr symName, RellocationType type) {
  assert(section && "null pointer");
  RellocationVector*& vec = mRelocationMap[section];
  if (!vec) {
    mVectors.push_back(std::make_unique<RellocationVector>(section));
    vec = mVectors.back().get();
  }
  vec->add(offset, symName, type);
}

const RellocationVector* Reltab::get(const Section* section) const {
  auto it = mRelocationMap.find(section);
  return it == mRelocationMap.end() ? nullptr : it->second;
}
