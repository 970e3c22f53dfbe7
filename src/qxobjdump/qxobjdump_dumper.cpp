#include "qxobjdump_dumper.h"

#include <algorithm>
#include <cstdio>

#include "qx_dwarf_line.h"
#include "qx_helpers.h"
#include "qxobjdump_output.h"

namespace {

const struct {
  uint32_t type;
  const char* name;
} kSectionTypes[] = {
    {SHT_NULL, "NULL"},
    {SHT_PROGBITS, "PROGBITS"},
    {SHT_SYMTAB, "SYMTAB"},
    {SHT_STRTAB, "STRTAB"},
    {SHT_RELA, "RELA"},
    {SHT_HASH, "HASH"},
    {SHT_DYNAMIC, "DYNAMIC"},
    {SHT_NOTE, "NOTE"},
    {SHT_NOBITS, "NOBITS"},
    {SHT_REL, "REL"},
    {SHT_SHLIB, "SHLIB"},
    {SHT_DYNSYM, "DYNSYM"},
    {SHT_INIT_ARRAY, "INIT_ARRAY"},
    {SHT_FINI_ARRAY, "FINI_ARRAY"},
    {SHT_PREINIT_ARRAY, "PREINIT_ARRAY"},
    {SHT_GROUP, "GROUP"},
    {SHT_SYMTAB_SHNDX, "SYMTAB_SHNDX"},
};

// Section flag letters, in the order they are printed.
const struct {
  uint32_t flag;
  char letter;
} kSectionFlags[] = {
    {SHF_WRITE, 'W'},   {SHF_ALLOC, 'A'},     {SHF_EXECINSTR, 'X'},  {SHF_MERGE, 'M'},
    {SHF_STRINGS, 'S'}, {SHF_INFO_LINK, 'I'}, {SHF_LINK_ORDER, 'L'}, {SHF_OS_NONCONFORMING, 'O'},
    {SHF_GROUP, 'G'},   {SHF_TLS, 'T'},       {SHF_COMPRESSED, 'C'}, {SHF_EXCLUDE, 'E'},
};

const char* const kSymbolTypes[] = {"NOTYPE", "OBJECT", "FUNC", "SECTION", "FILE", "COMMON", "TLS"};
const char* const kSymbolBinds[] = {"LOCAL", "GLOBAL", "WEAK"};

void appendPadded(std::string& out, const std::string& text, size_t width) {
  out += text;
  out.append(text.size() < width ? width - text.size() : 1, ' ');
}

void appendRight(std::string& out, const std::string& text, size_t width) {
  out.append(text.size() < width ? width - text.size() : 0, ' ');
  out += text;
}

std::string sectionTypeName(uint32_t type) {
  for (const auto& row : kSectionTypes)
    if (row.type == type)
      return row.name;
  return hexText(type);
}

std::string sectionFlags(uint32_t flags) {
  std::string letters;
  for (const auto& row : kSectionFlags)
    if (flags & row.flag) {
      letters += row.letter;
      flags &= ~row.flag;
    }
  if (flags)
    letters += 'x'; // bits without a letter
  return letters;
}

// A symbol's table value from a list of names, or its number.
std::string nameOrNumber(const char* const* names, size_t count, unsigned value) {
  return value < count ? names[value] : std::to_string(value);
}

} // namespace

ObjectDumper::ObjectDumper(const DumpOptions& options, Output& out)
    : mOptions(options), mOut(out), mArch(&mWordMap), mDecoder(mArch),
      mSectionSeen(options.sections.size(), false) {}

bool ObjectDumper::fail(const std::string& text) {
  mError = mName + ": " + text;
  return false;
}

bool ObjectDumper::failElf() { return fail(mElf->lastError()); }

bool ObjectDumper::dumpFile(const std::string& path) {
  IElf elf(path);
  mName = path;
  mElf = &elf;
  if (elf.load() != IOElfBase::NONE_ERROR)
    return failElf();
  return dump(elf, path);
}

bool ObjectDumper::dumpBytes(const std::string& name, std::vector<uint8_t> bytes) {
  IElf elf(name);
  mName = name;
  mElf = &elf;
  if (elf.load(std::move(bytes)) != IOElfBase::NONE_ERROR)
    return failElf();
  return dump(elf, name);
}

