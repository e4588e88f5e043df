#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/blocks/block_reader.h"
#include "comm/client/pooled_actor.h"
#include "comm/client/vesk_listener.h"
#include "device/services/device_service.h"
#include "device/services/service_provider.h"
#include "runtime/objects/ref_obj.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "runtime/tasks/kx_timer.h"
#include "scope/service/osci_description.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TCustomPattern;
class TModelItem;
class TModuleServiceBase;
class TOsciClient;
class TOsciDataInterface;
class TParameterService;
class TScopeAnswer;
class TScopeServiceCollection;
class TUnitService;
class TVarItem;
class TVariableService;
class TVeskConnection;

// The steps of the service's request task.
enum TOsciState : uint8_t {
  osIdle = 0,
  osPrepare = 1,
  osCreateCommands = 2,
  osReadVersion = 3,
  osReadDescription = 4,
  osReadSources = 5,
  osReadSamples = 6,
  osReadTiming = 7,
  osReadTriggers = 8,
  osReadTrigMode = 9,
  osReadStartStatus = 10,
  osStarted = 11,
  osStop = 12,
  osWriteTiming = 15,
  osWriteSamples = 16,
  osWriteTrigMode = 17,
  osWriteTrigger = 18,
  osWriteChannel = 19,
  osWriteSource = 20,
  osStart = 21,
  osReadTimeBase = 22,
  osReadDescriptionToStart = 23,
  osReadEndStatus = 24,
  osReadBufferAddress = 25,
  osReadRingStart = 26,
  osReadTriggerPosition = 27,
  osReadValidCount = 28,
  osPoll = 29,
  osReadData = 30,
};

// How long the service waits for a recording where the drive names no time.
struct TOsciServiceTimes {
  // Beyond its samples' time, for a recording to end: from its start without a trigger
  // condition, else from the trigger.
  int32_t RecordingGrace = 5000;  // ms
  // From the answer to one read of a recording's status to the next read: a drive that answers
  // at once is not asked again at once, so that a recording costs the program about what it
  // takes of the drive's time, not what the line can carry. Its end comes by the drive's message
  // as soon as it ends.
  int32_t PollPause = 20;  // ms
};

// What changed of the setups since the provider's last update.
enum TOsciChange : uint8_t { ocAdded = 1, ocRemoved = 2, ocRenamed = 4 };

// The device service "OsciService": the drive's own sampler. It reads the drive's oscilloscope
// description and what the drive is set to record, keeps the setups (TOsciClient) under its entry
// in the model tree, gives one setup at a time its turn, writes that setup's derived settings to
// the drive, starts and watches the acquisition and reads the recorded samples back. Every request
// goes through one actor, so at most one is on its way; the drive reports acquisition events by
// message 135. Offline it stands for a drive of the default description, so that setups and
// recordings can be edited and shown. GUI thread only.
class TOsciService : public TDeviceService {
 public:
  static constexpr char kReadOutName[] = "Read out";
  static constexpr char kDefaultName[] = "Default";
  static constexpr uint8_t kEventCode = 135;

  // The entry (image 16, the setups' view factory) is captioned with config "Caption" and shown
  // when config "Visible" is true.
  TOsciService(TDevice& device, TSLNamedCollection& config);
  // Removes every setup.
  ~TOsciService() override;

  // Needs "VeskService", "StatusService", "VariableService", "ModuleService", "UnitService" and
  // "ParameterService" (else Error) and waits until they run; not available when the modules say
  // so. Online it reads the drive's description and setup (busy) and ends Started; offline it is
  // Started at once.
  void Startup(bool& busy) override;
  void ShutDown(bool& busy) override;
  void Kill() override;

  // The setups' side. ClientConnect raises "<class>.ClientConnect: already connected" for a name
  // in the list, ClientRelease "<class>.ClientRelease: not current client" for any setup but the
  // current one.
  void ClientConnect(TOsciClient& client);
  void ClientDisconnect(TOsciClient& client);
  void WakeUp();  // a setup's request is pending
  void ClientRelease(TOsciClient& client);
  // Why no measurement can be asked for now ("The oscilloscope of Drive on COM1 cannot record:
  // ..."); empty when one can.
  std::string MeasurementRefusal() const;
  void BeginMeasurement();
  void StopMeasurement();
  // The continuous run ends after its recording; asked before the run began, it records once.
  void EndContinuous();

