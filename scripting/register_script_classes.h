#pragma once

#include "scripting/native/script_system.h"

namespace tav {

class TStorageManager;

// Announces the program's native script classes to the storage manager, in their order
// ("ArchiveManager", "FlashBlockReader", "BlockReader", "BlockWriter", "Comm", "CANComPort",
// "ETHComPort", "Device", "FileDialog", "ParameterService", "ModuleService",
// "StorageObjectManager", "VeskInterface", "UnitService" so far); their objects reach the device
// side through the source.
void RegisterScriptClasses(TStorageManager& storage, const TScriptSystemSource& system);

}  // namespace tav
