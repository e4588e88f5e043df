#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/vesk/basic_vesk_service.h"
#include "tests/device/vesk/vesk_service_fixture.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"

namespace tav::test {

// "BOX1" on "COM1" and "BOX2" on "COM2", GUEST logins each at a simulated drive:
// the RAM at 1000h holds the bytes 34 12 at the first, of 2-byte words, and 78 56 at the
// second, of 1-byte words.
class TwoDrivesFixture : public testing::Test, public VeskServiceFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Steps the scheduler until done holds, with time_out moving the clock on for a drive that
  // stays silent (so far that a request answered meanwhile may time out too).
  bool RunUntil(const std::function<bool()>& done, bool time_out = false);
  // The second drive's requests, in hexadecimal, since the last call.
  std::vector<std::string> SecondDriveRequests();

  sim::DriveModel second_drive_;
  sim::PtyTransport second_line_{second_drive_};
  TBasicVeskService* box1_ = nullptr;
  TBasicVeskService* box2_ = nullptr;

 private:
  size_t second_taken_ = 0;
};

}  // namespace tav::test
