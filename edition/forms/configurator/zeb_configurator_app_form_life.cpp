// The configurator window's device: attaching, refreshing from the service, the language, the
// login and logout, and the actions that reach beyond the window.
#include <memory>
#include <utility>

#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/language/program_languages.h"
#include "device/language/vendor_data.h"
#include "device/model/model_manager.h"
#include "edition/configurator/zeb_configurator_service.h"
#include "edition/configurator/zeb_text.h"
#include "edition/edition_shell.h"
#include "edition/forms/configurator/zeb_configurator_app_form.h"
#include "runtime/msg_dlg_types.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/report_script_failure.h"
#include "script/tasks/start_script_file.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// Ties the window to one device from attach to logout and redraws it from the service in between.
// AttachDevice connects to the service's provider and fills the table; UpdateFromService then
// redraws just the parts named by the change bits, while UpdateAll and UpdateLanguage redraw
// captions as well. Logout runs in two halves around the service shutdown, and ForgetDevice clears
// the pointers and lists before the device is destroyed. Dialogs and message handling can let a
// logout in between, so some actions check service_ again afterwards.
bool Held(TShiftStateBit key) { return (RequireApplication().Desktop().HeldKeys() & key) != 0; }

void StripAmpersands(std::string& text) { std::erase(text, '&'); }

}  // namespace

bool TZebConfiguratorAppForm::UpdatePending() const {
  return service_ && service_->Provider().UpdatePending();
}

bool TZebConfiguratorAppForm::Serving() const { return service_ && service_->Serving(); }

bool TZebConfiguratorAppForm::DriveLost() const { return service_ && service_->DriveLost(); }

bool TZebConfiguratorAppForm::Running() const { return service_ && service_->IsFirmwareRunning(); }

bool TZebConfiguratorAppForm::Configured() const {
  return service_ && service_->IsActuatorConfigured();
}

bool TZebConfiguratorAppForm::CanMove() const {
  // Running() comes first because it is false without a service, which makes the later uses of
  // service_ valid.
  return Running() && service_->IsPCControl() && service_->LiveData().MainState() == 8 &&
         service_->LiveData().IsHomed();
}

std::string TZebConfiguratorAppForm::Word(const char* key) const { return ZebText(key); }

void TZebConfiguratorAppForm::AttachDevice(TDevice& device) {
  // HasService is asked before GetService, and the cast gives null for a service of another type.
  // Either way the window keeps its former device and service.
  auto* service = dynamic_cast<TZebConfiguratorService*>(
      device.HasService("ZebConfiguratorService") ? &device.GetService("ZebConfiguratorService")
                                                  : nullptr);
  if (!service) {
    MessageDlg("ZebConfiguratorAppForm: service not found!", mtCustom, mbOK);
    return;
  }
  // The former service must stop reporting to this window once another one takes its place.
  if (service_ && service_ != service) service_->Report = nullptr;
  device_ = &device;
  service_ = service;
  service_->Report = WindowWarning(*this);  // why the command table did not reach the drive
  message_kind_ = mkNone;
  BlinkTimer->SetEnabled(false);
  client_.Connect(service_->Provider());
  // FillFromService fills an empty list only, so the rows of the former device have to go first.
  ListView->Clear();
  CommandTypeCbo->Items().Clear();
  FillFromService();
  UpdateAll();
  Setting->SetActivePage(SettingsTabSheet);
}

// A service that does not serve has no table: the window shows why instead, and fills the table
// once it serves.
bool TZebConfiguratorAppForm::FillFromService() {
  // True is returned only when the table was filled by this call, which tells UpdateFromService to
  // redraw everything. Rows already present mean that the fill was done earlier.
  if (!Serving() || ListView->Count() > 0) return false;
  FillTable();
  for (const auto& command : service_->Definitions()) {
    // The list gets a plain pointer while the service's definitions keep the command, so the items
    // must be cleared when the service is dropped, as AttachDevice and ForgetDevice do.
    CommandTypeCbo->Items().AddObject(command->GetCaption(), command.get());
  }
  return true;
}

