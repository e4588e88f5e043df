/*
 * Checks how the device manager lists, finds, renames and destroys devices, and when it tells its
 * clients. Devices are opened through the fixture, and a client connected to the manager's
 * provider counts the updates it hears. Those counts are read after RunReady, because the tests
 * let the scheduler run before expecting an update.
 */
#include "device/devices/device_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "device/devices/device.h"
#include "device/model/model_item.h"
#include "device/services/service_client.h"
#include "tests/device/device_fixture.h"

namespace tav {
namespace {

using testing::ElementsAre;

class DeviceManagerTest : public testing::Test, public test::DeviceFixture {
 protected:
  DeviceManagerTest() {
    window_.OnUpdate = [this](TServiceClient&) { ++updates_; };
    window_.Connect(manager_.Provider());
  }

  // Destroyed before the manager it is connected to, which is a member of the base class.
  TServiceClient window_;  // hears of changes of the device list
  int updates_ = 0;
};

TEST_F(DeviceManagerTest, TheRootIsTheProject) {
  const TModelItem& root = manager_.Model().Root();
  EXPECT_EQ(root.Caption(), "Project");
  EXPECT_EQ(root.ImageIndex(), 13);
  EXPECT_EQ(root.LevelMask(), 0x7B);
}

TEST_F(DeviceManagerTest, DevicesAreListedInCreationOrderAndFoundByName) {
  TDevice& first = Open("Sync", "BOX1");
  TDevice& second = Open("Offline", "BOX2");
  EXPECT_EQ(manager_.GetDeviceCount(), 2);
  EXPECT_EQ(&manager_.GetDeviceAtIndex(1), &second);
  // Device names are found whatever their case: box1 finds BOX1.
  EXPECT_EQ(&manager_.GetDevice("box1"), &first);
  EXPECT_TRUE(manager_.DeviceExists("BOX2"));
  EXPECT_EQ(&manager_.GetDeviceService("BOX1", "B"), &first.GetService("B"));
  EXPECT_TRUE(manager_.HasDeviceService("BOX1", "C"));
  EXPECT_FALSE(manager_.HasDeviceService("BOX1", "D"));
  EXPECT_FALSE(manager_.HasDeviceService("BOX3", "C"));
}

TEST_F(DeviceManagerTest, ChangesOfTheListAndOfCaptionsAreToldOnce) {
  TDevice& device = Open("Online");
  RunReady();
  // The opening may have been told too; with the count back at 0, the 1 and 2 below belong to the
  // rename and the destruction.
  updates_ = 0;
  manager_.ChangeDeviceName("BOX1", "Drive");
  RunReady();
  EXPECT_EQ(updates_, 1);
  EXPECT_EQ(device.Caption(), "Drive");
  // The same name again (read again from a drive that came back) is no change.
  manager_.ChangeDeviceName("BOX1", "Drive");
  RunReady();
  EXPECT_EQ(updates_, 1);

  manager_.DestroyDevice(device);
  EXPECT_EQ(manager_.GetDeviceCount(), 0);
  EXPECT_EQ(manager_.Model().Root().GetChildCount(), 0);
  EXPECT_TRUE(manager_.Changed);
  RunReady();
  EXPECT_EQ(updates_, 2);
}

TEST_F(DeviceManagerTest, ADeviceDestroyedByItsOwnCallbackIsFreedAfterThatStep) {
  TDevice& device = Open("Sync");
  device.StartupServices(nullptr);
  RunReady();
  log_.clear();
  // The callback destroys the device while the device is still in its step. The Free entries
  // follow the last ShutDown, and no Kill appears, as the services had already stopped.
  device.ShutDownServices([this](TDevice& stopped) {
    manager_.DestroyDevice(stopped);
    EXPECT_EQ(log_.back(), "A.ShutDown");  // not freed inside the device's own step
  });
  RunReady();
  EXPECT_EQ(manager_.GetDeviceCount(), 0);
  EXPECT_THAT(log_,
              ElementsAre("C.ShutDown", "B.ShutDown", "A.ShutDown", "C.Free", "B.Free", "A.Free"));
}

}  // namespace
}  // namespace tav
