/*
 * Drives the ring reads and clock readings as a state machine on task_state_. Step performs the
 * action of the current state and then sleeps on signal_; the callbacks of the actor, the reader
 * script and the variable client move the state on and set the signal to wake it. An exception in
 * a step or a reply ends in Failed, which puts the machine back to idle. Clients see changes in
 * update brackets of provider_, so a bracket opened for a read or a clock reading has to be closed
 * on success and on failure alike.
 */
#include "drive/ring/ring_service.h"

#include <algorithm>
#include <exception>
#include <initializer_list>
#include <typeinfo>
#include <utility>

#include "comm/client/vesk_connection.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "comm/server/vesk_result.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/upid_markers.h"
#include "data/units/unit_service.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/config/data_interface.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/info/execute_control.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/module_service_base.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"

namespace tav {

namespace {
constexpr uint8_t kRingCommand = 0x04;
constexpr uint8_t kRingInfo = 0x01;
constexpr uint8_t kRingAddress = 0x02;
constexpr uint8_t kRingPointer = 0x03;
const char kReaderScript[] = "archive://Archives\\Messages\\MsgReader.sct";
const char kHoursVariable[] = "6080";
const char kMillisecondsVariable[] = "6081";
}  // namespace

TRingService::TRingService(TDevice& device, TSLNamedCollection& config, const TRingServiceIdentity& identity,
                           TApplicationViewFactory* views)
    : TPeerStartedService(device, config),
      ring_kind_(identity.Ring),
      model_item_(new TModelItem(device.Manager().Model(), this)),
      actor_(identity.ActorName),
      task_(identity.TaskName) {
  model_item_->SetCaption(Caption());
  model_item_->SetState(msVisible, config.Exists("Visible") && config.GetBoolean("Visible"));
  model_item_->SetImageIndex(identity.ImageIndex);
  model_item_->SetViewFactory(views);
  device.ModelItem().AddChild(*model_item_);
  // The flags gather until the provider's update procedure runs and start from zero afterwards, so
  // they must be set before the bracket closes.
  provider_.OnUpdate = [this](TServiceProvider&) { change_flags_ = 0; };
  variable_client_.OnRequest = [this](TServiceClient& client) { RequestControllerTime(client); };
  variable_client_.OnUpdate = [this](TServiceClient&) { ControllerTimeRead(); };
  actor_->OnDone = [this](TVeskActor&) { ActorDone(); };
  task_.SetPriority(static_cast<uint8_t>(identity.TaskPriority));
  task_.OnExecute = [this](TKxTask&) { Step(); };
  // Started last, once the handlers its steps depend on are in place.
  task_.Start();
}

TRingService::~TRingService() {
  // The task stops first so that no step runs on members being torn down. The reader loses its
  // callback before Abort, which could otherwise call into the dying service.
  task_.Stop();
  variable_client_.Disconnect();
  if (reader_) {
    reader_->OnFinished = nullptr;
    reader_->Abort();
  }
  model_item_->Release();
}

bool TRingService::DeviceOnline() const { return connection_ && connection_->IsOnline(); }

bool TRingService::FindServices() {
  parameter_service_ = FindPeer<TParameterService>("ParameterService");
  module_service_ = FindPeer<TModuleServiceBase>("ModuleService");
  unit_service_ = FindPeer<TUnitService>("UnitService");
  variable_service_ = FindPeer<TVariableService>("VariableService");
  connection_ = FindPeer<TVeskConnection>("VeskService");
  // Indexed by TRingPeer below, so the order here must match that enumeration or the wrong service
  // is reported missing.
  const bool found[] = {parameter_service_ != nullptr, module_service_ != nullptr,
                        unit_service_ != nullptr, variable_service_ != nullptr,
                        connection_ != nullptr};
  for (uint8_t peer = rpParameters; peer <= rpVesk; ++peer) {
    if (!found[peer]) {
      DebugError(MissingServiceText(static_cast<TRingPeer>(peer)));
      return false;
    }
  }
  return true;
}

// Returns early, to be tried again, until the module service and the other needed services have
// started. An online device then goes through 01h and 02h, and EvaluateReply or Failed sets the
// started status; an offline one starts at once without ring data, which leaves ReadRing without
// effect.
void TRingService::StartStep(bool& busy) {
  if (task_state_ == tsRingInfo || task_state_ == tsRingAddress) {
    busy = true;  // the answer to 02h starts the service
    return;
  }
  if (module_service_->GetServiceStatus() != ssStarted) return;
  if (!module_service_->IsServiceAvailable(Name())) {
    task_state_ = tsIdle;
    SetServiceStatus(ssNotAvailable);
    model_item_->SetState(msVisible, false);
    return;
  }
  auto* vesk_service = dynamic_cast<TDeviceService*>(connection_);
  for (const TDeviceService* needed : std::initializer_list<const TDeviceService*>{
           vesk_service, unit_service_, variable_service_}) {
    if (needed->GetServiceStatus() != ssStarted) return;
  }
  if (!command_) command_ = std::make_unique<TCustomPattern>(*connection_, kRingCommand);
  for (int32_t i = 0; i < module_service_->GetModuleCount(); ++i) {
    const TSLDictionary* module = module_service_->GetModuleDefinition(i);
    if (module && module->Exists("MessageSources")) {
      AddSources(As<TSLArray>(module->GetObjWithName("MessageSources")));
    }
  }
  // Registered once only, even if the service goes through its start again.
  if (!interface_registered_) {
    module_service_->DataInterfaces().RegisterDataInterface(DataInterface());
    interface_registered_ = true;
  }
  if (!variable_client_.IsConnected()) variable_client_.Connect(variable_service_->Provider());
  if (DeviceOnline()) {
    busy = true;
    task_state_ = tsRingInfo;
  } else {
    task_state_ = tsIdle;
    SetServiceStatus(ssStarted);
  }
  signal_.SetSignal(true);
}

void TRingService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) return;
  Device().ModelItem().RemoveChild(*model_item_);
  variable_client_.Disconnect();
  // Without its handler the task can no longer run Step after the service has stopped.
  task_.OnExecute = nullptr;
  SetServiceStatus(ssStopped);
}

