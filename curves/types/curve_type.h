#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

class TSLObject;

// A kind of curve of the curve type file: its axes and their units, the bytes of a setpoint in
// the drive and the generators offered for it.
struct TCurveType {
  int32_t ID = 0;  // a curve's "ObjType" is ID × 256 + 3
  std::string Caption;
  std::string XDimCaption;
  std::string YDimCaption;
  std::string DefaultCurveName;
  int32_t XDimUUID = 0;
  int32_t YDimUUID = 0;
  int32_t DataTypeSize = 0;
  std::string ManualWizard;         // the generator of curves made by hand
  std::vector<std::string> Wizards;  // registration names

  // The type of an element of "CurveTypeArray" at index: every key present and of its type;
  // a missing or ill-typed key raises the dictionary's error, an "ID" outside 0 .. 2^24 - 1,
  // a UUID outside 32 bits or a "DataTypeSize" outside 1 .. 8 raises
  // "TCurveManager.LoadCurveTypes: <key> of curve type <index> out of range".
  static TCurveType Read(const TSLObject* element, int32_t index);
};

}  // namespace tav
