/*
 * Tests the ELF writer OElf by making small files in a scratch directory and reading them back,
 * partly with the local ParsedElf and partly with readelf. A full run goes through init(), the
 * adding of headers and contents, accomplish() and close(), and the bytes are looked at after
 * close(). Other cases leave out accomplish() to check refusals, accessors and the empty file that
 * then remains. The string table cases call the static search directly and also hold the writer's
 * own lookups against it.
 */
#include "qx_oelf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// The two bytes differ, so the tests can tell from e_machine in which order it was written.
constexpr Elf32_Half kJ6Machine = 0x8200;

// A scratch directory for one test, removed with everything in it.
class ScratchDir {
public:
  // mkdtemp() replaces the X's in place, so it needs a writable copy ending in NUL rather than the
  // string itself. If it fails, path_ stays empty; tests can assert on that, and the destructor
  // then has nothing to remove.
  ScratchDir() {
    std::string tmpl = testing::TempDir() + "oelf_XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    if (mkdtemp(buf.data()))
      path_ = buf.data();
  }
  // In the tests the directory is declared before the writer and so destroyed after it: the writer
  // is gone by the time its file is removed.
  ~ScratchDir() {
    if (!path_.empty())
      std::system(("rm -rf '" + path_ + "'").c_str());
  }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

private:
  std::string path_;
};

// A file that can't be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Output and diagnostics of a command, merged.
std::string run(const std::string& command) {
  std::string text;
  // If the command can't be started the text stays empty. The exit status isn't passed on; callers
  // judge by the text, in which error output is merged so that warnings can be searched for.
  if (FILE* p = popen((command + " 2>&1").c_str(), "r")) {
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, p)) > 0)
      text.append(chunk, n);
    pclose(p);
  }
  return text;
}

// Reads the header and section header table back from the file's bytes.
struct ParsedElf {
  Elf32_Ehdr ehdr{};
  std::vector<Elf32_Shdr> shdr;
  std::string shstrtab;

  // The Buffer turns the fields from the file's byte order into the host's, so the caller must
  // name the encoding the file was written in. The constructor reports nothing: where a table
  // doesn't fit into the file, the matching member stays empty, and tests check the size of shdr
  // before they rely on it.
  ParsedElf(const std::vector<uint8_t>& file, Encoding encoding) {
    Buffer b(encoding, file.size());
    b.addRawData(file.data(), file.size());
    b >> ehdr;
    // A section header takes 40 bytes. The 40ull makes the sum 64 bits wide, so a large e_shoff
    // can't wrap round and seem to fit.
    if (ehdr.e_shnum == 0 || ehdr.e_shoff + 40ull * ehdr.e_shnum > file.size())
      return;
    b.seekg(ehdr.e_shoff);
    shdr.resize(ehdr.e_shnum);
    for (Elf32_Shdr& h : shdr)
      b >> h;
    const Elf32_Shdr& names = shdr[ehdr.e_shstrndx];
    if (names.sh_offset + names.sh_size <= file.size())
      shstrtab.assign(file.begin() + names.sh_offset,
                      file.begin() + names.sh_offset + names.sh_size);
  }
  // The index must be below shdr.size(). The name is looked up through sh_name, as a reader of the
  // file would do it, so tails shared between entries are followed too.
  std::string name(size_t i) const { return IOElfBase::getName(shstrtab, shdr[i].sh_name); }
};

