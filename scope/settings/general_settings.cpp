/*
 * Holds the timing, trigger condition, channels and triggers of one setup and converts them to and
 * from a script dictionary. Construction sets the scalar defaults first and then lets Load
 * overwrite what the dictionary holds, so a missing key keeps its default. A failure while loading
 * ends in a message and the scalar defaults instead of an exception. Enumerated values are stored
 * as names whose position in the tables below is the enum value.
 */
#include "scope/settings/general_settings.h"

#include <exception>
#include <functional>
#include <iterator>
#include <utility>

#include "runtime/exception.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "scope/settings/dictionary_fields.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

namespace {

// The order must follow TAcqMode and TTrigCond, since the index is used directly as the value:
// "TrigB" at position 2 is tcTrigB.
const char* const kAcqModeNames[] = {"SingleShot", "Continuous"};
const char* const kTrigCondNames[] = {"None", "TrigA", "TrigB", "TrigAAndB", "TrigAOrB"};

// The position of the name in the list, -1 for none.
template <size_t N>
int32_t IndexOfName(const char* const (&names)[N], const std::string& name, bool any_case) {
  for (size_t i = 0; i < N; ++i) {
    // AcqMode is looked up exactly and TrigCond with any_case, so "triga" gives 1 as a condition,
    // while "singleshot" gives -1 as a mode.
    if (any_case ? SameText(name, names[i]) : name == names[i]) return static_cast<int32_t>(i);
  }
  return -1;
}

// Both bounds are allowed. Load calls this after the field has been assigned, so a rejected value
// is already stored when this raises; the constructor's SetDefaults replaces it.
void CheckRange(const char* key, int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high) {
    throw Exception(
        Format("TGeneralSettings: %s %d out of range (%d to %d)", key, value, low, high));
  }
}

// Each dictionary element of the array, in order.
template <class TItem>
void ReadList(const TSLNamedCollection& dictionary, const char* key,
              const std::function<void(std::unique_ptr<TItem>)>& add) {
  if (!dictionary.Exists(key)) return;
  const auto& items = As<TSLArray>(dictionary.GetObjWithName(key));
  // Items are handed over one at a time, so an element of the wrong type raises after the earlier
  // ones have been added.
  for (int32_t i = 0; i < items.GetCount(); ++i) {
    add(std::make_unique<TItem>(&As<TSLNamedCollection>(items.GetObjAtIndex(i))));
  }
}

}  // namespace

TGeneralSettings::TGeneralSettings(const TSLNamedCollection* dictionary) {
  // The scalar fields have no initializers in the class, so this must run before Load, which
  // leaves the field of a missing key untouched.
  SetDefaults();
  if (!dictionary) {
    for (int32_t i = 0; i < kDefaultChannels; ++i) AddChannel(std::make_unique<TChannelSettings>());
    for (int32_t i = 0; i < kDefaultTriggers; ++i) AddTrigger(std::make_unique<TTriggerSettings>());
    return;
  }
  try {
    Load(*dictionary);
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
    // Only scalars are reset. As Load reads the lists last, a bad "NrOfSamples" leaves both lists
    // empty, while a bad third channel leaves two channels and no triggers.
    SetDefaults();
  }
}

void TGeneralSettings::Load(const TSLNamedCollection& dictionary) {
  ReadField(dictionary, "RecTimeDispUnit", RecTimeDispUnit);
  ReadField(dictionary, "RecTime", RecTime);
  if (dictionary.Exists("AcqMode")) {
    const int32_t mode = IndexOfName(kAcqModeNames, dictionary.GetString("AcqMode"), false);
    // An unknown name is no error: the default set before Load stays, here amSingleShot.
    if (mode >= 0) AcqMode = mode;
  }
  ReadField(dictionary, "ShowResult", ShowResult);
  ReadField(dictionary, "NrOfSamples", NrOfSamples);
  CheckRange("NrOfSamples", NrOfSamples, kMinSamples, kMaxSamples);
  ReadField(dictionary, "Pretrigger", Pretrigger);
  ReadField(dictionary, "PretValue", PretValue);
  CheckRange("PretValue", PretValue, 0, 100);
  ReadField(dictionary, "Delay", Delay);
  ReadField(dictionary, "DelValue", DelValue);
  ReadField(dictionary, "IncrTime", IncrTime);
  // Written under the other key: read that one when this one is missing.
  ReadField(dictionary, dictionary.Exists("DelTimeUnit") ? "DelTimeUnit" : "DelTimeDispUnit",
            DelTimeUnit);
  if (dictionary.Exists("TrigCond")) {
    const int32_t condition = IndexOfName(kTrigCondNames, dictionary.GetString("TrigCond"), true);
    if (condition >= 0) TrigCond = condition;
  }
  // The lists follow all scalar checks, so an out-of-range scalar raises before anything is
  // appended. Channels are appended to what is there; Load relies on running once, on empty lists.
  ReadList<TChannelSettings>(dictionary, "Channels", [this](std::unique_ptr<TChannelSettings> c) {
    AddChannel(std::move(c));
  });
  ReadList<TTriggerSettings>(dictionary, "Triggers", [this](std::unique_ptr<TTriggerSettings> t) {
    AddTrigger(std::move(t));
  });
}

