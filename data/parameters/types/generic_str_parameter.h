#pragma once

#include "data/parameters/parameter.h"

namespace tav {

// A parameter whose value is a text: its texts are the value itself, in every display mode and
// unit system.
class TGenericStrParameter : public TParameter {
 public:
  using TParameter::TParameter;

  // The value cut to 64 characters, without unit.
  TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const override;
  void SetValueText(const std::string& text, TUnitSystem system, const std::string& mode) override;
};

}  // namespace tav
