/*
 * Keeps the PC copy of a drive's command table, edits it and moves it to and from the drive by
 * script. A request sets transfer_state_ and the signal; the task's Step then opens an update
 * group and starts the script, and TransferDone or TransferFailed leads to EndTransfer, which
 * closes the group and starts a queued download. One transfer runs at a time, guarded by IsIdle.
 * StartStep uses the same path for the first upload, so the end of that transfer also completes
 * the service's start.
 */
#include "drive/command_table/command_table_service.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <initializer_list>

#include "data/modules/module_service.h"
#include "data/parameters/parameter_service.h"
#include "data/units/device_unit.h"
#include "data/units/unit_service.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/language/language_text.h"
#include "device/model/model_item.h"
#include "device/status/status_service.h"
#include "drive/command_table/command_table_manager.h"
#include "drive/command_table/ct_data_interface.h"
#include "drive/control_panel/control_panel_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/show_message.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {

const char kReaderScript[] = "archive://Archives\\CommandTable\\CommandTableReader.sct";
const char kWriterScript[] = "archive://Archives\\CommandTable\\CommandTableWriter.sct";
const char kAborted[] = " Script aborted!";  // after what a failed transfer says

TRef<TSLObject> Integer(int64_t value) { return MakeRef<TSLLongint>(value); }
TRef<TSLObject> String(const std::string& value) { return MakeRef<TSLString>(value); }

}  // namespace

TCommandTableService::TCommandTableService(TDevice& device, TSLNamedCollection& config)
    : TPeerStartedService(device, config),
      table_([this](const TMotionCmdPar& definition) { return DefaultRawValue(definition); }),
      model_item_(new TModelItem(device.Manager().Model(), this)),
      data_interface_(std::make_unique<TCTDataInterface>(*this)),
      task_("CommandTableSrv") {
  SetReadLevel(3);
  SetWriteLevel(3);
  model_item_->SetCaption(Caption());
  model_item_->SetState(msVisible, true);
  model_item_->SetImageIndex(kImageIndex);
  model_item_->SetViewFactory(CommandTableManager ? CommandTableManager->ViewFactory() : nullptr);
  device.ModelItem().AddChild(*model_item_);
  // An empty handler: updates of the provider need no work from the service itself.
  provider_.OnUpdate = [](TServiceProvider&) {};
  // The handler is set before the task starts. The first Step finds tsNone, transfers nothing and
  // waits for the signal.
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
}

// The task stops first so that no Step can start another script. OnFinished is cleared before
// Abort, so the abort cannot call TransferDone on an object being destroyed.
TCommandTableService::~TCommandTableService() {
  task_.Stop();
  if (script_) {
    script_->OnFinished = nullptr;
    script_->Abort();
  }
  model_item_->Release();
}

bool TCommandTableService::FindServices() {
  module_service_ = FindPeer<TModuleService>("ModuleService");
  unit_service_ = FindPeer<TUnitService>("UnitService");
  status_service_ = FindPeer<TStatusService>("StatusService");
  parameter_service_ = FindPeer<TParameterService>("ParameterService");
  variable_service_ = FindPeer<TVariableService>("VariableService");
  control_panel_service_ = FindPeer<TControlPanelService>("ControlPanelService");
  // Only the first missing service is reported, in this order, though all of them have been looked
  // up by then.
  const char* missing = !module_service_         ? "module service does not exist"
                        : !unit_service_         ? "unit service does not exist"
                        : !status_service_       ? "status service does not exist"
                        : !parameter_service_    ? "parameter service does not exist"
                        : !variable_service_     ? "variable service does not exist"
                        : !control_panel_service_ ? "Control Panel Service does not exist"
                                                  : nullptr;
  if (missing) {
    DebugError(std::string("couldn't start Command Table service: ") + missing);
    return false;
  }
  return true;
}

// Tolerates a missing status service, which is the case before FindServices has run; the drive
// then counts as offline.
bool TCommandTableService::DeviceOnline() const {
  return status_service_ && status_service_->DeviceOnline();
}

bool TCommandTableService::FirmwareRunning() const {
  return status_service_ && status_service_->FirmwareRunning();
}

// Without a module service, or with a negative count, the table gets its maximum size. A count of
// 100 stays 100, while 300 is cut to the maximum.
int32_t TCommandTableService::GetEntryCount() const {
  const int32_t count = module_service_ ? module_service_->CmdTabEntryCount() : -1;
  return count < 0 ? TCommandTable::kMaxEntries : std::min(count, TCommandTable::kMaxEntries);
}

