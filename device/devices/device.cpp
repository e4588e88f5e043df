/*
 * Runs a device's services through start, stop and the change to offline, one small step at a
 * time. The public calls check the state, set the first index and arm the run in BeginRun; the
 * task then calls Step again and again. While signal_ is set the next step follows at once; when a
 * service is busy the step clears it, and the service's status change sets it again. Starting goes
 * up the service list, stopping and going offline go down it. A run ends in CallCompletion, which
 * serves the callback and then OnRunEnded.
 */
#include "device/devices/device.h"

#include <exception>
#include <iterator>
#include <typeinfo>

#include "comm/server/protocol_values.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/properties/help_texts.h"
#include "device/properties/string_property.h"
#include "runtime/debug/debug_history.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/text/format.h"
#include "script/composites/sl_array.h"
#include "script/storage/program_registry.h"

namespace tav {

namespace {
constexpr int kDeviceImage = 87;

// A missing or unknown text gives dtNone; the comparison ignores case.
TDeviceType DeviceTypeOf(const TSLDictionary& profile) {
  if (!profile.Exists("DeviceType")) return dtNone;
  const std::string type = profile.GetString("DeviceType");
  if (SameText(type, "Online")) return dtOnline;
  if (SameText(type, "Offline")) return dtOffline;
  if (SameText(type, "Archive")) return dtArchive;
  return dtNone;
}

// The services that a device cannot work without: one that fails fails the start.
bool IsVital(const TDeviceService& service) {
  for (const char* name : {"VeskService", "ModuleService", "ParameterService"}) {
    if (SameText(service.Name(), name)) return true;
  }
  return false;
}

// A text of a table by value, "Unknown" outside it.
template <size_t N>
std::string TextOf(const char* const (&texts)[N], size_t value) {
  // The index is unsigned, so a negative value converted to it becomes very large and also ends as
  // "Unknown".
  return value < N ? texts[value] : "Unknown";
}
}  // namespace

TDevice::TDevice(TDeviceManager& manager, TSLDictionary& profile, const std::string& name)
    : manager_(manager),
      name_(name),
      caption_(name),
      profile_(&profile),
      device_type_(DeviceTypeOf(profile)),
      variables_(MakeRef<TSLDictionary>()),
      task_("DeviceManager") {
  if (profile.Exists("DevVars")) {
    const auto& variables = As<TSLDictionary>(profile.GetObjWithName("DevVars"));
    for (int32_t i = 0; i < variables.GetCount(); ++i) {
      // Goes through SetDeviceVar rather than copying the dictionary, so that a "Password" entry
      // lands in password_ and not among the variables.
      SetDeviceVar(variables.NameAt(i), variables.GetString(i));
    }
  }
  properties_.Title =
      device_type_ == dtOnline ? "Controller (Online)" : "Offline Controller Configuration";
  auto& caption = properties_.AddProperty<TStringProperty>("Name");
  caption.ReadOnly = true;
  caption.SetAccessors(0, nullptr, [](TPropertyObject& device, int32_t) {
    return dynamic_cast<TDevice&>(device).Caption();
  });
  AddHelpTexts(properties_, profile);

  // Last of what may fail, so that no item is left behind.
  model_item_ = new TModelItem(manager.Model(), this);
  model_item_->SetCaption(name);
  model_item_->SetImageIndex(kDeviceImage);
  model_item_->SetViewFactory(manager.DeviceViews());
  model_item_->OnGetInfo = [this](const std::string& variable, std::string& text) {
    text = GetModelVar(variable);
  };
  // The handler is set before the task starts, and the start comes last, so that Step meets a
  // fully built device.
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
}

TDevice::~TDevice() {
  // The task stops first, so that no step works on the services while they are being destroyed.
  task_.Stop();
  // Not one of the running states, so a status change raised by Kill below no longer sets the
  // signal.
  state_ = dsDestroyed;
  // In reverse order of creation, so a service goes before those created ahead of it. Exceptions
  // from Kill are caught because one leaving a destructor would end the program.
  for (auto service = services_.rbegin(); service != services_.rend(); ++service) {
    if ((*service)->GetServiceStatus() != ssStopped) {
      try {
        (*service)->Kill();
      } catch (const std::exception& e) {
        DebugError((*service)->Name() + ": " + e.what());
      }
    }
    service->reset();
  }
}

void TDevice::CreateServices() {
  if (!profile_->Exists("Services")) return;
  const auto& services = As<TSLArray>(profile_->GetObjWithName("Services"));
  for (int32_t i = 0; i < services.GetCount(); ++i) {
    // The try is inside the loop, so an entry that fails is logged and left out while the others
    // are still created. The order of the entries becomes the order of the start.
    try {
      const auto& entry = As<TSLNamedCollection>(services.GetObjAtIndex(i));
      const std::string name = entry.GetString("Name");
      CreateService(name, manager_.Settings().GetDirKey(entry.GetString("Profile")));
    } catch (const std::exception& e) {
      DebugError(e.what());
    }
  }
}

// The service class is chosen by the "Name" in config, while the service is known in the device by
// the name passed in. That name must be unique, ignoring case.
TDeviceService& TDevice::CreateService(const std::string& name, TSLNamedCollection& config) {
  if (FindService(name)) {
    throw Exception(Format("%s.CreateService: device '%s' has already a service with name '%s'",
                           ClassNameOf(typeid(*this)), name_, name));
  }
  std::unique_ptr<TDeviceService> service =
      manager_.GetServiceClass(config.GetString("Name"))(*this, config);
  // Set before Initialize, so the service already has its name there. If Initialize raises, the
  // unique_ptr destroys the service and the list stays unchanged.
  service->name_ = name;
  service->Initialize();
  // Connected after Initialize, so status changes made during it do not reach the device through
  // this handler.
  service->OnStatusChange = [this](TDeviceService& changed) { ServiceStatusChanged(changed); };
  services_.push_back(std::move(service));
  return *services_.back();
}

TDeviceService& TDevice::GetService(const std::string& name) const {
  TDeviceService* service = FindService(name);
  if (!service) {
    throw Exception(Format("%s.GetService: service with name '%s' not found",
                           ClassNameOf(typeid(*this)), name));
  }
  return *service;
}

TDeviceService& TDevice::GetServiceAtIndex(int32_t index) const {
  if (index < 0 || index >= GetServiceCount()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".GetServiceAtIndex: index out of bounds");
  }
  return *services_[index];
}

