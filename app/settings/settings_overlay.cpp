/*
 * Merges one settings tree into another by recursion; names that only base holds stay untouched.
 */
#include "app/settings/settings_overlay.h"

#include <string>

namespace tav {

void OverlaySettings(TSLDictionary& base, const TSLDictionary& over) {
  for (int32_t i = 0; i < over.GetCount(); ++i) {
    const std::string& name = over.NameAt(i);
    const TSLObject* value = over.GetObjAtIndex(i);
    // A name that base lacks leaves below null, so its value is copied in by the replacing branch.
    TSLObject* below = base.Exists(name) ? base.GetObjWithName(name) : nullptr;
    if (Is<TSLDictionary>(value) && Is<TSLDictionary>(below)) {
      OverlaySettings(static_cast<TSLDictionary&>(*below),
                      static_cast<const TSLDictionary&>(*value));
    } else {
      base.ReplaceObject(name, value->CopyObject().Get());
    }
  }
}

}  // namespace tav
