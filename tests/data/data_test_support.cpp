/*
 * Sets up the global storage manager on a temporary folder for the lifetime of one TDataStorage,
 * and decodes texts and loads files through it. As the manager is global, two such objects must
 * not live at the same time. The path helpers only join names to fixed folders.
 */
#include "tests/data/data_test_support.h"

#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/support/build_paths.h"

namespace tav::test {

TDataStorage::TDataStorage() { CreateStorageManager(ProgramPath(folder.Path(""))); }

TDataStorage::~TDataStorage() {
  // The manager goes before the temporary folder it works on, as members are destroyed after this
  // body. The null keeps later code from using a deleted manager.
  delete StorageManager;
  StorageManager = nullptr;
}

TRef<TSLObject> TDataStorage::Decode(const std::string& text) const {
  return CurrentStorageManager().StringToObject(text);
}

TRef<TSLObject> TDataStorage::LoadFixture(const std::string& name) const {
  return CurrentStorageManager().GetObjectForReading(FixturePath(name))->GetData();
}

std::string TDataStorage::FixturePath(const std::string& name) {
  return ProgramPath(std::string(kTestDataFolder) + "/" + name);
}

std::string TDataStorage::ShippedPath(const std::string& name) {
  return ProgramPath(std::string(kShippedFilesFolder) + "/" + name);
}

std::string TDataStorage::WriteFile(const std::string& name, const std::string& text) const {
  folder.WriteFile(name, text);
  return ProgramPath(folder.Path(name));
}

}  // namespace tav::test
