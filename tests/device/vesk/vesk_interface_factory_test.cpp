/*
 * Checks that registering the factory publishes it in the object registry and in a global pointer,
 * and that an interface it makes sends its requests over the connection of the device named. The
 * registry has to be in place before the registration, and the device has to be logged in before
 * an interface can do its work.
 */
#include "device/vesk/vesk_interface_factory_implementation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "comm/client/vesk_interface.h"
#include "runtime/objects/object_registry_manager.h"
#include "tests/device/vesk/vesk_service_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/message_of.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

class VeskInterfaceFactoryTest : public testing::Test, public test::VeskServiceFixture {
 protected:
  VeskInterfaceFactoryTest() { ObjectRegistry = &registry_; }
  ~VeskInterfaceFactoryTest() override {
    // Both globals point at members of this fixture, so they are cleared here, before the members
    // are destroyed.
    VeskInterfaceFactory = nullptr;
    ObjectRegistry = nullptr;
  }

  TObjectRegistryManager registry_;
  std::unique_ptr<TVeskInterfaceFactory> factory_;
};

TEST_F(VeskInterfaceFactoryTest, IsRegisteredAndMakesInterfacesOnTheConnectionOfADevice) {
  factory_ = RegisterVeskInterfaceFactory(manager_);
  ASSERT_EQ(registry_.GetCount(), 1);
  const TObjectRegistryItem& item = registry_.GetItem(0);
  EXPECT_EQ(item.Object, factory_.get());
  EXPECT_EQ(VeskInterfaceFactory, factory_.get());
  EXPECT_EQ(item.Name, "VeskInterfaceFactory");
  EXPECT_EQ(item.TypeName, "VeskInterfaceFactory");
  EXPECT_EQ(item.Version, 1);
  EXPECT_EQ(item.Revision, 0);

  // No device has been created yet, so the lookup by name already fails in the device manager.
  EXPECT_EQ(test::MessageOf([] { VeskInterfaceFactory->CreateInterface("BOX1"); }),
            "TDeviceManager.GetDevice: device with name 'BOX1' not found");
  TDevice& device = Login("GUEST");
  ASSERT_TRUE(Started());
  // Drops the login's telegrams, so that the comparison below sees the interface's own request
  // alone.
  TakeRequests();
  std::unique_ptr<TVeskInterface> vesk_interface = VeskInterfaceFactory->CreateInterface("BOX1");
  bool done = false;
  vesk_interface->OnDone = [&done](TVeskInterface&) { done = true; };
  vesk_interface->UpdateUPIDList();
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&done] { return done; }));
  EXPECT_EQ(TakeRequests(), std::vector<std::string>{"89 07 00"});
  EXPECT_EQ(vesk_interface->Result, 0);
  // The interface goes before the connection it works on is shut down.
  vesk_interface.reset();
  ASSERT_TRUE(ShutDown(device));
}

TEST_F(VeskInterfaceFactoryTest, ADeviceWithoutConnectionHasNoInterface) {
  factory_ = RegisterVeskInterfaceFactory(manager_);
  Open("Sync");
  // Here the device is found but has no such service, so the message comes from the device and not
  // from the manager.
  EXPECT_EQ(test::MessageOf([] { VeskInterfaceFactory->CreateInterface("BOX1"); }),
            "TDevice.GetService: service with name 'VeskService' not found");
}

}  // namespace
}  // namespace tav
