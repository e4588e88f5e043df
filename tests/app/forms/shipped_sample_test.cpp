#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "tests/app/forms/main_form_login_fixture.h"

namespace tav {
namespace {

// The sample configuration that the program folder ships, to try a login without a drive.
class ShippedSampleTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  ShippedSampleTest() : MainFormLoginFixture(test::TProgramRun::ShippedProgramFolder()) {}
};

TEST_F(ShippedSampleTest, OpensOfflineWithItsTreeAndEveryValueImported) {
  // As the README starts it: from the folder above the program's, by a relative path.
  std::filesystem::current_path(test::TProgramRun::ShippedProgramFolder() + "..");
  const std::string sample = "program/Samples/Sample.tvk";
  ExpectDialog([](TDeviceLoginDialog& dialog) { dialog.UserEdt->UserEditText("GUEST"); });
  ExpectLoginWindow();
  ExpectImport("The configuration was imported");  // no warning: the file fits its tree
  std::vector<int64_t> values;
  before_close_ = [&values] {
    const TDevice& device = MainForm->System().DeviceManager().GetDeviceAtIndex(0);
    auto& parameters = dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
    for (const int32_t upid : {1234, 1235, 1240, 1241, 1300, 1400, 1401}) {
      values.push_back(parameters.GetParameter(upid)->GetRawValue());
    }
  };
  const test::TLoginOutcome outcome = Login(0, {"-NoAuto", "-TVK:" + sample});
  EXPECT_EQ(outcome.devices, std::vector<std::string>{"Sample drive offline"});
  EXPECT_EQ(values, (std::vector<int64_t>{40000, 250, -200000, 200000, 1, 150, 20}));
}

}  // namespace
}  // namespace tav
