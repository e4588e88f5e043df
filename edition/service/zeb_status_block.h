#pragma once

#include <cstdint>
#include <string>

namespace tav {

// The drive's live status as the answer of 03h holds it (28 bytes, little-endian), positions
// rounded to multiples of 100 raw units.
struct TZebStatusBlock {
  static constexpr size_t kSize = 28;

  // Raises "TZebStatusBlock: short image" for an answer under 28 bytes.
  static TZebStatusBlock Decode(const std::string& answer);

  uint16_t ControllerState = 0;
  int32_t TargetPos = 0;
  int32_t DemandPos = 0;
  int32_t ActualPos = 0;
  uint16_t ActualCmd = 0;  // 7FFFh invalid, FFFFh none
  uint16_t StatusFlags = 0;
  uint16_t IOState = 0;
  uint16_t InfoCode = 0;
  uint32_t CycleTime = 0;
  uint16_t ExtFlags = 0;
};

}  // namespace tav