void TGeneralSettings::SaveToDictionary(TSLNamedCollection& dictionary) const {
  AddString(dictionary, "RecTimeDispUnit", RecTimeDispUnit);
  AddReal(dictionary, "RecTime", RecTime);
  // AcqMode is a plain integer that anyone can set, so it is checked before it indexes the name
  // table. When the key is left out, a later load falls back to the default mode.
  if (AcqMode >= 0 && AcqMode < static_cast<int32_t>(std::size(kAcqModeNames))) {
    AddString(dictionary, "AcqMode", kAcqModeNames[AcqMode]);
  }
  AddBoolean(dictionary, "ShowResult", ShowResult);
  AddInteger(dictionary, "NrOfSamples", NrOfSamples);
  AddBoolean(dictionary, "Pretrigger", Pretrigger);
  AddInteger(dictionary, "PretValue", PretValue);
  AddBoolean(dictionary, "Delay", Delay);
  AddReal(dictionary, "DelValue", DelValue);
  AddReal(dictionary, "IncrTime", IncrTime);
  AddString(dictionary, "DelTimeDispUnit", DelTimeUnit);
  if (TrigCond >= 0 && TrigCond < static_cast<int32_t>(std::size(kTrigCondNames))) {
    AddString(dictionary, "TrigCond", kTrigCondNames[TrigCond]);
  }
  const auto channels = MakeRef<TSLArray>();
  for (const auto& channel : channels_) {
    // Each channel gets a dictionary of its own, because adding a key that is already present
    // raises.
    const auto entry = MakeRef<TSLDictionary>();
    channel->SaveToDictionary(*entry);
    channels->Add(entry.Get());
  }
  dictionary.AddObject("Channels", channels.Get());
  const auto triggers = MakeRef<TSLArray>();
  for (const auto& trigger : triggers_) {
    const auto entry = MakeRef<TSLDictionary>();
    trigger->SaveToDictionary(*entry);
    triggers->Add(entry.Get());
  }
  dictionary.AddObject("Triggers", triggers.Get());
}

void TGeneralSettings::SetDefaults() {
  RecTime = 1.0;
  RecTimeDispUnit = "ms";
  AcqMode = amSingleShot;
  ShowResult = false;
  NrOfSamples = 100;
  IncrTime = 1.0;
  Pretrigger = false;
  PretValue = 10;
  Delay = false;
  DelValue = 100.0;
  DelTimeUnit = "s";
  TrigCond = tcNone;
  SampPrdDispUnit = "s";
  // DeriveDeviceSettings gives a derived setup a Divider of at least 1, so 0 means that none has
  // been derived.
  Divider = 0;
}

void TGeneralSettings::Assign(const TGeneralSettings& other) {
  AcqMode = other.AcqMode;
  ShowResult = other.ShowResult;
  NrOfSamples = other.NrOfSamples;
  IncrTime = other.IncrTime;
  Pretrigger = other.Pretrigger;
  PretValue = other.PretValue;
  Delay = other.Delay;
  DelValue = other.DelValue;
  DelTimeUnit = other.DelTimeUnit;
  TrigCond = other.TrigCond;
  Divider = other.Divider;
  RecTime = other.RecTime;
  RecTimeDispUnit = other.RecTimeDispUnit;
  SampPrdDispUnit = other.SampPrdDispUnit;
  // Values are copied into the existing objects, so references from GetChannel stay valid. With
  // four channels here and two in other, channels 0 and 1 are overwritten and 2 and 3 keep their
  // values.
  for (size_t i = 0; i < channels_.size() && i < other.channels_.size(); ++i) {
    *channels_[i] = *other.channels_[i];
  }
  for (size_t i = 0; i < triggers_.size() && i < other.triggers_.size(); ++i) {
    *triggers_[i] = *other.triggers_[i];
  }
}

// Takes ownership. The pointer must not be null, because GetChannel, Assign and SaveToDictionary
// dereference it unchecked.
void TGeneralSettings::AddChannel(std::unique_ptr<TChannelSettings> channel) {
  channels_.push_back(std::move(channel));
}

void TGeneralSettings::AddTrigger(std::unique_ptr<TTriggerSettings> trigger) {
  triggers_.push_back(std::move(trigger));
}

TChannelSettings& TGeneralSettings::GetChannel(int32_t index) const {
  // The signed test comes before the cast to size_t, which would turn -1 into a huge index. The
  // method is const yet returns a changeable channel, since constness does not pass through
  // unique_ptr.
  if (index < 0 || index >= GetChannelCount()) {
    throw Exception(Format("TGeneralSettings.GetChannel: index %d out of bounds", index));
  }
  return *channels_[static_cast<size_t>(index)];
}

TTriggerSettings& TGeneralSettings::GetTrigger(int32_t index) const {
  if (index < 0 || index >= GetTriggerCount()) {
    throw Exception(Format("TGeneralSettings.GetTrigger: index %d out of bounds", index));
  }
  return *triggers_[static_cast<size_t>(index)];
}

}  // namespace tav
