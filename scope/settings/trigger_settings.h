#pragma once

#include <cstdint>
#include <string>

#include "scope/settings/scope_variable.h"

namespace tav {

// One trigger of a setup (A or B): a variable watched for an event.
class TTriggerSettings : public TScopeVariable {
 public:
  // Off, no variable, scale 0, type 0, event 0, level 0; then the keys the dictionary holds.
  explicit TTriggerSettings(const TSLNamedCollection* dictionary = nullptr);
  TTriggerSettings(const TTriggerSettings&) = default;
  TTriggerSettings& operator=(const TTriggerSettings&) = default;

  // "TriggerOn", the variable's keys, "TrigEvent", "VarSize" and "Level"; a key there already
  // raises.
  void SaveToDictionary(TSLNamedCollection& dictionary) const;
  // The caption of the event in the table of the variable's type; empty for an event or a type
  // that has none.
  std::string GetEventText() const;

  bool TriggerOn = false;  // "TriggerOn"
  int32_t TrigEvent = 0;   // "TrigEvent": the event code
  double Level = 0.0;      // "Level": in the variable's scaled unit
};

}  // namespace tav
