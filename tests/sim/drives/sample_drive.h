#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "tests/sim/drive_operation.h"

namespace tav::sim {

class DriveModel;

// The program folder's sample drive, as drive_sim serves it unless told otherwise and the tests
// of the whole program try it: the drive of SimulatedDrive (its name, passwords and login) on the
// sample's three trees, every parameter and variable at its default; online, its firmware
// running and starting again after a reboot. Every service of the program's online profile has
// something to show:
// - its slider travels on the clock at the speed of a motion command (DriveOperation), operation
//   enabled from the start, and the drive's clock runs from 41 h 20 min 45 s on;
// - its oscilloscope (version 21h, a buffer of 16384 bytes) records the swinging slider of
//   tests/sim/scope_waveforms.h, 50 ms of drive time passing at each status read, and tells when
//   sampling starts and ends through the drive model's scope events;
// - its rings hold entries of every source of the trees: three errors, four messages;
// - its curve block (1048576 on, as the motion-control tree says) holds the curves "Swing" (ID 1)
//   and "Feed" (ID 2);
// - its command table runs entry 1 "To position 2" (the teach-in position 12305, 3011h), entry 2 "Pause"
//   (100 ms), entry 3 "Back home" (to 0); the other 13 entries are erased.
class SampleDrive {
 public:
  static constexpr std::array<const char*, 3> kTrees = {"SampleOsS1_V1S0", "SampleMcS1P_V4S2",
                                                        "SampleApS1_V1S0"};
  static constexpr const char* kFirmware = "SampleOS 1.4";
  static constexpr uint32_t kCurveBlock = 0x100000;

  // The trees' descriptions are read from the folder (a Linux path: the program folder's
  // "Firmware"). Raises as SimulatedDrive::SetUp does. The clock gives milliseconds.
  SampleDrive(DriveModel& drive, const std::string& firmware_folder,
              DriveOperation::Clock clock = SteadyMilliseconds);

  DriveOperation& Operation() { return operation_; }

  static int64_t SteadyMilliseconds();

 private:
  DriveOperation operation_;
};

}  // namespace tav::sim
