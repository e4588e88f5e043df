/*
 * Fills the table of base units from a stored script dictionary and looks units up in it by name.
 * Loading from a path ends in the same routine that takes a ready table, with a standard exception
 * on the way turned into a message. A unit is reached through its position in the name index, a
 * negative position meaning that it is absent.
 */
#include "data/units/unit_manager.h"

#include <exception>

#include "runtime/show_message.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"

namespace tav {

TUnitManager* UnitManager = nullptr;

TUnitSystem CurrentUnitSystem() { return UnitManager ? UnitManager->UnitSystem() : usSI; }

void TUnitManager::LoadFromFile(const std::string& path) {
  try {
    // Held until the block ends, because the table handed on is read out of this stored object.
    const TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectWithAccess(path, saRead);
    AddBaseUnits(As<TSLDictionary>(stored->GetData()));
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
  }
}

void TUnitManager::AddBaseUnits(const TSLDictionary& table) {
  if (!table.Exists("BaseUnitsArr")) return;
  const auto& definitions = As<TSLArray>(table.GetObjWithName("BaseUnitsArr"));
  for (int32_t i = 0; i < definitions.GetCount(); ++i) {
    const auto& definition = As<TSLDictionary>(definitions.GetObjAtIndex(i));
    const std::string name = definition.GetString("Name");
    if (base_units_.IndexOf(name) >= 0) continue;  // the first definition of a name holds
    base_units_.Add(name, std::make_unique<TBaseUnit>(definition));
  }
}

const TBaseUnit* TUnitManager::GetBaseUnit(const std::string& name) const {
  const int32_t index = base_units_.IndexOf(name);
  return index < 0 ? nullptr : base_units_.Value(index).get();
}

}  // namespace tav
