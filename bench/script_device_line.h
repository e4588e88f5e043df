#pragma once
// A device "BOX1" logged in as GUEST on "COM1" of the real server, its drive simulator paced at a
// line speed, and the program's script classes reaching it: the stand of the benchmarks that run
// scripts on a drive. Scripts load the archive entries they run by paths from the program folder
// given.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bare_frame_line.h"
#include "bench/bench_loop.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/exception.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context.h"
#include "script/paths/program_path.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_factory.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/native/script_system.h"
#include "scripting/register_script_classes.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/device/vesk/vesk_profile.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {

class ScriptDeviceLine final : public TScriptSystem {
 public:
  explicit ScriptDeviceLine(int baud, const std::string& program_folder = ProgramFolder()) {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager(program_folder);
    line_.line.SetLineSpeed(baud);
    test::AddVeskProfile(settings_, "Drive");
    manager_ = std::make_unique<TDeviceManager>(settings_);
    manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    device_ = &manager_->CreateDevice("BOX1", "Drive");
    device_->SetDeviceVar("PortName", "COM1");
    device_->SetDeviceVar("UserName", "GUEST");
    device_->CreateServices();
    Run([this](TDevice::TCallback done) { device_->StartupServices(done); });
    connection_ = &dynamic_cast<TBasicVeskService&>(device_->GetService("VeskService"));
    if (!connection_->IsOnline()) throw std::runtime_error("the device did not log in");
    ScriptTaskManager = &tasks_;
    StorageManager->SetScriptTaskFactory(std::make_unique<TScriptTaskFactory>());
    RegisterScriptClasses(*StorageManager, [this]() -> TScriptSystem* { return this; });
  }
  ~ScriptDeviceLine() {
    ScriptTaskManager = nullptr;
    Run([this](TDevice::TCallback done) { device_->ShutDownServices(done); });
    manager_.reset();
    delete StorageManager;
    StorageManager = nullptr;
  }

  TDeviceManager& DeviceManager() const override { return *manager_; }
  TVeskServer& VeskServer() const override { return line_.server; }
  TCANManager& CANManager() const override { throw Exception("no CAN manager"); }
  uint16_t EthDrivePort() const override { return 0; }

  sim::DriveModel& Drive() { return line_.drive; }
  const TBasicVeskService& Connection() const { return *connection_; }
  BenchLoop& Loop() { return loop_; }
  TKxScheduler& Scheduler() { return main_.Scheduler(); }

  // Runs the script text with the arguments pushed first; false when it failed. The value it
  // left on its stack goes to result when one is given.
  bool RunScript(const std::string& text, const std::vector<TRef<TSLObject>>& arguments,
                 TRef<TSLObject>* result = nullptr) {
    const std::unique_ptr<TScriptTaskInterface> task = StorageManager->CreateScriptTask();
    task->SetContext(StorageManager->CreateContext().Get());
    const TRef<TSLObject> script = StorageManager->StringToObject(text);
    task->SetScript(&As<TSLBlock>(script.Get()));
    for (const TRef<TSLObject>& argument : arguments) task->PushParameter(argument.Get());
    task->Start();
    loop_.RunUntil(main_.Scheduler(), [&task] { return !task->IsActive(); });
    if (task->Failed()) return false;
    if (result) *result = task->PopResult();
    return true;
  }

  // The requests the drive got since the last call, each framed with the reply the drive gives.
  std::vector<FramePair> TakeFrames() {
    std::vector<FramePair> frames;
    const std::vector<std::string> requests = line_.drive.Requests();
    sim::DriveModel answers;
    for (size_t i = taken_; i < requests.size(); ++i) {
      const std::vector<sim::DriveModel::Reply> replies = answers.Answer(requests[i]);
      frames.emplace_back(sim::PtyTransport::Frame(requests[i]),
                          sim::PtyTransport::Frame(replies.at(0).telegram));
    }
    taken_ = requests.size();
    return frames;
  }

 private:
  void Run(const std::function<void(TDevice::TCallback)>& operation) {
    bool ended = false;
    operation([&ended](TDevice&) { ended = true; });
    loop_.RunUntil(main_.Scheduler(), [&ended] { return ended; });
  }

  test::MessagingCreated messaging_;
  BenchLoop loop_;
  test::ScopedMainScheduler main_;
  mutable test::SimulatedDriveLine line_;  // the first plain message nodes; the one Vesk client
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> manager_;
  TDevice* device_ = nullptr;
  TBasicVeskService* connection_ = nullptr;
  TScriptTaskManager tasks_;
  size_t taken_ = 0;
};

}  // namespace tav::bench
