// The motor wizard at a drive that the program opened: a login on "COM3" leads to the drive
// simulator, whose motor tree holds the values set in its memory; the definitions and the
// language texts are the program folder's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/app/program_run.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {
namespace {

std::string Word(uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string Long(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  return Word(static_cast<uint16_t>(bits & 0xFFFF)) + Word(static_cast<uint16_t>(bits >> 16));
}

class MotWizDriveTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  // The drive runs firmware 4.2, names the definition "LinA" and holds a stroke of 0.1 m, a peak
  // current of 2.5 A, the slider label "S9" and the slider direction 3.
  MotWizDriveTest() : TreeAppFormFixture({"MotWiz_T1_V1"}) {
    drive_.Memory().SetParameter(1000, "BOX1");
    drive_.Memory().SetParameter(6220, "LinA");
    drive_.Memory().SetParameter(1370, Word(4));
    drive_.Memory().SetParameter(1371, Word(2));
    drive_.Memory().SetParameter(1417, Word(1));
    drive_.Memory().SetParameter(2101, Long(100000));
    drive_.Memory().SetParameter(2102, Word(2500));
    drive_.Memory().SetParameter(2103, Word(0));
    drive_.Memory().SetParameter(2104, "S9");
    drive_.Memory().SetParameter(2110, Word(3));
  }

  // After the login, with the drive's values read as the window's lists read them, check runs
  // with the program's motor wizard and the drive.
  void WithWizard(const std::function<void(TMotWizManager&, TDevice&)>& check) {
    LoginThen("service", "s2", [check](TTreeAppForm& window) {
      Settle(window);
      TDevice& device = *window.CurrentDevice();
      ReadTree(dynamic_cast<TParameterService&>(device.GetService("ParameterService")));
      ASSERT_NE(MotWizManager, nullptr);
      check(*MotWizManager, device);
    });
  }
  static void ReadTree(TParameterService& service) {
    TServiceClient client;
    bool started = false;
    bool done = false;
    client.OnRequest = [&](TServiceClient& served) {
      if (std::exchange(started, true)) return;
      service.PrepareUpdate(served);
      service.IterateAll([&](TParameter& node, bool&) { service.ParameterUpdate(node, served); });
      service.ExecuteUpdate(served);
    };
    client.OnNotify = [&](TDeviceService*, TServiceClient& served) {
      done = true;
      served.Release();
    };
    client.Connect(service.Provider());
    client.Request();
    RunUntil([&done] { return done; });
  }
  static std::string Motors(const std::string& name) {
    return ProgramPath(test::TProgramRun::ProgramFolder() + "Motors/" + name);
  }
  template <class T>
  static T& Par(TMotWizManager& manager, const std::string& name) {
    return dynamic_cast<T&>(*manager.GetParameter(name));
  }
};

TEST_F(MotWizDriveTest, TheDrivesDefinitionStartsFromTheDrivesValues) {
  WithWizard([](TMotWizManager& manager, TDevice& device) {
    manager.KeepActualValues = true;
    ASSERT_TRUE(manager.LoadADF(device, false));
    EXPECT_EQ(manager.AdfName, "LinA");
    EXPECT_EQ(manager.GetPageCount(), 3);
    EXPECT_EQ(manager.GetPage(2).GetCaption(), "Homing Settings (Part 2)");
    auto& stroke = Par<TWizParDouble>(manager, "StrokeLength");
    EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.1);
    EXPECT_DOUBLE_EQ(stroke.Value, 0.15);
    auto& current = Par<TWizParDouble>(manager, "PeakCurrent");
    EXPECT_DOUBLE_EQ(current.DefValue, 3.0);  // the drive's default, in amperes
    EXPECT_DOUBLE_EQ(current.ActualValue, 2.5);
    EXPECT_DOUBLE_EQ(current.Value, 2.5);
    auto& label = Par<TWizParString>(manager, "SliderLabel");
    EXPECT_EQ(label.ActualValue, "S9");
    EXPECT_EQ(label.Value, "S1");
    auto& direction = Par<TWizParEnum>(manager, "SliderDirection");
    EXPECT_EQ(direction.Value, 3);
    EXPECT_TRUE(direction.IsEntryHidden(0));
    EXPECT_TRUE(direction.IsEntryHidden(2));
    EXPECT_EQ(direction.GetEntryCaption(3), "Negative");  // the drive's name of its choice
    EXPECT_EQ(direction.IndexOfCaption("TAVForward"), 1);
    EXPECT_EQ(direction.IndexOfCaption("Forward"), -1);
    EXPECT_EQ(direction.IndexOfCaption("Two"), -1);
    EXPECT_EQ(dynamic_cast<TWizValString&>(*manager.GetValue("ActuatorName")).ShownText(),
              "TAVLinA");
    EXPECT_EQ(Par<TWizParString>(manager, "ADF_Name").ActualValue, "LinA");
    EXPECT_TRUE(manager.CanFinish());
  });
}

TEST_F(MotWizDriveTest, APickedDefinitionNamesTheFirmwareItNeedsAndTheDrivesOwn) {
  WithWizard([this](TMotWizManager& manager, TDevice& device) {
    run_.dialogs.ExpectFileDialog(Motors("Linear/LinA.adf"));
    run_.dialogs.ExpectMessage("needs the firmware version 4.3 or newer. The controller runs 4.2",
                               mrOk);
    EXPECT_FALSE(manager.LoadADF(device, true));
  });
}

TEST_F(MotWizDriveTest, ANameNotFoundIsShownAndTheUserMayPickAFile) {
  drive_.Memory().SetParameter(6220, "Nowhere");
  WithWizard([this](TMotWizManager& manager, TDevice& device) {
    run_.dialogs.ExpectMessage("The actuator definition file Nowhere.adf was not found.", mrYes);
    run_.dialogs.ExpectFileDialog(Motors("OneKey.adf"));
    manager.KeepActualValues = true;
    ASSERT_TRUE(manager.LoadADF(device, false));
    EXPECT_EQ(manager.AdfName, "OneKey");
    EXPECT_FALSE(manager.KeepActualValues);  // a picked file is a new actuator's
  });
}

// The drive runs the device tree window's test tree, which has no parameter 6220.
class MotWizOtherDriveTest : public testing::Test, public test::TreeAppFormFixture {};

TEST_F(MotWizOtherDriveTest, ADriveWithoutTheDefinitionsNameCannotStartTheWizard) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectMessage(
        "Missing or incompatible software! The motor wizard cannot be started!", mrOk);
    EXPECT_FALSE(MotWizManager->LoadADF(*window.CurrentDevice(), false));
  });
}

}  // namespace
}  // namespace tav
