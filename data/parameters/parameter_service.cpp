#include "data/parameters/parameter_service.h"

#include <array>
#include <utility>

#include "comm/client/vesk_client.h"
#include "comm/patterns/custom_pattern.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "runtime/exception.h"

namespace tav {

TParameterService::TParameterService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config) {
  if (!VeskClient) throw Exception("TParameterService.Create: no Vesk client");
  root_ = std::make_unique<TRootDirParameter>(*this);
  TModelItem& item = root_->ModelItem();
  item.SetCaption(Caption());
  item.SetVisible(config.Exists("Visible") && config.GetBoolean("Visible"));
  device.ModelItem().AddChild(item);
  actor_ = VeskClient->AllocActor();
  actor_->SetName("Parameter Service Actor");
}

TParameterService::~TParameterService() {
  // Emptied first, so that each node's end finds nothing to take out.
  upid_index_.Clear();
  device_upid_index_.Clear();
  root_.reset();
  actor_->OnDone = nullptr;
  if (!actor_->IsBusy()) actor_->Client().ReleaseActor(std::move(actor_));
}

void TParameterService::Initialize() { online_ = Device().DeviceType() == dtOnline; }

void TParameterService::Startup(bool&) {}

void TParameterService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) return;
  Device().ModelItem().RemoveChild(root_->ModelItem());
  SetServiceStatus(ssStopped);
}

void TParameterService::Kill() { SetServiceStatus(ssStopped); }

void TParameterService::SetCommandSet(std::unique_ptr<TParameterServiceCollection> command_set) {
  command_set_ = std::move(command_set);
}

bool TParameterService::SendRead(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->ReadPattern() : nullptr, request, std::move(done));
}

bool TParameterService::SendWrite(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->WritePattern() : nullptr, request, std::move(done));
}

bool TParameterService::SendStringRead(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->StringReadPattern() : nullptr, request, std::move(done));
}

bool TParameterService::SendStringWrite(const std::string& request, TParameter::TDone done) {
  return Send(command_set_ ? command_set_->StringWritePattern() : nullptr, request,
              std::move(done));
}

bool TParameterService::Send(TCustomPattern* pattern, const std::string& request,
                             TParameter::TDone done) {
  if (!pattern) return false;
  actor_->Clear();
  actor_->OnDone = std::move(done);
  pattern->Put(*actor_, request);
  actor_->Execute();
  return true;
}

std::string TParameterService::AnswerData(TVeskActor& actor) const {
  if (!command_set_) return "";
  const std::array<TCustomPattern*, 4> patterns = {
      command_set_->ReadPattern(), command_set_->WritePattern(), command_set_->StringReadPattern(),
      command_set_->StringWritePattern()};
  for (TCustomPattern* pattern : patterns) {
    if (pattern && pattern->CommandCode() == actor.GetCommandCode()) {
      return pattern->GetResponse(actor);
    }
  }
  return "";
}

TParameter* TParameterService::GetParameter(int32_t upid) const {
  const int32_t index = upid_index_.IndexOf(std::to_string(upid));
  return index < 0 ? nullptr : upid_index_.Value(index);
}

TParameter* TParameterService::GetParameterByDeviceUPID(int32_t device_upid) const {
  const int32_t index = device_upid_index_.IndexOf(std::to_string(device_upid));
  return index < 0 ? nullptr : device_upid_index_.Value(index);
}

std::string TParameterService::GetTreeName(int32_t index) const {
  if (index < 0 || index >= GetTreeNameCount()) return "";
  return tree_names_[static_cast<size_t>(index)];
}

const TDeviceUnit* TParameterService::GetUnit(int32_t uuid) const {
  return unit_service_ ? unit_service_->GetUnit(uuid) : nullptr;
}

void TParameterService::EnterNode(TParameter& node) {
  const std::string key = node.UPIDIndexKey();
  if (node.root_) {
    upid_index_.Add(key, &node);
    return;
  }
  // Both keys are checked before either is entered.
  const std::string device_key = std::to_string(node.device_upid_);
  if (upid_index_.IndexOf(key) >= 0 || device_upid_index_.IndexOf(device_key) >= 0) {
    RaiseDuplicateName();
  }
  upid_index_.Add(key, &node);
  device_upid_index_.Add(device_key, &node);
}

void TParameterService::RemoveNode(TParameter& node) {
  const auto remove = [&node](TNameIndex<TParameter*>& index, const std::string& key) {
    const int32_t position = index.IndexOf(key);
    if (position >= 0 && index.Value(position) == &node) index.Delete(position);
  };
  remove(upid_index_, node.UPIDIndexKey());
  if (!node.root_) remove(device_upid_index_, std::to_string(node.device_upid_));
}

}  // namespace tav
