/*
 * Builds the label and value text of one parameter of a command table entry and flags values that
 * name nothing usable. Get picks a single route from the definition's kind and returns from it:
 * UpidText, a TCommandTableScaleTarget, EntryIdText or the entry's plain value text. UPIDs are
 * looked up through the service, first among its parameters and then among its variables.
 */
#include "drive/command_table/command_table_parameter_text.h"

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "drive/command_table/command_table_scale_target.h"
#include "drive/command_table/command_table_service.h"
#include "runtime/text/format.h"

namespace tav {

namespace {

// A mask, not a bit position: usage 3 & 2 is 2 and passes, usage 5 & 2 is 0 and fails.
constexpr uint16_t kRamWriteBit = 2;  // of AddrUsage

// Works on the low 32 bits as unsigned: 6699 gives "1A2Bh" in HEX mode, else "6699"; -1 gives
// "FFFFFFFFh" or "4294967295".
std::string UpidInMode(int64_t upid) {
  const auto low = static_cast<uint32_t>(upid);
  return DisplayModes.UPIDDispMode == "HEX" ? Format("%04Xh", low) : std::to_string(low);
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
  // The order matters where flags overlap: a UPID kind wins over a scale, and a scale over an
  // entry number.
  if (definition.IsUPIDKind()) {
    return text + UpidText(definition, value.Value, access_mask, problem);
  }
  if (definition.HasUPIDScale) {
    return text + TCommandTableScaleTarget(service_, entry.ParValues, static_cast<size_t>(index),
                                           access_mask)
                      .ListText(value.Value, problem);
  }
  if (definition.IsEntryID) return text + EntryIdText(entry, index, problem);
  // Plain values leave problem untouched, so the caller must initialise it.
  return text + entry.GetParameterValueText(index, service_.Units());
}

std::string TCommandTableParameterText::UpidText(const TMotionCmdPar& definition, int64_t value,
                                                 uint8_t access_mask, bool& problem) const {
  // Assumed at first; only the two results that end in a name clear it again.
  problem = true;
  std::string text = UpidInMode(value);
  const auto upid = static_cast<int32_t>(static_cast<uint32_t>(value));
  const TParameter* parameter =
      service_.Parameters() ? service_.Parameters()->GetParameterByDeviceUPID(upid) : nullptr;
  // A hidden or unreadable parameter falls through to the variables, but one lacking the write bit
  // is refused at once.
  if (parameter && parameter->IsRelevant() && parameter->CanRead(access_mask)) {
    if (definition.IsRamWriteUPID && (parameter->AddrUsage() & kRamWriteBit) == 0) {
      return text + " No Write Permission!";
    }
    problem = false;
    return text + " (" + parameter->Caption() + ")";
  }
  const TVarItem* variable =
      service_.Variables() ? service_.Variables()->FindVarItemByUPID(upid) : nullptr;
  if (!variable || !TCommandTableScaleTarget::VariableVisible(*variable, access_mask)) {
    return text + " Unknown!";
  }
  if (definition.IsRamWriteUPID && (variable->AddrUsage() & kRamWriteBit) == 0) {
    return text + " No Write Permission!";
  }
  problem = false;
  return text + " (" + variable->Name() + ")";
}

std::string TCommandTableParameterText::EntryIdText(const TCommandTableEntry& entry, int32_t index,
                                                    bool& problem) const {
  std::string text = entry.GetParameterValueText(index, service_.Units());
  const int64_t number = entry.ParValues[static_cast<size_t>(index)].Value;
  // Entry numbers start at 1. The range is checked before the number is used to fetch an entry.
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
