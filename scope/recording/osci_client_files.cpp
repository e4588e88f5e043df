// What a setup reads from and writes to files: stored recordings, configuration items and CSV.
#include <ostream>
#include <string>
#include <vector>

#include "runtime/exception.h"
#include "runtime/text/number_text.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "scope/settings/dictionary_fields.h"
#include "script/composites/sl_array.h"
#include "script/storage/sl_storage_object.h"

namespace tav {

namespace {
const char kLineEnd[] = "\r\n";

// A copy of what a stored recording replaces in a setup, to put back when the load fails.
class TKeptRecording {
 public:
  // The settings are copied by value through Assign and the channel data by push_back, so the load
  // can change the setup freely while this copy keeps the earlier state.
  explicit TKeptRecording(const TOsciClient& client)
      : comment_(client.Comment), time_offset_(client.TimeOffset), has_data_(client.HasData) {
    settings_.Assign(*client.Settings);
    device_settings_.Assign(*client.DeviceSettings);
    display_settings_.Assign(*client.DisplaySettings);
    for (int32_t i = 0; i < client.GetChanDataCount(); ++i) data_.push_back(client.GetChanData(i));
  }
  void PutBack(TOsciClient& client) const {
    // Assigns into the setup's existing objects instead of replacing them, so references to its
    // settings and channel data stay valid.
    client.Comment = comment_;
    client.TimeOffset = time_offset_;
    client.HasData = has_data_;
    client.Settings->Assign(settings_);
    client.DeviceSettings->Assign(device_settings_);
    client.DisplaySettings->Assign(display_settings_);
    // The copy is indexed by the setup's present channel count, so nothing between the copy and
    // PutBack may add channel data.
    for (int32_t i = 0; i < client.GetChanDataCount(); ++i) {
      client.GetChanData(i) = data_[static_cast<size_t>(i)];
    }
  }