// Returns at once; the steps and the callback follow from the task. Only a device in dsStopped is
// accepted, so after a failed start ShutDownServices has to come first.
void TDevice::StartupServices(TCallback callback) {
  if (state_ != dsStopped) {
    throw Exception(ClassNameOf(typeid(*this)) + ".StartupServices: device not ready");
  }
  index_ = 0;
  BeginRun(dsStarting, std::move(callback));
}

void TDevice::ShutDownServices(TCallback callback) {
  CheckStartedOrError("ShutDownServices");
  // Without services this is -1, which StopStep takes as the end of a pass.
  index_ = GetServiceCount() - 1;
  BeginRun(dsStopping, std::move(callback));
}

void TDevice::ChangeToOffline(bool with_logout, TCallback callback) {
  CheckStartedOrError("ChangeToOffline");
  with_logout_ = with_logout;
  // Changed before the caption is updated, since the device's display name depends on the type.
  device_type_ = dtOffline;
  manager_.UpdateDeviceCaption(*this);
  index_ = GetServiceCount() - 1;
  BeginRun(dsChangingToOffline, std::move(callback));
}

void TDevice::ChangeToConnectionLost() {
  CheckStartedOrError("ChangeToConnectionLost");
  device_type_ = dtConnectionLost;
  // The state stays as it is. In dsStarted the woken step clears the signal and reports through
  // OnRunEnded; in dsError it just goes back to sleep.
  signal_.SetSignal(true);
}

void TDevice::ChangeToConnectionRecovered() {
  CheckStartedOrError("ChangeToConnectionRecovered");
  device_type_ = dtOnline;
  // The drive may have restarted: what the services hold of it is read again or forgotten.
  for (const auto& service : services_) {
    if (service->GetServiceStatus() != ssStarted) continue;
    // Caught per service, so one that fails does not keep the news from those after it.
    try {
      service->ConnectionRecovered();
    } catch (const std::exception& e) {
      DebugError(service->Name() + ": " + e.what());
    }
  }
  signal_.SetSignal(true);
}

void TDevice::SetDeviceVar(const std::string& name, const std::string& value) {
  if (SameText(name, "Password")) {
    // Kept out of variables_, so GetDeviceVar does not return it.
    password_ = value;
  } else {
    variables_->SetString(name, value);
  }
}

