#include "qxas_code_generator.h"

#include "qx_file_stat.h"
#include "qx_helpers.h"
#include "qx_output_file.h"
#include "qx_parallel.h"
#include "qxas.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_debug_info_producer.h"
#include "qxas_expression_calculator.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

// Headers beyond this index would need the extended numbering of ELF.
constexpr size_t kMaxSectionHeaders = OElf::kMaxSectionHeaders;

constexpr Elf32_Word kSymSize = sizeof(Elf32_Sym); // 16
constexpr Elf32_Word kRelSize = sizeof(Elf32_Rel); // 8

Elf32_Word elfSectionType(SectionType type) {
  switch (type) {
  case SectionType::stPROGBITS:
    return SHT_PROGBITS;
  case SectionType::stNOBITS:
    return SHT_NOBITS;
  case SectionType::stNOTE:
    return SHT_NOTE;
  case SectionType::stRELOCATION:
    return SHT_REL;
  default:
    return SHT_NULL;
  }
}

const struct {
  SectionFlag flag;
  Elf32_Word elf;
} kSectionFlags[] = {
    {sfA, SHF_ALLOC}, {sfW, SHF_WRITE},   {sfE, SHF_EXECINSTR},
    {sfM, SHF_MERGE}, {sfS, SHF_STRINGS}, {sfI, SHF_INFO_LINK},
};

Elf32_Word elfSectionFlags(SectionFlag flags) {
  Elf32_Word result = 0;
  for (const auto& row : kSectionFlags)
    if ((flags & row.flag) != sfN)
      result |= row.elf;
  return result;
}

unsigned char elfSymbolBind(SymbolBind bind) {
  switch (bind) {
  case sbLOCAL:
    return STB_LOCAL;
  case sbGLOBAL:
    return STB_GLOBAL;
  case sbWEAK:
    return STB_WEAK;
  default:
    QX_ASSERT(false, "symbol bind not set");
  }
}

unsigned char elfSymbolType(SymbolType type) {
  switch (type) {
  case SymbolType::stOBJECT:
    return STT_OBJECT;
  case SymbolType::stFUNC:
    return STT_FUNC;
  case SymbolType::stSECTION:
    return STT_SECTION;
  case SymbolType::stCOMMON:
    return STT_COMMON;
  default:
    return STT_NOTYPE;
  }
}

// Gives every relocation record libdwarf wrote into `image` this target's type
// for a field of the same width; offsets and symbol indices stay. A type
// libdwarf is not known to write is an internal fault.
void translateDebugRelocations(SectionImage& image, const Architecture& arch) {
  QX_ASSERT(image.getDataSize() % kRelSize == 0, "broken debug relocation section");
  const size_t count = image.getDataSize() / kRelSize;
  // Each record is read and written back at the same place.
  image.seekgp(0);
  for (size_t i = 0; i < count; ++i) {
    Elf32_Rel entry;
    image >> entry;
    const uint32_t width = DebugInfoProducer::relocationFieldWidth(ELF32_R_TYPE(entry.r_info));
    QX_ASSERT(width != 0, "unhandled libdwarf relocation type");
    entry.r_info = ELF32_R_INFO(ELF32_R_SYM(entry.r_info), arch.getRelocationType(width));
    image << entry;
  }
}

} // namespace

CodeGenerator::CodeGenerator(CompilationUnitData* cuData,
                             std::shared_ptr<DebugInfoProducer> producer)
    : mCuData(cuData), mDebugIndoProducer(std::move(producer)) {
  QX_ASSERT(mCuData != nullptr && mCuData->arch != nullptr, "null pointer");
  mArchCode = mCuData->arch->code();
  mEncoding = mCuData->arch->encoding();
  mArchFlags = mCuData->arch->flags();
}

CodeGenerator::~CodeGenerator() = default;

void CodeGenerator::generate(const std::string& outputFileName) {
  OutputFile file(outputFileName);
  if (!file.create()) {
    mErrStr = "error occurred while initializing output file '" + outputFileName +
              "': " + IOElfBase::errorText(IOElfBase::OPEN_ERROR);
    return;
  }
  if (writeObject(outputFileName, file.tempPath()) && !file.commit())
    mErrStr = "can't move the finished object to '" + outputFileName + "': " + file.lastError();
  // Otherwise the temporary file goes with `file`.
}

