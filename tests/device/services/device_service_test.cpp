/*
 * Tests what a device service offers apart from running: its caption and help texts, named
 * variables, access by user level and its listeners. The fixture opens a device and works on its
 * fake service B, so the expected texts come from that device's configuration. User rights are not
 * stored in the service but follow the device's UserName variable.
 */
#include "device/services/device_service.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/device/device_fixture.h"

namespace tav {
namespace {

using testing::ElementsAre;

class DeviceServiceTest : public testing::Test, public test::DeviceFixture {
 protected:
  TDevice& device_ = Open("Sync");
  // Needs device_, which is declared above it and therefore opened first.
  test::TFakeService& service_ = Fake(device_, "B");
};

TEST_F(DeviceServiceTest, TheConfigurationGivesCaptionAndHelpTexts) {
  EXPECT_EQ(service_.Caption(), "Synchronous");
  EXPECT_EQ(service_.Config().GetString("Behaviour"), "Sync");
  TPropertyList& properties = service_.Properties();
  EXPECT_EQ(properties.Title, "Service");
  ASSERT_EQ(properties.GetPropertyCount(), 1);
  EXPECT_EQ(properties.GetProperty(0).Name(), "Name");
  EXPECT_TRUE(properties.GetProperty(0).ReadOnly);
  EXPECT_EQ(properties.GetProperty(0).GetValue(service_), "Synchronous");
  EXPECT_EQ(properties.GetInfoCount(), 1);  // the empty French text is skipped
  // Because the empty French text was not added, the lookup falls back to English; a stored empty
  // entry would have been found and shown instead.
  EXPECT_EQ(properties.GetInfoText("French"), "Starts at once.");
}

TEST_F(DeviceServiceTest, AServiceWithoutCaptionShowsAnEmptyName) {
  test::TFakeService& busy = Fake(Open("Busy", "BOX2"), "A");
  EXPECT_EQ(busy.Caption(), "");
  EXPECT_EQ(busy.Properties().GetProperty(0).GetValue(busy), "");
}

TEST_F(DeviceServiceTest, ServiceVariablesComeFromTheDerivedServiceFirst) {
  const struct {
    TServiceStatus status;
    const char* text;
  } statuses[] = {{ssStopped, "Stopped"},   {ssStarting, "Starting"}, {ssStarted, "Started"},
                  {ssStopping, "Stopping"}, {ssError, "Error"},       {ssNotAvailable, "Unknown"}};
  for (const auto& s : statuses) {
    // The status is set directly, without starting the service, so each text can be checked on its
    // own.
    service_.SetServiceStatus(s.status);
    EXPECT_EQ(service_.GetServiceVar("ServiceStatus"), s.text);
  }
  EXPECT_EQ(service_.GetServiceVar("ServiceName"), "B");
  EXPECT_EQ(service_.GetServiceVar("DeviceName"), "BOX1");
  EXPECT_EQ(service_.GetServiceVar("Behaviour"), "Sync");
  // A name that nothing answers gives an empty text and raises nothing.
  EXPECT_EQ(service_.GetServiceVar("Nothing"), "");
}

TEST_F(DeviceServiceTest, ReadingAndWritingFollowTheDevicesUserLevel) {
  device_.SetDeviceVar("UserName", "SERVICE");
  EXPECT_TRUE(service_.CanWrite());  // levels are 1 unless the service sets them
  // For the user SERVICE the levels 7 and 15 permit reading and refuse writing. DEVELOPER below
  // passes the write level too, without another call of SetLevels, so the user is looked up at
  // each question.
  service_.SetLevels(7, 15);
  EXPECT_TRUE(service_.CanRead());
  EXPECT_FALSE(service_.CanWrite());
  device_.SetDeviceVar("UserName", "DEVELOPER");
  EXPECT_TRUE(service_.CanWrite());
}

TEST_F(DeviceServiceTest, ListenersAreToldInOrderUntilRemoved) {
  std::vector<std::string> heard;
  // Captured by reference, since the first listener is added before the second one's number is
  // known.
  int32_t second = 0;
  service_.AddListener([&](TDeviceService& s) {
    heard.push_back("first " + s.Name());
    // Removing a listener during the notification must stop its call and must not make the loop
    // skip the third.
    service_.RemoveListener(second);  // before its turn
  });
  second = service_.AddListener([&](TDeviceService&) { heard.push_back("second"); });
  service_.AddListener([&](TDeviceService&) { heard.push_back("third"); });
  service_.NotifyListeners();
  EXPECT_THAT(heard, ElementsAre("first B", "third"));
}

}  // namespace
}  // namespace tav
