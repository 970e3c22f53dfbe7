/*
 * Fills the J6 command and register tables from static rows and encodes parsed commands into
 * section bytes. The constructor's init() reaches initCommandTable() and initRegisterTable(), and
 * the former also builds the index by code and type that commandFor() reads. fillTextBlocks() then
 * packs each command and its operands into one word through J6CommandWord::make() and writes the
 * words of its value operands, with any relocations, right behind it. Distances and register
 * numbers enter their six-bit fields unmasked, so range errors have to be caught before encoding.
 */
#include "qxas_j6_architecture.h"

#include "qx_helpers.h"
#include "qxas_arch_command.h"
#include "qxas_data.h"
#include "qxas_expression_calculator.h"
#include "qxas_instruction.h"
#include "qxas_j6_arch_command_argument.h"
#include "qxas_section.h"
#include "qxas_section_image.h"

#include <cassert>
#include <iterator>
#include <string>

namespace {

// Mnemonic suffixes and the operand types they select.
const struct {
  const char* suffix;
  J6CommandType type;
} kSuffixes[] = {
    {"_b", ctBYTE},       {"_s", ctSHORT},       {"_l", ctLONG},       {"_q", ctQUAD},
    {"_f", ctFLOAT},      {"_d", ctDOUBLE},      {"_pb", ctPACK_BYTE}, {"_ps", ctPACK_SHORT},
    {"_pl", ctPACK_LONG}, {"_pf", ctPACK_FLOAT},
};

// Scans the ten rows for an exact match, underscore included. A suffix used in kCommands needs a
// row here first: an unknown one stops a debug build, while with asserts disabled the command is
// quietly given the byte type.
J6CommandType suffixType(const std::string& suffix) {
  for (const auto& row : kSuffixes)
    if (suffix == row.suffix)
      return row.type;
  assert(false && "unknown j6 command suffix");
  return ctBYTE;
}

// One row per base name. Every mnemonic is the base followed by one of its
// suffixes; all forms of a base share its code, argument syntax (tag) and
// whether later commands may refer to its result.
struct J6CommandRow {
  const char* base;
  // Has to stay below J6CommandWord::kCodeCount (128), since it fills seven bits of the word and
  // indexes mByEncoding. Two bases may share a code when their suffixes differ: divrem and div are
  // both 4, but one takes _l and the other _f and _d.
  J6CommandCode code;
  // The encoder depends on this too: CMD_GETRG and CMD_ARG_AND_IMM leave the format bits 0, and
  // CMD_ARG_AND_IMM puts its value into F2 instead of a word of its own.
  Instruction::Tag tag;
  bool result;
  // The splitting loop in initCommandTable() looks for one space at a time, so a doubled space
  // would yield an empty suffix that suffixType() does not know.
  const char* suffixes; // separated by single spaces
};

// Row order matters where code and type coincide: mod_q and swr_q both encode as 119 with type 8,
// and commandFor() returns mod_q because its row comes first.
const J6CommandRow kCommands[] = {
    {"load", ccLOAD, Instruction::CMD_ARG1, true, "_b _s _l _q"},
    {"loadu", ccLOADU, Instruction::CMD_ARG1, true, "_b _s _l _q _ps _pl"},
    {"srd", ccSRD, Instruction::CMD_ARG2, false, "_q"},
    {"dload", ccDLOAD, Instruction::CMD_ARG1, true, "_b _s _l _q"},
    {"dloadu", ccDLOADU, Instruction::CMD_ARG1, true, "_b _s _l _q _ps _pl"},
    {"tas", ccTAS, Instruction::CMD_ARG2, true, "_b _s _l _q _ps _pl"},
    {"dtas", ccDTAS, Instruction::CMD_ARG2, true, "_b _s _l _q _ps _pl"},
    {"wr", ccWR, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"dwr", ccDWR, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"mod", ccMOD, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"dmod", ccDMOD, Instruction::CMD_ARG2, false, "_b _s _l _q _ps _pl"},
    {"move", ccMOVE, Instruction::CMD_ARG2, false, "_q"},
    {"swr", ccSWR, Instruction::CMD_ARG2, false, "_q"},
    {"getrg", ccGETRG, Instruction::CMD_GETRG, true, "_b _s _l _q"},
    {"setrg", ccSETRG, Instruction::CMD_SETMODRG, false, "_q"},
    {"modrg", ccMODRG, Instruction::CMD_SETMODRG, false, "_l"},
    {"setjt", ccSETJT, Instruction::CMD_ARG2, false, "_l"},
    {"setjf", ccSETJF, Instruction::CMD_ARG2, false, "_l"},
    {"setjelse", ccSETJELSE, Instruction::CMD_ARG1, false, "_l"},
    {"setjcnt", ccSETJCNT, Instruction::CMD_SETMODRG, false, "_l"},
    {"add", ccADD, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"of", ccOF, Instruction::CMD_ARG2, true, "_q"},
    {"cr", ccCR, Instruction::CMD_ARG2, true, "_q"},
    {"sub", ccSUB, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"max", ccMAX, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"maxu", ccMAXU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"min", ccMIN, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"minu", ccMINU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"abs", ccABS, Instruction::CMD_ARG1, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"mul", ccMUL, Instruction::CMD_ARG2, true, "_l _pb _ps _pl _f _d _pf"},
    {"mulu", ccMULU, Instruction::CMD_ARG2, true, "_l _pb _ps _pl"},
    {"mac", ccMAC, Instruction::CMD_ARG2, false, "_l _pb _ps _pl _f _d _pf"},
    {"macu", ccMACU, Instruction::CMD_ARG2, false, "_l _pb _ps _pl"},
    {"divrem", ccDIVREM, Instruction::CMD_ARG2, true, "_l"},
    {"divremu", ccDIVREMU, Instruction::CMD_ARG2, true, "_l"},
    {"ge", ccGE, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"lt", ccLT, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl _f _d _pf"},
    {"geu", ccGEU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"ltu", ccLTU, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"patch", ccPATCH, Instruction::CMD_ARG2, true, "_q"},
    {"pack", ccPACK, Instruction::CMD_ARG2, true, "_q"},
    {"and", ccAND, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"or", ccOR, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"xor", ccXOR, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"not", ccNOT, Instruction::CMD_ARG1, true, "_b _s _l _q"},
    {"andnot", ccANDNOT, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"xorrol1", ccXORROL1, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"ctz", ccCTZ, Instruction::CMD_ARG1, true, "_l _q"},
    {"clz", ccCLZ, Instruction::CMD_ARG1, true, "_l _q"},
    {"sll", ccSLL, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"slr", ccSLR, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"sar", ccSAR, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"rol", ccROL, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"ror", ccROR, Instruction::CMD_ARG2, true, "_b _s _l _q _pb _ps _pl"},
    {"sllcn", ccSLLCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"slrcn", ccSLRCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"sarcn", ccSARCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"rolcn", ccROLCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"rorcn", ccRORCN, Instruction::CMD_ARG_AND_IMM, true, "_b _s _l _q"},
    {"st", ccST, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"sf", ccSF, Instruction::CMD_ARG2, true, "_b _s _l _q"},
    {"bc", ccBC, Instruction::CMD_ARG1, true, "_l _q"},
    {"expbs", ccEXPBS, Instruction::CMD_ARG2, true, "_l"},
    {"expb", ccEXPB, Instruction::CMD_ARG2, true, "_l"},
    {"pckbs", ccPCKBS, Instruction::CMD_ARG2, true, "_q"},
    {"pckb", ccPCKB, Instruction::CMD_ARG2, true, "_q"},
    {"bswap", ccBSWAP, Instruction::CMD_ARG1, true, "_b _s _l _q _pb _ps _pl"},
    {"cmul", ccCMUL, Instruction::CMD_ARG2, true, "_pf"},
    {"cmac", ccCMAC, Instruction::CMD_ARG2, false, "_pf"},
    {"div", ccDIV, Instruction::CMD_ARG2, true, "_f _d"},
    {"sqrt", ccSQRT, Instruction::CMD_ARG1, true, "_f _d"},
    {"cif", ccCIF, Instruction::CMD_ARG1, true, "_f"},
    {"cfi", ccCFI, Instruction::CMD_ARG1, true, "_f"},
    {"cfd", ccCFD, Instruction::CMD_ARG1, true, "_f"},
    {"cdf", ccCDF, Instruction::CMD_ARG1, true, "_d"},
};

// Registers 0..6 by name; 7..31 are GPR0..GPR24.
const char* const kNamedRegisters[] = {"PSW", "RETA", "NXTP", "BP", "SP", "RETV", "AOR"};
// Numbers 0 to 31 need five bits, which is what a value operand's field leaves for the base
// register beside its bracket bit.
const uint32_t kRegisterCount = 32;

} // namespace

// The space of 63 is also the largest distance that a six-bit operand field can hold, so it cannot
// grow without a change to the command word.
J6Architecture::J6Architecture(WordMap* wordMap) : Architecture(wordMap), mSwitchboardSpace(63) {
  mCode = 0x8200;
  mName = "Trellivax J6";
  mEncoding = eLITTLE_ENDIAN;
  mFlags = 0;
  // Last, so that the table operations reach the J6 overrides.
  init();
  mComplete = wordMap->get("complete");
}

J6Architecture::~J6Architecture() = default;

void J6Architecture::initCommandTable() {
  // The base class fills its own entries first; the J6 mnemonics are added to them.
  Architecture::initCommandTable();
  for (const J6CommandRow& row : kCommands) {
    const std::string base = row.base;
    const std::string suffixes = row.suffixes;
    // Cuts the list at its spaces. For "_l _q", begin 0 and end 2 give "_l"; begin then moves to
    // 3, no further space is found, end becomes 5 and gives "_q"; begin 6 lies past the end and
    // stops the loop.
    for (size_t begin = 0; begin < suffixes.size();) {
      size_t end = suffixes.find(' ', begin);
      if (end == std::string::npos)
        end = suffixes.size();
      const std::string suffix = suffixes.substr(begin, end - begin);
      const std::string mnemonic = base + suffix;
      const J6CommandType type = suffixType(suffix);
      addCommand(mnemonic, row.tag, CommandAttributes(row.code, type, row.result));
      // A reference into the table, so the assignment below fills the entry itself. add_l, with
      // code 1 and type 4, lands in slot 1 * 16 + 4 = 20.
      const Command*& slot = mByEncoding[row.code * J6CommandWord::kTypeCount + type];
      // An occupied slot is left alone, so the first mnemonic of a shared encoding wins. The
      // look-up has to follow addCommand(), which registers the mnemonic.
      if (!slot)
        slot = static_cast<const Command*>(getInstruction(mWordMap->get(mnemonic)));
      begin = end + 1;
    }
  }
}

void J6Architecture::initRegisterTable() {
  // Counted from the array, so a name added there shifts the number of every GPR register, because
  // the second loop starts where the names end.
  const uint32_t named = sizeof(kNamedRegisters) / sizeof(kNamedRegisters[0]);
  for (uint32_t number = 0; number < named; ++number)
    addRegister(kNamedRegisters[number], number);
  for (uint32_t number = named; number < kRegisterCount; ++number)
    addRegister("GPR" + std::to_string(number - named), number);
}

namespace {

// A value operand's field: bit 0 says bracketed, bits 1-5 the base register.
uint32_t valueField(int8_t view, uint32_t baseRegister) {
  // With base register 8 the direct form gives 16 and the bracketed form 17. The base must not
  // exceed 31: 2 * 31 + 1 = 63 just fills the six bits, and a larger one would spill into the
  // neighbouring bits of the word. Base 0 gives the same fields as the forms without a register.
  switch (view) {
  case cavDIRECT_EXP:
    return 0;
  case cavDM_EXP:
    return 1;
  case cavDIRECT_REGISTER_EXP:
    return 2 * baseRegister;
  default:
    return 2 * baseRegister + 1;
  }
}

// The word of a value or integer argument (the J6 parser makes every
// argument of a J6 run): the calculated value's low 4 bytes, or the
// integer's, as the reduced number would give them.
uint32_t valueWord(const ArchCommandArgument& argument, const Symtab* symtab) {
  // The kind alone selects the cast; the asserts confirm the class in debug builds only. A
  // negative integer keeps its two's complement form, so -8 becomes 0xFFFFFFF8.
  if (argument.kind() == ArchCommandArgument::akINTEGER) {
    assert(dynamic_cast<const J6ArchCommandIntegerArgument*>(&argument));
    return static_cast<uint32_t>(TruncateToSignificantBytes(
        static_cast<const J6ArchCommandIntegerArgument&>(argument).value(), 4));
  }
  assert(dynamic_cast<const J6ArchCommandVArgument*>(&argument));
  return static_cast<uint32_t>(
      AdjustValue(static_cast<const J6ArchCommandVArgument&>(argument).expr(), 4, symtab));
}

// The base register of a value or integer argument (0 for views 4 and 5).
uint32_t baseRegisterOf(const ArchCommandArgument& argument) {
  // Anything that is not akINTEGER is taken for a J6ArchCommandVArgument, so callers may pass only
  // the two value kinds.
  return argument.kind() == ArchCommandArgument::akINTEGER
             ? static_cast<const J6ArchCommandIntegerArgument&>(argument).number()
             : static_cast<const J6ArchCommandVArgument&>(argument).number();
}

} // namespace

void J6Architecture::fillTextBlocks(Section* sec, BlockRange blocks, SectionImage* secImg,
                                    Symtab* symtab, Reltab* reltab) {
  const WordPtr complete = mComplete;
  for (auto next = blocks.first; next != blocks.last; ++next) {
    const DataBlock& block = *next;
    // Padding goes in before the block's first item, because the relocation offsets below are read
    // from the image position.
    skipSectionBytesForAlignment(&block, secImg);
    for (const DataPtr& item : block) {
      if (item->kind() != dkCOMMAND) {
        // Data directives in a text section land as they do in data sections.
        fillDataItem(sec, *item, secImg, symtab, reltab);
        continue;
      }
      const CommandData& commands = static_cast<const CommandData&>(*item);
      // An explicit iterator, because the body looks one command ahead and may step over it.
      for (auto it = commands.begin(); it != commands.end(); ++it) {
        const ArchCommand& cmd = **it;
        if (cmd.name() == complete)
          continue; // consumed by the command before it, or an empty paragraph's
        const Command* command = cmd.command();
        // A command that does not carry its table entry is looked up by mnemonic. The kind is
        // checked before the downcast, since the instruction table is not limited to commands.
        if (!command) {
          const Instruction* instruction = getInstruction(cmd.name());
          QX_ASSERT(instruction && instruction->kind() == Instruction::ikCOMMAND,
                    "unknown j6 command");
          command = static_cast<const Command*>(instruction);
        }
        const bool immediateForm = command->tag() == Instruction::CMD_ARG_AND_IMM;

        using FieldKind = J6CommandWord::FieldKind;
        // An operand that is not given leaves its kind at fkNONE and its field at 0.
        // argumentFormat() treats fkNONE in F2 like a value, so a switchboard reference alone gets
        // format 2.
        FieldKind kinds[2] = {J6CommandWord::fkNONE, J6CommandWord::fkNONE};
        uint32_t fields[2] = {0, 0};
        // The arguments that add a value word, of either value kind.
        const ArchCommandArgument* values[2] = {nullptr, nullptr};
        // Counts the operands and indexes all three arrays: the first operand goes to F1, the
        // second to F2.
        int placed = 0;
        // Once a value has been placed, only another value may follow; no argument format
        // describes a value in F1 with a reference or register in F2.
        bool valuePlaced = false;
        for (const ArchCommandArgumentPtr& argument : cmd) {
          QX_ASSERT(placed < 2, "invalid paragraph command argument: too many arguments");
          const int8_t view = argument->view();
          switch (argument->kind()) {
          case ArchCommandArgument::akREF:
            QX_ASSERT(!valuePlaced, "invalid paragraph command argument after a value");
            // The distance back to the marked command: command 9 referring to command 4 stores 5.
            fields[placed] =
                cmd.index() - static_cast<const ArchCommandRefArgument&>(*argument).ref()->index();
            break;
          case ArchCommandArgument::akNUMBER:
            QX_ASSERT(!valuePlaced, "invalid paragraph command argument after a value");
            // A distance or a register number. Both direct views map to the same field kind, so
            // the format bits do not tell them apart.
            fields[placed] = static_cast<const ArchCommandNumberArgument&>(*argument).number();
            break;
          case ArchCommandArgument::akVALUE:
          case ArchCommandArgument::akINTEGER:
            if (immediateForm) {
              QX_ASSERT(placed == 1 && view == cavDIRECT_EXP,
                        "invalid paragraph command argument: immediate");
              // The value itself sits in F2, cut to its low six bits: 70 is stored as 6. The entry
              // in values stays null, so neither a value word nor a relocation follows.
              fields[placed] = valueWord(*argument, symtab) & J6CommandWord::kFieldMask;
            } else {
              // The field holds only the bracket bit and the base register; the value is
              // remembered here and written after the command word.
              fields[placed] = valueField(view, baseRegisterOf(*argument));
              values[placed] = argument.get();
            }
            valuePlaced = true;
            break;
          default:
            QX_ASSERT(false, "invalid paragraph command argument");
            break;
          }
          kinds[placed] = J6CommandWord::fieldKind(view);
          ++placed;
        }

        // A "complete" right behind the command becomes the paragraph-end bit of its word and is
        // stepped over. Only the same item is searched, so a "complete" cut off from its command
        // would be skipped without setting the bit. This iterator hides the block iterator of the
        // same name until the command loop ends.
        auto next = std::next(it);
        const bool paragraphEnd = next != commands.end() && (*next)->name() == complete;
        if (paragraphEnd)
          it = next;

        *secImg << J6CommandWord::make(*command, kinds, fields, paragraphEnd);
        // Goes through the operands in field order, so the word for F1 comes before the one for
        // F2.
        for (const ArchCommandArgument* argument : values) {
          if (!argument)
            continue;
          // Taken before the value is written, because the relocation has to point at the start of
          // that word.
          const uint32_t offset = static_cast<uint32_t>(secImg->tellp());
          *secImg << valueWord(*argument, symtab);
          // An integer is absolute: it takes no relocation.
          if (argument->kind() == ArchCommandArgument::akVALUE) {
            const auto* value = static_cast<const J6ArchCommandVArgument*>(argument);
            // The size of 4 has to agree with the 4 bytes to which valueWord() reduces the same
            // expression.
            addRelocationEntry(sec, offset, value->expr(), 4, symtab, reltab);
          }
        }
      }
    }
    // Runs once per block, after all its items are in the image; next is the block iterator again
    // here.
    blockFilled(*next);
  }
}
