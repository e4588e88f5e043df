#pragma once

#include <string>

#include "data/parameters/types/generic_dir_parameter.h"

namespace tav {

// A plain directory of the parameter tree, without value. One at level 1 is a top directory of
// the parameter service, kept as one item of a configuration file.
class TDirectoryParameter final : public TGenericDirParameter {
 public:
  static constexpr int kImageIndex = 21;

  TDirectoryParameter(TParameterService& service, const TSLNamedCollection& definition);

  static std::string TypeWord() { return "Directory"; }

  void SetDefault(TUnitSystem) override {}
};

}  // namespace tav
