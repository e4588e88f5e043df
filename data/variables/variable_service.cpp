/*
 * Runs the variables of one drive through start, batched transfer and deferred deletion. Startup
 * is called repeatedly and moves the status on step by step until the sections are loaded. Closing
 * the outermost update bracket requests a turn for the service's own client; TurnStep then sends
 * the marked variables in one batch and waits, and TransferDone hands out the answers and lets the
 * turn end. Deleting only marks, and UpdateDone frees the marked objects after the listeners have
 * been told. The running and pending flags and the update count tie these paths together.
 */
#include "data/variables/variable_service.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <initializer_list>
#include <typeinfo>
#include <utility>

#include "comm/client/vesk_connection.h"
#include "data/config/variable_data_interface.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/upid_markers.h"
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
#include "runtime/tasks/kx_task.h"
#include "runtime/text/format.h"

namespace tav {

namespace {
constexpr int kServiceImage = 100;
constexpr uint8_t kUserSectionPermission = 3;

// Jobs of the service's provider.
enum TJobCode : int32_t { jcDeleteSection = 1, jcCreateSection = 2 };

// An empty part is found in every text, so searching for it matches each variable.
bool ContainsText(const std::string& text, const std::string& part) {
  return UpperCase(text).find(UpperCase(part)) != std::string::npos;
}
}  // namespace

TVariableService::TVariableService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config),
      model_item_(new TModelItem(device.Manager().Model(), this)),
      visible_mask_(VariableVisibleMask(device.GetUserLevel())),
      write_mask_(VariableWriteMask(device.GetUserLevel())),
      data_interface_(std::make_unique<TVariableDataInterface>(*this)) {
  // The handlers are in place before the client connects to the provider. They capture this, so
  // they hold only as long as the service lives.
  provider_.OnExecuteJob = [this](TServiceJob& job, bool& handled) { ExecuteJob(job, handled); };
  provider_.OnUpdate = [this](TServiceProvider&) { UpdateDone(); };
  client_.OnRequest = [this](TServiceClient& client) { TurnStep(client); };
  client_.Connect(provider_);
  actor_->OnDone = [this](TVeskActor& actor) { TransferDone(actor); };
  model_item_->SetCaption(Caption());
  model_item_->SetState(msVisible, config.Exists("Visible") && config.GetBoolean("Visible"));
  model_item_->SetImageIndex(kServiceImage);
  // Without a manager the entry simply keeps no view factory from here.
  if (VariableManager) model_item_->SetViewFactory(VariableManager->ServiceViews());
  device.ModelItem().AddChild(*model_item_);
  SetWriteLevel(3);
}

TVariableService::~TVariableService() {
  // The client leaves the provider first. The sections go next, while the service they refer to
  // and the entry above theirs still exist, and only then is that entry released.
  client_.Disconnect();
  sections_.clear();
  model_item_->Release();
}

// Each call makes at most one step: the call that finds the services leaves the status at
// Starting, and later calls run StartStep. In any other status, such as Error, nothing happens
// until Kill sets it back to Stopped.
void TVariableService::Startup(bool&) {
  if (GetServiceStatus() == ssStopped) {
    FindServices();
  } else if (GetServiceStatus() == ssStarting) {
    StartStep();
  }
}

// The sections and the registered data interface stay, so a later start finds them again and does
// not load twice.
void TVariableService::ShutDown(bool&) {
  if (GetServiceStatus() != ssStarted) return;
  unit_client_.Disconnect();
  SetServiceStatus(ssStopped);
}

// Unlike ShutDown this works from any status, also in the middle of a start or after an error.
void TVariableService::Kill() {
  unit_client_.Disconnect();
  SetServiceStatus(ssStopped);
}

void TVariableService::ConnectionRecovered() {
  TUpdateBracket bracket(provider_);
  for (const auto& section : sections_) {
    for (int32_t i = 0; i < section->GetVarCount(); ++i) section->GetVarItem(i).ClearState(vsValid);
  }
}

void TVariableService::BeginUpdate() {
  // A bracket closed during a batch would set transfer_pending_, and EndTransfer would then clear
  // it, so those marks would never get their turn. Refusing the bracket prevents that.
  if (transfer_running_) {
    throw Exception(ClassNameOf(typeid(*this)) + ".BeginUpdate: previous update not completed");
  }
  ++update_count_;
}

