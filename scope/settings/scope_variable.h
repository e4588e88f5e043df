#pragma once

#include <cstdint>
#include <string>

namespace tav {

class TSLNamedCollection;
class TVariableService;

// The drive variable that a channel records or a trigger watches: where the variables of the
// variable service keep it (section and key, both stored) and what the setup learns of it when
// it is bound to a drive (caption, addressing, scaling, type and size).
class TScopeVariable {
 public:
  static constexpr size_t kMaxUnitText = 31;

  virtual ~TScopeVariable() = default;

  // A device variable is addressed by its UPID, a user-defined one by its memory address.
  bool IsUserDefined() const { return VarKind != 0; }
  bool HasVariable() const { return !VarName.empty(); }
  // Cut to 31 characters.
  void SetVarUnit(const std::string& unit) { VarUnit = unit.substr(0, kMaxUnitText); }
  // When section and key are both set: the section named DirName gives DirCaption and its
  // variable of key VarName the rest (the scaling in the current unit system); names and keys
  // compare exactly. A section or variable not found empties VarName.
  void Bind(const TVariableService& variables);
  // Whether the variable is still as the drive defines it: its section and variable there, with
  // the address, scaling, unit, type, UPID and captions that Bind takes. Without its section it
  // matches only when missing_section_matches.
  bool MatchesDefinition(const TVariableService& variables, bool missing_section_matches) const;

  std::string DirName;      // "DirName"
  std::string DirCaption;   // not stored
  std::string VarName;      // "VarName": the variable's key in its section
  std::string VarCaption;   // not stored
  uint8_t VarKind = 0;      // not stored: 0 by UPID, 1 user-defined
  int32_t VarUPID = -1;     // "VarUPID": the UPID the drive knows it by
  uint32_t VarRamAddr = 0;  // "VarRamAddr"
  double VarScale;          // "VarScale", in the current unit system
  double VarOffset = 0.0;   // "VarOffset"
  std::string VarUnit;      // "VarUnit", at most 31 characters
  int32_t VarType;          // "VarType": the variable manager's type code
  int32_t BitValue = 0;     // "BitValue": the bit of a BOOL16 variable
  int32_t VarSize = 0;      // "VarSize": bytes

 protected:
  TScopeVariable(double scale, int32_t type) : VarScale(scale), VarType(type) {}
  TScopeVariable(const TScopeVariable&) = default;
  TScopeVariable& operator=(const TScopeVariable&) = default;

  // The stored keys that are present.
  void LoadVariable(const TSLNamedCollection& dictionary);
  // "DirName", "VarName", "VarRamAddr", "VarUPID", "VarScale", "VarOffset", "VarUnit",
  // "VarType", "BitValue"; the owner adds "VarSize" where its order puts it.
  void SaveVariable(TSLNamedCollection& dictionary) const;
};

}  // namespace tav
