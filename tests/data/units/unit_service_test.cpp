/*
 * Fills a device's unit service from module definitions and finds units by UUID. The fixture
 * builds a device from settings, and the tests hand over modules by their index. Units are added
 * one by one: a UUID already held keeps its first unit, and an error leaves the units added before
 * it in place.
 */
#include "data/units/unit_service.h"

#include <gtest/gtest.h>

#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "tests/data/data_test_support.h"
#include "tests/support/message_of.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

class UnitServiceTest : public testing::Test {
 protected:
  // A device with a unit service, of the settings of the device tests.
  TDevice& Open() {
    settings_.Load(test::TDataStorage::FixturePath("device/settings.stx"));
    // The class is registered before CreateServices runs, so that GetService can find a
    // UnitService on the device.
    manager_.RegisterDeviceService("UnitService", ServiceClassOf<TUnitService>());
    TDevice& device = manager_.CreateDevice("BOX1", "Units");
    device.CreateServices();
    return device;
  }

  // Module definition index of modules.stx.
  const TSLDictionary& Module(int32_t index) const {
    return As<TSLDictionary>(modules_->GetObjAtIndex(index));
  }
  TUnitService& Service() const {
    // A service of another class would raise std::bad_cast here, since the cast is to a reference.
    return dynamic_cast<TUnitService&>(device_.GetService("UnitService"));
  }

  test::ScopedMainScheduler main_;  // first: the tasks go before it
  test::TDataStorage storage_;
  TRef<TSLArray> modules_{&As<TSLArray>(storage_.LoadFixture("device/modules.stx").Get())};
  TProgramRegistry settings_;
  TDeviceManager manager_{settings_};
  // Must stay below settings_ and manager_: Open uses both, and members are built in the order of
  // their declaration.
  TDevice& device_ = Open();
};

TEST_F(UnitServiceTest, TheModuleLoadedFirstHoldsAUUID) {
  Service().LoadUnits(Module(0));
  Service().LoadUnits(Module(1));
  ASSERT_NE(Service().GetUnit(1), nullptr);
  EXPECT_EQ(Service().GetUnit(1)->UnitName(), "mm");
  EXPECT_EQ(Service().GetUnit(2)->UnitName(), "ms");
  EXPECT_EQ(Service().GetUnit(3)->UnitName(), "degC");
  EXPECT_EQ(Service().GetUnit(99), nullptr);
}

TEST_F(UnitServiceTest, AModuleWithoutUnitsAddsNothing) {
  Service().LoadUnits(Module(2));
  for (int32_t uuid = 0; uuid <= 5; ++uuid) EXPECT_EQ(Service().GetUnit(uuid), nullptr);
}

TEST_F(UnitServiceTest, ABadRecordRaisesAndTheUnitsBeforeItStay) {
  EXPECT_EQ(test::MessageOf([&] { Service().LoadUnits(Module(3)); }),
            "TSLDictionary error: no object named SIScale");
  EXPECT_NE(Service().GetUnit(4), nullptr);
  EXPECT_EQ(Service().GetUnit(5), nullptr);
}

TEST_F(UnitServiceTest, ItsHiddenItemStaysUnderTheDeviceWhileItRuns) {
  TModelItem& units = Service().ModelItem();
  EXPECT_EQ(units.Caption(), "Units");
  EXPECT_FALSE(units.GetVisible());
  bool busy = false;
  Service().Startup(busy);
  EXPECT_FALSE(busy);
  EXPECT_EQ(Service().GetServiceStatus(), ssStarted);
  EXPECT_EQ(units.Parent(), &device_.ModelItem());

  Service().ShutDown(busy);
  EXPECT_EQ(Service().GetServiceStatus(), ssStopped);
  // ShutDown takes the item out of the device's tree but does not destroy it, so the reference
  // taken before Startup is still usable.
  EXPECT_EQ(units.Parent(), nullptr);
  EXPECT_EQ(device_.ModelItem().GetChildCount(), 0);
}

}  // namespace
}  // namespace tav
