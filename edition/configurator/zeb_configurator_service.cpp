/*
 * Starts the configurator's device service, turns the window's requests into work for its task,
 * and answers the window's queries from the parameter, status and live data. A request that finds
 * the worker idle sets its state directly; one that finds it busy sets a latch bit and, where it
 * carries data, fills a separate latched copy. BeginUpdate and EndOfUpdate on the provider must
 * stay paired: update_open_ says that the request being served still owes the closing call,
 * edit_update_open_ that an edit does. Requests are refused until the status is ssStarted, while
 * the queries also work before that and fall back to zero, false or empty.
 */
#include "edition/configurator/zeb_configurator_service.h"

#include <cstdio>
#include <exception>
#include <initializer_list>
#include <utility>

#include "comm/client/vesk_connection.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/device_unit.h"
#include "data/views/par_value_entry.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/services/module_service_base.h"
#include "device/status/status_service.h"
#include "edition/configurator/zeb_text.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/storage/storage_manager.h"
#include "script/storage/sl_storage_object.h"
#include "runtime/message_dlg_handler.h"

namespace tav {

namespace {
constexpr char kDefinitionFile[] = "MCData\\ZebConfiguratorCmdDef.stx";
constexpr int32_t kControllerType = 8;
constexpr int64_t kLargeTableControllers[] = {1073, 1089, 1105, 1121};
constexpr int32_t kSequenceMaster = 60;
constexpr int32_t kPositionUnit = 5;
constexpr int32_t kJogSpeedField = 1000;  // the drive's; sent unchanged
}  // namespace

// The callbacks are in place before the task starts, so the first step and the first client turn
// find them set.
TZebConfiguratorService::TZebConfiguratorService(TDevice& device, TSLNamedCollection& config)
    : TPeerStartedService(device, config) {
  provider_.OnUpdate = [this](TServiceProvider&) { ClearChanges(); };
  parameter_client_.OnRequest = [this](TServiceClient& client) { ParameterTurn(client); };
  parameter_client_.OnUpdate = [this](TServiceClient&) { ParameterUpdate(); };
  parameter_client_.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
  variable_client_.OnRequest = [this](TServiceClient& client) { VariableTurn(client); };
  variable_client_.OnUpdate = [this](TServiceClient&) { VariableUpdate(); };
  status_client_.OnRequest = [this](TServiceClient& client) { StatusTurn(client); };
  status_client_.OnUpdate = [this](TServiceClient&) { StatusUpdate(); };
  actor_->OnDone = [this](TVeskActor&) { RequestDone(); };
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
}

// The task is stopped and the actor's callback cleared before the clients disconnect, because all
// of them reach this object through a captured pointer.
TZebConfiguratorService::~TZebConfiguratorService() {
  task_.Stop();
  actor_->OnDone = nullptr;
  for (TServiceClient* client : {&parameter_client_, &variable_client_, &status_client_}) {
    client->Disconnect();
  }
}

bool TZebConfiguratorService::FindServices() {
  module_service_ = FindPeer<TModuleServiceBase>("ModuleService");
  unit_service_ = FindPeer<TUnitService>("UnitService");
  parameter_service_ = FindPeer<TParameterService>("ParameterService");
  variable_service_ = FindPeer<TVariableService>("VariableService");
  status_service_ = FindPeer<TStatusService>("StatusService");
  connection_ = FindPeer<TVeskConnection>("VeskService");
  // The connection is not in this table: without a link the service still starts, and StartStep
  // handles the null. The first missing peer is logged and ends the search, so a second one shows
  // up only after the first is mended.
  const struct {
    bool found;
    const char* line;
  } needed[] = {
      {module_service_ != nullptr,
       "couldn't start Zeb Configurator service: module service does not exist"},
      {unit_service_ != nullptr,
       "couldn't start Zeb Configurator Service: Unit service does not exist"},
      {parameter_service_ != nullptr,
       "couldn't start Zeb Configurator Service: parameter service does not exist"},
      {variable_service_ != nullptr,
       "couldn't start Zeb Configurator Service: variable service does not exist"},
      {status_service_ != nullptr,
       "couldn't start Zeb Configurator Service: Status service does not exist"},
  };
  for (const auto& service : needed) {
    if (!service.found) {
      DebugError(service.line);
      return false;
    }
  }
  return true;
}

// Leaves in one of three ways: with the status set when nothing has to be transferred, with busy
// set when the worker has been given a state, or with neither while a peer has not started or the
// user does not answer Yes.
void TZebConfiguratorService::StartStep(bool& busy) {
  if (state_ != wsIdle) {
    busy = true;  // the upload's end starts the service
    return;
  }
  for (const TDeviceService* needed : std::initializer_list<const TDeviceService*>{
           module_service_, parameter_service_, variable_service_, status_service_}) {
    if (needed->GetServiceStatus() != ssStarted) return;
  }
  // One "ZebOnline" serves both edition drives: the table service's drive lacks this one.
  if (!module_service_->IsServiceAvailable(Name())) {
    SetServiceStatus(ssNotAvailable);
    return;
  }
  // Built before the online check, so an offline device has its entries and command definitions
  // too.
  BuildOnce();
  if (!status_service_->DeviceOnline() || !connection_ || !DeviceOnline()) {
    SetServiceStatus(ssStarted);
    return;
  }
  if (status_service_->FirmwareRunning()) {
    busy = true;
    // Request() cannot be used here: the service is not started yet, so Serving() would drop the
    // call. The update is therefore opened and recorded by hand.
    provider_.BeginUpdate();
    update_open_ = true;
    SetState(wsUploadVersion);
    return;
  }
  if (AskMessageDlg(ZebText("ZebRuvNotStartedAtLogin"), mtConfirmation, mbYes) == mrYes) {
    busy = true;
    provider_.BeginUpdate();
    update_open_ = true;
    SetState(wsFirmwareStart);
  }
}

// StartStep can run more than once, and the guard keeps the entries from being added twice and the
// clients from connecting twice. The order matters: the definitions are loaded before the entries
// that are constructed with them, and the clients connect last, when the data their callbacks use
// is bound.
void TZebConfiguratorService::BuildOnce() {
  if (built_) return;
  built_ = true;
  if (connection_) command_ = std::make_unique<TCustomPattern>(*connection_, kTableCommand);
  motion_data_.Bind(*parameter_service_);
  if (IsActuatorConfigured()) motion_data_.Calculate();
  live_data_.Bind(*variable_service_);
  sequencer_data_.Bind(*parameter_service_);
  sequencer_data_.Load();
  LoadCommandDefinitions(CurrentStorageManager().ProgramFolder() + kDefinitionFile);
  // The row count is settled here from the controller type: a value of 1089 gives 255 entries, any
  // value outside the list gives 8, and so does a type not yet read, which counts as 0. A type
  // that becomes known later does not add rows.
  for (int32_t number = 1; number <= GetEntryCount(); ++number) {
    entries_.push_back(std::make_unique<TZebTableEntry>(number, definitions_));
  }
  pending_write_ = {};
  latched_write_ = {};
  parameter_client_.Connect(parameter_service_->Provider());
  variable_client_.Connect(variable_service_->Provider());
  status_client_.Connect(status_service_->Provider());
}

// Both failures leave the definitions empty but are told differently: a file that cannot be read
// is only logged, while one whose content is refused also shows its message to the user.
void TZebConfiguratorService::LoadCommandDefinitions(const std::string& path) {
  definitions_.clear();
  TRef<TSLStorageObject> stored;
  try {
    TStorageManager& storage = CurrentStorageManager();
    if (!storage.ObjectExists(path)) throw Exception("file not found");
    stored = storage.GetObjectForReading(path);
  } catch (const std::exception& e) {
    // A missing or unreadable file counts as a wrong one: no commands.
    DebugError(Format("%s: the command definitions '%s' cannot be read: %s", Name(), path, e.what()));
    return;
  }
  try {
    // The lookup goes straight to the unit service, which FindServices has made sure exists.
    definitions_ = ReadZebCommandDefinitions(
        stored->GetData(), [this](int32_t number) { return unit_service_->GetUnit(number); });
  } catch (const std::exception& e) {
    definitions_.clear();
    DebugError(Format("%s: the command definitions '%s' are refused: %s", Name(), path, e.what()));
    AskMessageDlg(e.what(), mtError, mbOK);
  }
}

// The status changes first, so Serving() already refuses new requests while the task loses its
// step and the clients disconnect. A service that never got started has nothing to undo here.
void TZebConfiguratorService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) return;
  SetServiceStatus(ssStopped);
  task_.OnExecute = nullptr;
  for (TServiceClient* client : {&parameter_client_, &variable_client_, &status_client_}) {
    client->Disconnect();
  }
}

