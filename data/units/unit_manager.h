#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/units/base_unit.h"
#include "data/units/unit_system.h"
#include "runtime/objects/name_index.h"

namespace tav {

class TSLDictionary;

// The program's table of base units and the unit system in which every scaled text is shown.
// GUI thread only.
class TUnitManager {
 public:
  // Adds the base units of the unit table stored at path (a script dictionary, read through the
  // storage manager). A failure ends the load and is shown in a message box; the units added
  // before it stay, and the program goes on with them.
  void LoadFromFile(const std::string& path);
  // Adds the base units of table's "BaseUnitsArr" (none without it), in order; a name that is
  // there already, in any letter case, is passed over. A bad entry raises the dictionary's error
  // and ends the load; the units added before it stay.
  void AddBaseUnits(const TSLDictionary& table);

  int32_t GetBaseUnitCount() const { return base_units_.Count(); }
  // The unit of the name, compared without regard to case, or nullptr.
  const TBaseUnit* GetBaseUnit(const std::string& name) const;

  TUnitSystem UnitSystem() const { return unit_system_; }
  // Texts shown from now on use the system; windows refresh by their own means.
  void SetUnitSystem(TUnitSystem system) { unit_system_ = system; }

 private:
  TNameIndex<std::unique_ptr<TBaseUnit>> base_units_;
  TUnitSystem unit_system_ = usSI;
};

// The program's unit manager, nullptr until the start-up creates it.
extern TUnitManager* UnitManager;

// The unit system of the texts shown to the user: the unit manager's, SI without one.
TUnitSystem CurrentUnitSystem();

}  // namespace tav
