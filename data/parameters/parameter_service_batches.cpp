/*
 * Reads and writes parameter values in batches for the provider's current client. A Prepare call
 * opens a batch, which is then filled node by node and executed or discarded; batch_state_ holds
 * the kind that is open, so calls out of order throw. TransferNext sends one node at a time, and
 * the drive's answer comes back through TransferDone, which moves transfer_index_ on and calls
 * TransferNext again. Without a drive the nodes are settled in one pass instead. Reasons for nodes
 * that failed collect in failures_, and the end of a batch sets the state back to bsIdle.
 */
#include <string>
#include <typeinfo>
#include <vector>

#include "comm/server/vesk_result.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/language/language_text.h"
#include "device/status/status_service.h"
#include "device/vesk/vesk_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/message_dlg_handler.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "script/composites/sl_block.h"

namespace tav {

namespace {
constexpr int32_t kDeviceNameUPID = 1000;
constexpr uint8_t kUnknownUPID = 0xC0;
constexpr int32_t kMaxAttempts = 3;

bool HasDeviceValue(const TParameter& node) {
  return node.DeviceUPID() < TParameter::kNoDeviceValue;
}
}  // namespace

void TParameterService::CheckClient(const TServiceClient& client, const char* operation) const {
  if (provider_.CurrentClient() != &client) {
    throw Exception(Format("%s.%s: caller isn't the current client", ClassNameOf(typeid(*this)),
                           operation));
  }
}

void TParameterService::CheckState(TBatchState state, const char* operation) const {
  if (batch_state_ != state) {
    throw Exception(Format("%s.%s: not allowed in current state", ClassNameOf(typeid(*this)),
                           operation));
  }
}

void TParameterService::OpenBatch(TServiceClient& client, TBatchState state,
                                  const char* operation) {
  CheckClient(client, operation);
  CheckState(bsIdle, operation);
  if (state != bsSave) batch_.clear();
  batch_state_ = state;
}

void TParameterService::Execute(TServiceClient& client, TBatchState state,
                                const char* operation) {
  CheckClient(client, operation);
  CheckState(state, operation);
  transfer_index_ = 0;
  retry_count_ = 0;
  // Cleared here and not when the batch ends, so the reasons can still be read after the client
  // has been continued.
  failures_.clear();
  // Remembered so that TransferNext can tell a batch whose drive went offline on the way from one
  // that was offline from the start.
  batch_with_drive_ = HasDrive();
  TransferNext();
}

void TParameterService::Discard(TServiceClient& client, TBatchState state,
                                const char* operation) {
  CheckClient(client, operation);
  CheckState(state, operation);
  ClearBatch();
  batch_state_ = bsIdle;
}

void TParameterService::PrepareUpdate(TServiceClient& client) {
  OpenBatch(client, bsUpdate, "PrepareUpdate");
}

// A valid node is skipped while the connection stands, so a client that wants a fresh value has to
// call ParameterInvalidate first. The pending flag keeps a node from being queued twice.
void TParameterService::ParameterUpdate(TParameter& node, TServiceClient& client) {
  CheckClient(client, "ParameterUpdate");
  CheckState(bsUpdate, "ParameterUpdate");
  if (node.TestFlag(pfReadPending)) return;
  // Once the drive is gone a value held is no answer: the batch fails it instead.
  if (node.IsValid() && Device().DeviceType() != dtConnectionLost) return;
  node.SetFlag(pfReadPending);
  batch_.push_back(&node);
}

void TParameterService::ExecuteUpdate(TServiceClient& client) {
  Execute(client, bsUpdate, "ExecuteUpdate");
}

void TParameterService::DiscardUpdate(TServiceClient& client) {
  Discard(client, bsUpdate, "DiscardUpdate");
}

void TParameterService::PrepareModify(TServiceClient& client) {
  DebugInfo("PrepareModify");
  OpenBatch(client, bsModify, "PrepareModify");
}

void TParameterService::ParameterModify(TParameter& node, TServiceClient& client) {
  CheckClient(client, "ParameterModify");
  CheckState(bsModify, "ParameterModify");
  if (node.TestFlag(pfWritePending)) return;
  node.SetFlag(pfWritePending);
  batch_.push_back(&node);
}

void TParameterService::ExecuteModify(TServiceClient& client) {
  DebugInfo("ExecuteModify");
  Execute(client, bsModify, "ExecuteModify");
}

void TParameterService::DiscardModify(TServiceClient& client) {
  Discard(client, bsModify, "DiscardModify");
}

void TParameterService::PrepareSave(TServiceClient& client) {
  DebugInfo("PrepareSave");
  OpenBatch(client, bsSave, "PrepareSave");
}

void TParameterService::ExecuteSave(TServiceClient& client) {
  DebugInfo("ExecuteSave");
  CheckClient(client, "ExecuteSave");
  CheckState(bsSave, "ExecuteSave");
  // Nothing to send: the save ends at once, also on a batch list left from a given-up write.
  batch_state_ = bsIdle;
  ContinueClient();
}

void TParameterService::ParameterInvalidate(TParameter& node, TServiceClient& client) {
  CheckClient(client, "ParameterInvalidate");
  node.ClearFlag(pfValid);
}

// Carries the batch on from transfer_index_ until a node has been sent, the firmware has to stop
// first, or the batch ends. The device type is looked at anew on each call, because it can change
// between two answers.
void TParameterService::TransferNext() {
  switch (Device().DeviceType()) {
    case dtOnline:
      break;
    case dtConnectionLost:
      // Without the drive nothing can be read or written: values and flags stay as they were.
      DebugWarning("TParameterService: batch given up, the connection to the drive is lost");
      // The reasons are recorded first, since AbandonBatch empties the list that FailBatch walks.
      FailBatch("the connection to the drive is lost");
      AbandonBatch();
      return;
    default:  // offline and archive devices have no drive
      // A batch begun with the drive, which went offline meanwhile: its reads would give the
      // defaults, its writes would take values the drive never got.
      if (batch_with_drive_) {
        FailBatch("the drive was taken offline");
        AbandonBatch();
        return;
      }
      TransferOffline();
      return;
  }
  while (true) {
    // True means that the loop must not go on: either the firmware is being stopped and
    // StatusUpdate resumes, or the user declined and the batch has already ended.
    if (AskStopBeforeWrite()) return;
    if (batch_.empty()) {
      AbandonBatch();
      return;
    }
    if (transfer_index_ >= batch_.size()) {
      FinishBatch(true);
      return;
    }
    TParameter& node = *batch_[transfer_index_];
    if (HasDeviceValue(node)) {
      if (batch_state_ == bsUpdate && GetServiceStatus() == ssStarting) ShowProgress(node);
      // Once a node is on its way the loop ends here, and TransferDone takes over when the answer
      // arrives. A false return has already left its reason in failures_, so the batch goes on
      // with the next node.
      if (SendNode(node)) return;
      NodeTransferred(node);  // passed over
    }
    ++transfer_index_;
    retry_count_ = 0;
  }
}

bool TParameterService::SendNode(TParameter& node) {
  const TParameter::TDone done = [this](TVeskActor& actor) { TransferDone(actor); };
  const bool read = batch_state_ == bsUpdate;
  try {
    if (read ? node.ReadFromDevice(done) : node.WriteToDevice(done)) return true;
    failures_.push_back({node.UPID(), read ? "the drive gives no value for it"
                                           : "the drive takes no value for it"});
  } catch (const std::exception& error) {
    LogNodeError(node, error);
    failures_.push_back({node.UPID(), error.what()});
  }
  return false;
}

// Asks only for a write batch while the firmware runs, and only if the batch holds a writable node
// with a device value and without the auLive bit. It looks at the whole batch, not just at the
// nodes left to send.
bool TParameterService::AskStopBeforeWrite() {
  stop_requested_ = false;
  if (batch_state_ != bsModify || !status_service_ ||
      !status_service_->FirmwareRunning()) {
    return false;
  }
  // A node that sends no write is no reason to stop the firmware.
  for (const TParameter* node : batch_) {
    if (HasDeviceValue(*node) && node->IsWritable() && (node->AddrUsage() & auLive) == 0) {
      stop_requested_ = true;
    }
  }
  if (!stop_requested_) return false;
  const std::string text = InfoSysText("StopBeforeDownload");
  if (AskMessageDlg(text, mtWarning, mbYes | mbCancel) == mrYes) {
    // Connected before the stop is ordered, so that the status change it causes can reach
    // StatusUpdate.
    if (!status_client_.IsConnected()) status_client_.Connect(status_service_->Provider());
    status_service_->StopFirmware();
    return true;  // StatusUpdate takes the transfer up again
  }
  stop_requested_ = false;
  FailBatch("the firmware was left running");
  for (TParameter* node : batch_) {
    if (HasDeviceValue(*node)) node->ClearFlag(pfWritePending);
  }
  batch_.clear();
  batch_state_ = bsIdle;
  ContinueClient();
  return true;
}

void TParameterService::StatusUpdate() {
  // The status service's round may come before the firmware has stopped.
  if (!stop_requested_ || status_service_->FirmwareRunning()) return;
  // Reset and disconnected before the transfer goes on, so further status rounds do not start it a
  // second time.
  stop_requested_ = false;
  status_client_.Disconnect();
  TransferNext();
}

void TParameterService::TransferDone(TVeskActor& actor) {
  if (transfer_index_ >= batch_.size()) return;  // the batch ended meanwhile
  bool failed = false;
  // The node keeps its value: its client learns why, the drive's answer before what the node
  // made of it.
  std::string failure;
  const uint8_t result = actor.GetResult();
  // Outside the start-up a refused node is recorded and passed by; only the start-up tries again
  // or gives up.
  if (result != 0 && GetServiceStatus() != ssStarting) {
    failure = GetDeviceErrorText(result);
  } else if (result != 0) {
    if (result == kUnknownUPID) {
      const TParameter& node = *batch_[transfer_index_];
      const int answer =
          AskMessageDlg(Format("UPID = %04Xh does not exist!", node.DeviceUPID()), mtWarning,
                        mbAbort | mbIgnore);
      if (answer != mrIgnore) {
        FailStart(Format("UPID %d is not in the drive's tree", node.UPID()));
        return;
      }
    } else {
      failed = true;
    }
  }
  actor.Reset();  // back to its first record
  TParameter& node = *batch_[transfer_index_];
  try {
    if (batch_state_ == bsUpdate) {
      // Valid only by what this answer gives: a read that failed leaves no value behind.
      node.ClearFlag(pfValid);
      node.ReadDone(actor);
    } else {
      node.WriteDone(actor, 1);
    }
  } catch (const std::exception& error) {
    LogNodeError(node, error);
    if (failure.empty()) failure = error.what();
  }
  if (!failure.empty()) failures_.push_back({node.UPID(), failure});
  NodeTransferred(node);
  if (failed) {
    // With kMaxAttempts at 3, the first two failures raise the count to 1 and 2 and send the node
    // again; the third makes it 3 and ends the start.
    if (++retry_count_ >= kMaxAttempts) {
      retry_count_ = 0;
      FailStart(Format("UPID %d is not read: %s", node.UPID(), GetDeviceErrorText(result)));
      return;
    }
    // NodeTransferred has just cleared the flag, but the same node goes out again, because
    // transfer_index_ stays where it is.
    node.SetFlag(batch_state_ == bsUpdate ? pfReadPending : pfWritePending);
  } else {
    ++transfer_index_;
    retry_count_ = 0;
  }
  if (transfer_index_ >= batch_.size()) {
    FinishBatch(HasChange(pcValueChanged));
  } else {
    TransferNext();
  }
}

void TParameterService::NodeTransferred(TParameter& node) {
  node.ClearFlag(batch_state_ == bsUpdate ? pfReadPending : pfWritePending);
  if (node.TestFlag(pfChanged)) {
    AddChange(pcValueChanged);
    node.ClearFlag(pfChanged);
  }
}

// Runs through the batch in one go, as there is no answer to wait for. An exception is recorded
// against its own node, and the rest still get their turn.
void TParameterService::TransferOffline() {
  const TUnitSystem system = CurrentUnitSystem();
  for (TParameter* node : batch_) {
    if (!HasDeviceValue(*node)) continue;
    try {
      if (batch_state_ == bsUpdate) {
        node->SetDefault(system);
        if (node->UPID() == kDeviceNameUPID && node->IsStringType()) {
          Device().Manager().ChangeDeviceName(Device().Name(), node->GetStringValue());
        }
      } else if (batch_state_ == bsModify) {
        node->WriteDone(*actor_, 2);
      }
    } catch (const std::exception& error) {
      LogNodeError(*node, error);
      failures_.push_back({node->UPID(), error.what()});
    }
    if (batch_state_ != bsSave) NodeTransferred(*node);
  }
  transfer_index_ = batch_.size();
  FinishBatch(true);
}

// The batch keeps its state until notify runs, so no new batch can be opened while the scripts
// work. The list is emptied before that, which makes TransferDone ignore an answer that still
// comes in.
void TParameterService::FinishBatch(bool run_scripts) {
  ClearBatch();
  AddChange(pcValuesTransferred);
  const bool changed = HasChange(pcValueChanged);
  const auto notify = [this] {
    batch_state_ = bsIdle;
    provider_.NotifyCurrentClient(this);
  };
  if (!run_scripts) {
    notify();
    return;
  }
  try {
    RunParameterScripts(notify);
  } catch (const std::exception& error) {
    // The batch still ends, with the usual notice.
    DebugError(Format("%s: %s", ClassNameOf(typeid(*this)), error.what()));
    // With the queue and the handler gone, a script that finishes later finds nothing to run and
    // cannot notify the client twice.
    script_queue_.clear();
    script_done_ = nullptr;
    notify();
  }
  if (changed) {
    provider_.BeginUpdate();
    provider_.EndOfUpdate();
  }
}

void TParameterService::AbandonBatch() {
  // The client invalidated the nodes it queued: its windows show them unread.
  if (batch_state_ == bsUpdate) AddChange(pcValuesTransferred);
  ClearBatch();
  batch_state_ = bsIdle;
  ContinueClient();
}

// A pending flag left set would make ParameterUpdate or ParameterModify skip the node from then
// on, so both flags are cleared before the list that names the nodes.
void TParameterService::ClearBatch() {
  for (TParameter* node : batch_) node->ClearFlag(pfReadPending | pfWritePending);
  batch_.clear();
}

// A client that is not waiting is left alone, so a client has to be put in a wait before its batch
// is executed, as RereadStep does.
void TParameterService::ContinueClient() {
  TServiceClient* client = provider_.CurrentClient();
  if (client && provider_.State() == psClientWaiting) client->Continue();
}

void TParameterService::RunParameterScripts(TDoneHandler done) {
  UpdateVisibility();
  RunScriptQueue(std::move(done));
}

void TParameterService::LogNodeError(const TParameter& node, const std::exception& error) const {
  DebugError(Format("%s: parameter UPID %d: %s", ClassNameOf(typeid(*this)), node.UPID(),
                    error.what()));
}

void TParameterService::FailBatch(const std::string& reason) {
  // Those before the index were transferred, or failed with their own reason.
  for (size_t i = transfer_index_; i < batch_.size(); ++i) {
    TParameter& node = *batch_[i];
    if (!HasDeviceValue(node)) continue;
    failures_.push_back({node.UPID(), reason});
    // A read that failed leaves no value behind.
    if (batch_state_ == bsUpdate) node.ClearFlag(pfValid);
  }
}

// Builds one message from the failures in their order, merging neighbours with the same reason.
// With what as "read", UPIDs 5 and 6 failing for A and 7 for B give "UPIDs 5, 6 are not read: A;
// UPID 7 is not read: B". An empty list gives an empty text.
std::string TransferFailureText(const std::vector<TParameterService::TTransferFailure>& failures,
                                const char* what) {
  constexpr size_t kNamed = 10;  // a batch given up may hold thousands
  std::string text;
  size_t named = 0;
  // Each run of failures with one reason, as a batch given up gives them, is named once.
  for (size_t first = 0; first < failures.size();) {
    // The limit counts names over all runs: 12 failures for one reason followed by 3 others name
    // 10, add "and 2 more" to the first run and end with "; and 3 more".
    if (named == kNamed) {
      text += Format("; and %zu more", failures.size() - first);
      break;
    }
    size_t end = first + 1;
    while (end < failures.size() && failures[end].Reason == failures[first].Reason) ++end;
    std::string upids;
    size_t shown = first;
    for (; shown < end && named < kNamed; ++shown, ++named) {
      upids += (shown == first ? "" : ", ") + std::to_string(failures[shown].Upid);
    }
    if (shown < end) upids += Format(" and %zu more", end - shown);
    if (!text.empty()) text += "; ";
    text += Format(end - first == 1 ? "UPID %s is not %s: %s" : "UPIDs %s are not %s: %s", upids,
                   what, failures[first].Reason);
    first = end;
  }
  return text;
}

}  // namespace tav