void TRingService::Kill() { SetServiceStatus(ssStopped); }

// An offline device or a ring not yet known returns without calling report. A newer request
// replaces the report of an older one, and several requests made during one read lead to a single
// further read.
void TRingService::ReadRing(std::function<void(const std::string& text)> report) {
  if (!DeviceOnline() || !has_ring_) return;
  read_report_ = std::move(report);
  if (task_state_ == tsIdle) {
    task_state_ = tsRingPointer;
    signal_.SetSignal(true);
  } else {
    // No signal here: a step in a waiting state would send its request a second time. The idle
    // step picks the flag up.
    read_pending_ = true;
  }
}

void TRingService::ReadRingForExport(TExecuteControl& control) {
  export_read_failure_.clear();
  // The control is stored and waiting before the read begins, so that EndRead or Failed finds it
  // whenever the read ends.
  waiting_export_ = &control;
  control.Wait(this);
  ReadRing();
}

void TRingService::ClearRing() {
  if (task_state_ != tsIdle) return;
  provider_.BeginUpdate();
  ClearEntries();
  change_flags_ |= rcEntries;
  provider_.EndOfUpdate();
}

// The flag is no counter: a second begin does nothing and the first EndEntriesUpdate closes the
// bracket. That lets Failed call the end without knowing whether a read had opened it.
void TRingService::BeginEntriesUpdate() {
  if (group_open_) return;
  group_open_ = true;
  provider_.BeginUpdate();
}

void TRingService::EndEntriesUpdate() {
  if (!group_open_) return;
  group_open_ = false;
  provider_.EndOfUpdate();
}