// Writes the kind of object the assembler makes: code and data with
// contents, a NOBITS section, a symbol table with local and global entries
// and two relocation sections, laid out as the code generator does it.
void writeSmallObject(OElf& w, Encoding encoding) {
  // A failed ASSERT returns from this function alone, which is also why it must return void.
  // Callers therefore ask HasFatalFailure() before they read the file.
  ASSERT_EQ(w.init(getElfEncoding(encoding), ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
  Elf32_Half text = w.addSHEntry(".text", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, 0, 0, 0, 0,
                                 0, 4, 0);
  // The info field names the section the relocations apply to. The link to the symbol table has to
  // wait, since that header's index isn't known yet.
  Elf32_Half relText = w.addSHEntry(".rel.text", SHT_REL, SHF_INFO_LINK, 0, 0, 0, 0, text, 0, 8);
  // Placed before ".data" so that ".data" shares the tail of its name.
  Elf32_Half relData = w.addSHEntry(".rel.data", SHT_REL, SHF_INFO_LINK, 0, 0, 0, 0, 4, 0, 8);
  Elf32_Half data = w.addSHEntry(".data", SHT_PROGBITS, SHF_ALLOC | SHF_WRITE, 0, 0, 0, 0, 0,
                                 1, 0);
  Elf32_Half bss = w.addSHEntry(".bss", SHT_NOBITS, SHF_ALLOC | SHF_WRITE, 0, 0, 0, 0, 0, 8, 0);
  Elf32_Half strtab = w.addSHEntry(".strtab", SHT_STRTAB, 0, 0, 0, 0, 0, 0, 1, 0);
  // Link is the string table's index. Info is 5, one past the last local symbol: entries 0 to 4 in
  // the list below are local, 5 and 6 global.
  Elf32_Half symtab = w.addSHEntry(".symtab", SHT_SYMTAB, 0, 0, 0, 0, strtab, 5, 4, 16);
  // The header of ".rel.data" was given 4 as its target before ".data" existed. This check keeps
  // that forward reference true if headers are added or moved.
  ASSERT_EQ(data, 4);
  ASSERT_EQ(symtab, 7);

  Buffer code(encoding, 8);
  code << static_cast<uint32_t>(0x02A00042) << static_cast<uint32_t>(0);
  // The offset is taken from tellp() before the data goes in, because adding the data moves the
  // end of the file on. The size needs no call here: it starts at 0 and addSectionData() raises
  // it.
  w.set_sh_offset(text, w.tellp());
  ASSERT_EQ(w.addSectionData(code, text), IOElfBase::NONE_ERROR);

  Buffer words(encoding, 4);
  words << static_cast<uint32_t>(0);
  w.set_sh_offset(data, w.tellp());
  ASSERT_EQ(w.addSectionData(words, data), IOElfBase::NONE_ERROR);

  // No data is added for this section, so its size is set by hand. The end of the file doesn't
  // move, and ".strtab" gets the same offset, 64.
  w.set_sh_offset(bss, w.tellp());
  w.set_sh_size(bss, 16);

  // The symbols below refer to these names by offset: ".text" 1, ".data" 7, ".bss" 13, "loc" 18,
  // "glob" 22, "ext" 27. With the closing NUL that sizeof counts, the table has 31 bytes. A
  // changed name shifts the offsets of those behind it.
  const char names[] = "\0.text\0.data\0.bss\0loc\0glob\0ext";
  w.set_sh_offset(strtab, w.tellp());
  ASSERT_EQ(w.addSectionData(names, sizeof names, strtab), IOElfBase::NONE_ERROR);

  // Local symbols must stand before global ones, as ELF requires and as the info value 5 of
  // ".symtab" states. The position in this list is the index the relocations use.
  const Elf32_Sym syms[] = {
      {0, 0, 0, 0, 0, 0},
      {1, 0, 0, ELF32_ST_INFO(STB_LOCAL, STT_SECTION), 0, text},
      {7, 0, 0, ELF32_ST_INFO(STB_LOCAL, STT_SECTION), 0, data},
      {13, 0, 0, ELF32_ST_INFO(STB_LOCAL, STT_SECTION), 0, bss},
      {18, 4, 0, ELF32_ST_INFO(STB_LOCAL, STT_NOTYPE), 0, text},
      {22, 0, 4, ELF32_ST_INFO(STB_GLOBAL, STT_OBJECT), 0, data},
      {27, 0, 0, ELF32_ST_INFO(STB_GLOBAL, STT_NOTYPE), 0, SHN_UNDEF},
  };
  Buffer table(encoding, sizeof syms);
  for (const Elf32_Sym& s : syms)
    table << s;
  w.set_sh_offset(symtab, w.tellp());
  ASSERT_EQ(w.addSectionData(table, symtab), IOElfBase::NONE_ERROR);

  Buffer rt(encoding, 8);
  // The info word holds the symbol above the low 8 bits and the type in them: symbol 6 with type 3
  // gives 0x603, the value the readelf tests look for. Offset 4 is the second word of the code.
  rt << Elf32_Rel{4, ELF32_R_INFO(6, 3)}; // ext, R_TRELLIVAX_32
  w.set_sh_link(relText, symtab);
  w.set_sh_offset(relText, w.tellp());
  ASSERT_EQ(w.addSectionData(rt, relText), IOElfBase::NONE_ERROR);

  Buffer rd(encoding, 8);
  rd << Elf32_Rel{0, ELF32_R_INFO(1, 3)}; // .text section symbol
  w.set_sh_link(relData, symtab);
  w.set_sh_offset(relData, w.tellp());
  ASSERT_EQ(w.addSectionData(rd, relData), IOElfBase::NONE_ERROR);

  // The calls above have placed the contents; this one adds the section header table and
  // ".shstrtab" and completes the file header. It has to come after the last section data, since
  // the table follows the contents.
  ASSERT_EQ(w.accomplish(), IOElfBase::NONE_ERROR);
  w.close();
}

TEST(OElfFile, HeaderAndLayout) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("small.o");
  OElf w(path);
  writeSmallObject(w, eLITTLE_ENDIAN);
  if (HasFatalFailure())
    return;

  std::vector<uint8_t> file = readFile(path);
  ParsedElf elf(file, eLITTLE_ENDIAN);
  const Elf32_Ehdr& h = elf.ehdr;
  // The seven values given are the magic, 32-bit class, little-endian data and version; the rest
  // of the array is zero, and the comparison covers those padding bytes as well.
  const uint8_t ident[EI_NIDENT] = {0x7F, 'E', 'L', 'F', 1, 1, 1};
  EXPECT_EQ(0, std::memcmp(h.e_ident, ident, EI_NIDENT));
  EXPECT_EQ(h.e_type, ET_REL);
  EXPECT_EQ(h.e_machine, kJ6Machine);
  EXPECT_EQ(h.e_version, 1u);
  EXPECT_EQ(h.e_entry, 0u);
  EXPECT_EQ(h.e_phoff, 0u);
  EXPECT_EQ(h.e_flags, 0u);
  EXPECT_EQ(h.e_ehsize, 52);
  EXPECT_EQ(h.e_phentsize, 32);
  EXPECT_EQ(h.e_phnum, 0);
  EXPECT_EQ(h.e_shentsize, 40);
  // Nine are the null header, the seven added by writeSmallObject() and ".shstrtab", which the
  // writer adds itself as the last one.
  ASSERT_EQ(h.e_shnum, 9);
  EXPECT_EQ(h.e_shstrndx, 8);
  ASSERT_EQ(elf.shdr.size(), 9u);

  const char* const names[] = {"",     ".text",   ".rel.text", ".rel.data", ".data",
                               ".bss", ".strtab", ".symtab",   ".shstrtab"};
  for (size_t i = 0; i < 9; ++i)
    EXPECT_EQ(elf.name(i), names[i]) << i;
  // ".data" is the tail of ".rel.data": one entry serves both.
  EXPECT_EQ(elf.shdr[4].sh_name, elf.shdr[3].sh_name + 4);
  // ".data" has no entry of its own here. The array's size counts the literal's final NUL, which
  // is the terminator of ".shstrtab" and part of the table.
  const char shstrtab[] = "\0.text\0.rel.text\0.rel.data\0.bss\0.strtab\0.symtab\0.shstrtab";
  EXPECT_EQ(elf.shstrtab, std::string(shstrtab, sizeof shstrtab));

  // Contents back to back from 52 in the order written, whatever the
  // alignment; NOBITS takes no room.
  EXPECT_EQ(elf.shdr[1].sh_offset, 52u);
  // The offsets follow by adding up: 52 for the file header plus 8 of code gives 60, plus 4 of
  // data gives 64. The 31 bytes of ".strtab" lead to 95 for ".symtab", its 112 bytes to 207, and
  // the two relocation entries of 8 bytes each to 223 for the section header table.
  EXPECT_EQ(elf.shdr[1].sh_size, 8u);
  EXPECT_EQ(elf.shdr[4].sh_offset, 60u);
  EXPECT_EQ(elf.shdr[4].sh_size, 4u);
  EXPECT_EQ(elf.shdr[5].sh_offset, 64u);
  EXPECT_EQ(elf.shdr[5].sh_size, 16u);
  EXPECT_EQ(elf.shdr[5].sh_addralign, 8u);
  EXPECT_EQ(elf.shdr[6].sh_offset, 64u);
  EXPECT_EQ(elf.shdr[7].sh_offset, elf.shdr[6].sh_offset + elf.shdr[6].sh_size);
  EXPECT_EQ(elf.shdr[7].sh_size, 7u * 16);
  EXPECT_EQ(elf.shdr[2].sh_offset, elf.shdr[7].sh_offset + elf.shdr[7].sh_size);
  EXPECT_EQ(elf.shdr[3].sh_offset, elf.shdr[2].sh_offset + 8);
  EXPECT_EQ(h.e_shoff, elf.shdr[3].sh_offset + 8);
  // ".shstrtab" is last, directly after the table, and ends the file.
  EXPECT_EQ(elf.shdr[8].sh_type, static_cast<Elf32_Word>(SHT_STRTAB));
  EXPECT_EQ(elf.shdr[8].sh_addralign, 1u);
  EXPECT_EQ(elf.shdr[8].sh_offset, h.e_shoff + 9 * 40);
  EXPECT_EQ(file.size(), elf.shdr[8].sh_offset + elf.shdr[8].sh_size);

  // The command word in the target's order.
  EXPECT_EQ(file[52], 0x42);
  EXPECT_EQ(file[55], 0x02);
}

// ParsedElf shares its structures and Buffer with the code under test, so a mistake common to both
// would go unseen there. readelf reads the same file independently; it must be installed for this
// test to pass.
TEST(OElfFile, BinutilsReadsIt) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("small.o");
  OElf w(path);
  writeSmallObject(w, eLITTLE_ENDIAN);
  if (HasFatalFailure())
    return;

  // The -W option keeps each header on one line, which the expected strings below depend on.
  std::string out = run("readelf -W -h -S -s -r '" + path + "'");
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  for (const char* fact : {
           "ELF32", "little endian", "REL (Relocatable file)", "0x8200",
           "Start of section headers:          " /* value checked below */,
           "Number of section headers:         9",
           "Section header string table index: 8",
       })
    EXPECT_NE(out.find(fact), std::string::npos) << fact << "\n" << out;
  // Offsets are in hexadecimal here: 34 is 52, 3c is 60, 5f is 95, cf is 207 and d7 is 215. The
  // words 603 and 103 are symbol 6 and symbol 1, each with relocation type 3. The spacing is part
  // of the match.
  for (const char* line : {
           "[ 1] .text             PROGBITS        00000000 000034 000008 00  AX  0   0  4",
           "[ 2] .rel.text         REL             00000000 0000cf 000008 08   I  7   1  0",
           "[ 3] .rel.data         REL             00000000 0000d7 000008 08   I  7   4  0",
           "[ 4] .data             PROGBITS        00000000 00003c 000004 00  WA  0   0  1",
           "[ 5] .bss              NOBITS          00000000 000040 000010 00  WA  0   0  8",
           "[ 7] .symtab           SYMTAB          00000000 00005f 000070 10      6   5  4",
           "[ 8] .shstrtab         STRTAB",
           "5: 00000000     4 OBJECT  GLOBAL DEFAULT    4 glob",
           "4: 00000004     0 NOTYPE  LOCAL  DEFAULT    1 loc",
           "6: 00000000     0 NOTYPE  GLOBAL DEFAULT  UND ext",
           "Relocation section '.rel.text' at offset 0xcf contains 1 entry",
           "00000004  00000603",
           "Relocation section '.rel.data' at offset 0xd7 contains 1 entry",
           "00000000  00000103",
       })
    EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
}

