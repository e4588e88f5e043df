/*
 * Finds out which parameter or variable gives a scaled value its meaning, and turns the value into
 * text accordingly. The constructor does the whole lookup once and leaves its result in kind_,
 * with mode_, unit_ and unsigned_ for integers and choices_ for selections; the text methods and
 * Input only read these. Values pass through Shown first, so texts and choice lookups work on the
 * same reduced number. The unit is borrowed, so a target should be used briefly and not kept
 * beyond the data it was built from.
 */
#include "drive/command_table/command_table_scale_target.h"

#include <algorithm>
#include <initializer_list>

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/choice_child_parameter.h"
#include "data/parameters/types/generic_int_parameter.h"
#include "data/parameters/types/radio_parameters.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/dir_item.h"
#include "data/variables/types/enum_var_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "data/variables/variable_service.h"
#include "drive/command_table/command_table_entry.h"
#include "drive/command_table/command_table_service.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// Bits 0, 2 and 4 of an access mask count for variables: a mask of 0x0F leaves 0x05.
constexpr uint8_t kVariableReadBits = 0x15;

bool IsVarType(const TVarItem& variable, const char* keyword) {
  return variable.GetVarTypeCode() == TVariableManager::GetVarTypeCode(keyword);
}

std::string RawInMode(int64_t value) {
  return TCommandTableEntry::FormatByMode(DisplayModes.RawDataDispMode, value);
}

}  // namespace

TCommandTableScaleTarget::TCommandTableScaleTarget(const TCommandTableService& service,
                                                   const std::vector<TMotionCmdParValue>& values,
                                                   size_t index, uint8_t access_mask) {
  // ScaleParIndex counts from 1, so 2 reads values[1]. An index of 0 or beyond the last value
  // gives UPID 0, which goes through the same lookups. The index argument itself counts from 0 and
  // must be valid, as it is not checked here.
  const int32_t scale_index = values[index].Definition->ScaleParIndex;
  const auto upid =
      scale_index >= 1 && scale_index <= static_cast<int32_t>(values.size())
          ? static_cast<int32_t>(static_cast<uint32_t>(values[static_cast<size_t>(scale_index - 1)].Value))
          : 0;
  const TParameter* parameter =
      service.Parameters() ? service.Parameters()->GetParameterByDeviceUPID(upid) : nullptr;
  // A visible parameter ends the search even if its type leaves kind_ raw; variables are tried
  // only when the parameter is missing or hidden.
  if (parameter && parameter->IsRelevant() && parameter->CanRead(access_mask)) {
    FindParameter(*parameter, access_mask);
    return;
  }
  const TVarItem* variable = service.Variables() ? service.Variables()->FindVarItemByUPID(upid) : nullptr;
  if (variable && VariableVisible(*variable, access_mask)) FindVariable(*variable);
}

bool TCommandTableScaleTarget::VariableVisible(const TVarItem& variable, uint8_t access_mask) {
  const uint8_t bits = access_mask & kVariableReadBits;
  // Two separate tests: with bits 0x05, a variable with permission 0x04 in a section with 0x01 is
  // visible, although the two have no bit in common.
  return (variable.Permission() & bits) != 0 && (variable.Section().Permission() & bits) != 0;
}

void TCommandTableScaleTarget::FindParameter(const TParameter& parameter, uint8_t access_mask) {
  if (const auto* integer = dynamic_cast<const TGenericIntParameter*>(&parameter)) {
    kind_ = tkInteger;
    // Any other generic integer type counts as signed.
    unsigned_ = parameter.TypeName() == "UInt16" || parameter.TypeName() == "UInt32";
    mode_ = parameter.GetDisplayMode();
    unit_ = &integer->Unit();
    return;
  }
  if (parameter.IsBoolType()) {
    kind_ = tkBool;
    return;
  }
  const bool bit = dynamic_cast<const TRadioDirBitParameter*>(&parameter) != nullptr;
  if (!bit && !dynamic_cast<const TRadioDir16Parameter*>(&parameter)) return;
  kind_ = bit ? tkRadioBit : tkChoice16;
  // Choice values are cut to the same width as Shown cuts the value, or they would not compare
  // equal: a child value of -1 is stored as 65535, which is what Shown(-1) gives for a 16-bit
  // choice.
  const int64_t mask = bit ? 1 : 0xFFFF;
  for (const TParameter* child = parameter.FirstChild(); child; child = child->NextSibling()) {
    const TChoiceChild* choice = child->AsChoiceChild();
    // Choices the user may not see are left out, so a value that selects one is reported as an
    // unknown selection.
    if (choice && child->IsRelevant() && child->CanRead(access_mask)) {
      choices_.emplace_back(choice->ChildValue() & mask, child->Caption());
    }
  }
}