// Each update ends the hourglass of a running save. save_asked_ is taken back only when zcSaved is
// set, since the && stops before the exchange otherwise; updates about other things leave the
// request open, and a failure is told once.
void TZebConfiguratorAppForm::UpdateFromService() {
  save_wait_.reset();
  // A save that did not reach the flash is no success: the user learns why.
  if (service_ && (service_->ChangeBits() & zcSaved) && std::exchange(save_asked_, false) &&
      !service_->SaveFailure().empty()) {
    MessageDlg(Word("ZebTableNotSaved") + " " + service_->SaveFailure() + ".", mtWarning, mbOK);
  }
  // Runs before the redraw and whether or not the service serves, so a leave waiting for its write
  // or save sees these change bits.
  ContinueUnsentSave();
  // A table filled just now needs all captions and values, so the change bits are not looked at.
  if (FillFromService()) {
    UpdateAll();
    return;
  }
  if (Serving()) {
    const uint8_t bits = service_->ChangeBits();
    if (bits & zcControl) UpdateControl();
    if (bits & zcParameters) UpdatePages();
    if (bits & zcStatus) UpdateStatus();
    if (bits & zcCommand) UpdateActualCommandMarker();
    if (bits & zcEntries) UpdateModifiedRows();
  }
  ShowServiceState();
}

void TZebConfiguratorAppForm::RefreshFromService() {
  UpdateControl();
  UpdateStatus();
  UpdatePages();
  UpdateActualCommandMarker();
  UpdateModifiedRows();
}

// Captions and values are touched only with a connected, serving service. ShowServiceState runs in
// either case, so after ForgetDevice this just hides the main panel.
void TZebConfiguratorAppForm::UpdateAll() {
  if (Connected() && Serving()) {
    UpdateControlCaptions();
    UpdateStatusCaptions();
    UpdateApplicationCaptions();
    UpdateTableCaptions();
    RefreshFromService();
  }
  ShowServiceState();
}

void TZebConfiguratorAppForm::UpdateControlCaptions() {
  CtrlTopPnl->SetCaption(Word("Control"));
  PCControlRadio->SetCaption(Word("PC_Control"));
  IOControlRadio->SetCaption(Word("External_Control"));
}

void TZebConfiguratorAppForm::UpdateStatusCaptions() {
  StatusTopPnl->SetCaption(Word("Status"));
  const std::pair<TLabel*, const char*> captions[] = {
      {ActStateLbl, "Operating_State"},     {HomedflagLbl, "Motor_Homed"},
      {ActCmdLbl, "Actual_Command"},        {InPositionflagLbl, "In_Target_Position"},
      {TargetPosLbl, "Target_Position"},    {DemPosLbl, "Demand_Position"},
      {ActPosLbl, "Actual_Position"}};
  for (const auto& [label, key] : captions) label->SetCaption(Word(key) + ":");
}

void TZebConfiguratorAppForm::UpdateApplicationCaptions() {
  ApplicationTopPnl->SetCaption(Word("Application_Data"));
  const std::pair<TTabSheet*, const char*> pages[] = {{SettingsTabSheet, "Axis_Setup"},
                                                      {MotionTabSheet, "Motion_Data"},
                                                      {IOInterfaceTabSheet, "IO_Interface"},
                                                      {CmdTabSheet, "Command_Definition"},
                                                      {SequencerTabSheet, "Sequencer"}};
  for (const auto& [page, key] : pages) page->SetCaption(Word(key));
  const std::pair<TLabel*, const char*> labels[] = {
      {AxisNameLbl, "Axis_Name"},          {ControllerLbl, "Zeb_Controller"},
      {ActuatorLbl, "Zeb_Actuator"},       {PowerSupplyLbl, "Power_Supply"},
      {PayloadLbl, "Total_Moving_Mass"},   {OrientationLbl, "Orientation"},
      {MinPosLbl, "Minimal_Position"},     {MaxPosLbl, "Maximal_Position"},
      {MaxSpeedLbl, "Maximal_Velocity"},   {MaxAccLbl, "Maximal_Acceleration"},
      {MaxForceLbl, "Maximal_Press_Force"}, {IOIntfLbl1, "Operating_State_Control"},
      {CommandIDLbl, "Command_ID"},        {CommandIDSelLbl, "PleaseSelectCmd"},
      {CommandNameLbl, "Name"},            {CommandTypeLbl, "Command_Type"},
      {SequenceLbl, "Sequence"},           {NoOfCyclesLbl, "NoOfCycles"},
      {CycleTimeLbl, "CycleTime"}};
  for (const auto& [label, key] : labels) label->SetCaption(Word(key) + ":");
  SeqContChk->SetCaption(Word("Unlimited"));
  SeqExampleLbl->SetCaption(Word("SequenceExample"));
  // The captions are replaced in place, so each item keeps its command object; the selected index
  // is noted first and set again afterwards.
  const int selected = CommandTypeCbo->ItemIndex();
  TStrings& types = CommandTypeCbo->Items();
  for (int index = 0; index < types.Count(); ++index) {
    types.SetString(index, static_cast<const TZebMotionCmd*>(types.Objects(index))->GetCaption());
  }
  CommandTypeCbo->SetItemIndex(selected);
  UpdateCommandPage();
}

