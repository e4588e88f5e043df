// The configurator service of an offline device: a configuration file stands for the drive, so
// edits only refresh the window and no request reaches a drive.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "device/devices/device.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "tests/edition/zeb_service_fixture.h"

namespace tav {
namespace {

class ZebOfflineTest : public test::ZebServiceFixture {
 protected:
  TZebConfiguratorService& OpenOffline() {
    TDevice& device = OpenDrive("ZebDriveOffline", DataPath("edition/zeb_offline.tvk"));
    EXPECT_TRUE(DriveStarted());
    device_ = &device;
    TZebConfiguratorService& zeb = Zeb(device);
    window_.Connect(zeb.Provider());
    EXPECT_TRUE(Settle(device));
    return zeb;
  }
  // The error and warning lines of the debug log of the configurator and of the variables: a
  // variable batch of a device that is not online would warn of its dropped marks.
  std::vector<std::string> Complaints() const {
    std::vector<std::string> lines;
    for (const char* prefix : {"[0002] ***ERROR: ", "[0001] ***WARNING: "}) {
      for (const std::string& line : LinesOf(prefix)) {
        if (line.find("Zeb") != std::string::npos || line.find("Variable") != std::string::npos) {
          lines.push_back(line);
        }
      }
    }
    return lines;
  }
  // A second of the clock passes with the window watching; whether the worker read live values.
  bool ReadsLiveValues(const TZebConfiguratorService& zeb) {
    bool live = false;
    int steps = 0;
    PumpUntil([&] {
      live = live || zeb.State() == TZebConfiguratorService::wsLiveRead;
      clock_.Advance(50);
      return ++steps >= 20;
    });
    return live;
  }

  TDevice* device_ = nullptr;
};

TEST_F(ZebOfflineTest, TheServiceStartsFromTheFileAndSaysOffline) {
  TZebConfiguratorService& zeb = OpenOffline();
  EXPECT_EQ(zeb.GetServiceStatus(), ssStarted);
  EXPECT_EQ(zeb.GetStateText(), "Offline");
  EXPECT_EQ(zeb.GetEntryCount(), 255);  // the file's controller type
  EXPECT_FALSE(zeb.GetEntry(1)->IsDefined());
  EXPECT_TRUE(AllRequests().empty());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

TEST_F(ZebOfflineTest, AnEditOnlyRefreshesTheWindow) {
  TZebConfiguratorService& zeb = OpenOffline();
  updates_.clear();
  ASSERT_TRUE(zeb.BeginEdit());
  zeb.GetEntry(2)->SetCommand(zeb.Definitions()[0].get());
  zeb.RequestDownload();
  ASSERT_TRUE(Settle(*device_));
  ASSERT_FALSE(updates_.empty());
  EXPECT_TRUE(updates_.back() & zcEntries);
  EXPECT_TRUE(zeb.GetEntry(2)->IsDefined());
  EXPECT_TRUE(zeb.BeginEdit());  // the edit's update has ended
  zeb.RequestDownload();
  EXPECT_TRUE(Settle(*device_));
  EXPECT_TRUE(AllRequests().empty());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

struct OfflineRequest {
  const char* name;
  std::function<void(TZebConfiguratorService&)> run;
};

void PrintTo(const OfflineRequest& request, std::ostream* out) { *out << request.name; }

class ZebOfflineRequestTest : public ZebOfflineTest,
                              public testing::WithParamInterface<OfflineRequest> {};

// A request the drive would serve ends at once, with no box, no error and the service still
// started; the live values are never read, though a window watches.
TEST_P(ZebOfflineRequestTest, SendsNothing) {
  TZebConfiguratorService& zeb = OpenOffline();
  GetParam().run(zeb);
  ASSERT_TRUE(Settle(*device_));
  EXPECT_FALSE(ReadsLiveValues(zeb));
  EXPECT_EQ(zeb.GetServiceStatus(), ssStarted);
  EXPECT_EQ(zeb.GetStateText(), "Offline");
  EXPECT_TRUE(AllRequests().empty());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_TRUE(Complaints().empty()) << Complaints().front();
}

INSTANTIATE_TEST_SUITE_P(
    EveryDriveRequest, ZebOfflineRequestTest,
    testing::Values(
        OfflineRequest{"Save", [](TZebConfiguratorService& zeb) { zeb.RequestSaveToFlash(); }},
        OfflineRequest{"FirmwareStart",
                       [](TZebConfiguratorService& zeb) { zeb.RequestFirmwareStart(); }},
        OfflineRequest{"EntryStart",
                       [](TZebConfiguratorService& zeb) { zeb.RequestEntryStart(1); }},
        OfflineRequest{"Jog", [](TZebConfiguratorService& zeb) { zeb.RequestJog(0.001); }},
        OfflineRequest{"SequenceStart",
                       [](TZebConfiguratorService& zeb) { zeb.RequestSequenceStart(); }},
        OfflineRequest{"EmergencyStop",
                       [](TZebConfiguratorService& zeb) { zeb.RequestEmergencyStop(); }}),
    [](const testing::TestParamInfo<OfflineRequest>& request) { return request.param.name; });

}  // namespace
}  // namespace tav
