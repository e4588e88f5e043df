/*
 * Passes texts straight to and from the string value, ignoring unit system and display mode.
 */
#include "data/parameters/types/generic_str_parameter.h"

namespace tav {

TParameterValueText TGenericStrParameter::GetValueText(TUnitSystem, const std::string&) const {
  return TParameterValueText(GetStringValue());
}

void TGenericStrParameter::SetValueText(const std::string& text, TUnitSystem, const std::string&) {
  SetStringValue(text);
}

}  // namespace tav
