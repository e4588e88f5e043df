/*
 * Lets a script create, start, stop and query devices, and list the devices and ports of the
 * system. The object holds at most one assigned device, set by CreateDevice or AssignDevice, and
 * the methods for variables and services work on it. Arguments are popped from the script's stack,
 * last pushed first, and results are pushed back. Starting and stopping services take time, so
 * these two calls begin a wait that the device's completion callback ends. The device manager can
 * lose the device meanwhile, so the assignment is checked anew before each use.
 */
#include "scripting/devices/device_script_object.h"

#include <array>
#include <cstdint>

#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/login/login_windows.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

using TObject = TDeviceScriptObject;

// Pairs each name a script calls with its method. The size is part of the type, so a new entry
// needs a higher number or the table does not compile.
constexpr std::array<TScriptMethod<TObject>, 12> kMethods = {{
    {"CreateDevice", &TObject::CreateDevice},
    {"DestroyDevice", &TObject::DestroyDevice},
    {"AssignDevice", &TObject::AssignDevice},
    {"GetDeviceVar", &TObject::GetDeviceVar},
    {"GetServiceVar", &TObject::GetServiceVar},
    {"GetDeviceCount", &TObject::GetDeviceCount},
    {"GetDeviceNames", &TObject::GetDeviceNames},
    {"GetPortCount", &TObject::GetPortCount},
    {"GetPortNames", &TObject::GetPortNames},
    {"GetServiceCount", &TObject::GetServiceCount},
    {"GetServiceNames", &TObject::GetServiceNames},
    {"GetPortType", &TObject::GetPortType},
}};

}  // namespace

TDeviceScriptObject::TDeviceScriptObject(const TScriptSystemSource& system)
    : devices_(RequireScriptSystem(system).DeviceManager()),
      server_(RequireScriptSystem(system).VeskServer()) {}

std::span<const TScriptMethod<TObject>> TDeviceScriptObject::Methods() { return kMethods; }

// Access goes through here and not straight to device_, which may point to a device already
// destroyed. The check only compares the address and does not read through it, and it asks whether
// the name exists before it fetches the device.
TDevice* TDeviceScriptObject::Device() {
  // The name finds the device as long as the manager has it; the address tells it from a later
  // one of the same name.
  if (device_ && !(devices_.DeviceExists(device_name_) &&
                   &devices_.GetDevice(device_name_) == device_)) {
    Assign(nullptr);
  }
  return device_;
}

// For methods that cannot work without a device: throws if none is assigned or if the assigned one
// has gone.
TDevice& TDeviceScriptObject::AssignedDevice() {
  if (!Device()) throw Exception("Device not assigend");
  return *device_;
}

// Keeps a copy of the name, so that Device() can look the device up later without touching it;
// nullptr ends the assignment.
void TDeviceScriptObject::Assign(TDevice* device) {
  device_ = device;
  device_name_ = device ? device->Name() : "";
}

// Two keys, matched without regard to case, set number fields of the device; the others become
// device variables.
void TDeviceScriptObject::SetDeviceValue(TDevice& device, const std::string& key,
                                         const std::string& value) {
  if (SameText(key, "DeviceMACID")) {
    device.NodeNumber = StrToInt(value);
  } else if (SameText(key, "IPAddress")) {
    // Converted through 64 bits because the upper half of the unsigned range, such as 4000000000,
    // does not fit a signed 32-bit number.
    device.IPAddress = static_cast<uint32_t>(StrToInt64(value));
  } else {
    device.SetDeviceVar(key, value);
  }
}

