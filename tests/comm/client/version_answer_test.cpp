/*
 * Checks how the layout of a drive is read from its version answer or from a login text, and how
 * telegrams and replies of the login are built and read. Read takes the drive's binary answer and
 * refuses a bad address width itself. FromLoginData takes eight hexadecimal digits and judges just
 * their form, so CheckLayout has to follow before the layout is used.
 */
#include "comm/client/version_answer.h"

#include <gtest/gtest.h>

#include <string>

#include "comm/client/login_telegrams.h"
#include "comm/server/protocol_values.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/sim/drive_layout.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

TEST(VersionAnswerTest, ReadsTheFieldsOfTheAnswer) {
  sim::DriveLayout layout;
  layout.version = 0x41;
  layout.address_width = 4;
  layout.units_per_word = 1;
  layout.words = {1, 0x2A, 3, 4};
  layout.flash_base = 0xA2000000;
  const test::FakeVeskConnection connection;
  const TVersionAnswer answer =
      TVersionAnswer::Read(layout.VersionAnswer(), connection, "VeskService");
  // WordSize, MaxBufferSize and DeviceName were not set above; the values expected for them come
  // from the simulated drive.
  EXPECT_EQ(answer.Version, 0x41);
  EXPECT_EQ(answer.AddressWidth, 4);
  EXPECT_EQ(answer.WordSize, 2);
  EXPECT_EQ(answer.AddressUnitsPerWord, 1);
  EXPECT_EQ(answer.MaxBufferSize, 255);
  EXPECT_EQ(answer.Words[1], 0x2A);
  EXPECT_EQ(answer.FlashBaseAddr, 0xA2000000u);
  EXPECT_EQ(answer.DeviceName, "TAV Sim Drive");

  // An answer cut to 20 bytes has to be refused by its length before a field beyond the end is
  // read.
  const std::string whole = sim::DriveLayout().VersionAnswer();
  EXPECT_EQ(test::MessageOf([&] {
              TVersionAnswer::Read(whole.substr(0, 20), connection, "VeskService");
            }),
            "VeskService: a reply of 20 bytes is too short");
  layout.address_width = 7;
  EXPECT_EQ(test::MessageOf([&] {
              TVersionAnswer::Read(layout.VersionAnswer(), connection, "VeskService");
            }),
            "VeskService: address width 7 of the drive is out of range (1 to 4)");
}

TEST(VersionAnswerTest, LoginDataGiveTheLayoutInEightHexadecimalDigits) {
  // Two digits each, in order: address width 03, word size 02, units per word 01, buffer size FF.
  // The text holds no version and no flash base, which read as 0x20 and 0. Small and capital
  // digits may be mixed.
  const TVersionAnswer answer = TVersionAnswer::FromLoginData("030201fF", "VeskService");
  EXPECT_EQ(answer.Version, 0x20);
  EXPECT_EQ(answer.AddressWidth, 3);
  EXPECT_EQ(answer.WordSize, 2);
  EXPECT_EQ(answer.AddressUnitsPerWord, 1);
  EXPECT_EQ(answer.MaxBufferSize, 255);
  EXPECT_EQ(answer.FlashBaseAddr, 0u);
  // One digit too few and one too many, then three texts of the right length with a blank, an "0x"
  // prefix and a letter beyond F, which a lenient number parser might let pass.
  for (const char* text : {"030201F", "030201FF0", "0302 1FF", "0x0201FF", "03020G01"}) {
    EXPECT_EQ(test::MessageOf([&] { TVersionAnswer::FromLoginData(text, "VeskService"); }),
              std::string("VeskService: LoginData '") + text + "' is not eight hexadecimal digits");
  }
}

