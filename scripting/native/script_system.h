#pragma once

#include <cstdint>
#include <functional>

namespace tav {

class TCANManager;
class TDeviceManager;
class TVeskServer;

// What the script classes reach of the program's device side. The program announces the classes
// before it builds that side; an object that needs it takes it when it is made.
class TScriptSystem {
 public:
  virtual TDeviceManager& DeviceManager() const = 0;
  virtual TVeskServer& VeskServer() const = 0;
  virtual TCANManager& CANManager() const = 0;
  // The UDP port that drives take telegrams on.
  virtual uint16_t EthDrivePort() const = 0;

 protected:
  ~TScriptSystem() = default;
};

// Gives the system once it is built, nullptr before.
using TScriptSystemSource = std::function<TScriptSystem*()>;

// The system of the source; "script classes: the device side is not built yet" before.
TScriptSystem& RequireScriptSystem(const TScriptSystemSource& source);

}  // namespace tav
