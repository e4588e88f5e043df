/*
 * Loads and saves a channel's two flags, and leaves the variable's own keys to the base class.
 */
#include "scope/settings/channel_settings.h"

#include "scope/settings/dictionary_fields.h"
#include "scope/settings/var_type_code.h"

namespace tav {

TChannelSettings::TChannelSettings(const TSLNamedCollection* dictionary)
    : TScopeVariable(1.0, vtSInt16) {
  // Without a dictionary, the base's values and the flags' initial false stand.
  if (!dictionary) return;
  ReadField(*dictionary, "ChannelOn", ChannelOn);
  ReadField(*dictionary, "Enabled", Enabled);
  LoadVariable(*dictionary);
}

void TChannelSettings::SaveToDictionary(TSLNamedCollection& dictionary) const {
  AddBoolean(dictionary, "Enabled", Enabled);
  AddBoolean(dictionary, "ChannelOn", ChannelOn);
  SaveVariable(dictionary);
  AddInteger(dictionary, "VarSize", VarSize);
}

}  // namespace tav
