/*
 * Exercises serial ports without hardware: the mapping of port names to device paths, then
 * opening, settings, reception, sending and loss of the line. The port opens the slave side of a
 * pseudo-terminal under the name COM5 while the test writes and reads on the master side. Receive
 * handlers run on the port's own thread, so what they collect is shared under a lock and the tests
 * poll until it arrives. The path mapping outlives a single test, so whoever sets an entry has to
 * clear it again.
 */
#include "comm/ports/comm_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "comm/ports/serial_device_paths.h"
#include "runtime/tasks/thread_manager.h"
#include "runtime/exception.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/support/pump.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

// Without an entry of its own, COMn maps to /dev/ttyS(n-1), so COM10 gives ttyS9. Case does not
// matter, and a name that is not COM plus a number from 1 up gives an empty path.
TEST(SerialDevicePathTest, PortNamesMapToDevicePaths) {
  SetSerialDevicePath("COM3", "/dev/ttyUSB0");
  const struct {
    const char* name;
    const char* path;
  } cases[] = {
      {"COM1", "/dev/ttyS0"}, {"com8", "/dev/ttyS7"}, {"COM3", "/dev/ttyUSB0"},
      {"Com3", "/dev/ttyUSB0"}, {"COM10", "/dev/ttyS9"}, {"COM0", ""},
      {"COM", ""},            {"COM1x", ""},         {"LPT1", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SerialDevicePath(c.name), c.path) << c.name;
  // An empty path removes the entry, and the default for COM3 applies again.
  SetSerialDevicePath("COM3", "");
  EXPECT_EQ(SerialDevicePath("COM3"), "/dev/ttyS2");
}

// A port named "COM5" that leads to a pseudo-terminal; the test plays the drive on its master.
class CommPortTest : public ::testing::Test {
 protected:
  CommPortTest() {
    SetSerialDevicePath("COM5", line_.SlavePath());
    port_.SetPortName("COM5");
    port_.SetBaudRate(38400);
  }
  // Closing comes first because the handlers use lock_ and received_, which are destroyed before
  // port_. Many tests arrive here with the port already closed, so ClosePort must not throw then:
  // an exception leaving a destructor ends the program.
  ~CommPortTest() override {
    port_.ClosePort();
    SetSerialDevicePath("COM5", "");
  }

  void WriteLine(const std::string& bytes) {
    ASSERT_EQ(write(line_.Master(), bytes.data(), bytes.size()),
              static_cast<ssize_t>(bytes.size()));
  }
  // Returns a copy made under the lock, since the port thread may be appending at the same moment.
  std::string Received() {
    std::lock_guard guard(lock_);
    return received_;
  }
  // The master is switched to non-blocking so that a read with nothing there returns at once and
  // the wait can poll again. If the wait gives up, the bytes so far are returned and the caller's
  // comparison shows what is lacking.
  std::string ReadLine(size_t count) {
    fcntl(line_.Master(), F_SETFL, O_NONBLOCK);
    std::string bytes;
    test::WaitUntil([&] {
      char buffer[64];
      const size_t wanted = std::min(sizeof buffer, count - bytes.size());
      const ssize_t got = read(line_.Master(), buffer, wanted);
      if (got > 0) bytes.append(buffer, static_cast<size_t>(got));
      return bytes.size() >= count;
    });
    return bytes;
  }

  sim::PseudoTerminal line_;
  TThreadManager manager_{"CommPortManager"};
  TCommPort port_;
  std::mutex lock_;
  std::string received_;
};

TEST_F(CommPortTest, OpenFailuresGiveTheirTextsAndLeaveThePortClosed) {
  const char* const kBadSettings = "TRsPort.OpenPort: problem with port settings. Error Code: 22";
  const test::TTempFolder folder;
  folder.WriteFile("COM5.txt", "not a line");
  // Must outlive the table below, which keeps only the pointer from c_str().
  const std::string plain_file = folder.Path("COM5.txt");
  const struct {
    const char* name;
    const char* path;
    int32_t baud;
    uint8_t data_bits, parity;
    std::string message;
  } cases[] = {
      // A user who cannot open it learns which device and why.
      {"COM5", "/nonexistent/tty", 38400, 8, paNone,
       "Port COM5 could not be opened! COM5 (/nonexistent/tty): No such file or directory"},
      {"LPT1", nullptr, 38400, 8, paNone,
       "Port LPT1 could not be opened! LPT1: no device path is set for it"},
      // A path that leads to no serial port says what it leads to.
      {"COM5", "/dev/null", 38400, 8, paNone,
       "TRsPort.OpenPort: port type error: COM5 (/dev/null) is a device of another kind, not a "
       "serial port"},
      {"COM5", plain_file.c_str(), 38400, 8, paNone,
       "TRsPort.OpenPort: port type error: COM5 (" + plain_file +
           ") is a plain file, not a serial port"},
      {"COM5", nullptr, 12345, 8, paNone, kBadSettings},
      {"COM5", nullptr, 38400, 9, paNone, kBadSettings},
      {"COM5", nullptr, 38400, 8, 3, kBadSettings},
  };
  for (const auto& c : cases) {
    // A null path means the working pseudo-terminal, so in the last three cases only the setting
    // under test can make the opening fail.
    SetSerialDevicePath("COM5", c.path ? c.path : line_.SlavePath());
    port_.SetPortName(c.name);
    // All of these are set again on every pass because port_ keeps the bad value of the case
    // before.
    port_.SetBaudRate(c.baud);
    port_.SetDataBits(c.data_bits);
    port_.SetParity(c.parity);
    try {
      port_.OpenPort(manager_);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const Exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_FALSE(port_.IsOpen());
  }
}

TEST_F(CommPortTest, APortIsUsedByOneOwnerAtATime) {
  port_.OpenPort(manager_);
  EXPECT_THROW(
      {
        try {
          port_.OpenPort(manager_);
        } catch (const Exception& e) {
          EXPECT_STREQ(e.what(), "TCommPort.OpenPort: port COM5 is already open");
          // Passed on so that the surrounding EXPECT_THROW still sees the exception after its text
          // was checked.
          throw;
        }
      },
      Exception);
  TCommPort other;
  other.SetPortName("COM5");
  EXPECT_THROW(
      {
        try {
          other.OpenPort(manager_);
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), "Port COM5 could not be opened! COM5 (" + line_.SlavePath() +
                                     "): Device or resource busy");
          throw;
        }
      },
      Exception);
  port_.ClosePort();
  other.OpenPort(manager_);  // free again once closed
  EXPECT_TRUE(other.IsOpen());
}