void TRingService::ChangeEntries(const std::function<void()>& change) {
  BeginEntriesUpdate();
  try {
    change();
  } catch (...) {
    // Set before the bracket closes, as clients look at the flags when they are told of the
    // change.
    change_flags_ |= rcEntries;
    EndEntriesUpdate();
    throw;
  }
  change_flags_ |= rcEntries;
  EndEntriesUpdate();
}

void TRingService::Step() {
  // Reset before the work, so that a signal set during this step survives and ends the wait below.
  signal_.SetSignal(false);
  // States that wait for an answer sleep without limit; the callback that brings the answer wakes
  // them.
  int32_t wait = KxInfinite;
  try {
    switch (task_state_) {
      case tsRingInfo:
        SendRingRequest(kRingInfo);
        break;
      case tsRingAddress:
        SendRingRequest(kRingAddress);
        break;
      case tsRingPointer:
        // Held open over the whole read, from the first pointer request until EndRead or Failed,
        // so clients do not hear of the steps between.
        BeginEntriesUpdate();
        SendRingRequest(kRingPointer);
        break;
      case tsReader:
        StartReader();
        break;
      case tsPointerAfter:
        SendRingRequest(kRingPointer);
        break;
      case tsClock:
        // The flag is set before the bracket opens and tells ControllerTimeRead and Failed that
        // there is one to close.
        clock_group_open_ = true;
        provider_.BeginUpdate();
        variable_client_.Request();
        break;
      case tsClockRead:
        task_state_ = tsIdle;
        // The pause between two clock readings: with the default of 1000 ms the next one begins
        // about a second after this one ended.
        wait = times_.IdleWait;
        break;
      case tsIdle:
        // A pending ring read goes before the next clock reading.
        if (read_pending_) {
          read_pending_ = false;
          task_state_ = tsRingPointer;
          signal_.SetSignal(true);
        } else if (GetServiceStatus() == ssStarted && provider_.GetClientCount() > 0 &&
                   DeviceOnline()) {
          task_state_ = tsClock;
          signal_.SetSignal(true);
        } else {
          wait = times_.IdleWait;
          SetControllerTime("");
        }
        break;
    }
  } catch (const std::exception& e) {
    Failed(e.what());
  }
  task_.WaitFor(signal_, wait);
}

// The state is left as it is; it moves on in EvaluateReply, which uses it to tell which request
// the reply belongs to.
void TRingService::SendRingRequest(uint8_t sub_code) {
  actor_->Clear();
  command_->Put(*actor_, std::string(1, static_cast<char>(sub_code)));
  actor_->Execute();
}

void TRingService::StartReader() {
  TStorageManager& storage = CurrentStorageManager();
  // One script task is created on first need and reset for each later read.
  if (!reader_) reader_ = storage.CreateScriptTask();
  reader_->Reset();
  reader_->SetDebugMode(false);
  reader_->LoadScript(kReaderScript);
  const TRef<TSLDictionary> parameters = MakeRef<TSLDictionary>();
  parameters->SetString("DeviceName", Device().Name());
  // These values come from the replies before the read, so the script works on the same pointer
  // that SkipCount later measures from.
  parameters->SetInteger("BufferStartAddr", ring_.BufferStartAddr);
  parameters->SetInteger("BufferSize", ring_.BufferSize);
  parameters->SetInteger("NumberOfMsg", ring_.NumberOfMsg);
  parameters->SetInteger("MsgSize", ring_.MsgSize);
  parameters->SetInteger("PtrToNextMsg", ring_.PtrToNextMsg);
  reader_->PushParameter(parameters.Get());
  reader_->OnFinished = [this](TScriptTaskInterface&) { ReaderScriptDone(); };
  reader_->Start();
}

