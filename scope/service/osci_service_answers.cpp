// What the oscilloscope service makes of the drive's answers, of its write and control
// completions, of its events (message 135) and of the block reads of the samples.
#include <algorithm>
#include <exception>
#include <typeinfo>

#include "comm/client/vesk_actor.h"
#include "comm/client/vesk_connection.h"
#include "comm/patterns/custom_pattern.h"
#include "comm/server/vesk_result.h"
#include "data/units/base_unit.h"
#include "data/units/unit_manager.h"
#include "device/model/model_item.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "scope/service/scope_answer.h"
#include "scope/service/scope_requests.h"
#include "scope/service/scope_service_collection.h"
#include "scope/settings/device_numbers.h"

namespace tav {

namespace {

constexpr uint8_t kSamplingTooLarge = 164;
constexpr uint8_t kPretriggerTooLarge = 165;

enum TScopeEvent : uint8_t { seSamplingStarted = 0, seSamplingEnded = 2, seTimeBase = 3 };

// The versions that read the drive's setup again before the data.
bool ReadsSetupAgain(uint16_t version) {
  return version == 0x15 || version == 0x22 || version == 0x31;
}

}  // namespace

double TOsciService::SecondsOf(uint32_t nanoseconds) const {
  const TBaseUnit* time = UnitManager ? UnitManager->GetBaseUnit("Time") : nullptr;
  const TDisplayUnit* unit = time ? time->FindDisplayUnit("ns") : nullptr;
  if (!unit) throw Exception("the unit table has no display unit 'ns' of the base unit 'Time'");
  return unit->ToDisplay(nanoseconds);
}

void TOsciService::HandleResponse(TVeskActor& actor) {
  try {
    actor.Reset();
    if (const uint8_t result = actor.GetResult(); result != 0) {
      throw Exception(GetDeviceErrorText(result));
    }
    TakeAnswer(TScopeAnswer(Commands().Read().GetResponse(actor)));
    ContinueAfterAnswer();
  } catch (const EInvalidResponse& e) {
    RefuseResponse(e.what());
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  signal_.SetSignal(true);
}

void TOsciService::TakeAnswer(const TScopeAnswer& answer) {
  switch (state_) {
    case osReadVersion:
      version_ = answer.Word(0);
      state_ = osReadDescription;
      break;
    case osReadDescription:
      TakeDescription(answer);
      break;
    case osReadSources:
      TakeSources(answer);
      break;
    case osReadSamples: {
      const uint16_t samples = answer.Word(0);
      if (samples < TGeneralSettings::kMinSamples) {
        RaiseInvalidResponse(Format("NrOfSamples = %d", samples));
      }
      ReadOutGeneral().SetInteger("NrOfSamples", samples);
      state_ = osReadTiming;
      break;
    }
    case osReadTiming: {
      TSLNamedCollection& general = ReadOutGeneral();
      ReadBackTiming(general, answer.Word(0), answer.SignedWord(2), GetIncrTime(),
                     static_cast<int32_t>(general.GetInteger("NrOfSamples")));
      state_ = osReadTrigMode;
      break;
    }
    case osReadTrigMode:
      trigger_mode_ = answer.Word(0);
      if (trigger_mode_ & 1) {
        ReadOutGeneral().SetString("TrigCond", "None");
        state_ = osReadStartStatus;
        ServeReadOut();
      } else {
        state_ = osReadTriggers;
      }
      break;
    case osReadTriggers:
      TakeTriggers(answer);
      break;
    case osReadStartStatus:
      TakeStartStatus(answer.Word(0));
      break;
    case osReadTimeBase:
      TakeTimeBase(answer.Unsigned(0, 4));
      break;
    case osReadDescriptionToStart: {
      const double time_base = SecondsOf(answer.Unsigned(0, 4));
      if (!(time_base > 0)) RaiseInvalidResponse("FOsciDescr.IncrTime = 0");
      description_.AddrRes = connection_->GetAddressWidth();
      description_.IncrTime = time_base;
      state_ = osWriteTiming;
      break;
    }
    case osReadEndStatus:
      TakeEndStatus(answer.Word(0));
      break;
    case osReadBufferAddress:
      Measured().GetChanData(counter_ - 1).BufferAddress =
          answer.Unsigned(0, static_cast<size_t>(GetAddrRes()));
      if (GetChanCount() <= counter_) state_ = osReadRingStart;
      break;
    case osReadRingStart:
      ring_start_ = answer.Word(0);
      if (ring_start_ >= Measured().DeviceSettings->NrOfSamples) {
        RaiseInvalidResponse(Format("ring start = %d", ring_start_));
      }
      state_ = osReadTriggerPosition;
      break;
    case osReadTriggerPosition: {
      TOsciClient& client = Measured();
      client.TimeOffset = -answer.SignedWord(0) * client.GetSamplePeriod();
      state_ = osReadValidCount;
      break;
    }
    case osReadValidCount:
      valid_count_ = answer.Word(0);
      if (valid_count_ < 1 || valid_count_ > Measured().DeviceSettings->NrOfSamples) {
        RaiseInvalidResponse(Format("valid count = %d", valid_count_));
      }
      if (!readout_bracket_) {
        provider_.BeginUpdate();
        readout_bracket_ = true;
      }
      state_ = osReadData;
      break;
    case osPoll:
      TakePollStatus(answer.Word(0));
      break;
    default:
      break;
  }
}

void TOsciService::TakeDescription(const TScopeAnswer& answer) {
  const bool known_without_setup = (version_ >= 0x10 && version_ <= 0x13) || version_ == 0x20;
  const bool known_with_setup = version_ == 0x14 || version_ == 0x15 || version_ == 0x21 ||
                                version_ == 0x22 || version_ == 0x30 || version_ == 0x31;
  if (!known_without_setup && !known_with_setup) {
    DebugError(
        Format("Unknown oscilloscope version (%.2X)! The oscilloscope service can not be "
               "started!",
               version_));
    MakeUnavailable();
    return;
  }
  TOsciDescription description;
  description.AddrRes = connection_->GetAddressWidth();
  description.IncrTime = SecondsOf(answer.Unsigned(0, 4));
  description.MaxBufSize = answer.Word(4);
  description.ChanCount = answer.Byte(6);
  description.TrigChanCount = answer.Byte(7);
  if (const std::string fault = description.Fault(); !fault.empty()) RaiseInvalidResponse(fault);
  description_ = description;
  if (known_with_setup) {
    state_ = osReadSources;
    return;
  }
  state_ = osStarted;
  CreateDefaultSetup();
}

void TOsciService::TakeStartStatus(uint16_t status) {
  if (status & sbDataHeld) {
    if (!current_) {
      SetServiceStatus(ssStarted);
      state_ = osIdle;
    } else if (ReadsSetupAgain(version_)) {
      state_ = osReadTimeBase;
    } else {
      counter_ = 0;
      sampling_started_ = false;
      state_ = osReadBufferAddress;
    }
  } else if (!(status & sbRunning) || (status & sbSampling) || !current_) {
    SetServiceStatus(ssStarted);
    state_ = osIdle;
    if (current_) {
      current_->State = ocsIdle;
      current_->StatusText = "Ready";
      ClientRelease(*current_);
    }
  } else {  // the drive waits for its trigger
    stop_requested_ = false;
    sampling_started_ = false;
    current_->StatusText = "Waiting for trigger.....";
    current_->State = ocsRunning;
    state_ = osPoll;
    SetServiceStatus(ssStarted);
  }
}

void TOsciService::TakeTimeBase(uint32_t nanoseconds) {
  const double time_base = SecondsOf(nanoseconds);
  if (time_base == 0) RaiseInvalidResponse("FOsciDescr.IncrTime = 0");
  TOsciClient& client = Measured();
  client.Settings->RecTime = time_base * ReadOutGeneral().GetReal("RecTime") / GetIncrTime();
  // The setup is derived at the drive's present time base, which its description keeps not.
  const double description_time_base = description_.IncrTime;
  description_.IncrTime = time_base;
  try {
    client.UpdateDeviceSettings();
  } catch (...) {
    description_.IncrTime = description_time_base;
    throw;
  }
  description_.IncrTime = description_time_base;
  counter_ = 0;
  state_ = osReadBufferAddress;
}

void TOsciService::TakeEndStatus(uint16_t status) {
  if (!(status & sbRunning) && (status & sbDataReady) && sampling_started_) {
    if (ReadsSetupAgain(version_)) {
      state_ = osReadSources;
    } else {
      counter_ = 0;
      sampling_started_ = false;
      state_ = osReadBufferAddress;
    }
    return;
  }
  EndMeasurement(oscNoData);
}

void TOsciService::TakePollStatus(uint16_t status) {
  if (sampling_started_ && !(status & sbRunning)) {
    // As the message of the end would have it, whichever comes first.
    const int32_t next = StateAfterSamplingEnd();
    state_ = next >= 0 ? static_cast<TOsciState>(next) : osReadEndStatus;
  } else if (status & sbSampling) {
    sampling_started_ = true;
    if (current_) current_->StatusText = "Sampling...";
  }
}

int32_t TOsciService::StateAfterSamplingEnd() {
  current_->StatusText = "Sampling end";
  const TGeneralSettings& settings = *current_->DeviceSettings;
  if (!continuous_ || settings.ShowResult) return osReadEndStatus;
  if (stop_requested_) return -1;
  // A continuous run starts again without reading the data.
  if (HasTriggerCondition(settings.TrigCond)) current_->StatusText = "Waiting for trigger";
  return osStart;
}

void TOsciService::ContinueAfterAnswer() {
  // An end of sampling reported while the status was read: unless that read saw it already.
  if (event_state_ >= 0) {
    if (state_ == osPoll && current_) state_ = static_cast<TOsciState>(event_state_);
    event_state_ = -1;
  }
  if (stop_requested_) state_ = osStop;
}

void TOsciService::OnWriteDone(TVeskActor& actor) {
  actor.Reset();
  if (const uint8_t result = actor.GetResult(); result != 0) {
    state_ = osStop;
    PostShowMessage(WriteErrorText(result));
  }
  switch (state_) {
    case osPrepare:
      state_ = osReadDescriptionToStart;
      break;
    case osStop:
      stop_requested_ = false;
      state_ = current_ ? osReadEndStatus : osIdle;
      break;
    case osStart:
      state_ = osPoll;
      break;
    default:
      break;
  }
  ContinueAfterAnswer();
  signal_.SetSignal(true);
}

std::string TOsciService::WriteErrorText(uint8_t result) const {
  if (result == kSamplingTooLarge) {
    int32_t sample_bytes = 0;
    if (current_) {
      const TGeneralSettings& settings = *current_->DeviceSettings;
      for (int32_t i = 0; i < settings.GetChannelCount(); ++i) {
        const TChannelSettings& channel = settings.GetChannel(i);
        if (IsChannelRecorded(channel)) sample_bytes += channel.VarSize;
      }
    }
    // Without a recorded channel the whole buffer is the limit.
    const int32_t samples = sample_bytes > 0 ? GetMaxBufSize() / sample_bytes : GetMaxBufSize();
    return Format("Error: Sampling size too large. The maximal sampling size is: %d", samples);
  }
  if (result == kPretriggerTooLarge) return "Error: Pretrigger value too large.";
  return Format("Error: Actor result = %d", result);
}

void TOsciService::HandleEvent(const std::string& telegram) {
  if (telegram.size() < 2) return;
  switch (static_cast<uint8_t>(telegram[1])) {
    case seSamplingStarted:
      sampling_started_ = true;
      if (current_) current_->StatusText = "Sampling started";
      break;
    case seSamplingEnded: {
      // Only a measurement that waits for the end moves on; one that saw it in the status word
      // has moved on already.
      if (!current_ || state_ != osPoll) return;
      if (const int32_t next = StateAfterSamplingEnd(); next >= 0) {
        // The answer on its way belongs to the poll that asked; the event's state follows it.
        if (RequestInFlight()) {
          event_state_ = next;
        } else {
          state_ = static_cast<TOsciState>(next);
        }
      }
      signal_.SetSignal(true);
      break;
    }
    case seTimeBase:
      if (telegram.size() < 6) return;
      try {
        const double time_base = SecondsOf(TScopeAnswer(telegram.substr(2)).Unsigned(0, 4));
        if (time_base > 0) description_.IncrTime = time_base;
      } catch (const std::exception& e) {
        DebugError(e.what());
      }
      break;
    default:
      break;
  }
}

void TOsciService::BlockReader(TBlockReader& reader) {
  try {
    if (reader.Result() != 0) {
      throw Exception(
          Format("%s.BlockReader: Result = %d", ClassNameOf(typeid(*this)), reader.Result()));
    }
    StoreChannelData(reader);
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  signal_.SetSignal(true);
}

void TOsciService::StoreChannelData(TBlockReader& reader) {
  if (counter_ > GetChanCount()) return;
  TOsciClient& client = Measured();
  TChanData& data = client.GetChanData(counter_ - 1);
  const int32_t samples = client.DeviceSettings->NrOfSamples;
  const int32_t size = client.DeviceSettings->GetChannel(counter_ - 1).VarSize;
  data.SetNumberOfValues(valid_count_);
  data.XStart = client.TimeOffset;
  reader.Reset();
  for (int32_t i = 0; i < samples; ++i) {
    const std::string bytes = reader.ReadString(size);
    // Values wider than 32 bits keep their low 32 bits.
    const int32_t value = static_cast<int32_t>(
        TScopeAnswer(bytes).Unsigned(0, std::min<size_t>(bytes.size(), sizeof(uint32_t))));
    // The buffer is a ring whose oldest sample lies at the ring start.
    const int32_t index = i >= ring_start_ ? i - ring_start_ : samples + i - ring_start_;
    if (index < valid_count_) data.SetData(index, value);
  }
}

void TOsciService::EndMeasurement(int32_t code) {
  state_ = osIdle;
  CloseReadoutBracket();
  TOsciClient* client = current_;
  if (!client) return;
  client->State = ocsIdle;
  client->StatusText = "Ready";
  client->TellState(code);
  if (current_ == client) ClientRelease(*client);
}

void TOsciService::Fail(const std::string& text) {
  PostShowMessage(text);
  EndMeasurement(oscNoData);
  event_state_ = -1;
  if (GetServiceStatus() == ssStarting) {
    DebugError(Format("couldn't start oscilloscope service: %s", text));
    model_item_->SetState(msVisible, false);
    SetServiceStatus(ssError);
  }
  signal_.SetSignal(true);
}

void TOsciService::RefuseResponse(const std::string& text) {
  PostShowMessage(text);
  EndMeasurement(oscNoData);
  event_state_ = -1;
  if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
  signal_.SetSignal(true);
}

}  // namespace tav