std::vector<std::string> ObjectDumper::warnings() const {
  std::vector<std::string> texts;
  if (mDataCount)
    texts.push_back(std::to_string(mDataCount) + (mDataCount == 1 ? " place" : " places") +
                    " in executable sections decode to no command and are shown as data; the "
                    "first is at " +
                    mFirstData);
  for (size_t i = 0; i < mOptions.sections.size(); ++i)
    if (!mSectionSeen[i])
      texts.push_back("section '" + mOptions.sections[i] + "' named by -j is in none of the files");
  return texts;
}

bool ObjectDumper::isJ6() const { return mElf->header().e_machine == mArch.code(); }

size_t ObjectDumper::symbolTable() const {
  for (size_t i = 1; i < mElf->sectionCount(); ++i)
    if (mElf->section(i).sh_type == SHT_SYMTAB)
      return i;
  return 0;
}

bool ObjectDumper::dump(IElf& elf, const std::string& name) {
  mSymbols.clear();
  mLines.clear();
  mLinesRead = false;
  mError.clear();
  for (size_t i = 0; i < mOptions.sections.size(); ++i)
    if (elf.findSection(mOptions.sections[i]))
      mSectionSeen[i] = true;

  mOut << '\n'
       << name << ":     file format "
       << (isJ6()                          ? "elf32-trellivax"
           : elf.encoding() == eBIG_ENDIAN ? "elf32-big"
                                           : "elf32-little")
       << "\n\n";
  if (mOptions.headers)
    printHeaders();
  if (mOptions.symbols && !printSymbols())
    return false;
  if (mOptions.relocations && !printRelocations())
    return false;
  if (mOptions.contents)
    printContents();
  if (mOptions.disassemble && !disassemble())
    return false;
  mOut.maybeFlush();
  return true;
}

// Idx Name Type Flags Size Offset Align
void ObjectDumper::printHeaders() {
  std::string& out = mOut.text();
  out += "Sections:\nIdx Name              Type      Flags Size     Offset   Align\n";
  for (size_t i = 1; i < mElf->sectionCount(); ++i) {
    const std::string& name = mElf->sectionName(i);
    if (!mOptions.selects(name))
      continue;
    const Elf32_Shdr& s = mElf->section(i);
    appendRight(out, std::to_string(i), 3);
    out += ' ';
    appendPadded(out, name, 18);
    appendPadded(out, sectionTypeName(s.sh_type), 10);
    appendPadded(out, sectionFlags(s.sh_flags), 6);
    mOut.hex(s.sh_size, 8);
    out += ' ';
    mOut.hex(s.sh_offset, 8);
    out += ' ';
    mOut.decimal(s.sh_addralign);
    out += '\n';
  }
}

bool ObjectDumper::symbolsOf(size_t index, const std::vector<IElf::Symbol>*& symbols) {
  auto it = mSymbols.find(index);
  if (it == mSymbols.end()) {
    std::vector<IElf::Symbol> read;
    if (mElf->readSymbols(index, read) != IOElfBase::NONE_ERROR)
      return failElf();
    it = mSymbols.emplace(index, std::move(read)).first;
  }
  symbols = &it->second;
  return true;
}

std::string_view ObjectDumper::symbolName(const IElf::Symbol& symbol) const {
  if (symbol.name.empty() && ELF32_ST_TYPE(symbol.sym.st_info) == STT_SECTION &&
      symbol.sym.st_shndx < mElf->sectionCount())
    return mElf->sectionName(symbol.sym.st_shndx);
  return symbol.name;
}

// Value Size Type Bind Section Name
bool ObjectDumper::printSymbols() {
  std::string& out = mOut.text();
  out += "SYMBOL TABLE:\n";
  const size_t table = symbolTable();
  if (!table) {
    out += "no symbols\n\n";
    return true;
  }
  const std::vector<IElf::Symbol>* symbols;
  if (!symbolsOf(table, symbols))
    return false;
  out += " Num Value    Size     Type    Bind   Section          Name\n";
  for (size_t i = 1; i < symbols->size(); ++i) {
    const Elf32_Sym& sym = (*symbols)[i].sym;
    std::string section;
    switch (sym.st_shndx) {
    case SHN_UNDEF:
      section = "*UND*";
      break;
    case SHN_ABS:
      section = "*ABS*";
      break;
    case SHN_COMMON:
      section = "*COM*";
      break;
    default:
      if (sym.st_shndx >= SHN_LORESERVE)
        section = hexText(sym.st_shndx);
      else
        section = mElf->sectionName(sym.st_shndx);
      break;
    }
    if (!mOptions.sections.empty() &&
        (sym.st_shndx == SHN_UNDEF || sym.st_shndx >= SHN_LORESERVE || !mOptions.selects(section)))
      continue;
    appendRight(out, std::to_string(i), 4);
    out += ' ';
    mOut.hex(sym.st_value, 8);
    out += ' ';
    mOut.hex(sym.st_size, 8);
    out += ' ';
    appendPadded(
        out, nameOrNumber(kSymbolTypes, std::size(kSymbolTypes), ELF32_ST_TYPE(sym.st_info)), 8);
    appendPadded(
        out, nameOrNumber(kSymbolBinds, std::size(kSymbolBinds), ELF32_ST_BIND(sym.st_info)), 7);
    appendPadded(out, section, 17);
    out += (*symbols)[i].name;
    out += '\n';
    mOut.maybeFlush();
  }
  out += '\n';
  return true;
}

