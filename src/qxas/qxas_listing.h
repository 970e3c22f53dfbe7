// The listing of -a: every source line read, in reading order, with the
// section offset and the final bytes it produced. While parsing, the parser
// tells the listing which lines it reads (files starting, including and
// ending) and which bytes each statement added (a span of its data block);
// nothing is recorded unless a listing was asked for. Once the section images
// are filled, format() puts the text together from those records, the kept
// source texts, the images and the relocations.
#pragma once

#include "qx_location.h"
#include "qx_source_texts.h"

#include <cstdint>
#include <string>
#include <vector>

class CompilationUnitData;
class DataBlock;

class Listing {
public:
  // Reading order. The input file (or an included one) starts at its first
  // line.
  void fileStarts(uint32_t file);
  // Line `line` of the current file includes the file read next; the
  // current file goes on after that line once the included one ends.
  void includeAt(uint32_t line);
  // The current file has ended (its end-of-file token was read).
  void fileEnds(uint32_t file);
  // `.end` on line `line`: the current file is read no further.
  void endsAt(uint32_t line);

  // The statement at `where` added the bytes of `block` from block-relative
  // address `from` to `to`, and, with `withPadding`, the alignment padding in
  // front of the block as well. `isCode`: machine commands, listed as words.
  void addSpan(const Location& where, DataBlock* block, uint64_t from, uint64_t to,
               bool withPadding, bool isCode);

  // The whole listing: a header naming `sourceName`, then every line read.
  // Needs the filled section images and their relocations.
  std::string format(const std::string& sourceName, const CompilationUnitData& cuData,
                     const SourceTexts& texts) const;

private:
  // A run of lines of one file read one after the other.
  struct Stretch {
    uint32_t file;
    uint32_t first;
    uint32_t last; // UINT32_MAX: to the end of the file
    bool included; // entered by an include, not resumed after one
  };
  struct Span {
    uint64_t at; // key() of its file and line
    DataBlock* block;
    uint64_t from;
    uint64_t to;
    bool withPadding;
    bool isCode;
  };
  // The files being read, innermost last, each with the line it resumes at.
  struct Open {
    uint32_t file;
    uint32_t resume;
  };
  static uint64_t key(uint32_t file, uint32_t line) { return uint64_t(file) << 32 | line; }

  std::vector<Stretch> stretches_;
  std::vector<Open> open_;
  std::vector<Span> spans_; // in reading order
};
