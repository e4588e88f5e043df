#pragma once

#include <cstdint>
#include <string>

#include "curves/data/ruv_data_object.h"
#include "data/units/unit_system.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TCurveWizard;
class TDeviceUnit;
class TUnitService;

// A motion curve as a drive keeps it: setpoints, raw values of the Y unit, at equal steps of an X
// axis that is time or the position of a master axis, after an info record. Conversions go
// through the units of the drive's unit service, which the creator sets; generator look-ups go
// through CurveManager. Setpoint indexes run over "NoOfSetPoints" of the info record. GUI
// thread only.
class TCurve : public TRuvDataObject {
 public:
  static constexpr int kImageIndex = 18;
  static constexpr int kModifiedImageIndex = 27;
  static constexpr int32_t kVersion = 3;  // of the curves this program makes
  static constexpr int64_t kInfoImageSize = 70;

  // An empty curve: every info key 0 or empty, "Downloaded" false, no setpoints, version 3, an
  // entry of the model with image 18 and CurveManager's curve view factory.
  explicit TCurve(TModelManager& model);
  // A curve from its stored header and data dictionaries: a header "Version" other than the
  // curve version of CurveManager (none without it) raises "TCurve.CreateOpen: unknown type or
  // version!". The data's "Info" and "Data" are taken as they are (not copied) once they pass
  // the checks of outside input: every key of the record present and of its type, each integer
  // within the width of its image field, "DataTypeSize" 1 to 8, "NoOfSetPoints" the number of
  // setpoints, each setpoint an integer within "DataTypeSize" bytes; else raises
  // "TCurve.CreateOpen: invalid curve data (<key>)". A record without "Downloaded" gets it
  // false. The curve is then named by "CurveName", which marks it modified and changed.
  TCurve(TModelManager& model, const TSLDictionary& header, TSLDictionary& data);

  std::string GetTypeName() const override { return "CurveObject"; }
  // "Type" 0, "Version" 3, "Name" the curve name.
  void SaveInfo(TSLDictionary& header) const override;
  // "Info" and "Data", copies of the curve's.
  void SaveData(TSLDictionary& data) const override;

  void SetUnitService(const TUnitService* units) { units_ = units; }

  // The info record's keys, read and written without further effect.
  int64_t GetDataOffset() const { return Info("DataOffset"); }
  void SetDataOffset(int64_t value) { SetInfo("DataOffset", value); }
  int64_t GetObjType() const { return Info("ObjType"); }
  void SetObjType(int64_t value) { SetInfo("ObjType", value); }
  int32_t GetNoOfSetPoints() const;
  void SetNoOfSetPoints(int32_t value) { SetInfo("NoOfSetPoints", value); }
  int32_t GetDataTypeSize() const { return static_cast<int32_t>(Info("DataTypeSize")); }
  void SetDataTypeSize(int32_t value) { SetInfo("DataTypeSize", value); }
  int32_t GetXDimUUID() const { return static_cast<int32_t>(Info("XDimUUID")); }
  void SetXDimUUID(int32_t value) { SetInfo("XDimUUID", value); }
  int32_t GetYDimUUID() const { return static_cast<int32_t>(Info("YDimUUID")); }
  void SetYDimUUID(int32_t value) { SetInfo("YDimUUID", value); }
  int32_t GetWizardType() const { return static_cast<int32_t>(Info("WizardType")); }
  void SetWizardType(int32_t value) { SetInfo("WizardType", value); }
  bool GetDownloaded() const { return info_->GetBoolean("Downloaded"); }
  void SetDownloaded(bool value) { info_->SetBoolean("Downloaded", value); }
  std::string GetCurveName() const { return info_->GetString("CurveName"); }
  void SetCurveName(const std::string& name) { info_->SetString("CurveName", name); }
  int64_t GetID() const { return Info("ID"); }
  // Marked for deletion from the drive: stays in the download list until the next download.
  bool Deleted() const { return deleted_; }
  void SetDeleted(bool value) { deleted_ = value; }
  // Another ID marks the curve modified.
  void SetID(int64_t id);

