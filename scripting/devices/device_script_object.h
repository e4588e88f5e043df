#pragma once

#include <span>
#include <string>

#include "scripting/native/script_class_of.h"
#include "scripting/native/script_wait.h"

namespace tav {

class TDevice;
class TDeviceManager;
class TVeskServer;

// The native object of "Device": creates, finds, opens and closes devices of the device manager
// and reads their variables, and lists the devices, the Vesk server's ports and a device's
// services. The device it is assigned stays the manager's: freeing the object leaves it open, and
// a device that goes elsewhere (a logout in a tree window) leaves the object without one.
class TDeviceScriptObject {
 public:
  explicit TDeviceScriptObject(const TScriptSystemSource& system);
  TDeviceScriptObject(const TDeviceScriptObject&) = delete;
  TDeviceScriptObject& operator=(const TDeviceScriptObject&) = delete;

  static std::span<const TScriptMethod<TDeviceScriptObject>> Methods();

  // Key and value pairs, their count, device name, profile name: makes the device and waits until
  // its services have started.
  void CreateDevice(TContextInterfaceImplementation& context);
  // Waits until the device's services have stopped, then frees it.
  void DestroyDevice(TContextInterfaceImplementation& context);
  void AssignDevice(TContextInterfaceImplementation& context);
  void GetDeviceVar(TContextInterfaceImplementation& context);
  void GetServiceVar(TContextInterfaceImplementation& context);
  void GetDeviceCount(TContextInterfaceImplementation& context);
  void GetDeviceNames(TContextInterfaceImplementation& context);
  void GetPortCount(TContextInterfaceImplementation& context);
  void GetPortNames(TContextInterfaceImplementation& context);
  void GetServiceCount(TContextInterfaceImplementation& context);
  void GetServiceNames(TContextInterfaceImplementation& context);
  void GetPortType(TContextInterfaceImplementation& context);

  // The assigned device while the manager has it, else nullptr.
  TDevice* Device();

 private:
  // The assigned device, else "Device not assigend".
  TDevice& AssignedDevice();
  void Assign(TDevice* device);
  // The device's node ID, IP address or a device variable.
  static void SetDeviceValue(TDevice& device, const std::string& key, const std::string& value);

  TDeviceManager& devices_;
  TVeskServer& server_;
  TDevice* device_ = nullptr;  // valid while the manager lists it under its name
  std::string device_name_;
  TScriptWait wait_;
};

using TDeviceScriptClass = TScriptClassOf<TDeviceScriptObject>;

}  // namespace tav
