/*
 * Drives devices through starting, stopping, going offline, and losing and recovering the
 * connection, with fake services whose behaviour comes from the profile opened. A call such as
 * StartupServices begins a run, the scheduler steps carry it out, and a callback marks its end; a
 * test therefore calls RunReady before it looks at the outcome. The fakes' log shows which service
 * operations ran and in what order, while History and Errors show what the device reported.
 * Further tests cover names, variables, properties and the errors raised by misuse.
 */
#include "device/devices/device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "device/model/model_item.h"
#include "tests/device/device_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using testing::ElementsAre;

class DeviceTest : public testing::Test, public test::DeviceFixture {
 protected:
  // Starts the device and steps until nothing is ready.
  void Start(TDevice& device) {
    device.StartupServices([this](TDevice&) { ++callbacks_; });
    RunReady();
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log_.begin(), log_.end(), entry));
  }

  // Start adds one for each run that calls back, and tests pass callbacks that add to it too, so a
  // start followed by a stop gives 2.
  int callbacks_ = 0;
};

TEST_F(DeviceTest, ServicesThatStartAtOnceAreStartedAfterAConfirmingPass) {
  TDevice& device = Open("Sync");
  // Steps left over from opening are used up here, so the count below holds the start alone.
  RunReady();
  device.StartupServices([this](TDevice&) { ++callbacks_; });
  // Two passes of a step per service and one at the end, then the step that calls back.
  EXPECT_EQ(RunReady(), 2 * (3 + 1) + 1);
  EXPECT_EQ(device.State(), dsStarted);
  // One Startup for each service: the second pass finds them started and does not call them again.
  EXPECT_THAT(log_, ElementsAre("A.Startup", "B.Startup", "C.Startup"));
  EXPECT_THAT(History(), ElementsAre("0 - A started.", "1 - B started.", "2 - C started."));
  EXPECT_EQ(callbacks_, 1);
  EXPECT_EQ(device.GetDeviceVar("DeviceStatus"), "Started");
}

TEST_F(DeviceTest, AFailedServiceThatIsNotVitalLeavesTheDeviceStarted) {
  TDevice& device = Open("UnitServiceFails");
  Start(device);
  // UnitService ends in Error and is logged, yet the device counts as started; ParameterService in
  // the next test ends the start instead.
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(device.GetService("UnitService").GetServiceStatus(), ssError);
  EXPECT_THAT(Errors(), ElementsAre("Service UnitService not started!"));
  EXPECT_EQ(callbacks_, 1);
}

TEST_F(DeviceTest, AFailedVitalServiceEndsTheStartInError) {
  TDevice& device = Open("ParameterServiceFails");
  Start(device);
  EXPECT_EQ(device.State(), dsError);
  // The run stops at index 1, so the history has no line for C.
  EXPECT_THAT(History(), ElementsAre("0 - A started.", "1 - ParameterService error."));
  EXPECT_EQ(device.GetService("C").GetServiceStatus(), ssStarted);  // as it was
  EXPECT_EQ(callbacks_, 1);
  EXPECT_EQ(RunReady(), 0);
}

TEST_F(DeviceTest, AVitalServiceLeftStartingEndsTheStartInError) {
  TDevice& device = Open("VeskServiceStuck");
  Start(device);
  EXPECT_EQ(device.State(), dsError);
  // Error is the device's doing: a stuck fake sets Starting and nothing else.
  EXPECT_EQ(device.GetService("VeskService").GetServiceStatus(), ssError);
  EXPECT_THAT(Errors(), ElementsAre("Service VeskService not started!"));
  EXPECT_EQ(History().back(), "1 - VeskService error.");
  EXPECT_EQ(callbacks_, 1);
}

TEST_F(DeviceTest, ABusyServiceHoldsTheStartUntilItsStatusChanges) {
  TDevice& device = Open("Busy");
  Start(device);
  EXPECT_EQ(device.State(), dsStarting);
  // Nothing is ready while A is busy: the device sleeps instead of asking again, and B has not
  // been called.
  EXPECT_EQ(main_.Scheduler().ReadyCount(), 0);
  EXPECT_THAT(log_, ElementsAre("A.Startup"));

  // The status change wakes the device. A is not called a second time, as the log below shows.
  Fake(device, "A").Finish();
  RunReady();
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_THAT(log_, ElementsAre("A.Startup", "B.Startup"));
  EXPECT_EQ(callbacks_, 1);
}