namespace {

// Copies the file to the standard output in large pieces; false, with errno
// set, when reading or writing fails.
bool copyToStandardOutput(const std::string& path) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0)
    return false;
  std::vector<char> block(1 << 20);
  bool ok = true;
  for (;;) {
    const ssize_t n = ::read(in, block.data(), block.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    for (ssize_t done = 0; ok && done < n;) {
      const ssize_t w = ::write(STDOUT_FILENO, block.data() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR)
        continue;
      if (w <= 0) {
        if (w == 0)
          errno = EIO;
        ok = false;
      } else {
        done += w;
      }
    }
    if (!ok)
      break;
  }
  const int saved = errno;
  ::close(in);
  errno = saved;
  return ok;
}

} // namespace

void CodeGenerator::generateToStandardOutput() {
  // The writer places the header last, so the object is made in a scratch
  // file and copied out once it is whole: the standard output may be a pipe.
  OutputFile scratch(std::string(P_tmpdir) + "/" TOOL_NAME ".o");
  if (!scratch.createScratch()) {
    mErrStr = "can't make a scratch file for the object in '" P_tmpdir "': " + scratch.lastError();
    return;
  }
  if (writeObject("-", scratch.tempPath()) && !copyToStandardOutput(scratch.tempPath()))
    mErrStr = std::string("can't write the object to the standard output: ") + std::strerror(errno);
}

bool CodeGenerator::writeObject(const std::string& outputFileName, const std::string& writePath) {
  if (!initOutput(outputFileName, writePath))
    return false;
  formOutputSectionSequence();
  sortSymbols();
  bool ok = true;
  // ".shstrtab" is still to come.
  if (outFile->sectionCount() + 1 > kMaxSectionHeaders) {
    mErrStr = "too many sections for output file '" + outputFileName +
              "': " + std::to_string(outFile->sectionCount() + 1) + " section headers, at most " +
              std::to_string(kMaxSectionHeaders) + " are supported";
    ok = false;
  }
  if (mDebugIndoProducer) {
    // The line information goes into images of its own, which need the
    // symbol table first: the contents wait for it.
    ok = ok && checkRelocationSectionNames();
    if (ok)
      formSymbolTableSection();
    ok = ok && formRelocationSectionImages() && mergeDebugInformation() && writeSectionContents();
  } else {
    // Every image is final: the contents go out, and their memory back,
    // before the symbol table and the relocation images are made. The file
    // is the same: the contents come first in it either way.
    ok = ok && checkRelocationSectionNames() && writeSectionContents();
    if (ok)
      formSymbolTableSection();
    ok = ok && formRelocationSectionImages();
  }
  if (ok && mMidwayHook)
    mMidwayHook();
  ok = ok && writeSymbolTable() && writeRelocationSections();
  if (ok) {
    const IOElfBase::errc done = outFile->accomplish();
    if (done != IOElfBase::NONE_ERROR) {
      mErrStr = IOElfBase::errorText(done);
      ok = false;
    }
  }
  outFile->close();
  // A failed generation is never taken for a success, even by a step that
  // had no text to give.
  if (!ok && mErrStr.empty())
    mErrStr = "failed to generate output file '" + outputFileName + "'";
  return ok;
}

bool CodeGenerator::initOutput(const std::string& outputFileName, const std::string& writePath) {
  mErrStr.clear();
  outFile = std::make_unique<OElf>(writePath);
  // A relocatable file for the target, entry 0.
  const IOElfBase::errc opened =
      outFile->init(getElfEncoding(mEncoding), ET_REL, mArchCode, 0, mArchFlags);
  if (opened == IOElfBase::NONE_ERROR)
    return true;
  mErrStr = "error occurred while initializing output file '" + outputFileName +
            "': " + IOElfBase::errorText(opened);
  return false;
}

const ElfSym* CodeGenerator::elfSym(const Word* name) const {
  if (mElfSymSeq.empty())
    return nullptr;
  if (name == nullptr)
    return &mElfSymSeq.front();
  if (name->index() >= mElfSym.size() || mElfSym[name->index()] == 0)
    return nullptr;
  return &mElfSymSeq[mElfSym[name->index()]];
}

