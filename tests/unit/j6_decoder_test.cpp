#include "qx_word_map.h"
#include "qxas_instruction.h"
#include "qxas_j6_architecture.h"
#include "qxas_j6_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

struct DecoderFixture {
  WordMap words;
  J6Architecture arch{&words};
  J6Decoder decoder{arch};

  // The printed command with every value word shown as "v0", "v1".
  std::string text(uint32_t word, J6DecodedCommand* out = nullptr) {
    J6DecodedCommand cmd;
    if (!decoder.decode(word, cmd))
      return "<none>";
    const std::string_view values[2] = {"v0", "v1"};
    std::string line;
    decoder.print(cmd, values, line);
    if (cmd.paragraphEnd)
      line += " / complete";
    if (out)
      *out = cmd;
    return line;
  }
};

struct Case {
  uint32_t word;
  const char* text;
  unsigned valueWords;
};

class Decoding : public testing::TestWithParam<Case> {};

// The words of the encoder's worked examples read back as the source that
// made them, and each form of each argument syntax reads back in the form
// that encodes to the same word.
TEST_P(Decoding, PrintsTheSourceOfTheWord) {
  DecoderFixture f;
  J6DecodedCommand cmd;
  EXPECT_EQ(f.text(GetParam().word, &cmd), GetParam().text);
  EXPECT_EQ(cmd.valueWords, GetParam().valueWords);
}

INSTANTIATE_TEST_SUITE_P(
    Worked, Decoding,
    testing::Values(Case{0x02200042, "add_l @1, @2", 0}, Case{0x0F240000, "abs_l v0 / complete", 1},
                    Case{0xB02000C5, "sllcn_l @3, 5", 0}, Case{0xE1200009, "load_l [#SP, v0]", 1},
                    Case{0xECA00042, "wr_l @1, [@2]", 0}, Case{0x03A00000, "add_l v0, v1", 2},
                    Case{0xC0400101, "setrg_q #SP, @1", 0}, Case{0xC8200100, "getrg_l #SP", 0}));

INSTANTIATE_TEST_SUITE_P(
    Forms, Decoding,
    testing::Values(Case{0x0EA0003F, "abs_l [@63]", 0},      // one operand, bracketed
                    Case{0x0F200001, "abs_l [v0]", 1},       // a bracketed value
                    Case{0x0F20003E, "abs_l #GPR24, v0", 1}, // base register 31
                    Case{0x03A00C81, "add_l #GPR18, v0, [v1]", 2},
                    Case{0x02A0007F, "add_l @1, [@63]", 0},
                    Case{0xC1400001, "setrg_q #PSW, [v0]", 1}, // register 0 as an operand
                    Case{0xB024007F, "sllcn_l @1, 63 / complete", 0},
                    // mod_q and swr_q share code and type: the first row wins.
                    Case{0xEE400042, "mod_q @1, @2", 0}));

// Words the encoder never writes decode to nothing: printed as a command
// they would assemble to another word.
TEST(Decoding, RefusesWordsNoSourceMakes) {
  DecoderFixture f;
  const struct {
    uint32_t word;
    const char* why;
  } refused[] = {
      {0x00000000, "operation code 0 (complete writes no word)"},
      {0x02180000, "a type the command has no suffix for (add, type 3)"},
      {0x02201042, "a bit of 12..17 set"},
      {0x0E2000C2, "a first field in a one-operand command"},
      {0x0FA00000, "format 3 in a one-operand command"},
      {0xC8200101, "a second field in getrg"},
      {0xC8A00100, "a format in getrg"},
      {0xB0A000C5, "a format in sllcn"},
      {0xC1C00101, "format 3 in setrg"},
      {0xC0400801, "register 32 in setrg"},
  };
  for (const auto& r : refused)
    EXPECT_EQ(f.text(r.word), "<none>") << r.why;
}

// Every command of the table is found by its code and type, and the index
// holds nothing else.
TEST(Decoding, IndexHoldsEveryCommandOnce) {
  DecoderFixture f;
  size_t found = 0;
  for (uint32_t code = 0; code < J6CommandWord::kCodeCount; ++code)
    for (uint32_t type = 0; type < J6CommandWord::kTypeCount; ++type)
      if (const Command* cmd = f.arch.commandFor(code, type)) {
        ++found;
        EXPECT_EQ(cmd->code(), code) << cmd->name()->text();
        EXPECT_EQ(cmd->type(), type) << cmd->name()->text();
        EXPECT_EQ(f.arch.getInstruction(cmd->name()), cmd);
      }
  // 309 mnemonics, of which mod_q and swr_q share a word.
  EXPECT_EQ(found, 308u);
  EXPECT_EQ(f.arch.commandFor(0, 0), nullptr); // complete
}

} // namespace
