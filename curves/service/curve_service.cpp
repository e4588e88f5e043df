/*
 * Runs the curve transfers between PC and drive as a small state machine and keeps the two curve
 * lists. StartStep, StartUpload and StartDownload set transfer_state_ and raise signal_;
 * TransferTask then wakes, and Upload or Download starts the one script task they share. The
 * script's OnFinished leads through TransferDone to UploadDone or DownloadDone, which settle the
 * lists, return the state to idle and close the provider's update. CheckConnection can end a
 * running script early, and that end takes the same path. FindServices must have succeeded before
 * StartStep, which uses the peer services without testing them.
 */
#include "curves/service/curve_service.h"

#include <algorithm>
#include <exception>

#include "curves/data/curve.h"
#include "curves/forms/obj_cnt_manager.h"
#include "curves/service/curve_data_interface.h"
#include "curves/service/curve_download.h"
#include "data/modules/module_service.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/status/status_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/show_message.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
const char kReaderScript[] = "archive://Archives\\CurveCreator\\CurveReader.sct";
const char kWriterScript[] = "archive://Archives\\CurveCreator\\CurveWriter.sct";
constexpr int32_t kUserLevel = 3;

// Matches by address, not by ID, because IDs may repeat within a list.
template <class TList>
auto FindCurve(TList& list, const TCurve& curve) {
  return std::find_if(list.begin(), list.end(),
                      [&curve](const std::unique_ptr<TCurve>& held) { return held.get() == &curve; });
}
}  // namespace

TCurveService::TCurveService(TDevice& device, TSLNamedCollection& config)
    : TPeerStartedService(device, config),
      model_item_(new TModelItem(device.Manager().Model(), this)),
      data_interface_(std::make_unique<TCurveDataInterface>(*this)),
      task_("CurveService.Create") {
  SetReadLevel(kUserLevel);
  SetWriteLevel(kUserLevel);
  model_item_->SetCaption(Caption());
  // Without a "Visible" entry in the configuration the item starts hidden.
  model_item_->SetState(msVisible, config.Exists("Visible") && config.GetBoolean("Visible"));
  model_item_->SetImageIndex(kImageIndex);
  if (ObjCntManager) model_item_->SetViewFactory(&ObjCntManager->CurveListViews());
  device.ModelItem().AddChild(*model_item_);
  data_interface_->ImageIndex = kImageIndex;
  provider_.OnUpdate = [](TServiceProvider&) {};
  // The step is set before the task starts, and the task starts last, when the members it uses are
  // ready.
  task_.OnExecute = [this](TKxTask&) { TransferTask(); };
  task_.Start();
}

TCurveService::~TCurveService() {
  // The task stops first so that no new transfer begins while the members go away.
  task_.Stop();
  if (script_) {
    // Cleared before the abort: otherwise the script's end could call TransferDone on a service
    // that is being destroyed.
    script_->OnFinished = nullptr;
    script_->Abort();
  }
  edit_curves_.clear();
  download_curves_.clear();
  model_item_->Release();
}

bool TCurveService::DeviceOnline() const {
  return status_service_ && status_service_->DeviceOnline();
}

const TSLDictionary* TCurveService::CurveMemoryInfo() const {
  return module_service_ ? module_service_->CurveSettings() : nullptr;
}

// Looks up the three peers and stops at the first one missing. The status client connects only
// once all are found, so a failed search leaves no connection behind.
bool TCurveService::FindServices() {
  module_service_ = FindPeer<TModuleService>("ModuleService");
  if (!module_service_) {
    DebugError("couldn't start data service: module service does not exist");
    return false;
  }
  unit_service_ = FindPeer<TUnitService>("UnitService");
  if (!unit_service_) {
    DebugError("couldn't start data service: unit service does not exist");
    return false;
  }
  status_service_ = FindPeer<TStatusService>("StatusService");
  if (!status_service_) {
    DebugError("couldn't start data service: status service does not exist");
    return false;
  }
  status_client_.OnUpdate = [this](TServiceClient&) { CheckConnection(); };
  status_client_.Connect(status_service_->Provider());
  return true;
}

