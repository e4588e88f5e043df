#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "comm/client/pooled_actor.h"
#include "comm/client/vesk_listener.h"
#include "device/services/device_service.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"
#include "runtime/objects/ref_obj.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "script/composites/sl_record.h"

namespace tav {

class TModuleServiceBase;
class TParameterService;
class TStatusService;
class TUnitService;
class TVeskConnection;
class TZebDataInterface;
class TZebSrvCollection;
class TZebTable;

// The steps of the work task; each of 1 to 16 is one request of custom command 140.
enum TZebRequestState : uint8_t {
  zsIdle = 0,
  zsReadHeader = 1,      // 01h
  zsReadEntry = 2,       // 02h
  zsWriteHeader = 4,     // 11h
  zsStartCommand = 5,    // 20h
  zsWriteEntry = 6,      // 12h
  zsJog = 7,             // 22h
  zsReadStatus = 8,      // 03h
  zsPause = 9,           // before the next poll
  zsWriteGains = 12,     // 11h, then the motor data
  zsReadMotorData = 13,  // 06h
  zsReadControlWord = 14,  // 04h
  zsWriteControlWord = 15,  // 14h
  zsWriteSequence = 16,  // 15h
  zsStop = 17,
};

// Requests waiting for the task, served in this order when idle.
enum TZebPending : uint16_t {
  zpStop = 0x1000,
  zpJog = 0x0002,
  zpStartCommand = 0x0001,
  zpWriteEntry = 0x0020,
  zpWriteHeader = 0x0400,
  zpControlWord = 0x0080,
  zpWriteSequence = 0x0800,
  zpMotorData = 0x0008,
  zpWriteGains = 0x0010,
};

// Bits of UpdateFlags: what changed since the provider's last update.
enum TZebUpdate : uint8_t {
  zuTableReloaded = 0x01,  // the control word was read again with Hold set
  zuStatus = 0x02,
  zuControlWord = 0x08,  // the control word was written
  zuWriteFailed = 0x10,  // a control word did not reach the drive
  zuLink = 0x20,         // the drive was lost, or answers again
  zuReloadFailed = 0x40,  // the reading again that Hold waits for was refused or failed
};

// The values of TZebService::FurtherSetup, which only the full IO dialog edits.
enum TZebFurtherSetup : uint8_t {
  zfRetardationTime = 0,  // raw time
  zfJitterTime = 1,       // raw time
  zfSelectionMode = 2,    // 0 to 2
  zfFeedbackMode = 3,     // 0 to 2
  zfFeedbackOutput = 4,   // 0 to 7
};

// The device service "ZebService" of the edition's position table: keeps an image of the
// drive's table (TZebTable) in step with the drive, polls the drive's live status and carries
// the writes of the edition table window and the setup dialogs, every one a custom command 140
// whose first data byte is a sub-command. One exchange at a time: requests made meanwhile wait
// as pending bits and go in a fixed order; single entries wait by their number, the last record
// of a number winning. The drive tells "in position" by message 141. GUI thread only.
class TZebService : public TDeviceService {
 public:
  static constexpr uint8_t kMessageCode = 141;
  static constexpr int kSequenceSlots = 33;
  static constexpr int kMaxRetries = 10;  // of a gains write or motor-data read answered ECh

  TZebService(TDevice& device, TSLNamedCollection& config);
  ~TZebService() override;

  // Needs "VeskService", "UnitService", "ParameterService", "StatusService" and
  // "ModuleService" (else Error) and waits until they run; not available when the modules say
  // so. With the drive online and its firmware running it reads the table, the motor data and
  // the control word (busy) and ends Started; with the firmware stopped it ends Started at once.
  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;

  // Requests. While the drive is lost they are refused (Stop excepted): an entry stays among the
  // Undelivered, a control word tells zuWriteFailed, a motor-data read or gains write (which read
  // the table again for a window that holds it) zuReloadFailed, the others are dropped.
  void StartCommand(int32_t number);  // 1-based
  void SetControlWord(uint16_t word);
  void RequestMotorData();  // then the control word
  // The gains of parameters 8369 to 8371 into the table and the header to the drive, then the
  // motor data and the control word.
  void WriteGains();
  // Slot values as 16-bit numbers; a list of another size raises.
  void WriteSequence(const std::vector<int32_t>& values);
  void Jog(int32_t distance);
  // The record becomes command number - 1 of the drive (the service keeps a reference).
  void WriteEntry(TSLRecord& entry, int32_t number);
  void WriteHeader();
  void Stop();

  // Live status.
  bool InPosition() const { return StatusFlags & 0x01; }
  bool Homed() const { return StatusFlags & 0x02; }
  bool CommandActive() const { return StatusFlags & 0x04; }
  // DemandPos in the current unit system, "%0.2f" in Metric, else "%0.4f", and the unit's
  // caption; "" and "" without a position unit.
  void GetDemandPosText(std::string& value, std::string& unit_caption) const;
  // The largest absolute "Value" of the table's commands; 0 for none.
  int64_t GetMaxTableValue() const;

  // The setup values, mirrored from the drive's parameters (no traffic) and written back
  // through the parameter service in one batch with the client's turn; the client waits until
  // the batch's end notifies it.
  void LoadSetup();
  void SaveSetup(TServiceClient& client);
  // 0 for a UPID the setup does not hold.
  int32_t SetupValue(int32_t upid) const;
  void SetSetupValue(int32_t upid, int32_t value);

