/*
 * Scans an actuator definition's parameter records and answers true at the first one that carries
 * the marker; a null definition, a missing array or another kind of object under its name answers
 * false instead of raising.
 */
#include "edition/configurator/adf_supports_zeb_configurator.h"

#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "script/values/sl_number.h"

namespace tav {

namespace {
constexpr int64_t kMarkerParameter = 8264;
constexpr int64_t kConfiguratorMarker = 2;

// The element's integer, or false when it is missing or of another kind.
bool IntegerOf(const TSLDictionary& record, const char* name, int64_t& value) {
  if (!record.Exists(name)) return false;
  const TSLObject* element = record.GetObjWithName(name);
  // A double is ruled out by itself, so a 2.0 stored as TSLDouble does not count as the integer 2.
  if (!Is<TSLNumber>(element) || Is<TSLDouble>(element)) return false;
  value = record.GetInteger(name);
  return true;
}
}  // namespace

bool AdfSupportsZebConfigurator(const TSLDictionary* definition) {
  if (!definition || !definition->Exists("ZebParameters")) return false;
  const auto* parameters = dynamic_cast<const TSLArray*>(definition->GetObjWithName("ZebParameters"));
  if (!parameters) return false;
  for (int32_t i = 0; i < parameters->GetCount(); ++i) {
    const auto* record = dynamic_cast<const TSLDictionary*>(parameters->GetObjAtIndex(i));
    int64_t upid = 0;
    int64_t value = 0;
    // A record that is no dictionary, or lacks either integer, is passed over, so it does not hide
    // a matching one behind it.
    if (record && IntegerOf(*record, "TreeUPID", upid) && IntegerOf(*record, "DefValue", value) &&
        upid == kMarkerParameter && value == kConfiguratorMarker) {
      return true;
    }
  }
  return false;
}

}  // namespace tav
