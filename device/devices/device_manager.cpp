/*
 * Keeps a registry of service classes and a list of devices built from the settings' profiles, and
 * carries each device's removal through list, tree and memory. Look-ups by device name go through
 * FindDevice, so the duplicate check and the getters agree on what counts as the same name. LogOut
 * opens an update of the model tree and starts the shut-down; the shut-down's callback then
 * destroys the device, closes the update and calls done. As that callback can run inside a step of
 * the device's own task, DestroyDevice may park the device in retired_ until the deferred queue
 * frees it.
 */
#include "device/devices/device_manager.h"

#include <algorithm>
#include <typeinfo>

#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "device/services/update_bracket.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/text/format.h"
#include "script/storage/program_registry.h"

namespace tav {

namespace {
constexpr int kProjectImage = 13;
}  // namespace

// Members are built in the order the header declares them, so project_views runs before model_,
// the provider and the device list exist. It may keep the manager's reference, but must not use
// those parts yet.
TDeviceManager::TDeviceManager(const TProgramRegistry& settings, TImageList* images,
                               std::unique_ptr<TApplicationViewFactory> device_views,
                               const TProjectViewsMaker& project_views)
    : settings_(settings),
      device_views_(std::move(device_views)),
      project_views_(project_views ? project_views(*this) : nullptr),
      model_(images),
      deferred_(*MainScheduler) {
  TModelItem& root = model_.Root();
  root.SetCaption("Project");
  root.SetImageIndex(kProjectImage);
  root.SetLevelMask(DefaultAccessMask);
  // Null when no maker was given. The root gets a plain pointer; project_views_ is declared before
  // model_ and so outlives the tree.
  root.SetViewFactory(project_views_.get());
}

// Defined here because the header only forward-declares TDevice, and freeing the lists needs the
// complete type. Reverse order of declaration frees the devices while provider_ and model_ still
// exist.
TDeviceManager::~TDeviceManager() = default;

void TDeviceManager::RegisterDeviceService(const std::string& name,
                                           TDeviceServiceClass service_class) {
  if (service_classes_.IndexOf(name) >= 0) {
    throw Exception(Format("%s.RegisterDeviceService: service with name '%s' already registered",
                           ClassNameOf(typeid(*this)), name));
  }
  service_classes_.Add(name, std::move(service_class));
}

const TDeviceServiceClass& TDeviceManager::GetServiceClass(const std::string& name) const {
  const int32_t index = service_classes_.IndexOf(name);
  if (index < 0) {
    throw Exception(Format("%s.GetServiceClass: a service with name '%s' ist not registered",
                           ClassNameOf(typeid(*this)), name));
  }
  return service_classes_.Value(index);
}

TDevice& TDeviceManager::CreateDevice(const std::string& name, const std::string& profile_name) {
  const std::string class_name = ClassNameOf(typeid(*this));
  if (FindDevice(name)) {
    throw Exception(
        Format("%s.CreateDevice: device with name '%s' already exists", class_name, name));
  }
  const TSLDictionary& settings = settings_.Root();
  // The left test must come first: it keeps GetObjWithName from being asked for a "Devices" entry
  // that is not there.
  if (!settings.Exists("Devices") ||
      !As<TSLDictionary>(settings.GetObjWithName("Devices")).Exists("Profiles")) {
    throw Exception(class_name + ".CreateDevice: no device profiles defined in registry");
  }
  auto& profiles = settings_.GetDirKey("Devices\\Profiles");
  if (!profiles.Exists(profile_name)) {
    throw Exception(
        Format("%s.CreateDevice: profile with name '%s' doesn't exist", class_name, profile_name));
  }
  auto& profile = As<TSLDictionary>(profiles.GetObjWithName(profile_name));
  // Reached only after all checks, and the device is complete before it is listed, so a failure
  // leaves the list unchanged. Because the list holds pointers, its growth does not move a device,
  // and the returned reference stays good until the device is freed.
  devices_.push_back(std::make_unique<TDevice>(*this, profile, name));
  return *devices_.back();
}

void TDeviceManager::DestroyDevice(TDevice& device) {
  const auto found = std::find_if(devices_.begin(), devices_.end(),
                                  [&](const auto& listed) { return listed.get() == &device; });
  if (found == devices_.end()) return;
  // Declared before destroyed, so it ends after it: the provider's update closes when the device
  // has been freed or parked.
  TUpdateBracket update(provider_);
  // Ownership is taken before the erase, which would otherwise free the device while the lines
  // below still use it.
  std::unique_ptr<TDevice> destroyed = std::move(*found);
  devices_.erase(found);
  TModelItem& item = device.ModelItem();
  item.OnGetInfo = nullptr;  // the item outlives the device until the tree's next refresh
  item.Release();
  // Freeing the device here would destroy the task whose step is still on the call stack.
  if (device.InTaskStep()) {
    // Freed once its own step has ended.
    retired_.push_back(std::move(destroyed));
    // Clears the whole list, so the first call to run frees every device parked by then and a
    // later one may find nothing to do.
    deferred_.Add(0, [this](int32_t) { retired_.clear(); });
  }
  Changed = true;
}

void TDeviceManager::LogOut(TDevice& device, std::function<void()> done) {
  // This update stays open after LogOut has returned, while the services stop step by step. It
  // must be matched by one EndUpdate, either in the callback or in the catch below.
  model_.BeginUpdate();
  try {
    device.ShutDownServices([this, done = std::move(done)](TDevice& stopped) {
      DestroyDevice(stopped);
      model_.EndUpdate();
      // Called last, when the device is out of the list and its name is free, so done may already
      // create another device under that name.
      if (done) done();
    });
  } catch (...) {
    model_.EndUpdate();  // a device in no state to stop leaves the tree as it was
    throw;
  }
}

TDevice& TDeviceManager::GetDevice(const std::string& name) const {
  TDevice* device = FindDevice(name);
  if (!device) {
    throw Exception(
        Format("%s.GetDevice: device with name '%s' not found", ClassNameOf(typeid(*this)), name));
  }
  return *device;
}

// An index holds only until a device is destroyed, since the later ones move down: of three
// devices, the one at 1 is at 0 once the first has gone.
TDevice& TDeviceManager::GetDeviceAtIndex(int32_t index) const {
  if (index < 0 || index >= GetDeviceCount()) {
    throw Exception(ClassNameOf(typeid(*this)) + ".GetDeviceAtIndex: index out of bounds");
  }
  return *devices_[index];
}

TDeviceService& TDeviceManager::GetDeviceService(const std::string& device_name,
                                                 const std::string& service_name) const {
  return GetDevice(device_name).GetService(service_name);
}

bool TDeviceManager::HasDeviceService(const std::string& device_name,
                                      const std::string& service_name) const {
  const TDevice* device = FindDevice(device_name);
  // An unknown device gives false here, where GetDeviceService raises.
  return device && device->HasService(service_name);
}

// The name is the key and stays as it is; only the caption and the text of the tree item change.
void TDeviceManager::ChangeDeviceName(const std::string& name, const std::string& caption) {
  TDevice* device = FindDevice(name);
  if (!device) {
    throw Exception(Format("%s.ChangeDeviceName: device with name '%s' not found",
                           ClassNameOf(typeid(*this)), name));
  }
  // The same name read again (a drive back after its connection was lost) moves no window.
  if (caption == device->caption_ && device->ModelItem().Caption() == device->GetDisplayName()) {
    return;
  }
  TUpdateBracket update(provider_);
  // Stored before GetDisplayName is asked, so that the item's text can follow the new caption.
  device->caption_ = caption;
  device->ModelItem().SetCaption(device->GetDisplayName());
}

void TDeviceManager::UpdateDeviceCaption(TDevice& device) {
  // Hands over the caption the device already has, so only a changed display name, such as another
  // login, gets past the early return.
  ChangeDeviceName(device.Name(), device.Caption());
}

TDevice* TDeviceManager::FindDevice(const std::string& name) const {
  for (const auto& device : devices_) {
    if (SameText(device->Name(), name)) return device.get();
  }
  return nullptr;
}

}  // namespace tav
