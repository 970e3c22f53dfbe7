// The symbol directives seen through the tables they leave: bindings, types,
// sizes, successive definitions and where .lcomm and .comm put their objects.
#include "qxas_compilation_unit_data.h"
#include "qxas_handler.h"
#include "qxas_parser.h"
#include "temp_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// One run of the parser over a source text.
class SourceRun {
public:
  // The tables must be set up before the parser is built, because it works on them. Only parsing
  // happens here: no section is formed, so definitions still print relative to their blocks.
  explicit SourceRun(const std::string& source) {
    options.inputFileName = tmp.write("symbols.s", source);
    Handler().initCompilationUnitData(options, &cuData);
    Parser parser(options, &cuData);
    parser.parse();
  }

  // The whole text is returned, so comparing it with "" also proves that there were no warnings.
  std::string messages() const {
    std::ostringstream out;
    cuData.messageList.print(out);
    return out.str();
  }
  // A missing symbol fails the test but is then created, so that callers still get a valid
  // reference and the remaining checks can run.
  Symbol& symbol(const char* name) {
    SymbolPtr s = cuData.symtab->getExistingSymbol(cuData.wordMap.get(name));
    EXPECT_TRUE(s) << name;
    return s ? *s : *cuData.symtab->getSymbol(cuData.wordMap.get(name));
  }
  // Definition `index` printed, or "<none>".
  std::string definition(const char* name, uint64_t index) {
    // A null value means there is no such definition, which tests use to show that a directive was
    // refused.
    const Expression* e = symbol(name).value(index);
    return e ? e->asString() : "<none>";
  }
  std::string size(const char* name) {
    const Expression* e = symbol(name).size();
    return e ? e->asString() : "<none>";
  }
  // The alignment of the block a label-like definition points into.
  uint32_t blockAlign(const char* name) {
    // Without a definition that is a number the result is ~0u. This is no power of two, so it
    // can't match an expected alignment.
    const Expression* e = symbol(name).value();
    if (!e || !e->eNode()->isNumber())
      return ~0u;
    return static_cast<const ENNode&>(*e->eNode()).dataBlock()->align();
  }

  TempFiles tmp;
  Options options;
  CompilationUnitData cuData;
};

TEST(BindDirectives, LastBindingWinsExceptForSectionAndCommonSymbols) {
  // The binding may come before or after the label, as for "later" and "l". For "w" the second
  // directive replaces the first, while .text silently keeps its local binding.
  SourceRun run(".globl a, b\n"
                ".weak w\n"
                ".globl w\n"
                "l: .local l\n"
                ".local later\n"
                "later:\n"
                ".globl .text\n"
                ".comm c, 4\n"
                ".globl c\n");
  EXPECT_EQ(run.messages(), "");
  EXPECT_EQ(run.symbol("a").bind(), sbGLOBAL);
  EXPECT_EQ(run.symbol("b").bind(), sbGLOBAL);
  EXPECT_EQ(run.symbol("w").bind(), sbGLOBAL);
  EXPECT_EQ(run.symbol("l").bind(), sbLOCAL);
  EXPECT_EQ(run.symbol("later").bind(), sbLOCAL);
  EXPECT_EQ(run.symbol(".text").bind(), sbLOCAL);
  EXPECT_EQ(run.symbol(".text").type(), SymbolType::stSECTION);
  EXPECT_EQ(run.symbol("c").bind(), sbGLOBAL);
}