TEST(OElfFile, BigEndian) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  std::string path = dir.file("big.o");
  OElf w(path);
  writeSmallObject(w, eBIG_ENDIAN);
  if (HasFatalFailure())
    return;
  EXPECT_EQ(w.encoding(), eBIG_ENDIAN);
  std::vector<uint8_t> file = readFile(path);
  // Makes sure the single bytes read below exist, up to the end of the code at 60.
  ASSERT_GE(file.size(), 60u);
  EXPECT_EQ(file[EI_DATA], 2);
  EXPECT_EQ(file[18], 0x82); // e_machine, most significant byte first
  EXPECT_EQ(file[19], 0x00);
  EXPECT_EQ(file[52], 0x02); // the command word too
  EXPECT_EQ(file[55], 0x42);
  ParsedElf elf(file, eBIG_ENDIAN);
  EXPECT_EQ(elf.ehdr.e_shnum, 9);
  EXPECT_EQ(elf.name(8), ".shstrtab");

  std::string out = run("readelf -W -h -S -r '" + path + "'");
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  EXPECT_NE(out.find("big endian"), std::string::npos) << out;
  EXPECT_NE(out.find("00000004  00000603"), std::string::npos) << out;
}

struct StrtabCase {
  // Goes into the failure text to tell the cases apart.
  const char* what;
  // The table before the call. It holds NULs, so the cases build it with an explicit length;
  // without one the string would end at its first byte.
  std::string table;
  std::string name;
  Elf32_Word index;
  // The table after the call: unchanged if the name was found, or with the name and a NUL
  // appended.
  std::string after;
};

