#include "tests/device/status/status_service_fixture.h"

#include <memory>
#include <utility>

#include "runtime/objects/ref_obj_manager.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "tests/support/build_paths.h"
#include "tests/support/pump.h"

namespace tav::test {

StatusServiceFixture::StatusServiceFixture(TDeviceServiceClass module_service) {
  manager_.RegisterDeviceService("ModuleService", std::move(module_service));
  manager_.RegisterDeviceService("StatusService", ServiceClassOf<TStatusService>());
  UseProgramFolder(std::string(kTestDataFolder) + "/program/");
  ScriptTaskManager = &script_tasks_;
}

void StatusServiceFixture::UseProgramFolder(const std::string& folder) {
  delete StorageManager;
  CreateStorageManager(ProgramPath(folder));
  StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
}

StatusServiceFixture::~StatusServiceFixture() {
  RefObjManager.ReleasePool();  // the script tasks that have ended
  ScriptTaskManager = nullptr;
}

TDevice& StatusServiceFixture::Create(const std::string& profile) {
  TDevice& device = VeskServiceFixture::Create("GUEST", "", {}, profile);
  status_ = device.HasService("StatusService") ? &Status(device) : nullptr;
  return device;
}

TDevice& StatusServiceFixture::Open(uint16_t status_word, const std::string& profile) {
  SetWords(status_word);
  TDevice& device = Create(profile);
  opened_ = Start(device);
  return device;
}

bool StatusServiceFixture::PumpUntil(const std::function<bool()>& done, bool time_out) {
  return test::PumpUntil(
      main_.Scheduler(),
      [&] {
        if (done()) return true;
        // Before the service runs, other services' requests may be in flight.
        if (!status_ || status_->GetServiceStatus() != ssStarted) return false;
        if (line_.server.RepliesAwaited() == 0) {
          if (status_->PollState() == TStatusService::plIdle) {
            clock_.Advance(status_->Times().PollPeriod);
          }
        } else if (time_out && clock_.CaughtUp() &&
                   line_.drive.LastRequestUnanswered(line_.server.TelegramsSent())) {
          // Whichever service asked, the request the drive left unanswered times out. The steps
          // are far shorter than the reply time: one sent just before a step loses that alone.
          clock_.Advance(100);
        }
        // Any other request in flight holds the clock: its answer must not come too late.
        return false;
      },
      kDriveServicesWaitMs);
}

bool StatusServiceFixture::Polls(TDevice& device, int count) {
  const auto polls = [this] {
    int n = 0;
    for (const std::string& request : line_.drive.Requests()) n += request[0] == '\x03';
    return n;
  };
  const int wanted = polls() + count;
  TStatusService& status = Status(device);
  return PumpUntil([&] {
    return polls() >= wanted && status.PollState() == TStatusService::plIdle;
  });
}

std::vector<std::string> StatusServiceFixture::LinesOf(const std::string& prefix) const {
  std::vector<std::string> lines;
  for (const std::string& line : debug_.Lines()) {
    if (line.starts_with(prefix)) lines.push_back(line.substr(prefix.size()));
  }
  return lines;
}

}  // namespace tav::test
