#pragma once

#include "scope/settings/scope_variable.h"

namespace tav {

// One recorded channel of a setup.
class TChannelSettings : public TScopeVariable {
 public:
  // Off, not enabled, no variable, scale 1, type SINT16; then the keys the dictionary holds.
  explicit TChannelSettings(const TSLNamedCollection* dictionary = nullptr);
  TChannelSettings(const TChannelSettings&) = default;
  TChannelSettings& operator=(const TChannelSettings&) = default;

  // "Enabled", "ChannelOn", the variable's keys and "VarSize"; a key there already raises.
  void SaveToDictionary(TSLNamedCollection& dictionary) const;

  bool ChannelOn = false;  // "ChannelOn": the channel is recorded
  bool Enabled = false;    // "Enabled": the drive has the channel
};

}  // namespace tav
