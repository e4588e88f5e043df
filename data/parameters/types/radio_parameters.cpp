/*
 * Builds the radio directories and their choices from constant descriptions of type text, width,
 * sign and digit count. The shared value handling lies in the choice base classes, so the concrete
 * constructors only pick a description. A child stores no chosen state: it looks up its parent
 * directory on each call, compares the directory's value with its own, and writes its own value
 * there when set to true.
 */
#include "data/parameters/types/radio_parameters.h"

#include "device/model/model_item.h"
#include "script/values/sl_object.h"

namespace tav {

namespace {
// type text, title, width, signed, hexadecimal digits
const TChoiceChildMember kChild16 = {"UInt16", "UInt16 RadioChild", 2, false, 4};
// Width and sign agree with kDir32, because GetBoolValue compares the two values directly; the
// value is signed although the type text reads UInt32.
const TChoiceChildMember kChild32 = {"UInt32", "UInt32 RadioChild", 4, true, 4};
const TChoiceChildMember kChildBit = {"Bit", "Bit RadioChild", 1, false, 1};

// type text, title, width, signed, hexadecimal digits, default required, empty text kept, child,
// others raise
const TChoiceDirMember kDir16 = {
    "UInt16", "UInt16 RadioDir Parameter", 2, false, 4, true, true, kChild16, false};
const TChoiceDirMember kDir32 = {
    "UInt32", "UInt32 RadioDir Parameter", 4, true, 4, true, true, kChild32, false};
// The directory takes 2 bytes but its children 1, so a directory value of 256 matches no child.
const TChoiceDirMember kDirBit = {
    "Bit", "Bit RadioDir Parameter", 2, false, 1, true, false, kChildBit, true};
}  // namespace

TGenericRadioDirParameter::TGenericRadioDirParameter(TParameterService& service,
                                                     const TSLNamedCollection& definition,
                                                     const TChoiceDirMember& member)
    : TChoiceDirParameter(service, definition, member) {
  ModelItem().SetImageIndex(kImageIndex);
}

TParameterValueText TGenericRadioChildParameter::GetValueText(TUnitSystem,
                                                              const std::string& mode) const {
  return TParameterValueText(GetChildValueText(mode));
}

bool TGenericRadioChildParameter::GetBoolValue() const {
  // Worked out anew on each call, so a change of the directory's value switches the siblings
  // without any notice; two children with equal values are both true.
  return Directory().GetValue() == ChildValue();
}

void TGenericRadioChildParameter::SetBoolValue(bool value) {
  // False has no value to offer the directory; a choice ends when a sibling puts its own value
  // there.
  if (value) Directory().SetValue(ChildValue());
}

TGenericRadioDirParameter& TGenericRadioChildParameter::Directory() const {
  // The pointer form of the cast gives null both for a missing parent and for one of another
  // class, so both end in the same error.
  auto* directory = dynamic_cast<TGenericRadioDirParameter*>(Parent());
  if (!directory) RaiseInvalidCast();
  return *directory;
}

TRadioDir16Parameter::TRadioDir16Parameter(TParameterService& service,
                                           const TSLNamedCollection& definition)
    : TGenericRadioDirParameter(service, definition, kDir16) {}

TRadioDir32Parameter::TRadioDir32Parameter(TParameterService& service,
                                           const TSLNamedCollection& definition)
    : TGenericRadioDirParameter(service, definition, kDir32) {}

TRadioDirBitParameter::TRadioDirBitParameter(TParameterService& service,
                                             const TSLNamedCollection& definition)
    : TGenericRadioDirParameter(service, definition, kDirBit) {}

TRadioChildParameter::TRadioChildParameter(TParameterService& service,
                                           const TSLNamedCollection& definition)
    : TGenericRadioChildParameter(service, definition, kChild16) {}

TRadioChild32Parameter::TRadioChild32Parameter(TParameterService& service,
                                               const TSLNamedCollection& definition)
    : TGenericRadioChildParameter(service, definition, kChild32) {}

TRadioChildBitParameter::TRadioChildBitParameter(TParameterService& service,
                                                 const TSLNamedCollection& definition)
    : TGenericRadioChildParameter(service, definition, kChildBit) {}

TParameterValueText TRadioChildBitParameter::GetValueText(TUnitSystem system,
                                                          const std::string& mode) const {
  // Through GetBoolValue even the text depends on the parent, and raises when that is no radio
  // directory.
  if (!GetBoolValue()) return {};
  return TGenericRadioChildParameter::GetValueText(system, mode);
}

}  // namespace tav
