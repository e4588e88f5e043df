// Entries of the command table over the test drive's motion commands: the 64-byte image the
// drive keeps and the text block of the raw-data export.
#include "drive/command_table/command_table_entry.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "drive/control_panel/motion_cmd_catalogue.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

// Entries point into catalogue_, so it has to live as long as they do; as a fixture member it
// outlasts the locals of a test.
class CommandTableEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    catalogue_.LoadFromFile(std::string(test::kTestDataFolder) + "/program/MCData/MotionCmdList.csv",
                            [](int32_t) { return std::nullopt; });
  }

  // A defined entry of the command, its values from the front of values, the rest 0.
  TCommandTableEntry Entry(const TMotionCmd* command, const std::string& name,
                           std::vector<int64_t> values = {}, int32_t next = -1) const {
    // The command must not be null, since its parameter count is read below; a test therefore
    // passes a pair that the list contains.
    TCommandTableEntry entry;
    entry.EntryDefined = true;
    entry.Name = name;
    entry.MotionCmd = command;
    entry.NextSeqCmdID = next;
    // Fits the values to the command: one value for a command of two parameters gets a 0 behind
    // it, and surplus values are dropped. The index below then stays in range.
    values.resize(static_cast<size_t>(command->ParameterCount()));
    for (int32_t i = 0; i < command->ParameterCount(); ++i) {
      entry.ParValues.push_back({&command->Parameter(i), values[static_cast<size_t>(i)]});
    }
    return entry;
  }

  // The custom command with its raw IDs and parameter bytes.
  TCommandTableEntry Unknown(int32_t master, int32_t sub, const std::string& bytes,
                             const std::string& name) const {
    // Entry creates the value slots first, all 0; the bytes are decoded into them afterwards.
    TCommandTableEntry entry = Entry(catalogue_.CustomCommand(), name);
    entry.RawMasterID = master;
    entry.RawSubID = sub;
    entry.ReadParameterBytes(bytes);
    return entry;
  }

  // The data lines of an entry's block.
  static std::vector<std::string> DataLines(const TCommandTableEntry& entry) {
    std::vector<std::string> lines;
    const std::string block = entry.GetTextBlock(1);
    // 22 is the length of the marker, 20 characters and the line end, so start is the first
    // character after it.
    size_t start = block.find("@Value, @Description\r\n") + 22;
    // Each round takes the text up to the next CR LF and then skips those two characters. A last
    // piece without a line end is not returned.
    for (size_t end; (end = block.find("\r\n", start)) != std::string::npos; start = end + 2) {
      const std::string line = block.substr(start, end - start);
      if (line == "@EndData") break;
      lines.push_back(line);
    }
    return lines;
  }

  TMotionCmdCatalogue catalogue_;
};

// The offsets are 0 for the version ID, 2 for the next entry, 4 for the command header, 6 for the
// parameters, 38 for the name and 54 for the reserve: 6 + 32 + 16 + 10 gives 64.
TEST_F(CommandTableEntryTest, TheImageLaysOutHeaderParametersNameAndReserve) {
  const TCommandTableEntry entry =
      Entry(catalogue_.FindMotionCmd(2, 1), "Set UPID", {-2, 1}, 2);
  const std::string image = entry.GetImage();
  ASSERT_EQ(image.size(), 64u);
  // Words are stored low byte first: A701h, next entry 2, header 0210h from master 2 and sub 1,
  // then -2 in two bytes and 1 in four. The explicit length keeps the zero bytes in the expected
  // string.
  EXPECT_EQ(image.substr(0, 12), std::string("\x01\xA7\x02\x00\x10\x02\xFE\xFF\x01\x00\x00\x00", 12));
  EXPECT_EQ(image.substr(38, 16), std::string("Set UPID\0\0\0\0\0\0\0\0", 16));
  EXPECT_EQ(image.substr(54), std::string(10, '\xFF'));
}

TEST_F(CommandTableEntryTest, ParameterBytesReadBackByTheirTypes) {
  TCommandTableEntry entry = Entry(catalogue_.FindMotionCmd(2, 1), "", {-2, 0xFFFFFFF0});
  const std::string bytes = entry.ParameterBytes();
  ASSERT_EQ(bytes.size(), 32u);
  // Cleared so that the values checked below come from the bytes.
  entry.ParValues[0].Value = 0;
  entry.ParValues[1].Value = 0;
  entry.ReadParameterBytes(bytes);
  EXPECT_EQ(entry.ParValues[0].Value, -2);  // SINT16 sign-extended
  EXPECT_EQ(entry.ParValues[1].Value, 0xFFFFFFF0);  // UINT32 stays positive

  entry.ReadParameterBytes(std::string("\x34", 1));  // a short array: missing bytes are 0
  // The single byte 34h is the low half of the 16-bit value. The second value drops from FFFFFFF0h
  // to 0, so nothing is left over from the read before.
  EXPECT_EQ(entry.ParValues[0].Value, 0x34);
  EXPECT_EQ(entry.ParValues[1].Value, 0);
}

