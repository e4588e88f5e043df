/*
 * Announces the script classes of a DLL to the storage manager. Execute pops the name, FindLibrary
 * turns it into a path inside the search folders, and LoadClasses asks the library for its class
 * names one index at a time. Whatever fails in loading is thrown as an exception and becomes a
 * script error in Execute.
 */
#include "scripting/sl_load_class_procedure.h"

#include <cstdint>
#include <exception>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "script/paths/program_path.h"
#include "script/interpreter/raise_script_error.h"
#include "script/interpreter/sl_operands.h"
#include "script/storage/storage_manager.h"
#include "script/paths/storage_path.h"
#include "scripting/dll_script_class.h"
#include "scripting/dynamic_library.h"

namespace tav {

namespace {

// Compares whole parts between backslashes: "lib\..\a.dll" gives "lib", then "..", and returns
// true, while "a..b.dll" is a single part and passes. For the last part end is npos, and compare
// stops at the end of the string.
bool ClimbsOut(const std::string& path) {
  size_t start = 0;
  for (;;) {
    const size_t end = path.find('\\', start);
    if (path.compare(start, end - start, "..") == 0) return true;
    if (end == std::string::npos) return false;
    start = end + 1;
  }
}

bool StartsWithText(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && SameText(text.substr(0, start.size()), start);
}

}  // namespace

void TSLLoadClassProcedure::Execute(TSLContext& context) {
  const std::string name = PopString(context);
  try {
    LoadClasses(name);
  } catch (const std::exception& error) {
    RaiseScriptError(context, error.what());
  }
}

void TSLLoadClassProcedure::LoadClasses(const std::string& name) {
  std::string path;
  if (!FindLibrary(name, path))
    throw Exception(Format("LoadScriptClass: DLL with name '%s' not found", name));
  // Only for the listing; every class loads the library once more.
  const TDynamicLibrary library(path);
  if (!library.IsLoaded())
    throw Exception(Format("LoadScriptClass: Unable to load DLL with name '%s'", path));
  const auto get_class_name = library.Function<TGetClassNameFunction>("GetClassName");
  if (!get_class_name) {
    throw Exception(Format("LoadScriptClass: Unable to find function '%s' in DLL with name '%s'",
                           "GetClassName", path));
  }
  TContextText class_name{"", 0};
  for (int32_t index = 0;; ++index) {
    get_class_name(index, &class_name);
    const std::string text = TextOf(class_name);
    // The first empty name ends the list.
    if (text.empty()) break;
    // A skipped name still uses up its index: if the second of three names is already announced,
    // the third is still created with index 2, its place in the library.
    if (storage_manager_.IsScriptClassAnnounced(text)) continue;
    storage_manager_.AnnounceScriptClass(text, MakeRef<TDLLScriptClass>(path, index), 0);
  }
}

bool TSLLoadClassProcedure::FindLibrary(const std::string& name, std::string& path) const {
  const std::string file = ProgramPath(name);
  if (ClimbsOut(file)) return false;
  for (const std::string& folder : storage_manager_.SearchPath()) {
    // Folder and file are joined with nothing between them, so each folder has to end with its
    // separator. An absolute file stays as it is and must start with the folder; the first folder
    // that fits wins.
    const std::string candidate = IsAbsolutePath(file) ? file : folder + file;
    if (StartsWithText(candidate, folder) && FileExists(candidate)) {
      path = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace tav
