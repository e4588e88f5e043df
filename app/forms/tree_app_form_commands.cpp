// The commands of the device tree window that exchange files with the user or hand work to a
// service or a script: configuration import and export, downloads, installation scripts, drive
// images and Install and Restore.
#include <unistd.h>

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/restore_script_name.h"
#include "app/forms/tree_app_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "device/status/status_service.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_context.h"
#include "script/paths/file_name_part.h"
#include "script/paths/find_files.h"
#include "script/paths/file_attributes.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/report_script_failure.h"
#include "script/tasks/start_script_file.h"
#include "script/composites/sl_block.h"
#include "script/values/sl_string.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// Script names are joined to this prefix as they are, so its closing backslash has to stay.
constexpr char kBackupRestore[] = "archive://Archives\\BackupRestore\\";

// Tests the keys at the moment of the call. A command that asks after its dialog sees the keys
// held when the dialog closes, so Ctrl must still be down then to count.
bool Held(TShiftStateBit key) { return (RequireApplication().Desktop().HeldKeys() & key) != 0; }

// The open dialog made ready by a command; the values it does not set stay from the last use.
TOpenDialog& OpenDialog(const std::string& filter, const std::string& initial_folder) {
  // The commands here share this one dialog; emptying the name keeps the file picked for an
  // earlier command from being offered again.
  TOpenDialog& dialog = *MainForm->OpenDialog;
  dialog.SetFileName("");
  dialog.Filter = filter;
  dialog.InitialDir = initial_folder;
  return dialog;
}

// Where the program ships firmware images and their installation scripts.
std::string ShippedFirmwareFolder() { return MainForm->Folders().ProgramDir + "Firmware"; }

// The cast to a reference throws std::bad_cast for a service of another type, so callers need no
// null test.
TModuleService& ModuleService(TStatusService& status) {
  return dynamic_cast<TModuleService&>(status.Device().GetService("ModuleService"));
}

// The block stored under the name, which must hold a script; it outlives the storage object.
TRef<TSLBlock> StoredScript(const std::string& name) {
  TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(name);
  TSLObject* data = stored->GetData();
  if (!Is<TSLBlock>(data)) throw Exception(Format("'%s' holds no script block", name));
  return TRef<TSLBlock>(static_cast<TSLBlock*>(data));
}

// A script task with a context of its own, its script and name set, that reports its failure
// and frees itself when it ends; the caller pushes the parameters and starts it.
std::unique_ptr<TScriptTaskInterface> ArchiveScriptTask(const std::string& name,
                                                        const std::string& script_name,
                                                        TReport report) {
  TStorageManager& storage = CurrentStorageManager();
  std::unique_ptr<TScriptTaskInterface> task = storage.CreateScriptTask();
  task->SetContext(storage.CreateContext().Get());
  task->SetDebugMode(Held(ssCtrl));
  task->GetContext()->SetScriptName(script_name);
  task->SetScript(StoredScript(name).Get());
  task->SetAutoFree(true);
  task->OnFinished = ReportScriptFailure(std::move(report));
  return task;
}

// Adds the full path of every file of that name in the folder, or, when it has none, in its
// subfolders, depth first.
void FindFirmwareFile(const std::string& folder, const std::string& name,
                      std::vector<std::string>& found) {
  // The folder must end in a backslash, as the name is appended directly. A hit ends the search of
  // this branch: with Firmware\a.hx2 and Firmware\X\a.hx2 the first alone is found, while with
  // X\a.hx2 and Y\a.hx2 both are.
  if (FileExists(folder + name)) {
    found.push_back(folder + name);
    return;
  }
  for (const TFoundFile& entry : FindFiles(folder + "*", faDirectory)) {
    // Names that begin with a dot include "." and "..", which would send the recursion into the
    // same or the parent folder without end. Folders such as ".old" are passed over too.
    if ((entry.attributes & faDirectory) == 0 || entry.name.starts_with('.')) continue;
    FindFirmwareFile(folder + entry.name + "\\", name, found);
  }
}

}  // namespace

