#include "tools/motor_wizard/mot_wiz_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "script/paths/program_path.h"
#include "script/storage/storage_startup.h"
#include "tests/data/parameters/parameter_world.h"
#include "tests/script/script_text_support.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

const std::string kProgram = std::string(test::kTestDataFolder) + "/program/";

test::ParameterWorld& World() {
  static auto& world = *new test::ParameterWorld(
      [](const std::string& text) { return test::DecodeText(text); });
  return world;
}

TRef<TSLObject> MotorTree() {
  std::ifstream file(kProgram + "Firmware/motor/MotWiz_T1_V1.IN2", std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return test::DecodeText(text.str());
}

// An offline drive of the motor tree, every value at its default but those the test sets, and a
// manager with the six classes; dialogs are scripted.
class MotWizManagerTest : public testing::Test {
 protected:
  MotWizManagerTest() : device_(World().OpenDrive("SERVICE")) {
    static bool storage = (CreateStorageManager(ProgramPath(kProgram)), true);
    (void)storage;
    application_.SetDialogs(&dialogs_);
    service_.LoadModule("MotWiz_T1_V1", As<TSLDictionary>(tree_.Get()));
    service_.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
    manager_.RegisterValueClass("DOUBLE", WizardValueClass<TWizValDouble>());
    manager_.RegisterValueClass("STRING", WizardValueClass<TWizValString>());
    manager_.RegisterParameterClass("DOUBLE", WizardParameterClass<TWizParDouble>());
    manager_.RegisterParameterClass("STRING", WizardParameterClass<TWizParString>());
    manager_.RegisterParameterClass("ENUM", WizardParameterClass<TWizParEnum>());
    manager_.RegisterParameterClass("BOOLEAN", WizardParameterClass<TWizParBoolean>());
    for (const char* name : {"CalculateFFValues", "CalculateMotorProperty",
                             "CalculateStrokeRange"}) {
      manager_.Procedures.Find(name)->Procedure = [this, name](TMotWizManager&) {
        calls_.push_back(name);
      };
    }
  }
  ~MotWizManagerTest() override {
    EXPECT_EQ(dialogs_.Verify(), "");
    World().CloseDrive(device_);
  }
  void Set(int32_t upid, const std::string& text) {
    TParameter& node = *service_.GetParameter(upid);
    node.SetValueText(text, usSI, "SCALED");
    node.ApplyValue();
  }
  std::string Motors(const std::string& name) { return ProgramPath(kProgram + "Motors/" + name); }
  template <class T>
  T& Par(const std::string& name) { return dynamic_cast<T&>(*manager_.GetParameter(name)); }
  std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    for (int32_t i = 0; i < manager_.GetPageCount(); ++i) {
      pages.push_back(manager_.GetPage(i).TabSheet);
    }
    return pages;
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TDevice& device_;
  TParameterService& service_ = test::ParameterWorld::Parameters(device_);
  TRef<TSLObject> tree_ = MotorTree();
  TMotWizManager manager_{ProgramPath(kProgram)};
  std::vector<std::string> calls_;
};

TEST_F(MotWizManagerTest, FindsTheDrivesDefinitionWithoutFirmwareTest) {
  Set(6220, "LinA");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  EXPECT_EQ(manager_.AdfName, "LinA");
  EXPECT_EQ(Pages(), (std::vector<std::string>{"ActuatorSettings", "MotorCooling",
                                               "HomingSettings2"}));
  EXPECT_FALSE(manager_.ParameterExists("ZebOnly"));
  EXPECT_TRUE(manager_.CanFinish());
}

TEST_F(MotWizManagerTest, PickedDefinitionTestsTheFirmware) {
  dialogs_.ExpectFileDialog(Motors("Linear/LinA.adf"));
  dialogs_.ExpectMessage("ADF_not_compatible_with_MC", mrOk);
  EXPECT_FALSE(manager_.LoadADF(device_, true));
  Set(1370, "5");
  Set(1371, "0");
  manager_.KeepActualValues = true;
  dialogs_.ExpectFileDialog(Motors("Linear/LinA.adf"));
  EXPECT_TRUE(manager_.LoadADF(device_, true));
  EXPECT_FALSE(manager_.KeepActualValues);
  EXPECT_FALSE(manager_.CanFinish());
  manager_.NextPage();
  manager_.NextPage();
  EXPECT_FALSE(manager_.CanGoNext());
  EXPECT_TRUE(manager_.CanFinish());
}

TEST_F(MotWizManagerTest, OldDefinitionIsRefusedAndTheLoadedOneKept) {
  Set(6220, "LinA");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  dialogs_.ExpectFileDialog(Motors("Old.adf"));
  dialogs_.ExpectMessage("ADF_not_compatible_with_PC", mrOk);
  EXPECT_FALSE(manager_.LoadADF(device_, true));
  EXPECT_EQ(manager_.GetPageCount(), 3);
  EXPECT_TRUE(manager_.ParameterExists("StrokeLength"));
  dialogs_.ExpectFileDialog(Motors("OneKey.adf"));
  EXPECT_TRUE(manager_.LoadADF(device_, true));
  EXPECT_FALSE(manager_.ParameterExists("StrokeLength"));
}

TEST_F(MotWizManagerTest, NamesThatAreNoFileGoTheNotFoundRoad) {
  for (const char* name : {"Nowhere", "..\\Linear\\LinA", "Lin*", "LinA\t"}) {
    Set(6220, name);
    dialogs_.ExpectMessage("ADF_not_Found", mrNo);
    EXPECT_FALSE(manager_.LoadADF(device_, false)) << name;
  }
  Set(6220, "");
  dialogs_.ExpectFileDialog("");
  EXPECT_FALSE(manager_.LoadADF(device_, false));
}

TEST_F(MotWizManagerTest, DriveKindEightAddsItsParametersAndPages) {
  Set(6220, "LinA");
  Set(1417, "8");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  EXPECT_TRUE(manager_.ParameterExists("ZebOnly"));
  EXPECT_EQ(Pages(), (std::vector<std::string>{"ActuatorSettings", "MotorCooling",
                                               "HomingSettings2", "MotorCooling"}));
}

TEST_F(MotWizManagerTest, StartValuesOfAnExistingDefinition) {
  Set(6220, "LinA");
  Set(2101, "0.1");
  Set(2103, "False");
  Set(2110, "3");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  auto& stroke = Par<TWizParDouble>("StrokeLength");
  EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.1);
  EXPECT_DOUBLE_EQ(stroke.Value, 0.15);
  EXPECT_DOUBLE_EQ(Par<TWizParDouble>("PeakCurrent").Value, 3.0);
  EXPECT_FALSE(Par<TWizParBoolean>("BrakeFitted").Value);
  EXPECT_EQ(Par<TWizParString>("ADF_Name").Value, "LinA");
  auto& missing = Par<TWizParDouble>("Missing");
  EXPECT_FALSE(missing.InTree);
  EXPECT_DOUBLE_EQ(missing.Value, 0.0);
}

