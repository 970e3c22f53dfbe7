#include "qx_word_map.h"


WordPtr WordMap::get(std::string_view lexeme) {
  auto it = word_.find(lexeme);
  if (it != word_.end())
    return it->second;
  Word& w = words_.emplace_back(std::string(lexeme), static_cast<uint32_t>(words_.size()));
  word_.emplace(std::string_view(w.text()), &w);
  return &w;
}

bool WordMap::exist(std::string_view lexeme) const { return word_.count(lexeme) != 0; }

std::ostream& WordMap::print(std::ostream& out) const {
  for (const Word& w : words_)
    out << w.text() << " -> " << static_cast<const void*>(&w) << '\n';
  return out;
}