bool ObjectDumper::relocationsOf(size_t index, std::vector<Disassembler::Relocation>& out) {
  out.clear();
  std::vector<IElf::Relocation> entries;
  if (mElf->readRelocations(index, entries) != IOElfBase::NONE_ERROR)
    return failElf();
  const Elf32_Shdr& rel = mElf->section(index);
  const std::vector<IElf::Symbol>* symbols;
  if (!symbolsOf(rel.sh_link, symbols))
    return false;
  const size_t target = rel.sh_info;
  const bool j6 = isJ6();
  const bool inPlace = rel.sh_type == SHT_REL && mElf->hasContents(target);
  const uint32_t targetSize = target < mElf->sectionCount() ? mElf->section(target).sh_size : 0;
  out.reserve(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const IElf::Relocation& e = entries[i];
    Disassembler::Relocation r;
    r.offset = e.offset;
    r.type = e.type;
    const char* typeName = j6 ? relTypeName(e.type) : nullptr;
    r.name = typeName ? std::string_view(typeName) : std::string_view();
    r.symbol = symbolName((*symbols)[e.symbol]);
    r.width = j6 ? relTypeFieldWidth(e.type) : 0;
    r.plain = j6 && (r.width == 1 || r.width == 2 || r.width == 4 || r.width == 8) &&
              e.type == static_cast<uint32_t>(mArch.getRelocationType(r.width));
    r.addend = e.addend;
    if (inPlace) {
      if (e.offset > targetSize || r.width > targetSize - e.offset)
        return fail(IOElfBase::errorText(IOElfBase::INDEX_ERROR) + ": relocation " +
                    std::to_string(i) + " of section " + std::to_string(index) + " (" +
                    mElf->sectionName(index) + "): field at " + hexText(e.offset) + " of " +
                    std::to_string(r.width) + " bytes is outside section " +
                    std::to_string(target) + " (" + mElf->sectionName(target) + ") of " +
                    hexText(targetSize) + " bytes");
      if (r.width) {
        // The field holds the addend, sign-extended from its width.
        const unsigned shift = 64 - 8 * r.width;
        r.addend = static_cast<int64_t>(
                       mElf->getField(mElf->sectionData(target) + e.offset, r.width) << shift) >>
                   shift;
      }
    }
    out.push_back(r);
  }
  return true;
}

// OFFSET TYPE VALUE
bool ObjectDumper::printRelocations() {
  std::string& out = mOut.text();
  std::vector<Disassembler::Relocation> relocations;
  for (size_t i = 1; i < mElf->sectionCount(); ++i) {
    const Elf32_Shdr& s = mElf->section(i);
    if (s.sh_type != SHT_REL && s.sh_type != SHT_RELA)
      continue;
    const std::string target =
        s.sh_info < mElf->sectionCount() ? mElf->sectionName(s.sh_info) : std::string();
    if (!mOptions.selects(target) && !mOptions.selects(mElf->sectionName(i)))
      continue;
    // The code shown by -d carries its relocations beside it.
    if (mOptions.disassemble && s.sh_info < mElf->sectionCount() &&
        (mElf->section(s.sh_info).sh_flags & SHF_EXECINSTR) && mElf->hasContents(s.sh_info) &&
        mOptions.selects(target))
      continue;
    if (!relocationsOf(i, relocations))
      return false;
    out += "RELOCATION RECORDS FOR [" + target + "]:\nOFFSET   TYPE                VALUE\n";
    for (const Disassembler::Relocation& r : relocations) {
      mOut.hex(r.offset, 8);
      out += ' ';
      appendPadded(out, r.name.empty() ? std::to_string(r.type) : std::string(r.name), 20);
      Disassembler::appendTarget(out, r.symbol, r.addend);
      out += '\n';
      mOut.maybeFlush();
    }
    out += "\n\n";
  }
  return true;
}