void TZebConfiguratorService::Kill() { SetServiceStatus(ssStopped); }

// This can hold while DriveLost() does too: the status word may report no response while the
// device type and the connection still say online. Callers that must tell the two apart ask
// DriveLost() first.
bool TZebConfiguratorService::DeviceOnline() const {
  return Device().DeviceType() == dtOnline && connection_ && connection_->IsOnline();
}

// The status service tells first that the drive does not answer; the device then counts its
// link as lost.
bool TZebConfiguratorService::DriveLost() const {
  return Device().DeviceType() == dtConnectionLost ||
         (status_service_ && status_service_->StatusWord() == TStatusService::kNoResponse);
}

// Requests. Each goes through Serving: a service that is not started (not available on the
// drive, failed, still starting or stopped) sends nothing and opens no update.

void TZebConfiguratorService::SetState(TWorkerState state) {
  state_ = state;
  signal_.SetSignal(true);
}

// An idle worker takes the request at once, and update_open_ then belongs to it. A busy one gets
// the latch bit and an update opened for that bit, without touching update_open_, which is the
// running request's. A repeat while the bit is set does nothing: two firmware starts during an
// upload leave one bit 0x02 and one open update.
void TZebConfiguratorService::Request(TWorkerState state, TLatch latch, bool open_update) {
  if (!Serving()) return;
  if (state_ == wsIdle) {
    if (open_update) {
      provider_.BeginUpdate();
      update_open_ = true;
    }
    SetState(state);
  } else if (!(latch_ & latch)) {
    if (open_update) provider_.BeginUpdate();
    latch_ |= latch;
  }
}

