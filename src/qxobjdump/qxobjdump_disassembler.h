// Disassembly of one executable section: its bytes walked from label to
// label, each command word with its value words printed as one line in the
// assembler's syntax, with the relocations that apply to it and, on
// request, the source lines before the code they describe. What decodes to
// no command is printed as the data directive that writes the same bytes.
//
// A line of code is "offset:<TAB>words<TAB>source", and `complete` is
// "<TAB><TAB>complete", so that dropping the first two tab-separated fields
// turns the listing back into source.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IElf;
class J6Decoder;
class Output;

class Disassembler {
public:
  struct Label {
    uint32_t offset;
    std::string_view name;
  };
  struct Relocation {
    uint32_t offset;
    uint32_t type;
    std::string_view name; // "R_TRELLIVAX_32"
    std::string_view symbol;
    int64_t addend;
    unsigned width; // bytes of the field; 0 when not known
    // Whether it is the relocation a data directive of its width makes, and
    // so can be written as that directive with the symbol.
    bool plain;
  };
  struct Line {
    uint32_t offset;
    std::string_view text; // "file.s:12"
  };
  // Where code was taken as data, for the run's warning.
  struct DataCount {
    uint64_t count = 0;
    uint32_t firstOffset = 0;
  };

  // Words are read in the byte order of `elf`.
  Disassembler(const J6Decoder& decoder, const IElf& elf, Output& out)
      : mDecoder(decoder), mElf(elf), mOut(out) {}

  // Prints the `size` bytes at `data`. Labels, relocations and lines are
  // sorted by offset; relocation fields lie inside the section.
  void run(const uint8_t* data, uint32_t size, const std::vector<Label>& labels,
           const std::vector<Relocation>& relocations, const std::vector<Line>& lines,
           DataCount& dataCount);

  // "sym", "sym+0x4", "sym-0x4", or the addend alone without a symbol.
  static void appendTarget(std::string& out, std::string_view symbol, int64_t addend);

private: // Prints the relocations of [begin, end) after the source text as a
  // comment, and ends the line.
  void endLine(const std::vector<Relocation>& relocations, size_t first, uint64_t end);

  const J6Decoder& mDecoder;
  const IElf& mElf;
  Output& mOut;
  std::string mValues[2]; // texts of a command's value words
};
