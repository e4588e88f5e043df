#pragma once

#include <string>

#include "device/properties/accessed_property.h"

namespace tav {

// A real property, read with "." as decimal separator and written in the shortest general form
// of up to 15 significant digits.
class TDoubleProperty : public TAccessedProperty<double> {
 public:
  using TAccessedProperty::TAccessedProperty;

 protected:
  double FromText(const std::string& text) const override;
  std::string ToText(const double& value) const override;
};

}  // namespace tav
