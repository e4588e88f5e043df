#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "comm/client/pooled_actor.h"
#include "device/services/peer_started_service.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"
#include "edition/configurator/zeb_live_data.h"
#include "edition/configurator/zeb_motion_cmd.h"
#include "edition/configurator/zeb_motion_data.h"
#include "edition/configurator/zeb_sequencer_data.h"
#include "edition/configurator/zeb_table_entry.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TCustomPattern;
class TDeviceUnit;
class TModuleServiceBase;
class TParameter;
class TParameterService;
class TStatusService;
class TUnitService;
class TVariableService;
class TVeskConnection;

// What the window reads of an update.
enum TZebChange : uint8_t {
  zcControl = 1,     // PC or IO control, Enable, Home, /Stop
  zcStatus = 2,      // the live status
  zcParameters = 4,  // the pages, motion data, sequencer
  zcCommand = 8,     // the actual command
  zcEntries = 16,    // the table's entries
  zcSaved = 32,      // a save to flash ended, whether the drive saved or not (SaveFailure)
};

// The device service "ZebConfiguratorService": the edition drive's small command table kept in
// step with the drive by custom command 148, its live values read while a window watches, and
// the parameter writes, sequencer, motion commands, firmware start and flash save the window
// asks for. Its task "ZebConfiguratorSrv" serves one request at a time; a request that finds it
// busy waits in the latch and is served later in a fixed order. Its one client, the window,
// hears of every request done through the provider's update with ChangeBits. GUI thread only.
class TZebConfiguratorService final : public TPeerStartedService {
 public:
  enum TWorkerState : uint8_t {
    wsIdle = 0,
    wsStatusChanged = 1,
    wsVariablesChanged = 2,
    wsParametersChanged = 3,
    wsUploadVersion = 4,
    wsUploadBitmap = 5,
    wsUploadSize = 6,
    wsUploadChunk = 7,
    wsTableDone = 8,
    wsDownloadVersion = 9,
    wsDownloadNext = 10,
    wsDownloadChunk = 11,
    wsWriteParameter = 12,
    wsLiveDone = 13,
    wsLiveRead = 14,
    wsLiveReading = 15,
    wsSaveToFlash = 16,
    wsFirmwareStart = 17,
    wsFirmwareStarting = 18,
    wsEmergencyStop = 19,
    wsSequencerWrite = 22,
    wsMotionCommand = 23,
    wsMotionCount = 24,
    wsMotionSent = 25,
  };
  // The latch, in the order the idle worker serves it.
  enum TLatch : uint16_t {
    ltSaveToFlash = 0x01,
    ltFirmwareStart = 0x02,
    ltEmergencyStop = 0x04,
    ltWriteParameter = 0x08,
    ltSequencerWrite = 0x10,
    ltMotionCommand = 0x20,
    ltDownload = 0x40,
    ltStatusChanged = 0x80,
    ltVariablesChanged = 0x100,
    ltParametersChanged = 0x200,
  };
  // Table protocol requests (the first data byte of command 148).
  enum TTableRequest : uint8_t {
    trVersion = 0x00,
    trBitmap = 0x01,
    trSize = 0x02,
    trReadChunk = 0x03,
    trDelete = 0x04,
    trBeginWrite = 0x06,
    trWriteChunk = 0x07,
    trSave = 0x08,
  };
  static constexpr uint8_t kTableCommand = 148;
  static constexpr uint8_t kServiceVersion = 1;
  static constexpr uint8_t kMoreData = 4;  // a read chunk's result while more remain
  static constexpr int32_t kIdleWait = 100;  // ms between live reads, and while idle

  TZebConfiguratorService(TDevice& device, TSLNamedCollection& config);
  ~TZebConfiguratorService() override;

  void ShutDown(bool& busy) override;
  void Kill() override;