void TZebConfiguratorService::RequestDownload() {
  // Takes over the update BeginEdit opened, and takes it once: from here on this method closes it
  // or hands it to the download. A download without an edit opens its own below, so each path
  // starts with exactly one open update.
  const bool edit_update = std::exchange(edit_update_open_, false);
  if (!Serving()) {
    if (edit_update) provider_.EndOfUpdate();
    return;
  }
  if (!edit_update) provider_.BeginUpdate();
  if (!DeviceOnline()) {
    // Offline the rows show the edit; a lost drive keeps it marked as not written.
    if (DriveLost()) {
      for (const auto& entry : entries_) {
        if (entry->Modified()) unsent_.insert(entry.get());
      }
    }
    // The bit must be set before the update closes, since the window reads ChangeBits to learn
    // what to refresh.
    change_bits_ |= zcEntries;
    provider_.EndOfUpdate();
    return;
  }
  // The update is already open, so it is only recorded as owed by the running request; calling
  // Request() with an update would open a second one.
  if (state_ == wsIdle) {
    update_open_ = true;
    SetState(wsDownloadVersion);
  } else if (latch_ & ltDownload) {
    provider_.EndOfUpdate();  // the latched download writes this edit too
  } else {
    latch_ |= ltDownload;
  }
}

// The drive's own actions go nowhere without the drive (an offline device, a lost link): they
// are dropped, so that no request waits for an answer that cannot come.
void TZebConfiguratorService::RequestSaveToFlash() {
  const std::string refusal = SaveRefusal();
  if (refusal.empty()) {
    Request(wsSaveToFlash, ltSaveToFlash, true);
    return;
  }
  // A refused save gets a short update of its own, so the requester hears of the end just as it
  // would after a real attempt.
  provider_.BeginUpdate();
  EndSave(refusal);
  provider_.EndOfUpdate();
}