class OElfStrtab : public testing::TestWithParam<StrtabCase> {};

TEST_P(OElfStrtab, SharesWholeEntriesAndTails) {
  const StrtabCase& c = GetParam();
  // getStrtabIndex() may append to the table it is given, so it works on a copy of the parameter.
  std::string table = c.table;
  EXPECT_EQ(OElf::getStrtabIndex(table, c.name), c.index) << c.what;
  EXPECT_EQ(table, c.after) << c.what;
}

// In "\0.rel.text\0" the name ".text" begins at 5 and runs up to a NUL, so it is shared. ".te"
// begins there too but is followed by "x", so it is appended at 11 and the table grows from 11 to
// 15 bytes. The empty name is found at the leading NUL, index 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, OElfStrtab,
    testing::Values(
        StrtabCase{"tail of a longer entry", std::string("\0.rel.text\0", 11), ".text", 5,
                   std::string("\0.rel.text\0", 11)},
        StrtabCase{"whole entry", std::string("\0.rel.text\0", 11), ".rel.text", 1,
                   std::string("\0.rel.text\0", 11)},
        StrtabCase{"prefix is not shared", std::string("\0.rel.text\0", 11), ".te", 11,
                   std::string("\0.rel.text\0.te\0", 15)},
        StrtabCase{"empty name", std::string("\0.a\0", 4), "", 0, std::string("\0.a\0", 4)},
        StrtabCase{"new name", std::string(1, '\0'), ".data", 1, std::string("\0.data\0", 7)},
        StrtabCase{"tail of a later entry", std::string("\0.x\0.rel.data\0", 14), "data", 9,
                   std::string("\0.x\0.rel.data\0", 14)}));

