/*
 * Logs a device in over a simulated line and reads all its parameters in one batch. The StackLine
 * constructor fills the drive's memory and the settings, starts the services, loads the generated
 * module and connects a client; ReadAll then drives that client through a batch. Startup, batch
 * and shutdown each wait by running the message loop until a flag is set. The globals
 * ParameterManager and StorageManager belong to the living StackLine, so two must not overlap.
 */
#pragma once
// The parameter service of a logged-in device on the real server's "COM1", which leads to the
// drive simulator on a pseudo-terminal, for the benchmarks of parameter batches.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "bench/bench_loop.h"
#include "comm/patterns/parameter_service_collection.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/tasks/kx_task.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav::bench {

inline constexpr int kParameters = 1000;
inline constexpr int32_t kFirstUPID = 10001;
// The length is given because a string made from the bare literal would stop at the zero byte and
// hold one byte.
inline const std::string kParameterValue("\x05\x00", 2);

// A module of one directory and kParameters UInt16 parameters, DEVICE_UPIDs 1 to kParameters.
inline std::string ModuleText() {
  // The first UInt16 record carries the type's definition and its own values; later ones name the
  // type by @UInt16, so the loop starts at 2. For i = 2 it writes UPID 10002, DEVICE_UPID 2 and
  // caption P2.
  std::string text =
      "[D /ParameterArray [A [R [D:Directory /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' "
      "/Permission 0 /AddrUsage 0 /UseVFlag ''] [A 10000 70000 1 'Bench' 15 0 '']] "
      "[R [D:UInt16 /UPID 0 /DEVICE_UPID 0 /Level 0 /Caption '' /Permission 0 /AddrUsage 0 "
      "/UseVFlag '' /UUID 0 /DefValue 0 /MinValue 0 /MaxValue 0] [A 10001 1 2 'P1' 15 15 '' 0 0 0 "
      "65535]]";
  for (int i = 2; i <= kParameters; ++i) {
    text += " [R @UInt16 [A " + std::to_string(kFirstUPID + i - 1) + " " + std::to_string(i) +
            " 2 'P" + std::to_string(i) + "' 15 15 '' 0 0 0 65535]]";
  }
  return text + "]]";
}

// An online device logged in as GUEST on "COM1" of the real server, with a parameter service of
// kParameters nodes whose drive holds every one.
class StackLine {
 public:
  explicit StackLine(int baud) {
    main_.Scheduler().SetMessageLoop(&loop_);
    CreateStorageManager();
    line_.line.SetLineSpeed(baud);
    // The keys match the module's DEVICE_UPIDs 1 to 1000, so each read of the batch has a value in
    // the drive.
    for (int i = 1; i <= kParameters; ++i) line_.drive.Memory().SetParameter(i, kParameterValue);
    RegisterParameterClasses(parameters_);
    ParameterManager = &parameters_;
    settings_.Root().AddObject(
        "Devices",
        StorageManager
            ->StringToObject("[D /Profiles [D /Drive [D /DeviceType 'Online' /Services [A "
                             "[D /Name 'VeskService' /Profile 'Services\\Vesk'] "
                             "[D /Name 'ParameterService' /Profile 'Services\\Parameters']]]]]")
            .Get());
    settings_.Root().AddObject(
        "Services", StorageManager
                        ->StringToObject("[D /Vesk [D /Name 'VeskService'] "
                                         "/Parameters [D /Name 'ParameterService']]")
                        .Get());
    manager_ = std::make_unique<TDeviceManager>(settings_);
    manager_->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
    manager_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    device_ = &manager_->CreateDevice("BOX1", "Drive");
    device_->SetDeviceVar("PortName", "COM1");
    device_->SetDeviceVar("UserName", "GUEST");
    device_->CreateServices();
    service_ = &dynamic_cast<TParameterService&>(device_->GetService("ParameterService"));
    service_->SetServiceStatus(ssStarted);  // its batches need no start sequence
    Run([this](TDevice::TCallback done) { device_->StartupServices(done); });
    auto& connection = dynamic_cast<TBasicVeskService&>(device_->GetService("VeskService"));
    // The callback only tells that the startup ended, so the login itself is checked here, before
    // the command set is built on the connection.
    if (!connection.IsOnline()) throw std::runtime_error("the device did not log in");
    service_->SetCommandSet(std::make_unique<TParameterServiceCollection>(connection, 0x20));
    const TRef<TSLObject> module = StorageManager->StringToObject(ModuleText());
    service_->LoadModule("Bench", As<TSLDictionary>(module.Get()));
    client_.Connect(service_->Provider());
  }
  ~StackLine() {
    // The client leaves first, then the services shut down while the loop can still run for them.
    // The device manager goes before the two globals are cleared.
    client_.Disconnect();
    Run([this](TDevice::TCallback done) { device_->ShutDownServices(done); });
    manager_.reset();
    ParameterManager = nullptr;
    delete StorageManager;
    StorageManager = nullptr;
  }

  // Reads every parameter in one batch, as a client of the service; the number of valid UInt16
  // nodes after it.
  int ReadAll() {
    bool opened = false;
    bool ended = false;
    client_.OnNotify = [](TDeviceService*, TServiceClient& client) { client.Continue(); };
    // Called twice per batch: the first call queues every node and starts the update, the second
    // marks the end and releases the client.
    client_.OnRequest = [&](TServiceClient& client) {
      if (opened) {
        ended = true;
        client.Release();
        return;
      }
      opened = true;
      service_->PrepareUpdate(client);
      service_->IterateAll([&client](TParameter& node, bool&) {
        // Invalidated first, so that values from an earlier ReadAll are read again and ValidCount
        // reflects this batch.
        node.Invalidate(client);
        node.Update(client);
      });
      client.Wait(KxInfinite);
      service_->ExecuteUpdate(client);
    };
    // The handlers refer to the locals opened and ended, so the method must not return before the
    // second request has run.
    client_.Request();
    loop_.RunUntil(main_.Scheduler(), [&ended] { return ended; });
    return ValidCount();
  }

  int ValidCount() {
    int valid = 0;
    service_->IterateAll([&valid](TParameter& node, bool&) {
      // IsIntType leaves out the directory node, so a complete read gives 1000 and not 1001.
      valid += node.IsIntType() && node.IsValid() ? 1 : 0;
    });
    return valid;
  }
  void InvalidateAll() {
    service_->IterateAll([](TParameter& node, bool&) { node.ClearFlag(pfValid); });
  }
  void RunUntil(const std::function<bool()>& done) { loop_.RunUntil(main_.Scheduler(), done); }
  TDeviceManager& Devices() { return *manager_; }

 private:
  // Turns an operation that reports its end by callback into a blocking call; the callback sets a
  // local flag, so the wait must outlast it.
  void Run(const std::function<void(TDevice::TCallback)>& operation) {
    bool ended = false;
    operation([&ended](TDevice&) { ended = true; });
    loop_.RunUntil(main_.Scheduler(), [&ended] { return ended; });
  }

  test::MessagingCreated messaging_;
  // Declared before the scheduler that is given its address, so it is destroyed after it.
  BenchLoop loop_;
  test::ScopedMainScheduler main_;
  test::SimulatedDriveLine line_;  // the first plain message nodes; the one Vesk client
  TParameterManager parameters_;
  TProgramRegistry settings_;
  std::unique_ptr<TDeviceManager> manager_;
  TDevice* device_ = nullptr;
  TParameterService* service_ = nullptr;
  TServiceClient client_;
};

}  // namespace tav::bench
