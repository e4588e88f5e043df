#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/comm/server_vesk_connection.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/support/debug_capture.h"
#include "tests/support/hex_text.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"
#include "tools/loader/loader_plugin.h"

namespace tav::test {

// Loader plug-ins on "COM1" of the real server, whose drive simulator has the default layout:
// word size 2, two address units per word, telegrams of 255 bytes.
class PluginFixture : public ::testing::Test {
 protected:
  PluginFixture() {
    connection_.address_units_per_word = 2;
    EXPECT_EQ(connection_.Open("COM1"), "OK\t0");
  }

  void Open(TLoaderPlugin& plugin) {
    plugin.Open([this] { ++callbacks_; });
  }

  // Hands over a record and steps the main scheduler until the plug-in is idle again.
  void Put(TLoaderPlugin& plugin, uint32_t address, std::string& record, bool last = false) {
    if (!plugin.IsOpen()) Open(plugin);
    plugin.PutData(address, record.data(), static_cast<uint32_t>(record.size()), last);
    WaitIdle(plugin);
  }

  void Close(TLoaderPlugin& plugin, bool abort) {
    plugin.Close(abort);
    WaitIdle(plugin);
  }

  void WaitIdle(TLoaderPlugin& plugin) {
    ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [&] { return !plugin.IsBusy(); }, 10000));
  }

  // The block writes' codes and addresses and the number of their bytes.
  std::vector<std::string> Writes() const {
    std::vector<std::string> heads;
    for (const std::string& request : line_.drive.Requests()) {
      if (request[0] < 0x31 || request[0] > 0x37) continue;
      heads.push_back(test::Hex(request.substr(0, 4)) + " +" + std::to_string(request.size() - 4));
    }
    return heads;
  }

  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  test::SimulatedDriveLine line_;
  test::ServerVeskConnection connection_;
  int callbacks_ = 0;
};

}  // namespace tav::test
