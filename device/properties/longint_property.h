#pragma once

#include <cstdint>
#include <string>

#include "device/properties/accessed_property.h"

namespace tav {

// A 32-bit integer property, written and read as a decimal text (hexadecimal texts are read too).
class TLongintProperty : public TAccessedProperty<int32_t> {
 public:
  using TAccessedProperty::TAccessedProperty;

 protected:
  int32_t FromText(const std::string& text) const override;
  std::string ToText(const int32_t& value) const override;
};

}  // namespace tav