void TTreeAppForm::ImportConfiguration() {
  TStatusService* status = StatusService();
  if (!status) return;
  TConfigurationTransfer& transfer = ModuleService(*status).Configuration();
  TOpenDialog& dialog = OpenDialog("Configuration (*.tvk)|*.tvk|All files (*.*)|*.*",
                                   MainForm->Folders().ConfigurationDir);
  // Asked after the dialog, during which a script may have started a transfer.
  if (!dialog.Execute() || transfer.RefusedWhenBusy()) return;
  // StartImport and StartImportAll take no file argument, so the name has to be in place before
  // either is called.
  transfer.ConfigFileName = dialog.FileName();
  // Import and export both open their dialogs in the configuration folder, so a choice made in one
  // serves the other as well.
  MainForm->SetConfigurationDir(FileNamePart(dialog.FileName(), fpFolder));
  if (UserLevel() == kGuestLevel) {
    transfer.StartImportAll();
  } else {
    transfer.StartImport();
  }
}

void TTreeAppForm::ExportConfiguration() {
  TStatusService* status = StatusService();
  if (!status) return;
  TConfigurationTransfer& transfer = ModuleService(*status).Configuration();
  TSaveDialog& dialog = *MainForm->SaveDialog;
  dialog.SetFileName("");
  dialog.Filter = "Configuration (*.tvk)|*.tvk";
  dialog.DefaultExt = "tvk";
  dialog.InitialDir = MainForm->Folders().ConfigurationDir;
  dialog.OverwritePrompt = true;
  // Asked after the dialog, during which a script may have started a transfer.
  if (!dialog.Execute() || transfer.RefusedWhenBusy()) return;
  transfer.ConfigFileName = dialog.FileName();
  transfer.StartExport();
  MainForm->SetConfigurationDir(FileNamePart(dialog.FileName(), fpFolder));
}

void TTreeAppForm::DownloadSoftware() {
  TOpenDialog& dialog = OpenDialog(
      "H86 file (*.h86)|*.h86|E86 file (*.e86)|*.e86|HX2 file (*.hx2)|*.hx2|"
      "HX3 file (*.hx3)|*.hx3|GR2 file (*.gr2)|*.gr2|GR3 file (*.gr3)|*.gr3",
      ShippedFirmwareFolder());
  dialog.DefaultExt = "h86";
  if (!dialog.Execute()) return;
  // The service is fetched after the dialog has closed, so no pointer to it is held while the user
  // chooses. Without a service the chosen file is dropped and no message appears.
  if (TStatusService* status = StatusService()) {
    status->RequestSetup(dialog.FileName(), Held(ssCtrl) ? 1 : 0, WindowWarning(*this));
  }
}

void TTreeAppForm::DownloadConfiguration() {
  TOpenDialog& dialog = OpenDialog("GR3 file (*.GR3)|*.GR3",
                                   MainForm->Folders().ProgramDir + "Configurations\\GR3");
  dialog.DefaultExt = "GR3";
  if (!dialog.Execute()) return;
  if (TStatusService* status = StatusService()) {
    status->RequestSetup(dialog.FileName(), Held(ssCtrl) ? 1 : 0, WindowWarning(*this));
  }
}