// The writer finds names in its string tables through an index, one lookup
// per name instead of a search of the whole table. Its answers must be those
// of the search, shared tails and names with a NUL inside included, whatever
// the order of the names; the finished ".shstrtab" is the searched table.
TEST(OElfStrtab, TheWritersIndexAnswersAsTheSearch) {
  // Order matters in this list: ".foo", "foo" and "oo" come after ".rel.foo" and are tails of it,
  // while ".fo" is a mere prefix and needs its own entry. "x.shstrtab" stands here so that the
  // name the writer adds at the end is a tail as well.
  std::vector<std::string> names = {".rel.foo", ".foo", "foo", "oo", ".fo", ".foo",
                                    std::string("q\0r", 3), "r", std::string("\0r", 2),
                                    "", ".rel.foo", "x.shstrtab"};
  // Where i is divisible by 3 the longer ".rel.s" name goes first, so the ".s" name behind it is a
  // tail; otherwise it is a new entry. The short names point back to earlier ones: for i = 10,
  // "s5" is the tail of ".s5".
  for (int i = 0; i < 2000; ++i) {
    const std::string n = std::to_string(i);
    if (i % 3 == 0)
      names.push_back(".rel.s" + n);
    names.push_back(".s" + n);
    if (i % 5 == 0)
      names.push_back("s" + std::to_string(i / 2));
  }
  // Tails that many entries share: the first occurrence is the answer.
  for (int i = 0; i < 100; ++i)
    names.push_back(std::to_string(i));
  ScratchDir dir;
  const std::string path = dir.file("names.o");
  OElf w(path);
  ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
  // Starts as a table with just the leading NUL and takes the names in the writer's order, so both
  // tables grow in step and their indices can be compared after each name.
  std::string searched(1, '\0');
  for (size_t i = 0; i < names.size(); ++i) {
    const Elf32_Word expected = OElf::getStrtabIndex(searched, names[i]);
    const Elf32_Half header = w.addSHEntry(names[i], SHT_PROGBITS, 0, 0, 0, 0, 0, 0, 1, 0);
    ASSERT_EQ(w.sh_name(header), expected) << i;
    // Symbol names go into a table of their own. It receives the same names in the same order, so
    // the same index is expected.
    const Elf32_Word symbol = w.addSTEntry(names[i], 0, 0, STB_LOCAL, STT_NOTYPE, 0, header);
    ASSERT_EQ(w.st_name(symbol), expected) << i;
  }
  ASSERT_EQ(w.accomplish(), IOElfBase::NONE_ERROR);
  w.close();
  // accomplish() adds the names of its own three sections, in this order. The searched table has
  // to take them in too before the two are compared.
  for (const char* table : {".strtab", ".symtab", ".shstrtab"})
    OElf::getStrtabIndex(searched, table);
  EXPECT_EQ(ParsedElf(readFile(path), eLITTLE_ENDIAN).shstrtab, searched);
}

TEST(OElfAccessors, IndexesBeyondTheTables) {
  ScratchDir dir;
  OElf w(dir.file("acc.o"));
  ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
  for (int i = 1; i < 10; ++i)
    w.addSHEntry(".s" + std::to_string(i), SHT_PROGBITS, 0, 0, 0, 7, 0, 0, 1, 0);
  // Nine were added; the tenth is the null header at index 0, which init() puts there.
  ASSERT_EQ(w.sectionCount(), 10u);
  EXPECT_EQ(w.sh_size(9), 7u);
  EXPECT_EQ(w.sh_stringName(9), ".s9");
  // Reading beyond the table gives 0 or an empty name. Setting a field there is ignored and
  // doesn't make the table grow, as the count below shows.
  EXPECT_EQ(w.sh_size(1000), 0u);
  EXPECT_EQ(w.sh_type(1000), 0u);
  EXPECT_EQ(w.sh_stringName(1000), "");
  w.set_sh_size(1000, 5);
  w.set_sh_stringName(1000, ".never");
  EXPECT_EQ(w.sectionCount(), 10u);
  w.set_sh_stringName(3, ".s9"); // shares the existing entry
  EXPECT_EQ(w.sh_name(3), w.sh_name(9));

  // The first symbol added gets index 1, because entry 0 is the null symbol; hence the count of 2
  // further down.
  EXPECT_EQ(w.addSTEntry("sym", 0x10, 4, STB_GLOBAL, STT_FUNC, 0, 1), 1u);
  EXPECT_EQ(w.st_info(1), ELF32_ST_INFO(STB_GLOBAL, STT_FUNC));
  // Binding and type share the one st_info byte, so each setter has to leave the other's half
  // alone. Both directions are checked.
  w.set_st_bind(1, STB_WEAK);
  EXPECT_EQ(w.st_bind(1), STB_WEAK);
  EXPECT_EQ(w.st_type(1), STT_FUNC);
  w.set_st_type(1, STT_OBJECT);
  EXPECT_EQ(w.st_bind(1), STB_WEAK);
  EXPECT_EQ(w.st_type(1), STT_OBJECT);
  EXPECT_EQ(w.st_stringName(1), "sym");
  EXPECT_EQ(w.st_value(1), 0x10u);
  EXPECT_EQ(w.st_shndx(1), 1);
  EXPECT_EQ(w.st_value(50), 0u);
  EXPECT_EQ(w.st_stringName(50), "");
  w.set_st_bind(50, STB_GLOBAL);
  EXPECT_EQ(w.symbolCount(), 2u);
  w.close();
}

TEST(OElfErrors, OpenError) {
  ScratchDir dir;
  ASSERT_FALSE(dir.path().empty());
  // Two ways for opening to fail: the parent directories don't exist, or the path is itself a
  // directory.
  for (const std::string& bad : {dir.file("missing/dir/x.o"), dir.path()}) {
    OElf w(bad);
    IOElfBase::errc e = w.init(1, ET_REL, kJ6Machine, 0, 0);
    EXPECT_EQ(e, IOElfBase::OPEN_ERROR) << bad;
    EXPECT_EQ(IOElfBase::errorText(e), "can't open file");
    // Nothing can be written to a file that is not open.
    const char b = 'x';
    EXPECT_EQ(w.addRawData(&b, 1), IOElfBase::WRITE_ERROR);
  }
}

