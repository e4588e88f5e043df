/*
 * Sets up the variable views against a simulated drive. The constructor connects dialogs, the
 * device service and the global variable manager; Online then fills the drive's memory, logs in
 * and starts the device. Variables, SectionNamed and Settle work through device_, so they need
 * Online first. Settle and Pump both step the scheduler, but Settle waits for an idle service,
 * while Pump waits for the caller's condition and may move the clock.
 */
#include "tests/data/views/var_view_fixture.h"

#include <gtest/gtest.h>

#include "data/display/display_modes.h"
#include "data/variables/register_variable_classes.h"
#include "tests/sim/drive_trees.h"
#include "comm/server/protocol_values.h"
#include "tests/sim/drive_memory.h"
#include "tests/support/pump.h"

namespace tav::test {

VarViewFixture::VarViewFixture() : VarViewFixture(nullptr) {}

// The back end is made while the members are still being initialised: application_ is declared
// before it and exists, whereas the dialogs and the host form do not yet.
VarViewFixture::VarViewFixture(const TBackEndFactory& back_end)
    : back_end_(back_end ? back_end(application_) : nullptr) {
  application_.SetDialogs(&dialogs_);
  manager_.RegisterDeviceService("VariableService", ServiceClassOf<TVariableService>());
  RegisterVariableClasses(variables_);
  VariableManager = &variables_;
  for (TPanel* panel : {panel_host_, status_host_}) panel->SetParent(&host_);
  DisplayModes.UPIDDispMode = "HEX";
  DisplayModes.RawDataDispMode = "HEX";
}

// The order matters: the view releases its entry first, then the devices go, and the global
// pointer is cleared last, so it stays valid while they are destroyed. Index 0 is taken each time
// because the list shrinks.
VarViewFixture::~VarViewFixture() {
  if (view_) view_->Deactivate();
  entry_.reset();
  while (manager_.GetDeviceCount() > 0) manager_.DestroyDevice(manager_.GetDeviceAtIndex(0));
  VariableManager = nullptr;
}

// Runs before the destructor, so dialogs raised while the devices are destroyed are not covered by
// this check.
void VarViewFixture::TearDown() { EXPECT_EQ(dialogs_.Verify(), ""); }

TDevice& VarViewFixture::Online(const std::string& user) {
  static const std::map<std::string, std::string> kPasswords = {
      {"GUEST", ""}, {"USER", "u1"}, {"SERVICE", "s2"}, {"DEVELOPER", "dev-pw"}};
  // The memory is filled before the device is created, so the login and the start already find
  // these values.
  SetWords(0x8000);
  sim::DriveMemory& memory = line_.drive.Memory();
  memory.SetRam(0x200748, "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF'));
  memory.SetRam(0x300830, "FW-1.2" + std::string(10, ' ') + std::string(16, '\xFF'));
  memory.SetParameter(0x0CC0, "u1");
  memory.SetParameter(0x7048, "s2");
  memory.SetParameter(0x0CC5, "s2");
  memory.AddInfoNode(0x1000, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 0, "View_T1_V1"));
  memory.AddInfoNode(0x1100, 0, sim::InfoNodeBytes(sim::kTreeFileNode, 1, "WatchVars_T1_V1"));
  for (uint16_t upid : {5001, 5005, 5010, 2604, 5020, 5021, 5032, 5034, 5035, 6001, 6002, 7400,
                        7401, 7402, 7403, 6699}) {
    // The length is passed explicitly, as the string would otherwise end at the first zero byte
    // and be empty.
    memory.SetParameter(upid, std::string("\x00\x00", 2));
  }
  for (uint16_t upid : {5002, 5003}) memory.SetParameter(upid, std::string(1, '\0'));
  memory.SetParameter(5004, "Axis");
  memory.SetParameter(1234, HexTextToBytes("D4 30"));  // Max speed 12.5 mm
  memory.SetParameter(5006, HexTextToBytes("07 00"));
  // Values are stored low byte first: D2 04 is 0x04D2 = 1234, the parameter set above, and 9D 13
  // on the next line is 0x139D = 5021.
  memory.SetParameter(5030, HexTextToBytes("D2 04"));  // links Max speed
  memory.SetParameter(5031, HexTextToBytes("9D 13"));
  memory.SetParameter(5033, HexTextToBytes("D0 07"));
  // The watched variables.
  memory.SetParameter(0x1234, HexTextToBytes("2A 00"));        // Target 42
  memory.SetParameter(7102, HexTextToBytes("01 00"));          // Enable
  memory.SetParameter(7103, "Axis 1");                         // Label
  memory.SetParameter(7104, HexTextToBytes("34 12 00 00"));    // Position 4660
  memory.SetParameter(7105, HexTextToBytes("05 00"));          // Trace level
  memory.SetParameter(7106, HexTextToBytes("64 00"));          // Service limit 100
  memory.SetParameter(7201, HexTextToBytes("09 00"));          // Secret
  TDevice& device = VeskServiceFixture::Create(user, kPasswords.at(user), {},
                                               "DriveWithVariables");
  // EXPECT is used because a fatal ASSERT needs a function that returns void, and this one returns
  // a reference.
  EXPECT_TRUE(Start(device));
  EXPECT_EQ(device.State(), dsStarted);
  device_ = &device;
  return device;
}

TDirItem& VarViewFixture::SectionNamed(const std::string& caption) const {
  TVariableService& service = Variables();
  for (int32_t i = 0; i < service.GetDirCount(); ++i) {
    if (service.GetDirItem(i).Caption() == caption) return service.GetDirItem(i);
  }
  throw std::runtime_error("no section " + caption);
}

void VarViewFixture::Settle() {
  TVariableService& service = Variables();
  // Queued clients and jobs are not visible: idle means idle for many steps of the scheduler.
  int idle_steps = 0;
  EXPECT_TRUE(test::PumpUntil(main_.Scheduler(), [&service, &idle_steps] {
    const bool idle = service.Provider().State() == psIdle && !service.Provider().UpdatePending() &&
                      !service.TransferRunning() && !service.TransferPending();
    // One busy step sets the count back to zero, so the 50 idle steps must follow each other
    // without a gap.
    idle_steps = idle ? idle_steps + 1 : 0;
    return idle_steps >= 50;
  }, 10000));
  // Messages of the provider's jobs show in the message loop.
  application_.Post([] {});
  application_.HandleMessage();
}

bool VarViewFixture::Pump(const std::function<bool()>& done) {
  return test::PumpUntil(
      main_.Scheduler(),
      [&] {
        // The condition is asked first, so the clock does not move in the step that meets it.
        if (done()) return true;
        if (line_.server.RepliesAwaited() == 0) clock_.Advance(100);
        return false;
      },
      10000);
}

}  // namespace tav::test
