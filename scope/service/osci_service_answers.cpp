// What the oscilloscope service makes of the drive's answers to its reads.
#include <algorithm>
#include <cmath>
#include <exception>

#include "comm/client/vesk_actor.h"
#include "comm/client/vesk_connection.h"
#include "comm/patterns/commands/custom_pattern.h"
#include "data/units/base_unit.h"
#include "data/units/unit_manager.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "scope/service/scope_answer.h"
#include "scope/service/scope_requests.h"
#include "scope/service/scope_service_collection.h"
#include "scope/settings/device_numbers.h"

namespace tav {

namespace {

// The versions that read the drive's setup again before the data.
bool ReadsSetupAgain(uint16_t version) {
  // Each version here is also among those TakeDescription accepts with a setup; one added only
  // here would never get past the description.
  return version == 0x15 || version == 0x22 || version == 0x31;
}

}  // namespace

// A missing unit manager, base unit or display unit all end in the same exception. HandleResponse
// passes it to Fail, so during a start it ends in Error.
double TOsciService::SecondsOf(uint32_t nanoseconds) const {
  const TBaseUnit* time = UnitManager ? UnitManager->GetBaseUnit("Time") : nullptr;
  const TDisplayUnit* unit = time ? time->FindDisplayUnit("ns") : nullptr;
  if (!unit) throw Exception("the unit table has no display unit 'ns' of the base unit 'Time'");
  return unit->ToDisplay(nanoseconds);
}

// The two catches differ during a start: an answer that cannot be used still ends Started through
// RefuseResponse, any other exception ends in Error through Fail. The more specific catch must
// stay first. The signal is set on every path, failures included.
void TOsciService::HandleResponse(TVeskActor& actor) {
  try {
    actor.Reset();
    if (const uint8_t result = actor.GetResult(); result != 0) {
      throw Exception(DriveErrorText(result));
    }
    TakeAnswer(TScopeAnswer(Commands().Read().GetResponse(actor)));
    // Runs after the state has advanced, so that an event or a stop can override the next step.
    // When TakeAnswer throws it is skipped, and the failure handlers clear event_state_
    // themselves.
    ContinueAfterAnswer();
  } catch (const EInvalidResponse& e) {
    RefuseResponse(e.what());
  } catch (const std::exception& e) {
    Fail(e.what());
  }
  signal_.SetSignal(true);
}

void TOsciService::TakeAnswer(const TScopeAnswer& answer) {
  // The state still names the request being answered, so nothing may change it while a read is on
  // its way; HandleEvent parks its state in event_state_ for that reason.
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
      // Needs the sample count stored by the step before and the time base of the description, so
      // timing cannot be read ahead of either.
      ReadBackTiming(general, answer.Word(0), answer.SignedWord(2), GetIncrTime(),
                     static_cast<int32_t>(general.GetInteger("NrOfSamples")));
      state_ = osReadTrigMode;
      break;
    }
    case osReadTrigMode:
      trigger_mode_ = answer.Word(0);
      // Bit 0 set means recording without a trigger: the trigger read is skipped and the read-out
      // is served here. Otherwise the word is kept, since TakeTriggers takes bit 2 from it.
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
      // Checked before the description is touched, so a refused answer leaves the old time base in
      // place. Unlike TakeTimeBase, this step keeps the new one.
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
      // The counter is one-based here: with four channels, the answer at counter 4 fills channel 3
      // and moves on to the ring start. Until then the state stays and the next address is read.
      Measured().GetChanData(counter_ - 1).BufferAddress =
          answer.Unsigned(0, static_cast<size_t>(GetAddrRes()));
      if (GetChanCount() <= counter_) state_ = osReadRingStart;
      break;
    case osReadRingStart:
      ring_start_ = answer.Word(0);
      // The ring start is an index: of 100 samples, 99 is the last one accepted.
      if (ring_start_ >= Measured().DeviceSettings->NrOfSamples) {
        RaiseInvalidResponse(Format("ring start = %d", ring_start_));
      }
      state_ = osReadTriggerPosition;
      break;
    case osReadTriggerPosition: {
      TOsciClient& client = Measured();
      // The sign turns the trigger's position into the start of the time axis: position 20 at a
      // period of 0.001 s gives -0.02 s, which StoreChannelData takes as XStart.
      client.TimeOffset = -answer.SignedWord(0) * client.GetSamplePeriod();
      state_ = osReadValidCount;
      break;
    }
    case osReadValidCount:
      valid_count_ = answer.Word(0);
      if (valid_count_ < 1 || valid_count_ > Measured().DeviceSettings->NrOfSamples) {
        RaiseInvalidResponse(Format("valid count = %d", valid_count_));
      }
      // The ring holds the valid values; its oldest must lie within it.
      if (ring_start_ >= valid_count_) {
        // StoreChannelData would otherwise compute a negative index: with 50 valid values and ring
        // start 60, value 0 would go to 50 + 0 - 60 = -10.
        RaiseInvalidResponse(
            Format("ring start = %d, valid count = %d", ring_start_, valid_count_));
      }
      // The flag keeps the bracket from being opened twice. EndMeasurement closes it after success
      // and failure alike.
      if (!readout_bracket_) {
        provider_.BeginUpdate();
        readout_bracket_ = true;
      }
      state_ = osReadData;
      break;
    case osPoll:
      poll_pause_.SetTimer(false, true, times_.PollPause);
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
  // Filled and checked as a local first, so a faulty answer never replaces the description in use.
  // The answer holds the time base in bytes 0 to 3, the buffer size in 4 and 5, then one byte for
  // each count.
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

// Held data comes first, whatever the other bits say. Without it, only a drive that runs but does
// not sample yet is watched further, and only for a current setup; everything else ends the start
// idle.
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
    // Both flags are cleared before PollRecording, which decides by sampling_started_ whether to
    // arm the deadline and sets the state to osPoll itself.
    stop_requested_ = false;
    sampling_started_ = false;
    current_->StatusText = "Waiting for trigger.....";
    current_->State = ocsRunning;
    PollRecording();
    SetServiceStatus(ssStarted);
  }
}

