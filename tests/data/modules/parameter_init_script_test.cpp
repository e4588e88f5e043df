/*
 * Starts an offline device whose name holds a quote and an at sign and checks that both script
 * classes get that name unchanged. Two recorders stand in for the classes "ParameterService" and
 * "UnitService". They are announced before the services are made and started, and each must then
 * have been called exactly once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "script/native/context_interface_implementation.h"
#include "script/native/script_class.h"
#include "script/storage/storage_manager.h"
#include "tests/data/modules/module_service_fixture.h"

namespace tav {
namespace {

// A script class whose only method "Connect" notes the device name it is given.
class TConnectRecorder final : public TScriptClass {
 public:
  // The recorder is its own script object, so DestroyObject has nothing to free and the test's
  // TRef keeps it alive.
  void* CreateObject(TContextInterfaceImplementation&) override { return this; }
  void DestroyObject(void*) override {}
  void ExecuteMethod(void*, int32_t, TContextInterfaceImplementation& context) override {
    names.push_back(context.PopString());
  }
  std::string GetMethodName(int32_t method_index) override {
    return method_index == 0 ? "Connect" : "";
  }

  std::vector<std::string> names;
};

class ParameterInitScriptTest : public test::ModuleServiceFixture {};

TEST_F(ParameterInitScriptTest, TheDeviceNameReachesTheScriptClassesWhateverItHolds) {
  const TRef<TConnectRecorder> parameters(new TConnectRecorder);
  const TRef<TConnectRecorder> units(new TConnectRecorder);
  CurrentStorageManager().AnnounceScriptClass("ParameterService", parameters.Get(), 1);
  CurrentStorageManager().AnnounceScriptClass("UnitService", units.Get(), 1);
  // The quote in the name is also the delimiter of script strings, so a name pasted unescaped into
  // script text would end its string early.
  TDevice& device = manager_.CreateDevice("A'x@1", "DriveOffline");
  device.SetDeviceVar("ConfigFile", DataPath("config/offline.tvk"));
  manager_.Model().Root().AddChild(device.ModelItem());
  device.CreateServices();
  ASSERT_TRUE(Start(device));
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(parameters->names, (std::vector<std::string>{"A'x@1"}));
  EXPECT_EQ(units->names, (std::vector<std::string>{"A'x@1"}));
}

}  // namespace
}  // namespace tav
