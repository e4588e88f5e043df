#pragma once

#include <memory>
#include <string>

#include "comm/client/vesk_client.h"
#include "comm/patterns/parameter_service_collection.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "data/parameters/parameter_manager.h"
#include "data/parameters/parameter_service.h"
#include "data/modules/module_service.h"
#include "data/parameters/register_parameter_classes.h"
#include "data/units/unit_service.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_manager.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/tasks/kx_scheduler.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "tests/comm/fake_vesk_connection.h"

namespace tav::test {

// A process-wide stand for fuzz targets and benchmarks of parameter trees: the runtime, the Vesk
// client and the registries in which offline drives with a unit service and a parameter service
// are made. Made once and never freed, as the objects it holds outlive every thread-local pool
// at exit; decode turns script text into its value.
class ParameterWorld {
 public:
  template <class TDecode>
  explicit ParameterWorld(TDecode decode) {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    KxCreateMessageDispatcher();
    MainScheduler = &scheduler_;
    RegisterVeskPatterns(client_);
    VeskClient = &client_;
    RegisterParameterClasses(parameters_);
    ParameterManager = &parameters_;
    const std::string services =
        "[D /Name 'UnitService' /Profile 'Services\\Units'] "
        "[D /Name 'ParameterService' /Profile 'Services\\Parameters']";
    settings_.Root().AddObject(
        "Devices",
        decode("[D /Profiles [D /Fuzz [D /DeviceType 'Offline' /Services [A " + services +
               "]] /Export [D /DeviceType 'Offline' /Services [A " + services +
               " [D /Name 'ModuleService' /Profile 'Services\\Modules'] "
               "[D /Name 'VariableService' /Profile 'Services\\Variables']]]]]")
            .Get());
    settings_.Root().AddObject("Services", decode("[D /Units [D /Name 'UnitService'] "
                                                  "/Parameters [D /Name 'ParameterService'] "
                                                  "/Modules [D /Name 'ModuleService'] "
                                                  "/Variables [D /Name 'VariableService']]")
                                               .Get());
    devices_ = std::make_unique<TDeviceManager>(settings_);  // its tasks need the scheduler
    devices_->RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    devices_->RegisterDeviceService("ParameterService", ServiceClassOf<TParameterService>());
    devices_->RegisterDeviceService("ModuleService", ServiceClassOf<TModuleService>());
    devices_->RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
  }

  // An offline drive "FUZZ" of the user, whose parameter service has the unit service and the
  // commands of protocol version 0x20; the profile "Export" adds a module service and a variable
  // service, neither started.
  TDevice& OpenDrive(const std::string& user, const std::string& profile = "Fuzz") {
    TDevice& device = devices_->CreateDevice("FUZZ", profile);
    device.SetDeviceVar("UserName", user);
    device.CreateServices();
    TParameterService& service = Parameters(device);
    service.SetUnitService(&dynamic_cast<TUnitService&>(device.GetService("UnitService")));
    service.SetCommandSet(std::make_unique<TParameterServiceCollection>(connection_, 0x20));
    return device;
  }
  TDeviceManager& Devices() { return *devices_; }
  static TParameterService& Parameters(TDevice& device) {
    return dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
  }
  // Frees the drive with its tree and the entries of both.
  void CloseDrive(TDevice& device) {
    devices_->DestroyDevice(device);
    devices_->Model().Refresh();
  }

 private:
  TKxScheduler scheduler_;
  TVeskClient client_;
  TParameterManager parameters_;
  TProgramRegistry settings_;
  test::FakeVeskConnection connection_;
  std::unique_ptr<TDeviceManager> devices_;
};

}  // namespace tav::test
