/*
 * Builds the edition drive in layers, each written over the one before. SimulatedDrive::SetUp
 * gives the tree's defaults, then the constructor replaces the status words and the live
 * variables, fills three table entries and connects the table's command. The operation is created
 * last, on the finished values.
 */
#include "tests/sim/drives/simulated_edition_drive.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include "tests/sim/drive_edition_table.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"

namespace tav::sim {

namespace {
// Online, its firmware installed (bit 3) and running (bits 14 and 0).
constexpr uint16_t kEditionRunningWord = 0x8000 | DriveMemory::kFirmwareRunning | 0x0008 | 0x0001;

// Takes the low width bytes, lowest first: 12345 (0x3039) in 4 bytes gives 39 30 00 00.
std::string BytesLE(int64_t value, int width) {
  std::string bytes;
  for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// An entry of the table: master 1 sub 1 ("Move Absolute") with a target (um), a speed (um/s) and
// an acceleration (10 um/s2), or "Home" (2/0).
std::string EntryImage(int master, int sub, int64_t target, int64_t speed, int64_t acceleration,
                       const std::string& name) {
  std::string image = BytesLE(0xA701, 2) + BytesLE(0, 2) + BytesLE(master * 256 + sub * 16, 2);
  image += BytesLE(target, 4) + BytesLE(speed, 4) + BytesLE(acceleration, 4) +
           std::string(20, '\0');
  image += name + '\0';
  // The fixed part has 38 bytes, so the name and its zero decide: "Back" makes 43 and is padded to
  // 44, "Out" makes 42 and stays.
  if (image.size() % 2 != 0) image += '\0';
  return image;
}
}  // namespace

int64_t SimulatedEditionDrive::SteadyMilliseconds() { return SampleDrive::SteadyMilliseconds(); }

SimulatedEditionDrive::SimulatedEditionDrive(DriveModel& drive, DriveEditionTable& table,
                                             const std::string& folder,
                                             DriveOperation::Clock clock) {
  const std::filesystem::path base(folder);
  SimulatedDrive::SetUp(drive, (base / kTree).string());
  DriveMemory& memory = drive.Memory();
  memory.SetStatusWords({kEditionRunningWord, 0, 0, 0});
  // Stands beside the node that SetUp put at 0x1000. Only the motion tree's name is used, without
  // its extension.
  memory.AddInfoNode(0x1200, 0, InfoNodeBytes(kTreeFileNode, 2,
                                              std::filesystem::path(kMotionTree).stem().string()));
  memory.SetParameter(6100, std::string(32, '\0'));
  const struct {
    uint16_t key;
    int64_t value;
    // 8 * 256 puts main state 8 into the high byte of 6006; 12345 is the position of 12.345 mm in
    // micrometres.
    int width;
  } live[] = {{6005, 1 << 11 | 1 << 10 | 1, 2}, {6006, 8 * 256, 2}, {6007, 12345, 4},
              {6008, 12345, 4},              {6059, 12345, 4},    {6012, 0, 2},
              {6013, 0, 2},                  {6060, 5, 2},        {11008, 1, 2},
              {11009, 250, 2},               {6048, 0, 4},        {6049, 0, 4}};
  for (const auto& variable : live) {
    memory.SetParameter(variable.key, BytesLE(variable.value, variable.width));
  }
  // Slow enough to watch: 2 s out, 1 s back.
  table.SetImage(1, EntryImage(1, 1, 50000, 25000, 100000, "Out"));
  // 50000 um at 50000 um/s take 1 s; the acceleration stands for 1000000 um/s2, so reaching that
  // speed takes 50 ms.
  table.SetImage(2, EntryImage(1, 1, 0, 50000, 100000, "Back"));
  table.SetImage(3, EntryImage(2, 0, 0, 0, 0, "Home"));
  // The handler keeps a reference to the table, which must therefore outlive every use of the
  // command.
  drive.SetCommand(DriveEditionTable::kCommand, [&table](const std::string& request) {
    return std::optional<std::string>(table.Answer(request));
  });
  operation_.emplace(memory, table, std::move(clock));
}

}  // namespace tav::sim
