// The control panel service of a device without the services it needs: it names the first one
// it misses and ends in error, so that the device's start does not wait for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "comm/client/vesk_client.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "drive/control_panel/control_panel_service.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/program_registry.h"
#include "tests/support/debug_capture.h"
#include "tests/support/messaging.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// The settings of an online device "Drive" with the control panel service alone.
void AddControlPanelProfile(TProgramRegistry& settings) {
  // The tree is built from the inside out: the entry goes into the Services list, the list into
  // the profile "Drive", and that under Devices, Profiles. The service's own settings lie beside
  // Devices, at the root.
  const TRef<TSLDictionary> entry = MakeRef<TSLDictionary>();
  entry->SetString("Name", "ControlPanelService");
  // This value matches the key under which the service's settings are added to the root below;
  // change both together.
  entry->SetString("Profile", "ControlPanel");
  const TRef<TSLArray> services = MakeRef<TSLArray>();
  services->Add(entry.Get());
  const TRef<TSLDictionary> service = MakeRef<TSLDictionary>();
  service->SetString("Name", "ControlPanelService");
  service->SetString("Caption", "Control Panel");
  settings.Root().AddObject("ControlPanel", service.Get());
  const TRef<TSLDictionary> profile = MakeRef<TSLDictionary>();
  profile->SetString("DeviceType", "Online");
  profile->AddObject("Services", services.Get());
  const TRef<TSLDictionary> profiles = MakeRef<TSLDictionary>();
  profiles->AddObject("Drive", profile.Get());
  const TRef<TSLDictionary> devices = MakeRef<TSLDictionary>();
  devices->AddObject("Profiles", profiles.Get());
  settings.Root().AddObject("Devices", devices.Get());
}

TEST(ControlPanelStartTest, TheFirstServiceMissingIsNamedAndTheStartEndsInError) {
  test::MessagingCreated messaging;
  test::ScopedMainScheduler main;
  test::DebugCapture debug;
  TVeskClient client;
  // The global points at a local of this test, so it is set before a device exists and cleared
  // after the inner block has destroyed the manager.
  VeskClient = &client;
  {
    TProgramRegistry settings;
    AddControlPanelProfile(settings);
    TDeviceManager manager(settings);
    // The name has to match the one in the profile's Services list, and the class is registered
    // before CreateServices runs.
    manager.RegisterDeviceService("ControlPanelService", ServiceClassOf<TControlPanelService>());
    TDevice& device = manager.CreateDevice("BOX1", "Drive");
    device.CreateServices();
    bool started = false;
    // The callback sets a local by reference, so the flag is declared outside the lambda and
    // outlives the steps below.
    device.StartupServices([&started](TDevice&) { started = true; });
    // The start advances as the scheduler is stepped; the limit of 1000 turns a start that never
    // ends into a failed expectation instead of a hang.
    for (int step = 0; step < 1000 && !started; ++step) main.Scheduler().RunStep();
    // The callback has to come even though the service failed, which the status checked next
    // shows.
    EXPECT_TRUE(started);
    EXPECT_EQ(device.GetService("ControlPanelService").GetServiceStatus(), ssError);
    const std::vector<std::string> lines = debug.Lines();
    // A search within each line lets the message stand among other text and other debug lines.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
      return line.find("couldn't start Control Panel service: module service does not exist") !=
             std::string::npos;
    }));
    manager.DestroyDevice(device);
  }
  VeskClient = nullptr;
}

}  // namespace
}  // namespace tav