void TRingService::ReaderScriptDone() {
  if (reader_->Failed()) {
    Failed("the reader script failed: " + reader_->GetErrorText());
    signal_.SetSignal(true);
    return;
  }
  // A result that arrives after the read has been given up is dropped.
  if (task_state_ != tsReader) return;
  reader_result_ = nullptr;
  const TRef<TSLObject> result = reader_->PopResult();
  // Any other kind of result leaves reader_result_ null, and the read then ends with the old list
  // kept.
  if (auto* dictionary = dynamic_cast<TSLDictionary*>(result.Get())) reader_result_ = dictionary;
  task_state_ = tsPointerAfter;
  signal_.SetSignal(true);
}

void TRingService::ActorDone() {
  try {
    EvaluateReply();
  } catch (const std::exception& e) {
    Failed(e.what());
  }
  // Set after success and failure alike, so that Step goes on from whatever state the reply left.
  signal_.SetSignal(true);
}

void TRingService::EvaluateReply() {
  actor_->Reset();
  const uint8_t result = actor_->GetResult();
  if (result != 0) {
    throw Exception(GetDeviceErrorText(result));
  }
  const std::string data = command_->GetResponse(*actor_);
  const uint8_t width = connection_->GetAddressWidth();
  switch (task_state_) {
    case tsRingInfo:
      ring_.ReadReply(kRingInfo, data, ring_kind_, width, false);
      task_state_ = tsRingAddress;
      break;
    case tsRingAddress:
      ring_.ReadReply(kRingAddress, data, ring_kind_, width, false);
      has_ring_ = true;
      task_state_ = tsIdle;
      SetServiceStatus(ssStarted);
      break;
    case tsRingPointer:
      ring_.ReadReply(kRingPointer, data, ring_kind_, width, false);
      task_state_ = tsReader;
      break;
    case tsPointerAfter: {
      ring_.ReadReply(kRingPointer, data, ring_kind_, width, true);
      // Taken out of the member so that the entries are let go when this read ends.
      const TRef<TSLDictionary> entries = std::move(reader_result_);
      task_state_ = tsIdle;
      if (entries && entries->Exists("MsgArray")) {
        DecodeArray(As<TSLArray>(entries->GetObjWithName("MsgArray")), ring_.SkipCount());
      }
      EndRead();
      break;
    }
    default:
      task_state_ = tsIdle;
      break;
  }
}

void TRingService::EndRead() {
  // The window that asked for the read hears of this read alone.
  if (!read_pending_) read_report_ = nullptr;
  change_flags_ |= rcEntries;
  EndEntriesUpdate();
  // Cleared before Continue, so the control is continued once and may ask for a new read from
  // there.
  if (TExecuteControl* control = std::exchange(waiting_export_, nullptr)) control->Continue(this);
}

void TRingService::Failed(const std::string& what) {
  // The old state decides what failed, while the service is already idle for whatever the calls
  // below set off.
  const TTaskState state = std::exchange(task_state_, tsIdle);
  reader_result_ = nullptr;
  if (state == tsRingInfo || state == tsRingAddress) {
    // A drive without a ring still starts; its reads do nothing.
    DebugError(Format("%s: no ring on '%s': %s", ClassNameOf(typeid(*this)), Device().Name(),
                      what));
    // 01h may have filled this before 02h failed.
    ring_.RingInfoByte = 0;
    SetServiceStatus(ssStarted);
    return;
  }
  DebugError(Format("%s: reading the ring of '%s' failed: %s", ClassNameOf(typeid(*this)),
                    Device().Name(), what));
  change_flags_ |= rcEntries | rcControllerTime;
  controller_time_.clear();
  // Closes the bracket that Step opened for the clock; a ring read's own bracket is closed by
  // EndEntriesUpdate below.
  if (clock_group_open_) {
    clock_group_open_ = false;
    provider_.EndOfUpdate();
  }
  EndEntriesUpdate();
  // A failed clock reading leaves a waiting export to the ring read that follows it.
  if (state != tsRingPointer && state != tsReader && state != tsPointerAfter) return;
  const std::string failure =
      Format("The %s of %s could not be read: %s",
             ring_kind_ == rkErrors ? "error log" : "messages", Device().DescriptiveName(), what);
  // With another read pending the report stays stored, so that read can use it too.
  const std::function<void(const std::string&)> report =
      read_pending_ ? read_report_ : std::exchange(read_report_, nullptr);
  if (TExecuteControl* control = std::exchange(waiting_export_, nullptr)) {
    // The reason must be in place before the export goes on and asks for it.
    export_read_failure_ = failure;
    control->Continue(this);
  } else if (report) {
    // A read the user asked for ends with the reason, not with the old list alone.
    report(failure);
  } else {
    PostShowMessage(failure);
  }
}