int64_t TCommandTableService::DefaultRawValue(const TMotionCmdPar& definition) const {
  // Units given by a drive parameter's scale are not applied in the table.
  if (definition.UnitUPID < 0) return 0;
  const TDeviceUnit plain;
  const TDeviceUnit* unit = unit_service_ ? unit_service_->GetUnit(definition.UnitUPID) : nullptr;
  try {
    // Default texts are read in SI units, whatever unit system the display uses. Without a unit
    // service or a matching unit, a default unit does the conversion.
    return (unit ? *unit : plain).TextToRaw(definition.DefaultText, usSI);
  } catch (const Exception&) {
    return 0;  // a default that is no number
  }
}

// Advances the start as far as the other services allow. A plain return leaves the status
// unchanged, so a later call can go on from there. Once the first upload is under way, calls only
// report busy until TransferDone or TransferFailed sets the status to started.
void TCommandTableService::StartStep(bool& busy) {
  if (transfer_state_ == tsUpload) {
    busy = true;  // the start-up upload ends the start
    return;
  }
  // The questions about availability below rely on the module service, so it must have started
  // first.
  if (module_service_->GetServiceStatus() != ssStarted) return;
  if (!module_service_->IsServiceAvailable(Name()) ||
      (DeviceOnline() && !status_service_->PartInstalled(0))) {
    transfer_state_ = tsIdle;
    SetServiceStatus(ssNotAvailable);
    model_item_->SetState(msVisible, false);
    return;
  }
  // A user who may neither read nor write the table gets no service and no item in the tree.
  if (!CanRead() && !CanWrite()) {
    SetServiceStatus(ssNotAvailable);
    model_item_->SetState(msVisible, false);
    return;
  }
  for (const TDeviceService* needed : std::initializer_list<const TDeviceService*>{
           unit_service_, status_service_, variable_service_, control_panel_service_,
           parameter_service_}) {
    if (needed->GetServiceStatus() != ssStarted) return;
  }
  // The catalogue is set before the entries are made and before an upload is requested, because
  // the import looks up its commands through the table.
  table_.SetCatalogue(&control_panel_service_->Catalogue());
  transfer_state_ = tsIdle;
  table_.MakeEntries(GetEntryCount());
  // Online, the status stays unchanged until the upload ends. Offline there is nothing to read, so
  // the service is started at once with the entries just made.
  if (DeviceOnline()) {
    busy = true;
    transfer_state_ = tsUpload;
    signal_.SetSignal(true);
  } else {
    SetServiceStatus(ssStarted);
  }
  // Guards against registering the interface twice if the start runs again.
  if (!interface_registered_) {
    module_service_->DataInterfaces().RegisterDataInterface(*data_interface_);
    interface_registered_ = true;
  }
}

void TCommandTableService::ShutDown(bool&) {
  // Does nothing unless the service had started, so the tree item is removed only then.
  if (GetServiceStatus() != ssStarted) return;
  Device().ModelItem().RemoveChild(*model_item_);
  SetServiceStatus(ssStopped);
}

void TCommandTableService::Kill() { SetServiceStatus(ssStopped); }

void TCommandTableService::ConnectionRecovered() {
  provider_.BeginUpdate();
  // Only marks the table; no transfer is started here.
  table_.Modified = true;
  provider_.EndOfUpdate();
}

// ---- transfers ----

void TCommandTableService::RequestUpload(bool debug_mode, TReport report) {
  if (!IsIdle()) return;
  // StartScript hands this flag to the script, so it must be set before the signal wakes the task.
  // The same holds for the state, which Step reads when it wakes.
  DebugMode = debug_mode;
  transfer_report_ = std::move(report);
  transfer_state_ = tsUpload;
  signal_.SetSignal(true);
}

void TCommandTableService::RequestDownload(bool debug_mode, TDownloadDone on_done,
                                           TReport report) {
  // Checked before anything is stored, so a refused request cannot overwrite the callbacks of the
  // running transfer.
  if (!IsIdle()) {
    if (on_done) on_done("another transfer of the command table is running");
    return;
  }
  if (Device().DeviceType() == dtConnectionLost) {
    // Without the drive the writer would wait for each of its requests to time out.
    const std::string error = "The command table was not written: the connection to " +
                              Device().DescriptiveName() + " is lost.";
    // With only an on_done, its owner tells the user and no message is shown here. With a report,
    // both hear the error; with neither, it goes to a message box.
    if (report || !on_done) Tell(error, report);
    if (on_done) on_done(error);
    return;
  }
  DebugMode = debug_mode;
  on_download_done_ = std::move(on_done);
  transfer_report_ = std::move(report);
  transfer_state_ = tsDownload;
  signal_.SetSignal(true);
}