// Brings the service up in stages. It returns with the status unchanged while a peer has not
// started, so it must be able to run more than once. An online drive makes it wait for a first
// upload, whose end sets the status in UploadDone; an offline one starts at once.
void TCurveService::StartStep(bool& busy) {
  if (transfer_state_ == tsUpload) {
    busy = true;  // the first upload's end starts the service
    return;
  }
  if (module_service_->GetServiceStatus() != ssStarted) return;
  // The installed part is asked for only when the device is online; offline, the module service
  // alone decides.
  const bool unavailable = !module_service_->IsServiceAvailable(Name(), true) ||
                           (DeviceOnline() && !status_service_->PartInstalled(0));
  if (unavailable || (!CanRead() && !CanWrite())) {
    if (unavailable) transfer_state_ = tsIdle;
    SetServiceStatus(ssNotAvailable);
    model_item_->SetState(msVisible, false);
    return;
  }
  if (unit_service_->GetServiceStatus() != ssStarted ||
      status_service_->GetServiceStatus() != ssStarted) {
    return;
  }
  // The flag keeps a repeated step from registering the interface twice.
  if (!interface_registered_) {
    module_service_->DataInterfaces().RegisterDataInterface(*data_interface_);
    interface_registered_ = true;
  }
  if (DeviceOnline()) {
    busy = true;
    transfer_state_ = tsUpload;
    // Wakes TransferTask, which finds tsUpload and runs the reader.
    signal_.SetSignal(true);
  } else {
    SetServiceStatus(ssStarted);
  }
}

// Only a started service has its tree item and status connection taken down here; in another state
// just the status changes.
void TCurveService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) {
    SetServiceStatus(ssStopped);
    return;
  }
  Device().ModelItem().RemoveChild(*model_item_);
  status_client_.Disconnect();
  task_.OnExecute = nullptr;
  SetServiceStatus(ssStopped);
}

void TCurveService::Kill() { SetServiceStatus(ssStopped); }

// Only records the request and wakes the task; the script starts later, from TransferTask.
void TCurveService::StartUpload(bool debug_mode) {
  if (!IsIdle()) return;
  debug_mode_ = debug_mode;
  transfer_state_ = tsUpload;
  signal_.SetSignal(true);
}

void TCurveService::StartDownload(bool debug_mode, TDownloadDone on_done) {
  if (!IsIdle()) {
    // The refused requester is called directly and its callback is not stored, so the callback of
    // the download already running stays in place.
    download_error_ = "another curve transfer is running";
    if (on_done) on_done(*this);
    return;
  }
  debug_mode_ = debug_mode;
  on_download_done_ = std::move(on_done);
  transfer_state_ = tsDownload;
  signal_.SetSignal(true);
}

TCurve* TCurveService::GetHelpCurve(int32_t index) const {
  return index >= 0 && index < GetHelpCurveCount() ? edit_curves_[index].get() : nullptr;
}

TCurve* TCurveService::GetDownloadCurve(int32_t index) const {
  return index >= 0 && index < GetDownloadCurveCount() ? download_curves_[index].get() : nullptr;
}

void TCurveService::InsertEditCurve(std::unique_ptr<TCurve> curve, int32_t index) {
  // Set at each insertion, since the curve may have been made elsewhere without the service's
  // units.
  curve->SetUnitService(unit_service_);
  // An index of -1 becomes 0, and one past the end becomes the count, which appends.
  index = std::clamp(index, 0, GetHelpCurveCount());
  edit_curves_.insert(edit_curves_.begin() + index, std::move(curve));
}

void TCurveService::InsertDownloadCurve(std::unique_ptr<TCurve> curve, int32_t index) {
  curve->SetUnitService(unit_service_);
  index = std::clamp(index, 0, GetDownloadCurveCount());
  download_curves_.insert(download_curves_.begin() + index, std::move(curve));
}

