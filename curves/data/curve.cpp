/*
 * Keeps a curve as an info dictionary and an array of raw integers, and converts to and from SI on
 * each call through the units that the record names. Changing a unit ID therefore changes what the
 * same stored setpoints mean. Index checks go by the record's "NoOfSetPoints" and not by the
 * array's own count, so the two have to be kept in step, as inserting, deleting and clearing do.
 * The unit service must be set before a scaled value is read or written, and generator look-ups
 * need the curve manager.
 */
#include "curves/data/curve.h"

#include "curves/data/curve_data_check.h"
#include "curves/data/curve_image.h"
#include "curves/data/curve_info_fields.h"
#include "curves/data/curve_units.h"
#include "curves/types/curve_manager.h"
#include "curves/wizards/curve_wizard.h"
#include "data/units/device_unit.h"
#include "device/model/model_item.h"
#include "runtime/exception.h"
#include "runtime/text/float_failures.h"
#include "runtime/text/format.h"
#include "runtime/text/real_to_int.h"
#include "script/paths/append_text_file.h"
#include "script/values/sl_longint.h"

namespace tav {

namespace {
constexpr int64_t kTypeIDRange = int64_t{1} << 24;

// Indexes count from 0 and keys from 1: index 0 is "WizardPar1", index 6 "WizardPar7".
std::string WizardParKey(int32_t index) { return "WizardPar" + std::to_string(index + 1); }

// Gives null without a curve manager instead of raising as Curves() does, so an empty curve can be
// made without one.
TApplicationViewFactory* CurveViewFactory() {
  return CurveManager ? CurveManager->CurveViewFactory() : nullptr;
}

// The curve version a stored curve must have: the header's, when it is CurveManager's and the
// data passes the checks.
int32_t OpenedVersion(const TSLDictionary& header, const TSLDictionary& data) {
  const TSLObject* version = header.Exists("Version") ? header.GetObjWithName("Version") : nullptr;
  // The order of the tests matters: the value is read and the manager's version dereferenced only
  // after the tests before them have shown that both are there.
  if (!Is<TSLLongint>(version) || !CurveManager || !CurveManager->CurveVersion() ||
      As<TSLLongint>(version).Value() != *CurveManager->CurveVersion()) {
    throw Exception("TCurve.CreateOpen: unknown type or version!");
  }
  // Comes after the version test, so data of another version is refused as such and not measured
  // against this record's layout.
  CheckStoredCurve(data);
  return static_cast<int32_t>(*CurveManager->CurveVersion());
}

TCurveManager& Curves() {
  if (!CurveManager) throw Exception("TCurve: no curve manager");
  return *CurveManager;
}
}  // namespace

TCurve::TCurve(TModelManager& model)
    : TRuvDataObject(model, kImageIndex, kModifiedImageIndex, kVersion),
      info_(MakeRef<TSLDictionary>()),
      data_(MakeRef<TSLArray>()) {
  for (const TCurveInfoField& field : kCurveInfoFields) {
    if (field.IsText) {
      info_->SetString(field.Key, "");
    } else {
      info_->SetInteger(field.Key, 0);
    }
  }
  info_->SetBoolean("Downloaded", false);
  ModelItem().SetViewFactory(CurveViewFactory());
}

// OpenedVersion runs while the base class is initialized, which C++ does before the members. Data
// that fails the checks therefore raises before "Info" and "Data" are looked up and cast below.
TCurve::TCurve(TModelManager& model, const TSLDictionary& header, TSLDictionary& data)
    : TRuvDataObject(model, kImageIndex, kModifiedImageIndex, OpenedVersion(header, data)),
      info_(&As<TSLDictionary>(data.GetObjWithName("Info"))),
      data_(&As<TSLArray>(data.GetObjWithName("Data"))) {
  // The record is shared with the caller's dictionary, so the added key appears there too.
  if (!info_->Exists("Downloaded")) info_->SetBoolean("Downloaded", false);
  ModelItem().SetViewFactory(CurveViewFactory());
  SetName(GetCurveName());
}

void TCurve::SaveInfo(TSLDictionary& header) const {
  header.SetInteger("Type", 0);
  header.SetInteger("Version", kVersion);
  header.SetString("Name", GetCurveName());
}

void TCurve::SaveData(TSLDictionary& data) const {
  data.ReplaceObject("Info", info_->Copy().Get());
  data.ReplaceObject("Data", data_->Copy().Get());
}

int32_t TCurve::GetNoOfSetPoints() const { return static_cast<int32_t>(Info("NoOfSetPoints")); }

void TCurve::SetID(int64_t id) {
  if (id == GetID()) return;
  SetInfo("ID", id);
  SetModified(true);
}

double TCurve::GetXLength() const { return XUnit().RawToScaled(usSI, Info("XLength")); }

void TCurve::SetXLength(double length) {
  // Compared as raw values, since those are what is stored: if the unit turns 2.0 and 2.0001 both
  // into 2000, going from one to the other is no change.
  const int64_t raw = XUnit().ScaledToRaw(usSI, length);
  if (raw == Info("XLength")) return;
  SetInfo("XLength", raw);
  SetModified(true);
}

int64_t TCurve::GetRawWizardPar(int32_t index) const {
  if (index < 0 || index >= kCurveWizardParCount) {
    throw Exception(Format("TCurve.GetRawWizardPar: index %d out of bounds", index));
  }
  return Info(WizardParKey(index));
}

void TCurve::SetRawWizardPar(int32_t index, int64_t raw) {
  if (index >= 0 && index < kCurveWizardParCount) SetInfo(WizardParKey(index), raw);
}

double TCurve::GetWizardPar(int32_t index) const {
  return WizardParUnit(index).RawToScaled(usSI, GetRawWizardPar(index));
}

// The unit comes from the generator of the current "WizardType", so the type has to be set before
// its parameters. That look-up also comes before SetRawWizardPar tests the index.
void TCurve::SetWizardPar(int32_t index, double value) {
  SetRawWizardPar(index, WizardParUnit(index).ScaledToRaw(usSI, value));
}

int32_t TCurve::GetManualWizardType() const {
  return Curves().GetManualWizardTypeByID(GetCurveTypeID());
}

// The type is set first because the unit of parameter 0 depends on it. Parameters 1 to 6 are
// zeroed so that nothing of the former generator remains; the setpoints are not touched.
void TCurve::ResetToManual() {
  SetWizardType(GetManualWizardType());
  SetWizardPar(0, GetXLength());
  for (int32_t index = 1; index < kCurveWizardParCount; ++index) SetRawWizardPar(index, 0);
}

std::string TCurve::GetWizardCaption() const { return Curves().GetWizardCaption(GetWizardType()); }

std::string TCurve::GetYUnitCaption(TUnitSystem system) const {
  return YUnit().GetCaption(system);
}

int64_t TCurve::GetRawData(int32_t index) const {
  CheckIndex(index, ".GetData");
  return data_->GetInteger(index);
}

void TCurve::SetRawData(int32_t index, int64_t raw) {
  CheckIndex(index, ".SetData");
  data_->SetObjAtIndex(index, MakeRef<TSLLongint>(raw).Get());
}

double TCurve::GetData(int32_t index) const { return YUnit().RawToScaled(usSI, GetRawData(index)); }

void TCurve::SetData(int32_t index, double value) {
  // SetRawData checks again, but testing here reports a wrong index before a missing unit can
  // raise its own error.
  CheckIndex(index, ".SetData");
  SetRawData(index, YUnit().ScaledToRaw(usSI, value));
  SetModified(true);
}

std::string TCurve::GetDataString(int32_t index, TUnitSystem system) const {
  CheckIndex(index, ".GetDataString");
  return YUnit().RawToText(system, data_->GetInteger(index));
}

void TCurve::AddValue(double value) { AddRawValue(YUnit().ScaledToRaw(usSI, value)); }

// The array's count is one past its last element, so the value is appended.
void TCurve::AddRawValue(int64_t raw) { InsertRawValue(data_->GetCount(), raw); }

void TCurve::InsertValue(int32_t index, double value) {
  InsertRawValue(index, YUnit().ScaledToRaw(usSI, value));
}

// The index is left to the array's Insert. The count follows only after it, so an Insert that
// raises leaves the record unchanged.
void TCurve::InsertRawValue(int32_t index, int64_t raw) {
  data_->Insert(index, MakeRef<TSLLongint>(raw).Get());
  SetNoOfSetPoints(GetNoOfSetPoints() + 1);
  SetModified(true);
}

void TCurve::DeleteValue(int32_t index) {
  data_->Delete(index);
  SetNoOfSetPoints(GetNoOfSetPoints() - 1);
  SetModified(true);
}

void TCurve::ClearData() {
  data_->Clear();
  // Without this the index check would still let through setpoints that are no longer in the
  // array.
  SetNoOfSetPoints(0);
}

double TCurve::GetXStep() const {
  const int32_t count = GetNoOfSetPoints();
  // The divisor is the number of gaps, not of setpoints: 5 setpoints over a length of 2.0 give 2.0
  // / 4 = 0.5. One setpoint would divide by zero.
  if (count < 2) throw Exception("Invalid curve");
  return RealDivide(GetXLength(), count - 1.0);
}

void TCurve::GetMinMax(double& max, double& min) const {
  // Starting from setpoint 0 makes an empty curve raise through the index check. As max is never
  // below min, a value above max cannot also be a new minimum, so else if is enough: 3, 5, 1 ends
  // with max 5 and min 1.
  max = min = GetData(0);
  for (int32_t index = 1; index < GetNoOfSetPoints(); ++index) {
    const double value = GetData(index);
    if (value > max) {
      max = value;
    } else if (value < min) {
      min = value;
    }
  }
}

int64_t TCurve::ValueAt(double x) const {
  const int32_t last = GetNoOfSetPoints() - 1;
  const double length = GetXLength();
  // Also keeps a curve of length 0 from reaching the division for x from 0 up.
  if (x >= length) return GetRawData(last);
  // The position counts in steps, its whole part being the setpoint below and its fraction the way
  // to the next. With raw values 0, 10, 20 over length 4.0, x = 3.0 gives 2 * 3.0 / 4.0 = 1.5, so
  // index 1 and 10 + 10 * 0.5 = 15.
  const double position = RealDivide(last * x, length);
  const int64_t index = TruncToInt64(position);
  // Rounding in the division can lift an x just under the length to the last position, where below
  // + 1 would be out of bounds.
  if (index >= last) return GetRawData(last);
  const auto below = static_cast<int32_t>(index);
  const auto from = static_cast<double>(GetRawData(below));
  const auto to = static_cast<double>(GetRawData(below + 1));
  return RoundToInt64(CheckedReal(from + (to - from) * (position - static_cast<double>(index))));
}

void TCurve::ApplyWizard(const TCurveWizard& wizard, int64_t id, int32_t no_of_setpoints,
                         int32_t curve_type_id, int32_t x_uuid, int32_t y_uuid, bool calculate) {
  SetDataOffset(kInfoImageSize);
  // The type ID sits above the low byte, which is 3: type 5 gives 5 * 256 + 3 = 1283, and
  // GetCurveTypeID gets 5 back by shifting right 8 bits. The remainder drops what exceeds 24 bits,
  // so 16777217 is stored as type 1.
  SetObjType(curve_type_id % kTypeIDRange * 256 + 3);
  SetNoOfSetPoints(no_of_setpoints);
  SetID(id);
  SetCurveName(Name());
  SetXDimUUID(x_uuid);
  SetYDimUUID(y_uuid);
  // Needs the X unit ID set above, as the length is converted with it; likewise SetWizardPar below
  // needs the type code.
  SetXLength(wizard.CurveLength());
  SetWizardType(wizard.TypeCode());
  int32_t index = 0;
  for (; index < wizard.GetParameterCount(); ++index) {
    SetWizardPar(index, wizard.GetParameterValue(index));
  }
  // Goes on where the first loop stopped: with 3 generator parameters, 0 to 2 are set and 3 to 6
  // zeroed.
  for (; index < kCurveWizardParCount; ++index) SetRawWizardPar(index, 0);
  // When this is skipped, "NoOfSetPoints" already holds the new number while the array is still as
  // it was.
  if (calculate && !wizard.ReadsValueFile()) wizard.CalcSetPoints(GetNoOfSetPoints(), *this);
}

// Sets the final count but leaves the array alone, so adding setpoints through AddRawValue would
// raise the count further. The unit service must already be set, because the length and parameter
// 0 are converted here.
void TCurve::InitJoined(const TCurve& first, int32_t no_of_setpoints, double x_length) {
  SetDataOffset(first.GetDataOffset());
  SetObjType(first.GetObjType());
  SetDataTypeSize(first.GetDataTypeSize());
  SetNoOfSetPoints(no_of_setpoints);
  SetID(1);
  SetName("Joined Curve");
  SetCurveName(Name());
  SetXDimUUID(first.GetXDimUUID());
  SetYDimUUID(first.GetYDimUUID());
  SetXLength(x_length);
  SetWizardType(first.GetManualWizardType());
  SetWizardPar(0, GetXLength());
  for (int32_t index = 1; index < kCurveWizardParCount; ++index) SetRawWizardPar(index, 0);
}

void TCurve::ExportText(const std::string& file_name) const {
  AppendTextFile(file_name, CurveTextBlock(*this));
}

const TDeviceUnit& TCurve::XUnit() const { return RequireUnit(units_, GetXDimUUID()); }

const TDeviceUnit& TCurve::YUnit() const { return RequireUnit(units_, GetYDimUUID()); }

const TDeviceUnit& TCurve::WizardParUnit(int32_t index) const {
  const TCurveWizard* wizard = Curves().FindWizardByType(GetWizardType());
  if (!wizard) {
    throw Exception(Format("TCurve: no curve wizard of type %d", GetWizardType()));
  }
  return RequireUnit(units_, wizard->GetParameterUnit(index));
}

// The operation brings its own dot: ".GetData" gives "TCurve.GetData: index out of bounds." On an
// empty curve index 0 is refused too.
void TCurve::CheckIndex(int32_t index, const char* operation) const {
  if (index < 0 || index >= GetNoOfSetPoints()) {
    throw Exception(std::string("TCurve") + operation + ": index out of bounds.");
  }
}

}  // namespace tav
