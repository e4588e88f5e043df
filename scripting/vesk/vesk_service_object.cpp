/*
 * Binds a script object to a device's Vesk connection and checks the script's arguments against
 * it. The constructor looks the connection up by the name popped from the script and sets a watch
 * on it; later uses go through Connection(), which raises once the watch has fired. The limits for
 * addresses and data words come from that connection, and one shared wait is ended either by a
 * finished command or by a logout.
 */
#include "scripting/vesk/vesk_service_object.h"

#include <utility>

#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "script/values/sl_object.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

TBasicVeskService& FindConnection(const TScriptSystemSource& system,
                                  const std::string& device_name) {
  auto* connection = dynamic_cast<TBasicVeskService*>(
      &RequireScriptSystem(system).DeviceManager().GetDeviceService(device_name, "VeskService"));
  if (!connection) RaiseInvalidCast();
  return *connection;
}

// The largest value of an unsigned field of the bytes, all 32 bits for a width out of range.
int64_t MaxOfBytes(uint8_t bytes) {
  return bytes >= 1 && bytes <= 3 ? (int64_t{1} << (8 * bytes)) - 1 : int64_t{0xFFFFFFFF};
}

}  // namespace

// The members are initialised in the order the header declares them: the name must be popped
// before the lookup uses it, and the watch needs the connection found.
TVeskServiceObject::TVeskServiceObject(const TScriptSystemSource& system,
                                       TContextInterfaceImplementation& context,
                                       std::string class_name)
    : class_name_(std::move(class_name)),
      device_name_(context.PopString()),
      connection_(&FindConnection(system, device_name_)),
      watch_(*connection_, [this] { ConnectionGone(); }) {}

TBasicVeskService& TVeskServiceObject::Connection() const {
  if (!connection_)
    throw Exception(Format("%s: device '%s' has logged out", class_name_, device_name_));
  return *connection_;
}

std::string TVeskServiceObject::MethodName(const char* method) const {
  return class_name_ + "." + method;
}

uint32_t TVeskServiceObject::PopAddress(TContextInterfaceImplementation& context,
                                        const char* method) const {
  const int64_t max = MaxOfBytes(Connection().GetAddressWidth());
  return static_cast<uint32_t>(PopInRange(context, MethodName(method).c_str(), 0, max));
}

uint32_t TVeskServiceObject::PopDataWord(TContextInterfaceImplementation& context,
                                         const char* method) const {
  const int64_t max = MaxOfBytes(Connection().GetWordSize());
  // A 2-byte word has max 65535, so the range is -32768 to 65535. The cast keeps a negative value
  // sign-extended: -1 becomes 0xFFFFFFFF.
  return static_cast<uint32_t>(PopInRange(context, MethodName(method).c_str(), -(max / 2) - 1, max));
}

void TVeskServiceObject::Await(TContextInterfaceImplementation& context, bool busy,
                               const std::function<void()>& start) {
  if (busy) start();
  wait_.Begin(context, 0, TScriptWait::kNoTimeOut, start);
}

void TVeskServiceObject::ConnectionGone() {
  // Cleared first, so that Connection() already raises for whatever Drop or the script let on by
  // Complete calls.
  connection_ = nullptr;
  Drop();
  wait_.Complete();
}

}  // namespace tav