TEST_F(DeviceTest, AServiceStuckInStartingIsTriedOnEveryPassThenFailed) {
  TDevice& device = Open("Stuck");
  Start(device);
  // The number of tries grows with the profile: with three services S would be called 3 + 2 = 5
  // times before it is given up.
  EXPECT_EQ(Count("S.Startup"), device.GetServiceCount() + 2);
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(device.GetService("S").GetServiceStatus(), ssError);
  EXPECT_THAT(Errors(), ElementsAre("Service S not started!"));
}

TEST_F(DeviceTest, AServiceNotAvailableIsPassedOver) {
  TDevice& device = Open("NotAvailable");
  Start(device);
  EXPECT_EQ(device.State(), dsStarted);
  // The status reads as Unknown, no error is logged, and the one Startup shows that later passes
  // leave the service alone.
  EXPECT_EQ(device.GetService("N").GetServiceVar("ServiceStatus"), "Unknown");
  EXPECT_TRUE(Errors().empty());
  EXPECT_EQ(Count("N.Startup"), 1);
}

TEST_F(DeviceTest, AServiceWhoseStepRaisesIsLoggedAndTheStartGoesOn) {
  TDevice& device = Open("Raising");
  Start(device);
  EXPECT_EQ(device.State(), dsStarted);
  // A raise counts as a failed try, not as the end of the run, so R gets as many calls as a
  // service stuck in Starting. The raised text is logged with the service's name in front, and the
  // last error says that R was given up.
  EXPECT_EQ(Count("R.Startup"), device.GetServiceCount() + 2);
  EXPECT_EQ(Errors().front(), "R: TFakeService.Startup: out of order");
  EXPECT_EQ(Errors().back(), "Service R not started!");
}

TEST_F(DeviceTest, AServiceStoppingDuringTheStartIsReportedOnceAndTheDeviceWaits) {
  TDevice& device = Open("Stopping");
  Start(device);
  EXPECT_EQ(device.State(), dsStarting);
  // Stopping is neither progress nor an end to the start: one error is logged, and the device
  // stays in Starting with no task ready.
  EXPECT_THAT(Errors(), ElementsAre("TDevice.Work: wrong service state"));
  EXPECT_EQ(main_.Scheduler().ReadyCount(), 0);
}

TEST_F(DeviceTest, StoppingRunsLastToFirstAndEndsStopped) {
  TDevice& device = Open("Sync");
  Start(device);
  log_.clear();
  device.ShutDownServices([this](TDevice&) { ++callbacks_; });
  RunReady();
  EXPECT_EQ(device.State(), dsStopped);
  EXPECT_THAT(log_, ElementsAre("C.ShutDown", "B.ShutDown", "A.ShutDown"));
  EXPECT_EQ(callbacks_, 2);

  Start(device);  // stopped devices start again
  EXPECT_EQ(device.State(), dsStarted);
}

TEST_F(DeviceTest, GoingOfflineRunsLastToFirstAndShowsTheDeviceOffline) {
  TDevice& device = Open("Sync");
  manager_.ChangeDeviceName("BOX1", "Drive");
  Start(device);
  log_.clear();
  device.ChangeToOffline(true, [this](TDevice&) { ++callbacks_; });
  // The caption is already changed before the first step of the run; the services follow in
  // RunReady.
  EXPECT_EQ(device.ModelItem().Caption(), "Drive offline");
  RunReady();
  EXPECT_THAT(log_, ElementsAre("C.ChangeToOffline", "B.ChangeToOffline", "A.ChangeToOffline"));
  EXPECT_EQ(device.DeviceType(), dtOffline);
  EXPECT_TRUE(device.WithLogout());
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(callbacks_, 2);
}

