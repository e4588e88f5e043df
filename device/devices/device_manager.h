#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/model/model_manager.h"
#include "device/services/device_service.h"
#include "device/services/service_provider.h"
#include "device/views/application_view_factory.h"
#include "runtime/objects/name_index.h"
#include "runtime/tasks/task_queue.h"

namespace tav {

class TDevice;
class TImageList;
class TProgramRegistry;

// The one registry of service classes and of devices, which it creates from the profiles under
// the settings' "Devices\Profiles". Its provider's update tells windows that the device list or
// a caption changed; its model tree has the root "Project", under which whoever opens a device
// puts the device's item. GUI thread only.
class TDeviceManager {
 public:
  // Makes the factory of the project's views, which list the manager's devices.
  using TProjectViewsMaker =
      std::function<std::unique_ptr<TApplicationViewFactory>(TDeviceManager& devices)>;

  // The views of devices and of the project and the images of the tree come from the
  // application; tests go without.
  explicit TDeviceManager(const TProgramRegistry& settings, TImageList* images = nullptr,
                          std::unique_ptr<TApplicationViewFactory> device_views = nullptr,
                          const TProjectViewsMaker& project_views = {});
  ~TDeviceManager();
  TDeviceManager(const TDeviceManager&) = delete;
  TDeviceManager& operator=(const TDeviceManager&) = delete;

  // A name registered already raises "<class>.RegisterDeviceService: service with name '<name>'
  // already registered".
  void RegisterDeviceService(const std::string& name, TDeviceServiceClass service_class);
  // Raises "<class>.GetServiceClass: a service with name '<name>' ist not registered".
  const TDeviceServiceClass& GetServiceClass(const std::string& name) const;

  // A device of profile_name under name, not yet under the root.
  TDevice& CreateDevice(const std::string& name, const std::string& profile_name);
  // Takes the device out of the list and the tree and frees it; one of its own task's steps
  // (the callback of ShutDownServices) is left to end first. Nothing for a device not listed.
  void DestroyDevice(TDevice& device);
  // Logs the device out: stops its services and destroys it, every tree window losing it in
  // one refresh, then calls done. A device that is neither Started nor in Error raises.
  void LogOut(TDevice& device, std::function<void()> done = {});
  TDevice& GetDevice(const std::string& name) const;
  bool DeviceExists(const std::string& name) const { return FindDevice(name) != nullptr; }
  TDevice& GetDeviceAtIndex(int32_t index) const;  // in creation order
  int32_t GetDeviceCount() const { return static_cast<int32_t>(devices_.size()); }
  TDeviceService& GetDeviceService(const std::string& device_name,
                                   const std::string& service_name) const;
  bool HasDeviceService(const std::string& device_name, const std::string& service_name) const;

  // Sets the device's caption; its item shows the display name. The provider's clients hear of it,
  // unless both are as they were.
  void ChangeDeviceName(const std::string& name, const std::string& caption);
  void UpdateDeviceCaption(TDevice& device);

  const TProgramRegistry& Settings() const { return settings_; }
  TServiceProvider& Provider() { return provider_; }
  TModelManager& Model() { return model_; }
  TApplicationViewFactory* DeviceViews() const { return device_views_.get(); }

  bool Changed = false;  // set when a device was destroyed

 private:
  TDevice* FindDevice(const std::string& name) const;

  const TProgramRegistry& settings_;
  std::unique_ptr<TApplicationViewFactory> device_views_;
  std::unique_ptr<TApplicationViewFactory> project_views_;
  TModelManager model_;
  TServiceProvider provider_;
  TNameIndex<TDeviceServiceClass> service_classes_;
  std::vector<std::unique_ptr<TDevice>> devices_;  // in creation order
  std::vector<std::unique_ptr<TDevice>> retired_;  // destroyed inside their own step
  TTaskQueue deferred_;                            // frees the retired devices
};

}  // namespace tav