void TCurveService::MoveEditCurve(const TCurve& curve, int32_t new_index) {
  const auto found = FindCurve(edit_curves_, curve);
  if (found == edit_curves_.end()) return;
  // The pointer is taken out before its slot is erased, so the curve survives and the caller's
  // reference stays valid. With A B C D, moving A to 2 first leaves B C D and then gives B C A D.
  std::unique_ptr<TCurve> moved = std::move(*found);
  edit_curves_.erase(found);
  InsertEditCurve(std::move(moved), new_index);
}

void TCurveService::DeleteEditCurve(const TCurve& curve) {
  const auto found = FindCurve(edit_curves_, curve);
  if (found != edit_curves_.end()) edit_curves_.erase(found);
}

void TCurveService::DeleteDownloadCurve(const TCurve& curve) {
  const auto found = FindCurve(download_curves_, curve);
  if (found == download_curves_.end()) return;
  // The drive still holds such a curve, so its entry stays, marked, until DownloadDone removes it
  // after a successful download.
  if (curve.GetDownloaded() && DeviceOnline()) {
    (*found)->SetDeleted(true);
  } else {
    download_curves_.erase(found);
  }
}

std::unique_ptr<TCurve> TCurveService::TakeDownloadCurve(const TCurve& curve) {
  const auto found = FindCurve(download_curves_, curve);
  if (found == download_curves_.end()) return nullptr;
  std::unique_ptr<TCurve> taken = std::move(*found);
  download_curves_.erase(found);
  return taken;
}

void TCurveService::ConnectionRecovered() {
  provider_.BeginUpdate();
  // With the downloaded mark gone, DeleteDownloadCurve frees a curve at once instead of marking
  // it.
  for (const std::unique_ptr<TCurve>& curve : download_curves_) curve->SetDownloaded(false);
  provider_.EndOfUpdate();
}

bool TCurveService::AllCurvesDownloaded() const {
  // An empty list gives true.
  return std::all_of(download_curves_.begin(), download_curves_.end(),
                     [](const std::unique_ptr<TCurve>& curve) {
                       return curve->GetDownloaded() && !curve->Changed() && !curve->Deleted();
                     });
}

bool TCurveService::CurveIDsUnique() const {
  // One slot more than the highest ID, so that an ID is its own index.
  std::vector<bool> used(TCurveDownload::kMaxCurveID + 1, false);
  for (const std::unique_ptr<TCurve>& curve : download_curves_) {
    const int64_t id = curve->GetID();
    // IDs such as 0 or 101 are not sent, so repeats among them do not count; the test also keeps
    // the index inside the vector.
    if (id < TCurveDownload::kMinCurveID || id > TCurveDownload::kMaxCurveID) continue;
    if (used[id]) return false;
    used[id] = true;
  }
  return true;
}

void TCurveService::AutoNumerate() {
  // Marked curves count towards the limit, so next_id cannot pass 100 for a curve that gets a
  // number.
  if (GetDownloadCurveCount() > TCurveDownload::kMaxCurveID) {
    AskMessageDlg("Auto Numeration failed! There are currently more than 100 curves in the list, "
                  "but there are only 100 different IDs available.",
                  mtError, mbOK);
    return;
  }
  if (AskMessageDlg("This command will distribute new ID numbers to your curves. Do you want to "
                    "continue?",
                    mtWarning, mbYesNo) != mrYes) {
    return;
  }
  provider_.BeginUpdate();
  int64_t next_id = TCurveDownload::kMinCurveID;
  for (const std::unique_ptr<TCurve>& curve : download_curves_) {
    // Marked curves keep their old ID and use up no number: for A, B marked, C, the result is A 1
    // and C 2.
    if (!curve->Deleted()) curve->SetID(next_id++);
  }
  provider_.EndOfUpdate();
}

void TCurveService::TransferTask() {
  // Lowered before the wait so that the signal of the step before does not let this one through. A
  // wake-up in the idle state, as at the end of a transfer, runs neither branch.
  signal_.SetSignal(false);
  task_.WaitFor(signal_, KxInfinite);
  if (transfer_state_ == tsUpload) {
    Upload();
  } else if (transfer_state_ == tsDownload) {
    Download();
  }
}

