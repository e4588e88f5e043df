/*
 * Brings the parameter service from stopped to started. Startup acts by the service status, so it
 * takes several calls: one finds the needed services, later ones wait until all four report
 * ssStarted and then request a turn for startup_client_. From there StartupStep works as a chain
 * in which a step sets the next step number, puts the client in a wait and begins work whose end
 * continues the client: the initial script, the trees, then a read of the parameter values. The
 * last step sets ssStarted, while FailStart breaks the chain. The script queue here also serves
 * the batches' parameter scripts.
 */
#include <typeinfo>

#include "data/config/parameter_data_interface.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "data/units/unit_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/login/login_windows.h"
#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/status/status_service.h"
#include "device/vesk/vesk_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/text/format.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
constexpr int32_t kGuestLevel = 1;
constexpr int32_t kGuestAccessUPID = 3274;
}  // namespace

void TParameterService::Initialize() { online_ = Device().DeviceType() == dtOnline; }

void TParameterService::Startup(bool& busy) {
  switch (GetServiceStatus()) {
    case ssStopped:
      FindServices();
      break;
    case ssStarting:
      if (start_pending_) {
        busy = true;
        break;
      }
      for (const TDeviceService* needed :
           {static_cast<const TDeviceService*>(vesk_service_),
            static_cast<const TDeviceService*>(module_service_),
            static_cast<const TDeviceService*>(unit_service_),
            static_cast<const TDeviceService*>(status_service_)}) {
        if (needed->GetServiceStatus() != ssStarted) return;
      }
      BeginStartSequence(busy);
      break;
    default:
      break;
  }
}

// The search stops at the first service that is absent or of another type, logs it and sets
// ssError. command_set_ is built only after the search because it needs vesk_service_.
void TParameterService::FindServices() {
  const auto find = [this]<class TService>(const char* name, TService*& service) {
    service = Device().HasService(name) ? dynamic_cast<TService*>(&Device().GetService(name))
                                        : nullptr;
    if (!service) {
      DebugError(Format("couldn't start parameter service: the required service '%s' is missing",
                        name));
    }
    return service != nullptr;
  };
  if (!find("VeskService", vesk_service_) || !find("ModuleService", module_service_) ||
      !find("UnitService", unit_service_) || !find("StatusService", status_service_)) {
    SetServiceStatus(ssError);
    return;
  }
  command_set_ =
      std::make_unique<TParameterServiceCollection>(*vesk_service_, vesk_service_->Layout().Version);
  SetServiceStatus(ssStarting);
}

void TParameterService::BeginStartSequence(bool& busy) {
  startup_step_ = 1;
  start_pending_ = true;
  startup_client_.Request();
  busy = true;
}

// The step number is moved on before the work begins, since the work may finish at once and
// continue the client within the same call; RunScriptQueue does so with an empty queue. Wait comes
// first for the same reason.
void TParameterService::StartupStep(TServiceClient& client) {
  const auto continue_client = [&client] { client.Continue(); };
  switch (startup_step_) {
    case 1:
      startup_step_ = 2;
      client.Wait(KxInfinite);
      RunInitScript(continue_client);
      break;
    case 2:
      startup_step_ = 3;
      client.Wait(KxInfinite);
      LoadTrees(continue_client);
      break;
    case 3:
      startup_step_ = 4;
      client.Wait(KxInfinite);
      LoadPreloadParameters();
      break;
    case 4:
      startup_step_ = 0;
      // start_pending_ is false if the start was ended meanwhile, and then the service must not be
      // reported as started.
      if (!start_pending_) break;
      ShowRootForGuest();
      start_pending_ = false;
      // An interface that already exists is kept, so it is not registered a second time.
      if (!data_interface_) {
        data_interface_ = std::make_unique<TParameterDataInterface>(*this);
        module_service_->DataInterfaces().RegisterDataInterface(*data_interface_);
      }
      SetServiceStatus(ssStarted);
      break;
    default:
      client.UpdateRequest();
      client.Release();
      break;
  }
}

void TParameterService::FailStart(const std::string& reason) {
  // The start-up read ends here, and its client's turn with it: nothing is left waiting on either.
  DebugError(Format("%s: the start failed: %s", ClassNameOf(typeid(*this)), reason));
  ClearBatch();
  batch_state_ = bsIdle;
  start_pending_ = false;
  startup_step_ = 0;
  startup_client_.Release();
  FailService(reason);
}

