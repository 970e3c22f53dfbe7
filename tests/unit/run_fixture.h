// A hand-built run for the tests of section images and object generation:
// the run container with the J6 target and the five standard sections, and
// makers for calculated expressions and symbols as the calculator leaves
// them, so images and objects can be made without a parser. Also a small
// reader of the 32-bit little-endian ELF files the generator writes.
#pragma once

#include "qx_location.h"
#include "qxas_compilation_unit_data.h"
#include "qxas_expression.h"
#include "qxas_j6_architecture.h"
#include "qxas_section.h"
#include "qxas_symbol.h"

#include <elf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

// File 0 names the tool (messages without a position print it), whichever
// test registers a file first.
inline void registerToolName() {
  if (FileNameVector::get().size() == 0)
    FileNameVector::get().add("qx-as-j6");
}

class TestRun {
public:
  TestRun()
      : TestRun([](WordMap* words) -> std::unique_ptr<Architecture> {
          return std::make_unique<J6Architecture>(words);
        }) {}
  // `arch` is made over this run's word map by the caller's maker.
  template <class MakeArch> explicit TestRun(MakeArch make) {
    registerToolName();
    cu.arch = make(&cu.wordMap);
    cu.sectab->setBigEndian(cu.arch->encoding() == Encoding::eBIG_ENDIAN);
    abs = section("*ABS*", SectionType::stABS, sfN, false);
    common = section("*COMMON*", SectionType::stCOMMON, sfN, false);
    text = section(".text", SectionType::stPROGBITS, sfA | sfE);
    data = section(".data", SectionType::stPROGBITS, sfA | sfW);
    bss = section(".bss", SectionType::stNOBITS, sfA | sfW);
  }

  SectionPtr section(const char* name, SectionType type, SectionFlag flags, bool withSymbol = true,
                     uint32_t entrySize = 0) {
    return AddSection(*cu.sectab, withSymbol ? cu.symtab.get() : nullptr, cu.messageList,
                      Location(), cu.wordMap.get(name), type, flags, entrySize);
  }

  static ExpressionPtr calculated(ENodePtr root) {
    auto e = std::make_unique<Expression>(Location(), std::move(root));
    e->setIsCalculated(true);
    return e;
  }
  // An absolute number.
  ExpressionPtr num(int64_t value, ConstantView view = cvDECIMAL) {
    return calculated(MakeENode<ENNode>(Location(), value, view, abs->currentDataBlock()));
  }
  ExpressionPtr real(double value) {
    int64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return num(bits, cvREAL);
  }
  // The next address of section s's current block, as a label records it.
  ExpressionPtr here(Section& s) {
    DataBlock* block = s.currentDataBlock();
    return calculated(
        MakeENode<ENNode>(Location(), int64_t(block->assemblingAddress()), cvHEXADECIMAL, block));
  }
  // A reference that stayed symbolic: name plus offset.
  ExpressionPtr ref(const char* name, int64_t offset = 0) {
    cu.symtab->getSymbol(cu.wordMap.get(name));
    auto node = MakeENode<ESNode>(Location(), cu.wordMap.get(name), 0);
    node->setOffset(offset);
    return calculated(node);
  }

  SymbolPtr symbol(const char* name, ExpressionPtr value, SymbolBind bind) {
    SymbolPtr s = cu.symtab->getSymbol(cu.wordMap.get(name));
    if (value)
      s->setValue(std::move(value));
    s->setBind(bind);
    return s;
  }
  SymbolPtr label(const char* name, Section& s, SymbolBind bind = sbLOCAL) {
    SymbolPtr sym = symbol(name, here(s), bind);
    sym->setIsConstant(true);
    return sym;
  }
  // .comm name, size, align
  SymbolPtr commonSymbol(const char* name, int64_t size, int64_t align) {
    SymbolPtr s = symbol(
        name,
        calculated(MakeENode<ENNode>(Location(), align, cvDECIMAL, common->currentDataBlock())),
        sbGLOBAL);
    s->setType(SymbolType::stOBJECT);
    s->setSize(num(size));
    return s;
  }

