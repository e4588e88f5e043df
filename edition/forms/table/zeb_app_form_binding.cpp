// The window's binding to the first open drive and the refresh of the drive's live status.
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "data/modules/module_service.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_str_parameter.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/status/status_service.h"
#include "edition/forms/table/cmd_line_header.h"
#include "edition/forms/table/cmd_line_view.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/limits/zeb_checks.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// The units LookUpUnits fetches at binding. A value shown through UnitText needs its unit id here;
// with an id that is not listed it appears as the bare raw number, without scaling or caption.
constexpr int32_t kUnits[] = {5, 6, 7, 8, 9, 10, 11, 15, 21, 25};
constexpr int32_t kPositionUnit = 5;
constexpr int kHeaderHeight = 26;
constexpr int kReducedRowHeight = 30;  // one page of 8 rows
constexpr int kGroupRowHeight = 26;

// Entry index of a language array's "Msg" or "StateName"; "(n)" beyond the array, so that a
// drive newer than the language file still shows its number.
std::string ArrayText(const TSLDictionary* texts, const char* array, int64_t index,
                      const char* key) {
  // Both the array and the key are looked up before they are read, so an incomplete language file
  // falls through to the number. With 40 entries, index 39 gives that entry's text, while 40 or -1
  // gives "(40)" or "(-1)".
  if (texts && texts->Exists(array)) {
    const auto& entries = As<TSLArray>(texts->GetObjWithName(array));
    if (index >= 0 && index < entries.GetCount()) {
      const auto& entry = As<TSLDictionary>(entries.GetObjAtIndex(static_cast<int32_t>(index)));
      if (entry.Exists(key)) return entry.GetString(key);
    }
  }
  return "(" + std::to_string(index) + ")";
}

}  // namespace

// Gives nullptr when unbound, when the device has no such service, or when the service is of
// another type, since the pointer form of dynamic_cast does not throw. Callers must test the
// result. ParameterService and ModuleService work the same way.
TStatusService* TZebAppForm::StatusService() const {
  if (!device_ || !device_->HasService("StatusService")) return nullptr;
  return dynamic_cast<TStatusService*>(&device_->GetService("StatusService"));
}

TParameterService* TZebAppForm::ParameterService() const {
  if (!device_ || !device_->HasService("ParameterService")) return nullptr;
  return dynamic_cast<TParameterService*>(&device_->GetService("ParameterService"));
}

TModuleService* TZebAppForm::ModuleService() const {
  if (!device_ || !device_->HasService("ModuleService")) return nullptr;
  return dynamic_cast<TModuleService*>(&device_->GetService("ModuleService"));
}

bool TZebAppForm::Online() const {
  const TStatusService* status = StatusService();
  return status && status->DeviceOnline();
}

// A device without a status service counts as not running, which makes UpdateDevice log it out.
bool TZebAppForm::FirmwareRunning() const {
  const TStatusService* status = StatusService();
  return status && status->FirmwareRunning();
}

const TDeviceUnit* TZebAppForm::Unit(int32_t uuid) const {
  const auto found = units_.find(uuid);
  return found == units_.end() ? nullptr : found->second;
}

// Before the binding and after Unbind the unit map is empty, so the raw number comes back
// unscaled. A unit stored as null by LookUpUnits has the same effect.
std::string TZebAppForm::UnitText(int32_t uuid, int64_t raw) const {
  const TDeviceUnit* unit = Unit(uuid);
  if (!unit) return std::to_string(raw);
  const TUnitSystem system = CurrentUnitSystem();
  return Format(system == usMetric ? "%0.2f" : "%0.4f", unit->RawToScaled(system, raw)) + " " +
         unit->GetCaption(system);
}

// A missing service, a missing parameter and an invalid value all give "", so callers can join or
// show the result untested, as UpdateDevice does with 8211 and 8212.
std::string TZebAppForm::ParameterString(int32_t upid) const {
  const TParameterService* parameters = ParameterService();
  const TParameter* parameter = parameters ? parameters->GetParameter(upid) : nullptr;
  return parameter && parameter->IsValid() ? parameter->GetStringValue() : "";
}

// May run again on a live binding: UpdateDevice comes here after a table reload too, and the
// IsConnected tests leave existing connections alone. Unbind disconnects the clients, so the next
// device gets connections to its own services.
void TZebAppForm::ConnectClients() {
  if (!table_client_.IsConnected()) table_client_.Connect(service_->Provider());
  if (TParameterService* parameters = ParameterService();
      parameters && !parameter_client_.IsConnected()) {
    parameter_client_.Connect(parameters->Provider());
  }
  if (TStatusService* status = StatusService(); status && !status_client_.IsConnected()) {
    status_client_.Connect(status->Provider());
  }
  if (TModuleService* modules = ModuleService(); modules && !module_client_.IsConnected()) {
    module_client_.Connect(modules->Provider());
  }
}

