#pragma once

#include "data/parameters/types/generic_dir_parameter.h"

namespace tav {

// The root of a device's parameter tree, made by the parameter service before any module loads:
// in the UPID index as "_ROOT", Permission 0x55, visible, with no value and no caption of its own.
class TRootDirParameter : public TGenericDirParameter {
 public:
  explicit TRootDirParameter(TParameterService& service);

  void SetDefault(TUnitSystem) override {}
};

}  // namespace tav