void TTreeAppForm::InstallFirmware() {
  // Shift skips the dialog and starts whatever last_script_file_ holds, a field that SaveImage and
  // LoadImage set too.
  if (!Held(ssShift)) {
    TOpenDialog& dialog =
        OpenDialog("Script (*.sct)|*.sct", ShippedFirmwareFolder());
    if (!dialog.Execute()) return;
    last_script_file_ = dialog.FileName();
  }
  // A script that cannot be started raises an exception, which is shown here; a failure while the
  // script runs goes through the window warning instead.
  try {
    StartScriptFile(last_script_file_, Held(ssCtrl), true,
                    ReportScriptFailure(WindowWarning(*this)));
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
}

void TTreeAppForm::RunMotorWizard() {
  TDevice* device = CurrentDevice();
  TMotorWizardDialog* dialog = ProgramForms.MotorWizardDialog;
  if (!device || !MotWizManager || !dialog) return;
  // Set before LoadADF so that it is in force during the load. The dialog opens when LoadADF
  // returns true.
  MotWizManager->KeepActualValues = true;
  if (MotWizManager->LoadADF(*device, false)) dialog->ShowModal();
}

void TTreeAppForm::SaveImage() {
  const TDevice* device = CurrentDevice();
  if (!device) return;
  // Recorded for a Shift repeat in InstallFirmware; the task below takes its script from the
  // archive and not from this path.
  last_script_file_ =
      MainForm->Folders().ProgramDir + "PackInst\\Backup-Restore\\ExportToCloneFile.sct";
  try {
    std::unique_ptr<TScriptTaskInterface> task = ArchiveScriptTask(
        std::string(kBackupRestore) + "ExportToCloneFile.sct", "ExportToCloneFile",
        WindowWarning(*this));
    task->PushParameter(MakeRef<TSLString>(device->Name()).Get());
    task->Start();
    // Until Start has returned, an exception lets the unique_ptr delete the task. From here on the
    // task frees itself when it ends, so the pointer must let go or it would be deleted twice.
    task.release();
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
}

void TTreeAppForm::LoadImage() {
  if (MessageDlg("The load image procedure will completly delete the controller's memory before "
                 "the image can be loaded. Do you want to continue?",
                 mtWarning, mbYes | mbCancel) != mrYes) {
    return;
  }
  TOpenDialog& dialog = OpenDialog("Image files(*.cln)|*.cln", MainForm->OpenDialog->InitialDir);
  dialog.DefaultExt = "cln";
  if (!dialog.Execute()) return;
  try {
    const std::string image = dialog.FileName();
    TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(
        "archive://" + FileNamePart(image, fpFolder) +
        ChangeFileExt(FileNamePart(image, fpName), "") + "\\DataDict");
    TRef<TSLDictionary> data_dict(&As<TSLDictionary>(stored->GetData()));
    const std::string script =
        As<TSLDictionary>(data_dict->GetObjWithName("InfoBlock")).GetString("ImportFileName");
    // The name is read from the image and becomes part of an archive path, so it is tested before
    // it is remembered or joined to the prefix.
    if (!IsPlainScriptName(script)) {
      throw Exception("The image names no valid restore script: '" + script + "'");
    }
    last_script_file_ = script;
    if (!CurrentStorageManager().ObjectExists(kBackupRestore + script)) {
      throw Exception("Loader not found! Please try again with the last Tavrio-Vesk7300 version!");
    }
    std::unique_ptr<TScriptTaskInterface> task =
        ArchiveScriptTask(kBackupRestore + script, script, WindowWarning(*this));
    // The script receives the program folder first and the image's dictionary second; the order of
    // the pushes has to match what it expects.
    task->PushParameter(MakeRef<TSLString>(MainForm->Folders().ProgramDir).Get());
    task->PushParameter(data_dict.Get());
    task->Start();
    task.release();
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
}

void TTreeAppForm::InstallAndRestoreExecute() {
  wanted_firmware_.clear();
  found_firmware_.clear();
  const std::string& program_dir = MainForm->Folders().ProgramDir;
  TOpenDialog& dialog =
      OpenDialog("Configuration Backup (*.tcb)|*.tcb", program_dir + "Configurations/TCB");
  if (!dialog.Execute()) return;
  // The dictionaries below are references into the object that this variable holds, so it must
  // live until the loop over the records is done.
  TRef<TSLStorageObject> stored = CurrentStorageManager().GetObjectForReading(dialog.FileName());
  const auto& root = As<TSLDictionary>(stored->GetData());
  const auto& info = As<TSLDictionary>(root.GetObjWithName("Info"));
  const auto& software = As<TSLDictionary>(info.GetObjWithName("Software"));
  for (const char* record_name : {"OS_Info", "MC_Info", "INTF_Info", "APP_Info"}) {
    const auto& record = As<TSLDictionary>(software.GetObjWithName(record_name));
    // Both keys may be filled, so four records give at most eight names, and equal names are kept
    // twice. A SoftwareName of "OS7" is looked for as "OS7.hx2".
    for (const char* key : {"SoftwareName", "TreeName"}) {
      if (record.Exists(key) && !record.GetString(key).empty()) {
        wanted_firmware_.push_back(record.GetString(key) + ".hx2");
      }
    }
  }
  for (const std::string& name : wanted_firmware_) {
    FindFirmwareFile(program_dir + "Firmware\\", name, found_firmware_);
  }
  // The second number can exceed the first, since a name may turn up in several subfolders: three
  // names, one of them in two folders and the others in one, show "3 - 4".
  ShowMessage(Format("%d - %d", static_cast<int>(wanted_firmware_.size()),
                     static_cast<int>(found_firmware_.size())));
}

}  // namespace tav
