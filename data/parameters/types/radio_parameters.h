#pragma once

#include <string>

#include "data/parameters/types/choice_child_parameter.h"
#include "data/parameters/types/choice_dir_parameter.h"

namespace tav {

// Radio parameters: a number on the drive whose allowed values are offered as a group of
// choices. The directory holds and transfers the value and has an entry in the device tree; each
// child is a boolean choice, true while the directory holds its value, and setting it true puts
// its value into the directory's pending value.
//
// | directory     | value                     | child           | child value     | "HEX"  |
// | "RadioDir16"  | 16 bits unsigned, 2 bytes | "RadioChild"    | 16 bits         | 4 digits |
// | "RadioDir32"  | 32 bits signed, 4 bytes   | "RadioChild32"  | 32 bits signed  | 4 digits, of the 32-bit pattern |
// | "RadioDirBit" | 16 bits unsigned, 2 bytes | "RadioChildBit" | 8 bits          | 1 digit  |
//
// The 16- and 32-bit directories pass over children of any other class; the bit directory
// raises "Invalid class typecast" for them and converts an empty text too.
class TGenericRadioDirParameter : public TChoiceDirParameter<TGenericDirParameter> {
 public:
  static constexpr int kImageIndex = 23;

  TGenericRadioDirParameter(TParameterService& service, const TSLNamedCollection& definition,
                            const TChoiceDirMember& member);
};

// A radio child: a boolean that asks and sets its directory's value.
class TGenericRadioChildParameter : public TChoiceChildParameter<TGenericBoolParameter> {
 public:
  using TChoiceChildParameter::TChoiceChildParameter;

  // The child value's text in the display mode (GetChildValueText), without unit.
  TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const override;
  // Whether the directory holds the child value; raises "Parameter not valid" while the
  // directory is not valid, "Invalid class typecast" when the parent is no radio directory.
  bool GetBoolValue() const override;
  // True puts the child value into the directory's pending value; false changes nothing.
  void SetBoolValue(bool value) override;

 private:
  TGenericRadioDirParameter& Directory() const;
};

class TRadioDir16Parameter final : public TGenericRadioDirParameter {
 public:
  TRadioDir16Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "RadioDir16"; }
};

class TRadioDir32Parameter final : public TGenericRadioDirParameter {
 public:
  TRadioDir32Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "RadioDir32"; }
};

class TRadioDirBitParameter final : public TGenericRadioDirParameter {
 public:
  TRadioDirBitParameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "RadioDirBit"; }
};

class TRadioChildParameter final : public TGenericRadioChildParameter {
 public:
  TRadioChildParameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "RadioChild"; }
};

class TRadioChild32Parameter final : public TGenericRadioChildParameter {
 public:
  TRadioChild32Parameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "RadioChild32"; }
};

class TRadioChildBitParameter final : public TGenericRadioChildParameter {
 public:
  TRadioChildBitParameter(TParameterService& service, const TSLNamedCollection& definition);
  static std::string TypeWord() { return "RadioChildBit"; }

  // The child value's text only while the child is the chosen one; else empty.
  TParameterValueText GetValueText(TUnitSystem system, const std::string& mode) const override;
};

}  // namespace tav