std::string TZebConfiguratorService::SaveRefusal() const {
  if (!Serving()) return NotServingReason();
  // Asked before DeviceOnline(), so a drive that went silent is named as lost and not merely as
  // offline.
  if (DriveLost()) return "the connection to the drive is lost";
  if (!DeviceOnline()) return "the drive is not online";
  return "";
}

// The reason is stored before the client is notified, so its handler can already read
// SaveFailure(); an empty text means the table was saved.
void TZebConfiguratorService::EndSave(const std::string& failure) {
  save_failure_ = failure;
  change_bits_ |= zcSaved;
  provider_.NotifyCurrentClient(this);
}

void TZebConfiguratorService::RequestFirmwareStart() {
  if (DeviceOnline()) Request(wsFirmwareStart, ltFirmwareStart, true);
}

void TZebConfiguratorService::RequestEmergencyStop() {
  if (DeviceOnline()) Request(wsEmergencyStop, ltEmergencyStop, true);
}

// The pending slots are captured at the time of the request, into the running copy when idle and
// into the latched copy otherwise. A repeated request while busy refreshes the latched slots
// although its latch bit is already set.
void TZebConfiguratorService::RequestSequencerWrite() {
  if (!Serving()) return;
  (state_ == wsIdle ? sequencer_write_ : latched_sequencer_) = sequencer_data_.GetPendingSlots();
  // Must follow the capture above, which chooses its target by state_, and this call may change
  // state_.
  Request(wsSequencerWrite, ltSequencerWrite, true);
}

// Opens no update, unlike the other requests. The latched copy is separate so that a newer command
// cannot alter the one being sent.
void TZebConfiguratorService::RequestMotionCommand(int32_t master_id, int32_t sub_id,
                                                   const std::string& data) {
  if (!Serving() || !DeviceOnline()) return;
  if (state_ == wsIdle) {
    motion_command_ = {master_id, sub_id, data};
    SetState(wsMotionCommand);
  } else {
    latched_motion_ = {master_id, sub_id, data};  // a newer command replaces an older one
    latch_ |= ltMotionCommand;
  }
}

void TZebConfiguratorService::RequestSequenceStart() { RequestMotionCommand(kSequenceMaster, 5, ""); }

void TZebConfiguratorService::RequestSequenceStop() { RequestMotionCommand(kSequenceMaster, 6, ""); }

// The entry number travels as two bytes, low byte first: entry 8 gives 08 00 and entry 255 gives
// FF 00. A number outside the table is dropped.
void TZebConfiguratorService::RequestEntryStart(int32_t number) {
  if (number < 1 || number > GetEntryCount()) return;
  RequestMotionCommand(kSequenceMaster, 0,
                       std::string{static_cast<char>(number & 0xFF), static_cast<char>(number >> 8)});
}

// Builds ten bytes: the step converted from SI to raw counts as four bytes, low byte first, then
// four zero bytes, then the speed field. Counts of 0x12345 give 45 23 01 00, and the speed 1000
// (0x3E8) gives E8 03. Without the unit the counts are 0 and the command still goes out.
void TZebConfiguratorService::RequestJog(double step) {
  const TDeviceUnit* unit = GetUnit(kPositionUnit);
  const auto counts = static_cast<uint32_t>(unit ? unit->ScaledToRaw(usSI, step) : 0);
  std::string data;
  for (int i = 0; i < 4; ++i) data += static_cast<char>((counts >> (8 * i)) & 0xFF);
  data.append(4, '\0');
  data += static_cast<char>(kJogSpeedField & 0xFF);
  data += static_cast<char>(kJogSpeedField >> 8);
  RequestMotionCommand(kSequenceMaster, 2, data);
}