uint16_t CodeGenerator::sectionIndex(const Section* section) const {
  auto found = mSecIdx.find(section);
  QX_ASSERT(found != mSecIdx.end(), "no section in sectab");
  return found->second;
}

uint16_t CodeGenerator::relocationSectionIndex(const Section* section) const {
  auto found = mRelSecIdx.find(section);
  QX_ASSERT(found != mRelSecIdx.end(), "no section in sectab");
  return found->second;
}

bool CodeGenerator::setWriteError(IOElfBase::errc code) {
  if (code == IOElfBase::NONE_ERROR)
    return true;
  mErrStr = IOElfBase::errorText(code);
  return false;
}

// Output section sequence

void CodeGenerator::formOutputSectionSequence() {
  Sectab& sectab = *mCuData->sectab;
  // The standard sections come first, whatever order the source made them in.
  for (const char* name : {TEXT_SECTION_NAME, DATA_SECTION_NAME, BSS_SECTION_NAME}) {
    SectionPtr section = sectab.get(mCuData->wordMap.get(name));
    QX_ASSERT(section != nullptr, "null pointer");
    QX_ASSERT(mSecIdx.count(section.get()) == 0, "section already has a header");
    addSectionToOutputSectionSequence(section.get());
  }
  for (Sectab::const_iterator it = sectab.cbegin(); it != sectab.cend(); ++it) {
    const Section* section = &*it;
    if (section->isAbs())
      mSecIdx.emplace(section, SHN_ABS);
    else if (section->isCommon())
      mSecIdx.emplace(section, SHN_COMMON);
    else if (mSecIdx.count(section) == 0)
      addSectionToOutputSectionSequence(section);
  }
}

void CodeGenerator::addSectionToOutputSectionSequence(const Section* section) {
  const Elf32_Half index = outFile->addSHEntry(section->strName(), elfSectionType(section->type()),
                                               elfSectionFlags(section->flags()),
                                               0, // sh_addr
                                               0, // sh_offset, set when the contents are written
                                               0, // sh_size, likewise
                                               0, // sh_link
                                               0, // sh_info
                                               section->minAlign(),   // sh_addralign
                                               section->entrySize()); // sh_entsize
  mSecIdx.emplace(section, index);
  mSecSeq.push_back(section);

  // The producer fills ".debug_info" and ".debug_line" when the source left
  // them empty, and makes relocations for them.
  const bool producedDebug = mDebugIndoProducer && section->size() == 0 &&
                             (section->strName() == DEBUG_INFO_SECTION_NAME ||
                              section->strName() == DEBUG_LINE_SECTION_NAME);
  if (mCuData->reltab->get(section) == nullptr && !producedDebug)
    return;
  const Elf32_Half relIndex =
      outFile->addSHEntry(".rel" + section->strName(), SHT_REL, SHF_INFO_LINK,
                          0,         // sh_addr
                          0,         // sh_offset
                          0,         // sh_size
                          0,         // sh_link, ".symtab" once it exists
                          index,     // sh_info
                          0,         // sh_addralign
                          kRelSize); // sh_entsize
  mRelSecIdx.emplace(section, relIndex);
  mRelSecSeq.push_back(section);
}

// Symbol table

inline bool CodeGenerator::keepsSymbol(const Symbol& symbol, SectionIndexCache& cache,
                                       Elf32_Half& shndx) const {
  shndx = SHN_UNDEF;
  if (const Section* section = getResultSection(symbol.value())) {
    if (section != cache.section) {
      cache.section = section;
      cache.index = sectionIndex(section);
    }
    shndx = cache.index;
  } else if (!symbol.isReferenced()) {
    return false; // undefined and named by no relocation
  }
  // A section's own symbol stays even when the section is named like a
  // local label (".Lsec"): relocations against the section and the line
  // program's start address refer to it.
  return !(symbol.isLocal() && mCuData->sectab->get(symbol.name()) == nullptr);
}

