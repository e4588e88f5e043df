#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "comm/server/protocol_values.h"
#include "data/config/configuration_transfer.h"
#include "data/parameters/parameter.h"
#include "runtime/tasks/kx_task.h"
#include "script/paths/program_path.h"
#include "tests/data/config/messages_interface.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

// The text of "StopBeforeDownload", asked by the import before the parameter service would.
const char* const kStopQuestion =
    "The firmware of the controller is running. Stop it before the parameters are written?";

std::string Word(int64_t value) { return Int64ToBytesLE(2, value); }

// An online drive on the simulator whose info node names the configuration tests' tree
// "Config_T1_V1", with a value for each of its parameters, and the test interface "Messages"
// registered after "Parameters".
class ConfigurationOnlineTest : public test::ModuleServiceFixture {
 protected:
  TDevice& Online(uint16_t status_word) {
    SetWords(status_word);
    Memory().AddInfoNode(
        0x1000, 0, std::string(140, '\0').replace(4, 1, "\x05").replace(74, 12, "Config_T1_V1"));
    // clang-format off
    const std::vector<std::pair<uint16_t, std::string>> values = {
        {1, Word(258)}, {8, Word(77)}, {1234, Word(1000)}, {1235, Word(100)}, {1236, Word(7)},
        {1250, Word(1401)}, {1310, Word(0)}, {1400, Word(500)}, {1401, Word(3)}, {1245, "none"},
        {1020, "TX-1"}, {1060, "R 1.0  "}, {1070, "TvOS"}, {1120, "Motion core"}, {1180, "Bus"},
        {1240, "Demo"}, {1300, "Config_T1_V1"}, {1340, ""}, {1380, ""}, {1420, ""}, {3264, ""},
        {3269, ""}};
    // clang-format on
    for (const auto& [upid, value] : values) Memory().SetParameter(upid, value);
    TDevice& device = OpenDrive("Drive");
    EXPECT_EQ(device.State(), dsStarted);
    Modules(device).DataInterfaces().RegisterDataInterface(messages_);
    transfer_ = &Modules(device).Configuration();
    transfer_->ConfigFileName = ProgramPath(folder_.Path("drive.tvk"));
    return device;
  }
  sim::DriveMemory& Memory() { return line_.drive.Memory(); }
  // Runs the operation until it has ended; with time_out requests to a silent drive time out.
  bool Run(void (TConfigurationTransfer::*start)(), bool time_out = false) {
    bool done = false;
    transfer_->OnDone = [&done](TConfigurationTransfer&) { done = true; };
    (transfer_->*start)();
    return PumpUntil([&done] { return done; }, time_out);
  }
  // Reads the nodes again from the drive.
  void Refresh(TDevice& device, const std::vector<int32_t>& upids) {
    TParameterService& service = Parameters(device);
    RunBatch(device, [&](TServiceClient& client) {
      service.PrepareUpdate(client);
      for (int32_t upid : upids) {
        service.GetParameter(upid)->Invalidate(client);
        service.GetParameter(upid)->Update(client);
      }
      client.Wait(KxInfinite);
      service.ExecuteUpdate(client);
    });
  }
  // The codes of the drive's requests, leaving out its status polls.
  std::vector<uint8_t> RequestCodes() const {
    std::vector<uint8_t> codes;
    for (const std::string& request : line_.drive.Requests())
      if (request[0] != '\x03') codes.push_back(static_cast<uint8_t>(request[0]));
    return codes;
  }

  test::TTempFolder folder_;
  test::MessagesInterface messages_;
  TConfigurationTransfer* transfer_ = nullptr;
};

TEST_F(ConfigurationOnlineTest, AnImportWritesTheExportedValuesBackAndLeavesOutOfflineItems) {
  TDevice& device = Online(0x8000);
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartExportAll));
  const std::string exported = folder_.ReadFile("drive.tvk");
  EXPECT_NE(exported.find("/Type 'Messages'"), std::string::npos);
  // The watched parameter's value names the parameter by its UPID.
  EXPECT_NE(exported.find("'Motion\\Watched parameter' '70000' "), std::string::npos);

  Memory().SetParameter(1234, Word(2000));
  Memory().SetParameter(1245, "changed");
  Memory().SetParameter(1400, Word(250));
  Refresh(device, {1234, 1245, 1400});
  ASSERT_EQ(Parameters(device).GetParameter(1234)->GetRawValue(), 2000);

  ASSERT_TRUE(Run(&TConfigurationTransfer::StartImportAll));
  EXPECT_FALSE(transfer_->Aborted());
  EXPECT_EQ(test::Hex(Memory().Parameter(1234)), test::Hex(Word(1000)));
  EXPECT_EQ(Memory().Parameter(1245), "none");
  EXPECT_EQ(test::Hex(Memory().Parameter(1400)), test::Hex(Word(500)));
  EXPECT_EQ(test::Hex(Memory().Parameter(1250)), test::Hex(Word(1401)));
  EXPECT_EQ(Parameters(device).GetParameter(1234)->GetRawValue(), 1000);
  EXPECT_TRUE(messages_.imported.empty());  // "Messages" is taken offline only
  EXPECT_TRUE(std::none_of(boxes_.begin(), boxes_.end(), [](const std::string& box) {
    return box.find("abort") != std::string::npos || box.find("couldn't") != std::string::npos;
  }));
}

