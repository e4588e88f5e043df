/*
 * Sets up a simulated table drive together with the storage, script classes and global managers
 * that the edition table service works with, and takes all of it down again. The helpers read the
 * simulator's growing list of requests: ZebTrace moves a cursor through it, SentAfter waits for
 * the service to come to rest before it takes the trace, and StatusPolls counts over the whole
 * list without moving the cursor.
 */
#include "tests/edition/zeb_table_fixture.h"

#include "runtime/exception.h"
#include "script/composites/sl_record.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "scripting/register_script_classes.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/build_paths.h"
#include "tests/support/hex_text.h"
#include "ui/application.h"

namespace tav::test {

ZebTableFixture::ZebTableFixture() {
  // The archives of the tests' program folder as the build packs them.
  delete StorageManager;
  // Comes before the loads below, whose archive paths lead into this program folder.
  CreateStorageManager(ProgramPath(std::string(kTestProgramFolder) + "/"));
  StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
  RegisterScriptClasses(*StorageManager, [this]() -> TScriptSystem* { return this; });
  manager_.RegisterDeviceService("ZebService", ServiceClassOf<TZebService>());
  zeb_manager_.LoadCommands("archive://Archives\\ObjectLoader\\ZebCmdDef.stx");
  ZebManager = &zeb_manager_;
  obj_loader_manager_.LoadInfo(TObjLoaderManager::kInfoPath);
  ObjLoaderManager = &obj_loader_manager_;
  units_.LoadFromFile("archive://Archives\\UnitService\\Units.stx");
  line_.drive.Memory().AddInfoNode(0x1000, 0,
                                   sim::InfoNodeBytes(sim::kTreeFileNode, 1, "Zeb_T1_V01S02"));
  const TRef<TSLStorageObject> tree = CurrentStorageManager().GetObjectForReading(
      ProgramPath(std::string(kTestProgramFolder) + "/Firmware/Zeb_T1_V01S02.IN2"));
  sim::ProvideDefaults(line_.drive.Memory(), As<TSLDictionary>(tree->GetData()));
  SetWords(sim::SimulatedDrive::kRunningWord);  // as drive_sim serves the table drive
  ZebDrive().Preset();
  // The callback holds this fixture, so the destructor takes it off the drive first.
  ZebDrive().OnEvent = [this](const std::string& telegram) {
    line_.line.WriteRaw(sim::PtyTransport::Frame(telegram));
  };
}

// The devices go here and not with the base class, because zeb_manager_ and obj_loader_manager_
// are destroyed before the base's members. The global pointers are cleared only once no device is
// left.
ZebTableFixture::~ZebTableFixture() {
  ZebDrive().OnEvent = nullptr;
  while (manager_.GetDeviceCount() > 0) manager_.DestroyDevice(manager_.GetDeviceAtIndex(0));
  ObjLoaderManager = nullptr;
  ZebManager = nullptr;
}

TCANManager& ZebTableFixture::CANManager() const {
  throw Exception("no CAN manager in the edition's tests");
}

std::vector<std::string> ZebTableFixture::ZebTrace() {
  const std::vector<std::string> requests = line_.drive.Requests();
  std::vector<std::string> trace;
  for (size_t i = traced_; i < requests.size(); ++i) {
    // Without the cast, 0x8C would read as -116 where char is signed and not match the command.
    if (static_cast<uint8_t>(requests[i][0]) != sim::DriveZebTable::kCommand) continue;
    const std::string hex = Hex(requests[i]);
    // Only neighbours in the trace merge: poll, poll, other, poll gives poll, other, poll.
    // Requests of other commands are skipped above and do not split a run.
    if (hex == "8C 03" && !trace.empty() && trace.back() == hex) continue;
    trace.push_back(hex);
  }
  // The cursor moves to the size of the copy taken above, so a request that arrives meanwhile
  // belongs to the next call.
  traced_ = requests.size();
  return trace;
}

std::vector<std::string> ZebTableFixture::SentAfter(TZebService& service) {
  EXPECT_TRUE(PumpUntil([&] {
    return service.PendingRequests() == 0 && service.RequestState() == zsIdle;
  }));
  // One more poll shows that the service has gone back to polling after its last request.
  EXPECT_TRUE(StatusPolls(1));
  std::vector<std::string> sent;
  for (const std::string& request : ZebTrace()) {
    if (request != "8C 03") sent.push_back(request);
  }
  return sent;
}

bool ZebTableFixture::PumpWithLoop(const std::function<bool()>& done) {
  TApplication& application = RequireApplication();
  return PumpUntil([&] {
    application.Post([] {});  // the pass then does not sleep
    application.HandleMessage();
    return done();
  });
}

bool ZebTableFixture::StatusPolls(int count) {
  const auto polls = [this] {
    int n = 0;
    for (const std::string& request : line_.drive.Requests()) n += Hex(request) == "8C 03";
    return n;
  };
  // The target is absolute: with 4 polls so far and a count of 1, it waits for the fifth.
  const int target = polls() + count;
  return PumpUntil([&] { return polls() >= target; });
}

TRef<TSLRecord> ZebTableFixture::Command(const std::string& name, const std::string& caption) {
  TRef<TSLRecord> command = ZebManager->NewCommandRecord(name);
  command->SetString("Caption", caption);
  return command;
}

}  // namespace tav::test
