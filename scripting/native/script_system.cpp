/*
 * Resolves the device side for script objects; an empty source raises the same exception as one
 * giving nullptr.
 */
#include "scripting/native/script_system.h"

#include "runtime/exception.h"

namespace tav {

TScriptSystem& RequireScriptSystem(const TScriptSystemSource& source) {
  TScriptSystem* system = source ? source() : nullptr;
  if (!system) throw Exception("script classes: the device side is not built yet");
  return *system;
}

}  // namespace tav