void TVariableService::EndOfUpdate() {
  if (update_count_ == 0) {
    throw Exception(ClassNameOf(typeid(*this)) + ".EndOfUpdate: missing previous BeginUpdate");
  }
  // Only the outermost bracket goes on: with two nested ones the count falls from 2 to 1 and
  // returns, then from 1 to 0 and requests the turn.
  if (--update_count_ > 0) return;
  transfer_pending_ = true;
  // A turn already requested is enough, as it collects the marks of all brackets closed before it
  // comes.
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
  // Permission 3 with the visible mask 0x40 gives 0, so the entry is hidden; with 0x41 it gives 1
  // and the entry is shown.
  section->ModelItem().SetState(msVisible, (permission & visible_mask_) != 0);
  TModelManager& model = model_item_->Manager();
  model.BeginUpdate();
  model_item_->AddChild(section->ModelItem());
  model.EndUpdate();
  sections_.push_back(std::move(section));
  // Recorded while the bracket is still open, because UpdateDone resets the change set once the
  // listeners have read it.
  AddChange(vcSections);
  return *sections_.back();
}

void TVariableService::DeleteDir(const std::string& name) {
  if (TDirItem* section = FindDir(name)) section->Delete();
}

// Sections marked deleted are not skipped, so their name counts as taken until UpdateDone erases
// them.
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
    // User-defined variables are addressed by memory address, so their sections cannot answer for
    // a UPID.
    if (section->Kind() != vkDevice) continue;
    if (TVarItem* item = section->FindVarItemByUPID(upid)) return item;
  }
  return nullptr;
}

// The search resumes just behind after: from index 2 of a section it looks at index 3 onwards,
// then at the following sections from index 0. When the section of after is no longer in the list,
// the result is nullptr.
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

void TVariableService::ResolveHelpTextUPIDs() {
  // A parameter wins over a variable of the same number. The empty string is the answer when
  // neither exists, which makes the marker vanish from the text.
  const auto name_of = [this](int32_t upid) -> std::string {
    if (const TParameter* parameter =
            parameter_service_ ? parameter_service_->GetParameter(upid) : nullptr) {
      return TVarItem::UPIDText(parameter->DeviceUPID()) + " (" + parameter->Caption() + ")";
    }
    if (const TVarItem* item = FindVarItem(std::to_string(upid))) {
      return TVarItem::UPIDText(item->DeviceUPID()) + " (" + item->Name() + ")";
    }
    return "";
  };
  for (const auto& section : sections_) {
    for (int32_t i = 0; i < section->GetVarCount(); ++i) {
      TPropertyList& list = section->GetVarItem(i).Properties();
      for (int32_t info = 0; info < list.GetInfoCount(); ++info) {
        const std::string language = list.GetInfoLanguage(info);
        const std::string text = list.GetInfoText(language);
        int32_t bad_markers = 0;
        const std::string resolved = ResolveUPIDMarkers(text, name_of, bad_markers);
        // Only a text that really changed is written back.
        if (resolved != text) list.SetInfoText(language, resolved);
        if (bad_markers > 0) {
          DebugWarning(Format("%s: %d '%s' markers without five digits in the %s information "
                              "text of '%s'",
                              ClassNameOf(typeid(*this)), bad_markers, "<UPID>", language,
                              section->GetVarName(i)));
        }
      }
    }
  }
}

const TDeviceUnit* TVariableService::GetUnit(int32_t uuid) const {
  return unit_service_ ? unit_service_->GetUnit(uuid) : nullptr;
}

// A service that is absent and one of an unexpected type both end as nullptr, since dynamic_cast
// passes a null pointer through, so one test covers both cases.
void TVariableService::FindServices() {
  const auto service = [this](const char* name) {
    return Device().HasService(name) ? &Device().GetService(name) : nullptr;
  };
  vesk_service_ = service("VeskService");
  connection_ = dynamic_cast<TVeskConnection*>(vesk_service_);
  module_service_ = dynamic_cast<TModuleServiceBase*>(service("ModuleService"));
  unit_service_ = dynamic_cast<TUnitService*>(service("UnitService"));
  parameter_service_ = dynamic_cast<TParameterService*>(service("ParameterService"));
  if (!connection_ || !module_service_ || !unit_service_ || !parameter_service_) {
    DebugError("couldn't start variable service: a required device service is missing");
    SetServiceStatus(ssError);
    return;
  }
  SetServiceStatus(ssStarting);
}

