#include "drive/command_table/command_table_parameter_text.h"

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "drive/command_table/command_table_service.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"

namespace tav {

namespace {

constexpr uint16_t kRamWriteBit = 2;  // of AddrUsage

std::string UpidInMode(int64_t upid) {
  const auto low = static_cast<uint32_t>(upid);
  return DisplayModes.UPIDDispMode == "HEX" ? Format("%04Xh", low) : std::to_string(low);
}

std::string RawInMode(int64_t value) {
  return TCommandTableEntry::FormatByMode(DisplayModes.RawDataDispMode, value);
}

}  // namespace

std::string TCommandTableParameterText::Get(const TCommandTableEntry& entry, int32_t index,
                                            bool use_text, uint8_t access_mask,
                                            bool& problem) const {
  if (index < 0 || index >= static_cast<int32_t>(entry.ParValues.size())) return "";
  const TMotionCmdParValue& value = entry.ParValues[static_cast<size_t>(index)];
  const TMotionCmdPar& definition = *value.Definition;
  std::string text =
      (use_text && !definition.AltName.empty() ? definition.AltName : definition.Name) + ": ";
  if (definition.IsUPID || definition.IsRamWriteUPID || definition.IsRamReadUPID) {
    return text + UpidText(definition, value.Value, access_mask, problem);
  }
  if (definition.HasUPIDScale) return text + ScaledText(entry, index, access_mask);
  if (definition.IsEntryID) return text + EntryIdText(entry, index, problem);
  return text + entry.GetParameterValueText(index, service_.Units());
}

std::string TCommandTableParameterText::UpidText(const TMotionCmdPar& definition, int64_t value,
                                                 uint8_t access_mask, bool& problem) const {
  problem = true;
  std::string text = UpidInMode(value);
  const auto upid = static_cast<int32_t>(static_cast<uint32_t>(value));
  const TParameter* parameter =
      service_.Parameters() ? service_.Parameters()->GetParameterByDeviceUPID(upid) : nullptr;
  if (parameter && parameter->IsRelevant() && parameter->CanRead(access_mask)) {
    if (definition.IsRamWriteUPID && (parameter->AddrUsage() & kRamWriteBit) == 0) {
      return text + " No Write Permission!";
    }
    problem = false;
    return text + " (" + parameter->Caption() + ")";
  }
  const TVarItem* variable =
      service_.Variables() ? service_.Variables()->FindVarItemByUPID(upid) : nullptr;
  const uint8_t visible_bits = access_mask & 0x15;
  if (!variable || (variable->Permission() & visible_bits) == 0 ||
      (variable->Section().Permission() & visible_bits) == 0) {
    return text + " Unknown!";
  }
  if (definition.IsRamWriteUPID && (variable->AddrUsage() & kRamWriteBit) == 0) {
    return text + " No Write Permission!";
  }
  problem = false;
  return text + " (" + variable->Name() + ")";
}

std::string TCommandTableParameterText::ScaledText(const TCommandTableEntry& entry, int32_t index,
                                                   uint8_t access_mask) const {
  const int64_t value = entry.ParValues[static_cast<size_t>(index)].Value;
  const int32_t scale_index = entry.ParValues[static_cast<size_t>(index)].Definition->ScaleParIndex;
  const int64_t scale_upid =
      scale_index >= 1 && scale_index <= static_cast<int32_t>(entry.ParValues.size())
          ? static_cast<uint32_t>(entry.ParValues[static_cast<size_t>(scale_index - 1)].Value)
          : 0;
  const TParameter* parameter =
      service_.Parameters()
          ? service_.Parameters()->GetParameterByDeviceUPID(static_cast<int32_t>(scale_upid))
          : nullptr;
  if (!parameter || !parameter->IsRelevant() || !parameter->CanRead(access_mask)) {
    return RawInMode(value);
  }
  if (parameter->IsBoolType()) {
    const int64_t bit = value & 1;
    return " " + RawInMode(bit) + (bit == 1 ? " (True)" : " (False)");
  }
  if (!parameter->IsIntType()) return RawInMode(value);
  const bool unsigned_type = parameter->TypeName() == "UInt16" || parameter->TypeName() == "UInt32";
  const int64_t shown = unsigned_type ? static_cast<int64_t>(static_cast<uint32_t>(value)) : value;
  const std::string mode = parameter->GetDisplayMode();
  if (mode != "SCALED") {
    return " " + TCommandTableEntry::FormatByMode(mode, shown);
  }
  const TParameterUnit unit = parameter->GetUnit(CurrentUnitSystem());
  std::string text = " " + FloatToStr(static_cast<double>(shown) * unit.Scale);
  if (!unit.Caption.empty()) text += " " + unit.Caption;
  return text;
}

std::string TCommandTableParameterText::EntryIdText(const TCommandTableEntry& entry, int32_t index,
                                                    bool& problem) const {
  std::string text = entry.GetParameterValueText(index, service_.Units());
  const int64_t number = entry.ParValues[static_cast<size_t>(index)].Value;
  if (number < 1 || number > service_.GetEntryCount()) {
    problem = true;
    return text + " Invalid Value!";
  }
  const TCommandTableEntry& named = service_.GetEntry(static_cast<int32_t>(number));
  if (!named.EntryDefined) {
    problem = true;
    return text + " Not Existing!";
  }
  return text + " (" + named.Name + ")";
}

}  // namespace tav
