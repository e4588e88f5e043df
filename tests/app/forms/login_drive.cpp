/*
 * Prepares a simulated drive for a login and reads script files without a running program.
 * MakeLoginDrive fills the drive's memory and then takes its parameters from the tree that
 * ReadScriptFile loads.
 */
#include "tests/app/forms/login_drive.h"

#include <memory>

#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/app/program_run.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"

namespace tav::test {

namespace {

constexpr uint16_t kDriveNameUPID = 1000;

}  // namespace

TRef<TSLObject> ReadScriptFile(const std::string& path) {
  CreateStorageManager();
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  TRef<TSLObject> data = storage->GetObjectForReading(ProgramPath(path))->GetData();
  // The unique_ptr frees the manager on return, so the global must not keep pointing to it.
  StorageManager = nullptr;
  return data;
}

void MakeLoginDrive(sim::DriveModel& drive, const std::string& name) {
  // The text fills 32 bytes: 6 characters, 10 spaces and 16 bytes of 0xFF.
  drive.Memory().SetRam(0x200748, "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF'));
  drive.Memory().SetParameter(0x0CC0, "u1");
  drive.Memory().SetParameter(0x0CC5, "s2");
  drive.Memory().AddInfoNode(0x1000, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 1, "OsTr_T1_V1"));
  // Read for each drive: a tree kept to the process's end would outlive the objects' free list.
  const TRef<TSLObject> tree =
      ReadScriptFile(TProgramRun::ProgramFolder() + "Firmware/OsTr_T1_V1.IN2");
  sim::ProvideParameters(drive.Memory(), As<TSLDictionary>(tree.Get()));
  // Set last, so that this name stands whatever the tree provided.
  drive.Memory().SetParameter(kDriveNameUPID, name);
}

}  // namespace tav::test
