#pragma once

#include <array>
#include <cstdint>

#include "scope/settings/axis_display_info.h"

namespace tav {

class TSLNamedCollection;

// How a setup's recording is drawn: the X axis and one Y axis per channel.
class TDisplaySettings {
 public:
  static constexpr int32_t kAxisCount = 4;

  // Default axes; with a dictionary, its "AxisXInfo" and the first four dictionaries of
  // "DisplayInfoArr", default axes for the rest. A value of the wrong type raises.
  explicit TDisplaySettings(const TSLNamedCollection* dictionary = nullptr);

  int32_t GetAxisCount() const { return kAxisCount; }
  // Y axis of channel index; an index outside raises "TDisplaySettings.GetAxis: index <index>
  // out of bounds".
  TAxisDisplayInfo& GetAxis(int32_t index);
  const TAxisDisplayInfo& GetAxis(int32_t index) const;
  TAxisDisplayInfo& AxisX() { return axis_x_; }
  const TAxisDisplayInfo& AxisX() const { return axis_x_; }

  void Assign(const TDisplaySettings& other);
  // Reuses "AxisXInfo", "DisplayInfoArr" and its elements where the dictionary has them, adds
  // what is missing, and writes every axis into its dictionary.
  void SaveToDictionary(TSLNamedCollection& dictionary) const;

 private:
  TAxisDisplayInfo axis_x_;
  std::array<TAxisDisplayInfo, kAxisCount> axes_y_;
};

}  // namespace tav
