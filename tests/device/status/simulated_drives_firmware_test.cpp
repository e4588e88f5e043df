// The drives that drive_sim serves report what a real drive reports, their firmware installed
// and running: the status service's stop, start and reset leave each of them running it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/status/status_service.h"
#include "tests/device/status/status_service_fixture.h"
#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_memory.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/drives/simulated_edition_drive.h"
#include "tests/support/build_paths.h"

namespace tav {
namespace {

// drive_sim's drives by its options: none, --edition and --edition-table.
class SimulatedDrivesFirmwareTest : public testing::TestWithParam<std::string>,
                                    public test::StatusServiceFixture {
 protected:
  SimulatedDrivesFirmwareTest() {
    const std::string firmware = std::string(test::kShippedFilesFolder) + "/Firmware";
    if (GetParam() == "Sample") {
      sample_.emplace(line_.drive, firmware);
    } else if (GetParam() == "Edition") {
      edition_.emplace(line_.drive, edition_table_, firmware);
    } else {
      sim::SimulatedDrive::SetUp(line_.drive, firmware + "/Zeb_T1_V01S02.IN2");
      line_.drive.ZebTable().Preset();
    }
  }

  // The drive runs its firmware, and the status service has read so.
  bool Runs(TStatusService& status) {
    return PumpUntil([&] {
      return status.FirmwareRunning() && !status.FirmwareStarting() &&
             (line_.drive.Memory().StatusWords()[0] & sim::DriveMemory::kFirmwareRunning) != 0;
    });
  }

  sim::DriveEditionTable edition_table_;
  std::optional<sim::SampleDrive> sample_;
  std::optional<sim::SimulatedEditionDrive> edition_;
};

TEST_P(SimulatedDrivesFirmwareTest, AStopThenAStartOrAResetLeavesTheFirmwareRunning) {
  TDevice& device = Create();
  ASSERT_TRUE(Start(device));
  TStatusService& status = Status(device);
  ASSERT_TRUE(Runs(status));
  EXPECT_TRUE(status.PartInstalled(0) || status.PartInstalled(1) || status.PartInstalled(2));
  for (const bool reset : {false, true}) {
    SCOPED_TRACE(reset ? "reset" : "start");
    status.StopFirmware();
    ASSERT_TRUE(PumpUntil([&] { return !status.FirmwareRunning(); }));
    if (reset) {
      status.ResetDevice();
    } else {
      status.StartFirmware();
    }
    EXPECT_TRUE(Runs(status));
  }
  EXPECT_EQ(boxes_, std::vector<std::string>{});  // no "no firmware to start"
}

INSTANTIATE_TEST_SUITE_P(Drives, SimulatedDrivesFirmwareTest,
                         testing::Values("Sample", "Edition", "EditionTable"),
                         [](const auto& drive) { return drive.param; });

}  // namespace
}  // namespace tav
