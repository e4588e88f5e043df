#pragma once

#include <cstdint>
#include <string>

#include "device/properties/accessed_property.h"

namespace tav {

// A text property, at most MaxLength characters long when MaxLength is above 0.
class TStringProperty : public TAccessedProperty<std::string> {
 public:
  using TAccessedProperty::TAccessedProperty;

  int32_t MaxLength = 0;

 protected:
  // A text longer than MaxLength raises "Property Value Error for '<name>': string max size is
  // <MaxLength> characters".
  std::string FromText(const std::string& text) const override;
  std::string ToText(const std::string& value) const override { return value; }
};

}  // namespace tav