inline void CodeGenerator::writeSymbolEntry(const Symbol& symbol, Elf32_Half shndx,
                                            unsigned char bind, uint32_t idx, size_t name) {
  ElfSym& entry = mElfSymSeq[idx];
  entry = ElfSym(idx, shndx);
  entry.mSym.st_name = static_cast<Elf32_Word>(name);
  const std::string& text = symbol.strName();
  std::copy(text.begin(), text.end(), mStrtab.begin() + static_cast<ptrdiff_t>(name));
  // the zero after the name is there already
  entry.mSym.st_info = ELF32_ST_INFO(bind, elfSymbolType(symbol.type()));
  entry.mSym.st_other = 0;
  // A section offset for a label, the number for an absolute symbol, the
  // alignment for a common one.
  entry.mSym.st_value =
      static_cast<Elf32_Addr>(getResult(symbol.value(), 4, mCuData->symtab.get()));
  entry.mSym.st_size = static_cast<Elf32_Word>(getResult(symbol.size(), 4, nullptr));
  mElfSym[symbol.name()->index()] = idx;
}

void CodeGenerator::sortSymbols() {
  mStrtabIndex = outFile->addSHEntry(STRTAB_SECTION_NAME, SHT_STRTAB, 0, 0, 0, 0, 0, 0, 1, 0);
  mSymtabIndex = outFile->addSHEntry(SYMTAB_SECTION_NAME, SHT_SYMTAB, 0, 0, 0, 0,
                                     mStrtabIndex, // sh_link
                                     0,            // sh_info, set when written
                                     4,            // sh_addralign
                                     kSymSize);    // sh_entsize

  // Locals, then globals, then weak symbols, each group in table order: the
  // ELF rule that all locals precede the first non-local. A large table is
  // sorted into its groups in runs of symbols on several threads; each run
  // then writes its entries and names at the places the runs before it
  // leave, so the table comes out as made in one pass.
  const Symtab& symtab = *mCuData->symtab;
  const Tuning& tuning = mCuData->tuning;
  const size_t symbolsPerRun = std::max<size_t>(tuning.tableSymbolsPerRun, 1);
  const size_t count = symtab.size();
  const size_t runs = (count + symbolsPerRun - 1) / symbolsPerRun;
  mSymbolThreads = runs >= tuning.tableMinRuns ? tuning.stageThreads(tuning.tableThreads) : 1;
  mSortedSymbols.assign(runs, SymbolRun());
  ParallelFor(runs, mSymbolThreads, [&](size_t r) {
    SymbolRun& run = mSortedSymbols[r];
    SectionIndexCache cache;
    const size_t to = std::min(count, (r + 1) * symbolsPerRun);
    for (size_t i = r * symbolsPerRun; i < to; ++i) {
      const Symbol& symbol = symtab.at(i);
      if (i + 8 < to)
        __builtin_prefetch(&symtab.at(i + 8));
      Elf32_Half shndx = SHN_UNDEF;
      if (!keepsSymbol(symbol, cache, shndx))
        continue;
      const unsigned char bind = elfSymbolBind(symbol.bind());
      run.groups[bind].push_back(KeptSymbol{&symbol, shndx});
      run.nameBytes[bind] += symbol.strName().size() + 1;
    }
  });
  mSymbolEntries = 1;
  mStrtabSize = 1;
  for (unsigned char bind = 0; bind < 3; ++bind)
    for (SymbolRun& run : mSortedSymbols) {
      run.firstIndex[bind] = mSymbolEntries;
      run.firstName[bind] = mStrtabSize;
      mSymbolEntries += static_cast<uint32_t>(run.groups[bind].size());
      mStrtabSize += run.nameBytes[bind];
    }
}

void CodeGenerator::formSymbolTableSection() {
  mStrtab.assign(mStrtabSize, '\0');
  mElfSymSeq.assign(mSymbolEntries, ElfSym(0, SHN_UNDEF));
  mElfSym.assign(mCuData->wordMap.size(), 0);
  const size_t runs = mSortedSymbols.size();
  ParallelFor(runs * 3, mSymbolThreads, [&](size_t job) {
    const unsigned char bind = static_cast<unsigned char>(job / runs);
    const SymbolRun& run = mSortedSymbols[job % runs];
    const std::vector<KeptSymbol>& group = run.groups[bind];
    uint32_t idx = run.firstIndex[bind];
    size_t name = run.firstName[bind];
    for (size_t i = 0; i < group.size(); ++i, ++idx) {
      // The symbols were read a while ago: each, then its name and
      // definition, then the definition's root, are fetched a few ahead.
      if (i + 8 < group.size())
        __builtin_prefetch(group[i + 8].symbol);
      if (i + 4 < group.size()) {
        __builtin_prefetch(group[i + 4].symbol->name());
        __builtin_prefetch(group[i + 4].symbol->value());
      }
      if (i + 2 < group.size())
        if (const Expression* definition = group[i + 2].symbol->value())
          __builtin_prefetch(definition->eNode().get());
      const Symbol& symbol = *group[i].symbol;
      writeSymbolEntry(symbol, group[i].shndx, bind, idx, name);
      name += symbol.strName().size() + 1;
    }
  });
  std::vector<SymbolRun>().swap(mSortedSymbols);
}