// Needs device_ set. The map keeps plain pointers obtained from this device's unit service, so it
// is filled anew at each binding and emptied by Unbind. A service of another type under this name
// would throw std::bad_cast, because the cast is to a reference.
void TZebAppForm::LookUpUnits() {
  units_.clear();
  if (!device_->HasService("UnitService")) return;
  const auto& unit_service = dynamic_cast<const TUnitService&>(device_->GetService("UnitService"));
  for (int32_t uuid : kUnits) units_[uuid] = unit_service.GetUnit(uuid);
}

// The caller must have checked that the device has a ZebService. A missing parameter service or a
// missing parameter 8 does not refuse the device; a parameter 8 that exists with another type
// does.
const char* TZebAppForm::BindingRefusal(TDevice& device) const {
  const TServiceStatus status = device.GetService("ZebService").GetServiceStatus();
  if (status == ssNotAvailable || status == ssError) return "NoPositionTableMsg";
  const TParameterService* parameters =
      device.HasService("ParameterService")
          ? dynamic_cast<const TParameterService*>(&device.GetService("ParameterService"))
          : nullptr;
  const TParameter* controller_type = parameters ? parameters->GetParameter(8) : nullptr;
  if (controller_type && !dynamic_cast<const TGenericStrParameter*>(controller_type)) {
    return "ControllerTypeNotTextMsg";
  }
  return nullptr;
}

// Safe to call repeatedly. A different first device unbinds the old one; the same device passes
// through again without Unbind, so its rows and connections stay and the shown values are
// refreshed. That second path serves the table reload in StatusRefresh.
void TZebAppForm::UpdateDevice() {
  // A device closed elsewhere took its services, and so the clients' providers, along.
  if (device_ && (devices_.GetDeviceCount() == 0 || &devices_.GetDeviceAtIndex(0) != device_)) {
    Unbind();
  }
  TDevice* first = devices_.GetDeviceCount() > 0 ? &devices_.GetDeviceAtIndex(0) : nullptr;
  // A device still opening is bound once its table service has read the drive and started; the
  // device list's update at the end of its start calls again.
  if (first && first->HasService("ZebService")) {
    const TServiceStatus status = first->GetService("ZebService").GetServiceStatus();
    // Returns before login_wait_ is taken, so the hourglass stays on while the device is still
    // opening.
    if (status == ssStopped || status == ssStarting || status == ssStopping) return;
  }
  // The login's hourglass ends here, whether a device is bound or refused or none is open.
  const std::optional<TWaitCursor> login_wait = std::exchange(login_wait_, std::nullopt);
  if (!first || !first->HasService("ZebService")) return;
  TDevice& device = *first;
  if (const char* refusal = BindingRefusal(device)) {
    if (device_) Unbind();
    // Told where the user sees the window, once for each device while it stays open.
    if (Visible() && told_refused_device_ != device.Name()) {
      told_refused_device_ = device.Name();
      MessageDlg(Text(refusal), mtWarning, mbOK);
    }
    return;
  }
  // Once a device has passed the check, a later refusal is told again, even for a device of the
  // same name.
  told_refused_device_.clear();
  device_ = &device;
  service_ = dynamic_cast<TZebService*>(&device.GetService("ZebService"));
  service_watch_.emplace(*service_, [this] { Unbind(); });
  service_->Report = WindowWarning(*this);  // a change the drive did not take
  // Set while the controls are filled from the table and the control word, and released just
  // before ChangeCtrlWord below.
  service_->Hold = true;
  ConnectClients();
  LookUpUnits();
  // Checked after device_, service_ and the clients are set, so the logout acts on a bound drive.
  // Nothing is read into the controls in this case.
  if (!FirmwareRunning()) {
    LogoutAct->Execute();
    return;
  }
  ModTypeEdt->SetText(ParameterString(8211) + ParameterString(8212));
  RuvTypeEdt->SetText(ParameterString(8));
  TZebTable& table = service_->Table();
  AxisNameEdt->SetText(table.TableName);
  // Rows are built once per binding. A reload keeps the row controls, and ShowEntries below fills
  // them again.
  if (!rows_created_) {
    const TParameterService* parameters = ParameterService();
    const TParameter* variant = parameters ? parameters->GetParameter(0) : nullptr;
    // Without a valid parameter 0 the value is 0, which selects the full table of 32 pages with 8
    // rows, 256 in all. 1041 and 1057 select the single page of 8 rows.
    const int64_t raw = variant && variant->IsValid() ? variant->GetRawValue() : 0;
    CreateRows(raw == 1041 || raw == 1057);
  }
  service_->LoadSetup();
  ShowEntries();
  VoltageValue->SetText(UnitText(11, table.Voltage));
  GlobPayloadVal->SetText(UnitText(8, table.Payload));
  OrientValue->SetText(UnitText(21, table.Orientation));
  ExtForceValue->SetText(UnitText(9, table.ExtForce));
  RecalcLimits();
  ZebTablePnl->SetVisible(true);
  MainConfigPanel->SetVisible(true);
  // Bits 0 to 2 are the Enable, Home and Stop requests, and bit 3 chooses between the two modes.
  // For example, 0x09 checks Enable and PC control and clears Home, Stop and IO control.
  const uint16_t word = service_->ControlWord;
  EnableChk->SetChecked(word & 0x01);
  HomeChk->SetChecked(word & 0x02);
  StopChk->SetChecked(word & 0x04);
  PCControlRadio->SetChecked(word & 0x08);
  IOControlRadio->SetChecked(!(word & 0x08));
  SeqContChk->SetChecked(false);
  service_->Hold = false;
  ChangeCtrlWord(nullptr);
  // Comes last because it also disables the rows just created if the drive is already lost.
  ShowDriveLink();
}

