// Small enumerations shared across the assembler.
#pragma once

#include <cstdint>

// How a number is written, and whether it is a real (the 64-bit value then
// holds the bit pattern of an IEEE 754 double).
enum ConstantView : int8_t {
  cvBINARY = 0,
  cvOCTAL = 1,
  cvDECIMAL = 2,
  cvHEXADECIMAL = 3,
  cvLITERAL = 4,
  cvREAL = 5,
};

// Symbol and section types share enumerator names (stUNKNOWN, stCOMMON), so
// both are scoped: SymbolType::stFUNC, SectionType::stPROGBITS.
enum class SymbolType : int8_t {
  stUNKNOWN = 0, // failed keyword lookup; never stored in a symbol
  stNONE = 1,
  stFUNC = 2,
  stOBJECT = 3,
  stCOMMON = 4,
  stSECTION = 5,
};

enum SymbolBind : int8_t {
  sbNONE = 0,
  sbLOCAL = 1,
  sbGLOBAL = 2,
  sbWEAK = 3,
};

enum class SectionType : int8_t {
  stUNKNOWN = 0,
  stPROGBITS = 1,
  stNOBITS = 2,
  stNOTE = 3,
  stRELOCATION = 4, // only for byte images of relocation sections
  stABS = 5,
  stCOMMON = 6,
};

// A 16-bit set of section flags.
enum SectionFlag : uint16_t {
  sfN = 0,
  sfA = 1,  // allocated
  sfW = 2,  // writable
  sfE = 4,  // executable
  sfM = 8,  // mergeable, entity size in the section
  sfS = 16, // NUL-terminated strings
  sfI = 32, // info link of a relocation image
};

inline SectionFlag operator|(SectionFlag a, SectionFlag b) {
  return static_cast<SectionFlag>(static_cast<uint16_t>(a) | static_cast<uint16_t>(b));
}
inline SectionFlag operator&(SectionFlag a, SectionFlag b) {
  return static_cast<SectionFlag>(static_cast<uint16_t>(a) & static_cast<uint16_t>(b));
}
inline SectionFlag& operator|=(SectionFlag& a, SectionFlag b) { return a = a | b; }
inline SectionFlag& operator&=(SectionFlag& a, SectionFlag b) { return a = a & b; }
