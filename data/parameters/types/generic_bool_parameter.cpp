/*
 * Converts a boolean value to and from text and raises visibility flags while it is true. The
 * value itself is reached through GetBoolValue and SetBoolValue; the flags are looked up once, at
 * construction.
 */
#include "data/parameters/types/generic_bool_parameter.h"

#include "data/parameters/parameter_service.h"
#include "data/visibility/visibility_flag.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

TGenericBoolParameter::TGenericBoolParameter(TParameterService& service,
                                             const TSLNamedCollection& definition)
    : TParameter(service, definition) {
  const auto& names = As<TSLArray>(definition.GetObjWithName("SetVFlag"));
  for (int32_t i = 0; i < names.GetCount(); ++i) {
    // Just the address is kept, so the flag must outlive this parameter.
    flags_to_set_.push_back(&service.Visibility().GetFlag(names.GetString(i)));
  }
  if (!flags_to_set_.empty()) SetFlag(pfSetsVFlags);
}

TParameterValueText TGenericBoolParameter::GetValueText(TUnitSystem, const std::string&) const {
  return TParameterValueText(GetBoolValue() ? "True" : "False");
}

void TGenericBoolParameter::SetValueText(const std::string& text, TUnitSystem, const std::string&) {
  const std::string upper = UpperCase(text);
  if (upper == "TRUE" || upper == "1" || upper == "ON") {
    SetBoolValue(true);
  } else if (upper == "FALSE" || upper == "0" || upper == "OFF") {
    SetBoolValue(false);
  } else {
    throw Exception("invalid boolean parameter" + upper);
  }
}

void TGenericBoolParameter::SetVFlags() {
  // A false value leaves the flags alone instead of clearing them, so a flag shared by several
  // parameters stays raised if one of them is true, whatever the order of the calls.
  if (flags_to_set_.empty() || !IsRelevant() || !GetBoolValue()) return;
  for (TVisibilityFlag* flag : flags_to_set_) flag->Value = 1;
}

}  // namespace tav
