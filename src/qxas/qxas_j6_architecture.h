// The target descriptor of the J6 processor of the Trellivax family: its ELF
// identity, its switchboard space, its command set and its registers. The
// directive and keyword tables are the shared ones of Architecture.
#pragma once

#include "qx_helpers.h"
#include "qxas_architecture.h"
#include "qxas_j6_arch_command_argument.h"

#include <array>
#include <cstdint>

// Operand type of a command, selected by the mnemonic's suffix; bits 19..22
// of the command word.
enum J6CommandType : uint32_t {
  ctBYTE = 1,        // _b
  ctSHORT = 2,       // _s
  ctLONG = 4,        // _l
  ctQUAD = 8,        // _q
  ctFLOAT = 5,       // _f
  ctDOUBLE = 9,      // _d
  ctPACK_BYTE = 11,  // _pb
  ctPACK_SHORT = 10, // _ps
  ctPACK_LONG = 12,  // _pl
  ctPACK_FLOAT = 13, // _pf
};

// Operation code of a command; bits 25..31 of the command word. Two pairs
// share a value: integer divrem and real div are both 4, swr and mod both 119.
enum J6CommandCode : uint32_t {
  ccADD = 1,
  ccSUB = 2,
  ccMUL = 3,
  ccDIV = 4,
  ccDIVREM = 4,
  ccMAX = 5,
  ccMIN = 6,
  ccABS = 7,
  ccGE = 8,
  ccLT = 9,
  ccSQRT = 10,
  ccCMUL = 11,
  ccCIF = 12,
  ccCFI = 13,
  ccCFD = 14,
  ccCDF = 15,
  ccOF = 17,
  ccCR = 18,
  ccMULU = 19,
  ccDIVREMU = 20,
  ccMAXU = 21,
  ccMINU = 22,
  ccGEU = 24,
  ccLTU = 25,
  ccPATCH = 32,
  ccPACK = 33,
  ccAND = 34,
  ccOR = 35,
  ccXOR = 36,
  ccNOT = 37,
  ccCTZ = 38,
  ccCLZ = 39,
  ccST = 40,
  ccSF = 41,
  ccBC = 42,
  ccEXPBS = 43,
  ccEXPB = 44,
  ccPCKBS = 45,
  ccPCKB = 46,
  ccBSWAP = 47,
  ccANDNOT = 50,
  ccXORROL1 = 52,
  ccSLL = 80,
  ccSLR = 81,
  ccSAR = 82,
  ccROL = 83,
  ccROR = 84,
  ccSLLCN = 88,
  ccSLRCN = 89,
  ccSARCN = 90,
  ccROLCN = 91,
  ccRORCN = 92,
  ccSETRG = 96,
  ccSETJELSE = 97,
  ccSETJT = 98,
  ccSETJF = 99,
  ccGETRG = 100,
  ccCMAC = 101,
  ccMAC = 102,
  ccMODRG = 103,
  ccSETJCNT = 104,
  ccMACU = 110,
  ccLOAD = 112,
  ccLOADU = 113,
  ccSRD = 115,
  ccTAS = 117,
  ccWR = 118,
  ccMOD = 119,
  ccSWR = 119,
  ccDLOAD = 120,
  ccDLOADU = 121,
  ccMOVE = 124,
  ccDTAS = 125,
  ccDWR = 126,
  ccDMOD = 127,
};

class Command;

// The fields of a command word, shared by the encoder and the decoder:
// operation code in bits 25..31, argument format in 23..24, operand type in
// 19..22, the paragraph end in bit 18, bits 12..17 always 0, the operand
// fields F1 in 6..11 and F2 in 0..5.
struct J6CommandWord {
  static constexpr unsigned kCodeShift = 25;
  static constexpr unsigned kFormatShift = 23;
  static constexpr unsigned kTypeShift = 19;
  static constexpr uint32_t kParagraphEnd = uint32_t(1) << 18;
  static constexpr uint32_t kUnusedBits = uint32_t(0x3F) << 12;
  static constexpr unsigned kF1Shift = 6;
  static constexpr uint32_t kFieldMask = 0x3F;
  static constexpr uint32_t kCodeCount = 128;
  static constexpr uint32_t kTypeCount = 16;