void TOsciService::TakeTimeBase(uint32_t nanoseconds) {
  const double time_base = SecondsOf(nanoseconds);
  if (time_base == 0) RaiseInvalidResponse("FOsciDescr.IncrTime = 0");
  TOsciClient& client = Measured();
  // Scales the time with the time base: 2 s read out at 0.001 s becomes 4 s when the drive now
  // runs at 0.002 s.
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
  // Without a seen start of sampling, the data could stem from an earlier recording, so the
  // measurement ends without data.
  if (!(status & sbRunning) && (status & sbDataReady) && sampling_started_) {
    if (ReadsSetupAgain(version_)) {
      // Goes once more through sources, samples, timing and triggers to the start status, which
      // finds the held data and leads on to the time base and the buffer addresses.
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
  const bool running = (status & sbRunning) != 0;
  // A recording that began and ended between two reads of the status shows only its data.
  if (!running && (status & sbDataReady)) sampling_started_ = true;
  if (sampling_started_ && !running) {
    // As the message of the end would have it, whichever comes first.
    const int32_t next = StateAfterSamplingEnd();
    state_ = next >= 0 ? static_cast<TOsciState>(next) : osReadEndStatus;
    return;
  }
  // ContinueAfterAnswer turns to osStop right after this, so a drive that has already stopped is
  // no error here.
  if (stop_requested_) return;
  if (!running) throw Exception("The oscilloscope of the drive stopped without a recording.");
  if (status & sbSampling) {
    SamplingStarted();
    if (current_) current_->StatusText = "Sampling...";
  }
  if (deadline_armed_ && recording_deadline_.RemainingTime() == 0) {
    // Stopped as by the user, so that the drive is not left recording.
    deadline_armed_ = false;
    // Takes effect in ContinueAfterAnswer for this same answer. After the stop the end status is
    // read, so data that is ready can still be fetched.
    stop_requested_ = true;
    Tell(sampling_started_
                        ? "The oscilloscope of the drive did not end its recording in time."
                        : "The oscilloscope of the drive did not begin to record.");
  }
}

void TOsciService::PollRecording() {
  state_ = osPoll;
  poll_pause_.SetTimer(false, true, times_.PollPause);
  deadline_armed_ = false;
  // The message of the start may come before the start's completion, when SamplingStarted does not
  // arm because the state is not yet osPoll; this check makes up for it. With a trigger condition
  // and no sampling yet, the wait has no limit.
  if (current_ &&
      (sampling_started_ || !HasTriggerCondition(current_->DeviceSettings->TrigCond))) {
    ArmRecordingDeadline();
  }
}

void TOsciService::SamplingStarted() {
  const bool first = !sampling_started_;
  sampling_started_ = true;
  // A deadline already armed is left alone, so later reports of sampling cannot extend it.
  if (first && !deadline_armed_ && current_ && state_ == osPoll) ArmRecordingDeadline();
}

void TOsciService::ArmRecordingDeadline() {
  const TOsciClient& client = *current_;
  const double samples = static_cast<double>(client.DeviceSettings->NrOfSamples) +
                         std::abs(static_cast<double>(client.GetDelaySamples()));
  // 1000 samples with a delay of -200 at 0.001 s and the grace of 5000 give 1200 + 5000 = 6200 ms.
  // The cap keeps the cast within 64 bits. Callers make sure that there is a current setup.
  const double ms = samples * client.GetSamplePeriod() * 1000.0 + times_.RecordingGrace;
  recording_deadline_.SetTimer(false, true, static_cast<int64_t>(std::min(ms, 1e12)));
  deadline_armed_ = true;
}

void TOsciService::ContinueAfterAnswer() {
  // An end of sampling reported while the status was read: unless that read saw it already.
  if (event_state_ >= 0) {
    // The event's state counts only while the poll has not moved on by itself; it is dropped
    // either way.
    if (state_ == osPoll && current_) state_ = static_cast<TOsciState>(event_state_);
    event_state_ = -1;
  }
  // Last, so that a stop wins over the event's state as well.
  if (stop_requested_) state_ = osStop;
}

}  // namespace tav