 private:
  std::string comment_;
  double time_offset_;
  bool has_data_;
  TGeneralSettings settings_;
  TGeneralSettings device_settings_;
  TDisplaySettings display_settings_;
  std::vector<TChanData> data_;
};

}  // namespace

// Each channel goes through a dictionary, which lets the target quantise the values with its own
// scaling. Channels beyond the smaller of the two counts keep their data, and HasData and NewData
// are left to the caller.
void TOsciClient::CopyChanData(const TOsciClient& source) {
  for (int32_t i = 0; i < GetChanDataCount() && i < source.GetChanDataCount(); ++i) {
    const auto values = MakeRef<TSLDictionary>();
    source.GetChanData(i).SaveToDictionary(values.Get());
    TChanData& data = GetChanData(i);
    data.LoadFromDictionary(*values);
    // Set after the load, so this setup's offset stands whatever the source stored.
    data.XStart = TimeOffset;
  }
}

void TOsciClient::LoadChanDataArray(const TSLNamedCollection& recording) {
  // Every channel gets the offset, also those for which the recording has no element.
  for (const auto& data : chan_data_) data->XStart = TimeOffset;
  if (!recording.Exists("ChanDataArray")) return;
  const auto& channels = As<TSLArray>(recording.GetObjWithName("ChanDataArray"));
  // Elements beyond the drive's channels have no channel data to go to.
  for (int32_t i = 0; i < channels.GetCount() && i < GetChanDataCount(); ++i) {
    GetChanData(i).LoadFromDictionary(As<TSLNamedCollection>(channels.GetObjAtIndex(i)));
  }
}

void TOsciClient::LoadFromStorage(TSLStorageObject& stored) {
  // Taken outside the try: if the copy itself fails, nothing in the setup has changed and nothing
  // needs putting back.
  const TKeptRecording kept(*this);
  try {
    LoadRecording(As<TSLDictionary>(stored.GetData()));
  } catch (...) {
    kept.PutBack(*this);
    throw;
  }
}

void TOsciClient::LoadRecording(const TSLDictionary& recording) {
  // A part that the recording lacks leaves the setup's present value in place; the same holds for
  // both kinds of settings below.
  if (recording.Exists("Comment")) Comment = recording.GetString("Comment");
  if (const TSLNamedCollection* general = DictionaryField(recording, "GeneralSettings")) {
    const TGeneralSettings loaded(general);
    Settings->Assign(loaded);
  }
  if (const TSLNamedCollection* display = DictionaryField(recording, "DisplaySettings")) {
    const TDisplaySettings loaded(display);
    DisplaySettings->Assign(loaded);
  }
  // The stored settings carry no captions or scaling of the variables: they come from the drive.
  BindVariables();
  // The order matters from here on: deriving sets the delay and the channels' scaling,
  // TakeTimeOffset computes the offset from that delay, and LoadChanDataArray needs both the
  // offset and the scaling.
  UpdateDeviceSettings();
  TakeTimeOffset();
  LoadChanDataArray(recording);
  HasData = true;
}

TRef<TSLDictionary> TOsciClient::SaveRecording() const {
  const auto recording = MakeRef<TSLDictionary>();
  recording->SetString("Comment", Comment);
  const auto general = MakeRef<TSLDictionary>();
  Settings->SaveToDictionary(*general);
  recording->AddObject("GeneralSettings", general.Get());
  const auto display = MakeRef<TSLDictionary>();
  DisplaySettings->SaveToDictionary(*display);
  recording->AddObject("DisplaySettings", display.Get());
  // A setup that is not connected has no drive description to add; LoadRecording does not read
  // this entry.
  if (service_) {
    const auto description = MakeRef<TSLDictionary>();
    service_->Description().SaveToDictionary(*description);
    recording->AddObject("OsciDescription", description.Get());
  }
  const auto channels = MakeRef<TSLArray>();
  for (const auto& data : chan_data_) {
    const auto values = MakeRef<TSLDictionary>();
    // A channel that is off still adds an empty dictionary, because LoadChanDataArray matches
    // elements to channels by index. With channels 0 and 2 on out of four, the array has four
    // elements and those at 1 and 3 are empty.
    if (data->On) data->SaveToDictionary(values.Get());
    channels->Add(values.Get());
  }
  recording->AddObject("ChanDataArray", channels.Get());
  return recording;
}

void TOsciClient::WriteCsv(std::ostream& file) const {
  file << "Time(s),";
  // The heading goes by ChannelOn of the derived settings and the rows by On of the channel data;
  // the two must agree for the columns to line up. Each field, the last one too, is followed by a
  // comma.
  for (int32_t i = 0; i < GetChanDataCount() && i < DeviceSettings->GetChannelCount(); ++i) {
    const TChannelSettings& channel = DeviceSettings->GetChannel(i);
    if (!channel.ChannelOn) continue;
    file << channel.DirCaption << " - " << channel.VarCaption;
    if (!channel.VarUnit.empty()) file << "(" << channel.VarUnit << ")";
    file << ",";
  }
  file << kLineEnd;
  // The test for empty channel data guards front() below. The first channel gives the time of each
  // row even when it is off: with XStart -0.001 and XIncrement 0.0005, row 3 is at 0.0005.
  for (int32_t i = 0; !chan_data_.empty() && i < DeviceSettings->NrOfSamples; ++i) {
    const TChanData& first = *chan_data_.front();
    file << FloatToStr(first.XStart + i * first.XIncrement) << ",";
    for (const auto& data : chan_data_) {
      if (!data->On) continue;
      // A channel with fewer values leaves its field empty but keeps the comma, so later channels
      // stay in their columns.
      if (i < data->GetNumberOfValues()) file << FloatToStr(data->GetData(i));
      file << ",";
    }
    file << kLineEnd;
  }
  // A stream keeps its failed state, so this one test at the end also catches a write that failed
  // earlier.
  if (!file) throw Exception("TOsciClient.WriteCsv: the file cannot be written");
}

}  // namespace tav
