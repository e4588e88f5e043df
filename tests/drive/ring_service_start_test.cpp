// The ring services of a device that lacks the services they need: each names what it misses and
// ends in error, so that the device's start does not wait for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comm/client/vesk_client.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "drive/errors/errors_service.h"
#include "drive/messages/messages_service.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "tests/support/debug_capture.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// The settings of an online device "Drive" with the two ring services alone.
void AddRingProfile(TProgramRegistry& settings) {
  // Each service name is used twice: in the device profile's list, where Profile refers to a
  // settings object, and at the root as the name of that object.
  const TRef<TSLArray> services = MakeRef<TSLArray>();
  for (const char* name : {"ErrorsService", "MessagesService"}) {
    const TRef<TSLDictionary> entry = MakeRef<TSLDictionary>();
    entry->SetString("Name", name);
    entry->SetString("Profile", name);
    services->Add(entry.Get());
    const TRef<TSLDictionary> service = MakeRef<TSLDictionary>();
    service->SetString("Name", name);
    settings.Root().AddObject(name, service.Get());
  }
  const TRef<TSLDictionary> profile = MakeRef<TSLDictionary>();
  // The device type and the service list form the profile "Drive", found under Devices and
  // Profiles by the name that CreateDevice is given.
  profile->SetString("DeviceType", "Online");
  profile->AddObject("Services", services.Get());
  const TRef<TSLDictionary> profiles = MakeRef<TSLDictionary>();
  profiles->AddObject("Drive", profile.Get());
  const TRef<TSLDictionary> devices = MakeRef<TSLDictionary>();
  devices->AddObject("Profiles", profiles.Get());
  settings.Root().AddObject("Devices", devices.Get());
}

// Starts a device whose profile has nothing but the two ring services, and expects the start to
// report its end although both fail.
TEST(RingServiceStartTest, AServiceMissingIsNamedAndTheStartEndsInError) {
  test::MessagingCreated messaging;
  test::ScopedMainScheduler main;
  test::DebugCapture debug;
  TVeskClient client;
  // The global points at a local object, so it is cleared at the end of the test.
  VeskClient = &client;
  {
    // Declared before the manager that is built on it, so it is destroyed after it. The block ends
    // both while the client still exists.
    TProgramRegistry settings;
    AddRingProfile(settings);
    TDeviceManager manager(settings);
    // The names must match those in the profile, as they link an entry there to the class to
    // create.
    manager.RegisterDeviceService("ErrorsService", ServiceClassOf<TErrorsService>());
    manager.RegisterDeviceService("MessagesService", ServiceClassOf<TMessagesService>());
    TDevice& device = manager.CreateDevice("BOX1", "Drive");
    device.CreateServices();
    bool started = false;
    device.StartupServices([&started](TDevice&) { started = true; });
    // The scheduler is stepped by hand. The limit of 1000 steps turns a start that waits forever
    // into a failed check instead of a hanging test.
    for (int step = 0; step < 1000 && !started; ++step) main.Scheduler().RunStep();
    EXPECT_TRUE(started);
    // Both services must end in error on their own; one that kept waiting would hold up the
    // callback.
    EXPECT_EQ(device.GetService("ErrorsService").GetServiceStatus(), ssError);
    EXPECT_EQ(device.GetService("MessagesService").GetServiceStatus(), ssError);
    // The errors service names the service it lacks, while the messages service reports a missing
    // one in general terms. The search is for a part of a line, so text around it does not matter.
    const std::vector<std::string> lines = debug.Lines();
    for (const char* expected :
         {"couldn't start errors service: parameter service does not exist",
          "couldn't start messages service: a required service is missing"}) {
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [expected](const std::string& line) {
        return line.find(expected) != std::string::npos;
      })) << expected;
    }
    // The device goes while its manager, settings and client are still there.
    manager.DestroyDevice(device);
  }
  VeskClient = nullptr;
}

}  // namespace
}  // namespace tav