  // What an operand field holds, for the argument format.
  enum FieldKind { fkNONE, fkSWITCHBOARD_OR_REGISTER, fkDM_SWITCHBOARD, fkVALUE };
  // The kind of an argument written in `view` (a J6CommandArgumentView).
  static FieldKind fieldKind(int8_t view);
  // The argument format from what F1 and F2 hold. A bracketed switchboard
  // reference as F1, or as F2 after a value, is an internal fault.
  static uint32_t argumentFormat(FieldKind f1, FieldKind f2);
  // The whole word of `command` with these fields; the format bits stay 0
  // for the register read and the immediate forms.
  static uint32_t make(const Command& command, const FieldKind kinds[2], const uint32_t fields[2],
                       bool paragraphEnd);
};

// Inline: the encoder makes one word per command.
inline J6CommandWord::FieldKind J6CommandWord::fieldKind(int8_t view) {
  switch (view) {
  case cavDIRECT_SWITCHBOARD:
  case cavREGISTER:
    return fkSWITCHBOARD_OR_REGISTER;
  case cavDM_SWITCHBOARD:
    return fkDM_SWITCHBOARD;
  case cavDIRECT_EXP:
  case cavDM_EXP:
  case cavDIRECT_REGISTER_EXP:
  case cavDM_REGISTER_EXP:
    return fkVALUE;
  default:
    return fkNONE;
  }
}

inline uint32_t J6CommandWord::argumentFormat(FieldKind f1, FieldKind f2) {
  if (f1 == fkSWITCHBOARD_OR_REGISTER) {
    if (f2 == fkSWITCHBOARD_OR_REGISTER)
      return 0;
    if (f2 == fkDM_SWITCHBOARD)
      return 1;
    return 2;
  }
  QX_ASSERT(f1 != fkDM_SWITCHBOARD, "j6 arch parser error: command argument (F1)");
  QX_ASSERT(f2 != fkDM_SWITCHBOARD, "j6 arch parser error: command argument (F2)");
  return 3;
}

inline uint32_t J6CommandWord::make(const Command& command, const FieldKind kinds[2],
                                    const uint32_t fields[2], bool paragraphEnd) {
  uint32_t word = (command.code() << kCodeShift) | (command.type() << kTypeShift) |
                  (fields[0] << kF1Shift) | fields[1];
  const Instruction::Tag tag = command.tag();
  if (tag != Instruction::CMD_GETRG && tag != Instruction::CMD_ARG_AND_IMM)
    word |= argumentFormat(kinds[0], kinds[1]) << kFormatShift;
  if (paragraphEnd)
    word |= kParagraphEnd;
  return word;
}

class J6Architecture : public Architecture {
public:
  // Sets the J6 identity and fills every table.
  explicit J6Architecture(WordMap* wordMap);
  ~J6Architecture() override;

  // How many of the most recent command results a switchboard reference
  // reaches: the largest allowed distance.
  uint32_t getSwitchboardSpace() const { return mSwitchboardSpace; }

  // The command whose word carries this operation code and operand type, or
  // null. Where two mnemonics share both (mod_q and swr_q), the first of the
  // command table.
  const Command* commandFor(uint32_t code, uint32_t type) const {
    return code < J6CommandWord::kCodeCount && type < J6CommandWord::kTypeCount
               ? mByEncoding[code * J6CommandWord::kTypeCount + type]
               : nullptr;
  }

protected:
  void initCommandTable() override;
  void initRegisterTable() override;

public:
  // Encodes the commands of blocks of a text section into its image.
  void fillTextBlocks(Section* sec, BlockRange blocks, SectionImage* secImg, Symtab* symtab,
                      Reltab* reltab) override;

private:
  uint32_t mSwitchboardSpace;
  // The command table indexed by code and type, for commandFor().
  std::array<const Command*, J6CommandWord::kCodeCount * J6CommandWord::kTypeCount> mByEncoding{};
  // The word that ends a paragraph, looked up once: images are filled on
  // several threads, and a look-up may publish a word.
  WordPtr mComplete = nullptr;
};
