/*
 * Builds the wizard-only items of an actuator definition from their dictionary entries, and
 * supplies language texts and the vendor's prefix. The base constructor reads the keys both kinds
 * share, then the derived one adds its own; later Assign replaces Value and leaves the rest of the
 * item as built. Optional keys are tested with Exists first, so a missing one leaves the member's
 * default.
 */
#include "tools/motor_wizard/wizard_value.h"

#include "device/language/language_text.h"
#include "device/language/vendor_data.h"

namespace tav {

std::string WizardText(const std::string& key) {
  return InfoSysText(key);
}

std::string WizardText(const std::string& key, const std::vector<TFormatArgument>& arguments) {
  return FormattedInfoSysText(key, arguments);
}

std::string CompanyPrefix() {
  return VendorData ? VendorData->GetCompanyInfo("CompanyPrefix") : "";
}

TSLArray* OptionalArray(const TSLDictionary& definition, const char* key) {
  return definition.Exists(key) ? &As<TSLArray>(definition.GetObjWithName(key)) : nullptr;
}

TWizardValue::TWizardValue(const TSLDictionary& definition)
    : Name(definition.GetString("Name")), TypeWord(definition.GetString("Type")) {
  // "Caption" wins when an entry has both keys; with neither, GetCaption returns an empty text.
  if (definition.Exists("Caption")) {
    Caption = definition.GetString("Caption");
  } else if (definition.Exists("CaptionKeyWord")) {
    CaptionKey = definition.GetString("CaptionKeyWord");
    UseCaptionKey = true;
  }
  OnChange = OptionalArray(definition, "OnChange");
}

std::string TWizardValue::GetCaption() const {
  return UseCaptionKey ? WizardText(CaptionKey) : Caption;
}

TWizValDouble::TWizValDouble(const TSLDictionary& definition) : TWizardValue(definition) {
  if (definition.Exists("Value")) Value = definition.GetReal("Value");
  if (definition.Exists("UUID")) UnitUUID = static_cast<int32_t>(definition.GetInteger("UUID"));
}

void TWizValDouble::Assign(const TSLDictionary& item) { Value = item.GetReal("Value"); }

TWizValString::TWizValString(const TSLDictionary& definition) : TWizardValue(definition) {
  if (definition.Exists("Value")) Value = definition.GetString("Value");
  // The prefix is kept apart from Value, so Assign can replace the value while ShownText still
  // puts the prefix in front.
  if (definition.Exists("ShowWithCompanyPrefix") &&
      definition.GetBoolean("ShowWithCompanyPrefix")) {
    Prefix = CompanyPrefix();
  }
}

void TWizValString::Assign(const TSLDictionary& item) { Value = item.GetString("Value"); }

}  // namespace tav