TEST_F(CommPortTest, TheLineSettingsAreAppliedInRawModeAndRestoredAtClosing) {
  // A second descriptor on the same terminal, opened before the port takes the line, reads the
  // settings from outside. O_NOCTTY keeps the terminal from becoming the controlling one of the
  // test process.
  const int probe = open(line_.SlavePath().c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(probe, 0);
  termios before{};
  tcgetattr(probe, &before);
  const struct {
    int32_t baud;
    uint8_t data_bits, parity, stop_bits;
    speed_t speed;
    tcflag_t flags;
  } cases[] = {
      {38400, 8, paNone, sbOne, B38400, CS8},
      {9600, 7, paEven, sbTwo, B9600, CS7 | PARENB | CSTOPB},
      {115200, 8, paOdd, sbOne, B115200, CS8 | PARENB | PARODD},
  };
  for (const auto& c : cases) {
    port_.SetBaudRate(c.baud);
    port_.SetDataBits(c.data_bits);
    port_.SetParity(c.parity);
    port_.SetStopBits(c.stop_bits);
    port_.OpenPort(manager_);
    termios now{};
    tcgetattr(probe, &now);
    EXPECT_EQ(cfgetospeed(&now), c.speed);
    // A pseudo-terminal keeps the speed and the stop bits; it forces 8 bits without parity.
    EXPECT_EQ(now.c_cflag & CSTOPB, c.flags & CSTOPB);
    // ICANON would keep bytes back until a line end, ECHO would send them back to the drive, and
    // ISIG would turn 0x03 into a signal.
    EXPECT_EQ(now.c_lflag & (ICANON | ECHO | ISIG), 0u);
    // IXON would swallow 0x11 and 0x13 as flow control, and ICRNL would turn a received 0x0D into
    // 0x0A.
    EXPECT_EQ(now.c_iflag & (IXON | ICRNL), 0u);
    EXPECT_EQ(now.c_oflag & OPOST, 0u);
    port_.ClosePort();
    tcgetattr(probe, &now);
    EXPECT_EQ(cfgetospeed(&now), cfgetospeed(&before));
    EXPECT_EQ(now.c_cflag, before.c_cflag);
  }
  close(probe);
}

TEST_F(CommPortTest, TheHandlerGetsAtMostTheBytesItAskedFor) {
  std::vector<std::string> calls;
  port_.OnReceive = [&](const std::string& data, uint8_t& next, bool&) {
    std::lock_guard guard(lock_);
    calls.push_back(data);
    // The size already counts this call: the first asks for ten bytes, later ones for one. The
    // first call itself gets one byte, as nothing was asked for yet.
    next = calls.size() == 1 ? 10 : 1;
  };
  auto call_count = [&] {
    std::lock_guard guard(lock_);
    return calls.size();
  };
  port_.OpenPort(manager_);
  WriteLine("A");
  ASSERT_TRUE(test::WaitUntil([&] { return call_count() == 1; }));
  WriteLine("1234");
  // Without this wait "567890" could join "1234" in the same ten-byte read.
  ASSERT_TRUE(test::WaitUntil([&] { return call_count() == 2; }));
  WriteLine("567890");
  ASSERT_TRUE(test::WaitUntil([&] { return call_count() >= 3; }));
  // Closed first, because calls is read below without the lock.
  port_.ClosePort();
  EXPECT_EQ(calls[0], "A");
  EXPECT_EQ(calls[1], "1234");  // four were there of the ten asked for
  EXPECT_EQ(calls[2], "5");     // then one at a time again
}

TEST_F(CommPortTest, HoldLeavesTheBytesInTheLineUntilResumeReceive) {
  port_.OnReceive = [&](const std::string& data, uint8_t&, bool& hold) {
    std::lock_guard guard(lock_);
    received_ += data;
    // Only the first byte holds; after the resume the size is 2 and then 3, so "y" and "z" run
    // through.
    hold = received_.size() == 1;
  };
  port_.OpenPort(manager_);
  WriteLine("xyz");
  ASSERT_TRUE(test::WaitUntil([&] { return !Received().empty(); }));
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(Received(), "x");
  port_.ResumeReceive();
  ASSERT_TRUE(test::WaitUntil([&] { return Received() == "xyz"; }));
}

TEST_F(CommPortTest, AResumeWhileTheHandlerDecidesToHoldKeepsReceptionGoing) {
  port_.OnReceive = [&](const std::string& data, uint8_t&, bool& hold) {
    {
      // The inner block frees the lock before the handler calls back into the port.
      std::lock_guard guard(lock_);
      received_ += data;
    }
    // Each of the three calls asks to hold and resumes before it returns. If that early resume
    // were lost, reception would stop at "x".
    hold = true;
    port_.ResumeReceive();  // as a handler does that arms the next receive at once
  };
  port_.OpenPort(manager_);
  WriteLine("xyz");
  ASSERT_TRUE(test::WaitUntil([&] { return Received() == "xyz"; }));
}

TEST_F(CommPortTest, SendWritesTheBytesUnchanged) {
  port_.OpenPort(manager_);
  // The length is given because the bytes contain a zero, which would otherwise end the string
  // after five.
  const std::string bytes("\x0D\x0A\x11\x13\x03\x00\xA5", 7);
  port_.Send(bytes.substr(0, 3));
  port_.SendBuffer(reinterpret_cast<const uint8_t*>(bytes.data()) + 3, 4);
  EXPECT_EQ(ReadLine(7), bytes);
}

TEST_F(CommPortTest, SendOnALineThatIsGoneRaises) {
  port_.OpenPort(manager_);
  line_.Hangup();
  EXPECT_THROW(port_.Send("x"), Exception);
  try {
    port_.Send("x");
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "TRsPort.Send: an error occured!");
  }
  EXPECT_THROW(port_.ClosePort(), Exception);  // the line's settings cannot be restored
  EXPECT_FALSE(port_.IsOpen());
}

