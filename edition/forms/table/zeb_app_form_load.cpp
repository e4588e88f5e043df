// The load of a configuration file or an actuator definition into the drive: the firmware stops,
// the module service imports the file, the drive restarts and its table is read back, and only
// then does the load tell how it ended. It watches the link throughout: a load that did not
// reach the drive, or whose drive was lost on the way, ends with the window's warning naming the
// file, the drive and why, never as imported.
#include <string>
#include <utility>

#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "edition/forms/table/zeb_app_form.h"
#include "edition/service/zeb_service.h"
#include "runtime/text/format_arguments.h"
#include "script/paths/file_name_part.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

void TZebAppForm::BeginLoad(const std::string& file_name, bool actuator, TOpState stopping) {
  TStatusService* status = StatusService();
  TModuleService* modules = ModuleService();
  if (!status || !modules) return;
  load_.emplace();
  load_->File = file_name;
  load_->Actuator = actuator;
  // Nothing goes to a drive that does not answer: no firmware stop, no import.
  if (service_->DriveLost()) {
    LoadFailed(Text("LoadDriveLostReason"));
    return;
  }
  if (modules->Configuration().RefusedWhenBusy()) {
    load_.reset();
    return;
  }
  modules->Configuration().ConfigFileName = file_name;
  op_state_ = stopping;
  status->StopFirmware();
}

void TZebAppForm::StartImport(TOpState next) {
  TModuleService* modules = ModuleService();
  if (!modules) return;
  op_state_ = next;
  module_client_.Request();
  import_running_ = true;
  modules->Configuration().DeferImportResult = true;  // told once the table is read back
  modules->Configuration().StartImportAll();
}

void TZebAppForm::ImportDone() {
  if (!import_running_) return;
  import_running_ = false;
  module_client_.Release();
  TStatusService* status = StatusService();
  TModuleService* modules = ModuleService();
  if (!status || !modules) return;
  const TConfigurationTransfer& transfer = modules->Configuration();
  // An import the user declined or that could not begin has said why.
  if (load_ && !transfer.Aborted()) load_->Failure = transfer.ImportFailure();
  if (load_ && transfer.Aborted()) load_->Aborted = true;
  if (service_->DriveLost()) {
    LoadFailed(Text("LoadDriveLostReason"));
    return;
  }
  service_->Hold = true;
  if (op_state_ == osConfigImport) {
    op_state_ = osAfterConfigImport;
    status->ResetDevice();
  } else {
    op_state_ = osAfterModuleImport;
    status->StartFirmware();
  }
}

// While the import runs, its own end decides.
bool TZebAppForm::LoadLost() {
  if (!load_ || import_running_ || !service_->DriveLost()) return false;
  LoadFailed(Text("LoadDriveLostReason"));
  return true;
}

void TZebAppForm::LoadFailed(const std::string& reason) {
  if (!load_) return;
  const TLoad load = *std::exchange(load_, std::nullopt);
  op_state_ = osIdle;
  service_->Hold = false;
  std::string why = reason;
  if (!load.Failure.empty()) why += (why.empty() ? "" : "; ") + load.Failure;
  if (why.ends_with('.')) why.pop_back();  // the message ends the sentence
  const std::vector<TFormatArgument> arguments{FileNamePart(load.File, fpName),
                                               device_->DescriptiveName(), why};
  WindowWarning(*this)(load.Actuator
                           ? FormatWithArguments(Text("ModuleNotLoadedMsg"), arguments)
                           : FormatWithArguments(Text("ConfigNotLoadedMsg"), arguments));
  MarkRows();
}

void TZebAppForm::LoadReadBack() {
  if (!load_ || !load_->ReadingBack) return;
  if (!load_->Failure.empty()) {
    LoadFailed("");
    return;
  }
  const TLoad load = *std::exchange(load_, std::nullopt);
  TModuleService* modules = ModuleService();
  if (!load.Aborted && modules) modules->Configuration().ShowImportResult();
}

}  // namespace tav
