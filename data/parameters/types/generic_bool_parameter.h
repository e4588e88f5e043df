#pragma once

#include <vector>

#include "data/parameters/parameter.h"

namespace tav {

class TVisibilityFlag;

// A parameter whose value is a boolean, which may set the visibility flags named by its record's
// "SetVFlag" (an array of flag names, required, may be empty) while it is true.
class TGenericBoolParameter : public TParameter {
 public:
  // A name that no module loaded so far declares raises "visibility flag with name '<name>' not
  // found".
  TGenericBoolParameter(TParameterService& service, const TSLNamedCollection& definition);

  // "True" or "False" in every display mode and unit system, without unit.
  TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const override;
  // "TRUE", "1" or "ON", "FALSE", "0" or "OFF" in any letter case; any other text raises
  // "invalid boolean parameter" followed by the text in upper case.
  void SetValueText(const std::string& text, TUnitSystem system, const std::string& mode) override;

  // While the value is true, every flag to set becomes true; none ever becomes false here.
  void SetVFlags() override;

  const std::vector<TVisibilityFlag*>& FlagsToSet() const { return flags_to_set_; }

 private:
  std::vector<TVisibilityFlag*> flags_to_set_;
};

}  // namespace tav