// Holds one running and one latched write. While a latched one waits, a further write is dropped,
// so here the earlier request wins, unlike the motion commands. The parameter is kept by pointer
// and must outlive its write.
void TZebConfiguratorService::RequestWriteParameter(TParameter& parameter, const std::string& text) {
  if (!Serving()) return;
  if (state_ == wsIdle) {
    pending_write_ = {&parameter, text};
    provider_.BeginUpdate();
    update_open_ = true;
    SetState(wsWriteParameter);
  } else if (!latched_write_.Parameter) {
    latched_write_ = {&parameter, text};
    provider_.BeginUpdate();
    latch_ |= ltWriteParameter;
  }
}

// Two flags follow an edit: edit_update_open_ lasts until RequestDownload takes the update over,
// edit_open_ until ClearChanges runs on the provider's update. A caller that got true must
// therefore go on to RequestDownload, or the update stays open and further edits are refused.
bool TZebConfiguratorService::BeginEdit() {
  if (edit_open_ || !Serving() || DriveLost()) return false;
  edit_open_ = true;
  edit_update_open_ = true;
  provider_.BeginUpdate();
  return true;
}

// The bits are gathered even when no update is open and then go out with a later one. The flag is
// cleared before the closing call, so a request made during that call can set it again without
// losing it.
void TZebConfiguratorService::EndUpdate(uint8_t bits) {
  change_bits_ |= bits;
  if (!std::exchange(update_open_, false)) return;
  provider_.EndOfUpdate();
}

void TZebConfiguratorService::ClearChanges() {
  for (const auto& entry : entries_) {
    if (!unsent_.contains(entry.get())) entry->SetModified(false);
  }
  change_bits_ = 0;
  edit_open_ = false;
}

// Queries.

bool TZebConfiguratorService::HasLargeTable() const {
  // A type that is unread or a text comes back as 0, which is not in the list, so the small table
  // is assumed.
  const int64_t type = GetRawParameter(kControllerType);
  for (const int64_t large : kLargeTableControllers) {
    if (type == large) return true;
  }
  return false;
}

TZebTableEntry* TZebConfiguratorService::GetEntry(int32_t number) const {
  // Checked against the entries actually built, not GetEntryCount(), which reads the controller
  // type anew and can differ. Before BuildOnce every number gives nullptr.
  if (number < 1 || number > static_cast<int32_t>(entries_.size())) return nullptr;
  return entries_[number - 1].get();
}

bool TZebConfiguratorService::IsFirmwareRunning() const {
  return status_service_ && status_service_->FirmwareRunning();
}

// The checks run from the most basic state to the most detailed, because the live main state means
// something only with the firmware running. States 0 to 19 have names; 20 shows as "(20)".
std::string TZebConfiguratorService::GetStateText() const {
  if (Device().DeviceType() == dtOffline) return "Offline";
  if (DriveLost()) return "Connection Lost";
  if (!IsFirmwareRunning()) return "Not Running";
  const int32_t state = live_data_.MainState();
  if (state < 0 || state > 19) return "(" + std::to_string(state) + ")";
  return OperatingStateNames[state];
}

const TParameter* TZebConfiguratorService::ValuedParameter(int32_t upid) const {
  const TParameter* parameter = parameter_service_ ? parameter_service_->GetParameter(upid) : nullptr;
  // A value not read, or not read again since the drive came back, shows as none.
  return parameter && parameter->IsValid() ? parameter : nullptr;
}

