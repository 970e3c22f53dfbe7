// Shared set-up for the tests of sections, items, expressions and symbols: a
// word map, a section table holding "*ABS*", ".text" and ".data", and small
// node makers.
#pragma once

#include "qx_location.h"
#include "qx_word_map.h"
#include "qxas_expression.h"
#include "qxas_section.h"

#include <memory>
#include <sstream>
#include <string>

// File names are registered once per process, and file 0 must name the tool
// (messages without a position print it), whichever test runs first.
inline uint32_t registerFile(const char* name) {
  if (FileNameVector::get().size() == 0)
    FileNameVector::get().add("qx-as-j6");
  return FileNameVector::get().add(name);
}

class ModelFixture {
protected:
  ModelFixture()
      : abs(sectab.add(words.get("*ABS*"), SectionType::stABS, sfN, 0)),
        text(sectab.add(words.get(".text"), SectionType::stPROGBITS, sfA | sfE, 0)),
        data(sectab.add(words.get(".data"), SectionType::stPROGBITS, sfA | sfW, 0)) {}

  // A constant relative to the absolute section.
  ENodePtr num(int64_t value, ConstantView view = cvDECIMAL) {
    return MakeENode<ENNode>(at(), value, view, abs->currentDataBlock());
  }
  // A label-like value in a block of another section.
  ENodePtr num(int64_t value, DataBlock* block, ConstantView view = cvHEXADECIMAL) {
    return MakeENode<ENNode>(at(), value, view, block);
  }
  ENodePtr sym(const char* name, int64_t offset = 0) {
    auto node = MakeENode<ESNode>(at(), words.get(name), 0);
    node->setOffset(offset);
    return node;
  }
  ENodePtr op(int operation, ENodePtr left, ENodePtr right = nullptr) {
    return MakeENode<EONode>(at(), operation, std::move(left), std::move(right));
  }
  ExpressionPtr expr(ENodePtr root) { return std::make_unique<Expression>(at(), std::move(root)); }

  static Location at(uint32_t line = 1, uint32_t col = 1) {
    static const uint32_t file = registerFile("model.s");
    return Location(line, file, line, col);
  }

  // Plain integers kept as values, so that items of values are what the
  // tests here build and look at.
  static const Tuning* values() {
    static const Tuning tuning = [] {
      Tuning t;
      t.constantBytes = false;
      return t;
    }();
    return &tuning;
  }

  WordMap words;
  Sectab sectab{values()};
  SectionPtr abs, text, data;
};

template <class T> std::string printed(const T& printable) {
  std::ostringstream out;
  printable.print(out);
  return out.str();
}
