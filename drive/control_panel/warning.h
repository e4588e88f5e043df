#pragma once

#include <cstdint>
#include <string>

#include "device/properties/property_list.h"
#include "device/properties/property_object.h"

namespace tav {

class TVarItem;

// One bit of the drive's warn word: its name and, as info texts, the help texts of its
// variable, for the property inspector.
class TWarning final : public TPropertyObject {
 public:
  TWarning();
  TWarning(const TWarning&) = delete;
  TWarning& operator=(const TWarning&) = delete;

  // The bit, and the variable's name and info texts; "Reserved" without a variable.
  void Assign(const TVarItem* variable, int32_t bit);
  // 1 the name, 2 the bit number.
  std::string GetPropertyText(int32_t index) const;

  int32_t Bit = 0;
  std::string Name = "Reserved";
  TPropertyList& Properties() { return properties_; }
  const TPropertyList& Properties() const { return properties_; }

 private:
  TPropertyList properties_;
};

}  // namespace tav
