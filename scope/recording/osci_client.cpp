/*
 * Runs one oscilloscope setup against the service: it holds the wanted settings, the device
 * settings derived from them and the data of each channel. Connect registers the setup and sizes
 * all three; Start derives the settings, files a request and leaves a task waiting on turn_. Serve
 * signals turn_, and TaskStep then begins the measurement or withdraws a cancelled one.
 * RequestPending, State, turn_ and the service's current client together describe how far a run
 * has come, so a change to one must fit the others.
 */
#include "scope/recording/osci_client.h"

#include <typeinfo>

#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "scope/service/osci_service.h"
#include "scope/settings/device_numbers.h"

namespace tav {

namespace {
constexpr int32_t kBitsOfMask = 32;

// The "GeneralSettings" of the service's defaults, when they have that dictionary.
const TSLNamedCollection* DefaultGeneral(const TOsciService& service) {
  const TSLDictionary& defaults = service.DefaultSettings();
  if (!defaults.Exists("GeneralSettings")) return nullptr;
  return &As<TSLNamedCollection>(defaults.GetObjWithName("GeneralSettings"));
}

// Appends default channels and triggers until the settings have the counts.
void FillUp(TGeneralSettings& settings, int32_t channels, int32_t triggers) {
  // The lists just grow here; settings with more entries than the service has keep the surplus.
  while (settings.GetChannelCount() < channels) {
    settings.AddChannel(std::make_unique<TChannelSettings>());
  }
  while (settings.GetTriggerCount() < triggers) {
    settings.AddTrigger(std::make_unique<TTriggerSettings>());
  }
}
}  // namespace

TOsciClient::TOsciClient(const TOsciService& service)
    : Settings(std::make_unique<TGeneralSettings>(DefaultGeneral(service))),
      DeviceSettings(std::make_unique<TGeneralSettings>()),
      DisplaySettings(std::make_unique<TDisplaySettings>()) {}

TOsciClient::~TOsciClient() {
  // A current client is released while it is still connected. Both steps test service_, as the
  // setup may never have been connected or may have disconnected already.
  if (service_ && service_->CurrentClient() == this) service_->ClientRelease(*this);
  if (service_) Disconnect();
}

void TOsciClient::Connect(TOsciService& service, bool keep_settings) {
  if (service_) throw Exception(ClassNameOf(typeid(*this)) + ".Connect: already connected");
  service.ClientConnect(*this);
  // Set after ClientConnect has returned, so if that raises, the setup still counts as unconnected
  // and its destructor does not try to disconnect.
  service_ = &service;
  // With keep_settings the setup's own IncrTime stays, otherwise it takes over the service's.
  if (!keep_settings) Settings->IncrTime = service.GetIncrTime();
  // Both sets must reach the service's counts before the loop below indexes channels by them.
  for (TGeneralSettings* settings : {Settings.get(), DeviceSettings.get()}) {
    FillUp(*settings, service.GetChanCount(), service.GetTrigChanCount());
  }
  for (int32_t i = 0; i < service.GetChanCount(); ++i) Settings->GetChannel(i).Enabled = true;
  BindVariables();
  // Missing buffers are added and existing ones kept, so recorded data outlives a reconnect. This
  // precedes UpdateDeviceSettings, which writes captions and scales into the buffers.
  while (GetChanDataCount() < service.GetChanCount()) {
    chan_data_.push_back(std::make_unique<TChanData>());
  }
  UpdateDeviceSettings();
}

void TOsciClient::BindVariables() {
  const TVariableService* variables = service_ ? service_->Variables() : nullptr;
  if (!variables) return;
  // Bounded by both counts, so settings with fewer channels than the service are bound as far as
  // they go.
  for (int32_t i = 0; i < service_->GetChanCount() && i < Settings->GetChannelCount(); ++i) {
    Settings->GetChannel(i).Bind(*variables);
  }
  for (int32_t i = 0; i < service_->GetTrigChanCount() && i < Settings->GetTriggerCount(); ++i) {
    Settings->GetTrigger(i).Bind(*variables);
  }
}

void TOsciClient::Disconnect() {
  if (!service_) throw Exception(ClassNameOf(typeid(*this)) + ".Disconnect: not connected");
  service_->ClientDisconnect(*this);
  service_ = nullptr;
}

void TOsciClient::Request() {
  const std::string name = ClassNameOf(typeid(*this));
  // The checks all come before the first change, so a refused request leaves RequestPending as it
  // was and does not wake the service.
  if (!service_) throw Exception(name + ".Request: not connected");
  if (RequestPending) throw Exception(name + ".Request: request already set");
  if (service_->CurrentClient() == this) throw Exception(name + ".Request: already current client");
  if (const std::string refusal = service_->MeasurementRefusal(); !refusal.empty()) {
    throw Exception(refusal);
  }
  // Set before the wake-up, so that the service finds the request when it looks.
  RequestPending = true;
  service_->WakeUp();
}

// The settings are derived first, so that a setup that cannot be derived asks for nothing.
void TOsciClient::Start() {
  UpdateDeviceSettings();
  Request();
  StatusText = "Waiting for oscilloscope service";
  // The handler stays empty while the task is started and put to wait on turn_, so TaskStep cannot
  // run through it before the wait is in place.
  task_.OnExecute = nullptr;
  task_.Start();
  task_.WaitFor(turn_, KxInfinite);
  task_.OnExecute = [this](TKxTask&) { TaskStep(); };
  State = ocsRunning;
  HasData = false;
  NewData = false;
}

void TOsciClient::TaskStep() {
  // One step per run is enough; the next Start starts the task again.
  task_.Terminate();
  if (State == ocsCancelled) {
    RequestPending = false;
    State = ocsIdle;
    StatusText = "Ready";
    // The service may have served the setup before its task saw the cancel.
    if (service_ && service_->CurrentClient() == this) {
      service_->ClientRelease(*this);
    } else {
      // Abort raised the signal itself, so it is cleared here; otherwise the next run would find
      // turn_ already set and not wait for its turn.
      ClearServed();
    }
    TellState(oscNoData);
    return;
  }
  // A setup that was disconnected while it waited has no service to measure with.
  if (!service_) return;
  service_->BeginMeasurement();
  if (State != ocsEnding) State = ocsRunning;  // a stop may have come while it waited
  TellState(oscStarted);
}

void TOsciClient::Abort() {
  // Served but not yet begun, the service is still idle: the task withdraws the run as it steps.
  const bool served = service_ && service_->CurrentClient() == this;
  // A measurement under way is stopped through the service, and the setup's own State is left
  // alone here.
  if (served && service_->State() != osIdle) {
    service_->StopMeasurement();
  } else if (RequestPending || served) {
    // The request is withdrawn and State set before the signal, so that the woken TaskStep finds
    // ocsCancelled and returns the setup to ocsIdle instead of measuring. With neither a request
    // nor a turn, Abort does nothing.
    RequestPending = false;
    State = ocsCancelled;
    turn_.SetSignal(true);
  }
}

void TOsciClient::StopContinuous() {
  if (!service_ || service_->CurrentClient() != this) {
    Abort();  // still waiting for the service: nothing was recorded to end with
    return;
  }
  // Marks the run as ending, which a TaskStep still to come respects by not setting ocsRunning
  // again.
  State = ocsEnding;
  service_->EndContinuous();
}

void TOsciClient::Release() {
  if (service_) service_->ClientRelease(*this);
}

void TOsciClient::Serve() {
  turn_.SetSignal(true);
  // Cleared before DoServe, so an OnServe handler sees a setup that is no longer waiting.
  RequestPending = false;
  DoServe();
}

void TOsciClient::ClearServed() { turn_.SetSignal(false); }

void TOsciClient::DoServe() {
  if (OnServe) OnServe(*this);
}

void TOsciClient::TellState(int32_t code) {
  if (OnState) OnState(*this, code);
}

void TOsciClient::UpdateDeviceSettings() {
  const double time_base = service_ ? service_->GetIncrTime() : 0.0;
  // Without a service or a time base nothing is derived, and the previous device settings and
  // channel descriptions stay.
  if (time_base == 0) return;
  DeriveDeviceSettings(*Settings, *DeviceSettings, time_base);
  for (int32_t i = 0; i < GetChanDataCount() && i < DeviceSettings->GetChannelCount(); ++i) {
    const TChannelSettings& channel = DeviceSettings->GetChannel(i);
    TChanData& data = *chan_data_[static_cast<size_t>(i)];
    data.On = channel.ChannelOn;
    // A DirName "Axis" with a VarName "Speed" gives "Axis: Speed"; without a DirName the variable
    // name stands alone.
    data.Caption =
        channel.DirName.empty() ? channel.VarName : channel.DirName + ": " + channel.VarName;
    data.Scale = channel.VarScale;
    data.Offset = channel.VarOffset;
    data.SetUnit(channel.VarUnit);
    data.VarType = channel.VarType;
    // BitValue 3 gives the mask 8. Outside 0 to 31 the mask is 0, which makes a BOOL16 channel
    // read 0; shifting by 32 or more would be undefined.
    data.BitMask = channel.BitValue >= 0 && channel.BitValue < kBitsOfMask
                       ? uint32_t{1} << channel.BitValue
                       : 0;
    // Every Divider-th tick is a sample: a time base of 0.001 s and a Divider of 10 give 0.01 s.
    data.XIncrement = time_base * DeviceSettings->Divider;
  }
}

int64_t TOsciClient::GetDivider() const {
  return DividerOf(*DeviceSettings, service_ ? service_->GetIncrTime() : 0.0);
}

double TOsciClient::GetSamplePeriod() const {
  // Without a service the time base counts as 0, and so does the period.
  return static_cast<double>(GetDivider()) * (service_ ? service_->GetIncrTime() : 0.0);
}

int64_t TOsciClient::GetDelaySamples() const {
  return DelaySamplesOf(*DeviceSettings, service_ ? service_->GetIncrTime() : 0.0);
}

TChanData& TOsciClient::GetChanData(int32_t index) const {
  if (index < 0 || index >= GetChanDataCount()) {
    throw Exception(Format("TOsciClient.GetChanData: index %d out of bounds", index));
  }
  return *chan_data_[static_cast<size_t>(index)];
}

void TOsciClient::TakeTimeOffset() {
  // The delay in samples becomes a time: 50 samples at a period of 0.01 s give 0.5 s.
  TimeOffset = static_cast<double>(GetDelaySamples()) * GetSamplePeriod();
}

}  // namespace tav
