#pragma once

#include <string>

#include "script/paths/program_path.h"

namespace tav {

// Creates the program's storage manager as the start-up does: "System" holds the built-in
// words; the search path is the program folder followed by its folders "Archives\",
// "Packages\", "PackInst\", "UnitService\", "ParTrees\", "Firmware\" and "Actuators\"; the
// plug-ins are file, archive and clipboard, of which the first two answer plain names too, in
// that order. Registered as "StorageManager" when the object registry exists.
void CreateStorageManager(const std::string& program_folder = ProgramFolder());

}  // namespace tav
