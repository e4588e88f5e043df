/*
 * Prepares a drive model to stand for a running drive of one parameter tree. SetUp takes the
 * module description from ReadTree, then fills the model's memory from it and from the fixed
 * values of SimulatedDrive. ReadTree swaps the global StorageManager for the length of one read,
 * so nothing else may use that global meanwhile.
 */
#include "tests/sim/drives/simulated_drive.h"

#include <filesystem>
#include <memory>
#include <utility>

#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/drive_trees.h"

namespace tav::sim {

namespace {
constexpr uint16_t kUserPasswordUpid = 0x0CC0;
constexpr uint16_t kServicePasswordUpid = 0x0CC5;
// Drives of generation 4x keep the passwords as string parameters of their own UPIDs.
constexpr uint16_t kUserPasswordStringUpid = 0x7044;
constexpr uint16_t kServicePasswordStringUpid = 0x7048;
constexpr uint16_t kNameUpid = 1000;

// A file "x/Zeb_C1_V1S0.IN2" whose description has no FileName gives "Zeb_C1_V1S0".
std::string TreeName(const TSLDictionary& module, const std::string& tree_file) {
  if (module.Exists("ModuleInfo")) {
    const auto& info = As<TSLDictionary>(module.GetObjWithName("ModuleInfo"));
    if (info.Exists("FileName")) return info.GetString("FileName");
  }
  return std::filesystem::path(tree_file).stem().string();
}

}  // namespace

TRef<TSLObject> SimulatedDrive::ReadTree(const std::string& tree_file) {
  // The program's storage manager, if one runs, is put aside for the read and comes back after.
  TStorageManager* const program_storage = std::exchange(StorageManager, nullptr);
  CreateStorageManager();
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  // Locals are destroyed in reverse order, so this has to be declared after storage for its
  // destructor to run first.
  struct Restore {
    TStorageManager* kept;
    ~Restore() { StorageManager = kept; }
  } restore{program_storage};  // before the manager goes, whether the read raises or not
  return storage
      ->GetObjectForReading(ProgramPath(std::filesystem::absolute(tree_file).string()))
      ->GetData();
}

void SimulatedDrive::SetUp(DriveModel& drive, const std::string& tree_file) {
  const TRef<TSLObject> tree = ReadTree(tree_file);
  // module refers into the object that tree holds, so tree must live until the last use of module.
  const auto& module = As<TSLDictionary>(tree.Get());
  DriveMemory& memory = drive.Memory();
  memory.SetFirmwareName("FW-1.2");
  memory.SetParameter(kUserPasswordUpid, kUserPassword);
  memory.SetParameter(kServicePasswordUpid, kServicePassword);
  memory.SetParameter(kUserPasswordStringUpid, kUserPassword);
  memory.SetParameter(kServicePasswordStringUpid, kServicePassword);
  memory.AddInfoNode(0x1000, 0, InfoNodeBytes(kTreeFileNode, 1, TreeName(module, tree_file)));
  ProvideDefaults(memory, module);
  // Written after ProvideDefaults, so that parameter 1000 ends up with this name whatever default
  // the tree gives it.
  memory.SetParameter(kNameUpid, kName);
  memory.SetStatusWords({kRunningWord, 0, 0, 0});
  memory.SetRestartAfterReset(true);
}

}  // namespace tav::sim
