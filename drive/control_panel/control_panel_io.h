#pragma once

#include <cstdint>
#include <string>

namespace tav {

// Where one forceable IO line of the drive lies in the IO words of the control panel: its
// connector label, its direction and the bit and variables of its force mask, force value and
// actual value, fixed by the drive's hardware type.
struct TIOLine {
  std::string Label;
  bool Output = false;
  int32_t Bit = -1;  // -1: the line has no bits
  const char* MaskKey = "";
  const char* ValueKey = "";
  const char* ActualKey = "";
};

class TControlPanelIO {
 public:
  static constexpr int32_t kMaxLines = 20;

  // 9 (type 2) or 10 (types 4, 32, 33) lines when the drive has the input force mask "6062",
  // 12 for types 16 and 17, else none.
  static int32_t LineCount(int64_t hardware_type, bool has_force_mask);
  // The line's place; directions word "6067" tells inputs from outputs of types 2, 4, 32, 33.
  static TIOLine Line(int64_t hardware_type, int32_t line, int32_t line_count,
                      int64_t directions);
  static std::string LineLabel(int64_t hardware_type, int32_t line);
  // Types whose IO lines are pins X4.3..X4.12, and types 16 and 17 with X14.
  static bool HasX4Lines(int64_t hardware_type);
  static bool HasX14Lines(int64_t hardware_type);
};

}  // namespace tav