void TRingService::RequestControllerTime(TServiceClient& client) {
  // Requests outside the clock step start no reading; the client is released at once.
  if (task_state_ != tsClock) {
    client.Release();
    return;
  }
  try {
    variable_service_->BeginUpdate();
    for (const char* key : {kHoursVariable, kMillisecondsVariable}) {
      if (TVarItem* item = variable_service_->FindVarItem(key)) item->RequestRead();
    }
    variable_service_->EndOfUpdate();
    task_state_ = tsClockRead;
  } catch (const std::exception& e) {
    Failed(e.what());
    signal_.SetSignal(true);
  }
  client.Release();
}

void TRingService::ControllerTimeRead() {
  // Updates of the variable service that no clock reading asked for are ignored.
  if (task_state_ != tsClockRead) return;
  const TVarItem* hours = variable_service_->FindVarItem(kHoursVariable);
  const TVarItem* milliseconds = variable_service_->FindVarItem(kMillisecondsVariable);
  std::string time;
  // A missing or invalid variable, or a text that is no number, gives an empty time instead of a
  // failure.
  if (hours && milliseconds && hours->IsValid() && milliseconds->IsValid()) {
    try {
      time = FormatControllerTime(StrToInt64(hours->GetRawText("DEC")),
                                  StrToInt64(milliseconds->GetRawText("DEC")));
    } catch (const std::exception&) {
      time.clear();
    }
  }
  controller_time_ = time;
  change_flags_ |= rcControllerTime;
  if (clock_group_open_) {
    clock_group_open_ = false;
    provider_.EndOfUpdate();
  }
  signal_.SetSignal(true);
}

// Sets no change flag and opens no bracket; the idle step uses it to drop a time that is no longer
// being read.
void TRingService::SetControllerTime(const std::string& time) {
  if (time == controller_time_) return;
  controller_time_ = time;
}

std::string TRingService::ExpandUpidRefs(const std::string& text) const {
  // The parameter wins over a variable of the same number. A property text "P-0-0001" with the
  // caption "Mode" becomes "p-0-0001 (Mode)"; only the property text is lowered.
  const auto name_of = [this](int32_t upid) -> std::string {
    if (const TParameter* parameter =
            parameter_service_ ? parameter_service_->GetParameter(upid) : nullptr) {
      std::string shown = parameter->GetPropertyText(2);
      std::transform(shown.begin(), shown.end(), shown.begin(), AsciiLower);
      return shown + " (" + parameter->Caption() + ")";
    }
    if (const TVarItem* item =
            variable_service_ ? variable_service_->FindVarItem(std::to_string(upid)) : nullptr) {
      return item->GetPropertyText(14) + " (" + item->Name() + ")";
    }
    return "";
  };
  int32_t bad_markers = 0;
  return ResolveUPIDMarkers(text, name_of, bad_markers);
}

void TRingService::ExpandUpidRefs(TPropertyList& list) const {
  for (int32_t i = 0; i < list.GetInfoCount(); ++i) {
    const std::string language = list.GetInfoLanguage(i);
    const std::string text = list.GetInfoText(language);
    const std::string expanded = ExpandUpidRefs(text);
    // Texts without a resolved marker are not written back.
    if (expanded != text) list.SetInfoText(language, expanded);
  }
}

}  // namespace tav