void TCommandTableService::RequestDownloadWhenIdle(bool debug_mode, TDownloadDone on_done) {
  if (IsIdle()) {
    RequestDownload(debug_mode, std::move(on_done));
    return;
  }
  // The request waits in these members until EndTransfer takes it out. It carries no report, so
  // its failure is told through on_done if there is one.
  queued_download_ = true;
  queued_debug_mode_ = debug_mode;
  queued_on_done_ = std::move(on_done);
}

// One pass of the task: starts the requested transfer, if any, and sleeps until the next signal.
// The script ends later through OnFinished, not here.
void TCommandTableService::Step() {
  // Cleared at the top, not after the work: if the script fails to start, EndTransfer may request
  // a queued download right here, and its signal must still be set when WaitFor is reached.
  signal_.SetSignal(false);
  const TTransferState state = transfer_state_;
  if (state == tsUpload || state == tsDownload) {
    // Opened outside the try block, so the group is open on every path to EndTransfer, which
    // closes it.
    provider_.BeginUpdate();
    try {
      if (state == tsUpload) {
        // The order of the arguments is the order in which the script receives them; it must stay
        // in step with the reader script.
        StartScript(kReaderScript, {Integer(module_service_->CmdTabEntryCount()),
                                    Integer(module_service_->CmdTabStartAddr()),
                                    String(Device().Name()), String(kTypeName),
                                    Integer(kVersion)});
      } else {
        const TRef<TSLDictionary> info = MakeRef<TSLDictionary>();
        info->SetString("Type", kTypeName);
        info->SetInteger("Version", kVersion);
        const TRef<TSLDictionary> data = MakeRef<TSLDictionary>();
        // The table is packed when the step runs, not when the download was requested, so edits
        // made in between are included.
        BuildDataDict(*data);
        const TRef<TSLDictionary> table = MakeRef<TSLDictionary>();
        table->AddObject("InfoDict", info.Get());
        table->AddObject("DataDict", data.Get());
        StartScript(kWriterScript, {Integer(module_service_->CmdTabEraseMode()),
                                    Integer(module_service_->CmdTabEntryCount()),
                                    Integer(module_service_->CmdTabStartAddr()),
                                    String(Device().Name()), table});
      }
    } catch (const std::exception& e) {
      // A script that cannot be loaded or started ends the transfer as one that failed.
      TransferFailed(e.what());
    }
  }
  task_.WaitFor(signal_, KxInfinite);
}

void TCommandTableService::StartScript(const char* path,
                                       const std::vector<TRef<TSLObject>>& arguments) {
  // Created on the first transfer and then reused, with Reset clearing it for the next run.
  if (!script_) script_ = CurrentStorageManager().CreateScriptTask();
  // Detached before Reset, so that nothing the reset does can be taken for the end of a transfer.
  script_->OnFinished = nullptr;
  script_->Reset();
  script_->SetDebugMode(DebugMode);
  script_->LoadScript(path);
  for (const TRef<TSLObject>& argument : arguments) script_->PushParameter(argument.Get());
  // Attached after loading and just before Start, so a script that finishes quickly is still
  // noticed. An exception on the way here reaches Step, which ends the transfer as failed.
  script_->OnFinished = [this](TScriptTaskInterface&) { TransferDone(); };
  script_->Start();
}

void TCommandTableService::TransferDone() {
  if (script_->Failed()) {
    TransferFailed(script_->FailureMessage());  // as the script said it
    return;
  }
  // Remembered before the state returns to idle, since the rest depends on which transfer ended.
  const TTransferState state = transfer_state_;
  transfer_state_ = tsIdle;
  if (state == tsUpload) {
    // An error while taking over the result is told to the user but does not stop the steps below,
    // so a start-up upload still completes the start.
    try {
      TakeUpload();
    } catch (const std::exception& e) {
      Tell(std::string(e.what()) + kAborted, transfer_report_);
    }
    if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
    // Any upload that ran to its end empties the clipboard flag, even if its result was not taken
    // over.
    table_.ClipboardFilled = false;
  } else {
    CallDownloadDone("");
    // The drive has taken the table, so it no longer counts as modified.
    table_.Modified = false;
  }
  EndTransfer();
}