// Whoever waits for a device busy with another's run hears when it has ended, after its callback.
TEST_F(DeviceTest, TheEndOfEveryRunIsToldAfterItsCallback) {
  TDevice& device = Open("Sync");
  std::vector<std::string> told;
  // The callback count is put into the text to prove the order: were OnRunEnded called before the
  // callback, the first entry would read "Started after 0". Going offline leaves the state at
  // Started, hence the second entry.
  device.OnRunEnded = [&told, this](TDevice& ended) {
    told.push_back(ended.GetDeviceVar("DeviceStatus") + " after " + std::to_string(callbacks_));
  };
  Start(device);
  device.ChangeToOffline(false, [this](TDevice&) { ++callbacks_; });
  RunReady();
  device.ShutDownServices([this](TDevice&) { ++callbacks_; });
  RunReady();
  EXPECT_THAT(told, ElementsAre("Started after 1", "Started after 2", "Stopped after 3"));
}

TEST_F(DeviceTest, ALostConnectionChangesOnlyTheDeviceType) {
  TDevice& device = Open("Sync");
  Start(device);
  log_.clear();
  device.ChangeToConnectionLost();
  RunReady();
  EXPECT_EQ(device.GetDeviceVar("DeviceType"), "Connection Lost");
  // The loss itself reaches no service, and neither change takes a callback, so the count stays at
  // the 1 from Start.
  EXPECT_TRUE(log_.empty());
  device.ChangeToConnectionRecovered();
  RunReady();
  EXPECT_EQ(device.DeviceType(), dtOnline);
  EXPECT_EQ(device.State(), dsStarted);
  EXPECT_EQ(callbacks_, 1);
}

// The drive may have restarted: every service that runs forgets or reads again what it held.
TEST_F(DeviceTest, ARecoveredConnectionIsToldToEveryStartedServiceInStartOrder) {
  TDevice& in_order = Open("Sync", "BOX1");
  TDevice& one_failed = Open("UnitServiceFails", "BOX2");
  Start(in_order);
  Start(one_failed);
  for (TDevice* device : {&in_order, &one_failed}) device->ChangeToConnectionLost();
  log_.clear();
  in_order.ChangeToConnectionRecovered();
  EXPECT_THAT(log_, ElementsAre("A.ConnectionRecovered", "B.ConnectionRecovered",
                                "C.ConnectionRecovered"));
  log_.clear();
  one_failed.ChangeToConnectionRecovered();
  // UnitService failed to start, so it is not told.
  EXPECT_THAT(log_, ElementsAre("A.ConnectionRecovered"));
}

TEST_F(DeviceTest, FreeingADeviceKillsItsRunningServicesLastFirst) {
  TDevice& device = Open("Sync");
  Start(device);
  log_.clear();
  manager_.DestroyDevice(device);
  // Outside a step of the device the services go at once, with no RunReady. Each is killed and
  // then freed before the one ahead of it in start order is touched.
  EXPECT_THAT(log_, ElementsAre("C.Kill", "C.Free", "B.Kill", "B.Free", "A.Kill", "A.Free"));
}

TEST_F(DeviceTest, ServicesAreCreatedFromTheProfileAndAFailingOneIsLogged) {
  TDevice& device = Open("Mixed");
  // Stops the test here when the count is wrong, as the index calls below would raise.
  ASSERT_EQ(device.GetServiceCount(), 2);
  EXPECT_EQ(device.GetServiceAtIndex(0).Name(), "A");
  EXPECT_EQ(device.GetServiceAtIndex(1).Name(), "B");
  EXPECT_TRUE(device.HasService("b"));
  EXPECT_THAT(
      Errors(),
      ElementsAre("TDevice.CreateService: device 'BOX1' has already a service with name 'A'",
                  "TDeviceManager.GetServiceClass: a service with name 'NoSuchService' ist "
                  "not registered",
                  "TProgramRegistry.GetDirKey: key Services\\Missing not found",
                  "TSLDictionary error: no object named Profile", "Invalid class typecast"));
}

TEST_F(DeviceTest, UserLevelsComeFromTheUserName) {
  TDevice& device = Open("Sync");
  // The names are given in upper, lower and mixed case. Each level keeps the bits of the one
  // before and adds the next, 1, 3, 7, 15; a name that is not known gets 0, as does an empty one.
  const struct {
    const char* user;
    int32_t level;
  } cases[] = {{"GUEST", 1}, {"user", 3}, {"service", 7}, {"Developer", 15}, {"ADMIN", 0}, {"", 0}};
  for (const auto& c : cases) {
    device.SetDeviceVar("UserName", c.user);
    EXPECT_EQ(device.GetUserLevel(), c.level) << c.user;
  }
}