// Each early return that leaves the status at Starting means "not yet", and the next Startup call
// tries again from the top. The steps must therefore bear repetition.
void TVariableService::StartStep() {
  if (module_service_->GetServiceStatus() != ssStarted) return;
  // Asked only once the module service has started. A drive without the service ends the start
  // here, with the entry hidden.
  if (!module_service_->IsServiceAvailable(Name())) {
    SetServiceStatus(ssNotAvailable);
    model_item_->SetState(msVisible, false);
    return;
  }
  // A service that may be neither read nor written loses its entry, but its start still goes on.
  if (!CanRead() && !CanWrite()) model_item_->SetState(msVisible, false);
  for (const TDeviceService* needed : std::initializer_list<const TDeviceService*>{
           vesk_service_, unit_service_, parameter_service_}) {
    if (needed->GetServiceStatus() != ssStarted) return;
  }
  // The flag outlives ShutDown and Kill, so a restart does not register the same interface again.
  if (!interface_registered_) {
    module_service_->DataInterfaces().RegisterDataInterface(*data_interface_);
    interface_registered_ = true;
  }
  // The presence of this section shows that loading was done before; a restart keeps the sections,
  // including those added by the user.
  if (!FindDir(kUserDefinedName)) {
    try {
      LoadVariables();
    } catch (const std::exception& e) {
      DebugError(Format("couldn't load the variables of '%s': %s", Device().Caption(), e.what()));
      SetServiceStatus(ssError);
      return;
    }
  }
  // Comes after loading, as markers may name variables of any section, and after the parameter
  // service has started.
  ResolveHelpTextUPIDs();
  unit_client_.Connect(unit_service_->Provider());
  SetServiceStatus(ssStarted);
}

void TVariableService::ExecuteJob(TServiceJob& job, bool& handled) {
  // Set for an unknown code too, which is only logged.
  handled = true;
  switch (job.Code) {
    case jcDeleteSection:
      DeleteDir(job.Argument);
      break;
    case jcCreateSection:
      // The argument serves as both name and caption. Permission 3 holds the bits 0x01 and 0x02,
      // which a user of level 3 sees and may write but a guest does not. A name already taken
      // raises out of the job.
      CreateDir(job.Argument, job.Argument, vkUserDefined, kUserSectionPermission);
      break;
    default:
      DebugWarning("undefined job info tag in TVariableService.ProviderExecuteJob");
      break;
  }
}

void TVariableService::UpdateDone() {
  // The listeners come first, while the deleted objects still exist and the change set still tells
  // what happened.
  NotifyListeners();
  // Must precede the erasing below: both tests read the variable and its section, and the pointer
  // would dangle afterwards.
  if (current_variable_ && (current_variable_->TestState(vsDeleted) ||
                            current_variable_->Section().IsDeleted())) {
    current_variable_ = nullptr;  // freed below
  }
  TModelManager& model = model_item_->Manager();
  model.BeginUpdate();
  // Going backwards, an erase moves only sections that were already looked at, so none is skipped.
  for (size_t i = sections_.size(); i-- > 0;) {
    if (sections_[i]->IsDeleted()) sections_.erase(sections_.begin() + static_cast<ptrdiff_t>(i));
  }
  model.EndUpdate();
  for (const auto& section : sections_) section->RemoveDeleted();
  change_set_ = 0;
}

// One step of the turn. It waits only when a batch really went out; with nothing pending, with the
// drive offline or after a failed send it gives the turn back at once.
void TVariableService::TurnStep(TServiceClient& client) {
  // TransferDone has continued the client after the answer. This step ends the turn by returning
  // without a new wait.
  if (answer_taken_) {
    answer_taken_ = false;
    return;
  }
  if (!transfer_pending_) {
    client.Release();
  } else if (!connection_ || !connection_->IsOnline()) {
    DropMarks();
    client.Release();
  } else if (StartTransfer()) {
    client.Wait(KxInfinite);
  } else {
    client.Release();
  }
}

