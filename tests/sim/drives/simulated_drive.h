#pragma once

#include <cstdint>
#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/values/sl_object.h"

namespace tav::sim {

class DriveModel;

// A drive to try the program on, as drive_sim serves it: it runs one parameter tree, each of its
// parameters holding its default, reports itself online with its firmware installed and
// running, as a real drive does, and runs it again after a reset; it is named by parameter 1000
// and keeps a password for each login level that has one on the drive (GUEST has none;
// DEVELOPER is checked by the program's settings, not the drive).
struct SimulatedDrive {
  // Online (bit 15), its firmware running (bit 14) with its first part installed (bit 3).
  static constexpr uint16_t kRunningWord = 0xC008;
  static constexpr const char* kName = "Simulated drive";
  static constexpr const char* kUserPassword = "user";
  static constexpr const char* kServicePassword = "service";

  // The drive runs the tree whose module description the file holds (a ".IN2" file, named by a
  // Linux path), which gives the parameters it keeps; the tree's name is the description's own
  // ("ModuleInfo" "FileName"), else the file's without its extension, so that a fixture stands
  // for a drive that runs a shipped tree of its name. Raises when the file cannot be read or holds
  // no module description.
  static void SetUp(DriveModel& drive, const std::string& tree_file);
  // What the file (a Linux path) holds, read through a storage manager of its own; a storage
  // manager of the program keeps its place.
  static TRef<TSLObject> ReadTree(const std::string& tree_file);
};

}  // namespace tav::sim