// Relocation sections

bool CodeGenerator::checkRelocationSectionNames() {
  const SecImageTab& images = *mCuData->secImgtab;
  for (const Section* section : mRelSecSeq) {
    const std::string relName = ".rel" + section->strName();
    if (images.get(mCuData->wordMap.get(relName)) != nullptr) {
      // The source made a section of that name itself.
      mErrStr = "section '" + relName + "' conflicts with the relocation section of '" +
                section->strName() + "'";
      return false;
    }
  }
  return true;
}

bool CodeGenerator::formRelocationSectionImages() {
  SecImageTab& images = *mCuData->secImgtab;
  for (const Section* section : mRelSecSeq) {
    WordPtr relWord = mCuData->wordMap.get(".rel" + section->strName());
    const RellocationVector* relocations = mCuData->reltab->get(section);
    if (relocations == nullptr) {
      // A debug relocation section: sized when the producer's bytes arrive.
      images.add(relWord, SectionType::stRELOCATION, sfI, mEncoding, 0);
      continue;
    }
    std::shared_ptr<SectionImage> image = images.add(relWord, SectionType::stRELOCATION, sfI,
                                                     mEncoding, kRelSize * relocations->size());
    // Finding each entry's symbol is a few loads that mostly miss the cache:
    // a long list is written in runs on several threads, each through a
    // window on the image at the run's first entry.
    const Tuning& tuning = mCuData->tuning;
    const size_t entriesPerRun = std::max<size_t>(tuning.tableRelocationsPerRun, 1);
    const size_t count = relocations->size();
    const size_t runs = (count + entriesPerRun - 1) / entriesPerRun;
    auto writeRun = [&](size_t run, SectionImage& out) {
      const auto first = relocations->begin() + static_cast<ptrdiff_t>(run * entriesPerRun);
      const auto last =
          relocations->begin() + static_cast<ptrdiff_t>(std::min(count, (run + 1) * entriesPerRun));
      for (auto it = first; it != last; ++it) {
        const ElfSym* target = elfSym(it->symName());
        QX_ASSERT(target != nullptr && target->mIdx != 0,
                  "relocation against a symbol missing from the symbol table");
        Elf32_Rel entry;
        entry.r_offset = it->offset();
        entry.r_info = ELF32_R_INFO(target->mIdx, it->type());
        out << entry;
      }
    };
    const unsigned threads = tuning.stageThreads(tuning.tableThreads);
    if (runs < std::max<size_t>(tuning.tableMinRuns, 2) || threads <= 1) {
      for (size_t run = 0; run < runs; ++run)
        writeRun(run, *image);
    } else {
      ParallelFor(runs, threads, [&](size_t run) {
        SectionImage window(*image, run * entriesPerRun * kRelSize);
        writeRun(run, window);
      });
      image->setDataSize(kRelSize * count);
    }
    // In the image now: the list's memory goes to what is made after it.
    mCuData->reltab->release(section);
  }
  return true;
}

// Line information

