/*
 * Drives a serial port driver over a pseudo-terminal: the test writes bytes on one side and checks
 * what the armed receive delivers on the other. A finished receive calls OnReceiveDone, which
 * records the stored bytes and the stop character in results_ under lock_, and the test body polls
 * that list through ResultCount. A typical test opens the driver, arms a receive, writes input,
 * waits for the result and only then reads it. The driver can be configured only while it is
 * closed, so the fixture sets the port name before a test opens it.
 */
#include "comm/serial/comm_driver.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "comm/ports/serial_device_paths.h"
#include "comm/serial/comm_port_manager.h"
#include "runtime/exception.h"
#include "tests/sim/pseudo_terminal.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// "COM6" leads to a pseudo-terminal whose other side the test writes.
class CommDriverTest : public ::testing::Test {
 protected:
  CommDriverTest() {
    SetSerialDevicePath("COM6", line_.SlavePath());
    driver_->SetPortName("COM6");
    driver_->OnReceiveDone = [this](TCommDriver& driver) {
      EXPECT_EQ(&driver, driver_.get());
      std::lock_guard guard(lock_);
      results_.push_back({driver.Received(), driver.StopChar()});
      // Runs with lock_ held, so the hook reads results_ directly; calling Results() from it would
      // lock the same non-recursive mutex twice.
      if (on_done_) on_done_();
    };
  }
  ~CommDriverTest() override {
    // The driver goes first because its handler uses lock_, results_ and on_done_, which are
    // declared after it and would otherwise be destroyed before it.
    driver_.reset();
    SetSerialDevicePath("COM6", "");
  }

  struct Result {
    std::string stored;
    uint8_t stop_char;
    bool operator==(const Result&) const = default;
  };
  // Returns a copy made under the lock, so a test can compare it while the handler may still
  // append.
  std::vector<Result> Results() {
    std::lock_guard guard(lock_);
    return results_;
  }
  bool ResultCount(size_t count) {
    return test::WaitUntil([&] { return Results().size() >= count; });
  }

  sim::PseudoTerminal line_;
  TCommPortManager manager_;
  std::unique_ptr<TCommDriver> driver_ = manager_.CreateCommDriver();
  std::mutex lock_;
  std::vector<Result> results_;
  std::function<void()> on_done_;
};

TEST_F(CommDriverTest, ReceivesEndAsArmedAndWhatIsLeftWaitsForTheNext) {
  TCharSet separators;
  separators.set(';').set('\n');
  const struct {
    const char* name;
    std::function<void(TCommDriver&)> arm;
    std::string input;
    Result result;
    std::string next;  // what a second receive of four bytes finds
  } cases[] = {
      {"end character", [](TCommDriver& d) { d.WaitForChar('\r', 100); }, "OK\r", {"OK", '\r'}, ""},
      {"count", [](TCommDriver& d) { d.WaitForCount(4); }, "ABCDEF", {"ABCD", 0}, "EF"},
      {"maximum before the end character", [](TCommDriver& d) { d.WaitForChar('\r', 3); },
       "ABCDE", {"ABC", 0}, "DE"},
      {"character set",
       [&](TCommDriver& d) { d.StartReceive(true, 100, smCharSet, separators, 0); }, "ab;cd",
       {"ab", ';'}, "cd"},
      {"count of nothing", [](TCommDriver& d) { d.WaitForCount(0); }, "", {"", 0}, ""},
  };
  driver_->Open();
  for (const auto& c : cases) {
    {
      // Cleared before arming, so that index 0 is this case's receive and index 1 the one that
      // fetches the rest.
      std::lock_guard guard(lock_);
      results_.clear();
    }
    c.arm(*driver_);
    line_.Write(c.input);
    ASSERT_TRUE(ResultCount(1)) << c.name;
    EXPECT_EQ(Results()[0], c.result) << c.name;
    EXPECT_EQ(driver_->StoredCount(), static_cast<int32_t>(c.result.stored.size())) << c.name;
    if (c.next.empty()) continue;
    // The rest was written before this receive is armed, as EF after ABCD, so it must end without
    // new input.
    driver_->WaitForCount(static_cast<int32_t>(c.next.size()));
    ASSERT_TRUE(ResultCount(2)) << c.name;
    EXPECT_EQ(Results()[1].stored, c.next) << c.name;
  }
}

