/*
 * Ties a drive's position table to the program: callers ask for reads, writes and motions, and a
 * work task is woken to handle them. A request is a bit in pending_ with its arguments in members
 * beside it. Startup first finds the services it needs, then waits for them and sets the first
 * table read going. While the drive is lost, requests other than a stop are refused instead of
 * queued, and entry writes are remembered as undelivered. Clients learn of changes through
 * UpdateFlags, set between BeginUpdate and EndOfUpdate.
 */
#include "edition/service/zeb_service.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <initializer_list>

#include "comm/client/vesk_connection.h"
#include "data/units/device_unit.h"
#include "data/units/unit_manager.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/services/module_service_base.h"
#include "device/status/status_service.h"
#include "edition/service/zeb_srv_collection.h"
#include "edition/table/zeb_data_interface.h"
#include "edition/table/zeb_table.h"
#include "data/parameters/parameter_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/composites/sl_record.h"

namespace tav {

namespace {
constexpr int kPositionUnit = 5;
}  // namespace

TZebService::TZebService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config),
      table_(std::make_unique<TZebTable>(device.Manager().Model())),
      data_interface_(std::make_unique<TZebDataInterface>(*this)) {
  listener_.OnMessage = [this](const std::string& telegram, uint32_t) { DeviceMessage(telegram); };
  provider_.OnUpdate = [this](TServiceProvider&) { UpdateDone(); };
  task_.OnExecute = [this](TKxTask&) { WorkTaskStep(); };
  // The task starts last, so its first step finds the handlers and the table in place.
  task_.Start();
}

TZebService::~TZebService() {
  // The task stops first, so no step runs once the listener and the parameter client are cut off.
  task_.Stop();
  listener_.Detach();
  parameter_client_.Disconnect();
}

void TZebService::Startup(bool& busy) {
  // Each call does one phase: the first finds the services and moves to ssStarting, later ones try
  // StartStep. Other statuses, ssError among them, are left as they are.
  if (GetServiceStatus() == ssStopped) {
    FindServices();
  } else if (GetServiceStatus() == ssStarting) {
    StartStep(busy);
  }
}

void TZebService::ShutDown(bool&) {
  if (GetServiceStatus() == ssStarted) SetServiceStatus(ssStopped);
}

// Unlike ShutDown, this also ends a start under way or an error status.
void TZebService::Kill() { SetServiceStatus(ssStopped); }

// Called while the device still counts the drive as lost: the request goes out once the work
// task sees it answer, and the clients learn of both with the update that tells so (zuLink).
void TZebService::ConnectionRecovered() {
  table_read_ = false;
  pending_ |= zpReadTable;
  if (request_state_ == zsIdle) signal_.SetSignal(true);
}

void TZebService::FindServices() {
  const auto service = [this](const char* name) {
    // An absent service gives nullptr, which dynamic_cast passes through, so an absent service and
    // one of the wrong type end in the same error below.
    return Device().HasService(name) ? &Device().GetService(name) : nullptr;
  };
  const auto missing = [this](const char* what) {
    DebugError(Format("couldn't start Zeb service: %s service does not exist", what));
    SetServiceStatus(ssError);
  };
  connection_ = dynamic_cast<TVeskConnection*>(service("VeskService"));
  if (!connection_) return missing("vesk");
  unit_service_ = dynamic_cast<TUnitService*>(service("UnitService"));
  if (!unit_service_) return missing("unit");
  parameter_service_ = dynamic_cast<TParameterService*>(service("ParameterService"));
  if (!parameter_service_) return missing("parameter");
  // A start after a stop comes through here again; the test keeps the client from connecting
  // twice.
  if (!parameter_client_.IsConnected()) parameter_client_.Connect(parameter_service_->Provider());
  status_service_ = dynamic_cast<TStatusService*>(service("StatusService"));
  if (!status_service_) return missing("status");
  module_service_ = dynamic_cast<TModuleServiceBase*>(service("ModuleService"));
  if (!module_service_) return missing("module");
  commands_ = std::make_unique<TZebSrvCollection>(*connection_);
  SetServiceStatus(ssStarting);
}

