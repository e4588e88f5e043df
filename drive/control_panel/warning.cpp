/*
 * Presents one warning bit as a property object: the constructor registers two text properties
 * read through GetPropertyText, and Assign refills the fields, so one object can serve bit after
 * bit.
 */
#include "drive/control_panel/warning.h"

#include "data/variables/var_item.h"
#include "device/properties/string_property.h"

namespace tav {

TWarning::TWarning() {
  properties_.Title = "Warning";
  int32_t index = 0;
  for (const char* name : {"Name", "Bit in Warn Word"}) {
    // The pre-increment numbers the properties from 1, matching the cases in GetPropertyText.
    properties_.AddProperty<TStringProperty>(name).SetAccessors(
        ++index, nullptr, [](TPropertyObject& object, int32_t reader) {
          return static_cast<TWarning&>(object).GetPropertyText(reader);
        });
  }
}

void TWarning::Assign(const TVarItem* variable, int32_t bit) {
  Bit = bit;
  // Cleared before the early return, so a reserved bit does not keep the previous variable's help.
  properties_.ClearInfoTexts();
  if (!variable) {
    Name = "Reserved";
    return;
  }
  Name = variable->Name();
  const TPropertyList& help = variable->Properties();
  for (int32_t i = 0; i < help.GetInfoCount(); ++i) {
    const std::string& language = help.GetInfoLanguage(i);
    properties_.SetInfoText(language, help.GetInfoText(language));
  }
}

std::string TWarning::GetPropertyText(int32_t index) const {
  switch (index) {
    case 1:
      return Name;
    case 2:
      return std::to_string(Bit);
    default:
      return "";
  }
}

}  // namespace tav
