#pragma once

#include <string>

#include "script/values/sl_object.h"

namespace tav::sim {
class DriveModel;
}

namespace tav::test {

// The data of a script file, read outside a run of the program.
TRef<TSLObject> ReadScriptFile(const std::string& path);

// Makes the drive one that logs in: its firmware name, the USER password "u1" and the SERVICE
// password "s2", and the parameter tree of the tests' program folder with the drive's name.
void MakeLoginDrive(sim::DriveModel& drive, const std::string& name);

}  // namespace tav::test
