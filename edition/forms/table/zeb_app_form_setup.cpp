// The window's commissioning: the setup dialogs between a firmware stop and its restart, the
// gains, the steps of OpState while the firmware is stopped, firmware download and installation.
#include <exception>
#include <string>

#include "data/units/unit_manager.h"
#include "device/status/status_service.h"
#include "edition/forms/setup/zeb_act_setup_mp_module_form.h"
#include "edition/forms/setup/zeb_act_setup_mp_motor_form.h"
#include "edition/forms/setup/zeb_adv_set_form.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/forms/setup/zeb_io_setup_mp_form.h"
#include "edition/forms/setup/zeb_io_setup_mt_form.h"
#include "edition/forms/setup/zeb_rr_setup_form.h"
#include "edition/service/zeb_service.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/tasks/report_script_failure.h"
#include "script/tasks/start_script_file.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

constexpr int32_t kActuatorKind = 8208;  // 1: the motor variant of the actuator dialog

// Reads the keyboard at the moment of the call, so both firmware commands see Ctrl as it is held
// once their file dialog has closed.
bool CtrlKeyHeld() { return (RequireApplication().Desktop().HeldKeys() & ssCtrl) != 0; }

}  // namespace

// The dialogs are made once and reused: ShowSetupDialog and PrepareGains hand them the current
// service, units and texts through Setup before each showing.
void TZebAppForm::CreateSetupDialogs() {
  ActSetupMPModuleForm = new TZebActSetupMPModuleForm(this);
  ActSetupMPMotorForm = new TZebActSetupMPMotorForm(this);
  AdvSetForm = new TZebAdvSetForm(this);
  IOSetupMPForm = new TZebIOSetupMPForm(this);
  IOSetupMTForm = new TZebIOSetupMTForm(this);
  RRSetupForm = new TZebRRSetupForm(this);
  module_client_.OnNotify = [this](TDeviceService*, TServiceClient&) {
    ExportDone();
    ImportDone();
  };
  parameter_client_.OnRequest = [this](TServiceClient& client) { WriteSetup(client); };
  parameter_client_.OnUpdate = [this](TServiceClient&) { SetupWritten(); };
  parameter_client_.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
}

// The question comes first and the connection is checked after the answer, since the drive may
// have gone offline while the dialog stood open. A no or a failed check leaves op_state_ as it
// was.
void TZebAppForm::AskToStopFor(TOpState state, const char* question_key) {
  if (MessageDlg(Text(question_key), mtConfirmation, mbYesNo) != mrYes) return;
  TStatusService* status = StatusService();
  if (!status || !status_client_.IsConnected() || !Online()) return;
  // Set before the stop is asked for, so that StoppedStep knows which step the stop was meant for.
  op_state_ = state;
  status->StopFirmware();
}

void TZebAppForm::StoppedStep() {
  switch (op_state_) {
    case osLoadStopping:
      StartImport(osConfigImport);
      break;
    case osModuleStopping:
      StartImport(osModuleImport);
      break;
    case osActuatorStopping:
    case osIOStopping:
    case osRRStopping:
      ShowSetupDialog(op_state_);
      break;
    // Other states have no step here. That includes osIdle, which ShowSetupDialog sets to mark its
    // step as taken.
    default:
      break;
  }
}