// The port thread finds the hang-up while it watches the line, a write while it holds; either way
// the line is reported once per opening, after what came before it was read.
TEST_F(CommPortTest, ALineThatGoesIsReportedOnceWhetherReadOrWritten) {
  for (const bool holding : {false, true}) {
    SCOPED_TRACE(holding ? "holding" : "reading");
    sim::PseudoTerminal line;
    SetSerialDevicePath("COM5", line.SlavePath());
    // Atomic because the report can come from the port thread or from the thread that calls Send.
    std::atomic<int> reports = 0;
    port_.OnLineGone = [&] { ++reports; };
    port_.OnReceive = [&](const std::string& data, uint8_t&, bool& hold) {
      std::lock_guard guard(lock_);
      received_ += data;
      hold = holding;
    };
    // Needs no lock, as the port is closed here; the bytes of the first pass would otherwise
    // satisfy the wait below at once.
    received_.clear();
    port_.OpenPort(manager_);
    // When holding, the handler gets just "a" and "b" stays in the line; when reading, both must
    // arrive before the report.
    ASSERT_EQ(write(line.Master(), "ab", 2), 2);
    ASSERT_TRUE(test::WaitUntil([&] { return !Received().empty(); }));
    line.Hangup();
    if (holding) {
      std::this_thread::sleep_for(50ms);
      EXPECT_EQ(reports, 0);  // nobody looked at the line yet
      EXPECT_THROW(port_.Send("x"), Exception);
    } else {
      ASSERT_TRUE(test::WaitUntil([&] { return reports > 0; }));
      EXPECT_EQ(Received(), "ab");
      EXPECT_THROW(port_.Send("x"), Exception);
    }
    // One more failing write before the count is checked shows that it adds no second report.
    EXPECT_THROW(port_.Send("x"), Exception);
    EXPECT_EQ(reports, 1);
    EXPECT_THROW(port_.ClosePort(), Exception);  // its settings cannot be restored
  }
}

}  // namespace
}  // namespace tav