void TCommandTableScaleTarget::FindVariable(const TVarItem& variable) {
  if (IsVarType(variable, "BOOL")) {
    kind_ = tkBool;
    return;
  }
  if (const auto* enumeration = dynamic_cast<const TEnumDirVarItem*>(&variable)) {
    kind_ = IsVarType(variable, "ENUMDIR8") ? tkEnum8 : tkChoice16;
    for (const TEnumChildVarItem& child : enumeration->Children()) {
      choices_.emplace_back(child.Value & 0xFFFF, child.Caption);
    }
    return;
  }
  const auto any_of = [&variable](std::initializer_list<const char*> keywords) {
    return std::any_of(keywords.begin(), keywords.end(),
                       [&variable](const char* keyword) { return IsVarType(variable, keyword); });
  };
  // Neither an unsigned nor a signed integer type: the kind stays raw, and unsigned_ has no
  // effect.
  unsigned_ = any_of({"UINT8", "UINT16", "UINT32"});
  if (!unsigned_ && !any_of({"SINT8", "SINT16", "SINT32"})) return;
  kind_ = tkInteger;
  mode_ = variable.DisplayMode();
  unit_ = variable.GetDeviceUnit();
}

// Reduces a stored value to the part the target uses. For example, -1 becomes 4294967295 for an
// unsigned integer, 65538 (0x10002) becomes 2 for a 16-bit choice, and 2 becomes 0 for a boolean,
// which then reads as False.
int64_t TCommandTableScaleTarget::Shown(int64_t value) const {
  switch (kind_) {
    case tkInteger:
      return unsigned_ ? static_cast<int64_t>(static_cast<uint32_t>(value)) : value;
    case tkBool:
    case tkRadioBit:
      return value & 1;
    case tkChoice16:
      return value & 0xFFFF;
    case tkEnum8:
      return value & 0xFF;
    case tkRaw:
      break;
  }
  return value;
}

// Returns null when nothing matches, and the first match when values repeat. The pointer refers
// into choices_ and is valid only while this object lives.
const std::string* TCommandTableScaleTarget::ChoiceCaption(int64_t shown) const {
  for (const auto& [value, caption] : choices_) {
    if (value == shown) return &caption;
  }
  return nullptr;
}

std::string TCommandTableScaleTarget::ChoiceList() const {
  // A radio bit lists every choice; the wider choices list two and hint at the rest.
  const size_t listed = kind_ == tkRadioBit ? choices_.size() : std::min<size_t>(choices_.size(), 2);
  std::string list;
  for (size_t i = 0; i < listed; ++i) {
    list += RawInMode(choices_[i].first) + "=" + choices_[i].second + ", ";
  }
  // Three 16-bit choices give two pairs and "etc."; two give both pairs, with the last separator
  // of two characters cut off.
  if (listed < choices_.size()) return list + "etc.";
  return list.empty() ? list : list.substr(0, list.size() - 2);
}

std::string TCommandTableScaleTarget::EditText(int64_t value) const {
  const int64_t shown = Shown(value);
  if (kind_ != tkInteger) return RawInMode(shown);
  // Only SCALED applies a unit. Without one a default unit stands in, and the unit caption follows
  // after a space only when it is not empty.
  if (!SameText(mode_, "SCALED")) return TCommandTableEntry::FormatByMode(mode_, shown);
  const TDeviceUnit plain;
  const TDeviceUnit& unit = unit_ ? *unit_ : plain;
  const TUnitSystem system = CurrentUnitSystem();
  const std::string caption = unit.GetCaption(system);
  return unit.RawToText(system, shown) + (caption.empty() ? "" : " " + caption);
}

std::string TCommandTableScaleTarget::ListText(int64_t value, bool& problem) const {
  // Raw text has no leading space, unlike the other kinds, whose text starts with one in addition
  // to the space that ends the caller's label.
  if (kind_ == tkRaw) return EditText(value);
  const std::string text = " " + EditText(value);
  if (kind_ == tkInteger) return text;
  if (kind_ == tkBool) return text + (Shown(value) == 1 ? " (True)" : " (False)");
  if (const std::string* caption = ChoiceCaption(Shown(value))) return text + " (" + *caption + ")";
  // Set here only and never cleared, so a flag raised earlier by the caller survives.
  problem = true;
  return text + " Unknown selection!";
}

std::string TCommandTableScaleTarget::InfoText(int64_t value) const {
  if (kind_ == tkRaw || kind_ == tkInteger) return "";
  if (kind_ == tkBool) {
    // The second operand must be a std::string, since two character pointers cannot be added.
    return (Shown(value) == 1 ? "=True" : "=False") +
           std::string(SameText(DisplayModes.RawDataDispMode, "HEX")
                           ? " (00000000h=False, 00000001h=True)"
                           : " (0=False, 1=True)");
  }
  const std::string list = " (" + ChoiceList() + ")";
  const std::string* caption = ChoiceCaption(Shown(value));
  return caption ? "=" + *caption + list : "=> Unknown selection!" + list;
}

TCommandTableScaleTarget::TInput TCommandTableScaleTarget::Input(
    const TMotionCmdPar& definition) const {
  TInput input;
  // Targets without an integer keep the value's own type and the raw-data mode. For an integer the
  // target decides the type instead, and the unit is passed on only in SCALED mode.
  if (kind_ != tkInteger) {
    input.Hex = SameText(DisplayModes.RawDataDispMode, "HEX");
    input.ParType = definition.ParType;
    return input;
  }
  input.Hex = SameText(mode_, "HEX");
  input.Scaled = SameText(mode_, "SCALED");
  input.ParType = unsigned_ ? mpUInt32 : mpSInt32;
  if (input.Scaled) input.Unit = unit_;
  return input;
}

}  // namespace tav
