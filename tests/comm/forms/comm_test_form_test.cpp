/*
 * Operates a serial terminal window by its buttons and lists and compares its log with the bytes
 * that really pass over the line. The window opens "COM3", which is mapped to one side of a
 * pseudo-terminal, and the tests read and write the other side. Settings are chosen in the lists
 * first and the port is opened by a click; checksum settings may also change between sends.
 * Received bytes reach the log through the application's messages, so tests that wait for them run
 * the application until the log has the expected size.
 */
#include "comm/forms/comm_test_form.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "comm/ports/serial_device_paths.h"
#include "comm/serial/comm_port_manager.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/support/hex_text.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Lines = std::vector<std::string>;

// The terminal on "COM3", which leads to a pseudo-terminal whose other side the test reads and
// writes; no drive behind it.
class CommTestFormTest : public ::testing::Test {
 protected:
  // The path is mapped before a test can open the port. Place 2 of the port list is COM3, as the
  // log line "Port COM3 opened." confirms.
  CommTestFormTest() {
    application_.SetDialogs(&dialogs_);
    SetSerialDevicePath("COM3", line_.SlavePath());
    form_.PortNameCbo->SetItemIndex(2);
  }
  // The path mapping is not part of the fixture and would outlast it. The dialogs are taken from
  // the application here because dialogs_ is destroyed before application_.
  ~CommTestFormTest() override {
    SetSerialDevicePath("COM3", "");
    application_.SetDialogs(nullptr);
  }

