/*
 * Turns a J6 command word into a command with two operand fields, and such a result back into
 * source text. decode() finds the command by the word's code and type bits, lets the command's tag
 * and the format bits settle what kind each field is, and then checks the reading by encoding it
 * again. print() works from that result plus the texts of the value words, which the caller
 * supplies because decode() sees the command word alone. Both use the register names copied at
 * construction.
 */
#include "qxas_j6_decoder.h"

#include "qx_helpers.h"
#include "qxas_instruction.h"

namespace {

using Operand = J6DecodedOperand;

// The encoder's view of a decoded field, to rebuild the word.
J6CommandWord::FieldKind encoderKind(Operand::Kind kind) {
  // Switchboard and register fields share one encoder kind: the command's tag, not the field's
  // bits, tells decode() which of the two it has.
  switch (kind) {
  case Operand::okSWITCHBOARD:
  case Operand::okREGISTER:
    return J6CommandWord::fkSWITCHBOARD_OR_REGISTER;
  case Operand::okDM_SWITCHBOARD:
    return J6CommandWord::fkDM_SWITCHBOARD;
  case Operand::okVALUE:
  case Operand::okIMMEDIATE:
    return J6CommandWord::fkVALUE;
  default:
    return J6CommandWord::fkNONE;
  }
}

} // namespace

// The architecture is kept by reference and asked again in decode(), so it must outlive the
// decoder.
J6Decoder::J6Decoder(const J6Architecture& arch) : mArch(arch) {
  for (uint32_t number = 0; number <= J6CommandWord::kFieldMask; ++number)
    if (const ArchRegister* reg = arch.getRegister(number))
      mRegisters[number] = reg->name()->text();
}

bool J6Decoder::decode(uint32_t word, J6DecodedCommand& out) const {
  using W = J6CommandWord;
  const Command* command =
      mArch.commandFor(word >> W::kCodeShift, (word >> W::kTypeShift) & (W::kTypeCount - 1));
  if (!command)
    return false;
  const uint32_t format = (word >> W::kFormatShift) & 3;
  const uint32_t f1 = (word >> W::kF1Shift) & W::kFieldMask;
  const uint32_t f2 = word & W::kFieldMask;

  J6DecodedCommand cmd;
  cmd.command = command;
  cmd.paragraphEnd = (word & W::kParagraphEnd) != 0;
  Operand& first = cmd.operands[0];
  Operand& second = cmd.operands[1];
  first.field = f1;
  second.field = f2;
  // Formats 0 to 2 after a switchboard reference or a register in F1.
  static const Operand::Kind kSecond[3] = {Operand::okSWITCHBOARD, Operand::okDM_SWITCHBOARD,
                                           Operand::okVALUE};
  // The fields the printed command makes the encoder write.
  uint32_t fields[2] = {f1, f2};
  switch (command->tag()) {
  case Instruction::CMD_ARG1:
    // The first field is always empty: the source has no operand for it.
    if (format == 3)
      return false;
    first.kind = Operand::okNONE;
    // kSecond has entries for formats 0 to 2 only, so format 3 must be turned away before this
    // look-up.
    second.kind = kSecond[format];
    fields[0] = 0;
    break;
  case Instruction::CMD_ARG2:
    first.kind = format == 3 ? Operand::okVALUE : Operand::okSWITCHBOARD;
    second.kind = format == 3 ? Operand::okVALUE : kSecond[format];
    break;
  case Instruction::CMD_SETMODRG:
    if (format == 3)
      return false;
    first.kind = Operand::okREGISTER;
    second.kind = kSecond[format];
    break;
  case Instruction::CMD_GETRG:
    first.kind = Operand::okREGISTER;
    second.kind = Operand::okNONE;
    // The rebuilt word then does not depend on the F2 that was read, so stray bits there make the
    // comparison below fail.
    fields[1] = 0;
    break;
  case Instruction::CMD_ARG_AND_IMM:
    first.kind = Operand::okSWITCHBOARD;
    second.kind = Operand::okIMMEDIATE;
    break;
  default:
    return false;
  }
  if (first.kind == Operand::okREGISTER && mRegisters[f1].empty())
    return false;

  W::FieldKind kinds[2] = {encoderKind(first.kind), encoderKind(second.kind)};
  if (command->tag() == Instruction::CMD_ARG1)
    kinds[0] = W::fkSWITCHBOARD_OR_REGISTER; // the empty field is switchboard distance 0
  // This also covers bits not looked at above, such as the format of getrg and of the commands
  // with a constant.
  if (W::make(*command, kinds, fields, cmd.paragraphEnd) != word)
    return false;
  cmd.valueWords = (first.kind == Operand::okVALUE) + (second.kind == Operand::okVALUE);
  // Assigned only here, so a failed decode leaves the caller's object as it was.
  out = cmd;
  return true;
}

void J6Decoder::print(const J6DecodedCommand& cmd, const std::string_view* values,
                      std::string& out) const {
  out += cmd.command->name()->text();
  // Becomes a comma only after a printed operand, so an empty F1 leaves no stray comma.
  const char* separator = " ";
  unsigned value = 0;
  for (const Operand& operand : cmd.operands) {
    if (operand.kind == Operand::okNONE)
      continue;
    out += separator;
    separator = ", ";
    switch (operand.kind) {
    case Operand::okSWITCHBOARD:
      out += '@';
      appendDecimal(out, operand.field);
      break;
    case Operand::okDM_SWITCHBOARD:
      out += "[@";
      appendDecimal(out, operand.field);
      out += ']';
      break;
    case Operand::okREGISTER:
      out += '#';
      out += mRegisters[operand.field];
      break;
    case Operand::okVALUE: {
      // Field 5 is binary 101: bracketed, base register 2, printed as [#NAME, value]. Field 0
      // prints the value alone, since base 0 means no base register.
      const bool bracketed = operand.field & 1;
      const uint32_t base = operand.field >> 1;
      if (bracketed)
        out += '[';
      if (base) {
        out += '#';
        out += mRegisters[base];
        out += ", ";
      }
      // Counts value operands, not fields: with a switchboard in F1 and a value in F2, F2 takes
      // values[0].
      out += values[value++];
      if (bracketed)
        out += ']';
      break;
    }
    case Operand::okIMMEDIATE:
      appendDecimal(out, operand.field);
      break;
    default:
      break;
    }
  }
}
