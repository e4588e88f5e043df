// What ends the requests of the oscilloscope service besides read answers: write and control
// completions, the drive's messages 135, the block reads of the samples and the failures.
#include <algorithm>
#include <exception>

#include "comm/client/vesk_actor.h"
#include "device/model/model_item.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "scope/service/scope_answer.h"
#include "scope/service/scope_requests.h"
#include "scope/settings/device_numbers.h"

namespace tav {

namespace {

constexpr uint8_t kSamplingTooLarge = 164;
constexpr uint8_t kPretriggerTooLarge = 165;

enum TScopeEvent : uint8_t { seSamplingStarted = 0, seSamplingEnded = 2, seTimeBase = 3 };

}  // namespace

void TOsciService::OnWriteDone(TVeskActor& actor) {
  actor.Reset();
  if (const uint8_t result = actor.GetResult(); result != 0) {
    state_ = osStop;
    Tell(WriteErrorText(result));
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
      PollRecording();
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
  return DriveErrorText(result);
}

void TOsciService::HandleEvent(const std::string& telegram) {
  if (telegram.size() < 2) return;
  switch (static_cast<uint8_t>(telegram[1])) {
    case seSamplingStarted:
      SamplingStarted();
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

int32_t TOsciService::StateAfterSamplingEnd() {
  current_->StatusText = "Sampling end";
  const TGeneralSettings& settings = *current_->DeviceSettings;
  if (!continuous_ || settings.ShowResult) return osReadEndStatus;
  if (stop_requested_) return -1;
  // A continuous run starts again without reading the data.
  if (HasTriggerCondition(settings.TrigCond)) current_->StatusText = "Waiting for trigger";
  return osStart;
}

void TOsciService::BlockReader(TBlockReader& reader) {
  try {
    if (reader.Result() != 0) throw Exception(DriveErrorText(reader.Result()));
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
  const int32_t size = client.DeviceSettings->GetChannel(counter_ - 1).VarSize;
  data.SetNumberOfValues(valid_count_);
  data.XStart = client.TimeOffset;
  reader.Reset();
  // The valid values lie from the buffer's start as a ring whose oldest value lies at the ring
  // start; what follows them in the buffer belongs to no recording.
  for (int32_t i = 0; i < valid_count_; ++i) {
    const std::string bytes = reader.ReadString(size);
    // Values wider than 32 bits keep their low 32 bits.
    const int32_t value = static_cast<int32_t>(
        TScopeAnswer(bytes).Unsigned(0, std::min<size_t>(bytes.size(), sizeof(uint32_t))));
    data.SetData(i >= ring_start_ ? i - ring_start_ : valid_count_ + i - ring_start_, value);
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
  Tell(text);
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
  Tell(text);
  EndMeasurement(oscNoData);
  event_state_ = -1;
  if (GetServiceStatus() == ssStarting) SetServiceStatus(ssStarted);
  signal_.SetSignal(true);
}

}  // namespace tav
