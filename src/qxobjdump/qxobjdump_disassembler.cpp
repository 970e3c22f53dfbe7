/*
 * Turns a block of bytes into listing text: labels, source lines, commands where the bytes decode
 * as such, and data directives elsewhere. run() walks the bytes once with an index each into
 * labels, relocations and lines; these move only forward, so all three must be sorted by offset.
 * At each position a command is tried first, and data is the fallback when decoding fails or the
 * relocations do not suit it. Both paths finish the row through endLine() and then move `pos` to
 * the end of what they printed.
 */
#include "qxobjdump_disassembler.h"

#include <algorithm>

#include "qx_helpers.h"
#include "qx_ielf.h"
#include "qxas_j6_decoder.h"
#include "qxobjdump_output.h"

namespace {

// Width of the column of words: three words and the blanks between them.
constexpr size_t kWordsColumn = 3 * 8 + 2;

const char* directiveOf(unsigned width) {
  switch (width) {
  case 1:
    return ".byte";
  case 2:
    return ".short";
  case 4:
    return ".long";
  default:
    return ".quad";
  }
}

} // namespace

// With symbol "sym", an addend of 16 gives "sym+0x10" and -8 gives "sym-0x8". Without a symbol the
// number stands alone, and zero is written as "0" so that the operand is not blank.
void Disassembler::appendTarget(std::string& out, std::string_view symbol, int64_t addend) {
  out.append(symbol.data(), symbol.size());
  if (addend == 0) {
    if (symbol.empty())
      out += '0';
    return;
  }
  if (addend < 0) {
    out += "-0x";
    // Negated as unsigned, since negating the smallest int64_t as signed would overflow.
    appendHex(out, 0 - static_cast<uint64_t>(addend));
  } else {
    if (!symbol.empty())
      out += '+';
    out += "0x";
    appendHex(out, static_cast<uint64_t>(addend));
  }
}

void Disassembler::endLine(const std::vector<Relocation>& relocations, size_t first, uint64_t end) {
  std::string& out = mOut.text();
  const char* separator = "\t; ";
  // Starts at the unit's first relocation and stops at the first one at or past `end`; a unit with
  // none gets no "; " part.
  for (size_t i = first; i < relocations.size() && relocations[i].offset < end; ++i) {
    const Relocation& r = relocations[i];
    out += separator;
    separator = ", ";
    out.append(r.name.data(), r.name.size());
    out += ' ';
    appendTarget(out, r.symbol, r.addend);
  }
  out += '\n';
}

