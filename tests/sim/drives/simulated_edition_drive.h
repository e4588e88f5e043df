#pragma once

#include <optional>
#include <string>

#include "tests/sim/drive_operation.h"
#include "tests/sim/drives/edition_drive_operation.h"

namespace tav::sim {

class DriveEditionTable;
class DriveModel;

// The edition drive as drive_sim --edition serves it: the simulated drive of the configurator's
// tree and of its motion-command bytes (the two ".IN2" files of the folder, named by a Linux
// path), each parameter at its default, its firmware installed and running, enabled and homed in
// main state 8 at 12.345 mm with the Enable and /Stop inputs on, its command table behind custom
// command 148 with three sample entries. It answers the configurator's commands as
// EditionDriveOperation says, its slider travelling on the clock's milliseconds.
class SimulatedEditionDrive {
 public:
  static constexpr const char* kTree = "Zeb_C1_V1S0.IN2";
  static constexpr const char* kMotionTree = "ZebMc_C1_V1.IN2";

  // Raises when a file cannot be read. Call it while the program does not run.
  SimulatedEditionDrive(DriveModel& drive, DriveEditionTable& table, const std::string& folder,
                        DriveOperation::Clock clock = SteadyMilliseconds);

  static int64_t SteadyMilliseconds();

 private:
  std::optional<EditionDriveOperation> operation_;  // once the drive's values are set
};

}  // namespace tav::sim
