/*
 * Reads a script value's debug information, treating a null value like one that carries none.
 */
#include "script/text/dbg_info.h"

#include "script/values/sl_object.h"

namespace tav {

TDbgInfo* GetElementDebugInfo(const TSLObject* object) {
  return object ? object->DebugInfo() : nullptr;
}

std::string GetElementLineText(const TSLObject* object) {
  const TDbgInfo* info = GetElementDebugInfo(object);
  return info ? std::to_string(info->GetTokLine()) : std::string();
}

}  // namespace tav