TEST_F(MotWizManagerTest, RadioEnumerationHidesWhatTheDriveLacks) {
  Set(6220, "LinA");
  Set(2110, "3");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  auto& direction = Par<TWizParEnum>("SliderDirection");
  EXPECT_TRUE(direction.IsEntryHidden(0));
  EXPECT_FALSE(direction.IsEntryHidden(1));
  EXPECT_TRUE(direction.IsEntryHidden(2));
  EXPECT_EQ(direction.GetEntryCaption(3), "Negative");
  EXPECT_EQ(direction.IndexOfCaption("Negative"), 3);
  EXPECT_EQ(direction.IndexOfCaption("Two"), -1);
}

TEST_F(MotWizManagerTest, SelectionPropagatesInOrder) {
  Set(6220, "LinA");
  Set(2110, "3");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  calls_.clear();
  manager_.KeepActualValues = true;
  auto& direction = Par<TWizParEnum>("SliderDirection");
  direction.Value = 1;
  manager_.ParameterChanged("SliderDirection");
  EXPECT_EQ(calls_, (std::vector<std::string>{"CalculateStrokeRange", "CalculateMotorProperty"}));
  EXPECT_DOUBLE_EQ(dynamic_cast<TWizValDouble&>(*manager_.GetValue("MotorMass")).Value, 2.0);
  auto& stroke = Par<TWizParDouble>("StrokeLength");
  EXPECT_DOUBLE_EQ(stroke.Value, 0.2);
  EXPECT_DOUBLE_EQ(stroke.DefValue, 0.2);
  EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.12);
  EXPECT_EQ(Par<TWizParString>("SliderLabel").Value, "Two");  // 2.5 rounds to 2
  calls_.clear();
  manager_.ValueChanged("MotorMass");
  EXPECT_EQ(calls_, (std::vector<std::string>{"CalculateFFValues"}));
}

}  // namespace
}  // namespace tav