  // The X axis's length in SI; setting a length whose raw value differs marks the curve
  // modified.
  double GetXLength() const;
  void SetXLength(double length);
  // Generator parameter index 0 to 6 as its raw value; setting it marks nothing, and an index
  // outside does nothing.
  int64_t GetRawWizardPar(int32_t index) const;
  void SetRawWizardPar(int32_t index, int64_t raw);
  // The same in SI, through the unit of the parameter of the curve's generator (the first
  // registered with the curve's "WizardType").
  double GetWizardPar(int32_t index) const;
  void SetWizardPar(int32_t index, double value);

  int32_t GetCurveTypeID() const { return static_cast<int32_t>(GetObjType() >> 8); }
  // The type code of the generator of curves of this curve type made by hand.
  int32_t GetManualWizardType() const;
  bool IsManual() const { return GetWizardType() == GetManualWizardType(); }
  // Made by hand from now on, over the curve's length.
  void ResetToManual();
  std::string GetWizardCaption() const;
  std::string GetYUnitCaption(TUnitSystem system) const;

  // Setpoints. An index outside 0 .. "NoOfSetPoints" - 1 raises "TCurve.GetData: index out of
  // bounds." (".SetData", ".GetDataString" for those).
  int64_t GetRawData(int32_t index) const;
  void SetRawData(int32_t index, int64_t raw);  // marks nothing
  double GetData(int32_t index) const;          // SI
  void SetData(int32_t index, double value);    // marks the curve modified
  std::string GetDataString(int32_t index, TUnitSystem system) const;
  // These add and remove setpoints, "NoOfSetPoints" following, and mark the curve modified.
  void AddValue(double value);
  void AddRawValue(int64_t raw);
  void InsertValue(int32_t index, double value);
  void InsertRawValue(int32_t index, int64_t raw);
  void DeleteValue(int32_t index);
  // No setpoints; marks nothing.
  void ClearData();
  int64_t GetFirstRawValue() const { return GetRawData(0); }
  int64_t GetLastRawValue() const { return GetRawData(data_->GetCount() - 1); }
  // The X length between two setpoints; fewer than 2 raise "Invalid curve".
  double GetXStep() const;
  // The largest and the smallest setpoint in SI.
  void GetMinMax(double& max, double& min) const;
  // The raw setpoint at x (SI of the X unit) by linear interpolation, rounded halves to even;
  // x at or past the length gives the last setpoint.
  int64_t ValueAt(double x) const;

  // Gives the curve the generator's parameters and length and the drive's IDs, and, when
  // calculate is set and the generator reads no value file, its setpoints.
  void ApplyWizard(const TCurveWizard& wizard, int64_t id, int32_t no_of_setpoints,
                   int32_t curve_type_id, int32_t x_uuid, int32_t y_uuid, bool calculate);
  // Prepares the joined curve of no_of_setpoints setpoints over x_length that starts with the
  // curve first: its type and units, ID 1, the name "Joined Curve", made by hand.
  void InitJoined(const TCurve& first, int32_t no_of_setpoints, double x_length);
  // Appends the curve's text block to an existing text file; a file that cannot be opened or
  // written raises.
  void ExportText(const std::string& file_name) const;

  const TSLDictionary& InfoRecord() const { return *info_; }
  // The units of "XDimUUID" and "YDimUUID" at the unit service; without one raises
  // "Unit with UUID <uuid> not found".
  const TDeviceUnit& XUnit() const;
  const TDeviceUnit& YUnit() const;

 private:
  int64_t Info(const std::string& key) const { return info_->GetInteger(key); }
  void SetInfo(const std::string& key, int64_t value) { info_->SetInteger(key, value); }
  const TDeviceUnit& WizardParUnit(int32_t index) const;
  // Raises "TCurve<operation>: index out of bounds." outside the setpoints.
  void CheckIndex(int32_t index, const char* operation) const;

  TRef<TSLDictionary> info_;
  TRef<TSLArray> data_;
  const TUnitService* units_ = nullptr;
  bool deleted_ = false;
};

}  // namespace tav
