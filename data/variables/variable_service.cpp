#include "data/variables/variable_service.h"

#include <typeinfo>
#include <utility>

#include "data/units/unit_service.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_manager.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/services/module_service_base.h"
#include "device/services/service_job.h"
#include "device/services/update_bracket.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr int kServiceImage = 100;
constexpr int32_t kUserDefinedLevel = 5;
constexpr uint8_t kUserDefinedPermission = 255;
constexpr uint8_t kUserSectionPermission = 3;
const char kUserDefined[] = "User Defined";
const char* const kRequiredServices[] = {"VeskService", "ModuleService", "UnitService",
                                         "ParameterService"};

// Jobs of the service's provider.
enum TJobCode : int32_t { jcDeleteSection = 1, jcCreateSection = 2 };

bool ContainsText(const std::string& text, const std::string& part) {
  return UpperCase(text).find(UpperCase(part)) != std::string::npos;
}
}  // namespace

TVariableService::TVariableService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config),
      model_item_(new TModelItem(device.Manager().Model(), this)),
      visible_mask_(VariableVisibleMask(device.GetUserLevel())),
      write_mask_(VariableWriteMask(device.GetUserLevel())) {
  provider_.OnExecuteJob = [this](TServiceJob& job, bool& handled) { ExecuteJob(job, handled); };
  provider_.OnUpdate = [this](TServiceProvider&) { UpdateDone(); };
  client_.OnRequest = [this](TServiceClient& client) { TurnStep(client); };
  client_.Connect(provider_);
  model_item_->SetCaption(Caption());
  model_item_->SetState(msVisible, config.Exists("Visible") && config.GetBoolean("Visible"));
  model_item_->SetImageIndex(kServiceImage);
  if (VariableManager) model_item_->SetViewFactory(VariableManager->ServiceViews());
  device.ModelItem().AddChild(*model_item_);
  SetWriteLevel(3);
}

TVariableService::~TVariableService() {
  client_.Disconnect();
  sections_.clear();
  model_item_->Release();
}

void TVariableService::Startup(bool&) {
  if (GetServiceStatus() == ssStopped) {
    FindServices();
  } else if (GetServiceStatus() == ssStarting) {
    StartStep();
  }
}

void TVariableService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) return;
  unit_client_.Disconnect();
  SetServiceStatus(ssStopped);
}

void TVariableService::Kill() {
  unit_client_.Disconnect();
  SetServiceStatus(ssStopped);
}

void TVariableService::BeginUpdate() {
  if (transfer_running_) {
    throw Exception(ClassNameOf(typeid(*this)) + ".BeginUpdate: previous update not completed");
  }
  ++update_count_;
}

void TVariableService::EndOfUpdate() {
  if (update_count_ == 0) {
    throw Exception(ClassNameOf(typeid(*this)) + ".EndOfUpdate: missing previous BeginUpdate");
  }
  if (--update_count_ > 0) return;
  transfer_pending_ = true;
  if (!client_.Pending()) client_.Request();
}

TDirItem& TVariableService::CreateDir(const std::string& name, const std::string& caption,
                                      TVarKind kind, uint8_t permission) {
  if (FindDir(name)) {
    throw Exception(Format("%s.CreateDir: variable section with name '%s' allready exists",
                           ClassNameOf(typeid(*this)), name));
  }
  TUpdateBracket bracket(provider_);
  auto section = std::make_unique<TDirItem>(*this, kind, permission, caption, name);
  section->ModelItem().SetState(msVisible, (permission & visible_mask_) != 0);
  TModelManager& model = model_item_->Manager();
  model.BeginUpdate();
  model_item_->AddChild(section->ModelItem());
  model.EndUpdate();
  sections_.push_back(std::move(section));
  AddChange(vcSections);
  return *sections_.back();
}

void TVariableService::DeleteDir(const std::string& name) {
  if (TDirItem* section = FindDir(name)) section->Delete();
}

TDirItem* TVariableService::FindDir(const std::string& name) const {
  for (const auto& section : sections_) {
    if (section->Name() == name) return section.get();
  }
  return nullptr;
}

TDirItem& TVariableService::GetDirItem(int32_t index) const {
  if (index < 0 || index >= GetDirCount()) {
    throw Exception(Format("%s.GetDirItem: index (%d) out of bounds (%d)",
                           ClassNameOf(typeid(*this)), index, GetDirCount()));
  }
  return *sections_[static_cast<size_t>(index)];
}

TVarItem* TVariableService::FindVarItem(const std::string& key) const {
  for (const auto& section : sections_) {
    if (TVarItem* item = section->FindVarItem(key)) return item;
  }
  return nullptr;
}

