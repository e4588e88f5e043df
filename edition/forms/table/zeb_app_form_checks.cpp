// The window's application settings and their limits, and the checks of configuration files
// and actuator definitions before the drive is stopped for their import.
#include <exception>
#include <string>
#include <utility>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "data/units/unit_manager.h"
#include "device/status/status_service.h"
#include "edition/edition_shell.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/limits/zeb_checks.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_bytes.h"
#include "edition/table/zeb_table.h"
#include "runtime/exception.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

namespace {

// A setting's edit: its table value, device unit and the multiple its raw value is rounded to.
struct TSettingField {
  TZebSetting setting;
  int32_t TZebTable::*value;
  TZebUnit unit;
  int32_t multiple;  // 0: not rounded
};

// SettingFieldOf picks an entry by its position here, so this order must stay payload,
// orientation, voltage, external force, the same as in its own list of edits.
constexpr TSettingField kFields[] = {
    {TZebSetting::Payload, &TZebTable::Payload, zdMass, 1},
    {TZebSetting::Orientation, &TZebTable::Orientation, zdOrientation, 0},
    {TZebSetting::Voltage, &TZebTable::Voltage, zdVoltage, 100},
    {TZebSetting::ExtForce, &TZebTable::ExtForce, zdForce, 100},
};

}  // namespace

// Label pointers and handlers are filled in here for edits that already exist. The module and RUV
// type edits get a width but no handlers, so leaving them changes nothing in the table.
void TZebAppForm::BindSettingEdits() {
  auto* page = AxisNameEdt->Parent();
  TEdit* edits[] = {AxisNameEdt, ModTypeEdt, RuvTypeEdt, VoltageValue, GlobPayloadVal,
                    OrientValue, ExtForceValue};
  for (TEdit* edit : edits) edit->SetWidth(84);
  TLabel** unit_labels[] = {&VoltageUnitLbl, &GlobPayloadUnitLbl, &OrientUnitLbl,
                            &ExtForceUnitLbl};
  // The unit labels pair with the edits from index 3 on: label 0 stands beside VoltageValue, label
  // 3 beside ExtForceValue. An edit added to the front of the list needs the offset changed as
  // well.
  for (int i = 0; i < 4; ++i) {
    *unit_labels[i] = NewLabel(page, 228, edits[i + 3]->Top() + 2, 34);
  }
  OrientButton = new TImage(this);
  OrientButton->SetBounds(266, OrientValue->Top(), 20, 20);
  if (EditionShell) OrientButton->SetImages(EditionShell->Images());
  OrientButton->SetParent(page);
  for (TEdit* edit : {AxisNameEdt, GlobPayloadVal, OrientValue, VoltageValue, ExtForceValue}) {
    edit->OnExit = [this, edit](TComponent&) { SettingParamChanged(*edit); };
    // Return is swallowed by zeroing the key, and dropping the active control makes the edit lose
    // focus, so the value is taken through the same OnExit path as when the user tabs away.
    edit->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) {
      if (key != VK_RETURN) return;
      key = 0;
      SetActiveControl(nullptr);
    };
  }
  AxisNameEdt->MaxLength = 15;
}

namespace {

// Gives null for an edit without a numeric setting, such as AxisNameEdt; callers use that to skip
// units and limits.
const TSettingField* SettingFieldOf(const TZebAppForm& form, const TEdit& edit) {
  const TEdit* edits[] = {form.GlobPayloadVal, form.OrientValue, form.VoltageValue,
                          form.ExtForceValue};
  for (int i = 0; i < 4; ++i) {
    if (edits[i] == &edit) return &kFields[i];
  }
  return nullptr;
}

}  // namespace

// Always shows what the table holds, never what was typed, which is why the refusal path can use
// it to undo an entry. Without checks there are no units to convert with, and the text stays as it
// is.
void TZebAppForm::ShowSetting(TEdit& edit) {
  const TSettingField* field = SettingFieldOf(*this, edit);
  if (!field || !checks_) return;
  const TDeviceUnit& unit = checks_->Units().Get(field->unit);
  edit.SetText(unit.RawToText(CurrentUnitSystem(), service_->Table().*field->value));
}

// The first call builds the checks and later calls only recalculate them. After a failure they are
// dropped, so the next call tries to build them afresh, and until then SettingParamChanged returns
// without taking edits.
void TZebAppForm::RecalcLimits() {
  if (!service_) return;
  try {
    if (checks_) {
      checks_->Recalc();
    } else {
      checks_ = std::make_unique<TZebChecks>(*service_);
    }
  } catch (const std::exception& e) {
    // A drive without the units or parameters of the checks keeps the window usable.
    checks_.reset();
    MessageDlg(e.what(), mtError, mbOK);
    return;
  }
  // The table's raw values are put into text again on each call, so the edits and their unit
  // captions follow the current unit system together.
  for (TEdit* edit : {GlobPayloadVal, VoltageValue, OrientValue, ExtForceValue}) ShowSetting(*edit);
  const std::pair<TLabel*, TZebUnit> units[] = {{GlobPayloadUnitLbl, zdMass},
                                                 {VoltageUnitLbl, zdVoltage},
                                                 {OrientUnitLbl, zdOrientation},
                                                 {ExtForceUnitLbl, zdForce}};
  for (const auto& [label, unit] : units) label->SetCaption(checks_->Units().Caption(unit));
  const TZebLimits& limits = checks_->Limits();
  MaxPosVal->SetCaption(checks_->LimitText(zdPosition, limits.MaxPos));
  MaxSpeedVal->SetCaption(checks_->LimitText(zdSpeed, limits.MaxSpeed));
  MaxAccVal->SetCaption(checks_->LimitText(zdAcceleration, limits.MaxAcc));
  MaxForceVal->SetCaption(checks_->LimitText(zdForce, limits.MaxForce));
  OrientButton->SetImageIndex(TZebChecks::OrientationImage(service_->Table().Orientation));
}