TEST(TypeAndSizeDirectives, SetTypeAndKeepSizeUnevaluated) {
  // "f" and "end" are not defined until the last line, so the size of "f" has to be kept as an
  // expression. The second .size of "g" replaces the first, and @notype takes back the type given
  // to "h".
  SourceRun run(".type f, @function\n"
                ".type g, STT_OBJECT\n"
                ".type h, @common\n"
                ".type h, @notype\n"
                ".size f, end-f\n"
                ".size g, 4\n"
                ".size g, 8\n"
                ".type bad, @nothing\n"
                "f: end:\n");
  EXPECT_EQ(run.symbol("f").type(), SymbolType::stFUNC);
  EXPECT_EQ(run.symbol("g").type(), SymbolType::stOBJECT);
  EXPECT_EQ(run.symbol("h").type(), SymbolType::stNONE);
  EXPECT_EQ(run.symbol("bad").type(), SymbolType::stNONE);
  EXPECT_EQ(run.size("f"), "end-f");
  EXPECT_EQ(run.size("g"), "8");
  // Only the failed lookup is reported; it interns no new word.
  EXPECT_EQ(run.messages(),
            run.options.inputFileName + ":8:12: error: unrecognized symbol type, got '@nothing'\n");
  EXPECT_FALSE(run.cuData.wordMap.exist("@nothing"));
}

TEST(SetDirectives, EachSetAddsADefinitionThatLaterReferencesSee) {
  // "x" gets three definitions, at indexes 0 to 2, and each stays available after the next one is
  // added.
  SourceRun run(".set x, 5\n"
                ".long x\n"
                ".set x, x+1\n"
                ".equ x, 7\n"
                ".set self, self+1\n"
                ".set z, (\n"
                ".equiv e, 3\n");
  EXPECT_EQ(run.definition("x", 0), "5");
  EXPECT_EQ(run.definition("x", 1), "x+1");
  EXPECT_EQ(run.definition("x", 2), "7");
  EXPECT_EQ(run.symbol("x").valueIndex(), 2u);
  // A symbol made by .set may be set again and so is not constant, unlike "e", which .equiv
  // defines.
  EXPECT_FALSE(run.symbol("x").isConstant());
  // x+1 refers to the definition current when it was parsed (the parser
  // keeps it as x with the offset 1).
  const Expression* second = run.symbol("x").value(1);
  // The node must be a symbol reference before the cast that follows.
  ASSERT_TRUE(second && second->eNode()->isSymbol());
  const auto& plus = static_cast<const ESNode&>(*second->eNode());
  EXPECT_EQ(plus.valueIndex(), 0u);
  EXPECT_EQ(plus.offset(), 1);
  // Without an earlier definition the operand refers to the slot it fills.
  const Expression* self = run.symbol("self").value(0);
  ASSERT_TRUE(self && self->eNode()->isSymbol());
  EXPECT_EQ(static_cast<const ESNode&>(*self->eNode()).valueIndex(), 0u);
  EXPECT_EQ(run.symbol("self").valueIndex(), 0u);
  // A syntax error leaves the symbol undefined.
  EXPECT_EQ(run.definition("z", 0), "<none>");
  EXPECT_TRUE(run.symbol("e").isConstant());
  EXPECT_EQ(run.definition("e", 0), "3");
}

TEST(LcommDirective, AllocatesAnAlignedObjectInBss) {
  // The .byte lines around the .lcomm lines show that these do not change the current section. The
  // negative size is refused and must leave no definition.
  SourceRun run(".byte 1\n"
                ".lcomm buf, 3\n"
                ".lcomm buf2, 16\n"
                ".lcomm bad, -1\n"
                ".byte 2\n");
  EXPECT_EQ(run.messages(), run.options.inputFileName + ":4:13: error: size (-1) out of range\n");
  Symbol& buf = run.symbol("buf");
  EXPECT_TRUE(buf.isConstant());
  EXPECT_EQ(buf.type(), SymbolType::stOBJECT);
  // .lcomm itself gives no binding.
  EXPECT_EQ(buf.bind(), sbNONE);
  EXPECT_EQ(run.size("buf"), "3");
  // The offset counts from the object's own block, not from the start of .bss.
  EXPECT_EQ(run.definition("buf", 0), "<.bss: 0x0>");
  EXPECT_EQ(run.blockAlign("buf"), 8u);
  EXPECT_EQ(run.blockAlign("buf2"), 8u);
  EXPECT_EQ(run.definition("bad", 0), "<none>");
  EXPECT_FALSE(run.symbol("bad").isConstant());
  // The current section stays .text, and .bss holds both objects.
  run.cuData.sectab->form();
  SectionPtr text = run.cuData.sectab->get(run.cuData.wordMap.get(".text"));
  SectionPtr bss = run.cuData.sectab->get(run.cuData.wordMap.get(".bss"));
  // Both .byte lines went here.
  EXPECT_EQ(text->size(), 2u);
  // "buf" takes 3 bytes, and aligning "buf2" to 8 adds 5 more before its 16.
  EXPECT_EQ(bss->size(), 8u + 16u);
}