  // Requests of the window.
  void RequestDownload();
  // A save to flash always ends for its requester: the client holding the provider's turn is
  // notified and the update tells zcSaved, also when the request is dropped (the service not
  // started, the drive offline or lost) or the drive does not save.
  void RequestSaveToFlash();
  // Why the last save to flash did not save the table; empty when it did.
  const std::string& SaveFailure() const { return save_failure_; }
  void RequestFirmwareStart();
  void RequestEmergencyStop();
  void RequestSequencerWrite();
  void RequestSequenceStart();
  void RequestSequenceStop();
  void RequestEntryStart(int32_t number);
  void RequestJog(double step);
  void RequestWriteParameter(TParameter& parameter, const std::string& text);
  // Opens an update for an edit; false while the one before is open, and while no edit can
  // reach the drive (the service not started, the link to the drive lost).
  bool BeginEdit();
  // Whether the service serves requests: only a started one does; the others are dropped.
  bool Serving() const { return GetServiceStatus() == ssStarted; }
  // The device is online but its drive answers no more: the link is lost.
  bool DriveLost() const;

  int32_t GetEntryCount() const { return HasLargeTable() ? 255 : 8; }
  bool HasLargeTable() const;
  TZebTableEntry* GetEntry(int32_t number) const;
  bool IsActuatorConfigured() const { return GetRawParameter(kActuatorMarker) == 2; }
  bool IsFirmwareRunning() const;
  std::string GetStateText() const;
  // A parameter without a value (none, or not read) counts as 0, false or empty below.
  int64_t GetRawParameter(int32_t upid) const;
  bool GetBoolParameter(int32_t upid) const;
  void SetBoolParameter(int32_t upid, bool value);
  bool IsPCControl() const { return GetBoolParameter(8272); }
  void SetPCControl(bool value) { SetBoolParameter(8272, value); }
  bool IsEnable() const { return GetBoolParameter(8273); }
  void SetEnable(bool value) { SetBoolParameter(8273, value); }
  bool IsHome() const { return GetBoolParameter(8274); }
  void SetHome(bool value) { SetBoolParameter(8274, value); }
  bool IsStop() const { return GetBoolParameter(8275); }
  void SetStop(bool value) { SetBoolParameter(8275, value); }
  // The signal comes from its input while the parameter "automatic" is false.
  bool IsEnableFromInput() const { return !GetBoolParameter(8448); }
  bool IsHomeFromInput() const { return !GetBoolParameter(8449); }
  bool IsStopFromInput() const { return !GetBoolParameter(8452); }
  bool IsSequenceUnlimited() const { return GetBoolParameter(9264); }
  void SetSequenceUnlimited(bool value) { SetBoolParameter(9264, value); }
  // The value as the windows show it beside its parameter (an enumeration its child's text, a
  // radio child "On" or "Off"), with its unit.
  std::string GetParameterText(int32_t upid) const;
  // The text typed for the parameter, read as the parameter list reads its edit and requested
  // for writing; a refusal shows its message and returns the text the edit shows instead.
  std::optional<std::string> WriteParameterFromEdit(int32_t upid, const std::string& edit_text);
  // An integer parameter's scaled value with the decimals and its unit; else empty.
  std::string GetParameterFloatText(int32_t upid, int decimals) const;
  const TDeviceUnit* GetUnit(int32_t number) const;
  // The minimal and maximal position the drive reports (9280, 9281); none while it lacks one.
  std::optional<TZebPositionLimits> PositionLimits() const;

  const TZebMotionCmdList& Definitions() const { return definitions_; }
  const TZebMotionData& MotionData() const { return motion_data_; }
  const TZebLiveData& LiveData() const { return live_data_; }
  TZebSequencerData& SequencerData() { return sequencer_data_; }
  uint8_t ChangeBits() const { return change_bits_; }
  TWorkerState State() const { return state_; }
  uint16_t Latch() const { return latch_; }
  bool TableUploaded() const { return table_uploaded_; }
  // The entries a download could not write (the drive lost, refused or gone silent), kept marked
  // for the next one.
  const std::set<const TZebTableEntry*>& Unsent() const { return unsent_; }
  TServiceProvider& Provider() { return provider_; }

  // Where the service tells why the command table could not be read, written or saved: the
  // warnings of the window that shows the drive; unset, an error box.
  std::function<void(const std::string& text)> Report;

 private:
  static constexpr int32_t kActuatorMarker = 8264;
  enum TParameterJob : uint8_t { pjNone, pjWrite, pjEmergencyStop, pjSequencer };
  struct TMotionCommand {
    int32_t MasterID = 0;
    int32_t SubID = 0;
    std::string Data;
  };
  struct TParameterWrite {
    TParameter* Parameter = nullptr;
    std::string Text;
  };

