#pragma once

#include <string>

#include "runtime/objects/ref_obj.h"
#include "script/values/sl_object.h"
#include "tests/data/parameters/parameter_world.h"

namespace tav::test {

// The program folder of the motor wizard's tests as a Linux path with a slash at its end: its
// definitions below "Motors", its language table and its motor tree. The first call makes the
// process's storage manager, which reads from there.
std::string MotWizProgramFolder();
// The process's one parameter world, in which the tests open their offline motor drives.
ParameterWorld& MotWizWorld();
// The motor tree "MotWiz_T1_V1" of the program folder's firmware.
TRef<TSLObject> MotWizTree();

}  // namespace tav::test
