// The read-out of what the drive is set to record, at the service's start: its channels'
// sources, timing and triggers go into the read-out dictionary, from which the setup "Read out"
// is made when the drive has no setups yet.
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "scope/service/scope_answer.h"
#include "scope/service/scope_requests.h"
#include "script/composites/sl_array.h"

namespace tav {

namespace {
// Bytes from one trigger's record to the next: event at 0, source at 2, level at 4, so the second
// trigger starts at byte 8.
constexpr size_t kTriggerRecord = 8;

// The array of the key, made when missing, with empty dictionaries until it has count elements.
TSLArray& FilledList(TSLNamedCollection& general, const char* key, int32_t count) {
  if (!general.Exists(key)) general.AddObject(key, MakeRef<TSLArray>().Get());
  auto& list = As<TSLArray>(general.GetObjWithName(key));
  while (list.GetCount() < count) list.Add(MakeRef<TSLDictionary>().Get());
  return list;
}

void NameVariable(TSLNamedCollection& entry, const TVarItem& variable) {
  entry.SetString("DirName", variable.Section().Name());
  entry.SetString("VarName", variable.GetKey());
}
}  // namespace

TSLNamedCollection& TOsciService::ReadOutGeneral() {
  if (!read_out_->Exists("GeneralSettings")) {
    read_out_->AddObject("GeneralSettings", MakeRef<TSLDictionary>().Get());
  }
  return As<TSLNamedCollection>(read_out_->GetObjWithName("GeneralSettings"));
}

// Looks for the drive's own variable first, then for an existing mirror, and adds a mirror only as
// the last resort.
TVarItem* TOsciService::VariableOfUPID(uint16_t upid) {
  if (TVarItem* variable = variable_service_->FindVarItemByUPID(upid)) return variable;
  TDirItem* user_defined = variable_service_->FindDir(TVariableService::kUserDefinedName);
  TParameter* parameter = parameter_service_->GetParameterByDeviceUPID(upid);
  if (!user_defined || !parameter) return nullptr;
  // A mirror made by an earlier read-out serves again.
  if (TVarItem* mirror = user_defined->FindVarItemByUPID(upid)) return mirror;
  TVarItem* mirror = user_defined->AddParameterVariable(*parameter, vkDevice);
  // The new mirror has no value read from the drive yet, so it must not count as valid.
  if (mirror) mirror->ClearState(vsValid);
  return mirror;
}

void TOsciService::TakeSources(const TScopeAnswer& answer) {
  TSLArray& channels = FilledList(ReadOutGeneral(), "Channels", GetChanCount());
  bool found = false;
  for (int32_t i = 0; i < GetChanCount(); ++i) {
    auto& channel = As<TSLNamedCollection>(channels.GetObjAtIndex(i));
    const uint16_t upid = answer.Word(2 * static_cast<size_t>(i));
    const TVarItem* variable = upid == kNoSource ? nullptr : VariableOfUPID(upid);
    if (variable) NameVariable(channel, *variable);
    // Written for channels without a variable too, because a reused dictionary may still say true
    // from the read before.
    channel.SetBoolean("ChannelOn", variable != nullptr);
    found = found || variable;
  }
  // One channel with a known variable is enough to go on. With none, the rest of the setup is not
  // read and the default setup takes its place, provided there are no setups yet.
  if (found) {
    state_ = osReadSamples;
  } else {
    state_ = osStarted;
    CreateDefaultSetup();
  }
}

void TOsciService::TakeTriggers(const TScopeAnswer& answer) {
  TSLNamedCollection& general = ReadOutGeneral();
  TSLArray& triggers = FilledList(general, "Triggers", GetTrigChanCount());
  bool on[2] = {false, false};
  for (int32_t k = 0; k < GetTrigChanCount(); ++k) {
    auto& trigger = As<TSLNamedCollection>(triggers.GetObjAtIndex(k));
    const size_t at = kTriggerRecord * static_cast<size_t>(k);
    const uint8_t event = answer.Byte(at);
    const uint16_t upid = answer.Word(at + 2);
    const auto raw = static_cast<int32_t>(answer.Unsigned(at + 4, 4));
    // The top bit of the event switches the trigger on and the lower seven give its kind: 0x81 is
    // on with TrigEvent 1, 0x01 is off. A source without variable or parameter also counts as off.
    const TVarItem* variable = upid != kNoSource && (event & 0x80) ? VariableOfUPID(upid) : nullptr;
    if (variable) {
      NameVariable(trigger, *variable);
      // The raw level is signed and converted like the variable's values: raw 200 with scale 0.1
      // and offset 5 gives 25.
      trigger.SetReal("Level", raw * variable->GetScale() + variable->GetOffset());
      trigger.SetInteger("TrigEvent", event & 0x7F);
    }
    trigger.SetBoolean("TriggerOn", variable != nullptr);
    on[k] = variable != nullptr;
  }
  const char* condition = "None";
  if (on[0] && on[1]) {
    // The mode word was read one step earlier; bit 2 matters only when both triggers are on, 4
    // giving TrigAAndB and 0 TrigAOrB.
    condition = (trigger_mode_ & 4) ? "TrigAAndB" : "TrigAOrB";
  } else if (on[0]) {
    condition = "TrigA";
  } else if (on[1]) {
    condition = "TrigB";
  }
  general.SetString("TrigCond", condition);
  // The drive has a trigger condition here, but when neither trigger could be resolved the
  // read-out is given up for the default setup.
  if (on[0] || on[1]) {
    state_ = osReadStartStatus;
    ServeReadOut();
  } else {
    state_ = osStarted;
    CreateDefaultSetup();
  }
}

// Setups made before keep their places; with none current, none is served.
void TOsciService::ServeReadOut() {
  // Made current before it is served, so that the start status read next finds a setup to take
  // held data or wait for the trigger.
  if (clients_.empty()) current_ = &CreateClient(kReadOutName, read_out_.Get(), true);
  if (current_) current_->Serve();
}

void TOsciService::CreateDefaultSetup() {
  // The default setup does not become current, so nothing is measured for it at the start.
  if (clients_.empty()) CreateClient(kDefaultName, defaults_.Get(), false);
}

}  // namespace tav