// Sixteen bytes a line: offset, four groups of four bytes, the printable
// characters.
void ObjectDumper::printContents() {
  std::string& out = mOut.text();
  for (size_t i = 1; i < mElf->sectionCount(); ++i) {
    const Elf32_Shdr& s = mElf->section(i);
    const std::string& name = mElf->sectionName(i);
    if (!mElf->hasContents(i) || s.sh_size == 0)
      continue;
    // The tables that -t and -r show are left out unless asked for by name.
    const bool table = s.sh_type == SHT_SYMTAB || s.sh_type == SHT_STRTAB || s.sh_type == SHT_REL ||
                       s.sh_type == SHT_RELA;
    if (mOptions.sections.empty() ? table : !mOptions.selects(name))
      continue;
    out += "Contents of section " + name + ":\n";
    unsigned width = 4;
    while (width < 8 && ((s.sh_size - 1) >> (4 * width)) != 0)
      ++width;
    const uint8_t* data = mElf->sectionData(i);
    for (uint32_t line = 0; line < s.sh_size; line += 16) {
      const uint32_t n = std::min<uint32_t>(16, s.sh_size - line);
      out += ' ';
      mOut.hex(line, width);
      for (uint32_t j = 0; j < 16; ++j) {
        if (j % 4 == 0)
          out += ' ';
        if (j < n)
          mOut.hex(data[line + j], 2);
        else
          out += "  ";
      }
      out += "  ";
      for (uint32_t j = 0; j < n; ++j) {
        const uint8_t c = data[line + j];
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
      }
      out += '\n';
      mOut.maybeFlush();
    }
  }
}

bool ObjectDumper::readLineTable() {
  mLinesRead = true;
  const size_t index = mElf->findSection(".debug_line");
  if (!index || !mElf->hasContents(index))
    return true;
  DwarfLineReader reader;
  std::vector<DwarfLineUnit> units;
  if (!reader.read(mElf->sectionData(index), mElf->section(index).sh_size, mElf->encoding(), units))
    return fail(".debug_line: " + reader.lastError());
  // The relocations of the line table complete the addresses of its
  // sequences: each names the section a sequence describes.
  struct Base {
    size_t section;
    int64_t value;
  };
  std::map<uint64_t, Base> bases;
  for (size_t i = 1; i < mElf->sectionCount(); ++i) {
    const Elf32_Shdr& s = mElf->section(i);
    if ((s.sh_type != SHT_REL && s.sh_type != SHT_RELA) || s.sh_info != index)
      continue;
    std::vector<IElf::Relocation> entries;
    if (mElf->readRelocations(i, entries) != IOElfBase::NONE_ERROR)
      return failElf();
    const std::vector<IElf::Symbol>* symbols;
    if (!symbolsOf(s.sh_link, symbols))
      return false;
    for (const IElf::Relocation& e : entries) {
      const Elf32_Sym& sym = (*symbols)[e.symbol].sym;
      bases[e.offset] = Base{sym.st_shndx, static_cast<int64_t>(sym.st_value) + e.addend};
    }
  }
  for (const DwarfLineUnit& unit : units) {
    for (const DwarfLineRow& row : unit.rows) {
      if (row.endSequence)
        continue;
      size_t section = 0;
      uint64_t address = row.address;
      auto base = bases.find(row.addressField);
      if (row.addressField != DwarfLineRow::kNoAddressField && base != bases.end()) {
        section = base->second.section;
        address += static_cast<uint64_t>(base->second.value);
      } else {
        // Without a relocation the address is the section's own.
        for (size_t i = 1; i < mElf->sectionCount() && !section; ++i) {
          const Elf32_Shdr& s = mElf->section(i);
          if ((s.sh_flags & SHF_EXECINSTR) && address >= s.sh_addr &&
              address - s.sh_addr < s.sh_size) {
            section = i;
            address -= s.sh_addr;
          }
        }
      }
      if (!section || address > UINT32_MAX)
        continue;
      std::string file = unit.fileName(row.file);
      if (file.empty())
        file = "??";
      SourceLine line{section, static_cast<uint32_t>(address),
                      file + ":" + std::to_string(row.line)};
      if (!mLines.empty() && mLines.back().section == line.section &&
          mLines.back().offset == line.offset && mLines.back().text == line.text)
        continue;
      mLines.push_back(std::move(line));
    }
  }
  std::stable_sort(mLines.begin(), mLines.end(), [](const SourceLine& a, const SourceLine& b) {
    return a.section != b.section ? a.section < b.section : a.offset < b.offset;
  });
  return true;
}