// The script task is created on first use and then reused by both directions; Reset comes before
// the new debug mode, script and parameters.
TScriptTaskInterface& TCurveService::PrepareScript(const char* path) {
  TStorageManager& storage = CurrentStorageManager();
  if (!script_) script_ = storage.CreateScriptTask();
  script_->Reset();
  script_->SetDebugMode(debug_mode_);
  script_->LoadScript(path);
  script_->OnFinished = [this](TScriptTaskInterface&) { TransferDone(); };
  // Forgets an abort of the transfer before, which TransferError would otherwise report for this
  // one.
  connection_lost_ = false;
  return *script_;
}

void TCurveService::Upload() {
  // The download list is replaced only once the reader has given the drive's curves.
  provider_.BeginUpdate();
  // This update and the provider's stay open while the script runs. UploadDone closes both on each
  // way out, including the catch below, so every call of Upload needs exactly one UploadDone.
  Device().Manager().Model().BeginUpdate();
  try {
    TScriptTaskInterface& script = PrepareScript(kReaderScript);
    script.PushParameter(MakeRef<TSLString>(Device().Name()).Get());
    script.PushParameter(const_cast<TSLDictionary*>(CurveMemoryInfo()));
    script.Start();
    // Checked right after the start because the connection may already be lost, with no further
    // status update to come.
    CheckConnection();
  } catch (const std::exception& e) {
    UploadDone(e.what());
  }
}

void TCurveService::Download() {
  try {
    std::vector<TCurve*> curves;
    for (const std::unique_ptr<TCurve>& curve : download_curves_) curves.push_back(curve.get());
    // Throws on a repeated ID or too little memory, before the script is touched.
    TCurveDownload download = PrepareCurveDownload(curves, CurveMemoryInfo());
    available_memory_ = download.AvailableMemory;
    TScriptTaskInterface& script = PrepareScript(kWriterScript);
    script.PushParameter(MakeRef<TSLString>(Device().Name()).Get());
    script.PushParameter(download.Curves.Get());
    script.PushParameter(const_cast<TSLDictionary*>(CurveMemoryInfo()));
    script.Start();
    // Opened only after the start, because the catch below does not close it; a refused download
    // must leave the provider's count alone. DownloadDone closes it.
    provider_.BeginUpdate();
    CheckConnection();
  } catch (const std::exception& e) {
    // A refused download sends nothing.
    available_memory_ = AvailableCurveMemory(CurveMemoryInfo());
    download_error_ = e.what();
    // A requester that hears the outcome (a configuration's load, among its items) tells it.
    if (!on_download_done_) PostShowMessage(e.what());
    // Idle before the callback, so that the requester may start another transfer from it.
    transfer_state_ = tsIdle;
    CallDownloadDone();
    signal_.SetSignal(true);
  }
}

void TCurveService::CheckConnection() {
  // Without the drive the script would wait for each of its requests to time out in turn; a
  // transfer started while the connection counts as lost ends at once.
  if (IsIdle() || !script_ || !script_->IsActive() ||
      Device().DeviceType() != dtConnectionLost) {
    return;
  }
  // Set before the abort, so that TransferDone finds it even if the script ends within the call.
  connection_lost_ = true;
  script_->Abort();
}

void TCurveService::ReportFailure(const char* transferred, const std::string& error,
                                  bool tell_user) const {
  if (tell_user) {
    PostShowMessage(error);
  } else {
    DebugError("CurveService: the curves of '" + Device().Name() + "' could not be " +
               transferred + ": " + error);
  }
}

std::string TCurveService::TransferError(const char* transferred) const {
  if (!connection_lost_) return script_->FailureMessage();  // as the script said it
  return std::string("The curves were not ") + transferred + ": the connection to " +
         Device().Name() + " is lost.";
}

void TCurveService::TransferDone() {
  // The state still tells which transfer ended; the called method resets it.
  if (transfer_state_ == tsUpload) {
    UploadDone("");
  } else if (transfer_state_ == tsDownload) {
    DownloadDone();
  }
}

