// The window's commands: control word, single commands and the sequence, reset, login and the
// questions before a logout or close, configuration save and the save to flash.
#include <exception>
#include <set>
#include <filesystem>
#include <system_error>
#include <string>
#include <utility>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "edition/edition_shell.h"
#include "edition/forms/setup/zeb_adv_set_form.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/forms/table/zeb_sequence.h"
#include "edition/forms/table/zeb_table_printout.h"
#include "edition/service/zeb_service.h"
#include "edition/table/zeb_table.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/values/sl_string.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/dialogs/print_dialog.h"

namespace tav {

namespace {
constexpr char kFlasherScript[] = "archive://Archives\\ObjectLoader\\ZebFlasher.sct";
}  // namespace

bool TZebAppForm::Refused(const char* key) {
  MessageDlg(Text(key), mtWarning, mbOK);
  return true;
}

// The refusals before the drive moves: PC control, homed, running.
bool TZebAppForm::RefusedToMove() {
  if (!(service_->ControlWord & 0x08)) return Refused("NoPCIntfMsg");
  if (!service_->Homed()) return Refused("NotHomedMsg");
  if (service_->ControllerState != 8) return Refused("NotRunMsg");
  return false;
}

void TZebAppForm::ChangeCtrlWord(TComponent* sender) {
  if (!service_ || service_->Hold) return;
  const bool start = sender == SeqStartBtn;
  if (start) {
    if (!(service_->ControlWord & 0x08)) {
      Refused("NoPCIntfMsg");
      return;
    }
    if (service_->ControllerState != 8) {
      Refused("NotRunMsg");
      return;
    }
    if (!service_->Homed()) {
      Refused("NotHomedMsg");
      return;
    }
  }
  uint16_t word = (EnableChk->Checked() ? 0x01 : 0) | (HomeChk->Checked() ? 0x02 : 0) |
                  (StopChk->Checked() ? 0x04 : 0) | (PCControlRadio->Checked() ? 0x08 : 0) |
                  (SeqContChk->Checked() ? 0x20 : 0);
  NoOfCyclesEdt->SetEnabled(!SeqContChk->Checked());
  if (PCControlRadio->Checked()) {
    CmdSeqEdt->SetEnabled(true);
    CmdSeqEdt->SetColor(clWindow);
  } else {
    NoOfCyclesEdt->SetValue(1);
    CmdSeqEdt->SetEnabled(false);
    CmdSeqEdt->SetText("");
    CmdSeqEdt->SetColor(clBtnFace);
  }
  if (start) word |= 0x10 | (NoOfCyclesEdt->Value() << 8);
  edit_allowed_ = (word & 0x09) == 0x08;
  for (TEdit* edit : {AxisNameEdt, VoltageValue, GlobPayloadVal, OrientValue, ExtForceValue}) {
    edit->SetEnabled(edit_allowed_);
  }
  ApplyRowLayouts();
  service_->SetControlWord(word);
}

void TZebAppForm::ExecCmd(int32_t row_number) {
  if (!service_ || RefusedToMove()) return;
  service_->StartCommand(row_number);
}

void TZebAppForm::CmdSeqEdtExit() {
  if (!service_ || !texts_) return;
  const TZebSequence sequence = TZebSequence::Parse(
      CmdSeqEdt->Text(), service_->Table().GetCommandCount(), *texts_);
  if (!sequence.Error.empty()) {
    // The drive keeps its sequence; the text stays for the user to mend.
    MessageDlg(sequence.Error, mtWarning, mbOK);
    CmdSeqEdt->SetFocus();
    return;
  }
  service_->WriteSequence({sequence.Slots.begin(), sequence.Slots.end()});
}

void TZebAppForm::SetUnitSystem(bool imperial) {
  if (UnitManager) UnitManager->SetUnitSystem(imperial ? usImperial : usMetric);
  MConfig21->SetChecked(!imperial);
  MConfig22->SetChecked(imperial);
  if (service_) {
    service_->Hold = true;
    UpdateDevice();
  }
  AdvSetForm->UnitSystemChanged();
}

void TZebAppForm::Reset() {
  TStatusService* status = StatusService();
  if (!status) return;
  op_state_ = osRestarting;
  service_->Hold = true;
  status->ResetDevice();
}

void TZebAppForm::OpStateStep() {
  if (!service_) return;
  if (!FirmwareRunning()) {
    StoppedStep();
    return;
  }
  switch (op_state_) {
    case osRestarting:
    case osAfterConfigImport:
      op_state_ = osIdle;
      service_->RequestMotorData();
      break;
    case osAfterModuleImport:
      op_state_ = osIdle;
      service_->WriteGains();
      break;
    default:
      break;
  }
}

void TZebAppForm::Login() {
  // The drive's profile guards its logins with passwords: the login dialog asks for the port,
  // the user and the password (a login on a port alone would always be refused).
  if (!EditionShell) return;
  EditionShell->RequestLogin("Zeb");
  if (EditionShell->LoginRunning()) login_wait_.emplace();
}

void TZebAppForm::Logout() {
  if (!service_) return;
  logging_out_ = true;
  if (!ReadyToLeave()) return;
  logging_out_ = false;
  service_->Stop();
}

void TZebAppForm::FormCloseQuery(bool& can_close) {
  closing_ = true;
  can_close = !service_ || ReadyToLeave();
  if (can_close) closing_ = false;
}

bool TZebAppForm::LetsDriveGo(std::function<void()> then) {
  if (!service_) return true;
  leaving_then_ = std::move(then);
  if (!ReadyToLeave()) return false;
  leaving_then_ = nullptr;
  return true;
}

void TZebAppForm::StopLeaving() {
  closing_ = false;
  logging_out_ = false;
  leaving_then_ = nullptr;
  delivering_ = false;
  answered_ = {};
}

int TZebAppForm::AskBeforeLeaving(const char* key) {
  // The question is about this window's drive and rows: asked for another window's close, the
  // window (when shown) comes to the front first, so that the question belongs to it and shows
  // over it rather than over a window that covers it.
  if (Visible() && !Active()) BringToFront();
  return MessageDlg(Text(key), mtWarning, mbYesNoCancel);
}

bool TZebAppForm::ReadyToLeave() {
  const auto stop = [this] {
    StopLeaving();
    return false;
  };
  TZebTable& table = service_->Table();
  // An entry that never reached the drive leaves the table changed.
  if (!answered_.drive && (table.Changed() || !service_->Undelivered().empty())) {
    answered_.drive = true;
    const int answer = AskBeforeLeaving("WarnSaveRomBeforeClose");
    if (answer == mrCancel) return stop();
    if (answer == mrYes) {
      SaveInDrive();
      return false;
    }
    table.ClearChanged();
  }
  if (!answered_.file && table.Modified()) {
    answered_.file = true;
    const int answer = AskBeforeLeaving("WarnSaveFileBeforeClose");
    if (answer == mrCancel) return stop();
    if (answer == mrYes) {
      SaveToFile();
      return false;
    }
    table.SetModified(false);
    table.ClearChanged();
  }
  if (!answered_.mode && PCControlRadio->Checked()) {
    answered_.mode = true;
    const int answer = AskBeforeLeaving("WarnChangeModeBeforeClose");
    if (answer == mrCancel) return stop();
    if (answer == mrYes) {
      IOControlRadio->SetChecked(true);  // writes the word; its confirmation goes on
      return false;
    }
  }
  return true;
}

bool TZebAppForm::Leaving() const { return closing_ || logging_out_ || leaving_then_; }

void TZebAppForm::ContinueLeaving() {
  if (closing_) {
    Close();
  } else if (logging_out_) {
    Logout();
  } else if (leaving_then_ && ReadyToLeave()) {
    std::exchange(leaving_then_, nullptr)();
  }
}

void TZebAppForm::SaveInDrive() {
  if (service_->Undelivered().empty()) {
    SaveToRom();
    return;
  }
  // The rows the drive never took go first; the flash then saves the table the window shows.
  delivering_ = true;
  const std::set<int32_t> numbers = service_->Undelivered();
  for (int32_t number : numbers) {
    service_->WriteEntry(service_->Table().GetCommand(number - 1), number);
  }
  DeliveryDone();  // a lost drive refuses them at once
}

void TZebAppForm::DeliveryDone() {
  if (!delivering_ || !service_ || service_->WritingEntries()) return;
  delivering_ = false;
  const std::set<int32_t>& left = service_->Undelivered();
  if (left.empty()) {
    SaveToRom();
    return;
  }
  std::string numbers;
  for (int32_t number : left) numbers += (numbers.empty() ? "" : ", ") + std::to_string(number);
  MarkUndelivered();
  StopLeaving();
  WindowWarning(*this)(Text("RowsNotWrittenMsg") + " " + numbers + ".");
}

std::string TZebAppForm::ConfigurationFolder() {
  const TApplication& application = RequireApplication();
  if (application.DataFolder().empty()) return "";
  const std::string folder = application.DataFolder() + "Configurations";
  // Made for the user; where it cannot be, the dialog opens the data folder itself.
  std::error_code error;
  std::filesystem::create_directories(application.FileSystemPath(folder), error);
  return folder;
}

void TZebAppForm::SaveToFile() {
  TModuleService* modules = ModuleService();
  if (!modules) return;
  TSaveDialog dialog(this);
  dialog.Title = Text("SaveFile");
  dialog.InitialDir = ConfigurationFolder();
  dialog.Filter = "Configuration (*.zeb)|*.zeb";
  dialog.DefaultExt = "zeb";
  if (!dialog.Execute()) {
    ContinueLeaving();
    return;
  }
  TConfigurationTransfer& transfer = modules->Configuration();
  if (transfer.RefusedWhenBusy()) {  // the table stays unsaved: the window stays open
    StopLeaving();
    return;
  }
  module_client_.Request();
  transfer.ConfigFileName = dialog.FileName();
  transfer.OnDone = [this](TConfigurationTransfer& done) {
    // Only a file written whole holds the table.
    if (service_ && !done.Aborted()) service_->Table().SetModified(false);
  };
  export_running_ = true;
  transfer.StartExportAll();
}

void TZebAppForm::ExportDone() {
  if (!export_running_) return;
  module_client_.Release();
  export_running_ = false;
  ContinueLeaving();
}

void TZebAppForm::SaveToRom() {
  if (MessageDlg(Text("SaveToRomStopWarning"), mtConfirmation, mbYesNo) != mrYes) {
    ContinueLeaving();
    return;
  }
  try {
    if (!flasher_task_) flasher_task_ = CurrentStorageManager().CreateScriptTask();
    flasher_task_->OnFinished = nullptr;
    flasher_task_->Reset();
    flasher_task_->LoadScript(kFlasherScript);
    flasher_task_->PushParameter(MakeRef<TSLString>(device_->Name()).Get());
    flasher_task_->PushParameter(MakeRef<TSLString>(Text("ReadyForRestart")).Get());
    flasher_task_->OnFinished = [this](TScriptTaskInterface& task) {
      // The drive's flash holds the table only when the script ran to its end; else the user
      // is told why, and a close or logout waits.
      if (task.Failed()) {
        StopLeaving();
        WindowWarning(*this)(task.FailureMessage());
        return;
      }
      if (service_ && service_->Undelivered().empty()) service_->Table().ClearChanged();
      ContinueLeaving();
    };
    flasher_task_->Start();
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
}

void TZebAppForm::Print() {
  TPrintDialog dialog(nullptr);
  dialog.AllowPrintToFile = true;  // a machine without a printer prints the table to a PDF file
  if (!dialog.Execute()) return;
  try {
    TZebTablePrintout::Print(*this, RequireApplication().Printer());
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
}

void TZebAppForm::UpdateStatusBar() {
  if (!service_) {
    StatusBar->SetPanelText(0, "");
    StatusBar->SetPanelText(1, "");
  } else if (Online()) {
    StatusBar->SetPanelText(0, Text("ConnectionOn"));
    StatusBar->SetPanelText(1, Text(FirmwareRunning() ? "RunningOn" : "RunningOff"));
  } else {
    StatusBar->SetPanelText(0, Text("ConnectionOff"));
    StatusBar->SetPanelText(1, "");
  }
}

void TZebAppForm::UpdateActions() {
  TForm::UpdateActions();
  ActionList->UpdateActions();
  UpdateStatusBar();
  // A login that ended without a device binds none: its hourglass ends here.
  if (login_wait_ && !(EditionShell && EditionShell->LoginRunning())) login_wait_.reset();
}

}  // namespace tav