void TZebConfiguratorAppForm::UpdateTableCaptions() {
  ZebTableTopPnl->SetCaption(Word("ZebCommandTable"));
  for (int index = 0; index < ListView->Count(); ++index) UpdateRow(*ListView->Item(index));
}

void TZebConfiguratorAppForm::UpdateLanguage() {
  for (int index = 0; index < LanguageMenuItem->Count(); ++index) {
    TMenuItem& language = *LanguageMenuItem->Items(index);
    std::string caption = language.Caption();
    // Menu captions can carry an accelerator mark, so "&English" must become "English" before it
    // is compared with the language name.
    StripAmpersands(caption);
    language.SetChecked(caption == ProgramLanguages.InfoSysLanguage);
  }
  const std::pair<TMenuItem*, const char*> menus[] = {
      {FileMenuItem, "MenuCap_File"},       {LoginMenuItem, "MenuCap_Login"},
      {LogoutMenuItem, "MenuCap_Logout"},   {InstallFirmwareMenuItem, "MenuCap_Install_Firmware"},
      {ExitMenuItem, "MenuCap_Exit"},       {ViewMenuItem, "MenuCap_View"},
      {LanguageMenuItem, "MenuCap_Language"}, {DocItem, "MenuCap_Manuals"},
      {HelpMenuItem, "MenuCap_Help"}};
  for (const auto& [item, key] : menus) {
    const std::string text = Word(key);
    // A key without a text leaves the present caption standing instead of blanking the menu item.
    if (!text.empty()) item->SetCaption(text);
  }
  const std::string about = Word("MenuCap_About");
  if (!about.empty()) {
    AboutMenuItem->SetCaption(
        about + " " + (VendorData ? VendorData->GetProductInfo("ProgramName") : ""));
  }
  SaveToFlashAct->SetHint(Word("SaveTableToFlash"));
  // These words are kept for later redraws and must be renewed before the refresh below:
  // UpdateIOInterface, for one, writes auto_text_ into its labels.
  true_text_ = Word("True_String");
  false_text_ = Word("False_String");
  no_command_text_ = Word("No_Command");
  auto_text_ = Word("Auto_String");
  warning_text_ = Word("Warning");
  error_text_ = Word("Error");
  UpdateControlCaptions();
  UpdateStatusCaptions();
  UpdateApplicationCaptions();
  UpdateTableCaptions();
  if (Connected() && Serving()) RefreshFromService();
  ShowServiceState();
}

void TZebConfiguratorAppForm::LoginActExecute() {
  if (EditionShell) EditionShell->RequestLogin("Zeb");
}

void TZebConfiguratorAppForm::LogoutActExecute() {
  // A logout started by the user asks about unsent entries anew. One resumed by UnsentSaveStep
  // comes with leave_continues_ set, keeps the earlier answer and so passes the question; the flag
  // serves for one pass.
  if (!std::exchange(leave_continues_, false)) unsent_answered_ = false;
  // Unsent entries are settled first, then the table window. Each may hold the logout back and
  // gets its own continuation: the first repeats this whole method, the second goes straight to
  // Logout.
  if (!device_ || !UnsentEntriesLetGo([this] { LogoutActExecute(); }) ||
      !TableWindowLetsGo([this] { Logout(); })) {
    return;
  }
  Logout();
}

