/*
 * Finds a script object's debug information and gives its line as text, which is empty when either
 * is null.
 */
#include "script/dbg_info.h"

#include "script/sl_object.h"

namespace tav {

TDbgInfo* GetElementDebugInfo(const TSLObject* object) {
  return object ? object->DebugInfo() : nullptr;
}

std::string GetElementLineText(const TSLObject* object) {
  const TDbgInfo* info = GetElementDebugInfo(object);
  return info ? std::to_string(info->GetTokLine()) : std::string();
}

}  // namespace tav
