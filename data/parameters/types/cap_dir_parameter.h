#pragma once

#include <string>

#include "data/parameters/types/text_parameter.h"

namespace tav {

// A directory whose caption is a text value that the drive holds; its entry in the device tree
// can be edited.
class TCapDirParameter final : public TTextParameter<TGenericDirParameter> {
 public:
  TCapDirParameter(TParameterService& service, const TSLNamedCollection& definition);

  static std::string TypeWord() { return "CapDir"; }

  // The current text in every display mode and unit system, without unit; raises "Parameter
  // not valid" while it is not valid.
  TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const override;
  void SetValueText(const std::string& text, TUnitSystem system, const std::string& mode) override;
};

}  // namespace tav