void TParameterService::ShowRootForGuest() {
  if (Device().GetUserLevel() != kGuestLevel) return;
  if (const TParameter* access = GetParameter(kGuestAccessUPID)) {
    // Unread, it counts as false.
    root_->ModelItem().SetVisible(access->IsBoolType() && access->IsValid() &&
                                  access->GetBoolValue());
  }
}

void TParameterService::RunInitScript(TDoneHandler done) {
  TStorageManager& storage = CurrentStorageManager();
  // The name as a string of script text, whatever characters it holds.
  const std::string name = storage.ObjectToString(MakeRef<TSLString>(Device().Name()).Get());
  const TRef<TSLObject> block = storage.StringToObject(
      "[B  /DeviceName " + name +
      " def  /ParSrv Create:ParameterService def  DeviceName ParSrv.Connect"
      "  /UniSrv Create:UnitService def  DeviceName UniSrv.Connect]");
  QueueScript(As<TSLBlock>(block.Get()));
  RunScriptQueue(std::move(done));
}

void TParameterService::QueueScript(TSLBlock& block) { script_queue_.emplace_back(&block); }

// Replaces the handler and starts from the front; the handler runs once, after the last script, or
// right away if the queue is empty.
void TParameterService::RunScriptQueue(TDoneHandler done) {
  script_done_ = std::move(done);
  script_position_ = 0;
  RunNextScript();
}

void TParameterService::RunNextScript() {
  if (script_position_ < script_queue_.size()) {
    // The position moves on before the script starts, so OnFinished can simply call this method
    // again for the next one. A failed script is logged and does not stop the rest.
    TSLBlock& block = *script_queue_[script_position_++];
    if (!script_task_) {
      TStorageManager& storage = CurrentStorageManager();
      script_task_ = storage.CreateScriptTask();
      script_task_->SetContext(storage.CreateContext().Get());
      script_task_->OnFinished = [this](TScriptTaskInterface& task) {
        if (task.Failed()) DebugError(task.GetErrorText());
        RunNextScript();
      };
    }
    script_task_->SetScript(&block);
    script_task_->Start();
    return;
  }
  script_queue_.clear();
  script_position_ = 0;
  // Taken out of the member before the call, so the handler may start a new run with a handler of
  // its own without that one being lost.
  TDoneHandler done = std::exchange(script_done_, nullptr);
  if (done) done();
}

void TParameterService::LoadTrees(TDoneHandler done) {
  TModelUpdate update(Device().Manager().Model());
  for (int32_t i = 0; i < module_service_->GetModuleCount(); ++i) {
    const TModuleItem& module = module_service_->GetModule(i);
    if (module.ModuleDict()) LoadModule(module.TreeName, *module.ModuleDict());
  }
  IterateAll([this](TParameter& node, bool&) { node.TreeLoaded(online_); });
  AddChange(pcTreesLoaded);
  RunScriptQueue(std::move(done));
}

// Sets the batch up itself instead of going through OpenBatch and Execute, and queues valid nodes
// too, which ParameterUpdate would skip. The counters have to be reset before TransferNext, which
// uses them at once.
void TParameterService::LoadPreloadParameters() {
  DebugInfo("LoadPreloadParameters");
  CheckState(bsIdle, "LoadPreloadParameters");
  batch_state_ = bsUpdate;
  batch_.clear();
  IterateAll([this](TParameter& node, bool&) {
    node.SetFlag(pfReadPending);
    batch_.push_back(&node);
  });
  transfer_index_ = 0;
  retry_count_ = 0;
  batch_with_drive_ = HasDrive();
  dot_count_ = 0;
  shown_tree_name_.clear();
  AddLoginInfoLine(" Read parameter values");
  TransferNext();
}

// After a tree's heading line, the next 15 nodes only raise the count; the 17th node of the tree
// finds 15, adds a dot and starts again at 0, so dots come 16 calls apart. A node sent again
// counts again.
void TParameterService::ShowProgress(const TParameter& node) {
  const std::string tree_name = node.GetTreeName();
  if (tree_name != shown_tree_name_) {
    shown_tree_name_ = tree_name;
    dot_count_ = 0;
    AddLoginInfoLine("Tree name: " + tree_name);
  } else if (dot_count_ == 15) {
    dot_count_ = 0;
    AppendLoginInfoText(" .");
  } else {
    ++dot_count_;
  }
}

}  // namespace tav
