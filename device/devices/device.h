#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/model/model_object.h"
#include "device/properties/property_list.h"
#include "device/properties/property_object.h"
#include "device/services/device_service.h"
#include "runtime/objects/ref_obj.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"
#include "script/composites/sl_dictionary.h"

namespace tav {

class TDeviceManager;
class TModelItem;

enum TDeviceState : uint8_t {
  dsStopped = 0,
  dsStarting = 1,
  dsStarted = 2,
  dsStopping = 3,
  dsError = 4,
  dsDestroyed = 5,
  dsChangingToOffline = 6,
};

enum TDeviceType : uint8_t {
  dtNone = 0,  // the profile names none
  dtOnline = 1,
  dtOffline = 2,
  dtArchive = 3,
  dtConnectionLost = 4,
};

enum TInterfaceType : uint8_t { itRS232 = 0, itCAN = 1, itEthernet = 3 };

// Opens the typed password to the one service that logs in to the drive with it.
class TDevicePasswordKey {
  friend class TVeskService;
  TDevicePasswordKey() = default;
};

// One drive as the program works with it: online on a port, offline (a configuration edited
// without a drive) or from an archive. It holds the drive's device variables, its services in
// start order, its entry in the model tree and a property list. Its task "DeviceManager" on the
// main scheduler starts the services one per step, in order, pass after pass until each one
// runs, failed or is not available (at most the number of services plus 2 passes), stops them
// last to first and switches them offline. GUI thread only.
class TDevice : public TModelObject, public TPropertyObject {
 public:
  using TCallback = std::function<void(TDevice& device)>;

  // The device type from profile "DeviceType", the device variables from its "DevVars"; the
  // model item captioned name; the property list shows the caption as "Name" and the information
  // texts of profile "HelpTextDict". The services are created later (CreateServices).
  TDevice(TDeviceManager& manager, TSLDictionary& profile, const std::string& name);
  // Frees the services last first, killing each that is not Stopped.
  ~TDevice() override;
  TDevice(const TDevice&) = delete;
  TDevice& operator=(const TDevice&) = delete;

  // The services of profile "Services" ("Name" and the settings path "Profile" of each); one
  // that fails is written to the debug log and the next one follows.
  void CreateServices();
  // A service of the class named by config "Name", named name and initialized.
  TDeviceService& CreateService(const std::string& name, TSLNamedCollection& config);
  TDeviceService& GetService(const std::string& name) const;
  bool HasService(const std::string& name) const { return FindService(name) != nullptr; }
  int32_t GetServiceCount() const { return static_cast<int32_t>(services_.size()); }
  TDeviceService& GetServiceAtIndex(int32_t index) const;

  // Each raises "<class>.<operation>: device not ready" in the wrong state and changes nothing;
  // the callback is called once, when the operation has ended.
  void StartupServices(TCallback callback);                    // when Stopped
  void ShutDownServices(TCallback callback);                   // when Started or Error
  void ChangeToOffline(bool with_logout, TCallback callback);  // when Started or Error
  void ChangeToConnectionLost();                               // when Started or Error
  // Online again; every started service hears ConnectionRecovered, in start order.
  void ChangeToConnectionRecovered();                          // when Started or Error

  // Device variables are texts. The password is kept apart: it reads as empty here.
  void SetDeviceVar(const std::string& name, const std::string& value);
  // The variable, else "DeviceName", "Caption", "DescriptiveName", "DeviceStatus" and
  // "DeviceType"; empty for any other name.
  std::string GetDeviceVar(const std::string& name) const;
  // The texts of the model item's information.
  std::string GetModelVar(const std::string& name) const { return GetDeviceVar(name); }
  const std::string& Password(TDevicePasswordKey) const { return password_; }
  // From "UserName": GUEST 1, USER 3, SERVICE 7, DEVELOPER 15, any other 0.
  int32_t GetUserLevel() const;
  // E.g. "Drive on COM3 (SERVICE)", "Drive, ID 5 on CAN (USER)", "Drive, IP: 192.168.0.10
  // (USER)", also while the connection is lost, "Drive offline"; empty for other device types.
  std::string GetDisplayName() const;
  // The drive as messages name it, whatever its state: as the tree does, without the login
  // ("Drive on COM3", "Drive, ID 5 on CAN", "Drive, IP: 192.168.0.10", "Drive offline").
  std::string DescriptiveName() const;

  TDeviceManager& Manager() const { return manager_; }
  const std::string& Name() const { return name_; }
  const std::string& Caption() const { return caption_; }  // the name until the manager sets one
  TSLDictionary& Profile() const { return *profile_; }
  TDeviceType DeviceType() const { return device_type_; }
  TDeviceState State() const { return state_; }
  bool WithLogout() const { return with_logout_; }  // of the last ChangeToOffline
  TModelItem& ModelItem() const { return *model_item_; }
  TPropertyList& Properties() { return properties_; }
  // Inside a step of the device's task: the device must not be freed now.
  bool InTaskStep() const { return task_.InStep(); }

  // Called whenever the device's task finds the device free again (Started, Stopped or Error), so
  // after the callback of every run (start, shut-down, going offline): for whoever waits for the
  // device to be free of a run that another started.
  TCallback OnRunEnded;

  // Set by whoever opens the device.
  TInterfaceType InterfaceType = itRS232;
  int32_t NodeNumber = 0;  // on CAN
  uint32_t IPAddress = 0;  // on Ethernet, the first octet in the high byte

 private:
  friend class TDeviceManager;

  TDeviceService* FindService(const std::string& name) const;
  void ServiceStatusChanged(TDeviceService& service);
  // Raises "<class>.<operation>: device not ready" unless the device is Started or in Error.
  void CheckStartedOrError(const char* operation) const;
  // Begins a run of the task over the services.
  void BeginRun(TDeviceState state, TCallback callback);

  void Step();
  void StartStep();
  // The end of a start: services not running are failed; a failed vital one fails the device.
  void EndStart();
  void StopStep();
  void OfflineStep();
  // One step of the service; true when busy. What the step raises is logged, and the device
  // goes on as if it was not busy.
  bool RunServiceStep(TDeviceService& service, void (TDeviceService::*step)(bool& busy));
  void CallCompletion();  // once: the callback is forgotten first

  TDeviceManager& manager_;
  std::string name_;
  std::string caption_;
  TRef<TSLDictionary> profile_;
  TDeviceType device_type_ = dtNone;
  std::vector<std::unique_ptr<TDeviceService>> services_;  // in start order
  int32_t index_ = 0;                                      // of the service being handled
  TDeviceService* current_ = nullptr;                      // the service being handled
  TDeviceState state_ = dsStopped;
  TCallback callback_;
  int32_t passes_ = 0;
  bool retry_ = false;
  bool with_logout_ = false;
  TRef<TSLDictionary> variables_;
  std::string password_;
  TModelItem* model_item_;  // owned by the model tree
  TPropertyList properties_;
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