TVarItem* TVariableService::FindVarItemByUPID(int32_t upid) const {
  for (const auto& section : sections_) {
    if (section->Kind() != vkDevice) continue;
    if (TVarItem* item = section->FindVarItemByUPID(upid)) return item;
  }
  return nullptr;
}

TVarItem* TVariableService::FindNextVarItem(const TVarItem* after, const std::string& text) const {
  size_t first_section = 0;
  int32_t first_item = 0;
  if (after) {
    while (first_section < sections_.size() &&
           sections_[first_section].get() != &after->Section()) {
      ++first_section;
    }
    if (first_section < sections_.size())
      first_item = sections_[first_section]->IndexOf(*after) + 1;
  }
  for (size_t s = first_section; s < sections_.size(); ++s, first_item = 0) {
    const TDirItem& section = *sections_[s];
    for (int32_t i = first_item; i < section.GetVarCount(); ++i) {
      if (ContainsText(section.GetVarName(i), text)) return &section.GetVarItem(i);
    }
  }
  return nullptr;
}

const TDeviceUnit* TVariableService::GetUnit(int32_t uuid) const {
  return unit_service_ ? unit_service_->GetUnit(uuid) : nullptr;
}

void TVariableService::FindServices() {
  for (const char* name : kRequiredServices) {
    if (!Device().HasService(name)) {
      DebugError("couldn't start variable service: a required device service is missing");
      SetServiceStatus(ssError);
      return;
    }
  }
  unit_service_ = dynamic_cast<TUnitService*>(&Device().GetService("UnitService"));
  if (!unit_service_) {
    DebugError("couldn't start variable service: a required device service is missing");
    SetServiceStatus(ssError);
    return;
  }
  SetServiceStatus(ssStarting);
}

void TVariableService::StartStep() {
  const TDeviceService& modules = Device().GetService("ModuleService");
  const bool modules_started = modules.GetServiceStatus() == ssStarted;
  if (modules_started) {
    const auto* availability = dynamic_cast<const TModuleServiceBase*>(&modules);
    if (availability && !availability->IsServiceAvailable(Name())) {
      SetServiceStatus(ssNotAvailable);
      model_item_->SetState(msVisible, false);
      return;
    }
    if (!CanRead() && !CanWrite()) model_item_->SetState(msVisible, false);
  }
  if (!modules_started) return;
  for (const char* name : kRequiredServices) {
    if (Device().GetService(name).GetServiceStatus() != ssStarted) return;
  }
  if (!FindDir(kUserDefined)) {
    CreateDir(kUserDefined, kUserDefined, vkUserDefined, kUserDefinedPermission)
        .SetLevel(kUserDefinedLevel);
  }
  unit_client_.Connect(unit_service_->Provider());
  SetServiceStatus(ssStarted);
}

void TVariableService::ExecuteJob(TServiceJob& job, bool& handled) {
  handled = true;
  switch (job.Code) {
    case jcDeleteSection:
      DeleteDir(job.Argument);
      break;
    case jcCreateSection:
      CreateDir(job.Argument, job.Argument, vkUserDefined, kUserSectionPermission);
      break;
    default:
      DebugWarning("undefined job info tag in TVariableService.ProviderExecuteJob");
      break;
  }
}

void TVariableService::UpdateDone() {
  NotifyListeners();
  TModelManager& model = model_item_->Manager();
  model.BeginUpdate();
  for (size_t i = sections_.size(); i-- > 0;) {
    if (sections_[i]->IsDeleted()) sections_.erase(sections_.begin() + static_cast<ptrdiff_t>(i));
  }
  model.EndUpdate();
  for (const auto& section : sections_) section->RemoveDeleted();
  change_set_ = 0;
}

void TVariableService::TurnStep(TServiceClient& client) {
  if (transfer_pending_) DropMarks();
  client.Release();
}

void TVariableService::DropMarks() {
  TUpdateBracket bracket(provider_);
  int32_t dropped = 0;
  for (const auto& section : sections_) {
    if (!section->Pending()) continue;
    for (int32_t i = 0; i < section->GetVarCount(); ++i) {
      TVarItem& item = section->GetVarItem(i);
      if (!item.TestState(vsReadRequested) && !item.TestState(vsWriteRequested)) continue;
      item.ClearState(vsReadRequested);
      item.ClearState(vsWriteRequested);
      item.ClearState(vsValid);
      ++dropped;
    }
    section->SetPending(false);
  }
  transfer_pending_ = false;
  if (dropped > 0) {
    DebugWarning(Format("%s: drive not online, %d variables neither read nor written",
                        ClassNameOf(typeid(*this)), dropped));
  }
}

}  // namespace tav