void Disassembler::run(const uint8_t* data, uint32_t size, const std::vector<Label>& labels,
                       const std::vector<Relocation>& relocations, const std::vector<Line>& lines,
                       DataCount& dataCount) {
  std::string& out = mOut.text();
  size_t label = 0, reloc = 0, line = 0;
  uint64_t pos = 0;
  while (pos < size) {
    // Units end at labels, so none is passed over; the skip keeps `limit`
    // past `pos` whatever the labels hold.
    while (label < labels.size() && labels[label].offset < pos)
      ++label;
    if (label < labels.size() && labels[label].offset == pos) {
      if (pos != 0)
        out += '\n';
      for (; label < labels.size() && labels[label].offset == pos; ++label) {
        appendHex(out, pos, 8);
        out += " <";
        out.append(labels[label].name.data(), labels[label].name.size());
        out += ">:\n";
      }
    }
    // Decoding starts afresh at every label: data of any length may lie
    // before it.
    const uint64_t limit = label < labels.size() ? labels[label].offset : size;
    for (; line < lines.size() && lines[line].offset <= pos; ++line) {
      out.append(lines[line].text.data(), lines[line].text.size());
      out += '\n';
    }
    while (reloc < relocations.size() && relocations[reloc].offset < pos)
      ++reloc; // inside what was printed before
    const bool relocated = reloc < relocations.size();
    // With no relocation left, the largest offset lets the range tests below pass without a
    // special case.
    const uint64_t nextReloc = relocated ? relocations[reloc].offset : UINT64_MAX;

    // A command: its word carries no relocation, and each value word at most
    // the one a value operand makes.
    J6DecodedCommand cmd;
    if (limit - pos >= 4 && nextReloc >= pos + 4 && mDecoder.decode(mElf.get32(data + pos), cmd)) {
      const uint64_t end = pos + 4 + 4 * uint64_t(cmd.valueWords);
      bool fits = end <= limit;
      // A copy of the index: if the command is rejected, `reloc` must still point at the
      // relocations of this position for the data path.
      size_t r = reloc;
      std::string_view values[2];
      for (unsigned k = 0; fits && k < cmd.valueWords; ++k) {
        const uint64_t at = pos + 4 + 4 * k;
        std::string& text = mValues[k];
        text.clear();
        if (r < relocations.size() && relocations[r].offset < at + 4) {
          const Relocation& rel = relocations[r];
          // A value word takes a relocation only if it starts on the word, is plain, covers four
          // bytes and is alone there. Take a command at 0x10 with value words at 0x14 and 0x18: a
          // relocation at 0x16 rejects it, 0x10 is printed as a .long, and the walk resumes at
          // 0x14.
          if (rel.offset != at || !rel.plain || rel.width != 4 ||
              (r + 1 < relocations.size() && relocations[r + 1].offset < at + 4)) {
            fits = false;
            break;
          }
          appendTarget(text, rel.symbol, rel.addend);
          ++r;
        } else {
          text += "0x";
          appendHex(text, mElf.get32(data + at));
        }
        values[k] = text;
      }
      if (fits) {
        mOut.hexRight(pos, 8);
        out += ":\t";
        const size_t wordsStart = out.size();
        for (uint64_t at = pos; at < end; at += 4) {
          if (at != pos)
            out += ' ';
          appendHex(out, mElf.get32(data + at), 8);
        }
        // One word leaves 18 blanks, three words leave none.
        out.append(kWordsColumn - (out.size() - wordsStart), ' ');
        out += '\t';
        mDecoder.print(cmd, values, out);
        endLine(relocations, reloc, end);
        if (cmd.paragraphEnd)
          out += "\t\tcomplete\n";
        pos = end;
        mOut.maybeFlush();
        continue;
      }
    }

    // Data: the directive a relocation's field was written with, else a
    // word, else the bytes up to the next label or relocation.
    if (!dataCount.count)
      dataCount.firstOffset = static_cast<uint32_t>(pos);
    ++dataCount.count;
    mOut.hexRight(pos, 8);
    out += ":\t";
    const size_t wordsStart = out.size();
    uint64_t end;
    // A relocation that is not plain, or whose field runs past `limit`, is not written as an
    // operand; its bytes are printed raw and endLine() still names it.
    if (relocated && nextReloc == pos && relocations[reloc].plain &&
        pos + relocations[reloc].width <= limit) {
      const Relocation& rel = relocations[reloc];
      end = pos + rel.width;
      appendHex(out, mElf.getField(data + pos, rel.width), 2 * rel.width);
      out.append(kWordsColumn > 2 * rel.width ? kWordsColumn - 2 * rel.width : 1, ' ');
      out += '\t';
      out += directiveOf(rel.width);
      out += ' ';
      appendTarget(out, rel.symbol, rel.addend);
    } else {
      uint64_t stop = std::min<uint64_t>(pos + 4, limit);
      // Stops short so that the next unit starts on the relocation: at 0x10 with one at 0x12, two
      // bytes are printed. A relocation at `pos` itself must not cut, or the unit would be empty
      // and the loop would not advance.
      if (nextReloc > pos && nextReloc < stop)
        stop = nextReloc;
      end = stop;
      if (end - pos == 4) {
        const uint32_t value = mElf.get32(data + pos);
        appendHex(out, value, 8);
        out.append(kWordsColumn - 8, ' ');
        out += "\t.long 0x";
        appendHex(out, value, 8);
      } else {
        for (uint64_t at = pos; at < end; ++at) {
          if (at != pos)
            out += ' ';
          appendHex(out, data[at], 2);
        }
        out.append(kWordsColumn - (out.size() - wordsStart), ' ');
        out += "\t.byte ";
        for (uint64_t at = pos; at < end; ++at) {
          if (at != pos)
            out += ", ";
          out += "0x";
          appendHex(out, data[at], 2);
        }
      }
    }
    endLine(relocations, reloc, end);
    pos = end;
    mOut.maybeFlush();
  }
}