TEST(OElfErrors, WriteErrorOnAFullDevice) {
  struct stat st;
  // The device accepts being opened and refuses what is written with "no space left". Platforms
  // without it skip the test.
  if (stat("/dev/full", &st) != 0)
    GTEST_SKIP() << "no /dev/full";
  {
    // A large piece bypasses the stream's buffer and fails at once.
    OElf w("/dev/full");
    ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
    std::vector<uint8_t> big(1 << 20);
    IOElfBase::errc e = w.addRawData(big.data(), big.size());
    EXPECT_EQ(e, IOElfBase::WRITE_ERROR);
    EXPECT_EQ(IOElfBase::errorText(e), "can't write into specified file");
    // Later writes keep failing instead of passing silently.
    EXPECT_EQ(w.addRawData(big.data(), 1), IOElfBase::WRITE_ERROR);
    w.close();
  }
  {
    // Small pieces sit in the buffer: the failure shows when the file is
    // finished, not as success.
    OElf w("/dev/full");
    ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
    Elf32_Half s = w.addSHEntry(".text", SHT_PROGBITS, 0, 0, 52, 0, 0, 0, 1, 0);
    // The fill form takes a byte and a count. Four bytes fit into the stream's buffer, so this
    // reports success and the error has to be caught in accomplish().
    EXPECT_EQ(w.addSectionData(static_cast<uint8_t>(1), 4, s), IOElfBase::NONE_ERROR);
    EXPECT_EQ(w.accomplish(), IOElfBase::WRITE_ERROR);
    w.close();
  }
}

TEST(OElfErrors, IndexErrorWritesNothing) {
  ScratchDir dir;
  std::string path = dir.file("idx.o");
  OElf w(path);
  ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
  // Nine headers and the null one make 9 the last valid index, so the 10 used below is the first
  // invalid one. The three forms of adding data, from raw bytes, a fill byte and a Buffer, are
  // each tried with a bad index.
  for (int i = 1; i < 10; ++i)
    w.addSHEntry(".s" + std::to_string(i), SHT_PROGBITS, 0, 0, 52, 0, 0, 0, 1, 0);
  const uint8_t four[] = {1, 2, 3, 4};
  Buffer buf(4);
  buf.addRawData(four, 4);
  EXPECT_EQ(w.addSectionData(four, 4, 500), IOElfBase::INDEX_ERROR);
  EXPECT_EQ(w.addSectionData(static_cast<uint8_t>(7), 4, 10), IOElfBase::INDEX_ERROR);
  EXPECT_EQ(w.addSectionData(buf, 500), IOElfBase::INDEX_ERROR);
  // No program header was added, so even segment 0 doesn't exist.
  EXPECT_EQ(w.addSegmentData(four, 4, 0), IOElfBase::INDEX_ERROR);
  EXPECT_EQ(w.addSegmentData(static_cast<uint8_t>(7), 4, 0), IOElfBase::INDEX_ERROR);
  EXPECT_EQ(w.addSegmentData(buf, 0), IOElfBase::INDEX_ERROR);
  EXPECT_EQ(IOElfBase::errorText(IOElfBase::INDEX_ERROR), "invalid index");
  // The refused calls haven't moved the end, which still lies right behind the room kept for the
  // file header. That header is written by accomplish(), so without it the closed file is empty.
  EXPECT_EQ(w.tellp(), 52u);
  w.close();
  EXPECT_TRUE(readFile(path).empty());
}

TEST(OElfErrors, DataPastFourGigabytesIsRefused) {
  ScratchDir dir;
  std::string path = dir.file("far.o");
  OElf w(path);
  ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
  const uint8_t eight[8] = {};
  // A 32-bit offset cannot reach the end of these bytes.
  EXPECT_EQ(w.addRawData(eight, 8, 0xFFFFFFFCu), IOElfBase::WRITE_ERROR);
  EXPECT_EQ(w.addRawData(static_cast<uint8_t>(0), 8, 0xFFFFFFFCu), IOElfBase::WRITE_ERROR);
  // The end of the section so far is 0xFFFFFFF0 + 0x0C = 0xFFFFFFFC. Eight more bytes would reach
  // 4 past 2^32, though offset and size each fit into 32 bits.
  Elf32_Half s = w.addSHEntry(".big", SHT_PROGBITS, 0, 0, 0xFFFFFFF0u, 0x0Cu, 0, 0, 1, 0);
  EXPECT_EQ(w.addSectionData(eight, 8, s), IOElfBase::WRITE_ERROR);
  EXPECT_EQ(w.sh_size(s), 0x0Cu); // unchanged after the failed write
  w.close();
  EXPECT_TRUE(readFile(path).empty());
}