// The script pushes the key and value of each pair, then the number of pairs, the name and the
// profile; they are popped in reverse. A number of zero or less takes no pairs. Throws if a device
// is still assigned.
void TDeviceScriptObject::CreateDevice(TContextInterfaceImplementation& context) {
  if (context.GetCallState() != 0) return;
  if (Device()) throw Exception("Device already assigend");
  // A script's login starts the progress text afresh, as the program's own logins do, so that
  // logins in a row do not pile up their texts.
  ClearLoginInfo();
  const std::string profile = context.PopString();
  const std::string name = context.PopString();
  TDevice& device = devices_.CreateDevice(name, profile);
  // Assigned before its values are set, so that if one of them throws, the script can still reach
  // the device, for example to destroy it.
  Assign(&device);
  // The pair pushed last comes first, so the one pushed first wins.
  for (int64_t pairs = context.PopInteger(); pairs > 0; --pairs) {
    const std::string value = context.PopString();
    const std::string key = context.PopString();
    SetDeviceValue(device, key, value);
  }
  // Without a baud rate the port keeps its own. The rate is set before the services start.
  const std::string baud_rate = device.GetDeviceVar("BaudRate");
  if (!baud_rate.empty())
    server_.SetPortBaudRate(device.GetDeviceVar("PortName"), StrToInt(baud_rate));
  device.CreateServices();
  // The wait has no time limit; it ends when the device reports that its services have started.
  wait_.Begin(context, 0, TScriptWait::kNoTimeOut, [this, &device] {
    device.StartupServices([started = wait_.Completion()](TDevice&) { started(); });
  });
}

// Works in two passes. The first starts the shutdown and waits with state 1; the second, entered
// with a state other than 0, destroys the device once its services have stopped.
void TDeviceScriptObject::DestroyDevice(TContextInterfaceImplementation& context) {
  if (context.GetCallState() != 0) {
    context.SetCallState(0);
    wait_.Finish();
    // Looked up again, because the device may have gone during the wait; then only the assignment
    // is cleared.
    if (TDevice* device = Device()) devices_.DestroyDevice(*device);
    Assign(nullptr);
    return;
  }
  TDevice& device = AssignedDevice();
  // A device that never started has nothing to stop.
  if (device.State() == dsStopped) {
    devices_.DestroyDevice(device);
    Assign(nullptr);
    return;
  }
  wait_.Begin(context, 1, TScriptWait::kNoTimeOut, [this, &device] {
    device.ShutDownServices([stopped = wait_.Completion()](TDevice&) { stopped(); });
  });
}

// Replaces an earlier assignment without destroying that device, which stays with the manager.
void TDeviceScriptObject::AssignDevice(TContextInterfaceImplementation& context) {
  Assign(&devices_.GetDevice(context.PopString()));
}

// The device is checked before anything is popped, so without one the exception leaves the stack
// as it was.
void TDeviceScriptObject::GetDeviceVar(TContextInterfaceImplementation& context) {
  TDevice& device = AssignedDevice();
  context.PushString(device.GetDeviceVar(context.PopString()));
}

// The script pushes the service name first, then the variable.
void TDeviceScriptObject::GetServiceVar(TContextInterfaceImplementation& context) {
  TDevice& device = AssignedDevice();
  const std::string variable = context.PopString();
  const std::string service = context.PopString();
  context.PushString(device.GetService(service).GetServiceVar(variable));
}

void TDeviceScriptObject::GetDeviceCount(TContextInterfaceImplementation& context) {
  context.PushInteger(devices_.GetDeviceCount());
}

// Gives one name per call, for the index the script pushes; GetDeviceCount tells how many there
// are.
void TDeviceScriptObject::GetDeviceNames(TContextInterfaceImplementation& context) {
  context.PushString(devices_.GetDeviceAtIndex(PopInt32(context)).Name());
}

void TDeviceScriptObject::GetPortCount(TContextInterfaceImplementation& context) {
  context.PushInteger(server_.GetPortCount());
}

void TDeviceScriptObject::GetPortNames(TContextInterfaceImplementation& context) {
  context.PushString(server_.GetPortName(PopInt32(context)));
}

void TDeviceScriptObject::GetServiceCount(TContextInterfaceImplementation& context) {
  context.PushInteger(AssignedDevice().GetServiceCount());
}

// Like GetDeviceNames, one name per call, but from the services of the assigned device.
void TDeviceScriptObject::GetServiceNames(TContextInterfaceImplementation& context) {
  TDevice& device = AssignedDevice();
  context.PushString(device.GetServiceAtIndex(PopInt32(context)).Name());
}

// Takes a port's name, as GetPortNames gives it, not an index, and needs no assigned device.
void TDeviceScriptObject::GetPortType(TContextInterfaceImplementation& context) {
  context.PushString(server_.GetPortType(context.PopString()));
}

}  // namespace tav