TEST_F(CommandTableEntryTest, TheBlocksOfThePresetTableMatchTheGoldenFile) {
  // Binary mode keeps the CR LF line ends as they are in the file, since the comparison covers
  // every byte. A file that cannot be opened gives an empty text and a mismatch.
  std::ifstream file(std::string(test::kTestDataFolder) + "/drive/cmdtab_block.txt",
                     std::ios::binary);
  const std::string golden{std::istreambuf_iterator<char>(file), {}};
  // The three blocks cover a command with values and a link, an unknown one with raw bytes, and
  // one with neither values nor a link.
  const std::string blocks =
      Entry(catalogue_.FindMotionCmd(1, 1), "Go Home", {1000, 2, 10, 10}, 2).GetTextBlock(1) +
      Unknown(0x12, 3, "\x34\x12", "Custom Move").GetTextBlock(2) +
      Entry(catalogue_.FindMotionCmd(3, 0), "Stop At The End Now!").GetTextBlock(3);
  EXPECT_EQ(blocks, golden);
}

TEST_F(CommandTableEntryTest, DataLinesOfTheEdgeCases) {
  const std::vector<std::string> unknown = DataLines(Unknown(0x12, 3, "\x34\x12", "Custom"));
  // Each line shows four bytes of the image, so 64 bytes make 16 lines.
  ASSERT_EQ(unknown.size(), 16u);
  // The high word FFFFh is the link -1, which the text calls None.
  EXPECT_EQ(unknown[0],
            "FFFFA701h, LowWord = Entry Version ID (fix A701h)/ HighWord = Sequenced Entry "
            "ID(None)");
  // The header comes from the raw IDs, 12h shifted left by 8 bits and 3 by 4, which gives 1230h.
  // The bytes 34 12 form the word 1234h above it.
  EXPECT_EQ(unknown[1],
            "12341230h, LowWord: Motion Cmd Header(123xh= Unknown Command)/ HighWord: Motion Cmd "
            "Par Byte 0..1");
  EXPECT_EQ(unknown[14], "FFFFFFFFh, Reserved for future use");
  EXPECT_EQ(unknown[15], "FFFFFFFFh, Reserved for future use");

  // A link of 7 puts 0007h into the high word, and the None note goes.
  const TCommandTableEntry linked = Entry(catalogue_.FindMotionCmd(3, 0), "", {}, 7);
  EXPECT_EQ(DataLines(linked)[0],
            "0007A701h, LowWord = Entry Version ID (fix A701h)/ HighWord = Sequenced Entry ID");
  const TCommandTableEntry long_name =
      Entry(catalogue_.FindMotionCmd(3, 0), "ABCDEFGHIJKLMNOPQRST");
  // Of the 20 letters the image keeps the first 16, A to P, with no closing zero, while the name
  // line of the text block has them all.
  EXPECT_EQ(long_name.GetImage().substr(38, 16), "ABCDEFGHIJKLMNOP");
  EXPECT_NE(long_name.GetTextBlock(1).find("@EntryName,ABCDEFGHIJKLMNOPQRST\r\n"),
            std::string::npos);
  EXPECT_EQ(DataLines(long_name)[13],
            "FFFF504Fh, LowWord: Entry Name Character 14..15/ HighWord: Reserved for future use");
}

TEST_F(CommandTableEntryTest, ValueTextsByDisplayModeAndAPlainNumberWithoutTheUnit) {
  const TCommandTableEntry move = Entry(catalogue_.FindMotionCmd(1, 1), "", {-1000, 2});
  const TCommandTableEntry write = Entry(catalogue_.FindMotionCmd(2, 1), "", {-2, 0x1F});
  const TCommandTableEntry read = Entry(catalogue_.FindMotionCmd(4, 2), "", {-2});
  EXPECT_EQ(move.GetParameterValueText(0, nullptr), "-1000");  // scaled, no unit service
  EXPECT_EQ(move.GetParameterValueText(1, nullptr), "2");
  EXPECT_EQ(write.GetParameterValueText(0, nullptr), "-2");
  EXPECT_EQ(write.GetParameterValueText(1, nullptr), "0000001Fh");
  // Here -2 takes four hex digits where the value above takes eight, so the width does not come
  // from the hex display alone.
  EXPECT_EQ(read.GetParameterValueText(0, nullptr), "FFFEh");
  EXPECT_EQ(read.GetParameterValueText(1, nullptr), "");
}

// The function is static and needs no catalogue, so this test has no fixture.
TEST(CommandTableEntryFormatTest, FormatByMode) {
  struct Case {
    const char* mode;
    int64_t value;
    const char* text;
  };
  // The mode HEX is matched in either case and shows the low 32 bits in eight digits: 1FFFFFFFFh
  // loses its top digit, and -1 becomes FFFFFFFFh. DEC keeps the sign, and SCALED is not cut to 32
  // bits, as 5000000000 shows.
  for (const Case& c : {Case{"HEX", -1, "FFFFFFFFh"}, Case{"hex", 0x1FFFFFFFF, "FFFFFFFFh"},
                        Case{"HEX", 0x1A, "0000001Ah"}, Case{"DEC", -1, "-1"},
                        Case{"SCALED", 5000000000, "5000000000"}}) {
    EXPECT_EQ(TCommandTableEntry::FormatByMode(c.mode, c.value), c.text) << c.mode << c.value;
  }
}

}  // namespace
}  // namespace tav
