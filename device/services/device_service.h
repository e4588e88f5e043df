#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device/model/model_object.h"
#include "device/properties/property_list.h"
#include "device/properties/property_object.h"
#include "runtime/objects/ref_obj.h"
#include "script/composites/sl_named_collection.h"

namespace tav {

class TDevice;
class TServiceWatch;

// Where a service is in its start and stop.
enum TServiceStatus : uint8_t {
  ssStopped = 0,
  ssStarting = 1,
  ssStarted = 2,
  ssStopping = 3,
  ssError = 4,
  ssNotAvailable = 5,  // the drive's firmware does not support the service
};

// The base of every device service: the connection, the status service, the parameter, module,
// variable and unit services and the services of the tool windows. Its device creates it by the
// name of its registered class, calls Startup until its status is Started, Error or
// NotAvailable, and ShutDown until it is Stopped. A step must not block: one that starts
// something that finishes later sets Busy and reports the end by a change of its status. GUI
// thread only.
class TDeviceService : public TModelObject, public TPropertyObject {
 public:
  using TListener = std::function<void(TDeviceService& service)>;

  // Keeps both; the caption is config "Caption", empty when absent. The property list "Service"
  // shows the caption as "Name" and the information texts of config "HelpTextDict".
  TDeviceService(TDevice& device, TSLNamedCollection& config);
  ~TDeviceService() override;
  TDeviceService(const TDeviceService&) = delete;
  TDeviceService& operator=(const TDeviceService&) = delete;

  // Once, right after the device named it.
  virtual void Initialize() {}
  virtual void Startup(bool& busy) = 0;
  virtual void ShutDown(bool& busy) = 0;
  virtual void Kill() = 0;  // ends the service at once
  virtual void ChangeToOffline(bool& busy);
  // The drive answers again after its connection was lost. It may have restarted meanwhile, so
  // nothing the service holds of the drive's memory (values, tables, "on the drive" marks) is
  // its value until read again: the service forgets it or reads it again, and tells its windows.
  // Called by the device on each started service, in start order, once the device is online
  // again; the base does nothing.
  virtual void ConnectionRecovered() {}

  // Stores the status and tells the device. A status other than Error forgets why the service
  // failed.
  void SetServiceStatus(TServiceStatus status);
  // Error, for the reason given, as the user reads it ("UPID 6311 is not in the drive's tree").
  void FailService(const std::string& reason);
  TServiceStatus GetServiceStatus() const { return status_; }
  // Why the service serves nobody, as the user reads it: the reason it failed for, else "the
  // service could not be started" and the like; empty while it is started.
  std::string NotServingReason() const;

  // A variable of the derived service, else "ServiceStatus", "ServiceName" and "DeviceName";
  // empty for any other name.
  std::string GetServiceVar(const std::string& name) const;

  // Whether the device's user level reaches the read or the write level (1 unless the derived
  // service sets them); tool windows enable what changes the drive by CanWrite.
  bool CanRead() const;
  bool CanWrite() const;

  // Listeners hear what the service tells them by NotifyListeners, in the order they came; the
  // id removes one.
  int32_t AddListener(TListener listener);
  void RemoveListener(int32_t id);
  void NotifyListeners();

  TDevice& Device() const { return device_; }
  const std::string& Name() const { return name_; }  // its name in the device
  const std::string& Caption() const { return caption_; }
  TSLNamedCollection& Config() const { return *config_; }
  int32_t ReadLevel() const { return read_level_; }
  int32_t WriteLevel() const { return write_level_; }
  TPropertyList& Properties() { return properties_; }

  // Installed by the device.
  std::function<void(TDeviceService& service)> OnStatusChange;

 protected:
  // Answers a variable of the derived service; false leaves the name to the base.
  virtual bool DoGetServiceVar(const std::string& name, std::string& value) const;
  void SetReadLevel(int32_t level) { read_level_ = level; }
  void SetWriteLevel(int32_t level) { write_level_ = level; }

 private:
  friend class TDevice;
  friend class TServiceWatch;

  struct TSubscriber {
    int32_t id;
    TListener listener;
  };

  TDevice& device_;
  std::string name_;
  std::string caption_;
  TRef<TSLNamedCollection> config_;
  TServiceStatus status_ = ssStopped;
  std::string failure_;  // why it is in Error, when it said
  int32_t read_level_ = 1;
  int32_t write_level_ = 1;
  std::vector<TSubscriber> subscribers_;
  int32_t next_subscriber_id_ = 1;
  TPropertyList properties_;
  std::vector<TServiceWatch*> watches_;  // told when the service is freed
};

// A registered service class: makes a service of the class for a device from its configuration.
using TDeviceServiceClass =
    std::function<std::unique_ptr<TDeviceService>(TDevice& device, TSLNamedCollection& config)>;

// The class of TService, made from a device and a configuration.
template <class TService>
TDeviceServiceClass ServiceClassOf() {
  return [](TDevice& device, TSLNamedCollection& config) {
    return std::make_unique<TService>(device, config);
  };
}

}  // namespace tav
