/*
 * Maps a line number of the control panel to its connector label and to its bit and variables in
 * the drive's IO words. The hardware type picks one of two schemes: the X4 types share bits
 * between inputs and outputs and need the directions word, while types 16 and 17 have six fixed
 * inputs followed by six fixed outputs. LineCount must be asked first, as Line derives the X4 bits
 * from the count.
 */
#include "drive/control_panel/control_panel_io.h"

#include <iterator>

namespace tav {

bool TControlPanelIO::HasX4Lines(int64_t hardware_type) {
  return hardware_type == 2 || hardware_type == 4 || hardware_type == 32 || hardware_type == 33;
}

bool TControlPanelIO::HasX14Lines(int64_t hardware_type) {
  return hardware_type == 16 || hardware_type == 17;
}

int32_t TControlPanelIO::LineCount(int64_t hardware_type, bool has_force_mask) {
  if (hardware_type == 2) return has_force_mask ? 9 : 0;
  if (HasX4Lines(hardware_type)) return has_force_mask ? 10 : 0;
  return HasX14Lines(hardware_type) ? 12 : 0;
}

std::string TControlPanelIO::LineLabel(int64_t hardware_type, int32_t line) {
  static const char* const kType2[] = {"X4.11 ", "X4.10 ", "X4.9 ", "X4.8 ", "X4.7 ",
                                       "X4.6 ",  "X4.5",   "X4.4",  "X4.3"};
  static const char* const kType4[] = {"X4.12 ", "X4.11 ", "X4.10 ", "X4.9 ", "X4.8 ",
                                       "X4.7 ",  "X4.6 ",  "X4.5",   "X4.4",  "X4.3"};
  static const char* const kType16[] = {"X14.14", "X14.2 ",  "X14.15", "X14.3 ",
                                        "X14.16", "X14.4 ",  "X14.17", "X14.5 ",
                                        "X14.18", "X14.6 ",  "X14.19", "X14.7 "};
  const auto pick = [line](const auto& labels) -> std::string {
    // A line outside the table gets an empty label instead of reading past it.
    return line >= 0 && static_cast<size_t>(line) < std::size(labels) ? labels[line] : "";
  };
  if (hardware_type == 2) return pick(kType2);
  if (HasX4Lines(hardware_type)) return pick(kType4);
  if (HasX14Lines(hardware_type)) return pick(kType16);
  return "";
}

TIOLine TControlPanelIO::Line(int64_t hardware_type, int32_t line, int32_t line_count,
                              int64_t directions) {
  TIOLine io;
  io.Label = LineLabel(hardware_type, line);
  if (line < 0 || line >= line_count) return io;
  if (HasX4Lines(hardware_type)) {
    io.Bit = line_count - line - 1;
    io.Output = ((directions >> io.Bit) & 1) != 0;
    io.ActualKey = "6068";
  } else if (HasX14Lines(hardware_type)) {
    io.Output = line >= 6;
    io.Bit = io.Output ? line - 6 : line;
    io.ActualKey = io.Output ? "6064" : "6061";
  } else {
    return io;
  }
  io.MaskKey = io.Output ? "6065" : "6062";
  io.ValueKey = io.Output ? "6066" : "6063";
  return io;
}

}  // namespace tav