std::unique_ptr<TCurve> TCurveService::OpenTransferred(const TSLDictionary& transferred) const {
  // The reader's values may be shared with other scripts (its "Downloaded" is the script
  // system's true), and the curve's marks change its values in place: the curve keeps a copy.
  const TRef<TSLDictionary> data = As<TSLDictionary>(transferred.GetObjWithName("Data")).Copy();
  auto curve = std::make_unique<TCurve>(
      Device().Manager().Model(), As<TSLDictionary>(transferred.GetObjWithName("Info")), *data);
  curve->SetDownloaded(true);
  curve->ClearChanged();
  return curve;
}

// Ends an upload on each path. An error passed in means the script never got going, and the result
// is then not touched; otherwise the script's own outcome decides. The list is replaced only when
// every curve could be opened.
void TCurveService::UploadDone(std::string error) {
  const bool starting = GetServiceStatus() == ssStarting;
  // Tested in this order because script_ may still be null when an error is passed in.
  const bool script_failed = error.empty() && script_->Failed();
  std::vector<std::unique_ptr<TCurve>> read;
  if (script_failed) error = TransferError("read");
  if (error.empty()) {
    // The drive's curves are all taken before the list changes, so a bad one loses nothing.
    try {
      // The reference is held while the curves are read from the array.
      const TRef<TSLObject> result = script_->PopResult();
      const TSLArray& curves = As<TSLArray>(result.Get());
      for (int32_t i = 0; i < curves.GetCount(); ++i) {
        read.push_back(OpenTransferred(As<TSLDictionary>(curves.GetObjAtIndex(i))));
      }
    } catch (const std::exception& e) {
      error = e.what();
    }
  }
  transfer_state_ = tsIdle;
  if (error.empty()) {
    FreeDownloadList();
    for (std::unique_ptr<TCurve>& curve : read) {
      InsertDownloadCurve(std::move(curve), GetDownloadCurveCount());
    }
    if (starting) SetServiceStatus(ssStarted);
  } else {
    if (starting) {
      // A first upload that fails puts the service into the error state instead of leaving it
      // starting.
      SetServiceStatus(ssError);
      model_item_->SetState(msVisible, false);
    }
    // The list stays, but what the drive holds is not known: no curve counts as downloaded.
    for (const std::unique_ptr<TCurve>& curve : download_curves_) curve->SetDownloaded(false);
    // The user hears why an upload asked for did not start, or was given up for the lost
    // connection; what its script met on the way is the debug log's, as at the start.
    ReportFailure("read", error, !starting && (!script_failed || connection_lost_));
  }
  signal_.SetSignal(true);
  // Closed in the reverse of the order in which Upload opened them.
  Device().Manager().Model().EndUpdate();
  provider_.EndOfUpdate();
}

void TCurveService::DownloadDone() {
  download_error_.clear();
  if (script_->Failed()) {
    download_error_ = TransferError("written");
    // A requester with a callback reads DownloadError itself, so no message box is shown for it.
    ReportFailure("written", download_error_, connection_lost_ && !on_download_done_);
  } else {
    // The drive now holds the download list: a marked curve left it, every other one counts as
    // downloaded, those of IDs outside 1..100, which were not sent, too.
    for (const std::unique_ptr<TCurve>& curve : download_curves_) {
      curve->SetDownloaded(!curve->Deleted());
      if (!curve->Deleted()) curve->ClearChanged();
    }
    // Runs backwards so that an erase does not shift the entries still to be looked at.
    for (int32_t i = GetDownloadCurveCount() - 1; i >= 0; --i) {
      if (download_curves_[i]->Deleted()) download_curves_.erase(download_curves_.begin() + i);
    }
  }
  transfer_state_ = tsIdle;
  signal_.SetSignal(true);
  CallDownloadDone();
  provider_.EndOfUpdate();
}

void TCurveService::CallDownloadDone() {
  // The member is emptied before the call, so the callback runs once and may store a new one by
  // starting another download.
  if (on_download_done_) std::exchange(on_download_done_, nullptr)(*this);
}

void TCurveService::FreeDownloadList() {
  for (const std::unique_ptr<TCurve>& curve : download_curves_) curve->SetDownloaded(false);
  download_curves_.clear();
}

}  // namespace tav