  void Open() {
    form_.OpenBtn->Click();
    ASSERT_TRUE(form_.PortOpen());
  }
  // Sends the entry and gives what reached the other side, in hexadecimal.
  std::string Send(const std::string& entry, size_t expected) {
    form_.Edit1->SetText(entry);
    form_.SendBtn->Click();
    return test::Hex(ReadLine(expected));
  }
  // Reads count bytes from the other side, fewer when they do not come.
  std::string ReadLine(size_t count) {
    std::string bytes;
    // The deadline covers the whole read, while poll waits at most 100 ms so that the deadline is
    // looked at again. One read takes up to 512 bytes, so the result can be longer than count;
    // surplus bytes thus show up in the comparisons.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (bytes.size() < count && std::chrono::steady_clock::now() < until) {
      pollfd ready{line_.Master(), POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      char buffer[512];
      const ssize_t got = read(line_.Master(), buffer, sizeof buffer);
      if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
    }
    return bytes;
  }
  Lines Log() const {
    Lines lines;
    const TStrings& log = form_.Memo1->Lines();
    for (int i = 0; i < log.Count(); ++i) lines.push_back(log[i]);
    return lines;
  }
  // The text must be the list's own, including the blank that ends "CRC-CCITT " and "Even ".
  void Choose(TComboBox& list, const std::string& text) {
    list.SetItemIndex(list.Items().IndexOf(text));
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  sim::PseudoTerminal line_;
  TCommPortManager ports_;
  TCommTestForm form_{nullptr, ports_};
};

TEST_F(CommTestFormTest, AChecksumGoesBeforeTheLastByteAndIsLogged) {
  Choose(*form_.ChecksumTypeCbo, "CRC-CCITT ");
  Choose(*form_.StartValueCbo, "0xFFFF");
  Open();
  // The checksum covers 31 32, without the first and last byte. Its value 3DBA goes out low byte
  // first, as BA 3D, while the log gives the entry as typed and the value after it.
  EXPECT_EQ(Send("02 31 32 03", 6), "02 31 32 BA 3D 03");
  EXPECT_EQ(Log(), (Lines{"Port COM3 opened.", "Tx: 02 31 32 03 CRC: 0x3DBA"}));
}

TEST_F(CommTestFormTest, EachChecksumOverTheDigitsOneToNine) {
  // The sum of 31 to 39 is 1DD, sent as DD 01. The CRC results are likewise low byte first: start
  // value FFFF gives 29B1 and so B1 29.
  const struct {
    const char* type;
    const char* start;
    const char* sent;
  } cases[] = {
      {"Add", "0x0", "DD 01"},
      {"CRC-CCITT (OLD)", "0x0", "89 21"},
      {"CRC-CCITT (OLD)", "0xFFFF", "91 6F"},
      {"CRC-CCITT ", "0x0", "C3 31"},
      {"CRC-CCITT ", "0x1D0F", "CC E5"},
      {"CRC-CCITT ", "0xFFFF", "B1 29"},
  };
  Open();
  const std::string digits = "31 32 33 34 35 36 37 38 39";
  for (const auto& c : cases) {
    Choose(*form_.ChecksumTypeCbo, c.type);
    Choose(*form_.StartValueCbo, c.start);
    // The entry has 11 bytes, 00, nine digits and FF, and the checksum adds two.
    EXPECT_EQ(Send("00 " + digits + " FF", 13), "00 " + digits + " " + c.sent + " FF")
        << c.type << " " << c.start;
  }
  Choose(*form_.ChecksumTypeCbo, "None");
  EXPECT_EQ(Send("00 " + digits + " FF", 11), "00 " + digits + " FF");
  EXPECT_EQ(Log()[1], "Tx: 00 " + digits + " FF CRC: 0x1DD");
  EXPECT_EQ(Log().back(), "Tx: 00 " + digits + " FF");
}

TEST_F(CommTestFormTest, EntriesOfOneByteManyDigitsTooManyBytesOrNoDigit) {
  Open();
  Choose(*form_.ChecksumTypeCbo, "Add");
  Choose(*form_.StartValueCbo, "0x1D0F");
  // With a single byte there is nothing to sum, so the start value 1D0F itself goes out before the
  // 07. Below, the three digits "123" make one byte, of which the low part 23 is sent.
  EXPECT_EQ(Send("07", 3), "0F 1D 07");
  Choose(*form_.ChecksumTypeCbo, "None");
  EXPECT_EQ(Send("123", 1), "23");
  std::string many;
  for (int i = 0; i < 300; ++i) many += "5A ";
  form_.Edit1->SetText(many);
  form_.SendBtn->Click();
  EXPECT_EQ(ReadLine(255).size(), 255u);
  const size_t logged = Log().size();
  form_.Edit1->SetText("xyz");
  form_.SendBtn->Click();
  EXPECT_EQ(Log().size(), logged);
  // Nothing came before the next send's byte: neither a 256th byte nor one of "xyz".
  EXPECT_EQ(Send("01", 1), "01");
}

TEST_F(CommTestFormTest, TheLineSettingsReachThePort) {
  Choose(*form_.BaudRateCbo, "9600");
  Choose(*form_.StopBitsCbo, "2");
  Choose(*form_.ParityCbo, "Even ");
  Open();
  // A pseudo-terminal keeps the speed and the stop bits; it forces 8 bits without parity.
  const int probe = open(line_.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(probe, 0);
  termios settings{};
  EXPECT_EQ(tcgetattr(probe, &settings), 0);
  close(probe);
  EXPECT_EQ(cfgetospeed(&settings), static_cast<speed_t>(B9600));
  EXPECT_EQ(settings.c_cflag & CSTOPB, static_cast<tcflag_t>(CSTOPB));
}

TEST_F(CommTestFormTest, ReceivedBytesShowInOrderSplitAtTheSends) {
  Open();
  line_.Write("\x01");  // before any send
  application_.RunUntil([&] { return Log().size() == 2; });
  std::string first, second;
  for (int i = 0; i < 1000; ++i) first += static_cast<char>(i % 256);
  for (int i = 0; i < 1000; ++i) second += static_cast<char>((i * 7) % 256);
  for (size_t at = 0; at < first.size(); at += 100) line_.Write(first.substr(at, 100));
  // A log line has "Rx: ", four characters, and three for each byte. The early byte and the 1000
  // sent in pieces share one line, and all must have arrived before the send starts a new one.
  application_.RunUntil([&] { return Log()[1].size() == 4 + 3 * 1001; });
  EXPECT_EQ(Send("AA", 1), "AA");
  for (size_t at = 0; at < second.size(); at += 250) line_.Write(second.substr(at, 250));
  application_.RunUntil([&] { return Log().size() == 4 && Log()[3].size() == 4 + 3 * 1000; });
  EXPECT_EQ(Log()[0], "Port COM3 opened.");
  EXPECT_EQ(Log()[1], "Rx: " + test::Hex("\x01" + first) + " ");
  EXPECT_EQ(Log()[2], "Tx: AA");
  EXPECT_EQ(Log()[3], "Rx: " + test::Hex(second) + " ");
  form_.CloseBtn->Click();
  EXPECT_EQ(Log().back(), "Port COM3 closed.");
  EXPECT_FALSE(form_.SendBtn->Enabled());
  EXPECT_TRUE(form_.OpenBtn->Enabled());
}

TEST_F(CommTestFormTest, APortThatCannotBeOpenedIsNamedInABoxAndStaysClosed) {
  SetSerialDevicePath("COM3", "/nonexistent/tty");
  dialogs_.ExpectMessage("", mrOk);
  form_.OpenBtn->Click();
  EXPECT_FALSE(form_.PortOpen());
  EXPECT_TRUE(form_.OpenBtn->Enabled());
  EXPECT_FALSE(form_.SendBtn->Enabled());
  EXPECT_EQ(Log(), Lines{});
}

TEST_F(CommTestFormTest, TheInsertKeyTogglesTheLogBetweenReadOnlyAndEditable) {
  uint16_t key = VK_INSERT;
  form_.Memo1->OnKeyDown(*form_.Memo1, key, 0);
  EXPECT_FALSE(form_.Memo1->ReadOnly());
  form_.Memo1->OnKeyDown(*form_.Memo1, key, 0);
  EXPECT_TRUE(form_.Memo1->ReadOnly());
}

}  // namespace
}  // namespace tav
