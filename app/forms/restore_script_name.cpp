/*
 * Judges a name by its text alone: "a.b" passes, "a..b" and "" fail.
 */
#include "app/forms/restore_script_name.h"

namespace tav {

bool IsPlainScriptName(const std::string& name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace tav
