#pragma once

#include <string>

#include "data/parameters/types/generic_dir_parameter.h"

namespace tav {

// A directory that the parameter window saves and loads as a parameter class, in a file of the
// extension ClassFileExt (empty for one made from a record).
class TClassDirParameter final : public TGenericDirParameter {
 public:
  TClassDirParameter(TParameterService& service, const TSLNamedCollection& definition);

  static std::string TypeWord() { return "ClassDir"; }

  void SetDefault(TUnitSystem) override {}

  const std::string& ClassFileExt() const { return class_file_ext_; }

 private:
  std::string class_file_ext_;
};

}  // namespace tav