// What the finished file will measure, foretold from the tables before the
// contents are written: the check that keeps a file within 32-bit offsets
// before anything goes to disk. Names already in ".shstrtab", also as the
// tail of a longer one, add nothing.
TEST(OElfFile, AccomplishedSizeForetellsTheFile) {
  const struct {
    const char* what;
    void (*tables)(OElf&);
  } cases[] = {
      {"only the null header", [](OElf&) {}},
      {"sections",
       [](OElf& w) {
         w.addSHEntry(".text", SHT_PROGBITS, 0, 0, 0, 0, 0, 0, 1, 0);
         w.addSHEntry(".rel.text", SHT_REL, 0, 0, 0, 0, 0, 0, 0, 8);
       }},
      {"table names as tails",
       [](OElf& w) {
         // ".shstrtab" is the tail of this name and costs no bytes. ".strtab" isn't a tail of it,
         // because of the dot, and is appended along with ".symtab".
         w.addSHEntry(".x.shstrtab", SHT_PROGBITS, 0, 0, 0, 0, 0, 0, 1, 0);
         w.addSTEntry("a", 0, 0, STB_LOCAL, STT_NOTYPE, 0, 1);
       }},
      {"own symbols and program headers",
       [](OElf& w) {
         w.addSHEntry(".text", SHT_PROGBITS, 0, 0, 0, 0, 0, 0, 1, 0);
         w.addSTEntry("start", 0, 0, STB_LOCAL, STT_FUNC, 0, 1);
         w.addSTEntry("main", 4, 0, STB_GLOBAL, STT_FUNC, 0, 1);
         w.addPHEntry(PT_LOAD, 52, 0, 0, 0, 0, PF_R, 4);
       }},
  };
  ScratchDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("sized.o");
    OElf w(path);
    ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
    c.tables(w);
    // The argument counts the contents without the 52 bytes of the file header. For the case
    // "sections" the result is 52 + 100 + 4 headers of 40 + 27 bytes of names = 339. It is asked
    // for after the tables are set up, since later entries would change it.
    const uint64_t foretold = w.accomplishedSize(100);
    ASSERT_EQ(w.addRawData(static_cast<uint8_t>(0x5A), 100, w.tellp()), IOElfBase::NONE_ERROR);
    ASSERT_EQ(w.accomplish(), IOElfBase::NONE_ERROR);
    w.close();
    EXPECT_EQ(readFile(path).size(), foretold);
  }
}

TEST(OElfErrors, Texts) {
  const char* const texts[] = {"no error",
                               "specified file isn't exist",
                               "specified file isn't regular",
                               "can't open file",
                               "the file isn't load",
                               "out of memory",
                               "too small buffer size",
                               "can't read from specified file",
                               "can't write into specified file",
                               "the file is not a valid ELF file",
                               "not enough data for reading from specified file",
                               "invalid index",
                               "invalid type",
                               "incompatible file: wrong machine",
                               "incompatible file: wrong class",
                               "incompatible file: wrong type"};
  // The texts are listed in the order of the codes, so this pins the numbers of the error codes as
  // well as the wording. The two checks after it lie just outside the range on either side.
  for (int code = 0; code < 16; ++code)
    EXPECT_EQ(IOElfBase::errorText(code), texts[code]) << code;
  EXPECT_EQ(IOElfBase::errorText(16), "unknown error");
  EXPECT_EQ(IOElfBase::errorText(-1), "unknown error");
}

TEST(IOElfBase, GetName) {
  // The length 16 leaves out the literal's own NUL, so that ".rel.data" at 7 runs to the end of
  // the string unterminated. Index 16 is then the first one outside.
  const std::string table("\0.text\0.rel.data", 16);
  EXPECT_EQ(IOElfBase::getName(table, 1), ".text");
  EXPECT_EQ(IOElfBase::getName(table, 3), "ext");
  EXPECT_EQ(IOElfBase::getName(table, 0), "");
  EXPECT_EQ(IOElfBase::getName(table, 7), ".rel.data"); // no final NUL: up to the end
  EXPECT_EQ(IOElfBase::getName(table, 16), "");
  EXPECT_EQ(IOElfBase::getName(table, 1000), "");
}

TEST(OElfFile, OnlyTheNullHeader) {
  ScratchDir dir;
  std::string path = dir.file("empty.o");
  OElf w(path);
  ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
  ASSERT_EQ(w.accomplish(), IOElfBase::NONE_ERROR);
  w.close();
  std::vector<uint8_t> file = readFile(path);
  // With no section besides the null one, neither a header table nor ".shstrtab" is written. The
  // file is the 52-byte header alone, and the header's section fields stay 0.
  ASSERT_EQ(file.size(), 52u);
  ParsedElf elf(file, eLITTLE_ENDIAN);
  EXPECT_EQ(elf.ehdr.e_shnum, 0);
  EXPECT_EQ(elf.ehdr.e_shoff, 0u);
  EXPECT_EQ(elf.ehdr.e_shstrndx, 0);
}

