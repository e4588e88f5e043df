#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "device/model/model_object.h"
#include "runtime/objects/ref_obj.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "scope/recording/chan_data.h"
#include "scope/settings/display_settings.h"
#include "scope/settings/general_settings.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TModelItem;
class TOsciService;
class TSLStorageObject;

// Where a setup is in a measurement.
enum TOsciClientState : uint8_t {
  ocsIdle = 0,
  ocsRunning = 2,
  ocsEnding = 3,     // the continuous run ends after its recording
  ocsCancelled = 4,  // the request is withdrawn before its run began
};

// What OnState tells.
enum TOsciStateCode : int32_t {
  oscStarted = 0,
  oscNoData = 1,  // ended without new data: finished, stopped, cancelled or failed
  oscDataReady = 2,
};

// One oscilloscope setup: a named, commented set of user settings and display settings, the
// settings derived from them for the drive, and the recorded data of each channel. Its service
// gives it its turn for a measurement; its task "OsciClient" waits for that turn. GUI thread
// only.
class TOsciClient : public TModelObject {
 public:
  using TServeEvent = std::function<void(TOsciClient& client)>;
  using TStateEvent = std::function<void(TOsciClient& client, int32_t code)>;

  // Not connected; the settings are the service's default "GeneralSettings", the derived ones
  // the defaults.
  explicit TOsciClient(const TOsciService& service);
  // Gives its turn back and disconnects.
  ~TOsciClient() override;
  TOsciClient(const TOsciClient&) = delete;
  TOsciClient& operator=(const TOsciClient&) = delete;

  // Joins the service's setups under its name (raising as ClientConnect does), takes the time
  // base unless keep_settings, fills settings and derived settings up to the drive's channels
  // and triggers, binds their variables, adds channel data up to the channels and derives. A
  // bound setup raises "<class>.Connect: already connected".
  void Connect(TOsciService& service, bool keep_settings);
  // Raises "<class>.Disconnect: not connected" when not bound.
  void Disconnect();
  bool IsConnected() const { return service_ != nullptr; }

  // Raises "<class>.Request: not connected", "... request already set", "... already current
  // client" or the service's refusal (TOsciService::MeasurementRefusal); else the request is
  // pending and the service woken.
  void Request();
  // A measurement: the request, and the task waits for the turn, then begins it at the service.
  void Start();
  // Stops the current measurement, or withdraws a request that the service has not begun.
  void Abort();
  // Ends a continuous run after its current recording, which is then read; a run still waiting
  // for the service is withdrawn.
  void StopContinuous();
  void Release();  // gives the turn back when bound
  // By the service: the setup's turn.
  void Serve();
  void ClearServed();
  bool Served() const { return turn_.State(); }

  // The derived settings and the channel data's scaling after the settings and the service's time
  // base; nothing while the time base is 0.
  void UpdateDeviceSettings();
  int64_t GetDivider() const;
  double GetSamplePeriod() const;  // seconds
  int64_t GetDelaySamples() const;

  int32_t GetChanDataCount() const { return static_cast<int32_t>(chan_data_.size()); }
  // An index outside raises "TOsciClient.GetChanData: index <index> out of bounds".
  TChanData& GetChanData(int32_t index) const;
  void SetComment(const std::string& comment) { Comment = comment; }

  // The source's values re-quantised with this setup's scaling, at this setup's time offset.
  void CopyChanData(const TOsciClient& source);
  // A stored recording: its comment, settings and display settings where present, its values;
  // the variables bound and the time offset as CreateClient sets it. The data must be a
  // dictionary. A load that fails raises and leaves the setup as it was.
  void LoadFromStorage(TSLStorageObject& stored);
  // The recording as CSV, lines ended by CR LF; a failed write raises.
  void WriteCsv(std::ostream& file) const;
  // The recording dictionary of a configuration item.
  TRef<TSLDictionary> SaveRecording() const;
  // The channel data of each "ChanDataArray" element that has its channel, at the time offset.
  void LoadChanDataArray(const TSLNamedCollection& recording);
  // TimeOffset from the delay in samples.
  void TakeTimeOffset();
  // OnState with the code, when assigned.
  void TellState(int32_t code);

  std::string Name;
  std::unique_ptr<TGeneralSettings> Settings;
  std::unique_ptr<TGeneralSettings> DeviceSettings;
  std::unique_ptr<TDisplaySettings> DisplaySettings;
  double TimeOffset = 0.0;  // seconds from the trigger to the first sample
  bool HasData = false;
  bool NewData = false;
  std::string StatusText;
  std::string Comment;
  bool RequestPending = false;
  uint8_t State = ocsIdle;
  TModelItem* ModelItem = nullptr;  // the entry below the service's, when it has one

  TServeEvent OnServe;
  TStateEvent OnState;
  // Where the service tells what went wrong with a measurement of this setup: warnings of the
  // window that started it; unset, a message box of the program.
  std::function<void(const std::string& text)> Report;

  TOsciService* Service() const { return service_; }

 protected:
  virtual void DoServe();

 private:
  void TaskStep();
  // Binds the variables of the channels and triggers below the drive's counts.
  void BindVariables();
  void LoadRecording(const TSLDictionary& recording);

  TOsciService* service_ = nullptr;
  std::vector<std::unique_ptr<TChanData>> chan_data_;
  TKxSignal turn_;
  TKxTask task_{"OsciClient"};  // last: its step uses the members above
};

}  // namespace tav
