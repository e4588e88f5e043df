/*
 * Adds the on switch, event and level of a trigger to the stored variable description of its base
 * class, and finds the event's caption through the variable's type.
 */
#include "scope/settings/trigger_settings.h"

#include "scope/settings/dictionary_fields.h"
#include "scope/settings/trig_event.h"

namespace tav {

TTriggerSettings::TTriggerSettings(const TSLNamedCollection* dictionary) : TScopeVariable(0.0, 0) {
  if (!dictionary) return;
  ReadField(*dictionary, "TriggerOn", TriggerOn);
  LoadVariable(*dictionary);
  ReadField(*dictionary, "TrigEvent", TrigEvent);
  ReadField(*dictionary, "Level", Level);
}

void TTriggerSettings::SaveToDictionary(TSLNamedCollection& dictionary) const {
  AddBoolean(dictionary, "TriggerOn", TriggerOn);
  SaveVariable(dictionary);
  AddInteger(dictionary, "TrigEvent", TrigEvent);
  // LoadVariable reads this key, but SaveVariable leaves writing it to the owner.
  AddInteger(dictionary, "VarSize", VarSize);
  AddReal(dictionary, "Level", Level);
}

std::string TTriggerSettings::GetEventText() const {
  for (const TTrigEvent& event : TrigEventsOf(VarType)) {
    // The same code can have a caption for one type and none for another: 0x08 is "Greater than"
    // for vtSInt16 but gives an empty text for vtBool.
    if (event.Code == TrigEvent) return event.Caption;
  }
  return "";
}

}  // namespace tav
