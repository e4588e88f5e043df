/*
 * Keeps the display values of one graph axis and moves them to and from a dictionary by key.
 */
#include "scope/settings/axis_display_info.h"

#include "scope/settings/dictionary_fields.h"

namespace tav {

TAxisDisplayInfo::TAxisDisplayInfo(const TSLNamedCollection* dictionary) {
  // The fields have no initial values of their own, and loading leaves those without a key
  // untouched, so the defaults must come first.
  SetDefaults();
  if (dictionary) LoadFromDictionary(*dictionary);
}

void TAxisDisplayInfo::SetDefaults() {
  Visible = false;
  Color = 0;
  DivWidth = 1.0;
  Offset = 0.0;
  DispUnit.clear();
}

void TAxisDisplayInfo::LoadFromDictionary(const TSLNamedCollection& dictionary) {
  ReadField(dictionary, "Visible", Visible);
  ReadField(dictionary, "Color", Color);
  ReadField(dictionary, "DivWidth", DivWidth);
  ReadField(dictionary, "Offset", Offset);
  ReadField(dictionary, "DispUnit", DispUnit);
}

void TAxisDisplayInfo::SaveToDictionary(TSLNamedCollection& dictionary) const {
  dictionary.SetInteger("Color", Color);
  dictionary.SetReal("DivWidth", DivWidth);
  dictionary.SetReal("Offset", Offset);
  dictionary.SetString("DispUnit", DispUnit);
  dictionary.SetBoolean("Visible", Visible);
}

void TAxisDisplayInfo::Assign(const TAxisDisplayInfo* other) {
  // Null leaves the current values in place; it does not reset them.
  if (other) *this = *other;
}

}  // namespace tav