  TZebTable& Table() const { return *table_; }
  TServiceProvider& Provider() { return provider_; }
  TZebDataInterface& DataInterface() { return *data_interface_; }
  TZebRequestState RequestState() const { return request_state_; }
  uint16_t PendingRequests() const { return pending_; }
  bool EditAllowed() const { return (ControlWord & 0x09) == 0x08; }
  // The device is online but its drive answers no more: the link is lost.
  bool DriveLost() const;
  // The numbers of the entries whose last write did not reach the drive (refused while the drive
  // was lost, or failed); a write that arrives takes its number off.
  const std::set<int32_t>& Undelivered() const { return undelivered_; }
  // Entry writes wait or are on their way.
  bool WritingEntries() const { return !entry_writes_.empty() || request_state_ == zsWriteEntry; }
  // Why the last reading again did not end with the table read (zuReloadFailed).
  const std::string& ReloadFailure() const { return reload_failure_; }

  bool Hold = false;
  bool Stopped = false;
  bool Reduced = false;
  bool CommandPending = false;
  uint8_t UpdateFlags = 0;

  uint16_t ControllerState = 0;
  int32_t TargetPos = 0;
  int32_t DemandPos = 0;
  int32_t ActualPos = 0;
  uint16_t ActualCmd = 0xFFFF;
  uint16_t PrevCmd = 0xFFFF;
  uint16_t StatusFlags = 0;
  uint16_t IOState = 0;
  uint16_t InfoCode = 0;
  uint32_t CycleTime = 0;
  uint16_t ExtFlags = 0;
  uint16_t ControlWord = 0;

  uint16_t ForceConst = 0;
  uint16_t PhaseRes = 0;
  uint16_t MaxCurrent = 0;

  // Filled by the setup dialogs; the drive holds no parameter the program knows for them, so
  // SaveSetup leaves them out rather than write defaults over the drive's setup.
  std::array<bool, 3> InputUsed{};  // Enable, Home, /Stop
  std::array<int32_t, 5> FurtherSetup{};  // by TZebFurtherSetup

  std::function<void()> OnInPosition;
  // Where the service tells that the drive did not take a change: the warnings of the window
  // that shows the table; unset, a message box of the program.
  std::function<void(const std::string& text)> Report;

 private:
  void FindServices();
  void StartStep(bool& busy);

  // The work task.
  void WorkTaskStep();
  void ServePending();
  void SendState();
  void SendRequest(const std::string& data);
  void BeginBracket();
  void EndBracket();
  void Request(uint16_t bit);
  // The requests the lost drive cannot take, refused as Request says; true when any was.
  bool RefuseRequests(uint16_t bits);
  // Tells the clients (zuLink) when the drive was lost or answers again; pending requests go
  // as refused.
  void WatchLink();
  void TakeDone(const std::string& answer);
  // The request on its way reads the table again for a window that holds it.
  bool Reloading() const;
  // Tells the window that holds the table that it will not be read again (zuReloadFailed).
  void ReloadFailed(const std::string& reason);

  void RequestDone(TVeskActor& actor);
  void RequestFailed(uint8_t result);
  // The change on its way that the drive did not take, the drive named, and the drive's error
  // text: "Command 5 of the position table could not be written to Drive on COM1: Vesk error: 2".
  std::string WriteFailureText(uint8_t result) const;
  void TakeStatus(const std::string& answer);
  void TakeEntry(const std::string& answer);
  void ReadNextEntry();
  void TakeMotorData(const std::string& answer);
  void TakeControlWord(const std::string& answer);
  void EndStartRead();
  void DeviceMessage(const std::string& telegram);
  void UpdateDone();
  bool FirmwareRunning() const;

  std::unique_ptr<TZebTable> table_;
  TZebRequestState request_state_ = zsIdle;
  uint16_t pending_ = 0;
  int32_t entry_index_ = 0;
  std::map<int32_t, TRef<TSLRecord>> entry_writes_;  // by number
  int32_t entry_in_flight_ = 0;  // the number of the entry write on its way
  std::set<int32_t> undelivered_;
  std::string reload_failure_;
  bool drive_lost_ = false;  // as last told
  int32_t start_cmd_no_ = 0;
  int32_t jog_distance_ = 0;
  std::array<int32_t, kSequenceSlots> sequence_slots_{};
  int retries_ = 0;
  bool bracket_open_ = false;  // the request on its way opened an update bracket
  std::map<int32_t, int32_t> setup_;  // by UPID

  TVeskConnection* connection_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TParameterService* parameter_service_ = nullptr;
  TStatusService* status_service_ = nullptr;
  TModuleServiceBase* module_service_ = nullptr;
  bool interface_registered_ = false;

  std::unique_ptr<TZebSrvCollection> commands_;
  TServiceClient parameter_client_;
  TVeskListener listener_{kMessageCode};
  TPooledActor actor_{"Zeb Service Actor"};
  std::unique_ptr<TZebDataInterface> data_interface_;
  TServiceProvider provider_{this};
  TKxSignal signal_;
  TKxTask task_{"ZebService.Create"};  // last: its step uses the members above
};

}  // namespace tav
