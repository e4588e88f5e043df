/*
 * Builds the storage manager completely, with its words, search path and plug-ins, before
 * publishing it through the global pointer. Until that last step CurrentStorageManager does not
 * give the new manager, so the setup works on the local one.
 */
#include "script/storage/storage_startup.h"

#include <memory>

#include "runtime/objects/object_registry_manager.h"
#include "script/storage/archive_storage_plugin.h"
#include "script/storage/clipboard_storage_plugin.h"
#include "script/storage/file_storage_plugin.h"
#include "script/words/register_system_procedures.h"
#include "script/storage/storage_manager.h"

namespace tav {

void CreateStorageManager(const std::string& program_folder) {
  auto manager = std::make_unique<TStorageManager>(program_folder);
  RegisterSystemProcedures(manager->SystemWords());
  for (const char* folder : {"Archives\\", "Packages\\", "PackInst\\", "UnitService\\",
                             "ParTrees\\", "Firmware\\", "Actuators\\"}) {
    manager->AddSearchPath(program_folder + folder);
  }
  // The order decides plain names: one found both as a file and in an archive is read from the
  // file.
  manager->AddPlugin(std::make_unique<TFileStoragePlugin>(), true);
  manager->AddPlugin(std::make_unique<TArchiveStoragePlugin>(), true);
  manager->AddPlugin(std::make_unique<TClipboardStoragePlugin>(), false);
  if (ObjectRegistry)
    ObjectRegistry->RegisterObject(manager.get(), "StorageManager", "StorageManager", 1, 0);
  // Until here the unique_ptr frees the manager if a step raises.
  StorageManager = manager.release();
}

}  // namespace tav
