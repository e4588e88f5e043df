#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/units/display_unit.h"

namespace tav {

class TSLDictionary;

// One physical quantity of the unit table with the units it can be shown in.
class TBaseUnit {
 public:
  // From a base-unit entry of the unit table: "Name", "Caption" and the array "DisplayUnits";
  // a missing or ill-typed key raises the dictionary's error.
  explicit TBaseUnit(const TSLDictionary& definition);

  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }
  int32_t GetDisplayUnitCount() const { return static_cast<int32_t>(display_units_.size()); }
  // In the table's order, from 0; an index outside raises.
  const TDisplayUnit& GetDisplayUnit(int32_t index) const;
  // The first of the name, compared without regard to case, or nullptr.
  const TDisplayUnit* FindDisplayUnit(const std::string& name) const;

 private:
  std::string name_;
  std::string caption_;
  std::vector<TDisplayUnit> display_units_;
};

}  // namespace tav