// A variable whose records cannot be put is logged and left out; the batch goes on.
bool TVariableService::StartTransfer() {
  transfer_running_ = true;
  actor_->Clear();
  std::vector<TVarItem*> marked;
  for (const auto& section : sections_) {
    if (!section->Pending()) continue;
    // Cleared as the marks are collected, so the section is not searched again until something in
    // it is marked anew.
    section->SetPending(false);
    for (int32_t i = 0; i < section->GetVarCount(); ++i) {
      TVarItem& item = section->GetVarItem(i);
      if (item.TestState(vsWriteRequested) || item.TestState(vsReadRequested)) {
        marked.push_back(&item);
      }
    }
  }
  // The variables were collected section by section, but the drive must get them in the order of
  // marking: one marked first in the last section moves to the front.
  std::stable_sort(marked.begin(), marked.end(), [](const TVarItem* a, const TVarItem* b) {
    return a->MarkOrder() < b->MarkOrder();
  });
  for (TVarItem* item : marked) {
    const int32_t first = actor_->GetCount();
    try {
      item->AddTransfer(*actor_, *connection_);
    } catch (const std::exception& e) {
      item->ClearState(vsWriteRequested);
      item->ClearState(vsReadRequested);
      DebugError(Format("%s: variable '%s' not sent: %s", ClassNameOf(typeid(*this)),
                        item->Name(), e.what()));
    }
    // Counts what the variable really put: 3 records before and 5 after make 2. This also runs
    // after a failure, so records put before the exception are still counted and the variables
    // behind keep their places in the answer.
    if (actor_->GetCount() > first) batch_.push_back({item, actor_->GetCount() - first});
  }
  try {
    actor_->Execute();
  } catch (const std::exception& e) {
    DebugError(Format("%s: batch not sent: %s", ClassNameOf(typeid(*this)), e.what()));
    // No answer will come for these variables, so their progress states end here; TurnStep
    // releases the turn when it gets false.
    TUpdateBracket bracket(provider_);
    for (const TBatchEntry& entry : batch_) {
      entry.item->ClearState(vsWriteInProgress);
      entry.item->ClearState(vsReadInProgress);
    }
    EndTransfer();
    return false;
  }
  return true;
}

// A variable whose answers cannot be taken is logged and stays not valid; the others go on from
// the records after its own.
void TVariableService::TransferDone(TVeskActor& actor) {
  actor.Reset();
  {
    TUpdateBracket bracket(provider_);
    int32_t next_first = 0;
    for (const TBatchEntry& entry : batch_) {
      // The end of this variable's records, counted from the start of the batch. With entries of 2
      // and 1 records it is 2, then 3; if the first variable fails after reading one record, the
      // loop below moves on from 1 to 2, where the second begins.
      next_first += entry.records;
      try {
        entry.item->TakeResult(actor, *connection_);
      } catch (const std::exception& e) {
        entry.item->ClearState(vsWriteInProgress);
        entry.item->ClearState(vsReadInProgress);
        entry.item->ClearState(vsValid);
        DebugError(Format("%s: answer for variable '%s' not taken: %s",
                          ClassNameOf(typeid(*this)), entry.item->Name(), e.what()));
      }
      while (actor.GetIndex() < next_first) actor.Next();
    }
  }
  EndTransfer();
  // Set before Continue, so that the next TurnStep knows the batch is over and does not treat the
  // turn as a new one.
  answer_taken_ = true;
  client_.Continue();
}

// Shared by the answered and the failed batch. The entries hold plain pointers to variables, so
// they must not outlast the transfer; clearing transfer_running_ lets BeginUpdate work again.
void TVariableService::EndTransfer() {
  batch_.clear();
  actor_->Clear();
  transfer_running_ = false;
  transfer_pending_ = false;
}

void TVariableService::DropMarks() {
  TUpdateBracket bracket(provider_);
  int32_t dropped = 0;
  for (const auto& section : sections_) {
    if (!section->Pending()) continue;
    for (int32_t i = 0; i < section->GetVarCount(); ++i) {
      TVarItem& item = section->GetVarItem(i);
      // A variable marked for both reading and writing is counted once.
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