TEST_F(ConfigurationOnlineTest, ARunningFirmwareIsStoppedOnYesBeforeAnyParameterIsWritten) {
  TDevice& device = Online(0xC000);
  ASSERT_TRUE(Polls(device, 1));
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartExportAll));
  const size_t before = RequestCodes().size();
  box_answer_ = mrYes;
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartImportAll));

  EXPECT_EQ(boxes_, std::vector<std::string>{kStopQuestion});
  const std::vector<uint8_t> codes = RequestCodes();
  const auto stop =
      std::find(codes.begin() + static_cast<std::ptrdiff_t>(before), codes.end(), 0x21);
  const auto write =
      std::find(codes.begin() + static_cast<std::ptrdiff_t>(before), codes.end(), 0x89);
  ASSERT_NE(stop, codes.end());
  ASSERT_NE(write, codes.end());
  EXPECT_LT(stop, write);
  EXPECT_EQ(Memory().StatusWords()[0] & sim::DriveMemory::kFirmwareRunning, 0);
}

TEST_F(ConfigurationOnlineTest, DecliningToStopTheFirmwareWritesNothing) {
  TDevice& device = Online(0xC000);
  ASSERT_TRUE(Polls(device, 1));
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartExportAll));
  const size_t before = RequestCodes().size();
  box_answer_ = mrCancel;
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartImportAll));
  EXPECT_EQ(boxes_, std::vector<std::string>{kStopQuestion});
  const std::vector<uint8_t> codes = RequestCodes();
  EXPECT_EQ(std::vector<uint8_t>(codes.begin() + static_cast<std::ptrdiff_t>(before), codes.end()),
            std::vector<uint8_t>{});
  EXPECT_TRUE(transfer_->Aborted());
}

// Once the drive is gone the values the program holds are no backup and nothing is written: the
// export keeps the file made before, and the import, which checks the file against the drive's
// values, is refused, saying why.
TEST_F(ConfigurationOnlineTest, AfterALostConnectionNothingIsSavedOrLoadedFromMemory) {
  TDevice& device = Online(0x8000);
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartExportAll));
  const std::string exported = folder_.ReadFile("drive.tvk");
  line_.drive.SetSilent(true);
  ASSERT_TRUE(PumpUntil([&device] { return device.DeviceType() == dtConnectionLost; }, true));
  box_answer_ = mrOk;
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartExportAll));
  EXPECT_EQ(folder_.ReadFile("drive.tvk"), exported);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("these items could not be read:\r   Parameters 'Info': UPIDs 1, 8, "
                           "1020, 1060, 1070, 1120, 1180, 1240, 1300, 1340 and 4 more are not "
                           "read: the connection to the drive is lost\r"),
            std::string::npos)
      << boxes_[0];
  const size_t before = RequestCodes().size();
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartImportAll));
  EXPECT_TRUE(transfer_->Aborted());
  EXPECT_EQ(transfer_->ImportFailure(), "Importing aborted: '" + transfer_->ConfigFileName +
                                            "' (the connection to the drive is lost)");
  EXPECT_EQ(RequestCodes().size(), before);
}

// The drive gone the moment before the export, which the status poll has not noticed yet: the
// export asks the drive for every value, so it fails as one made after, keeping the file made
// before.
TEST_F(ConfigurationOnlineTest, AnExportBeforeThePollNoticedTheLossFailsAsOneAfter) {
  Online(0x8000);
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartExportAll));
  const std::string exported = folder_.ReadFile("drive.tvk");
  line_.drive.SetSilent(true);
  box_answer_ = mrOk;
  ASSERT_TRUE(Run(&TConfigurationTransfer::StartExportAll, true));
  EXPECT_EQ(folder_.ReadFile("drive.tvk"), exported);
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find("these items could not be read:\r   Parameters 'Info': UPID"),
            std::string::npos)
      << boxes_[0];
}

}  // namespace
}  // namespace tav