int64_t TZebConfiguratorService::GetRawParameter(int32_t upid) const {
  const TParameter* parameter = ValuedParameter(upid);
  // A text (the table drive's controller type) has no raw value.
  return parameter && !parameter->IsStringType() ? parameter->GetRawValue() : 0;
}

bool TZebConfiguratorService::GetBoolParameter(int32_t upid) const {
  const TParameter* parameter = ValuedParameter(upid);
  if (!parameter) return false;
  if (parameter->IsBoolType()) return parameter->GetBoolValue();
  if (parameter->AsChoiceChild()) return parameter->GetRawValue() == 1;
  // A parameter of any other type counts as false, even with a raw value of 1.
  return false;
}

// Needs the parameter but not a valid value, so one that has not been read can still be written.
// The text follows the type: "TRUE" or "FALSE" for a boolean, "1" or "0" for a choice child; other
// types are ignored.
void TZebConfiguratorService::SetBoolParameter(int32_t upid, bool value) {
  TParameter* parameter = parameter_service_ ? parameter_service_->GetParameter(upid) : nullptr;
  if (!parameter) return;
  if (parameter->IsBoolType()) {
    RequestWriteParameter(*parameter, value ? "TRUE" : "FALSE");
  } else if (parameter->AsChoiceChild()) {
    RequestWriteParameter(*parameter, value ? "1" : "0");
  }
}

// Both limits must hold a value, as half a range is of no use. They are in SI whatever unit system
// the user has chosen, so convert before showing them.
std::optional<TZebPositionLimits> TZebConfiguratorService::PositionLimits() const {
  const TParameter* lowest = parameter_service_ ? parameter_service_->GetParameter(9280) : nullptr;
  const TParameter* highest = parameter_service_ ? parameter_service_->GetParameter(9281) : nullptr;
  if (!lowest || !highest || !lowest->IsValid() || !highest->IsValid()) return std::nullopt;
  return TZebPositionLimits{lowest->GetScaledValue(usSI), highest->GetScaledValue(usSI)};
}

std::string TZebConfiguratorService::GetParameterText(int32_t upid) const {
  const TParameter* parameter = ValuedParameter(upid);
  if (!parameter) return "";
  return ParShownValue(*parameter, CurrentUnitSystem()).WithUnit();
}

// An empty result means the edit has nothing to put back. It does not prove that a write is under
// way: the parameter may be unknown, or the request dropped.
std::optional<std::string> TZebConfiguratorService::WriteParameterFromEdit(
    int32_t upid, const std::string& edit_text) {
  TParameter* parameter = parameter_service_ ? parameter_service_->GetParameter(upid) : nullptr;
  if (!parameter) return std::nullopt;
  const TParValueEntry entry = ReadParValueEntry(*parameter, edit_text, CurrentUnitSystem());
  if (!entry.Accepted) {
    AskMessageDlg(entry.Message, mtError, mbOK);
    return entry.EditText;
  }
  RequestWriteParameter(*parameter, entry.WriteText);
  return std::nullopt;
}

// The number and the unit are both taken in the current unit system so that they match: a scaled
// 12.346 in mm with two decimals gives "12.35 mm". A number too long for the buffer is cut, not
// overrun.
std::string TZebConfiguratorService::GetParameterFloatText(int32_t upid, int decimals) const {
  const TParameter* parameter = ValuedParameter(upid);
  if (!parameter || !parameter->IsIntType()) return "";
  const TParameterValueText text = parameter->GetValueText(CurrentUnitSystem(), "SCALED");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%0.*f", decimals,
                parameter->GetScaledValue(CurrentUnitSystem()));
  return text.Unit.empty() ? buffer : std::string(buffer) + " " + text.Unit;
}

// Null before the peers are found as well as for an unknown unit, so callers must check, as
// RequestJog does.
const TDeviceUnit* TZebConfiguratorService::GetUnit(int32_t number) const {
  return parameter_service_ ? parameter_service_->GetUnit(number) : nullptr;
}

}  // namespace tav