void TCommandTableService::TakeUpload() {
  // A result that is no dictionary, has no InfoDict or names another type is ignored without a
  // message, and the table and its Modified flag stay as they are.
  const TRef<TSLObject> result = script_->PopResult();
  const auto* stored = dynamic_cast<const TSLDictionary*>(result.Get());
  if (!stored || !stored->NameExists("InfoDict")) return;
  const auto& info = As<TSLDictionary>(stored->GetObjWithName("InfoDict"));
  if (!info.NameExists("Type") || info.GetString("Type") != kTypeName) return;
  const int64_t version = info.GetInteger("Version");
  if (version != kVersion) {
    // The PC copy stays as it was, with its edits still to be downloaded.
    AskMessageDlg("There is a Command Table Object on the Controller. But Object Version is not "
                  "compatible!\r\rVersion on the controller: " +
                      std::to_string(version) + "\rExpected Version : 1 (or older)",
                  mtError, mbOK);
    return;
  }
  ImportDataDict(As<TSLDictionary>(stored->GetObjWithName("DataDict")));
  // Reached only when the import did not throw; otherwise the flag keeps its value.
  table_.Modified = false;
}

void TCommandTableService::TransferFailed(const std::string& error) {
  // A requester that hears the outcome (a configuration's load, among its items) tells it.
  const bool told = !transfer_report_ && transfer_state_ == tsDownload && on_download_done_;
  // The callback runs while the state is still tsDownload. If it calls RequestDownloadWhenIdle,
  // the request is queued and EndTransfer starts it below.
  if (transfer_state_ == tsDownload) CallDownloadDone(error);
  transfer_state_ = tsIdle;
  // A start-up upload that failed still lets the device's start go on, with the table empty.
  if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
  if (!told) Tell(error + kAborted, transfer_report_);
  EndTransfer();
}

void TCommandTableService::Tell(const std::string& text, const TReport& report) {
  if (report) {
    report(text);
  } else {
    PostShowMessage(text);
  }
}

// Must be called with transfer_state_ already idle, or RequestDownload would refuse the queued
// download.
void TCommandTableService::EndTransfer() {
  // Cleared before the queued download starts, so that one cannot report to the window of the
  // transfer just ended.
  transfer_report_ = nullptr;
  provider_.EndOfUpdate();
  if (queued_download_) {
    // Taken out of the queue first, so the download is started once only.
    queued_download_ = false;
    RequestDownload(queued_debug_mode_, std::move(queued_on_done_));
    queued_on_done_ = nullptr;
  }
}

void TCommandTableService::CallDownloadDone(const std::string& error) {
  // Moved to a local and cleared before the call, so it runs once and a callback that requests
  // another download does not have its new on_done wiped afterwards.
  TDownloadDone done = std::move(on_download_done_);
  on_download_done_ = nullptr;
  if (done) done(error);
}

// ---- editing ----

void TCommandTableService::SetEntry(int32_t number, const std::string& name,
                                    int32_t next_seq_cmd_id,
                                    const std::vector<TMotionCmdParValue>& values,
                                    const TMotionCmd* command) {
  provider_.BeginUpdate();
  table_.SetEntry(number, name, next_seq_cmd_id, values, command);
  provider_.EndOfUpdate();
}

void TCommandTableService::SetEntryByIDs(int32_t number, const std::string& name,
                                         int32_t next_seq_cmd_id,
                                         const std::vector<TMotionCmdParValue>& values,
                                         int32_t master_id, int32_t sub_id) {
  provider_.BeginUpdate();
  table_.SetEntryByIDs(number, name, next_seq_cmd_id, values, master_id, sub_id);
  provider_.EndOfUpdate();
}

const TMotionCmd* TCommandTableService::GetEntryCommand(
    const TCommandTableEntry& entry, std::vector<TMotionCmdParValue>& values) const {
  // Starts from the command's defaults and overlays the entry's values by position. If the command
  // has five parameters and the entry three values, the last two keep their defaults; surplus
  // entry values are dropped.
  ResetParameterValues(entry.MotionCmd, values);
  for (size_t i = 0; i < values.size() && i < entry.ParValues.size(); ++i) {
    values[i].Value = entry.ParValues[i].Value;
  }
  return entry.MotionCmd;
}

const TMotionCmd* TCommandTableService::GetNewEntryDefaults(
    std::vector<TMotionCmdParValue>& values) const {
  const TMotionCmd* command = FindMotionCmd(1, 0);
  ResetParameterValues(command, values);
  return command;
}

void TCommandTableService::ResetParameterValues(const TMotionCmd* command,
                                                std::vector<TMotionCmdParValue>& values) const {
  values = table_.DefaultValues(command);
}

