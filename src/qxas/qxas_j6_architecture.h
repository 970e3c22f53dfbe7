// The target descriptor of the J6 processor of the Trellivax family: its ELF
// identity, its switchboard space, its command set and its registers. The
// directive and keyword tables are the shared ones of Architecture.
#pragma once

#include "qxas_architecture.h"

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

class J6Architecture : public Architecture {
public:
  // Sets the J6 identity and fills every table.
  explicit J6Architecture(WordMap* wordMap);
  ~J6Architecture() override;

  // How many of the most recent command results a switchboard reference
  // reaches: the largest allowed distance.
  uint32_t getSwitchboardSpace() const { return mSwitchboardSpace; }

protected:
  void initCommandTable() override;
  void initRegisterTable() override;

public:
  // Encodes the commands of blocks of a text section into its image.
  void fillTextBlocks(Section* sec, BlockRange blocks, SectionImage* secImg, Symtab* symtab,
                      Reltab* reltab) override;

private:
  uint32_t mSwitchboardSpace;
  // The word that ends a paragraph, looked up once: images are filled on
  // several threads, and a look-up may publish a word.
  WordPtr mComplete = nullptr;
};
