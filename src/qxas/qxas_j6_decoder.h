// Decoding of J6 command words, the inverse of the encoder over the same
// command and register tables: a word is taken apart into its command and
// operand fields, and printed back in the assembler's own syntax. A word
// decodes only when the encoder would write exactly that word for what was
// read, so the printed command assembles to the same bits.
#pragma once

#include "qxas_j6_architecture.h"

#include <cstdint>
#include <string>
#include <string_view>

class Command;

// One operand field as the command word holds it.
struct J6DecodedOperand {
  enum Kind : uint8_t {
    okNONE,           // no operand (F2 of getrg, F1 of the one-operand commands)
    okSWITCHBOARD,    // @n
    okDM_SWITCHBOARD, // [@n]
    okREGISTER,       // #REG
    okVALUE,          // a value word: bit 0 bracketed, bits 1..5 the base register
    okIMMEDIATE,      // the 6-bit constant of the shift-by-constant commands
  };
  Kind kind = okNONE;
  uint32_t field = 0;
};

struct J6DecodedCommand {
  const Command* command = nullptr;
  J6DecodedOperand operands[2]; // F1, F2
  // Value words after the command word, F1's before F2's: 0, 1 or 2.
  unsigned valueWords = 0;
  bool paragraphEnd = false;
};

class J6Decoder {
public:
  explicit J6Decoder(const J6Architecture& arch);

  // Takes `word` apart; false when no command encodes as `word`.
  bool decode(uint32_t word, J6DecodedCommand& out) const;

  // Appends the command as a source line writes it, without `complete`:
  // "load_l [#SP, 0x8]". `values` holds the text of each value word in order
  // (a number or a symbol with its addend), as many as valueWords.
  void print(const J6DecodedCommand& cmd, const std::string_view* values, std::string& out) const;

private:
  const J6Architecture& mArch;
  // Register names by number; empty where there is no register.
  std::string mRegisters[J6CommandWord::kFieldMask + 1];
};
