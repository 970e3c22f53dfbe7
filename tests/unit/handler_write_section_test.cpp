// The raw hexadecimal listings of section images.
#include "run_fixture.h"

#include "qxas_handler.h"
#include "qxas_section_image.h"

#include <sstream>

namespace {

struct ListingCase {
  std::vector<uint8_t> bytes;
  const char* text;
};

// Eight bytes make sixteen digits. The newline comes after a line's eighth real byte, so sixteen
// bytes end in a newline, while nine bytes give one full line and then "FF" padded with zeros and
// no newline.
TEST(WriteSection, EightBytesToALinePaddedLastLine) {
  const ListingCase cases[] = {
      {{}, ""},
      {{0x01, 0xAB, 0x10}, "01AB100000000000"},
      {{0, 1, 2, 3, 4, 5, 6, 7, 0xFF}, "0001020304050607\nFF00000000000000"},
      {{0xDE, 0xAD, 0xBE, 0xEF, 0, 0, 0, 1, 0xCA, 0xFE, 0xBA, 0xBE, 0x0F, 0xF0, 0x7E, 0xE7},
       "DEADBEEF00000001\nCAFEBABE0FF07EE7\n"},
  };
  ScratchDir dir;
  WordMap words;
  for (const ListingCase& c : cases) {
    // A new unit for each case keeps the error count below from carrying over.
    CompilationUnitData cu;
    SectionImage image(words.get(".data"), SectionType::stPROGBITS, sfA | sfW, eLITTLE_ENDIAN,
                       c.bytes.size());
    // In the empty case data() may be null, passed with a size of 0.
    image.addRawData(c.bytes.data(), c.bytes.size());
    // Every case writes to the same path, so a listing must replace the previous one and not
    // append to it.
    const std::string path = dir.file("tcom.idm.txt");
    Handler::writeSection(image, path, &cu);
    const std::vector<uint8_t> written = readFile(path);
    EXPECT_EQ(std::string(written.begin(), written.end()), c.text) << c.bytes.size() << " bytes";
    EXPECT_EQ(cu.messageList.errorCount(), 0);
  }
}

// The listing covers the image's whole storage, written or not, as stored.
TEST(WriteSection, WholeStorageInStorageOrder) {
  ScratchDir dir;
  WordMap words;
  CompilationUnitData cu;
  SectionImage image(words.get(".text"), SectionType::stPROGBITS, sfA | sfE, eBIG_ENDIAN, 4);
  // Big-endian order stores 12 then 34. The two unwritten bytes of the image and the four bytes of
  // line padding all print as 00.
  image << uint16_t(0x1234);
  Handler::writeSection(image, dir.file("tcom.ipm.txt"), &cu);
  const std::vector<uint8_t> written = readFile(dir.file("tcom.ipm.txt"));
  EXPECT_EQ(std::string(written.begin(), written.end()), "1234000000000000");
}

TEST(WriteSection, FileThatCannotBeOpenedIsAnError) {
  ScratchDir dir;
  WordMap words;
  CompilationUnitData cu;
  // The expected message has no source position, so it starts with the tool's name, which must be
  // registered before the message is printed.
  registerToolName();
  SectionImage image(words.get(".data"), SectionType::stPROGBITS, sfA | sfW, 3);
  const std::string path = dir.file("");
  Handler::writeSection(image, path, &cu);
  EXPECT_EQ(cu.messageList.errorCount(), 1);
  std::ostringstream out;
  cu.messageList.print(out);
  EXPECT_EQ(out.str(), "qx-as-j6: error: failed to open file '" + path + "' for writing\n");
}

} // namespace