bool CodeGenerator::mergeDebugInformation() {
  if (!mDebugIndoProducer)
    return true;
  auto* producer = dynamic_cast<SrcDebugInfoProducer*>(mDebugIndoProducer.get());
  QX_ASSERT(producer != nullptr, "null pointer");

  // One line sequence per text section, from its section symbol to its size.
  std::vector<DwarfTextSection> texts;
  for (const Section& section : *mCuData->sectab) {
    if (!section.isText())
      continue;
    const ElfSym* symbol = elfSym(section.name());
    QX_ASSERT(symbol != nullptr, "null pointer");
    texts.push_back(
        DwarfTextSection{section.name(), symbol->mSym.st_value, symbol->mIdx, section.size()});
  }
  DwarfSectionCallback callback = [this](const DwarfSectionRequest& request,
                                         uint64_t& symbolIndex) {
    Dwarf_Unsigned nameIndex = 0;
    int error = 0;
    const int index = dwarfSection(request.name, 0, request.type, request.flags, request.link,
                                   request.info, &nameIndex, this, &error);
    symbolIndex = nameIndex;
    return index;
  };
  if (!producer->transformToDiskForm(texts, callback)) {
    mErrStr = producer->lastError();
    return false;
  }

  // First pass: the total length of every produced section.
  std::unordered_map<int64_t, uint64_t> totals;
  int64_t index = 0;
  uint64_t length = 0;
  bool isError = false;
  while (producer->getSectionBytes(index, length, isError))
    totals[index] += length;
  if (isError) {
    mErrStr = producer->lastError();
    return false;
  }

  // Second pass: the chunks of a section, in order, into its image. A section
  // the source filled itself keeps its own bytes.
  producer->resetSectionBytes();
  struct Target {
    SectionImage* image;
    bool keep;
  };
  std::unordered_map<int64_t, Target> targets;
  while (const uint8_t* bytes = producer->getSectionBytes(index, length, isError)) {
    auto it = targets.find(index);
    if (it == targets.end()) {
      const std::string name = outFile->sh_stringName(static_cast<size_t>(index));
      std::shared_ptr<SectionImage> image = mCuData->secImgtab->get(mCuData->wordMap.get(name));
      QX_ASSERT(image != nullptr, "null pointer");
      const bool keep = image->getDataSize() == 0;
      if (keep)
        image->reset(totals[index]);
      it = targets.emplace(index, Target{image.get(), keep}).first;
    }
    if (it->second.keep)
      it->second.image->addRawData(bytes, length);
  }
  if (isError) {
    mErrStr = producer->lastError();
    return false;
  }
  // The relocation sections libdwarf filled carry its own type numbers.
  for (const auto& target : targets)
    if (target.second.keep && outFile->sh_type(static_cast<size_t>(target.first)) == SHT_REL)
      translateDebugRelocations(*target.second.image, *mCuData->arch);
  return true;
}

int CodeGenerator::dwarfSection(const char* name, int /*size*/, Dwarf_Unsigned type,
                                Dwarf_Unsigned flags, Dwarf_Unsigned link, Dwarf_Unsigned info,
                                Dwarf_Unsigned* sect_name_index, void* user_data, int* /*error*/) {
  auto* self = static_cast<CodeGenerator*>(user_data);
  QX_ASSERT(self != nullptr && name != nullptr && sect_name_index != nullptr, "null pointer");
  const bool isRelocation = type == SHT_REL;
  std::string sectionName = name;
  if (isRelocation) {
    QX_ASSERT(sectionName.compare(0, 4, ".rel") == 0, "null pointer");
    sectionName.erase(0, 4);
  }
  const WordMap& words = self->mCuData->wordMap;
  SectionPtr section;
  if (words.exist(sectionName))
    section = self->mCuData->sectab->get(self->mCuData->wordMap.get(sectionName));
  QX_ASSERT(section != nullptr, "null pointer");
  if (isRelocation && self->mRelSecIdx.count(section.get()) == 0) {
    // The source filled this debug section itself, so it has no relocation
    // section of ours: its produced relocations go with its produced bytes,
    // which the merge drops.
    *sect_name_index = 0;
    return self->sectionIndex(section.get());
  }
  const uint16_t index = isRelocation ? self->relocationSectionIndex(section.get())
                                      : self->sectionIndex(section.get());

  OElf& out = *self->outFile;
  *sect_name_index = 0;
  out.set_sh_type(index, static_cast<Elf32_Word>(type));
  out.set_sh_flags(index, static_cast<Elf32_Word>(flags));
  out.set_sh_info(index, static_cast<Elf32_Word>(info));
  if (isRelocation) {
    out.set_sh_link(index, self->mSymtabIndex);
  } else {
    out.set_sh_link(index, static_cast<Elf32_Word>(link));
    // libdwarf makes its relocations against the section's own symbol.
    const ElfSym* symbol = self->elfSym(section->name());
    QX_ASSERT(symbol != nullptr, "null pointer");
    *sect_name_index = symbol->mIdx;
  }
  return index;
}