void TCommandTableService::DeleteEntry(int32_t number) {
  provider_.BeginUpdate();
  table_.DeleteEntry(number);
  provider_.EndOfUpdate();
}

void TCommandTableService::DeleteTable(TReport report) {
  if (!IsIdle()) return;
  // The PC copy is emptied before the question is asked. Answering no leaves the drive's table
  // alone but does not bring the entries back.
  provider_.BeginUpdate();
  table_.DeleteTable();
  provider_.EndOfUpdate();
  if (DeviceOnline() &&
      AskMessageDlg(LanguageText("DeleteTableOnRuvQuery"), mtConfirmation, mbYes | mbNo) ==
          mrYes) {
    // No on_done is given, so a failure goes to report or, without one, to a message box.
    RequestDownload(false, nullptr, std::move(report));
  }
}

// Leaves its update group open on purpose, so marking and the operation that follows count as one
// change. Each call must be followed by exactly one of DeleteMarked, CopyMarked or CutMarked,
// which close the group without opening one.
void TCommandTableService::ClearMarks() {
  provider_.BeginUpdate();
  table_.ClearMarks();
}

void TCommandTableService::DeleteMarked() {
  table_.DeleteMarked();
  provider_.EndOfUpdate();
}

void TCommandTableService::CopyMarked() {
  table_.CopyMarked();
  provider_.EndOfUpdate();
}

void TCommandTableService::CutMarked() {
  table_.CutMarked();
  provider_.EndOfUpdate();
}

void TCommandTableService::ClearClipboard() {
  provider_.BeginUpdate();
  table_.ClearClipboard();
  provider_.EndOfUpdate();
}

void TCommandTableService::Paste(int32_t target) {
  provider_.BeginUpdate();
  const bool pasted = table_.Paste(target);
  // Closed before the message, so the group is not held open while the user reads it.
  provider_.EndOfUpdate();
  if (!pasted) {
    AskMessageDlg("The information cannot be pasted! (table size limit)", mtError, mbOK);
  }
}

// ---- export and storage ----

void TCommandTableService::ExportText(const std::string& file_name) const {
  // Opened for appending, so existing contents stay and repeated exports add up. Binary mode keeps
  // the line ends as GetTextBlock wrote them.
  std::ofstream file(file_name, std::ios::binary | std::ios::app);
  if (!file) throw Exception("Cannot open file " + file_name);
  for (int32_t number = 1; number <= table_.GetEntryCount(); ++number) {
    const TCommandTableEntry& entry = table_.Entry(number);
    if (entry.EntryDefined) file << entry.GetTextBlock(number);
  }
  // Flushing brings out write errors still hidden in the buffer. Text already written stays in the
  // file when this throws.
  if (!file.flush()) throw Exception("Cannot write file " + file_name);
}

bool TCommandTableService::ConfirmExport() const {
  // Asks only when an online drive may hold something other than the PC copy. A yes merely lets
  // the export go on; no download is started here.
  if (!DeviceOnline() || !Modified()) return true;
  return AskMessageDlg(LanguageText("DownloadModifiedTableBeforeExport"), mtWarning,
                       mbYes | mbAbort) == mrYes;
}

void TCommandTableService::BuildDataDict(TSLDictionary& dictionary) const {
  // Without a manager, a template is made just for this call.
  TCommandTableArray::Write(table_.Entries(),
                            CommandTableManager ? CommandTableManager->EntryTemplate()
                                                : *TCommandTableArray::MakeEntryTemplate(),
                            dictionary);
}

// Shared by the upload and the loading of a configuration. It leaves Modified to its callers,
// since only they know whether the drive holds the same table.
void TCommandTableService::ImportDataDict(const TSLDictionary& dictionary) {
  provider_.BeginUpdate();
  try {
    TCommandTableArray::Read(
        dictionary, table_.Entries(),
        [this](int32_t master_id, int32_t sub_id) { return FindMotionCmd(master_id, sub_id); },
        [](const std::string& message) { AskMessageDlg(message, mtError, mbOK); });
  } catch (...) {
    // The group must be closed on this path too, or the provider would stay in the update for
    // good.
    provider_.EndOfUpdate();
    throw;
  }
  provider_.EndOfUpdate();
}

void TCommandTableService::LoadFromConfiguration(const TSLDictionary& dictionary) {
  ImportDataDict(dictionary);
  // The loaded table is not on the drive yet. If the import throws, neither this flag nor the
  // current entry changes.
  table_.Modified = true;
  CurrentEntry = 1;
}

}  // namespace tav
