// Reads tables written as text, one "| a | b | c |" row per line, so a test
// can hold its expected values in the documentation's own form instead of
// restating the code under test. Header and "|---|" rows are dropped.
#pragma once

#include <string>
#include <vector>

using TableRow = std::vector<std::string>;

inline std::string trimCell(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos)
    return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

// The cells of every data row; a table's first row is its header.
inline std::vector<TableRow> parseTableText(const std::string& text) {
  std::vector<TableRow> rows;
  bool header = true;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t eol = text.find('\n', pos);
    if (eol == std::string::npos)
      eol = text.size();
    std::string line = trimCell(text.substr(pos, eol - pos));
    pos = eol + 1;
    if (line.size() < 2 || line.front() != '|')
      continue;
    if (header) {
      header = false;
      continue;
    }
    if (line.compare(0, 4, "|---") == 0)
      continue;
    TableRow row;
    size_t cell = 1;
    for (size_t bar = line.find('|', cell); bar != std::string::npos; bar = line.find('|', cell)) {
      row.push_back(trimCell(line.substr(cell, bar - cell)));
      cell = bar + 1;
    }
    rows.push_back(row);
  }
  return rows;
}

// The texts between pairs of delimiters: `a`, `b` -> {a, b}.
inline std::vector<std::string> quotedWords(const std::string& cell, char quote) {
  std::vector<std::string> words;
  size_t open = cell.find(quote);
  while (open != std::string::npos) {
    size_t close = cell.find(quote, open + 1);
    if (close == std::string::npos)
      break;
    words.push_back(cell.substr(open + 1, close - open - 1));
    open = cell.find(quote, close + 1);
  }
  return words;
}