  // What the pipeline does before the images: forming, and the section
  // symbols' values calculated.
  void form() {
    for (Symbol& s : *cu.symtab)
      if (s.value())
        s.value()->setIsCalculated(true);
    ASSERT_TRUE(cu.sectab->form(cu.messageList));
  }
  void fillImages() {
    cu.arch->fillSectionImageTable(cu.sectab.get(), cu.secImgtab.get(), cu.symtab.get(),
                                   cu.reltab.get(), cu.tuning);
  }
  std::vector<uint8_t> image(const Section& s) const {
    auto img = cu.secImgtab->get(s.name());
    if (!img)
      return {};
    return std::vector<uint8_t>(img->constData(), img->constData() + img->getDataSize());
  }

  CompilationUnitData cu;
  SectionPtr abs, common, text, data, bss;
};

// A scratch folder of its own per test, removed with the object.
class ScratchDir {
public:
  ScratchDir() {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    path_ = std::filesystem::path(testing::TempDir()) /
            (std::string("qxas_") + info->test_suite_name() + "_" + info->name());
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~ScratchDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
  std::filesystem::path path_;
};

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Standard output and standard error of a shell command.
inline std::string runCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe)
    return out;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0)
    out.append(chunk, n);
  pclose(pipe);
  return out;
}

// Reads back a 32-bit little-endian ELF file (the host order of the tests).
struct ElfReader {
  explicit ElfReader(const std::string& path) : bytes(readFile(path)) {
    if (bytes.size() >= sizeof eh)
      std::memcpy(&eh, bytes.data(), sizeof eh);
  }
  template <class T> T at(size_t offset) const {
    T value{};
    if (offset + sizeof(T) <= bytes.size())
      std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
  }
  Elf32_Shdr sh(size_t i) const { return at<Elf32_Shdr>(eh.e_shoff + i * sizeof(Elf32_Shdr)); }
  std::string cstr(size_t offset) const {
    std::string s;
    while (offset < bytes.size() && bytes[offset] != 0)
      s += char(bytes[offset++]);
    return s;
  }
  std::string name(size_t i) const { return cstr(sh(eh.e_shstrndx).sh_offset + sh(i).sh_name); }
  std::vector<std::string> headerNames() const {
    std::vector<std::string> names;
    for (size_t i = 0; i < eh.e_shnum; ++i)
      names.push_back(name(i));
    return names;
  }
  size_t index(const std::string& n) const {
    for (size_t i = 0; i < eh.e_shnum; ++i)
      if (name(i) == n)
        return i;
    return 0;
  }
  std::vector<uint8_t> contents(const std::string& n) const {
    const Elf32_Shdr h = sh(index(n));
    if (h.sh_offset + size_t(h.sh_size) > bytes.size())
      return {};
    return std::vector<uint8_t>(bytes.begin() + h.sh_offset,
                                bytes.begin() + h.sh_offset + h.sh_size);
  }
  std::vector<Elf32_Sym> symbols() const {
    const Elf32_Shdr h = sh(index(".symtab"));
    std::vector<Elf32_Sym> syms;
    for (size_t off = 0; off + sizeof(Elf32_Sym) <= h.sh_size; off += sizeof(Elf32_Sym))
      syms.push_back(at<Elf32_Sym>(h.sh_offset + off));
    return syms;
  }
  std::string symbolName(const Elf32_Sym& s) const {
    return cstr(sh(index(".strtab")).sh_offset + s.st_name);
  }
  // Index of the symbol of that name, 0 when absent.
  size_t symbolIndex(const std::string& n) const {
    const auto syms = symbols();
    for (size_t i = 1; i < syms.size(); ++i)
      if (symbolName(syms[i]) == n)
        return i;
    return 0;
  }
  std::vector<Elf32_Rel> relocations(const std::string& n) const {
    const Elf32_Shdr h = sh(index(n));
    std::vector<Elf32_Rel> rels;
    for (size_t off = 0; off + sizeof(Elf32_Rel) <= h.sh_size; off += sizeof(Elf32_Rel))
      rels.push_back(at<Elf32_Rel>(h.sh_offset + off));
    return rels;
  }

  std::vector<uint8_t> bytes;
  Elf32_Ehdr eh{};
};