void TZebService::StartStep(bool& busy) {
  for (const TDeviceService* needed : std::initializer_list<const TDeviceService*>{
           unit_service_, parameter_service_, status_service_, module_service_}) {
    // Returning with the status still ssStarting makes the next Startup call try again.
    if (needed->GetServiceStatus() != ssStarted) return;
  }
  if (!module_service_->IsServiceAvailable(Name())) {
    SetServiceStatus(ssNotAvailable);
    return;
  }
  if (!status_service_->FirmwareRunning()) {
    DebugError("couldn't start Zeb service: Device Not Ready");
    SetServiceStatus(ssStarted);
    return;
  }
  if (!status_service_->DeviceOnline()) return;
  // The flag outlasts a stop, so a restart does not register the same interface twice.
  if (!interface_registered_) {
    module_service_->DataInterfaces().RegisterDataInterface(*data_interface_);
    interface_registered_ = true;
  }
  busy = true;
  entry_index_ = 0;
  // The first read is set up directly as a state and not through pending_, beginning with the
  // header and entry index 0.
  request_state_ = zsReadHeader;
  signal_.SetSignal(true);
}

bool TZebService::FirmwareRunning() const {
  return status_service_ && status_service_->FirmwareRunning();
}

// The status service tells first that the drive does not answer; the device then counts its
// link as lost.
bool TZebService::DriveLost() const {
  return Device().DeviceType() == dtConnectionLost ||
         (status_service_ && status_service_->StatusWord() == TStatusService::kNoResponse);
}

void TZebService::Request(uint16_t bit) {
  // A stop is queued even when the drive seems lost; the other requests are refused at once, and
  // clients hear of it in a single update.
  if (bit != zpStop && DriveLost()) {
    provider_.BeginUpdate();
    RefuseRequests(bit);
    provider_.EndOfUpdate();
    return;
  }
  // Equal requests merge into one bit, so two made before the task takes them count as one, with
  // the arguments of the later. A busy task is not signalled; it has the bit waiting in pending_.
  pending_ |= bit;
  if (request_state_ == zsIdle) signal_.SetSignal(true);
}

// Turns refused requests into something clients can see and tells whether there was one besides a
// stop. Entry writes move to undelivered_ to be sent or discarded later. Motions such as a jog or
// a command start are dropped, so they do not run when the drive returns. Callers hold an update
// open around this, and ReloadFailed opens another inside it, so the pairs must nest.
bool TZebService::RefuseRequests(uint16_t bits) {
  bits &= static_cast<uint16_t>(~zpStop);
  if (bits & zpWriteEntry) {
    for (const auto& [number, entry] : entry_writes_) undelivered_.insert(number);
    entry_writes_.clear();
  }
  if (bits & zpControlWord) UpdateFlags |= zuWriteFailed;
  // A table read again on its own waits for the drive's next return.
  if ((bits & (zpMotorData | zpWriteGains)) || ((bits & zpReadTable) && Hold)) {
    ReloadFailed("the connection to the drive is lost");
  }
  return bits != 0;
}

bool TZebService::Reloading() const {
  // A read set going by StartStep does not count as a reload while the status is still ssStarting.
  return (Hold || reading_again_) && GetServiceStatus() == ssStarted &&
         (request_state_ == zsReadHeader || request_state_ == zsReadEntry ||
          request_state_ == zsWriteGains || request_state_ == zsReadMotorData ||
          request_state_ == zsReadControlWord);
}

void TZebService::ReloadFailed(const std::string& reason) {
  reading_again_ = false;
  provider_.BeginUpdate();
  reload_failure_ = reason;
  UpdateFlags |= zuReloadFailed;
  provider_.EndOfUpdate();
}

void TZebService::WatchLink() {
  // Only a change against the remembered state goes on, so repeated calls during one loss send one
  // update.
  if (DriveLost() == drive_lost_) return;
  drive_lost_ = !drive_lost_;
  provider_.BeginUpdate();
  if (drive_lost_) {
    RefuseRequests(pending_);
    // A waiting stop is the only request that survives the loss.
    pending_ &= zpStop;
  }
  UpdateFlags |= zuLink;
  provider_.EndOfUpdate();
}

void TZebService::StartCommand(int32_t number) {
  start_cmd_no_ = number;
  Request(zpStartCommand);
}

void TZebService::SetControlWord(uint16_t word) {
  ControlWord = word;
  Request(zpControlWord);
}

void TZebService::RequestMotorData() { Request(zpMotorData); }