void TZebAppForm::ShowSetupDialog(TOpState state) {
  // The status goes on updating while the dialog is open: this step must not come again.
  op_state_ = osIdle;
  if (!texts_ || !UnitManager) return;
  TZebService& zeb = *service_;
  TUnitManager& units = *UnitManager;
  try {
    if (state == osActuatorStopping) {
      if (zeb.SetupValue(kActuatorKind) == 1) {
        ActSetupMPMotorForm->Setup(zeb, units, *texts_);
        ActSetupMPMotorForm->ShowModal();
      } else {
        ActSetupMPModuleForm->Setup(zeb, units, *texts_);
        ActSetupMPModuleForm->ShowModal();
      }
      RecalcLimits();
    } else if (state == osIOStopping && zeb.Reduced) {
      IOSetupMPForm->Setup(zeb, units, *texts_);
      IOSetupMPForm->ShowModal();
    } else if (state == osIOStopping) {
      IOSetupMTForm->Setup(zeb, units, *texts_);
      IOSetupMTForm->ShowModal();
    } else {
      // StoppedStep passes on three states, so what is left here is osRRStopping; a new dialog
      // state needs its own branch above.
      RRSetupForm->Setup(zeb, units, *texts_);
      RRSetupForm->ShowModal();
    }
  } catch (const std::exception& e) {
    // A dialog that throws doesn't end the step: after the message the write below still follows,
    // because the restart hangs on it.
    MessageDlg(e.what(), mtError, mbOK);
  }
  // Written back whatever the answer: the firmware restarts after the write.
  setup_write_pending_ = true;
  // The flag must stand before the request, since WriteSetup starts a save only when it finds the
  // flag.
  parameter_client_.Request();
}

// The client's turns: the setup batch, then (continued by the batch's end) the update that
// restarts the firmware.
void TZebAppForm::WriteSetup(TServiceClient& client) {
  if (setup_write_pending_ && service_) {
    setup_write_pending_ = false;
    // State 1 means the batch is under way, 2 that the update is asked for, 0 that no write is
    // running; SetupWritten acts on 2 alone.
    setup_write_state_ = 1;
    service_->SaveSetup(client);
    // Returns without Release, as the client is still needed for the turn after the batch.
    return;
  }
  if (setup_write_state_ == 1) {
    setup_write_state_ = 2;
    client.UpdateRequest();
  }
  client.Release();
}

void TZebAppForm::SetupWritten() {
  // Updates that belong to no setup write are ignored here. The state is cleared before the start,
  // so one write restarts the firmware once.
  if (setup_write_state_ != 2) return;
  setup_write_state_ = 0;
  TStatusService* status = StatusService();
  if (!status) return;
  op_state_ = osRestarting;
  status->StartFirmware();
}

void TZebAppForm::PrepareGains() {
  if (service_ && texts_ && UnitManager) AdvSetForm->Setup(*service_, *UnitManager, *texts_);
}

void TZebAppForm::ShowGains() {
  // PrepareGains does nothing when one of these is missing, so the same test stands here to keep
  // an unfilled dialog from being shown.
  if (!service_ || !texts_ || !UnitManager) return;
  PrepareGains();
  AdvSetForm->Show();
}

void TZebAppForm::DownloadFirmware() {
  TOpenDialog dialog(this);
  dialog.Title = Text("MFirmwareDownload");
  dialog.Filter = "Firmware Script (*.sct)|*.sct";
  dialog.InitialDir = ProgramFolder() + "Firmware";
  if (!dialog.Execute()) return;
  try {
    // The callback runs at the script's end: the failure report comes first, then ContinueLeaving.
    // The catch below covers only what the call itself throws.
    StartScriptFile(dialog.FileName(), CtrlKeyHeld(), true,
                    [this, report = ReportScriptFailure(WindowWarning(*this))](
                        TScriptTaskInterface& ended) {
                      report(ended);
                      ContinueLeaving();
                    });
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
}

void TZebAppForm::InstallFirmware() {
  TStatusService* status = StatusService();
  if (!status) return;
  TOpenDialog dialog(this);
  dialog.Filter = "H86 file (*.h86)|*.h86|HX2 file (*.hx2)|*.hx2|GR2 file (*.gr2)|*.gr2";
  dialog.DefaultExt = "h86";
  if (!dialog.Execute()) return;
  status->RequestSetup(dialog.FileName(), CtrlKeyHeld() ? 1 : 0, WindowWarning(*this));
}

}  // namespace tav