  // The parameter of the UPID while it holds a value; nullptr otherwise, or without one.
  const TParameter* ValuedParameter(int32_t upid) const;

  bool FindServices() override;
  void StartStep(bool& busy) override;
  void BuildOnce();
  void LoadCommandDefinitions(const std::string& path);
  bool DeviceOnline() const;
  // A table of an unknown version ends the service's work for good: what was latched is
  // dropped, so that no update waits for a worker that serves nothing more.
  bool Refused() const { return GetServiceStatus() == ssError; }
  // state when idle, else the latch bit; a request that sets the state opens an update.
  void Request(TWorkerState state, TLatch latch, bool open_update);
  void RequestMotionCommand(int32_t master_id, int32_t sub_id, const std::string& data);
  void SetState(TWorkerState state);
  void EndUpdate(uint8_t bits);
  void ClearChanges();

  void Step();
  void StepIdle(int32_t& wait);
  void TakeLatch(uint16_t bit);
  void ParameterTurn(TServiceClient& client);
  void RunParameterJob();
  void WriteOneParameter();
  void ParameterUpdate();
  void VariableTurn(TServiceClient& client);
  void VariableUpdate();
  void StatusTurn(TServiceClient& client);
  void StatusUpdate();
  // A latched request of an outside change, with an update of its own.
  void LatchChange(uint16_t bit);

  void SendTable(const std::string& data);
  void RequestDone();
  void TableAnswer(uint8_t result, const std::string& answer);
  void NextUpload();
  void EndUpload();
  void NextDownload();
  size_t ChunkSize() const;
  // Why a save cannot reach the drive now; empty when it can.
  std::string SaveRefusal() const;
  // Ends the save for its requester (RequestSaveToFlash tells how), inside an update.
  void EndSave(const std::string& failure);
  // Told, the service in error, the worker waiting for good.
  void TransferRefused(const std::string& text);
  // A transfer that ended on a device error or a broken answer, told with the drive and what
  // failed: its entries stay marked for the next download.
  void TransferFailed(const std::string& what);
  void Tell(const std::string& text) const;

  TModuleServiceBase* module_service_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TParameterService* parameter_service_ = nullptr;
  TVariableService* variable_service_ = nullptr;
  TStatusService* status_service_ = nullptr;
  TVeskConnection* connection_ = nullptr;

  uint8_t change_bits_ = 0;
  bool edit_open_ = false;
  bool edit_update_open_ = false;  // the edit's update waits for its download
  TWorkerState state_ = wsIdle;
  uint16_t latch_ = 0;
  bool built_ = false;
  bool table_uploaded_ = false;
  bool update_open_ = false;

  TZebMotionCmdList definitions_;
  std::vector<std::unique_ptr<TZebTableEntry>> entries_;
  TZebMotionData motion_data_;
  TZebLiveData live_data_;
  TZebSequencerData sequencer_data_;

  TParameterJob parameter_job_ = pjNone;
  bool parameter_batch_sent_ = false;
  TParameterWrite pending_write_;
  TParameterWrite latched_write_;
  TZebSequencerData::TSlots sequencer_write_{};
  TZebSequencerData::TSlots latched_sequencer_{};
  TMotionCommand motion_command_;
  TMotionCommand latched_motion_;
  int64_t last_count_ = 0;

  std::vector<TZebTableEntry*> work_list_;
  std::set<const TZebTableEntry*> unsent_;  // of a failed download, kept marked
  std::string save_failure_;
  std::string image_;
  size_t image_sent_ = 0;
  size_t bytes_to_come_ = 0;
  size_t last_chunk_asked_ = 0;  // 0: the first chunk of the entry is yet to be asked
  bool request_out_ = false;

  std::unique_ptr<TCustomPattern> command_;
  TServiceClient parameter_client_;
  TServiceClient variable_client_;
  TServiceClient status_client_;
  TServiceProvider provider_{this};
  TPooledActor actor_{"ZebConfiguratorActor"};
  TKxSignal signal_;
  TKxTask task_{"ZebConfiguratorSrv"};  // last: its step uses the members above
};

}  // namespace tav