// Needs service_ set and the previous rows deleted, since it appends to headers_, rows_ and
// group_pages_ without clearing them.
void TZebAppForm::CreateRows(bool reduced) {
  service_->Reduced = reduced;
  CmdGroupPageControl->SetVisible(!reduced);
  const auto header_on = [this](TWinControl* parent) {
    auto* header = new TCmdLineHeader(parent);
    header->SetRowHeight(kHeaderHeight);
    header->CenterControls();
    headers_.push_back(header);
    return header;
  };
  if (reduced) {
    AddRows(CmdPanel, *header_on(CmdPanel), 0, kReducedRowHeight);
  } else {
    for (int group = 0; group < kGroupCount; ++group) {
      auto* page = new TTabSheet(this);
      page->SetPageControl(CmdGroupPageControl);
      group_pages_.push_back(page);
      // The first index is zero-based: page 0 holds commands 0 to 7, page 2 starts at 16, and page
      // 31 ends at 255.
      AddRows(page, *header_on(page), group * kRowsPerGroup, kGroupRowHeight);
    }
    CmdGroupPageControl->SetActivePage(group_pages_[0]);
  }
  rows_created_ = true;
  UpdateCaptions();
}

// Also runs from service_watch_ while the service is going, so the service is touched only if the
// watch still has it. The watch itself is left in place, because resetting it here could destroy
// it within its own call.
void TZebAppForm::Unbind() {
  // A service that outlives the binding tells its failures to no window that has let it go.
  if (service_watch_ && service_watch_->Service()) service_->Report = nullptr;
  // The clients let go first, so that no service update reaches the window while its rows and
  // pointers are being taken down.
  table_client_.Disconnect();
  parameter_client_.Disconnect();
  status_client_.Disconnect();
  module_client_.Disconnect();
  ZebTablePnl->SetVisible(false);
  MainConfigPanel->SetVisible(false);
  for (TCmdLineView* row : rows_) delete row;  // before the headers that follow them
  rows_.clear();
  for (TCmdLineHeader* header : headers_) delete header;
  headers_.clear();
  // Pages go last, because their rows and headers were created on them.
  for (TTabSheet* page : group_pages_) delete page;
  group_pages_.clear();
  // Makes the next UpdateDevice build rows again, as another drive may need the other layout.
  rows_created_ = false;
  checks_.reset();
  answered_ = {};
  delivering_ = false;
  // From here on StatusRefresh returns at once. ShowNoLiveValues below must therefore work without
  // a service and with an empty row list.
  service_ = nullptr;
  device_ = nullptr;
  units_.clear();
  // Without a drive nothing shown is live, and the controls have nothing to switch.
  ShowNoLiveValues("");
  ControlPanel->SetEnabled(false);
  for (TCheckBox* request : {EnableChk, HomeChk, StopChk}) request->SetChecked(false);
  for (TRadioButton* mode : {PCControlRadio, IOControlRadio}) mode->SetChecked(false);
}

