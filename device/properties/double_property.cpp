/*
 * Converts between text and double; the base template calls these around the object's accessors.
 */
#include "device/properties/double_property.h"

#include "runtime/text/number_text.h"

namespace tav {

double TDoubleProperty::FromText(const std::string& text) const { return StrToFloat(text); }

std::string TDoubleProperty::ToText(const double& value) const { return FloatToStr(value); }

}  // namespace tav
