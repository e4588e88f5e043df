/*
 * Ties a stored section and key to the variable that the variable service currently offers.
 * LoadVariable restores the stored description, Bind refreshes it from the service, and
 * MatchesDefinition compares it with the service without changing anything. An empty VarName is
 * the mark of having no variable, which HasVariable reads.
 */
#include "scope/settings/scope_variable.h"

#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "scope/settings/dictionary_fields.h"

namespace tav {

void TScopeVariable::Bind(const TVariableService& variables) {
  if (DirName.empty() || VarName.empty()) return;
  const TDirItem* section = variables.FindDir(DirName);
  if (!section) {
    // Only the key is emptied; DirName and the values of an earlier binding stay, so callers must
    // ask HasVariable before using them.
    VarName.clear();
    return;
  }
  DirCaption = section->Caption();
  const TVarItem* variable = section->FindVarItem(VarName);
  if (!variable) {
    VarName.clear();
    return;
  }
  VarKind = variable->Kind();
  VarCaption = variable->Name();
  VarRamAddr = variable->Address();
  VarUPID = variable->DeviceUPID();
  VarScale = variable->GetScale();
  VarOffset = variable->GetOffset();
  SetVarUnit(variable->GetUnitText());
  VarType = variable->GetVarTypeCode();
  BitValue = variable->Bit();
  // Only the low byte of the size is kept: 4 stays 4, and 260 (0x104) would also become 4.
  VarSize = variable->GetDataSize() & 0xFF;
}

bool TScopeVariable::MatchesDefinition(const TVariableService& variables,
                                       bool missing_section_matches) const {
  const TDirItem* section = variables.FindDir(DirName);
  // The flag covers only a missing section; a section that lacks the variable never matches. The
  // captions are not loaded from a dictionary, so a variable just loaded generally needs Bind
  // before it can match.
  if (!section) return missing_section_matches;
  const TVarItem* variable = section->FindVarItem(VarName);
  // The service's unit is cut like the stored one, otherwise a unit longer than 31 characters
  // would never match. Scale and offset must be exactly equal. VarKind, BitValue and VarSize are
  // not compared.
  return variable && DirCaption == section->Caption() && VarCaption == variable->Name() &&
         VarRamAddr == variable->Address() && VarUPID == variable->DeviceUPID() &&
         VarScale == variable->GetScale() && VarOffset == variable->GetOffset() &&
         VarUnit == variable->GetUnitText().substr(0, kMaxUnitText) &&
         VarType == variable->GetVarTypeCode();
}

void TScopeVariable::LoadVariable(const TSLNamedCollection& dictionary) {
  ReadField(dictionary, "DirName", DirName);
  ReadField(dictionary, "VarName", VarName);
  ReadField(dictionary, "VarRamAddr", VarRamAddr);
  ReadField(dictionary, "VarUPID", VarUPID);
  ReadField(dictionary, "VarScale", VarScale);
  ReadField(dictionary, "VarOffset", VarOffset);
  // Goes through a copy so that SetVarUnit applies the length limit; without the key the present
  // unit is written back.
  std::string unit = VarUnit;
  ReadField(dictionary, "VarUnit", unit);
  SetVarUnit(unit);
  ReadField(dictionary, "VarType", VarType);
  ReadField(dictionary, "BitValue", BitValue);
  ReadField(dictionary, "VarSize", VarSize);
}

void TScopeVariable::SaveVariable(TSLNamedCollection& dictionary) const {
  AddString(dictionary, "DirName", DirName);
  AddString(dictionary, "VarName", VarName);
  AddInteger(dictionary, "VarRamAddr", VarRamAddr);
  AddInteger(dictionary, "VarUPID", VarUPID);
  AddReal(dictionary, "VarScale", VarScale);
  AddReal(dictionary, "VarOffset", VarOffset);
  AddString(dictionary, "VarUnit", VarUnit);
  AddInteger(dictionary, "VarType", VarType);
  AddInteger(dictionary, "BitValue", BitValue);
}

}  // namespace tav