bool ObjectDumper::linesOf(size_t index, std::vector<Disassembler::Line>& out) {
  out.clear();
  if (!mLinesRead && !readLineTable())
    return false;
  auto first = std::lower_bound(
      mLines.begin(), mLines.end(), index,
      [](const SourceLine& line, size_t section) { return line.section < section; });
  for (auto it = first; it != mLines.end() && it->section == index; ++it)
    out.push_back(Disassembler::Line{it->offset, it->text});
  return true;
}

bool ObjectDumper::disassemble() {
  if (!isJ6()) {
    char text[96];
    std::snprintf(text, sizeof text, ": machine 0x%x is not the %s (0x%x)",
                  mElf->header().e_machine, mArch.name().c_str(), mArch.code());
    return fail(IOElfBase::errorText(IOElfBase::EH_MACHINE_ERROR) + text);
  }
  std::string& out = mOut.text();
  const size_t table = symbolTable();
  const std::vector<IElf::Symbol>* symbols = nullptr;
  if (table && !symbolsOf(table, symbols))
    return false;
  // Labels and relocation sections by the section they belong to, gathered
  // in one pass each: an object may have many sections.
  const size_t count = mElf->sectionCount();
  auto disassembled = [&](size_t i) {
    const Elf32_Shdr& s = mElf->section(i);
    return (s.sh_flags & SHF_EXECINSTR) && mElf->hasContents(i) && s.sh_size != 0 &&
           mOptions.selects(mElf->sectionName(i));
  };
  std::vector<std::vector<Disassembler::Label>> labelsOf(count);
  if (symbols)
    for (const IElf::Symbol& symbol : *symbols) {
      const Elf32_Sym& sym = symbol.sym;
      const unsigned type = ELF32_ST_TYPE(sym.st_info);
      if (sym.st_shndx < count && type != STT_SECTION && type != STT_FILE && !symbol.name.empty() &&
          sym.st_value < mElf->section(sym.st_shndx).sh_size && disassembled(sym.st_shndx))
        labelsOf[sym.st_shndx].push_back(Disassembler::Label{sym.st_value, symbol.name});
    }
  std::vector<std::vector<size_t>> relocationSectionsOf(count);
  for (size_t r = 1; r < count; ++r) {
    const Elf32_Shdr& rs = mElf->section(r);
    if ((rs.sh_type == SHT_REL || rs.sh_type == SHT_RELA) && disassembled(rs.sh_info))
      relocationSectionsOf[rs.sh_info].push_back(r);
  }

  std::vector<Disassembler::Relocation> relocations, more;
  std::vector<Disassembler::Line> lines;
  Disassembler disassembler(mDecoder, *mElf, mOut);
  for (size_t i = 1; i < count; ++i) {
    if (!disassembled(i))
      continue;
    const Elf32_Shdr& s = mElf->section(i);
    const std::string& name = mElf->sectionName(i);
    std::vector<Disassembler::Label>& labels = labelsOf[i];
    std::stable_sort(labels.begin(), labels.end(),
                     [](const Disassembler::Label& a, const Disassembler::Label& b) {
                       return a.offset < b.offset;
                     });
    relocations.clear();
    for (size_t r : relocationSectionsOf[i]) {
      if (!relocationsOf(r, more))
        return false;
      relocations.insert(relocations.end(), more.begin(), more.end());
    }
    std::stable_sort(relocations.begin(), relocations.end(),
                     [](const Disassembler::Relocation& a, const Disassembler::Relocation& b) {
                       return a.offset < b.offset;
                     });
    lines.clear();
    if (mOptions.lines && !linesOf(i, lines))
      return false;

    out += "\nDisassembly of section " + name + ":\n\n";
    Disassembler::DataCount data;
    disassembler.run(mElf->sectionData(i), s.sh_size, labels, relocations, lines, data);
    if (data.count) {
      if (!mDataCount)
        mFirstData = hexText(data.firstOffset) + " of " + name + " in " + mName;
      mDataCount += data.count;
    }
  }
  return true;
}
