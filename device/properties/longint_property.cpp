/*
 * Converts between text and 32-bit integer; the base template calls these around the object's
 * accessors.
 */
#include "device/properties/longint_property.h"

#include "runtime/text/number_text.h"

namespace tav {

int32_t TLongintProperty::FromText(const std::string& text) const { return StrToInt(text); }

std::string TLongintProperty::ToText(const int32_t& value) const { return std::to_string(value); }

}  // namespace tav