// Each flag is cleared before its work is done, because that work can open a dialog or unbind the
// window and so leave service_ null. Link, undelivered rows and failures are handled first; the
// control word, reload and status follow as alternatives.
void TZebAppForm::StatusRefresh() {
  if (!service_) return;
  if (service_->Stopped) {
    TDevice* device = device_;
    // Unbind must come before DestroyDevice, while the services the window is connected to still
    // exist. It sets device_ to null, so the callback works with the device passed to it.
    device->ShutDownServices([this](TDevice& stopped) {
      Unbind();
      stopped.Manager().DestroyDevice(stopped);
    });
    return;
  }
  if (service_->UpdateFlags & zuLink) {
    service_->UpdateFlags &= ~zuLink;
    ShowDriveLink();
  }
  // These two depend on no flag and run at each refresh: the set of undelivered rows may have
  // changed, and a leave may be waiting for it.
  MarkUndelivered();
  DeliveryDone();
  if (service_->UpdateFlags & zuReloadFailed) {
    service_->UpdateFlags &= ~zuReloadFailed;
    // The window held the table for a reading again that will not come: it goes on with the
    // table it shows, and the user learns that it may not be the drive's.
    if (std::exchange(service_->Hold, false)) {
      MessageDlg(Text("NotReloadedMsg") + " " + service_->ReloadFailure() + ".", mtWarning,
                 mbOK);
    }
  }
  if (service_->UpdateFlags & zuWriteFailed) {
    service_->UpdateFlags &= ~zuWriteFailed;
    // The switch to IO control that a close or logout waits for did not reach the drive.
    if (Leaving()) {
      StopLeaving();
      Refused("ModeNotChangedMsg");
    }
  }
  // One of these three is handled per call. If the control word and status flags are both set, the
  // control word is taken now and the status flag stays set for a later refresh.
  if (service_->UpdateFlags & zuControlWord) {
    service_->UpdateFlags &= ~zuControlWord;
    if (Leaving()) ContinueLeaving();
  } else if (service_->UpdateFlags & zuTableReloaded) {
    // UpdateDevice may unbind the window, after which service_ could no longer be used to clear
    // the flag.
    service_->UpdateFlags &= ~zuTableReloaded;
    PrepareGains();
    UpdateDevice();
  } else if (service_->UpdateFlags & zuStatus) {
    service_->UpdateFlags &= ~zuStatus;
    ShowStatus();
  }
}

// Uses service_ unchecked, so the window must be bound; StatusRefresh tests this first.
void TZebAppForm::ShowStatus() {
  TZebService& zeb = *service_;
  DemPosValue->SetCaption(UnitText(kPositionUnit, zeb.DemandPos));
  ActPosValue->SetCaption(UnitText(kPositionUnit, zeb.ActualPos));
  CycleTimeValueLbl->SetCaption(std::to_string(zeb.CycleTime) + " ms");
  // Bit 3 set hides the input monitors; bits 0 to 2 are the inputs in the order of the array
  // below. For example, 0x05 shows the monitors with Enable and Stop checked and Home clear, while
  // 0x08 hides them.
  const bool io_monitors = !(zeb.IOState & 0x08);
  TCheckBox* monitors[] = {IOEnableChk, IOHomeChk, IOStopChk};
  for (int i = 0; i < 3; ++i) {
    monitors[i]->SetVisible(io_monitors);
    IOInputLabels[i]->SetVisible(io_monitors);
    // An input that is not in use keeps its label, but greyed.
    IOInputLabels[i]->SetEnabled(zeb.InputUsed[i]);
    monitors[i]->SetChecked(zeb.IOState >> i & 1);
  }
  InPositionflagValue->SetCaption(Text(zeb.InPosition() ? "Trueflag" : "Falseflag"));
  HomedflagValue->SetCaption(Text(zeb.Homed() ? "Trueflag" : "Falseflag"));
  ShowInfo();
  ActStateValue->SetCaption(ArrayText(texts_.Get(), "ControllerStates", zeb.ControllerState,
                                      "StateName"));
  ColourRunningRow();
  // These two values stand for no row and must be tested before the number is printed, or the
  // label would read 32767 or 65535.
  if (zeb.ActualCmd == 0x7FFF) {
    ActCmdValue->SetCaption(Text("InvalidCmd"));
  } else if (zeb.ActualCmd == 0xFFFF) {
    ActCmdValue->SetCaption(Text("NoCommand"));
  } else {
    ActCmdValue->SetCaption(std::to_string(zeb.ActualCmd));
  }
  // Stored before ApplyRowLayouts runs at the end, so that the rows are laid out with the
  // permission from this same status.
  edit_allowed_ = zeb.EditAllowed();
  for (TEdit* edit : {AxisNameEdt, VoltageValue, GlobPayloadVal, OrientValue, ExtForceValue}) {
    edit->SetEnabled(edit_allowed_);
  }
  ApplyRowLayouts();
}