TEST(OElfFile, UnalignedTableAndLargeFill) {
  ScratchDir dir;
  std::string path = dir.file("fill.o");
  OElf w(path);
  ASSERT_EQ(w.init(1, ET_REL, kJ6Machine, 0, 0), IOElfBase::NONE_ERROR);
  Elf32_Half a = w.addSHEntry(".a", SHT_PROGBITS, 0, 0, 0, 0, 0, 0, 16, 0);
  Elf32_Half b = w.addSHEntry(".b", SHT_PROGBITS, 0, 0, 0, 0, 0, 0, 16, 0);
  const uint8_t three[] = {0xA1, 0xA2, 0xA3};
  w.set_sh_offset(a, w.tellp());
  ASSERT_EQ(w.addSectionData(three, 3, a), IOElfBase::NONE_ERROR);
  // More than one chunk of filler, appended in two calls.
  const size_t fill = 100000;
  // The first section ends at 52 + 3 = 55. That end is taken as it is, although the header asks
  // for an alignment of 16: the writer adds no padding.
  w.set_sh_offset(b, w.tellp());
  ASSERT_EQ(w.addSectionData(static_cast<uint8_t>(0xAB), fill, b), IOElfBase::NONE_ERROR);
  ASSERT_EQ(w.addSectionData(three, 1, b), IOElfBase::NONE_ERROR);
  ASSERT_EQ(w.accomplish(), IOElfBase::NONE_ERROR);
  w.close();

  std::vector<uint8_t> file = readFile(path);
  ParsedElf elf(file, eLITTLE_ENDIAN);
  ASSERT_EQ(elf.shdr.size(), 4u);
  EXPECT_EQ(elf.shdr[2].sh_offset, 55u); // not aligned to 16
  EXPECT_EQ(elf.shdr[2].sh_size, fill + 1);
  EXPECT_EQ(elf.ehdr.e_shoff, 55u + fill + 1); // need not be a multiple of 4
  EXPECT_EQ(elf.ehdr.e_shstrndx, 3);
  ASSERT_GE(file.size(), 55u + fill + 1);
  EXPECT_EQ(file[54], 0xA3);
  // Counting the mismatches gives one failure for the whole range instead of up to 100000.
  size_t wrong = 0;
  for (size_t i = 55; i < 55 + fill; ++i)
    wrong += file[i] != 0xAB;
  EXPECT_EQ(wrong, 0u);
  EXPECT_EQ(file[55 + fill], 0xA1);
  std::string out = run("readelf -W -S '" + path + "'");
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
}

// The writer's own symbol list and program headers, which accomplish()
// places itself at the end of the file.
TEST(OElfFile, OwnSymbolListAndProgramHeaders) {
  ScratchDir dir;
  std::string path = dir.file("own.o");
  OElf w(path);
  ASSERT_EQ(w.init(1, ET_EXEC, kJ6Machine, 0x1000, 0), IOElfBase::NONE_ERROR);
  Elf32_Half text = w.addSHEntry(".text", SHT_PROGBITS, SHF_ALLOC | SHF_EXECINSTR, 0x1000,
                                 0, 0, 0, 0, 4, 0);
  // The segment covers the same bytes as ".text" at 52. Its file size starts at 0 and its memory
  // size at 8.
  Elf32_Half seg = w.addPHEntry(PT_LOAD, 52, 0x1000, 0x1000, 0, 8, PF_R | PF_X, 4);
  const uint8_t code[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  w.set_sh_offset(text, w.tellp());
  ASSERT_EQ(w.addSectionData(code, 8, text), IOElfBase::NONE_ERROR);
  // Adding zero bytes is a success that changes nothing, so the file size stays 0 and readelf
  // shows 0x00000 beside 0x00008.
  ASSERT_EQ(w.addSegmentData(code, 0, seg), IOElfBase::NONE_ERROR);
  EXPECT_EQ(w.p_filesz(seg), 0u);
  w.addSTEntry("start", 0x1000, 0, STB_LOCAL, STT_FUNC, 0, text);
  w.addSTEntry("main", 0x1004, 4, STB_GLOBAL, STT_FUNC, 0, text);
  ASSERT_EQ(w.accomplish(), IOElfBase::NONE_ERROR);
  w.close();

  std::vector<uint8_t> file = readFile(path);
  ParsedElf elf(file, eLITTLE_ENDIAN);
  // The null header, ".text" and three the writer adds itself; ".strtab" and ".symtab" are there
  // because symbols were added with addSTEntry().
  ASSERT_EQ(elf.ehdr.e_shnum, 5);
  EXPECT_EQ(elf.name(2), ".strtab");
  EXPECT_EQ(elf.name(3), ".symtab");
  EXPECT_EQ(elf.name(4), ".shstrtab");
  EXPECT_EQ(elf.shdr[2].sh_offset, 60u);
  EXPECT_EQ(elf.shdr[3].sh_link, 2u);
  EXPECT_EQ(elf.shdr[3].sh_info, 2u); // one past the last local symbol
  // Three entries of 16 bytes, the null symbol included.
  EXPECT_EQ(elf.shdr[3].sh_size, 48u);
  EXPECT_EQ(elf.ehdr.e_phnum, 1);
  // The program header follows the symbol table directly, and the section headers come right after
  // its 32 bytes.
  EXPECT_EQ(elf.ehdr.e_phoff, elf.shdr[3].sh_offset + 48);
  EXPECT_EQ(elf.ehdr.e_shoff, elf.ehdr.e_phoff + 32);

  std::string out = run("readelf -W -h -l -s '" + path + "'");
  EXPECT_EQ(out.find("Warning"), std::string::npos) << out;
  for (const char* fact : {"EXEC (Executable file)", "Entry point address:               0x1000",
                           "LOAD           0x000034 0x00001000 0x00001000 0x00000 0x00008 R E 0x4",
                           "1: 00001000     0 FUNC    LOCAL  DEFAULT    1 start",
                           "2: 00001004     4 FUNC    GLOBAL DEFAULT    1 main"})
    EXPECT_NE(out.find(fact), std::string::npos) << fact << "\n" << out;
}

} // namespace
