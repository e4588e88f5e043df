#pragma once

#include <string>

#include "data/parameters/types/choice_child_parameter.h"
#include "data/parameters/types/choice_dir_parameter.h"

namespace tav {

// Enumerations: a small unsigned number on the drive whose meaningful values its children name.
// The directory is what is read and written; each directory takes only the children of its own
// row as its choices, and a child of any other class raises "Invalid class typecast" there. The
// children have no value: windows set the directory's.
//
// | directory   | value bytes | "DefValue" | child       | child value |
// | "EnumDir8"  | 1           | required   | "EnumChild8"  | 8 bits    |
// | "EnumDir16" | 2           | required   | "EnumChild16" | 16 bits   |
// | "EnumDir32" | 2 (not 4)   | 0 when absent | "EnumChild32" | 16 bits |
class TEnumDir8Parameter final : public TChoiceDirParameter<TParameter> {
 public:
  TEnumDir8Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "EnumDir8"; }
};

class TEnumDir16Parameter final : public TChoiceDirParameter<TParameter> {
 public:
  TEnumDir16Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "EnumDir16"; }
};

class TEnumDir32Parameter final : public TChoiceDirParameter<TParameter> {
 public:
  TEnumDir32Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "EnumDir32"; }
};

class TEnumChild8Parameter final : public TChoiceChildParameter<TParameter> {
 public:
  TEnumChild8Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "EnumChild8"; }
};

class TEnumChild16Parameter final : public TChoiceChildParameter<TParameter> {
 public:
  TEnumChild16Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "EnumChild16"; }
};

class TEnumChild32Parameter final : public TChoiceChildParameter<TParameter> {
 public:
  TEnumChild32Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "EnumChild32"; }
};

}  // namespace tav