TEST(VersionAnswerTest, ALayoutThatCannotWorkIsRefusedNamingTheValue) {
  // Each refused text differs from the valid 030201FF in one byte, so the message can be traced to
  // a single value. The smallest buffer is 1 + 3 + 2 = 6 bytes; 5 is one short.
  const struct {
    const char* login_data;
    std::string message;
  } cases[] = {
      {"030201FF", "(no error)"},
      {"03020106", "(no error)"},  // code, three address bytes and one word
      {"03020105", "VeskService: a buffer size of 5 bytes leaves no room for a data word"},
      {"000201FF", "VeskService: address width 0 of the drive is out of range (1 to 4)"},
      {"050201FF", "VeskService: address width 5 of the drive is out of range (1 to 4)"},
      {"030001FF", "VeskService: word size 0 of the drive is out of range (1 to 4)"},
      {"030801FF", "VeskService: word size 8 of the drive is out of range (1 to 4)"},
      {"030200FF", "VeskService: 0 address units per word of the drive are out of range"},
  };
  for (const auto& c : cases) {
    const TVersionAnswer answer = TVersionAnswer::FromLoginData(c.login_data, "VeskService");
    EXPECT_EQ(test::MessageOf([&] { answer.CheckLayout("VeskService"); }), c.message);
  }
}

TEST(LoginTelegramsTest, TheFirmwareNameIsReadAtTheGenerationsAddress) {
  // The telegram is the code 30, the address with its low byte first, and the count 0x20, which is
  // 32 bytes. Version 0x31 with width 4 gives 48 07 00 A2, the address 0xA2000748. At version 0x20
  // the address 0x200748 needs three bytes, so widths 2 and 1 give an empty telegram.
  const struct {
    uint8_t version;
    uint8_t width;
    std::string telegram;
  } cases[] = {
      {0x20, 3, "30 48 07 20 20"},    {0x21, 4, "30 48 07 20 00 20"},
      {0x30, 3, "30 48 07 00 20"},    {0x31, 4, "30 48 07 00 A2 20"},
      {0x42, 3, "30 30 08 30 20"},    {0x20, 2, ""},
      {0x20, 1, ""},                  {0x02, 3, ""},
  };
  for (const auto& c : cases) {
    // The braces turn the uint8_t values into int, as a stream would print them as characters.
    EXPECT_EQ(test::Hex(FirmwareNameTelegram(c.version, c.width)), c.telegram)
        << int{c.version} << " " << int{c.width};
  }
}

TEST(LoginTelegramsTest, NamesAndPasswordsEndBeforeAZeroByteAndNeverReadPastTheReply) {
  // 6 + 10 + 16 = 32 bytes, a full name field: the blanks and FF bytes at its end are filling and
  // must be cut off, while a blank inside a name stays.
  const std::string name = "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF');
  // The first two bytes of a reply are skipped. The zero is added as a string of its own, since a
  // literal converted from a C string would end there.
  EXPECT_EQ(ReadFirmwareName("\x30" + std::string(1, '\0') + name), "FW-1.2");
  EXPECT_EQ(ReadFirmwareName(HexTextToBytes("30 00 41 20 42 00 43")), "A B");
  EXPECT_EQ(ReadFirmwareName(HexTextToBytes("30 00 20 FF")), "");
  EXPECT_EQ(ReadFirmwareName(HexTextToBytes("30 00")), "");
  EXPECT_EQ(ReadFirmwareName(HexTextToBytes("30")), "");
  // Of 40 characters the first 32 are taken, as many as the telegram asks for.
  EXPECT_EQ(ReadFirmwareName(std::string(2, '\0') + std::string(40, 'N')), std::string(32, 'N'));

  EXPECT_EQ(ReadPassword(HexTextToBytes("88 00 73 65 63 00 41")), "sec");
  // A password is cut at 16 characters, and unlike a name it keeps its blanks at the end, as the
  // next check shows.
  EXPECT_EQ(ReadPassword(std::string(2, '\0') + std::string(20, 'p')), std::string(16, 'p'));
  EXPECT_EQ(ReadPassword(HexTextToBytes("15 00 20 20")), "  ");
  EXPECT_EQ(ReadPassword(""), "");
}

}  // namespace
}  // namespace tav