void TZebService::WriteGains() {
  const auto raw = [this](int32_t upid) {
    const TParameter* parameter = parameter_service_ ? parameter_service_->GetParameter(upid) : nullptr;
    return parameter ? static_cast<int32_t>(parameter->GetRawValue()) : 0;
  };
  // The parameter numbers run P, D, I, so the middle one belongs to the D gain.
  table_->PGain = raw(8369);
  table_->DGain = raw(8370);
  table_->IGain = raw(8371);
  table_->SetModified(true);
  Request(zpWriteGains);
}

void TZebService::WriteSequence(const std::vector<int32_t>& values) {
  // std::copy does not check the size of its target, so a wrong count must be refused before it
  // could overrun the fixed slots.
  if (values.size() != kSequenceSlots) {
    throw Exception(Format("TZebService.WriteSequence: %d slots instead of %d",
                           static_cast<int>(values.size()), kSequenceSlots));
  }
  std::copy(values.begin(), values.end(), sequence_slots_.begin());
  Request(zpWriteSequence);
}

void TZebService::Jog(int32_t distance) {
  jog_distance_ = distance;
  Request(zpJog);
}

void TZebService::WriteEntry(TSLRecord& entry, int32_t number) {
  table_->SetModified(true);
  // Entries are keyed by their number, counted from 1, so a second write of the same entry
  // replaces one still waiting. The reference keeps the record alive until then.
  entry_writes_[number] = TRef<TSLRecord>(&entry);
  Request(zpWriteEntry);
}

void TZebService::WriteHeader() {
  table_->SetModified(true);
  Request(zpWriteHeader);
}

void TZebService::ReadTable() { Request(zpReadTable); }

void TZebService::Stop() { Request(zpStop); }

void TZebService::TableLoaded(bool on_drive) {
  provider_.BeginUpdate();
  table_read_ = on_drive;
  // The remembered numbers and records belong to the table just replaced; kept, they would be
  // applied to unrelated entries of the new one.
  undelivered_.clear();
  drive_records_.clear();
  provider_.EndOfUpdate();
}

void TZebService::WriteUndelivered() {
  // The loop runs over a copy because WriteEntry can be refused again, which touches undelivered_
  // and notifies clients during the loop. A number past the end is skipped: with four entries, 4
  // is sent from index 3 and 5 is left out.
  for (const int32_t number : std::set<int32_t>(undelivered_)) {
    if (number <= table_->GetCommandCount()) WriteEntry(table_->GetCommand(number - 1), number);
  }
}

void TZebService::DiscardUndelivered() {
  provider_.BeginUpdate();
  for (auto& [number, record] : drive_records_) {
    // Only undelivered entries go back to the drive's record. An undelivered number without such a
    // record stays in undelivered_.
    if (!undelivered_.contains(number) || number > table_->GetCommandCount()) continue;
    table_->SetCommand(number - 1, record);
    undelivered_.erase(number);
  }
  drive_records_.clear();
  provider_.EndOfUpdate();
}

void TZebService::GetDemandPosText(std::string& value, std::string& unit_caption) const {
  const TDeviceUnit* unit = unit_service_ ? unit_service_->GetUnit(kPositionUnit) : nullptr;
  if (!unit) {
    value.clear();
    unit_caption.clear();
    return;
  }
  const TUnitSystem system = CurrentUnitSystem();
  // Metric shows two decimals and other systems four, so a scaled 12.5 reads "12.50" or "12.5000".
  value = Format(system == usMetric ? "%0.2f" : "%0.4f", unit->RawToScaled(system, DemandPos));
  unit_caption = unit->GetCaption(system);
}

int64_t TZebService::GetMaxTableValue() const { return table_->GetMaxValue(); }

void TZebService::DeviceMessage(const std::string& telegram) {
  if (telegram.size() < 4) return;
  // The value is 16 bits, low byte first: bytes 01 00 give 1, and 00 01 give 256. The casts to
  // uint8_t keep a byte above 0x7F from being extended as a negative number where char is signed.
  const auto value = static_cast<uint16_t>(static_cast<uint8_t>(telegram[2]) |
                                           static_cast<uint8_t>(telegram[3]) << 8);
  if (value == 1 && OnInPosition) OnInPosition();
}

// The flags describe one update only; without this, the next one would repeat old news.
void TZebService::UpdateDone() { UpdateFlags = 0; }

}  // namespace tav
