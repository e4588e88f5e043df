/*
 * Loads a quantity and its display units from a table entry, then serves the units by position or
 * name. The list is filled only in the constructor, and lookups hand out references into it, which
 * must not outlive this object.
 */
#include "data/units/base_unit.h"

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

TBaseUnit::TBaseUnit(const TSLDictionary& definition)
    : name_(definition.GetString("Name")), caption_(definition.GetString("Caption")) {
  const auto& display_units = As<TSLArray>(definition.GetObjWithName("DisplayUnits"));
  for (int32_t i = 0; i < display_units.GetCount(); ++i) {
    display_units_.emplace_back(As<TSLDictionary>(display_units.GetObjAtIndex(i)));
  }
}

const TDisplayUnit& TBaseUnit::GetDisplayUnit(int32_t index) const {
  // The negative check must come before the cast to size_t, which would turn -1 into a huge index.
  if (index < 0 || index >= GetDisplayUnitCount()) {
    throw Exception(Format("TBaseUnit.GetDisplayUnit: index %d out of range", index));
  }
  return display_units_[static_cast<size_t>(index)];
}

const TDisplayUnit* TBaseUnit::FindDisplayUnit(const std::string& name) const {
  for (const TDisplayUnit& unit : display_units_) {
    if (SameText(unit.Name, name)) return &unit;
  }
  return nullptr;
}

}  // namespace tav
