// The request task of the oscilloscope service: one state per request, each sent through the one
// actor; the answer or completion picks the next state and wakes the task.
#include <exception>
#include <typeinfo>

#include "comm/client/vesk_connection.h"
#include "runtime/debug/debug_history.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "scope/service/scope_answer.h"
#include "scope/service/scope_requests.h"
#include "scope/service/scope_service_collection.h"
#include "scope/settings/device_numbers.h"

namespace tav {

namespace {
// Runs the service's state machine: a pass of RequestTask waits on signal_ and, unless a request
// is in flight, RunState performs the step of state_. A measurement writes timing, sample count,
// trigger mode, triggers, and channels with their sources, then starts; later states read the
// results, and FinishReadout goes back to osStart or osIdle. current_ is the setup being measured,
// and counter_ the one-based number of the trigger or channel a repeating state is at. A step that
// sends nothing but needs a successor sets signal_ itself, since no answer will wake the task.
std::string Bytes(std::initializer_list<uint8_t> bytes) {
  std::string text;
  for (uint8_t byte : bytes) text += static_cast<char>(byte);
  return text;
}
}  // namespace

void TOsciService::RequestTask() {
  // Cleared before the work and not after it, so a signal set while the state runs is kept and
  // gives another pass.
  signal_.SetSignal(false);
  // The next read of a recording's status waits for its pause, unless the drive's message of the
  // end or the user's stop comes first.
  const int64_t pause = state_ == osPoll && !stop_requested_ ? poll_pause_.RemainingTime() : 0;
  // With 300 left of the pause the wait is limited to 300 and this pass sends nothing; a later
  // pass that finds no time left sends the read.
  task_.WaitFor(signal_, pause > 0 ? static_cast<int32_t>(pause) : KxInfinite);
  // One request at a time: the answer on its way wakes the task again.
  if (pause > 0 || RequestInFlight()) return;
  // EInvalidResponse has to be caught ahead of std::exception, which would otherwise take it and
  // send an unusable answer to Fail.
  try {
    RunState();
  } catch (const EInvalidResponse& e) {
    RefuseResponse(e.what());
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

// Throws instead of giving null, so the measuring states need no check of their own; RequestTask
// passes the error to Fail.
TOsciClient& TOsciService::Measured() const {
  if (!current_) throw Exception(ClassNameOf(typeid(*this)) + ": no setup is measuring");
  return *current_;
}

// Write states choose their successor here, straight after sending. States that send a read or
// control command leave state_ for the answer to change.
void TOsciService::RunState() {
  switch (state_) {
    case osIdle:
      ServePending();
      break;
    case osPrepare:
      SendControl(scPrepare);
      break;
    case osCreateCommands:
      CreateCommands();
      break;
    case osReadVersion:
      SendRead(Bytes({srVersion}));
      break;
    case osReadDescription:
    case osReadDescriptionToStart:
      SendRead(Bytes({srDescription}));
      break;
    case osReadSources:
      SendRead(Bytes({srSources, SelectionMask(GetChanCount())}));
      break;
    case osReadSamples:
      SendRead(Bytes({srSamples}));
      break;
    case osReadTiming:
      SendRead(Bytes({srTiming}));
      break;
    case osReadTriggers:
      SendRead(Bytes({srTriggers, SelectionMask(GetTrigChanCount())}));
      break;
    case osReadTrigMode:
      SendRead(Bytes({srTrigMode}));
      break;
    case osReadStartStatus:
    case osReadEndStatus:
    case osPoll:
      SendRead(Bytes({srStatus}));
      break;
    case osStarted:
      SetServiceStatus(ssStarted);
      state_ = osIdle;
      signal_.SetSignal(true);  // a setup may have asked meanwhile
      break;
    case osStop:
      SendControl(scStop);
      break;
    case osWriteTiming: {
      const TOsciClient& client = Measured();
      // state_ moves on only after the request is built and sent, so a value out of range throws
      // while state_ still names the failing step.
      SendWrite(TimingRequest(client.GetDivider(), client.GetDelaySamples()));
      state_ = osWriteSamples;
      break;
    }
    case osWriteSamples:
      SendWrite(SampleCountRequest(Measured().DeviceSettings->NrOfSamples));
      state_ = osWriteTrigMode;
      break;
    case osWriteTrigMode:
      WriteTriggerMode();
      break;
    case osWriteTrigger:
      WriteTrigger();
      break;
    case osWriteChannel:
      WriteChannel();
      break;
    case osWriteSource:
      // WriteChannel has already raised counter_, so counter_ - 1 is the channel it just enabled;
      // the return to osWriteChannel then takes the next one.
      SendWrite(ChannelSourceRequest(Measured().DeviceSettings->GetChannel(counter_ - 1),
                                     counter_ - 1, AddressBytesOf(version_)));
      state_ = osWriteChannel;
      break;
    case osStart:
      sampling_started_ = false;  // the drive tells of this recording's start anew
      SendControl(scStart);
      // The counting states raise counter_ before they use it, so 0 makes them begin with the
      // first channel.
      counter_ = 0;
      break;
    case osReadTimeBase:
      SendRead(Bytes({srTimeBase}));
      break;
    case osReadBufferAddress:
      // Channels count from 0 in the request: the first pass raises counter_ to 1 and asks for
      // channel 0.
      ++counter_;
      SendRead(Bytes({srBufferAddress, static_cast<uint8_t>(counter_ - 1)}));
      break;
    case osReadRingStart:
      SendRead(Bytes({srRingStart}));
      counter_ = 0;
      break;
    case osReadTriggerPosition:
      SendRead(Bytes({srTriggerPosition}));
      counter_ = 0;
      break;
    case osReadValidCount:
      SendRead(Bytes({srValidCount}));
      counter_ = 0;
      break;
    case osReadData:
      ReadChannelData();
      break;
  }
}

// A connection of a generation without the oscilloscope's commands must not get its requests.
void TOsciService::CreateCommands() {
  // The version is decimal text: "48" becomes 0x30, which is supported. Empty text becomes 0,
  // which is refused, and text that is no number makes std::stoi throw, which ends in Fail.
  const std::string version = vesk_service_->GetServiceVar("VeskVersion");
  const int32_t protocol = version.empty() ? 0 : std::stoi(version);
  if (!TScopeServiceCollection::Supports(static_cast<uint8_t>(protocol))) {
    DebugError(
        Format("The oscilloscope service can not be started: the drive's protocol version "
               "%.2X has no oscilloscope commands!",
               protocol));
    MakeUnavailable();
    return;
  }
  commands_ = std::make_unique<TScopeServiceCollection>(*connection_);
  listener_.Attach(*connection_);
  state_ = osReadVersion;
  signal_.SetSignal(true);
}

void TOsciService::ServePending() {
  // One setup measures at a time; the others keep their requests until current_ is empty again.
  if (current_) return;
  // Requests made while the service is not started are withdrawn with the reason, not kept for
  // later.
  if (GetServiceStatus() != ssStarted) {
    WithdrawRequests(MeasurementRefusal());
    return;
  }
  for (TOsciClient* client : clients_) {
    if (!client->RequestPending) continue;
    current_ = client;
    end_requested_ = false;
    client->Serve();
    return;
  }
}

void TOsciService::WriteTriggerMode() {
  const TGeneralSettings& settings = *Measured().DeviceSettings;
  SendWrite(TriggerModeRequest(settings.TrigCond));
  // Fixed for the run at this point; FinishReadout uses it to decide between another start and the
  // end.
  continuous_ = settings.AcqMode == amContinuous && !end_requested_;
  counter_ = 0;
  // The count is tested here because WriteTrigger sends before it compares, and would write one
  // trigger even to a drive that has none.
  if (HasTriggerCondition(settings.TrigCond) && GetTrigChanCount() > 0) {
    current_->StatusText = "Waiting for trigger";
    state_ = osWriteTrigger;
  } else {
    state_ = osWriteChannel;
  }
}

// Writes one trigger per pass. With two triggers, the passes at counter_ 1 and 2 send indexes 0
// and 1, and the second also moves on to the channels.
void TOsciService::WriteTrigger() {
  const TGeneralSettings& settings = *Measured().DeviceSettings;
  ++counter_;
  SendWrite(
      TriggerRequest(settings.GetTrigger(counter_ - 1), counter_ - 1, AddressBytesOf(version_)));
  if (GetTrigChanCount() <= counter_) {
    state_ = osWriteChannel;
    counter_ = 0;
  }
}

// Every channel gets an enable write, which turns unrecorded ones off; a recorded one gets a
// source write too. With four channels and only the second recorded, the writes are enable 0,
// enable 1, source 1, enable 2, enable 3, and the next pass goes to osStart.
void TOsciService::WriteChannel() {
  const TGeneralSettings& settings = *Measured().DeviceSettings;
  ++counter_;
  if (counter_ > GetChanCount()) {
    state_ = osStart;
    counter_ = 0;
    signal_.SetSignal(true);
    return;
  }
  const TChannelSettings& channel = settings.GetChannel(counter_ - 1);
  SendWrite(ChannelEnableRequest(channel, counter_ - 1));
  if (IsChannelRecorded(channel)) state_ = osWriteSource;
}

void TOsciService::ReadChannelData() {
  TOsciClient& client = Measured();
  ++counter_;
  if (counter_ > GetChanCount()) {
    FinishReadout();
    return;
  }
  // A channel that is not recorded is skipped by waking the task at once; the next pass raises
  // counter_ again.
  if (!IsChannelRecorded(client.DeviceSettings->GetChannel(counter_ - 1))) {
    signal_.SetSignal(true);
    return;
  }
  client.StatusText = Format("Read data channel %d", counter_);
  ReadBlockData(client.GetChanData(counter_ - 1).BufferAddress);
}

void TOsciService::ReadBlockData(uint32_t address) {
  if (!connection_) {
    throw Exception(ClassNameOf(typeid(*this)) + ".ReadBlockData: service not exists");
  }
  const TOsciClient& client = Measured();
  const uint32_t word = connection_->GetWordSize();
  uint32_t size = static_cast<uint32_t>(client.DeviceSettings->GetChannel(counter_ - 1).VarSize) *
                  static_cast<uint32_t>(client.DeviceSettings->NrOfSamples);
  // Rounds up to whole words, so the last sample is not cut off: 501 samples of 2 bytes are 1002
  // bytes, which become 1004 with a word of 4.
  size = (size + word - 1) / word * word;
  operation_ = "read its recording";
  block_reader_.Clear();
  block_reader_.Put(*connection_, address, size);
  block_reader_.Execute();
  DebugInfo("BlockReaderSend: " + GetTimeStampText());
}

void TOsciService::FinishReadout() {
  TOsciClient& client = Measured();
  // The flags, and at the end of a run the idle state, are set before TellState so that its
  // handler sees the finished recording.
  client.HasData = true;
  client.NewData = true;
  const bool ends = !continuous_ || stop_requested_;
  if (ends) {
    client.State = ocsIdle;
    client.StatusText = "Ready";
  }
  client.TellState(oscDataReady);
  // The handler may have released or removed the setup.
  const bool still_current = current_ == &client;
  if (ends || !still_current) {
    state_ = osIdle;
    if (still_current) ClientRelease(client);
  } else {
    // A continuous run goes round from the start command and does not write the settings again.
    state_ = osStart;
    client.StatusText = "Waiting for trigger";
    signal_.SetSignal(true);
  }
  if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
  CloseReadoutBracket();
}

void TOsciService::CloseReadoutBracket() {
  if (!readout_bracket_) return;
  // Cleared before EndOfUpdate, so a call made during that update returns at once and the bracket
  // is closed only once.
  readout_bracket_ = false;
  provider_.EndOfUpdate();
}

}  // namespace tav
