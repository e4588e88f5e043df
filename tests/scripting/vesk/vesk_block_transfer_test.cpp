/*
 * Runs short scripts against a simulated drive and checks two things: the operand stack as text
 * and the exact telegrams the drive received. A test logs in, fills the drive's memory where it
 * needs to, runs its script through Run and takes the requests with Sent. Taking them empties the
 * record, so a second Sent covers just what came after the first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/scripting/vesk/vesk_script_fixture.h"
#include "tests/support/hex_text.h"

namespace tav {
namespace {

using Requests = std::vector<std::string>;

class VeskBlockTransferTest : public test::VeskScriptFixture {
 protected:
  static sim::DriveLayout Words(uint8_t word_size) {
    sim::DriveLayout layout;
    layout.word_size = word_size;
    layout.units_per_word = word_size;
    return layout;
  }
  // A script on the reader "r" and the writer "w" of the device "BOX1".
  static std::string OnBox(const std::string& body) {
    // Creating both objects sends nothing, so the request lists in the tests hold just what the
    // body causes.
    return "[B /r 'BOX1' BlockReader def /w 'BOX1' BlockWriter def " + body + " ]";
  }
};

// A value is two bytes with the low one first: 01 02 gives 0201h = 513, 03 04 gives 0403h = 1027
// and FF 7F gives 7FFFh = 32767.
TEST_F(VeskBlockTransferTest, AReadOfWordsReadsTwoBytesEachLowByteFirst) {
  LoginTo({});
  line_.drive.Memory().SetRam(0x1000, std::string("\x01\x02\x03\x04\xFF\x7F", 6));
  EXPECT_EQ(Run(OnBox("$1000 3 r.ReadBlock r.GetResult r.GetSize r.GetData")),
            "0 6 [A 513 1027 32767 ]");
  EXPECT_EQ(Sent(), Requests{"30 00 10 00 06"});
  // GetData starts at the first byte, and the pieces go on where it ended.
  EXPECT_EQ(Run(OnBox("$1000 6 r.Setup r.Execute r.GetSize r.GetData 2 r.GetHexData r.Reset "
                      "2 r.GetBinData '@01@02' eq 3 r.GetHexData 9 r.GetHexData r.GetData")),
            "6 [A 513 1027 32767 ] '' #1 '0304FF' '7F' [A 513 1027 32767 ]");
}

TEST_F(VeskBlockTransferTest, WordsOfOneByteLeaveAnOddByteOutOfTheValues) {
  LoginTo(Words(1));
  // The length 5 keeps the NUL from ending the string early. 0A FF gives FF0Ah = 65290 and 01 00
  // gives 1; the last 05 has no partner and shows up in the hex text alone.
  line_.drive.Memory().SetRam(0x1000, std::string("\x0A\xFF\x01\x00\x05", 5));
  EXPECT_EQ(Run(OnBox("$1000 5 r.Setup r.Execute r.GetData r.Reset 2 r.GetHexData 9 r.GetHexData")),
            "[A 65290 1 ] '0AFF' '010005'");
}

TEST_F(VeskBlockTransferTest, ReadsThatAreNoWholeWordsOrFailRaiseOrGiveNothing) {
  LoginTo(Words(4));
  EXPECT_EQ(Run(OnBox("$1000 3 r.ReadBlock")), "error: Runtime error: TBlockReader.Put: data word size error");
  EXPECT_EQ(Run(OnBox("$1000 -1 r.ReadBlock")),
            "error: Runtime error: BlockReader.ReadBlock: -1 is out of range 0..2147483647");
  EXPECT_TRUE(Sent().empty());
  line_.drive.SetSilent(true);
  // The clock must move on for the request to time out; the script then continues with result 178
  // and an empty array.
  EXPECT_EQ(Run(OnBox("$1000 4 r.ReadBlock r.GetResult r.GetData"), true), "178 [A ]");
}

TEST_F(VeskBlockTransferTest, FlashReadsUseTheirOwnCommand) {
  LoginTo({});
  EXPECT_EQ(Run("[B /r 'BOX1' FlashBlockReader def $81000 1 r.ReadFlashBlock r.GetData ]"),
            "[A 65535 ]");
  EXPECT_EQ(Sent(), Requests{"36 00 10 08 02"});
}

TEST_F(VeskBlockTransferTest, HexTextIsCheckedBeforeAnythingIsSent) {
  LoginTo({});
  EXPECT_EQ(Run(OnBox("$1000 false w.Put '0aff' w.PutHexData w.GetSize w.Execute w.GetResult")),
            "2 0");
  EXPECT_EQ(Sent(), Requests{"31 00 10 00 0A FF"});
  const struct {
    const char* body;
    const char* error;
  } cases[] = {
      {"'abc' w.PutHexData", "HexToBin: length of string must be a multiple of 2"},
      {"'zz' w.PutData", "'$zz' is not a valid integer value"},
      {"$1000 'zz00' true w.WriteBlock", "'$zz' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Run(OnBox(std::string("$1000 false w.Put ") + c.body)),
              std::string("error: Runtime error: ") + c.error)
        << c.body;
  }
  // The Sent above already took the request of the good write, so an empty list here means the bad
  // texts were refused before transmission.
  EXPECT_TRUE(Sent().empty());
}

TEST_F(VeskBlockTransferTest, LongDataGoAsRecordsAtAdvancingAddresses) {
  LoginTo({});
  std::string hex;
  for (int i = 0; i < 600; ++i) hex += "5A";
  EXPECT_EQ(Run(OnBox("$1000 false w.Put '" + hex + "' w.PutData w.GetSize w.Execute w.GetResult")),
            "600 0");
  // Each record: its address and its number of data bytes.
  std::vector<std::string> records;
  // A request is two hex digits a byte with blanks between, so (size + 1) / 3 is its byte count,
  // of which 4 are command and address. The addresses grow by the bytes already sent: 1000h + 250
  // = 10FAh, then + 250 = 11F4h for the last 100.
  for (const std::string& request : Sent())
    records.push_back(request.substr(0, 11) + " " + std::to_string((request.size() + 1) / 3 - 4));
  EXPECT_EQ(records, (Requests{"31 00 10 00 250", "31 FA 10 00 250", "31 F4 11 00 100"}));
}

TEST_F(VeskBlockTransferTest, WritesReachRamFlashAndTheEncipheredAreaUnchanged) {
  LoginTo({});
  // The flag true selects flash command 32h, where false gives 31h for RAM.
  EXPECT_EQ(Run(OnBox("$81000 '1234' true w.WriteBlock w.GetResult $2000 w.PutEnc "
                      "'@AB@CD' w.PutBinData w.Execute w.GetResult")),
            "0 0");
  EXPECT_EQ(Sent(), (Requests{"32 00 10 08 12 34", "37 00 20 00 AB CD"}));
  EXPECT_EQ(test::Hex(line_.drive.Memory().Flash(0x81000, 2)), "12 34");
}

}  // namespace
}  // namespace tav