  // The setups, each with an entry below the service's; a change ends in an update of the
  // provider. CreateClient makes a unique name of the name, takes the comment, settings and
  // display settings of the recording dictionary (offline also its "OsciDescription", which must
  // be usable, else it raises) and its channel data; the setup has data. An index outside the
  // setups raises "<class>.GetClient: index <index> out of bounds".
  TOsciClient& CreateClient(const std::string& name, const TSLNamedCollection* recording,
                            bool keep_settings);
  TOsciClient& DuplicateClient(const TOsciClient& source);
  void RemoveClient(int32_t index);
  // A name that another setup has raises "TOsciService.RenameClient: a setup named '<name>'
  // already exists": export and removal go by name.
  void RenameClient(const std::string& name, int32_t index);
  void SetClientComment(const std::string& comment, int32_t index);
  int32_t GetClientCount() const { return static_cast<int32_t>(clients_.size()); }
  // In any letter case; -1 for none.
  int32_t IndexOfClient(const std::string& name) const;
  TOsciClient& GetClient(int32_t index) const;
  TOsciClient* CurrentClient() const { return current_; }

  const TOsciDescription& Description() const { return description_; }
  int32_t GetAddrRes() const { return description_.AddrRes; }
  double GetIncrTime() const { return description_.IncrTime; }
  int32_t GetMaxBufSize() const { return description_.MaxBufSize; }
  int32_t GetChanCount() const { return description_.ChanCount; }
  int32_t GetTrigChanCount() const { return description_.TrigChanCount; }
  // The drive's oscilloscope version, 0 until read.
  uint16_t Version() const { return version_; }
  TOsciState State() const { return state_; }
  uint8_t ChangeFlags() const { return change_flags_; }
  // The settings new setups start from, after the drive's module information.
  const TSLDictionary& DefaultSettings() const { return *defaults_; }
  // The variables that setups bind to; nullptr before the start found them.
  const TVariableService* Variables() const { return variable_service_; }
  TServiceProvider& Provider() { return provider_; }
  TModelItem& ModelItem() const { return *model_item_; }
  TOsciDataInterface& DataInterface() { return *data_interface_; }
  TOsciServiceTimes& Times() { return times_; }

 private:
  // Start steps.
  void FindServices();
  void StartStep(bool& busy);
  void CopyModuleDefaults();
  void MakeUnavailable();

  // The request task and its states.
  void RequestTask();
  void RunState();
  void CreateCommands();
  void ServePending();
  // Every setup still waiting for its turn ends without data; the reason, when given, is told to
  // the window of each (its Report), else shown once.
  void WithdrawRequests(const std::string& reason);
  // The setup being measured; raises when there is none (it was removed meanwhile).
  TOsciClient& Measured() const;
  void WriteTriggerMode();
  void WriteTrigger();
  void WriteChannel();
  void ReadChannelData();
  void FinishReadout();
  void CloseReadoutBracket();
  // Each puts one request through the actor; its completion takes the answer.
  void SendRead(const std::string& request);
  void SendWrite(const std::string& request);
  void SendControl(uint8_t sub_code);
  void Send(const TCustomPattern& pattern, const std::string& request,
            std::function<void(TVeskActor&)> done);
  void ReadBlockData(uint32_t address);
  bool RequestInFlight() const;
  // The command set; raises before the online start made it.
  const TScopeServiceCollection& Commands() const;