std::string TDevice::GetDeviceVar(const std::string& name) const {
  // The stored variables come first: one named "Caption", for example, hides the built-in value. A
  // name found nowhere gives an empty text.
  if (variables_->Exists(name)) return variables_->GetString(name);
  if (SameText(name, "DeviceName")) return name_;
  if (SameText(name, "Caption")) return caption_;
  if (SameText(name, "DescriptiveName")) return DescriptiveName();
  if (SameText(name, "DeviceStatus")) {
    // Indexed by the numeric value of the state, so the order here must follow the enum; a value
    // of 5 or more reads "Unknown". The type table below works the same way.
    static const char* const kStates[] = {"Stopped", "Starting", "Started", "Stopping", "Error"};
    return TextOf(kStates, state_);
  }
  if (SameText(name, "DeviceType")) {
    static const char* const kTypes[] = {"Unknown", "Online", "Offline", "Archive",
                                         "Connection Lost"};
    return TextOf(kTypes, device_type_);
  }
  return "";
}

int32_t TDevice::GetUserLevel() const {
  static const struct {
    const char* name;
    int32_t level;
  } kLevels[] = {{"GUEST", 1}, {"USER", 3}, {"SERVICE", 7}, {"DEVELOPER", 15}};
  // A missing or unknown user gives level 0; "service" in whatever case gives 7.
  const std::string user = GetDeviceVar("UserName");
  for (const auto& level : kLevels) {
    if (SameText(user, level.name)) return level.level;
  }
  return 0;
}

std::string TDevice::GetDisplayName() const {
  if (device_type_ == dtOffline) return DescriptiveName();
  // A drive whose connection is lost keeps its name: the tree and the device list name it still.
  if (device_type_ != dtOnline && device_type_ != dtConnectionLost) return "";
  return DescriptiveName() + " (" + GetDeviceVar("UserName") + ")";
}

std::string TDevice::DescriptiveName() const {
  // Tested before the interface, so an offline device names no port or address. Online, a device
  // "Axis" with node 5 on port "CAN1" becomes "Axis, ID 5 on CAN1".
  if (device_type_ == dtOffline) return caption_ + " offline";
  switch (InterfaceType) {
    case itRS232:
      return caption_ + " on " + GetDeviceVar("PortName");
    case itCAN:
      return Format("%s, ID %d on %s", caption_, NodeNumber, GetDeviceVar("PortName"));
    case itEthernet:
      return caption_ + ", IP: " + IPToStr(IPAddress);
  }
  return caption_;
}

TDeviceService* TDevice::FindService(const std::string& name) const {
  for (const auto& service : services_) {
    if (SameText(service->Name(), name)) return service.get();
  }
  return nullptr;
}

void TDevice::ServiceStatusChanged(TDeviceService& service) {
  const bool running =
      state_ == dsStarting || state_ == dsStopping || state_ == dsChangingToOffline;
  // Only the service the run is working on wakes the task; the status of another one is read when
  // the run reaches it.
  if (running && &service == current_) signal_.SetSignal(true);
}

void TDevice::CheckStartedOrError(const char* operation) const {
  // dsError is accepted as well, so a device whose start failed can still be shut down.
  if (state_ != dsStarted && state_ != dsError) {
    throw Exception(ClassNameOf(typeid(*this)) + "." + operation + ": device not ready");
  }
}

// The caller sets index_ beforehand. The signal comes last, so that the woken step finds the run
// fully prepared.
void TDevice::BeginRun(TDeviceState state, TCallback callback) {
  callback_ = std::move(callback);
  passes_ = 0;
  retry_ = false;
  state_ = state;
  signal_.SetSignal(true);
}

void TDevice::Step() {
  try {
    switch (state_) {
      case dsStarting:
        StartStep();
        break;
      case dsStopping:
        StopStep();
        break;
      case dsChangingToOffline:
        OfflineStep();
        break;
      case dsStarted:
      case dsStopped:
        // Cleared before the completion is called: a callback that begins a new run sets the
        // signal again, and clearing it afterwards would leave that run asleep.
        signal_.SetSignal(false);
        CallCompletion();
        break;
      default:  // in Error until ShutDownServices
        signal_.SetSignal(false);
        break;
    }
  } catch (const std::exception& e) {
    // Asleep until something changes, rather than failing again at every step.
    signal_.SetSignal(false);
    DebugError(e.what());
  }
  // Returns at once while the signal is set, so a step that leaves it set is followed directly by
  // the next one.
  task_.WaitFor(signal_, KxInfinite);
}