// An empty string means the value is accepted. With no checks nothing can be refused here, so
// callers that need a real answer test checks_ first, as SettingParamChanged does.
std::string TZebAppForm::CheckSetting(TZebSetting setting, int64_t raw) const {
  return checks_ ? checks_->CheckSetting(setting, raw) : "";
}

// An entry passes conversion, rounding, comparison and limit check in that order, and only then
// reaches the table and the drive's header. A failure on the way leaves the table untouched.
void TZebAppForm::SettingParamChanged(TEdit& edit) {
  if (!service_ || !checks_) return;
  TZebTable& table = service_->Table();
  // The name is plain text without unit or limits, so it is handled before the numeric path; an
  // unchanged name causes no header write.
  if (&edit == AxisNameEdt) {
    if (edit.Text() == table.TableName) return;
    table.TableName = edit.Text();
    service_->WriteHeader();
    return;
  }
  const TSettingField* field = SettingFieldOf(*this, edit);
  if (!field) return;
  const TDeviceUnit& unit = checks_->Units().Get(field->unit);
  // Puts the table's value back and returns the focus with the text selected, so the user can type
  // a new value over it at once.
  const auto restore = [&] {
    ShowSetting(edit);
    edit.SetFocus();
    edit.SelectAll();
  };
  int64_t raw = 0;
  try {
    raw = unit.TextToRaw(edit.Text(), CurrentUnitSystem());
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
    restore();
    return;
  }
  // Rounding comes before the comparison and the limit check, so both judge the value that would
  // be stored. Orientation has multiple 0 and skips this step.
  if (field->multiple > 0) raw = RoundToMultiple(static_cast<int32_t>(raw), field->multiple);
  // Text that comes out as the stored value is no change: it is only rewritten in its normal form,
  // and neither limits nor header are touched.
  if (raw == table.*field->value) {
    ShowSetting(edit);
    return;
  }
  if (const std::string refusal = CheckSetting(field->setting, raw); !refusal.empty()) {
    MessageDlg(refusal, mtWarning, mbOK);
    restore();
    return;
  }
  // The table must hold the new value before RecalcLimits, which redraws the edits and the
  // orientation picture from it. That call may also drop checks_, so the unit taken from it above
  // is not to be used afterwards.
  table.*field->value = static_cast<int32_t>(raw);
  RecalcLimits();
  service_->WriteHeader();
}

// An empty reference means the user cancelled, and file_name is then left alone. A file whose root
// is not a dictionary throws, so callers keep the call inside their try block.
TRef<TSLDictionary> TZebAppForm::ChooseFile(const std::string& title, const std::string& filter,
                                            const std::string& initial_folder,
                                            std::string& file_name) {
  TOpenDialog dialog(this);
  dialog.Title = title;
  dialog.Filter = filter;
  dialog.InitialDir = initial_folder;
  if (!dialog.Execute()) return {};
  file_name = dialog.FileName();
  const TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(file_name);
  auto* root = dynamic_cast<TSLDictionary*>(stored->GetData());
  if (!root) throw Exception("'" + file_name + "' holds no dictionary");
  return TRef<TSLDictionary>(root);
}

// True only for the Accepted verdict. Ignored ends the load without a word, while the other
// verdicts show the check's text first.
bool TZebAppForm::Accepted(const TZebFileCheck& check) {
  switch (check.Verdict) {
    case TZebFileCheck::Accepted:
      return true;
    case TZebFileCheck::Ignored:
      break;
    case TZebFileCheck::Error:
      MessageDlg(check.Text, mtError, mbOK);
      break;
    case TZebFileCheck::Warning:
      MessageDlg(check.Text, mtWarning, mbOK);
      break;
    case TZebFileCheck::Message:
      MessageDlg(check.Text, mtInformation, mbOK);
      break;
  }
  return false;
}

void TZebAppForm::LoadConfiguration() {
  TStatusService* status = StatusService();
  TModuleService* modules = ModuleService();
  if (!status || !modules) return;
  std::string file_name;
  try {
    const TRef<TSLDictionary> file = ChooseFile(
        Text("OpenFile"), "Zeb Configuration (*.zeb)|*.zeb", ConfigurationFolder(), file_name);
    // A cancelled dialog and a refused file both end here, before BeginLoad, so the firmware has
    // not been stopped for them.
    if (!file || !Accepted(CheckConfigurationFile(*file, DeviceTreeNames(*service_)))) return;
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
    return;
  }
  // Only the file name goes on; the dictionary read above served the check alone. BeginLoad can
  // still turn the load down when the drive is lost or the transfer is busy.
  BeginLoad(file_name, false, osLoadStopping);
}

void TZebAppForm::ChangeModule() {
  TStatusService* status = StatusService();
  TModuleService* modules = ModuleService();
  if (!status || !modules || !checks_) return;
  std::string file_name;
  try {
    const TRef<TSLDictionary> file =
        ChooseFile(Text("MModuleChange"), "Actuator Definition Files (*.adf)|*.adf",
                   ProgramFolder() + "Actuator", file_name);
    if (!file) return;
    // The limits are brought up to date first, so the definition is judged against the present
    // state and not that of the last edit.
    checks_->Recalc();
    if (!Accepted(checks_->CheckModuleChange(*file, DeviceTreeNames(*service_)))) return;
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtInformation, mbOK);
    return;
  }
  BeginLoad(file_name, true, osModuleStopping);
}

}  // namespace tav
