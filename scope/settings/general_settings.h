#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scope/settings/channel_settings.h"
#include "scope/settings/trigger_settings.h"

namespace tav {

class TSLNamedCollection;

// How a setup acquires.
enum TAcqMode : int32_t { amSingleShot = 0, amContinuous = 1 };

// When a recording starts: no trigger, trigger A, B, both or either.
enum TTrigCond : int32_t {
  tcNone = 0,
  tcTrigA = 1,
  tcTrigB = 2,
  tcTrigAAndB = 3,
  tcTrigAOrB = 4,
};

// What one oscilloscope setup records and how: the channels, the triggers and the timing. Times
// are seconds. It owns its channels and triggers.
class TGeneralSettings {
 public:
  static constexpr int32_t kDefaultChannels = 4;
  static constexpr int32_t kDefaultTriggers = 2;
  static constexpr int32_t kMinSamples = 2;
  static constexpr int32_t kMaxSamples = 65535;

  // Without a dictionary the defaults with four default channels and two default triggers. With
  // one, the defaults and then every key it holds, its "Channels" and "Triggers" (dictionaries,
  // in order) the only ones; without them the lists stay empty. A key of the wrong script type,
  // an integer out of its range, "NrOfSamples" outside 2 to 65535 or "PretValue" outside 0 to
  // 100 is shown in a message box, and the scalar defaults come back; what was appended stays.
  explicit TGeneralSettings(const TSLNamedCollection* dictionary = nullptr);
  TGeneralSettings(const TGeneralSettings&) = delete;
  TGeneralSettings& operator=(const TGeneralSettings&) = delete;

  // Adds every stored key in its order; a key the dictionary holds already raises. An AcqMode or
  // TrigCond of no name is left out.
  void SaveToDictionary(TSLNamedCollection& dictionary) const;
  // The scalar defaults; channels and triggers stay.
  void SetDefaults();
  // The scalars, then every field of the channels and of the triggers both have; the lists keep
  // their sizes.
  void Assign(const TGeneralSettings& other);

  void AddChannel(std::unique_ptr<TChannelSettings> channel);
  void AddTrigger(std::unique_ptr<TTriggerSettings> trigger);
  int32_t GetChannelCount() const { return static_cast<int32_t>(channels_.size()); }
  int32_t GetTriggerCount() const { return static_cast<int32_t>(triggers_.size()); }
  // An index outside raises "TGeneralSettings.GetChannel: index <index> out of bounds".
  TChannelSettings& GetChannel(int32_t index) const;
  TTriggerSettings& GetTrigger(int32_t index) const;

  double RecTime;               // "RecTime": from the first to the last sample
  std::string RecTimeDispUnit;  // "RecTimeDispUnit"
  int32_t AcqMode;              // "AcqMode": TAcqMode
  bool ShowResult;              // "ShowResult": continuous runs read every recording
  int32_t NrOfSamples;          // "NrOfSamples": per channel
  double IncrTime;              // "IncrTime": the drive's time base when last derived
  bool Pretrigger;              // "Pretrigger"
  int32_t PretValue;            // "PretValue": percent of the samples before the trigger
  bool Delay;                   // "Delay"
  double DelValue;              // "DelValue"
  std::string DelTimeUnit;      // read "DelTimeUnit", else "DelTimeDispUnit"; written as the latter
  int32_t TrigCond;             // "TrigCond": TTrigCond
  std::string SampPrdDispUnit;  // not stored
  int32_t Divider;              // not stored: time-base increments per sample, when derived

 private:
  void Load(const TSLNamedCollection& dictionary);

  std::vector<std::unique_ptr<TChannelSettings>> channels_;
  std::vector<std::unique_ptr<TTriggerSettings>> triggers_;
};

}  // namespace tav