void TDevice::StartStep() {
  if (index_ >= GetServiceCount()) {
    index_ = 0;
    // A pass that had to start something is followed by another that checks the result. The
    // repeats are limited: with 3 services passes_ may go from 0 to 4, which makes at most 5
    // passes before EndStart decides.
    if (retry_ && GetServiceCount() >= passes_) {
      ++passes_;
      retry_ = false;
    } else {
      EndStart();
    }
    return;
  }
  TDeviceService& service = *services_[index_];
  current_ = &service;
  switch (service.GetServiceStatus()) {
    case ssStopped:
    case ssStarting:
      retry_ = true;
      // While the service is busy the index stays, so the next step reads its new status. If it is
      // not busy, or its call raised, the run moves on and the next pass looks at it again.
      if (RunServiceStep(service, &TDeviceService::Startup)) {
        signal_.SetSignal(false);  // until the service changes its status
      } else {
        ++index_;
      }
      break;
    case ssStarted:
      AddDebugHistoryLine(Format("%d - %s started.", index_, service.Name()));
      ++index_;
      break;
    case ssError:
      // A vital service in error ends the run here, leaving the later ones unvisited; other
      // services in error are passed over.
      if (IsVital(service)) {
        AddDebugHistoryLine(Format("%d - %s error.", index_, service.Name()));
        state_ = dsError;
        signal_.SetSignal(false);
        CallCompletion();
      } else {
        ++index_;
      }
      break;
    case ssNotAvailable:
      ++index_;
      break;
    default:
      throw Exception("TDevice.Work: wrong service state");
  }
}

// Reached when a pass had nothing left to start or the repeats are used up. A service still
// neither started nor unavailable is marked as failed, but the start fails only if one of these is
// vital; the first such one is named in the history.
void TDevice::EndStart() {
  int32_t failed_vital = -1;
  for (int32_t i = 0; i < GetServiceCount(); ++i) {
    TDeviceService& service = *services_[i];
    const TServiceStatus status = service.GetServiceStatus();
    if (status == ssStarted || status == ssNotAvailable) continue;
    service.SetServiceStatus(ssError);
    DebugError("Service " + service.Name() + " not started!");
    if (failed_vital < 0 && IsVital(service)) failed_vital = i;
  }
  if (failed_vital < 0) {
    // The signal is still set, so Step runs again and finds dsStarted. In dsError it would not
    // call back, hence the direct call further down.
    state_ = dsStarted;  // the next step calls back
    return;
  }
  AddDebugHistoryLine(Format("%d - %s error.", failed_vital, services_[failed_vital]->Name()));
  state_ = dsError;
  signal_.SetSignal(false);
  CallCompletion();
}

void TDevice::StopStep() {
  if (index_ < 0) {
    index_ = GetServiceCount() - 1;
    // Repeats as StartStep does, until a pass finds nothing to shut down or the limit is reached;
    // the device then counts as stopped in both cases.
    if (retry_ && GetServiceCount() >= passes_) {
      ++passes_;
      retry_ = false;
    } else {
      state_ = dsStopped;
    }
    return;
  }
  TDeviceService& service = *services_[index_];
  current_ = &service;
  const TServiceStatus status = service.GetServiceStatus();
  if (status == ssStopped || status == ssStarting) {
    --index_;
  } else if (status <= ssNotAvailable) {
    retry_ = true;
    if (RunServiceStep(service, &TDeviceService::ShutDown)) {
      signal_.SetSignal(false);
    } else {
      --index_;
    }
  } else {
    throw Exception("TDevice.Work: wrong service state");
  }
}

void TDevice::OfflineStep() {
  // One pass without repeats. It ends in dsStarted even when the run began in dsError.
  if (index_ < 0) {
    state_ = dsStarted;
    return;
  }
  TDeviceService& service = *services_[index_];
  current_ = &service;
  const TServiceStatus status = service.GetServiceStatus();
  if (status != ssStopped && status != ssStarting &&
      RunServiceStep(service, &TDeviceService::ChangeToOffline)) {
    signal_.SetSignal(false);
  } else {
    --index_;
  }
}

bool TDevice::RunServiceStep(TDeviceService& service, void (TDeviceService::*step)(bool& busy)) {
  // A service that does not touch the flag counts as done. One that raises is logged and also
  // counts as done, so it cannot hold up the run.
  bool busy = false;
  try {
    (service.*step)(busy);
  } catch (const std::exception& e) {
    DebugError(service.Name() + ": " + e.what());
    return false;
  }
  return busy;
}

void TDevice::CallCompletion() {
  // Taken out before the call, so that the callback may begin a new run and store its own callback
  // without losing it, and so that this one is not called twice.
  const TCallback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(*this);
  if (OnRunEnded) OnRunEnded(*this);
}

}  // namespace tav
