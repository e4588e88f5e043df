#pragma once

#include <string>

namespace tav::sim {

class DriveEditionTable;
class DriveModel;

// The edition drive as drive_sim --edition serves it: the simulated drive of the configurator's
// tree and of its motion-command bytes (the two ".IN2" files of the folder, named by a Linux
// path), each parameter at its default, enabled and homed in main state 8 at 12.345 mm, its
// command table behind custom command 148 with two sample entries.
struct SimulatedEditionDrive {
  static constexpr const char* kTree = "Zeb_C1_V1S0.IN2";
  static constexpr const char* kMotionTree = "ZebMc_C1_V1.IN2";

  // Raises when a file cannot be read. Call it while the program does not run.
  static void SetUp(DriveModel& drive, DriveEditionTable& table, const std::string& folder);
};

}  // namespace tav::sim