TEST_F(DeviceTest, DisplayNamesFollowTheDeviceTypeAndInterface) {
  TDevice& online = Open("Online");
  online.SetDeviceVar("UserName", "SERVICE");
  manager_.ChangeDeviceName("BOX1", "Drive");
  EXPECT_EQ(online.GetDisplayName(), "Drive on COM3 (SERVICE)");
  EXPECT_EQ(online.ModelItem().Caption(), "Drive on COM3 (SERVICE)");

  online.SetDeviceVar("PortName", "CAN");
  online.SetDeviceVar("UserName", "USER");
  online.InterfaceType = itCAN;
  online.NodeNumber = 5;
  // The node number is shown for CAN; for Ethernet the address takes the place of node and port.
  EXPECT_EQ(online.GetDisplayName(), "Drive, ID 5 on CAN (USER)");
  online.InterfaceType = itEthernet;
  // The highest byte comes first: 0xC0 is 192, 0xA8 is 168, 0x00 is 0 and 0x0A is 10.
  online.IPAddress = 0xC0A8000A;
  EXPECT_EQ(online.GetDisplayName(), "Drive, IP: 192.168.0.10 (USER)");
  // Messages, and scripts, name the drive so, without the login.
  EXPECT_EQ(online.DescriptiveName(), "Drive, IP: 192.168.0.10");
  EXPECT_EQ(online.GetDeviceVar("DescriptiveName"), "Drive, IP: 192.168.0.10");
  EXPECT_EQ(online.GetDeviceVar("Caption"), "Drive");
  // A drive whose connection is lost keeps its name.
  online.StartupServices(nullptr);
  // The start has to be finished first: a device still starting answers ChangeToConnectionLost
  // with "device not ready".
  RunReady();
  online.ChangeToConnectionLost();
  EXPECT_EQ(online.GetDisplayName(), "Drive, IP: 192.168.0.10 (USER)");

  for (const char* profile : {"Offline", "Archive"}) {
    TDevice& device = Open(profile, profile);
    manager_.ChangeDeviceName(profile, "Drive");
    EXPECT_EQ(device.ModelItem().Caption(),
              profile == std::string("Offline") ? "Drive offline" : "");
  }
}

TEST_F(DeviceTest, DeviceVariablesComeBeforeTheBuiltInNames) {
  TDevice& online = Open("Online");
  TDevice& untyped = Open("Untyped", "BOX2");
  EXPECT_EQ(online.GetDeviceVar("portname"), "COM3");
  EXPECT_EQ(online.GetDeviceVar("DeviceName"), "BOX1");
  EXPECT_EQ(online.GetDeviceVar("DeviceStatus"), "Stopped");
  EXPECT_EQ(online.GetDeviceVar("DeviceType"), "Online");
  EXPECT_EQ(untyped.GetDeviceVar("DeviceType"), "Unknown");
  EXPECT_EQ(online.GetDeviceVar("Nothing"), "");
  // A variable set under a built-in name hides it from GetDeviceVar, while the device's real type
  // stays Online.
  online.SetDeviceVar("DeviceType", "Archive");
  EXPECT_EQ(online.GetDeviceVar("DeviceType"), "Archive");
  EXPECT_EQ(online.DeviceType(), dtOnline);
}

TEST_F(DeviceTest, ThePasswordNeverReadsAsAVariable) {
  TDevice& device = Open("Online");
  EXPECT_EQ(device.GetDeviceVar("Password"), "");
  EXPECT_EQ(device.ModelItem().GetInfo("Password"), "");
  EXPECT_EQ(device.ModelItem().GetInfo("PortName"), "COM3");
  device.SetDeviceVar("PASSWORD", "typed");
  EXPECT_EQ(device.GetModelVar("Password"), "");
}

