// Object files made by the code generator from hand-built runs, read back
// byte by byte and with binutils.
#include "assemble_run.h"
#include "run_fixture.h"

#include "qxas_code_generator.h"
#include "qxas_section_image.h"

#include <sys/stat.h>

namespace {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

std::string generate(TestRun& run, const std::string& path,
                     std::shared_ptr<DebugInfoProducer> producer = nullptr) {
  CodeGenerator generator(&run.cu, std::move(producer));
  generator.generate(path);
  return generator.getError();
}

// The path of a new file `name` in dir holding text.
std::string writeFile(const ScratchDir& dir, const std::string& name, const std::string& text) {
  const std::string path = dir.file(name);
  std::ofstream(path) << text;
  return path;
}

bool exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

// Messages about the file's structure from the two readers of binutils.
void expectReadableByBinutils(const std::string& path) {
  for (const char* tool : {"readelf -a -W ", "objdump -h "}) {
    const std::string out = runCommand(tool + path);
    EXPECT_EQ(out.find("arning"), std::string::npos) << tool << "\n" << out;
    EXPECT_EQ(out.find("rror"), std::string::npos) << tool << "\n" << out;
    EXPECT_NE(out.find(".bss"), std::string::npos) << tool << "\n" << out;
  }
}

TEST(CodeGenerator, EmptyRunHeaderAndLayout) {
  ScratchDir dir;
  TestRun run;
  run.form();
  run.fillImages();
  const std::string path = dir.file("empty.o");
  ASSERT_EQ(generate(run, path), "");

  ElfReader elf(path);
  EXPECT_EQ(Bytes(elf.eh.e_ident, elf.eh.e_ident + 7),
            (Bytes{0x7F, 'E', 'L', 'F', ELFCLASS32, ELFDATA2LSB, EV_CURRENT}));
  EXPECT_EQ(elf.eh.e_type, ET_REL);
  EXPECT_EQ(elf.eh.e_machine, 0x8200);
  EXPECT_EQ(elf.eh.e_version, EV_CURRENT);
  EXPECT_EQ(elf.eh.e_entry, 0u);
  EXPECT_EQ(elf.eh.e_flags, 0u);
  EXPECT_EQ(elf.eh.e_shnum, 7);
  EXPECT_EQ(elf.eh.e_shstrndx, 6);
  EXPECT_EQ(elf.headerNames(),
            (Names{"", ".text", ".data", ".bss", ".strtab", ".symtab", ".shstrtab"}));
  EXPECT_EQ(elf.sh(1).sh_offset, 52u);
  EXPECT_EQ(elf.sh(1).sh_flags, unsigned(SHF_ALLOC | SHF_EXECINSTR));
  EXPECT_EQ(elf.sh(2).sh_flags, unsigned(SHF_ALLOC | SHF_WRITE));
  EXPECT_EQ(elf.sh(3).sh_type, unsigned(SHT_NOBITS));

  // The null entry and the three section symbols, all local.
  const auto syms = elf.symbols();
  ASSERT_EQ(syms.size(), 4u);
  EXPECT_EQ(elf.sh(5).sh_info, 4u);
  EXPECT_EQ(elf.sh(5).sh_link, 4u);
  for (size_t i = 1; i < 4; ++i) {
    EXPECT_EQ(elf.symbolName(syms[i]), elf.name(i));
    EXPECT_EQ(syms[i].st_info, ELF32_ST_INFO(STB_LOCAL, STT_SECTION));
    EXPECT_EQ(syms[i].st_shndx, i);
  }
  expectReadableByBinutils(path);
}

// One run with every kind of symbol and relocation the generator handles.
struct FullRun : TestRun {
  FullRun() {
    str = section(".rodata.str", SectionType::stPROGBITS, sfA | sfM | sfS, true, 1);
    label("main", *text, sbGLOBAL);

    data->addExpression(4, num(0));
    data->addExpression(4, num(0));
    label("lbl", *data);
    data->addExpression(4, here(*data)); // .long lbl, at 8
    symbol("ext", nullptr, sbGLOBAL);
    data->addExpression(8, ref("ext", 4)); // .quad ext+4, at 12
    label(".Lhidden", *data);
    data->addExpression(4, ref(".Lstr")); // at 20
    label("w", *data, sbWEAK);
    data->addExpression(1, num(1)); // at 24

    str->setAlignment(2, 0, nullptr);
    str->setAlignment(8, 0, nullptr);
    label(".Lstr", *str);
    str->addString(1, std::string("hi\0", 3));
    str->addExpression(4, ref("ext")); // at 3

    bss->addFiller(16, 1, nullptr);
    symbol("five", num(5), sbLOCAL);
    commonSymbol("buf", 32, 16);
    symbol("cond", nullptr, sbGLOBAL); // used only where no relocation arises
    form();
    fillImages();
  }
  SectionPtr str;
};

TEST(CodeGenerator, SectionsSymbolsAndRelocations) {
  ScratchDir dir;
  FullRun run;
  const std::string path = dir.file("full.o");
  ASSERT_EQ(generate(run, path), "");
  ElfReader elf(path);

  // Each relocation section right after its section; .text has none.
  EXPECT_EQ(elf.headerNames(), (Names{"", ".text", ".data", ".rel.data", ".bss", ".rodata.str",
                                      ".rel.rodata.str", ".strtab", ".symtab", ".shstrtab"}));
  EXPECT_EQ(elf.eh.e_shstrndx, 9);
  const Elf32_Shdr text = elf.sh(1), data = elf.sh(2), relData = elf.sh(3), bss = elf.sh(4),
                   str = elf.sh(5), relStr = elf.sh(6), strtab = elf.sh(7), symtab = elf.sh(8),
                   shstrtab = elf.sh(9);

  EXPECT_EQ(relData.sh_type, unsigned(SHT_REL));
  EXPECT_EQ(relData.sh_flags, unsigned(SHF_INFO_LINK));
  EXPECT_EQ(relData.sh_info, 2u);
  EXPECT_EQ(relData.sh_link, 8u);
  EXPECT_EQ(relData.sh_entsize, 8u);
  EXPECT_EQ(relStr.sh_info, 5u);
  EXPECT_EQ(relStr.sh_link, 8u);
  EXPECT_EQ(symtab.sh_type, unsigned(SHT_SYMTAB));
  EXPECT_EQ(symtab.sh_link, 7u);
  EXPECT_EQ(symtab.sh_entsize, 16u);
  EXPECT_EQ(symtab.sh_addralign, 4u);
  EXPECT_EQ(strtab.sh_type, unsigned(SHT_STRTAB));
  EXPECT_EQ(strtab.sh_addralign, 1u);
  EXPECT_EQ(str.sh_flags, unsigned(SHF_ALLOC | SHF_MERGE | SHF_STRINGS));
  EXPECT_EQ(str.sh_entsize, 1u);
  EXPECT_EQ(str.sh_addralign, 8u); // the largest alignment asked
  EXPECT_EQ(text.sh_addralign, 0u);

  // Contents back to back from 52; .bss has a size and no bytes; nothing is
  // aligned in the file.
  EXPECT_EQ(text.sh_offset, 52u);
  EXPECT_EQ(text.sh_size, 0u);
  EXPECT_EQ(data.sh_offset, 52u);
  EXPECT_EQ(data.sh_size, 25u);
  EXPECT_EQ(bss.sh_type, unsigned(SHT_NOBITS));
  EXPECT_EQ(bss.sh_size, 16u);
  EXPECT_EQ(str.sh_offset, 52u + 25u);
  EXPECT_EQ(str.sh_size, 7u);
  EXPECT_EQ(strtab.sh_offset, str.sh_offset + str.sh_size);
  EXPECT_EQ(symtab.sh_offset, strtab.sh_offset + strtab.sh_size);
  EXPECT_EQ(relData.sh_offset, symtab.sh_offset + symtab.sh_size);
  EXPECT_EQ(relStr.sh_offset, relData.sh_offset + relData.sh_size);
  EXPECT_EQ(elf.eh.e_shoff, relStr.sh_offset + relStr.sh_size);
  EXPECT_EQ(shstrtab.sh_offset, elf.eh.e_shoff + 10 * sizeof(Elf32_Shdr));
  EXPECT_EQ(elf.bytes.size(), shstrtab.sh_offset + shstrtab.sh_size);

  EXPECT_EQ(elf.contents(".data"),
            (Bytes{0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(elf.contents(".rodata.str"), (Bytes{'h', 'i', 0, 0, 0, 0, 0}));

  // Locals, globals, weak; section symbols are ordinary locals. The unused
  // ".L" label and the unreferenced undefined symbol are left out.
  const auto syms = elf.symbols();
  Names order;
  for (size_t i = 1; i < syms.size(); ++i)
    order.push_back(elf.symbolName(syms[i]));
  EXPECT_EQ(order, (Names{".text", ".data", ".bss", ".rodata.str", "lbl", ".Lstr", "five", "main",
                          "ext", "buf", "w"}));
  EXPECT_EQ(symtab.sh_info, 8u);

  struct Expected {
    const char* name;
    unsigned char info;
    Elf32_Half shndx;
    Elf32_Addr value;
    Elf32_Word size;
  };
  const Expected expected[] = {
      {".rodata.str", ELF32_ST_INFO(STB_LOCAL, STT_SECTION), 5, 0, 0},
      {"lbl", ELF32_ST_INFO(STB_LOCAL, STT_NOTYPE), 2, 8, 0},
      {".Lstr", ELF32_ST_INFO(STB_LOCAL, STT_NOTYPE), 5, 0, 0},
      {"five", ELF32_ST_INFO(STB_LOCAL, STT_NOTYPE), SHN_ABS, 5, 0},
      {"main", ELF32_ST_INFO(STB_GLOBAL, STT_NOTYPE), 1, 0, 0},
      {"ext", ELF32_ST_INFO(STB_GLOBAL, STT_NOTYPE), SHN_UNDEF, 0, 0},
      {"buf", ELF32_ST_INFO(STB_GLOBAL, STT_OBJECT), SHN_COMMON, 16, 32},
      {"w", ELF32_ST_INFO(STB_WEAK, STT_NOTYPE), 2, 24, 0},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const size_t i = elf.symbolIndex(e.name);
    ASSERT_NE(i, 0u);
    EXPECT_EQ(syms[i].st_info, e.info);
    EXPECT_EQ(syms[i].st_shndx, e.shndx);
    EXPECT_EQ(syms[i].st_value, e.value);
    EXPECT_EQ(syms[i].st_size, e.size);
    EXPECT_EQ(syms[i].st_other, 0);
  }

  const auto rels = elf.relocations(".rel.data");
  ASSERT_EQ(rels.size(), 3u);
  EXPECT_EQ(rels[0].r_offset, 8u);
  EXPECT_EQ(rels[0].r_info, ELF32_R_INFO(elf.symbolIndex(".data"), 3));
  EXPECT_EQ(rels[1].r_offset, 12u);
  EXPECT_EQ(rels[1].r_info, ELF32_R_INFO(elf.symbolIndex("ext"), 4));
  EXPECT_EQ(rels[2].r_offset, 20u);
  EXPECT_EQ(rels[2].r_info, ELF32_R_INFO(elf.symbolIndex(".Lstr"), 3));
  const auto strRels = elf.relocations(".rel.rodata.str");
  ASSERT_EQ(strRels.size(), 1u);
  EXPECT_EQ(strRels[0].r_offset, 3u);
  EXPECT_EQ(strRels[0].r_info, ELF32_R_INFO(elf.symbolIndex("ext"), 3));

  expectReadableByBinutils(path);
}

TEST(CodeGenerator, ReadBackWithReadelf) {
  ScratchDir dir;
  FullRun run;
  const std::string path = dir.file("full.o");
  ASSERT_EQ(generate(run, path), "");
  const std::string out = runCommand("readelf -h -S -s -r -x .data -W " + path);
  for (const char* fact : {
           "Class:                             ELF32",
           "Data:                              2's complement, little endian",
           "Type:                              REL (Relocatable file)",
           "Machine:                           <unknown>: 0x8200",
           "Flags:                             0x0",
           "Relocation section '.rel.data' at offset",
           "contains 3 entries",
           "0x00000000 00000000 00000000 08000000 04000000",
           "0x00000010 00000000 00000000 01",
           "00000010    32 OBJECT  GLOBAL DEFAULT  COM buf",
           "00000005     0 NOTYPE  LOCAL  DEFAULT  ABS five",
           "00000000     0 NOTYPE  GLOBAL DEFAULT  UND ext",
           "00000018     0 NOTYPE  WEAK   DEFAULT    2 w",
           "0000000c  00000904 unrecognized: 4       00000000   ext",
       })
    EXPECT_NE(out.find(fact), std::string::npos) << fact << "\n" << out;
  EXPECT_EQ(out.find(".Lhidden"), std::string::npos) << out;
  EXPECT_EQ(out.find("cond"), std::string::npos) << out;
}

// The same run always gives the same object.
TEST(CodeGenerator, Reproducible) {
  ScratchDir dir;
  FullRun first, second;
  ASSERT_EQ(generate(first, dir.file("a.o")), "");
  ASSERT_EQ(generate(second, dir.file("b.o")), "");
  EXPECT_EQ(readFile(dir.file("a.o")), readFile(dir.file("b.o")));
}

TEST(CodeGenerator, OutputThatCannotBeOpened) {
  ScratchDir dir;
  for (const std::string& path : {dir.file("missing/x.o"), dir.file("")}) {
    TestRun run;
    run.form();
    run.fillImages();
    EXPECT_EQ(generate(run, path),
              "error occurred while initializing output file '" + path + "': can't open file");
  }
  EXPECT_FALSE(exists(dir.file("missing")));
}

// A failure after the file was opened removes what was written.
TEST(CodeGenerator, FailureLeavesNoFile) {
  ScratchDir dir;
  TestRun run;
  run.section(".rel.data", SectionType::stPROGBITS, sfN);
  run.data->addExpression(4, run.here(*run.data));
  run.form();
  run.fillImages();
  const std::string path = dir.file("clash.o");
  EXPECT_EQ(generate(run, path),
            "section '.rel.data' conflicts with the relocation section of '.data'");
  EXPECT_FALSE(exists(path));
}

// A write error is reported with the writer's text; an output that is no
// regular file is not removed.
TEST(CodeGenerator, WriteErrorOnDevice) {
  if (!exists("/dev/full"))
    GTEST_SKIP() << "no /dev/full";
  TestRun run;
  run.data->addFiller(1 << 20, 1, run.num(1));
  run.form();
  run.fillImages();
  EXPECT_EQ(generate(run, "/dev/full"), "can't write into specified file");
  struct stat st;
  ASSERT_EQ(::stat("/dev/full", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

// The whole file is measured before anything is written: contents that fit,
// but leave too little room for the symbol table, the relocations and the
// headers behind them, are refused with the file's size, and no file stays.
TEST(CodeGenerator, ObjectPastFourGigabytesIsRefusedBeforeWriting) {
  ScratchDir dir;
  TestRun run;
  run.data->addExpression(4, run.here(*run.data));
  run.form();
  run.fillImages();
  // .data as if it held 2^32 - 100 bytes; its fresh storage stays untouched.
  std::shared_ptr<SectionImage> image = run.cu.secImgtab->get(run.data->name());
  ASSERT_TRUE(image);
  const size_t contents = size_t(OElf::kMaxFileSize) - 99;
  image->reset(contents);
  image->setDataSize(contents);
  // Behind the ELF header (52) and .data: ".strtab" (18), four symbols (64),
  // one relocation (8), eight section headers (320) and ".shstrtab" (54).
  const uint64_t size = 52 + contents + 18 + 64 + 8 + 320 + 54;
  const std::string path = dir.file("huge.o");
  EXPECT_EQ(generate(run, path), "object file is too large: " + std::to_string(size) +
                                     " bytes, at most 4294967295 are supported");
  EXPECT_FALSE(exists(path));
}

// Exposes the steps of generate() to drive the libdwarf section callback
// as the producer would.
class SteppedGenerator : public CodeGenerator {
public:
  using CodeGenerator::CodeGenerator;
  void prepare(const std::string& path) {
    ASSERT_TRUE(initOutput(path, path));
    formOutputSectionSequence();
    sortSymbols();
    formSymbolTableSection();
  }
  using CodeGenerator::relocationSectionIndex;
  using CodeGenerator::sectionIndex;
  using CodeGenerator::symtabIndex;
  using CodeGenerator::writer;
};

TEST(CodeGenerator, DebugSectionsAndTheLibdwarfCallback) {
  ScratchDir dir;
  TestRun run;
  SectionPtr info = run.section(".debug_info", SectionType::stPROGBITS, sfN);
  SectionPtr abbrev = run.section(".debug_abbrev", SectionType::stPROGBITS, sfN);
  SectionPtr line = run.section(".debug_line", SectionType::stPROGBITS, sfN);
  run.form();
  run.fillImages();
  // Only the handle's presence matters before the merge.
  static int token;
  std::shared_ptr<DebugInfoProducer> producer(reinterpret_cast<DebugInfoProducer*>(&token),
                                              [](DebugInfoProducer*) {});
  SteppedGenerator generator(&run.cu, producer);
  generator.prepare(dir.file("debug.o"));
  OElf& out = generator.writer();
  Names names;
  for (size_t i = 0; i < out.sectionCount(); ++i)
    names.push_back(out.sh_stringName(i));
  // The empty .debug_info and .debug_line will get relocations, .debug_abbrev not.
  EXPECT_EQ(names,
            (Names{"", ".text", ".data", ".bss", ".debug_info", ".rel.debug_info", ".debug_abbrev",
                   ".debug_line", ".rel.debug_line", ".strtab", ".symtab"}));

  Dwarf_Unsigned symbolIndex = 99;
  int error = 0;
  const int infoIndex = CodeGenerator::dwarfSection(".debug_info", 0, SHT_PROGBITS, 0, 0, 0,
                                                    &symbolIndex, &generator, &error);
  EXPECT_EQ(infoIndex, generator.sectionIndex(info.get()));
  EXPECT_EQ(symbolIndex, generator.elfSym(info->name())->mIdx);
  EXPECT_NE(symbolIndex, 0u);

  const int relIndex = CodeGenerator::dwarfSection(".rel.debug_line", 0, SHT_REL, SHF_INFO_LINK, 0,
                                                   7, &symbolIndex, &generator, &error);
  EXPECT_EQ(relIndex, generator.relocationSectionIndex(line.get()));
  EXPECT_EQ(symbolIndex, 0u);
  EXPECT_EQ(out.sh_type(relIndex), unsigned(SHT_REL));
  EXPECT_EQ(out.sh_flags(relIndex), unsigned(SHF_INFO_LINK));
  EXPECT_EQ(out.sh_info(relIndex), 7u);
  EXPECT_EQ(out.sh_link(relIndex), generator.symtabIndex());
  (void)abbrev;
}

// A symbol table large enough to be made in several runs on several
// threads: locals, then globals, then weak symbols, each group in the order
// the symbols were made, every name and value where it belongs, relocations
// naming the right entries.
TEST(CodeGenerator, LargeSymbolTableKeepsGroupsAndOrder) {
  ScratchDir dir;
  const int n = 40000;
  std::string source = ".data\n";
  for (int i = 0; i < n; ++i) {
    const std::string k = std::to_string(i);
    switch (i % 4) {
    case 0:
      source += "l" + k + ": .long 0\n";
      break;
    case 1:
      source += ".globl g" + k + "\ng" + k + ": .long 1\n";
      break;
    case 2:
      source += ".weak w" + k + "\nw" + k + ": .long 2\n";
      break;
    default:
      source += ".long x" + k + "\n";
      break;
    }
  }
  const std::string path = writeFile(dir, "big.s", source);
  const RunResult run = AssembleRun(path, dir.file("big.o"));
  ASSERT_EQ(run.errors, 0) << run.messages;
  ElfReader elf(dir.file("big.o"));
  const auto syms = elf.symbols();
  const size_t data = elf.index(".data");
  // Each bind's generated names in the order they came; values checked on
  // the way (every line adds four bytes).
  std::vector<int> seen[3];
  unsigned char lastBind = STB_LOCAL;
  for (size_t i = 1; i < syms.size(); ++i) {
    const unsigned char bind = ELF32_ST_BIND(syms[i].st_info);
    ASSERT_LE(lastBind, bind) << "entry " << i;
    lastBind = bind;
    const std::string name = elf.symbolName(syms[i]);
    if (name.empty() || name[0] == '.')
      continue; // a section's symbol
    const int k = std::stoi(name.substr(1));
    ASSERT_EQ(bind == STB_WEAK    ? 2
              : bind == STB_LOCAL ? 0
                                  : (name[0] == 'g' ? 1 : 3),
              k % 4)
        << name;
    if (name[0] == 'x') {
      EXPECT_EQ(syms[i].st_shndx, SHN_UNDEF) << name;
    } else {
      EXPECT_EQ(syms[i].st_shndx, data) << name;
      EXPECT_EQ(syms[i].st_value, 4u * unsigned(k)) << name;
    }
    seen[bind == STB_WEAK ? 2 : bind].push_back(k);
  }
  EXPECT_EQ(seen[0].size(), size_t(n / 4));
  EXPECT_EQ(seen[1].size(), size_t(n / 2)); // g and x
  EXPECT_EQ(seen[2].size(), size_t(n / 4));
  for (const auto& group : seen)
    EXPECT_TRUE(std::is_sorted(group.begin(), group.end()));
  // Every relocation names its own undefined symbol.
  for (const Elf32_Rel& rel : elf.relocations(".rel.data")) {
    const Elf32_Sym& target = syms.at(ELF32_R_SYM(rel.r_info));
    EXPECT_EQ(elf.symbolName(target), "x" + std::to_string(rel.r_offset / 4));
  }
}

// A long list of relocations is written in runs on several threads: every
// entry still lands in its place, in order, against its own symbol, with
// its addend in the field.
TEST(CodeGenerator, LongRelocationListsKeepTheirOrder) {
  ScratchDir dir;
  const int n = 70000;
  std::string source = ".data\n";
  for (int i = 0; i < n; ++i)
    source += ".long (u" + std::to_string(i % 13) + " + " + std::to_string(i) + ")\n";
  const std::string path = writeFile(dir, "rel.s", source);
  const RunResult run = AssembleRun(path, dir.file("rel.o"));
  ASSERT_EQ(run.errors, 0) << run.messages;
  ElfReader elf(dir.file("rel.o"));
  const auto syms = elf.symbols();
  const std::vector<Elf32_Rel> rels = elf.relocations(".rel.data");
  ASSERT_EQ(rels.size(), size_t(n));
  const Bytes data = elf.contents(".data");
  ASSERT_EQ(data.size(), 4u * n);
  for (int i = 0; i < n; ++i) {
    const Elf32_Rel& rel = rels[size_t(i)];
    ASSERT_EQ(rel.r_offset, 4u * unsigned(i));
    ASSERT_EQ(elf.symbolName(syms.at(ELF32_R_SYM(rel.r_info))), "u" + std::to_string(i % 13));
    uint32_t addend;
    std::memcpy(&addend, data.data() + 4 * i, 4);
    ASSERT_EQ(addend, unsigned(i));
  }
}

} // namespace