// Writing

bool CodeGenerator::checkObjectSize() {
  // Everything that goes behind the ELF header, as the writing steps below
  // write it, then the tables accomplish() adds.
  uint64_t data = 0;
  for (const Section* section : mSecSeq) {
    if (outFile->sh_type(sectionIndex(section)) == SHT_NOBITS)
      continue;
    std::shared_ptr<SectionImage> image = mCuData->secImgtab->get(section->name());
    QX_ASSERT(image != nullptr, "null pointer");
    data += image->getDataSize();
  }
  data += mStrtabSize + uint64_t(kSymSize) * mSymbolEntries;
  for (const Section* section : mRelSecSeq) {
    // Without line information the relocation images are made after the
    // contents are written: their lists give their sizes.
    if (const RellocationVector* relocations = mCuData->reltab->get(section)) {
      if (!mDebugIndoProducer) {
        data += uint64_t(kRelSize) * relocations->size();
        continue;
      }
    }
    std::shared_ptr<SectionImage> image =
        mCuData->secImgtab->get(mCuData->wordMap.get(".rel" + section->strName()));
    QX_ASSERT(image != nullptr, "null pointer");
    data += image->getDataSize();
  }
  const uint64_t size = outFile->accomplishedSize(data);
  if (size <= OElf::kMaxFileSize)
    return true;
  mErrStr = "object file is too large: " + std::to_string(size) + " bytes, at most " +
            std::to_string(OElf::kMaxFileSize) + " are supported";
  return false;
}

bool CodeGenerator::writeSectionContents() {
  // The whole file is measured before its first contents go out.
  if (!checkObjectSize())
    return false;
  for (const Section* section : mSecSeq) {
    const uint16_t index = sectionIndex(section);
    outFile->set_sh_offset(index, outFile->tellp());
    // The header's type, not the section's: libdwarf retypes a debug section
    // it fills (one the source declared @nobits becomes progbits), and then
    // the produced bytes must go to the file.
    if (outFile->sh_type(index) == SHT_NOBITS) {
      // Only the size: the section takes no room in the file.
      outFile->set_sh_size(index, static_cast<Elf32_Word>(section->size()));
      continue;
    }
    std::shared_ptr<SectionImage> image = mCuData->secImgtab->get(section->name());
    QX_ASSERT(image != nullptr, "null pointer");
    if (!setWriteError(outFile->addSectionData(*image, index)))
      return false;
    // Written: its memory goes to the symbol table and what follows.
    image->release();
  }
  return true;
}

bool CodeGenerator::writeSymbolTable() {
  Buffer symbols(mEncoding, size_t(kSymSize) * mElfSymSeq.size());
  Elf32_Word firstNonLocal = static_cast<Elf32_Word>(mElfSymSeq.size());
  for (const ElfSym& entry : mElfSymSeq) {
    symbols << entry.mSym;
    if (firstNonLocal == mElfSymSeq.size() && ELF32_ST_BIND(entry.mSym.st_info) != STB_LOCAL)
      firstNonLocal = entry.mIdx;
  }
  outFile->set_sh_info(mSymtabIndex, firstNonLocal);

  outFile->set_sh_offset(mStrtabIndex, outFile->tellp());
  if (!setWriteError(outFile->addSectionData(mStrtab.data(), mStrtab.size(), mStrtabIndex)))
    return false;
  outFile->set_sh_offset(mSymtabIndex, outFile->tellp());
  return setWriteError(outFile->addSectionData(symbols, mSymtabIndex));
}

bool CodeGenerator::writeRelocationSections() {
  for (const Section* section : mRelSecSeq) {
    const uint16_t index = relocationSectionIndex(section);
    outFile->set_sh_link(index, mSymtabIndex);
    outFile->set_sh_offset(index, outFile->tellp());
    std::shared_ptr<SectionImage> image =
        mCuData->secImgtab->get(mCuData->wordMap.get(".rel" + section->strName()));
    QX_ASSERT(image != nullptr, "null pointer");
    if (!setWriteError(outFile->addSectionData(*image, index)))
      return false;
  }
  return true;
}
