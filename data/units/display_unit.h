#pragma once

#include <string>

namespace tav {

class TSLDictionary;

// One way of showing a base unit: its values are base values × Scale + Offset.
class TDisplayUnit {
 public:
  // From a display-unit entry of the unit table: "Name", "Offset" and "Scale" (reals) and
  // "UnitSystem"; a missing or ill-typed key raises the dictionary's error.
  explicit TDisplayUnit(const TSLDictionary& definition);

  double ToDisplay(double value) const { return value * Scale + Offset; }
  // (value − Offset) / Scale; a Scale of 0 raises "Floating point division by zero" (or
  // "Invalid floating point operation" for 0 / 0).
  double FromDisplay(double value) const;

  std::string Name;
  double Offset = 0;
  double Scale = 1;
  std::string UnitSystem;  // as the table writes it
};

}  // namespace tav