  // Answers and events.
  void HandleResponse(TVeskActor& actor);
  void TakeAnswer(const TScopeAnswer& answer);
  void TakeDescription(const TScopeAnswer& answer);
  void TakeStartStatus(uint16_t status);
  void TakeEndStatus(uint16_t status);
  void TakePollStatus(uint16_t status);
  // The polling of a recording begins; without a trigger condition the drive records at once.
  void PollRecording();
  void SamplingStarted();
  // The recording must end within its samples' time and the grace.
  void ArmRecordingDeadline();
  // What follows the end of a recording, by the status word or the drive's message: the status
  // read before the data, a new start of a continuous run without reading, or -1 to stay.
  int32_t StateAfterSamplingEnd();
  void TakeTimeBase(uint32_t nanoseconds);
  void OnWriteDone(TVeskActor& actor);
  // The message of a failed write or control: sampling size, pretrigger or the result.
  std::string WriteErrorText(uint8_t result) const;
  // What the drive's result means, with the operation on its way and the drive named: "The
  // oscilloscope of Drive on COM1 could not read the state of its recording: Vesk error: 143".
  std::string DriveErrorText(uint8_t result) const;
  // Tells the user, as a warning of the window that started the measurement where it has one.
  void Tell(const std::string& text) const;
  void HandleEvent(const std::string& telegram);
  void BlockReader(TBlockReader& reader);
  void StoreChannelData(TBlockReader& reader);
  // After an answer or a completion: the state an event asked for, then a stop asked for.
  void ContinueAfterAnswer();
  // A failure: told, the current setup idle and without its turn, state 0; a start that fails
  // ends in Error.
  void Fail(const std::string& text);
  // An answer the service cannot use: the same, but a start ends Started.
  void RefuseResponse(const std::string& text);
  // The current setup is idle with "Ready", hears code, and gives its turn back.
  void EndMeasurement(int32_t code);
  double SecondsOf(uint32_t nanoseconds) const;

  // The read-out of the drive's setup at start.
  TSLNamedCollection& ReadOutGeneral();
  void TakeSources(const TScopeAnswer& answer);
  void TakeTriggers(const TScopeAnswer& answer);
  // The variable with the drive's UPID, a mirror of its parameter in "User Defined" when there
  // is none; nullptr when neither exists.
  TVarItem* VariableOfUPID(uint16_t upid);
  void ServeReadOut();
  void CreateDefaultSetup();

  void UpdateDone();
  TOsciClient& Adopt(std::unique_ptr<TOsciClient> client);

  TOsciDescription description_;
  uint16_t version_ = 0;
  std::vector<TOsciClient*> clients_;  // in creation order
  std::vector<std::unique_ptr<TOsciClient>> owned_;
  TOsciClient* current_ = nullptr;
  uint8_t change_flags_ = 0;

  TOsciState state_ = osIdle;
  const char* operation_ = "";  // of the request on its way, as DriveErrorText names it
  int32_t counter_ = 0;
  bool sampling_started_ = false;
  bool stop_requested_ = false;
  bool continuous_ = false;
  bool end_requested_ = false;  // the setup served asked its continuous run to end
  bool readout_bracket_ = false;  // the provider's update bracket of a data read-out is open
  int32_t event_state_ = -1;      // the state an event asked for while a request was on its way
  uint16_t trigger_mode_ = 0;
  uint16_t ring_start_ = 0;
  uint16_t valid_count_ = 0;
  bool deadline_armed_ = false;
  TKxTimer recording_deadline_;  // fires nothing: the polls read what remains
  TKxTimer poll_pause_;          // fires nothing: the next poll waits for what remains
  TOsciServiceTimes times_;

  TRef<TSLDictionary> defaults_;  // for new setups
  TRef<TSLDictionary> read_out_;  // the drive's setup

  TDeviceService* vesk_service_ = nullptr;
  TVeskConnection* connection_ = nullptr;
  TDeviceService* status_service_ = nullptr;
  TVariableService* variable_service_ = nullptr;
  TModuleServiceBase* module_service_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TParameterService* parameter_service_ = nullptr;
  bool interface_registered_ = false;

  std::unique_ptr<TScopeServiceCollection> commands_;
  TVeskListener listener_{kEventCode};
  TBlockReader block_reader_;
  TPooledActor actor_{"Osci Service Actor"};
  TModelItem* model_item_;  // owned by the model tree
  std::unique_ptr<TOsciDataInterface> data_interface_;
  TServiceProvider provider_{this};
  TKxSignal signal_;
  TKxTask task_{"OscilloscopeService"};  // last: its step uses the members above
};

}  // namespace tav
