#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/sim/drive_memory.h"

namespace tav::sim {

// The curve block of a simulated drive's RAM, as the curve scripts lay it out: at start a table
// of slot_count offsets of offset_size bytes, slot n for the curve with ID n + 1, each the place
// of the curve's images from the block's start in bytes (0: none); a curve's images are its
// 70-byte info image and its setpoints. The defaults are those of the motion module of the tests.
struct DriveCurveBlock {
  static constexpr size_t kInfoImageSize = 70;

  uint32_t start = 32768;
  int slot_count = 100;
  int offset_size = 2;

  // Writes the curves (each info image and setpoints, one string) after the table, in the given
  // order, each in the slot of the ID its info image names, and clears the other slots.
  void Seed(DriveMemory& memory, const std::vector<std::string>& curves) const;
  // The curves the table names, in slot order, each its info image and setpoints.
  std::vector<std::string> Curves(const DriveMemory& memory) const;
};

// A curve's info image and setpoints as the drive keeps them: time curve type 11, 0.2 s long,
// 4-byte setpoints.
std::string CurveImage(int id, const std::string& name, const std::vector<int32_t>& setpoints);

}  // namespace tav::sim
