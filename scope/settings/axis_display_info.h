#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TSLNamedCollection;

// How one axis of the graph is drawn: the X axis in seconds, a Y axis in its channel's scaled
// unit.
class TAxisDisplayInfo {
 public:
  // The defaults, then the keys the dictionary holds.
  explicit TAxisDisplayInfo(const TSLNamedCollection* dictionary = nullptr);

  void SetDefaults();
  // "Visible", "Color", "DivWidth", "Offset" and "DispUnit", each when present; a value of the
  // wrong type raises.
  void LoadFromDictionary(const TSLNamedCollection& dictionary);
  // Sets "Color", "DivWidth", "Offset", "DispUnit" and "Visible" in this order, in place when
  // a key is there, else added.
  void SaveToDictionary(TSLNamedCollection& dictionary) const;
  // Nothing for none.
  void Assign(const TAxisDisplayInfo* other);

  bool Visible;
  int32_t Color;    // a Windows colour value
  double DivWidth;  // one division
  double Offset;
  std::string DispUnit;  // X axis only: the time unit of offset and division in the dialog
};

}  // namespace tav
