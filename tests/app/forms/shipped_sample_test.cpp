#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "comm/ports/rs_driver.h"
#include "comm/server/vesk_server.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/manual_timer_clock.h"

namespace tav {
namespace {

// The sample configuration that the program folder ships, to try a login without a drive.
class ShippedSampleTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  ShippedSampleTest() : MainFormLoginFixture(test::TProgramRun::ShippedProgramFolder()) {}

  // Once logged in, the values of the parameters, as the parameter list shows them; those of the
  // sample drive at every depth of its three trees unless given.
  void KeepValuesAtClose(const std::vector<int32_t>& upids = {1000, 2010, 2100, 6281, 6315, 6321,
                                                              6411, 12305, 12322}) {
    before_close_ = [this, upids] {
      const TDevice& device = MainForm->System().DeviceManager().GetDeviceAtIndex(0);
      auto& parameters = dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
      for (const int32_t upid : upids) {
        const TParameter& parameter = *parameters.GetParameter(upid);
        const TParameterValueText text =
            parameter.GetValueText(UnitManager->UnitSystem(), parameter.GetDisplayMode());
        values_.push_back(text.Value + " " + text.Unit);
      }
    };
  }

  std::vector<std::string> values_;
};

TEST_F(ShippedSampleTest, OpensOfflineWithItsTreeAndEveryValueImported) {
  // As the README starts it: from the folder above the program's, by a relative path.
  std::filesystem::current_path(test::TProgramRun::ShippedProgramFolder() + "..");
  const std::string sample = "program/Samples/Sample.tvk";
  ExpectDialog([](TDeviceLoginDialog& dialog) { dialog.UserEdt->UserEditText("GUEST"); });
  ExpectLoginWindow();
  ExpectImport("The configuration was imported");  // no warning: the file fits its tree
  KeepValuesAtClose();
  const test::TLoginOutcome outcome = Login(0, {"-NoAuto", "-TVK:" + sample});
  EXPECT_EQ(outcome.devices, std::vector<std::string>{"Sample drive offline"});
  EXPECT_EQ(values_, (std::vector<std::string>{"Sample drive ", "4 ", "48 V", "1500 g", "320 ",
                                               "0.12 A", "-45 mm", "30 mm", "5 mm"}));
}

// The Zeb edition's sample: its values at each depth of the nested tree differ from the
// tree's defaults, so each shows that the import reached it.
TEST_F(ShippedSampleTest, TheEditionSampleOpensOfflineWithEveryValueImported) {
  std::filesystem::current_path(test::TProgramRun::ShippedProgramFolder() + "..");
  ExpectDialog([](TDeviceLoginDialog& dialog) { dialog.UserEdt->UserEditText("GUEST"); });
  ExpectLoginWindow();
  ExpectImport("The configuration was imported");  // no warning: the file fits its trees
  // Axis, Axis\Inputs, Motion, Motion\Motor, Sequencer.
  KeepValuesAtClose({1000, 8449, 8961, 6240, 9281, 4513, 4619, 9985});
  const test::TLoginOutcome outcome =
      Login(0, {"-NoAuto", "-TVK:program/Samples/ZebSample.tvk"});
  ASSERT_EQ(outcome.devices.size(), 1u);
  EXPECT_EQ(values_, (std::vector<std::string>{"Sample axis ", "False ", "20 ms", "2.5 kg",
                                               "90 mm", "18.5 N/A", "25 degC", "200 "}));
}

struct Level {
  std::string id;
  std::string password;
};

void PrintTo(const Level& level, std::ostream* out) { *out << level.id; }

// The drive that drive_sim serves, on "COM1" as ./dev.sh run --sim maps it: a per-user view
// settings file that holds only that mapping. The timer clock stands still, so that no answer
// comes too late however slow the machine.
class SimulatedDriveLoginTest : public ShippedSampleTest,
                                public testing::WithParamInterface<Level> {
 protected:
  SimulatedDriveLoginTest() {
    std::filesystem::create_directories(run_.data_home.Path("Tavrio/Revuzaviz - 1.0"));
    run_.data_home.WriteFile("Tavrio/Revuzaviz - 1.0/ViewConfig.ini",
                             "[D /SerialPorts [D /COM1 '" + line_.DevicePath() + "' ] ]");
  }

  test::ManualTimerClock clock_;
  sim::DriveModel drive_;
  sim::SampleDrive sample_{drive_, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                           [this] { return clock_.Now(); }};
  sim::PtyTransport line_{drive_};
};

TEST_P(SimulatedDriveLoginTest, TheLoginDialogReachesItOnCOM1) {
  ExpectDialog([](TDeviceLoginDialog& dialog) {
    dialog.RS232Radio->UserClick();
    dialog.CbRSPort->UserSelect(0);  // "COM1"
    dialog.UserEdt->UserEditText(GetParam().id);
    dialog.PasswordEdt->UserEditText(GetParam().password);
  });
  ExpectLoginWindow();
  KeepValuesAtClose();
  const test::TLoginOutcome outcome = Login(1, {"-NoAuto"}, [] {
    auto& driver =
        dynamic_cast<TRsDriver&>(*MainForm->System().VeskServer().GetPortDriver("COM1"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
  });
  EXPECT_EQ(outcome.devices, std::vector<std::string>{std::string(sim::SimulatedDrive::kName) +
                                                      " on COM1 (" + GetParam().id + ")"});
  // The drive holds the trees' defaults.
  EXPECT_EQ(values_, (std::vector<std::string>{"Simulated drive ", "2 ", "48 V", "500 g", "300 ",
                                               "0.089 A", "-60 mm", "25 mm", "1 mm"}));
}

INSTANTIATE_TEST_SUITE_P(EveryLevelOfTheDrive, SimulatedDriveLoginTest,
                         testing::Values(Level{"GUEST", ""},
                                         Level{"USER", sim::SimulatedDrive::kUserPassword},
                                         Level{"SERVICE", sim::SimulatedDrive::kServicePassword}));

}  // namespace
}  // namespace tav