TEST_F(CommDriverTest, AByteBeforeAnyReceiveWaitsForACountAndIsDroppedForAnEndCharacter) {
  driver_->Open();
  line_.Write("XY");
  // Makes sure the bytes came while no receive was armed; otherwise WaitForCount might be armed
  // before they arrive and the case would not be tested.
  ASSERT_TRUE(test::WaitUntil([&] { return driver_->BytePending(); }));
  driver_->WaitForCount(1);  // the pending byte alone ends it
  ASSERT_TRUE(ResultCount(1));
  EXPECT_EQ(Results()[0].stored, "X");
  driver_->WaitForCount(1);
  ASSERT_TRUE(ResultCount(2));
  EXPECT_EQ(Results()[1].stored, "Y");


  driver_->Close();
  driver_->Open();
  line_.Write("P");
  ASSERT_TRUE(test::WaitUntil([&] { return driver_->BytePending(); }));
  // Arming for an end character drops the pending P, so the result is "ok" and not "Pok".
  driver_->WaitForChar('\r', 10);
  line_.Write("ok\r");
  ASSERT_TRUE(ResultCount(3));
  EXPECT_EQ(Results()[2].stored, "ok");
}

TEST_F(CommDriverTest, ACancelledReceiveGivesWhatItStoredAndEndsWithoutTheHandler) {
  driver_->Open();
  driver_->WaitForChar('\r', 100);
  line_.Write("ab");
  // Both bytes must be stored before the cancel, or CancelReceive could return less than "ab".
  ASSERT_TRUE(test::WaitUntil([&] { return driver_->StoredCount() == 2; }));
  EXPECT_EQ(driver_->CancelReceive(), "ab");
  driver_->WaitForCount(2);
  line_.Write("cd");
  ASSERT_TRUE(ResultCount(1));
  EXPECT_EQ(Results()[0].stored, "cd");  // the cancelled receive told nobody
}

TEST_F(CommDriverTest, ACountWithoutStoringCountsTheBytesAndKeepsNone) {
  driver_->Open();
  // With false the bytes are counted but not kept: StoredCount gives 3 while the received text is
  // empty, and AB stays for the next receive.
  driver_->WaitForCount(3, false);
  line_.Write("xyzAB");
  ASSERT_TRUE(ResultCount(1));
  EXPECT_EQ(Results()[0].stored, "");
  EXPECT_EQ(driver_->StoredCount(), 3);
  driver_->WaitForCount(2);
  ASSERT_TRUE(ResultCount(2));
  EXPECT_EQ(Results()[1].stored, "AB");
}

TEST_F(CommDriverTest, AHandlerMayArmTheNextReceive) {
  on_done_ = [this] {
    // Only the first result arms another receive, so the second ends the chain. The text "two" was
    // sent in the same write and must survive until this receive is armed.
    if (results_.size() == 1) driver_->WaitForChar('\r', 100);
  };
  driver_->Open();
  driver_->WaitForChar('\r', 100);
  line_.Write("one\rtwo\r");
  ASSERT_TRUE(ResultCount(2));
  EXPECT_EQ(Results(), (std::vector<Result>{{"one", '\r'}, {"two", '\r'}}));
}

TEST_F(CommDriverTest, BytesGoOutUnchanged) {
  driver_->Open();
  // The length is given because the text begins with a zero byte. CR and LF are among the bytes
  // since a terminal's output processing can alter them.
  const std::string bytes("\x00\x0D\x0A\xFF", 4);
  driver_->Send(bytes);
  std::string got;
  ASSERT_TRUE(test::WaitUntil([&] {
    char buffer[16];
    const ssize_t n = read(line_.Master(), buffer, sizeof buffer);
    // A read may bring only some of the bytes or none, so the pieces are gathered until as many
    // have come as were sent.
    if (n > 0) got.append(buffer, static_cast<size_t>(n));
    return got.size() >= bytes.size();
  }));
  EXPECT_EQ(got, bytes);
}

TEST_F(CommDriverTest, TheLineIsConfiguredOnlyWhileClosed) {
  driver_->SetStopBits(sbTwo);
  EXPECT_EQ(driver_->GetStopBits(), sbTwo);
  // Put back to sbOne, so that the check after the loop can tell that the refused sbTwo changed
  // nothing.
  driver_->SetStopBits(sbOne);
  driver_->Open();
  const std::function<void()> setters[] = {
      [&] { driver_->SetPortName("COM7"); }, [&] { driver_->SetBaudRate(9600); },
      [&] { driver_->SetParity(1); },        [&] { driver_->SetDataBits(7); },
      [&] { driver_->SetStopBits(sbTwo); },
  };
  for (const auto& set : setters) {
    try {
      set();
      ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "TCommDriver: configuration not allowed when port is open");
    }
  }
  EXPECT_EQ(driver_->GetPortName(), "COM6");
  EXPECT_EQ(driver_->GetStopBits(), sbOne);
  EXPECT_THROW(driver_->StartReceive(true, 1, 4, TCharSet(), 0), Exception);
}

}  // namespace
}  // namespace tav