TEST_F(DeviceTest, ThePropertyListShowsTheCaptionAndTheProfilesHelpTexts) {
  TDevice& online = Open("Online");
  manager_.ChangeDeviceName("BOX1", "Drive");
  EXPECT_EQ(online.Properties().Title, "Controller (Online)");
  TPropertyItem& name = online.Properties().GetProperty(0);
  EXPECT_EQ(name.Name(), "Name");
  EXPECT_TRUE(name.ReadOnly);
  EXPECT_EQ(name.GetValue(online), "Drive");
  EXPECT_EQ(online.Properties().GetInfoCount(), 1);  // the empty German text is skipped
  // One text is left, and asking for the language whose own text was empty gives that one.
  EXPECT_EQ(online.Properties().GetInfoText("German"), "A drive on a port.");
  EXPECT_EQ(Open("Offline", "BOX2").Properties().Title, "Offline Controller Configuration");
}

TEST_F(DeviceTest, TheDeviceItemShowsTheDevice) {
  TDevice& device = Open("Sync");
  EXPECT_EQ(device.ModelItem().Caption(), "BOX1");
  EXPECT_EQ(device.Caption(), "BOX1");
  EXPECT_EQ(device.ModelItem().ImageIndex(), 87);
  EXPECT_EQ(device.ModelItem().DataObject(), &device);
  // The parent comes from the fixture's Open, which adds the item to the root.
  EXPECT_EQ(device.ModelItem().Parent(), &manager_.Model().Root());
}

TEST_F(DeviceTest, MisuseRaisesTheTextsOfDeviceAndManagerAndChangesNothing) {
  TDevice& device = Open("Busy");
  // A registry with nothing loaded gives the manager no profiles to create from.
  const TProgramRegistry empty_settings;
  TDeviceManager without_profiles(empty_settings);
  const struct {
    std::function<void()> action;
    const char* message;
  } cases[] = {
      {[&] { device.ShutDownServices(nullptr); }, "TDevice.ShutDownServices: device not ready"},
      {[&] { device.ChangeToOffline(false, nullptr); },
       "TDevice.ChangeToOffline: device not ready"},
      {[&] { device.ChangeToConnectionLost(); },
       "TDevice.ChangeToConnectionLost: device not ready"},
      {[&] { device.ChangeToConnectionRecovered(); },
       "TDevice.ChangeToConnectionRecovered: device not ready"},
      {[&] { device.StartupServices(nullptr); }, "TDevice.StartupServices: device not ready"},
      {[&] { device.GetService("Z"); }, "TDevice.GetService: service with name 'Z' not found"},
      {[&] { device.GetServiceAtIndex(2); }, "TDevice.GetServiceAtIndex: index out of bounds"},
      {[&] { test::TFakeService::Register(manager_, log_); },
       "TDeviceManager.RegisterDeviceService: service with name 'FakeService' already registered"},
      {[&] { manager_.GetServiceClass("Other"); },
       "TDeviceManager.GetServiceClass: a service with name 'Other' ist not registered"},
      {[&] { manager_.CreateDevice("box1", "Sync"); },
       "TDeviceManager.CreateDevice: device with name 'box1' already exists"},
      {[&] { without_profiles.CreateDevice("BOX1", "Sync"); },
       "TDeviceManager.CreateDevice: no device profiles defined in registry"},
      {[&] { manager_.CreateDevice("BOX2", "Nothing"); },
       "TDeviceManager.CreateDevice: profile with name 'Nothing' doesn't exist"},
      {[&] { manager_.GetDevice("BOX2"); },
       "TDeviceManager.GetDevice: device with name 'BOX2' not found"},
      {[&] { manager_.GetDeviceAtIndex(1); },
       "TDeviceManager.GetDeviceAtIndex: index out of bounds"},
      {[&] { manager_.GetDeviceService("BOX2", "A"); },
       "TDeviceManager.GetDevice: device with name 'BOX2' not found"},
      {[&] { manager_.ChangeDeviceName("BOX2", "Drive"); },
       "TDeviceManager.ChangeDeviceName: device with name 'BOX2' not found"},
  };
  // The Busy profile keeps the device in Starting, the state in which all five run calls of the
  // table are refused. The table was only filled above; its actions run in the loop below, one
  // after another on the same device.
  device.StartupServices(nullptr);
  RunReady();
  ASSERT_EQ(device.State(), dsStarting);
  for (const auto& c : cases) EXPECT_EQ(test::MessageOf(c.action), c.message);
  EXPECT_EQ(device.State(), dsStarting);
  EXPECT_EQ(manager_.GetDeviceCount(), 1);
}

}  // namespace
}  // namespace tav