// Switches the containers and row panels, leaving the enabled state that ShowStatus gives to
// single edits untouched. When the drive answers again nothing is filled in here; the labels stay
// blank until the next ShowStatus.
void TZebAppForm::ShowDriveLink() {
  const bool answers = !service_->DriveLost();
  for (TWinControl* area : std::initializer_list<TWinControl*>{ControlPanel, SettingsPage,
                                                              SequencerPage}) {
    area->SetEnabled(answers);
  }
  for (TCmdLineView* row : rows_) row->RowPanel->SetEnabled(answers);
  if (!answers) ShowNoLiveValues(Text("ConnectionLost"));
}

// Unbind calls this with service_ already null, so it must work from the controls and rows_ alone.
void TZebAppForm::ShowNoLiveValues(const std::string& state) {
  ActStateValue->SetCaption(state);
  for (TLabel* value : {ActCmdValue, ActPosValue, DemPosValue, TargetPosValue,
                        InPositionflagValue, HomedflagValue, InfoType, UserInfo}) {
    value->SetCaption("");
  }
  CycleTimeValueLbl->SetCaption("");
  for (TImage* image : {WarnImage, WarnImage2, ErrorImage, ErrorImage2}) image->SetVisible(false);
  for (TCheckBox* monitor : {IOEnableChk, IOHomeChk, IOStopChk}) monitor->SetChecked(false);
  for (TCmdLineView* row : rows_) {
    row->LeftPanel->SetColor(clDefault);
    row->RightPanel->SetColor(clDefault);
  }
}

void TZebAppForm::MarkUndelivered() {
  const std::set<int32_t>& undelivered = service_->Undelivered();
  for (TCmdLineView* row : rows_) {
    // Undelivered() holds 1-based row numbers while CommandIndex() is zero-based: the row showing
    // command 4 is marked when the set contains 5. Rows no longer in the set lose their colour and
    // hint in the same pass.
    const bool marked = undelivered.contains(row->CommandIndex() + 1);
    row->FCmdCaption->SetColor(marked ? kUndeliveredColor : clDefault);
    row->FCmdCaption->SetHint(marked ? Text("NotWrittenHint") : "");
  }
}

void TZebAppForm::ShowInfo() {
  const TZebService& zeb = *service_;
  // This bit chooses between the two pictures of both the error and the warning. All four are
  // hidden first, so at most one is visible afterwards.
  const bool second_picture = zeb.ExtFlags & 0x0400;
  for (TImage* image : {WarnImage, WarnImage2, ErrorImage, ErrorImage2}) image->SetVisible(false);
  TargetPosValue->SetCaption(UnitText(kPositionUnit, zeb.TargetPos));
  const int32_t code = zeb.InfoCode;
  // State 4 is the error state: its picture shows even with code 0, but then without number or
  // text. The code is used directly as the index into the error messages.
  if (zeb.ControllerState == 4) {
    (second_picture ? ErrorImage2 : ErrorImage)->SetVisible(true);
    const bool any = code != 0;
    InfoType->SetCaption(any ? Text("ErrorMsg1") + std::to_string(code) : "");
    UserInfo->SetCaption(any ? ArrayText(texts_.Get(), "MCErrorMsg", code, "Msg") : "");
    return;
  }
  // Outside state 4 the codes 1 to 16 are warnings, and anything else clears both texts and leaves
  // the pictures hidden.
  if (code < 1 || code > 16) {
    InfoType->SetCaption("");
    UserInfo->SetCaption("");
    return;
  }
  (second_picture ? WarnImage2 : WarnImage)->SetVisible(true);
  // For this code the controller state selects the message, and the number joins state and code -
  // 1 as text: state 3 gives "314" after the prefix, not a sum.
  if (code == 15) {
    InfoType->SetCaption(Text("WarnMsg1") + std::to_string(zeb.ControllerState) +
                         std::to_string(code - 1));
    UserInfo->SetCaption(
        ArrayText(texts_.Get(), "IntfWarnMsg", zeb.ControllerState, "Msg"));
    // Replaces the target position already written at the top of this method.
    if (zeb.ControllerState == 8) TargetPosValue->SetCaption(Text("Invalid"));
    return;
  }
  // Warning codes start at 1 but the number shown and the message index start at 0: code 5 shows 4
  // and takes entry 4.
  InfoType->SetCaption(Text("WarnMsg1") + std::to_string(code - 1));
  UserInfo->SetCaption(ArrayText(texts_.Get(), "MCWarnMsg", code - 1, "Msg"));
}

}  // namespace tav
