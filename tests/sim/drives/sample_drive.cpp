/*
 * Fills a simulated drive with a complete sample content, so that a client finds something in each
 * area it reads. The constructor reads the tree descriptions from the firmware folder, sets the
 * drive up from the first and adds nodes, defaults and variables for the others. It then writes
 * identity and status, connects the motion simulation to a clock, and fills the scope's
 * description, the message and error rings, the curves and the command table.
 */
#include "tests/sim/drives/sample_drive.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

#include "script/composites/sl_dictionary.h"
#include "tests/sim/drive_command_table.h"
#include "tests/sim/drive_curves.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/little_endian.h"
#include "tests/sim/drives/simulated_drive.h"

namespace tav::sim {

namespace {

constexpr int64_t kHour = 3600000;
// Online, its firmware running with its motion control and application installed (bits 3 and 5)
// and running (bits 0 and 2); it has no interface part.
constexpr uint16_t kRunningWord = 0x8000 | DriveMemory::kFirmwareRunning | 0x0028 | 0x0005;
constexpr uint16_t kProgramNode = 2;
constexpr uint16_t kControlSourceOn = 0x000F;  // switched on, operation enabled
// Position units (0.1 um) per speed unit (1 um/s), each second.
constexpr double kSpeedScale = 10;
constexpr int16_t kRunningCurrent = 350;  // mA
constexpr uint64_t kIncrementsPerStatusRead = 100;
constexpr uint16_t kScopeBuffer = 16384;

// The trees' descriptions.
std::vector<TRef<TSLObject>> ReadTrees(const std::filesystem::path& folder) {
  std::vector<TRef<TSLObject>> trees;
  for (const char* tree : SampleDrive::kTrees) {
    trees.push_back(SimulatedDrive::ReadTree((folder / (std::string(tree) + ".IN2")).string()));
  }
  return trees;
}

// Within each ring the entries are added in order of time, in milliseconds. The latest, 41 hours
// and 1198003 ms, stays below the 41 and 1245000 that the constructor writes to parameters 6080
// and 6081.
void FillRings(DriveRings& rings) {
  rings.AddEntry(DriveRings::kMessages, {32, 1, 38 * kHour + 512, {4, 3}});
  rings.AddEntry(DriveRings::kMessages, {32, 3, 38 * kHour + 530, {48}});
  rings.AddEntry(DriveRings::kMessages, {33, 1, 38 * kHour + 41250, {}});
  rings.AddEntry(DriveRings::kMessages, {33, 3, 40 * kHour + 1207450, {3}});
  rings.AddEntry(DriveRings::kErrors, {4096, 32, 38 * kHour + 600, {}});
  rings.AddEntry(DriveRings::kErrors, {4097, 200, 39 * kHour + 734120, {}});
  rings.AddEntry(DriveRings::kErrors, {4096, 5, 41 * kHour + 1198003, {}});
}

void FillCurves(DriveMemory& memory) {
  std::vector<int32_t> swing;
  std::vector<int32_t> feed;
  for (int point = 0; point <= 40; ++point) {
    // One full sine period over 41 points: 0 at point 0, 100000 at point 10, -100000 at point 30
    // and 0 again at point 40.
    swing.push_back(
        static_cast<int32_t>(std::lround(100000 * std::sin(point * std::numbers::pi / 20))));
    // Half as many steps, so 21 points on a straight line from 0 to 250000.
    if (point <= 20) feed.push_back(point * 12500);
  }
  DriveCurveBlock block;
  block.start = SampleDrive::kCurveBlock;
  block.Seed(memory, {CurveImage(1, "Swing", swing), CurveImage(2, "Feed", feed)});
}

// A motion to a target of the command's four words: the target (or the UPID that holds it),
// 0.1 m/s, 10 m/s2 up and down.
std::string MoveBytes(uint32_t target) {
  // Four words of 4 bytes make 16 bytes.
  return LittleEndian(target, 4) + LittleEndian(100000, 4) + LittleEndian(10000, 4) +
         LittleEndian(10000, 4);
}

void FillCommandTable(DriveMemory& memory) {
  DriveCommandTable table(memory);
  // Each entry is filled with FFh bytes first; the three commands are written afterwards, as this
  // loop would overwrite them.
  for (int number = 1; number <= DriveCommandTable::kEntries; ++number) {
    table.SetEntry(number, std::string(DriveCommandTable::kEntrySize, '\xFF'));
  }
  const uint16_t version = DriveCommandTable::kEntryVersion;
  table.SetEntry(1, DriveCommandTable::EntryImage(version, 2, 0x01, 2, MoveBytes(12305),
                                                  "To position 2"));
  table.SetEntry(2, DriveCommandTable::EntryImage(version, 3, 0x04, 1, LittleEndian(100000, 4),
                                                  "Pause"));
  table.SetEntry(3, DriveCommandTable::EntryImage(version, -1, 0x01, 0, MoveBytes(0),
                                                  "Back home"));
}

}  // namespace

// The steady clock does not jump when the system time is set, so a simulated motion cannot run
// backwards. Its starting point is arbitrary: only differences between two readings mean
// something.
int64_t SampleDrive::SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

SampleDrive::SampleDrive(DriveModel& drive, const std::string& firmware_folder,
                         DriveOperation::Clock clock)
    : operation_(drive.Memory()) {
  const std::filesystem::path folder(firmware_folder);
  const std::vector<TRef<TSLObject>> trees = ReadTrees(folder);
  SimulatedDrive::SetUp(drive, (folder / (std::string(kTrees[0]) + ".IN2")).string());
  DriveMemory& memory = drive.Memory();
  for (size_t i = 0; i < trees.size(); ++i) {
    const auto& module = As<TSLDictionary>(trees[i].Get());
    // The first tree has gone through SetUp above, so only its variables are added here. The
    // others get nodes at 1100h, 1200h and so on; a fifth tree would come to 1400h, where the
    // program's node goes below.
    if (i > 0) {
      memory.AddInfoNode(static_cast<uint32_t>(0x1000 + 0x100 * i), 0,
                         InfoNodeBytes(kTreeFileNode, static_cast<uint16_t>(i + 1), kTrees[i]));
      ProvideDefaults(memory, module);
    }
    ProvideVariables(memory, module);
  }
  memory.AddInfoNode(0x1400, 0, InfoNodeBytes(kProgramNode, 1, kFirmware, 0x080000));
  memory.SetParameter(1000, SimulatedDrive::kName);
  memory.SetFirmwareName(kFirmware);
  memory.SetStatusWords({kRunningWord, 0, 0, 0});
  memory.SetParameter(6080, LittleEndian(41, 2));
  // 20 minutes and 45 seconds in milliseconds, 1245000.
  memory.SetParameter(6081, LittleEndian(20 * 60000 + 45000, 4));
  operation_.SetControlSource(kControlSourceOn);
  // With this scale, the 100000 um/s of the sample moves is 1000000 position units a second, which
  // is 0.1 m. The clock comes from the caller, so a test can pass one that it moves on itself.
  operation_.SetClock(std::move(clock), kSpeedScale, kRunningCurrent);

  DriveScope::Description scope;
  scope.max_buf_size = kScopeBuffer;
  drive.Scope().SetDescription(scope);
  drive.Scope().SetAdvancePerStatusRead(kIncrementsPerStatusRead);
  FillRings(drive.Rings());
  FillCurves(memory);
  FillCommandTable(memory);
}

}  // namespace tav::sim