void TZebConfiguratorAppForm::Logout() {
  // The table window may call this later as a continuation, when the device can already be gone.
  if (!device_) return;
  MainPanel->SetEnabled(false);
  BlinkTimer->SetEnabled(false);
  StopJog();
  TModelManager& model = device_->Manager().Model();
  // Stays open across the service shutdown; LogoutDone makes the matching EndUpdate after the
  // device is destroyed.
  model.BeginUpdate();
  device_->ShutDownServices([this](TDevice&) { LogoutDone(); });
}

void TZebConfiguratorAppForm::LogoutDone() {
  if (service_) service_->Report = nullptr;  // its failures from here on are not this window's
  client_.Disconnect();
  // ForgetDevice sets device_ to null, so the device is held by reference until it is destroyed.
  TDevice& device = *device_;
  ForgetDevice();
  // Fetched before DestroyDevice, because the device can no longer be asked for its manager
  // afterwards.
  TModelManager& model = device.Manager().Model();
  device.Manager().DestroyDevice(device);
  model.EndUpdate();
}

void TZebConfiguratorAppForm::ForgetDevice() {
  // Drops the stored continuation too, so that no leave begun for this device goes on with the
  // next one.
  StopUnsentSave();
  save_wait_.reset();
  save_asked_ = false;
  StopJog();
  BlinkTimer->SetEnabled(false);
  service_ = nullptr;
  device_ = nullptr;
  selected_number_ = 0;
  several_selected_ = false;
  selected_entry_ = nullptr;
  message_kind_ = mkNone;
  // With service_ already null this hides the panel and leaves the rows alone; the lists, whose
  // items point to the service's objects, are emptied right after.
  UpdateAll();
  ListView->Clear();
  CommandTypeCbo->Items().Clear();
}

void TZebConfiguratorAppForm::SaveToFlashActExecute() {
  if (!Serving() || !Running()) return;
  // The hourglass and the disabled panel last until the save's update; a request that fails
  // ends them at once.
  TWaitCursor wait;
  MainPanel->SetEnabled(false);
  try {
    // Handles waiting messages before the request is made; one of them may log out, hence the new
    // check of service_.
    RequireApplication().HandleMessage();
    if (!service_) return;  // logged out meanwhile
    save_asked_ = true;
    service_->RequestSaveToFlash();
  } catch (...) {
    MainPanel->SetEnabled(true);
    throw;
  }
  // Moved into the member so that the hourglass outlives this method; UpdateFromService or
  // ForgetDevice resets it. On an exception the local one ends it instead.
  save_wait_ = std::move(wait);
}

void TZebConfiguratorAppForm::MotWizActExecute() {
  if (!Serving() || DriveLost()) return;
  if (MotWizManager) {
    MotWizManager->KeepActualValues = true;
    if (MotWizManager->LoadADF(*device_, false) && EditionShell) EditionShell->ShowMotorWizard();
  }
  // Checked afresh after the wizard step. An offline device or firmware that already runs needs no
  // start.
  if (!service_ || device_->DeviceType() == dtOffline || service_->IsFirmwareRunning()) return;
  // Yes is the only button, and closing the box in another way brings the question back.
  while (MessageDlg(ZebText("ZebAskForRestart"), mtConfirmation, mbYes) != mrYes) {
  }
  service_->RequestFirmwareStart();
}

void TZebConfiguratorAppForm::RunScriptExecute() {
  // Shift runs the last script again without the file dialog and does nothing if none was chosen
  // yet. A cancelled dialog keeps the earlier file name.
  if (Held(ssShift)) {
    if (last_script_file_.empty()) return;
  } else {
    TOpenDialog dialog(this);
    dialog.Filter = "Script (*.sct)|*.sct";
    dialog.InitialDir = CurrentStorageManager().ProgramFolder() + "Firmware";
    dialog.SetFileName("");
    if (!dialog.Execute()) return;
    last_script_file_ = dialog.FileName();
  }
  try {
    StartScriptFile(last_script_file_, Held(ssCtrl), true,
                    ReportScriptFailure(WindowWarning(*this)));
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtCustom, mbOK);
  }
}

}  // namespace tav