TEST(CommDirective, GlobalCommonLocalOrWeakAllocated) {
  // The binding in force when .comm is reached decides where the object goes: "l" and "w" are
  // allocated in .bss, the others stay common.
  SourceRun run(".comm c, 4\n"
                ".comm c, 4\n"
                ".comm d, 4, 16\n"
                ".local l\n"
                ".comm l, 4, 16\n"
                ".weak w\n"
                ".comm w, 2\n"
                ".type t, @function\n"
                ".comm t, 1, 0\n");
  EXPECT_EQ(run.messages(), "");
  Symbol& c = run.symbol("c");
  EXPECT_TRUE(c.isConstant());
  EXPECT_EQ(c.bind(), sbGLOBAL);
  EXPECT_EQ(c.type(), SymbolType::stOBJECT);
  // The value of a common symbol is its alignment, not an address: 8 if none is given, 0x10 for
  // "d" and 0 for "t". Repeating the directive with the same size adds an equal definition without
  // a message.
  EXPECT_EQ(run.definition("c", 0), "<*COMMON*: 0x8>");
  EXPECT_EQ(run.definition("c", 1), "<*COMMON*: 0x8>");
  EXPECT_EQ(run.size("c"), "4");
  EXPECT_EQ(run.definition("d", 0), "<*COMMON*: 0x10>");
  EXPECT_EQ(run.definition("l", 0), "<.bss: 0x0>");
  EXPECT_EQ(run.blockAlign("l"), 16u);
  EXPECT_EQ(run.symbol("l").bind(), sbLOCAL);
  // Still 0x0 although "l" was allocated earlier, because each object begins a block of its own.
  EXPECT_EQ(run.definition("w", 0), "<.bss: 0x0>");
  EXPECT_EQ(run.symbol("w").bind(), sbWEAK);
  EXPECT_EQ(run.blockAlign("w"), 8u);
  // A type given before stays; alignment 0 is allowed.
  EXPECT_EQ(run.symbol("t").type(), SymbolType::stFUNC);
  EXPECT_EQ(run.definition("t", 0), "<*COMMON*: 0x0>");
}

TEST(CommDirective, RefusedDirectivesLeaveTheSymbolAlone) {
  SourceRun run("lab: .comm lab, 4\n"
                ".comm c, 4\n"
                ".comm c, 8\n"
                ".comm c, 4, 3\n");
  // "lab" is already a label, so .comm changes neither its value nor its size.
  EXPECT_EQ(run.definition("lab", 0), "<.text: 0x0>");
  EXPECT_EQ(run.size("lab"), "<none>");
  EXPECT_EQ(run.size("c"), "4");
  // The size stays, the second .comm adds its definition, the third none.
  EXPECT_EQ(run.symbol("c").valueIndex(), 1u);
  // The name of the temporary file is known only at run time, so the expected messages are built
  // from it.
  const std::string file = run.options.inputFileName;
  EXPECT_EQ(run.messages(), file + ":1:12: error: symbol 'lab' is already defined\n" + file +
                                ":3:7: warning: size of 'c' is already 4; not changing to 8\n" +
                                file + ":4:13: error: alignment not a power of 2\n");
}

} // namespace
