#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "device/services/service_watch.h"
#include "scripting/native/script_system.h"
#include "scripting/native/script_wait.h"

namespace tav {

class TBasicVeskService;
class TContextInterfaceImplementation;

// What the script objects of "VeskInterface", "BlockReader", "FlashBlockReader" and "BlockWriter"
// share: at creation they pop a device's name and are bound, for their whole life, to its
// connection "VeskService"; their commands go out one at a time and the script waits for each.
// A logout frees the connection: the object then drops its command object with the command in
// flight, a script that waits for it goes on, and every later call raises
// "<class>: device '<name>' has logged out".
class TVeskServiceObject {
 public:
  TVeskServiceObject(const TVeskServiceObject&) = delete;
  TVeskServiceObject& operator=(const TVeskServiceObject&) = delete;

 protected:
  // An unknown device or service raises the device manager's text, a service of another class
  // "Invalid class typecast".
  TVeskServiceObject(const TScriptSystemSource& system, TContextInterfaceImplementation& context,
                     std::string class_name);
  virtual ~TVeskServiceObject() = default;

  TBasicVeskService& Connection() const;
  // "<class>.<method>", as the object's own errors begin.
  std::string MethodName(const char* method) const;
  // An address that fits the connection's address width.
  uint32_t PopAddress(TContextInterfaceImplementation& context, const char* method) const;
  // A value in the signed or unsigned range of the connection's data word.
  uint32_t PopDataWord(TContextInterfaceImplementation& context, const char* method) const;

  // Runs start, which sends a command that ends with Completed, and lets the script wait for
  // it. busy tells that the object's command of another script is still in flight: start then
  // raises its own busy error before that script's wait is touched. The wait needs no time-out of
  // its own: the server ends every request, with the drive's reply, the request's time-out or,
  // at once, the port's failure when the drive's line goes.
  void Await(TContextInterfaceImplementation& context, bool busy,
             const std::function<void()>& start);
  // The command has ended: the script that waits for it goes on.
  void Completed() { wait_.Complete(); }
  // The connection is gone: frees the command object, whose actor takes a late answer nowhere.
  virtual void Drop() = 0;

 private:
  void ConnectionGone();

  const std::string class_name_;
  const std::string device_name_;
  TBasicVeskService* connection_;  // nullptr once gone
  TScriptWait wait_;
  TServiceWatch watch_;
};

}  // namespace tav
