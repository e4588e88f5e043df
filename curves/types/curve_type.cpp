/*
 * Turns one dictionary of the curve type list into a TCurveType, raising at the first bad entry so
 * that no half-filled type is returned.
 */
#include "curves/types/curve_type.h"

#include <limits>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {
int32_t ReadInteger(const TSLDictionary& definition, const char* key, int64_t min, int64_t max,
                    int32_t index) {
  const int64_t value = definition.GetInteger(key);
  // The range is tested on the 64-bit value, before the cast: 2^32 + 5 would otherwise be cut to 5
  // and pass as valid.
  if (value < min || value > max) {
    throw Exception(
        Format("TCurveManager.LoadCurveTypes: %s of curve type %d out of range", key, index));
  }
  return static_cast<int32_t>(value);
}

int32_t ReadUUID(const TSLDictionary& definition, const char* key, int32_t index) {
  return ReadInteger(definition, key, std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max(), index);
}
}  // namespace

TCurveType TCurveType::Read(const TSLObject* element, int32_t index) {
  const auto& definition = As<TSLDictionary>(element);
  TCurveType type;
  // The upper limit leaves the low 8 bits of a 32-bit "ObjType" free: 16777215 × 256 + 3 =
  // 4294967043, which fits only when taken as unsigned.
  type.ID = ReadInteger(definition, "ID", 0, (int64_t{1} << 24) - 1, index);
  type.Caption = definition.GetString("Caption");
  type.XDimCaption = definition.GetString("XDimCaption");
  type.YDimCaption = definition.GetString("YDimCaption");
  type.DefaultCurveName = definition.GetString("DefaultCurveName");
  type.XDimUUID = ReadUUID(definition, "XDimUUID", index);
  type.YDimUUID = ReadUUID(definition, "YDimUUID", index);
  type.DataTypeSize = ReadInteger(definition, "DataTypeSize", 1, 8, index);
  type.ManualWizard = definition.GetString("ManualWizard");
  const auto& wizards = As<TSLArray>(definition.GetObjWithName("Wizards"));
  // An empty list is accepted and gives a type for which IsWizardOfCurveType is false for every
  // name.
  for (int32_t i = 0; i < wizards.GetCount(); ++i) type.Wizards.push_back(wizards.GetString(i));
  return type;
}

}  // namespace tav
