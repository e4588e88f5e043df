/*
 * Loads motor definitions into a TMotWizManager for an offline drive and checks the parameters,
 * values and pages that result. A load takes one of two ways: LoadADF with false follows the name
 * held in drive parameter 6220, with true it asks for a file through the open dialog. Each test
 * writes the drive's values first, as the load reads them, and queues the dialogs it expects
 * before the call that raises them. The fixture swaps three calculation procedures for recorders,
 * so that tests can compare which ones ran and in what order.
 */
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/register_wizard_classes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "runtime/exception.h"
#include "script/paths/program_path.h"
#include "tests/support/debug_capture.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/motor_wizard/mot_wiz_world.h"
#include "tools/motor_wizard/mot_wiz_edition.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

// Scripted dialogs that note how the last file dialog was set up.
class RecordingDialogs : public TScriptedDialogs {
 public:
  // Notes the setup before the scripted answer is given. The three parts are joined by single
  // spaces, so a test can compare them as one text, and each call replaces the note of the one
  // before.
  bool FileDialog(TFileDialog& dialog) override {
    file_dialog = dialog.Filter + " " + dialog.InitialDir + " " + dialog.DefaultExt;
    return TScriptedDialogs::FileDialog(dialog);
  }
  std::string file_dialog;
};

// The edition's configurator, which supports no definition.
class RefusingEdition : public TMotWizEdition {
 public:
  bool AdfSupportsZebConfigurator(const TSLDictionary&) const override { return false; }
  // Throws, so a manager that asks for a provider although support was refused shows up as an
  // exception.
  TServiceProvider& ConfiguratorProvider(TDeviceService&) const override {
    throw Exception("no configurator");
  }
  void SaveTable(TDeviceService&, TServiceClient&) const override {}
  std::string TableSaveFailure(const TDeviceService&) const override { return ""; }
};

// An offline drive of the motor tree, every value at its default but those the test sets, and a
// manager with the six classes; dialogs are scripted.
class MotWizManagerTest : public testing::Test {
 protected:
  MotWizManagerTest() : device_(test::MotWizWorld().OpenDrive("SERVICE")) {
    application_.SetDialogs(&dialogs_);
    // The module has to be loaded before the defaults are set, because IterateAll can reach only
    // nodes that are already there.
    service_.LoadModule("MotWiz_T1_V1", As<TSLDictionary>(tree_.Get()));
    service_.IterateAll([](TParameter& node, bool&) { node.SetDefault(usSI); });
    RegisterWizardClasses(manager_);
    // Runs after the registration, since the result of Find is used without a null check. Each
    // recorder notes its own name and calculates nothing, so values seen in the tests come from
    // the definition or the drive.
    for (const char* name : {"CalculateFFValues", "CalculateMotorProperty",
                             "CalculateStrokeRange"}) {
      manager_.Procedures.Find(name)->Procedure = [this, name](TMotWizManager&) {
        calls_.push_back(name);
      };
    }
  }
  // Verify's report must be empty at the end of each test, so the dialogs are checked even where a
  // test body says nothing of them.
  ~MotWizManagerTest() override {
    EXPECT_EQ(dialogs_.Verify(), "");
    test::MotWizWorld().CloseDrive(device_);
  }
  // The text is given in SI units and takes effect with ApplyValue. The parameter must exist in
  // the tree, as the pointer is used unchecked.
  void Set(int32_t upid, const std::string& text) {
    TParameter& node = *service_.GetParameter(upid);
    node.SetValueText(text, usSI, "SCALED");
    node.ApplyValue();
  }
  std::string Motors(const std::string& name) {
    return ProgramPath(test::MotWizProgramFolder() + "Motors/" + name);
  }
  // The next open dialog picks a definition of that text, as the user would; its name.
  std::string Pick(const std::string& text) {
    // The file name is the same at each call, so a second Pick overwrites the first definition.
    // Load one before picking the next.
    folder_.WriteFile("Picked.adf", text);
    dialogs_.ExpectFileDialog(ProgramPath(folder_.Path("Picked.adf")));
    return ProgramPath(folder_.Path("Picked.adf"));
  }
  // The name must be declared by the loaded definition. A parameter of another class than T throws
  // std::bad_cast.
  template <class T>
  T& Par(const std::string& name) { return dynamic_cast<T&>(*manager_.GetParameter(name)); }
  // Gives the tab sheets in page order and keeps duplicates, as two pages may share one sheet.
  std::vector<std::string> Pages() {
    std::vector<std::string> pages;
    for (int32_t i = 0; i < manager_.GetPageCount(); ++i) {
      pages.push_back(manager_.GetPage(i).TabSheet);
    }
    return pages;
  }

  TApplication application_;
  RecordingDialogs dialogs_;
  TDevice& device_;
  // Needs device_ to be bound already, so it must stay declared after it.
  TParameterService& service_ = test::ParameterWorld::Parameters(device_);
  TRef<TSLObject> tree_ = test::MotWizTree();
  TMotWizManager manager_{ProgramPath(test::MotWizProgramFolder())};
  std::vector<std::string> calls_;
  test::TTempFolder folder_;
};

TEST_F(MotWizManagerTest, FindsTheDrivesDefinitionWithoutFirmwareTest) {
  Set(6220, "LinA");
  // A leftover pointer is planted here so that the null check below proves that loading clears it.
  manager_.ZebConfiguratorService = &device_.GetService("UnitService");  // of a drive before
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  EXPECT_EQ(manager_.ZebConfiguratorService, nullptr);  // this drive has none
  EXPECT_EQ(manager_.ParameterService, &service_);
  EXPECT_EQ(manager_.Device, &device_);
  EXPECT_EQ(manager_.AdfName, "LinA");
  EXPECT_EQ(Pages(), (std::vector<std::string>{"ActuatorSettings", "MotorCooling",
                                               "HomingSettings2"}));
  EXPECT_FALSE(manager_.ParameterExists("ZebOnly"));
  EXPECT_TRUE(manager_.CanFinish());
}

TEST_F(MotWizManagerTest, PickedDefinitionTestsTheFirmware) {
  dialogs_.ExpectFileDialog(Motors("Linear/LinA.adf"));
  dialogs_.ExpectMessage("ADF_not_compatible_with_MC", mrOk);
  // With 1370 and 1371 still at their defaults the picked file is refused, although the test above
  // loads LinA by name with the same defaults.
  EXPECT_FALSE(manager_.LoadADF(device_, true));
  Set(1370, "5");
  Set(1371, "0");
  Set(2101, "0.1");
  Set(2102, "2.5");
  // Set to true only to show that a successful load puts it back to false.
  manager_.KeepActualValues = true;
  dialogs_.ExpectFileDialog(Motors("Linear/LinA.adf"));
  EXPECT_TRUE(manager_.LoadADF(device_, true));
  EXPECT_FALSE(manager_.KeepActualValues);
  // The drive holds 0.1, but picking a file puts the definition's 0.15 into both the value and the
  // actual value.
  auto& stroke = Par<TWizParDouble>("StrokeLength");  // the definition's value
  EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.15);
  EXPECT_DOUBLE_EQ(stroke.Value, 0.15);
  auto& current = Par<TWizParDouble>("PeakCurrent");  // read-only: the drive's
  EXPECT_DOUBLE_EQ(current.DefValue, 3.0);
  EXPECT_DOUBLE_EQ(current.ActualValue, 2.5);
  EXPECT_DOUBLE_EQ(current.Value, 2.5);
  // A picked definition can be finished only on its last page: of three pages the first does not
  // allow it, and two steps on it does. When loaded by the drive's name, finishing is possible at
  // once.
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
  // The refused file must leave the three pages and the parameters of LinA in place. The OneKey
  // load that follows succeeds and replaces them, so StrokeLength is gone.
  EXPECT_EQ(manager_.GetPageCount(), 3);
  EXPECT_TRUE(manager_.ParameterExists("StrokeLength"));
  dialogs_.ExpectFileDialog(Motors("OneKey.adf"));
  EXPECT_TRUE(manager_.LoadADF(device_, true));
  EXPECT_FALSE(manager_.ParameterExists("StrokeLength"));
}

TEST_F(MotWizManagerTest, OtherFilesAreNotCompatible) {
  // Each text breaks one condition: no type, no version, a real 11.0 instead of the integer 11,
  // another type, an array instead of a dictionary, and a bare number. All end in the same
  // message.
  for (const char* text : {"[D /Version 11]", "[D /Type 'Actuator Definition File']",
                           "[D /Type 'Actuator Definition File' /Version 11.0]",
                           "[D /Type 'Motor Definition File' /Version 11]", "[A 1 2]", "11"}) {
    Pick(text);
    dialogs_.ExpectMessage("ADF_not_compatible_with_PC", mrOk);
    EXPECT_FALSE(manager_.LoadADF(device_, true)) << text;
  }
}

TEST_F(MotWizManagerTest, NamesThatAreNoFileGoTheNotFoundRoad) {
  // A name with a path, a wildcard or a control character is treated like a missing file. LinA.adf
  // does exist in the Linear folder, yet the name that leads there by a path is not followed.
  for (const char* name : {"Nowhere", "..\\Linear\\LinA", "Lin*", "LinA\t"}) {
    Set(6220, name);
    dialogs_.ExpectMessage("ADF_not_Found", mrNo);
    EXPECT_FALSE(manager_.LoadADF(device_, false)) << name;
  }
  Set(6220, "");
  // An empty name goes straight to the open dialog, so no warning is scripted here.
  dialogs_.ExpectFileDialog("");
  EXPECT_FALSE(manager_.LoadADF(device_, false));
}

TEST_F(MotWizManagerTest, DriveKindEightAddsItsParametersAndPages) {
  Set(6220, "LinA");
  Set(1417, "8");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  EXPECT_TRUE(manager_.ParameterExists("ZebOnly"));
  // The added page uses the MotorCooling sheet a second time, so a sheet's name does not identify
  // a page.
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
  // Loaded by name, the actual value is the drive's 0.1 while the proposed value is the
  // definition's 0.15. A picked file would give 0.15 for both.
  EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.1);
  EXPECT_DOUBLE_EQ(stroke.Value, 0.15);
  EXPECT_DOUBLE_EQ(Par<TWizParDouble>("PeakCurrent").Value, 3.0);
  EXPECT_FALSE(Par<TWizParBoolean>("BrakeFitted").Value);
  EXPECT_EQ(Par<TWizParString>("ADF_Name").Value, "LinA");
  // A parameter without a node in the drive's tree does not fail the load. It stays declared, is
  // marked by InTree and starts at zero.
  auto& missing = Par<TWizParDouble>("Missing");
  EXPECT_FALSE(missing.InTree);
  EXPECT_DOUBLE_EQ(missing.Value, 0.0);
}

TEST_F(MotWizManagerTest, RadioEnumerationHidesWhatTheDriveLacks) {
  Set(6220, "LinA");
  Set(2110, "3");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  auto& direction = Par<TWizParEnum>("SliderDirection");
  // Hidden entries keep their index, so entry 3 is still entry 3 although 0 and 2 are hidden.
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
  // Loading has already run procedures, so the record is emptied to leave only those of the
  // selection.
  calls_.clear();
  manager_.KeepActualValues = true;
  auto& direction = Par<TWizParEnum>("SliderDirection");
  direction.Value = 1;
  // Value is a plain field, so setting it triggers nothing. This call applies the selected entry:
  // it sets MotorMass to 2.0 and StrokeLength to 0.2, and runs the two procedures.
  manager_.ParameterChanged("SliderDirection");
  EXPECT_EQ(calls_, (std::vector<std::string>{"CalculateStrokeRange", "CalculateMotorProperty"}));
  EXPECT_DOUBLE_EQ(dynamic_cast<TWizValDouble&>(*manager_.GetValue("MotorMass")).Value, 2.0);
  auto& stroke = Par<TWizParDouble>("StrokeLength");
  EXPECT_DOUBLE_EQ(stroke.Value, 0.2);
  EXPECT_DOUBLE_EQ(stroke.DefValue, 0.2);
  // KeepActualValues is on, so only the value and the default move to 0.2 and the actual value
  // stays at 0.12.
  EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.12);
  EXPECT_EQ(Par<TWizParString>("SliderLabel").Value, "Two");  // 2.5 rounds to 2
  calls_.clear();
  manager_.ValueChanged("MotorMass");
  EXPECT_EQ(calls_, (std::vector<std::string>{"CalculateFFValues"}));
  manager_.KeepActualValues = false;
  // The 0.3 is a disturbance. Announcing the same selection again without KeepActualValues must
  // bring the entry's 0.2 into the actual value.
  stroke.Value = 0.3;
  manager_.ParameterChanged("SliderDirection");
  EXPECT_DOUBLE_EQ(stroke.ActualValue, 0.2);
}

TEST_F(MotWizManagerTest, ADriveValueWithoutEntryRunsNoProcedures) {
  Set(6220, "LinA");
  // Drive value 3 matches an entry and runs both procedures. Value 5 matches none, which leaves
  // only CalculateStrokeRange, so that one does not hang on the match. The record is emptied
  // before each load.
  for (const auto& [direction, calls] :
       {std::pair{"3", std::vector<std::string>{"CalculateMotorProperty", "CalculateStrokeRange"}},
        std::pair{"5", std::vector<std::string>{"CalculateStrokeRange"}}}) {
    Set(2110, direction);
    calls_.clear();
    ASSERT_TRUE(manager_.LoadADF(device_, false));
    EXPECT_EQ(calls_, calls) << direction;
  }
}

TEST_F(MotWizManagerTest, EnumerationCaptionsCarryTheCompanyPrefix) {
  Set(6220, "LinA");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  auto& direction = Par<TWizParEnum>("SliderDirection");
  EXPECT_EQ(direction.GetEntryPrefix(1), CompanyPrefix());
  // The search takes the caption with its prefix. A caption or value that is not found gives -1,
  // so callers must check the index before using it.
  EXPECT_EQ(direction.IndexOfCaption(CompanyPrefix() + "Forward"), 1);
  EXPECT_EQ(direction.GetEntryCaption(4), "");
  EXPECT_EQ(direction.IndexOfValue(2), 2);
  EXPECT_EQ(direction.IndexOfValue(7), -1);
}

TEST_F(MotWizManagerTest, TheNotFoundWarningLeadsToTheOpenDialog) {
  Set(6220, "Nowhere");
  dialogs_.ExpectMessage("ADF_not_Found", mrYes);
  dialogs_.ExpectFileDialog("");
  EXPECT_FALSE(manager_.LoadADF(device_, false));
  // The initial folder is Motors below the program folder, without a closing separator, and the
  // default extension has no dot.
  EXPECT_EQ(dialogs_.file_dialog, "Actuator Data Files(*.adf)|*.adf " +
                                      ProgramPath(test::MotWizProgramFolder()) + "Motors adf");
}

TEST_F(MotWizManagerTest, TheEditionRefusesPickedDefinitionsItCannotConfigure) {
  const RefusingEdition edition;
  manager_.SetEdition(&edition);
  // This gets the file past the firmware test, so the refusal that follows comes from the edition
  // and names the PC, not the MC.
  Set(1370, "5");
  dialogs_.ExpectFileDialog(Motors("Linear/LinA.adf"));
  dialogs_.ExpectMessage("ADF_not_compatible_with_PC", mrOk);
  EXPECT_FALSE(manager_.LoadADF(device_, true));
  Set(6220, "LinA");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  // By the drive's name the same definition does load under this edition, but without its
  // HomingSettings2 page.
  EXPECT_EQ(Pages(), (std::vector<std::string>{"ActuatorSettings", "MotorCooling"}));
}

TEST_F(MotWizManagerTest, InvalidDefinitionsAreRefusedAndTheLoadedOneKept) {
  Set(6220, "LinA");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  // Both beginnings leave their brackets open, and the bodies below close them. A new case needs
  // the closing brackets for the head, and for the direction if it uses it.
  const std::string head = "[D /Type 'Actuator Definition File' /Version 11 ";
  const std::string direction = "[D /Type 'ENUM' /Name 'Dir' /TreeUPID 2110 /DefValue 1 /ENumDef ";
  const std::pair<std::string, std::string> cases[] = {
      {"/MCParameters [A [D /Type 'FLOAT' /Name 'X' /TreeUPID 2101]]]",
       "no wizard parameter class for type 'FLOAT'"},
      {"/WizardValues [A [D /Type 'LIST' /Name 'X']]]", "no wizard value class for type 'LIST'"},
      {"/WizardPages [A [D /PageID 18 /PageInfo [A]]]]", "PageID 18 is not a page"},
      {"/WizardPages [A [D /PageID 0 /PageInfo [A] /VisibleIfParsExisting [A 'Nobody']]]]",
       "page needs the undeclared parameter 'Nobody'"},
      {"/WizardPages [A [D /PageID 0]]]", "PageInfo"},
      {"/MCParameters [A [D /Type 'DOUBLE' /Name 'X' /TreeUPID 2101 /DefValue 1]]]",
       "Invalid class typecast"},  // an integer where a real is due
      {"/MCParameters [A [D /Type 'DOUBLE' /Name 'X']]]", "TreeUPID"},
      {"/MCParameters [A " + direction + "[A [D /Value 1]]]]]",
       "entry 1 of 'Dir' is selected and has no \"OnSelect\""},
      {"/MCParameters [A " + direction + "[A [D /Value 1 /OnSelect [A [D /Name 'Dir']]]]]]]",
       "Value"},
  };
  for (const auto& [body, error] : cases) {
    // Pick runs while the argument is built, so the file dialog is queued before the message,
    // which is the order in which they appear. Only the fixed beginning is expected here, and the
    // reason is searched for below.
    dialogs_.ExpectMessage("Invalid actuator definition '" + Pick(head + body) + "': ", mrOk);
    EXPECT_FALSE(manager_.LoadADF(device_, true)) << body;
    // Stops the test here if nothing was recorded, because back() on an empty list is undefined.
    ASSERT_FALSE(dialogs_.Messages().empty());
    EXPECT_NE(dialogs_.Messages().back().find(error), std::string::npos)
        << dialogs_.Messages().back();
    EXPECT_EQ(manager_.AdfName, "LinA");
    EXPECT_EQ(manager_.GetPageCount(), 3);
    EXPECT_TRUE(manager_.ParameterExists("StrokeLength"));
  }
}

TEST_F(MotWizManagerTest, SelectionsThatLeadBackEnd) {
  // Must exist before the load, since the line it looks for is written while the definition is
  // being applied.
  test::DebugCapture debug;
  // Dir starts at 1, whose entry sets Kind to 3, whose entry sets Dir to 1 again. The load must
  // notice the circle, write a debug line and still succeed.
  Pick(
      "[D /Type 'Actuator Definition File' /Version 11 /MCParameters [A "
      "[D /Type 'ENUM' /Name 'Dir' /TreeUPID 2110 /DefValue 1 "
      "/ENumDef [A [D /Value 1 /OnSelect [A [D /Name 'Kind' /Value 3]]]]] "
      "[D /Type 'ENUM' /Name 'Kind' /TreeUPID 1417 "
      "/ENumDef [A [D /Value 3 /OnSelect [A [D /Name 'Dir' /Value 1]]]]]]]");
  EXPECT_TRUE(manager_.LoadADF(device_, true));
  const std::vector<std::string> lines = debug.Lines();
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("leads back to 'Dir'") != std::string::npos;
  }));
}

TEST_F(MotWizManagerTest, ErrorsAndPageChecksStopTheWayOn) {
  Set(6220, "LinA");
  ASSERT_TRUE(manager_.LoadADF(device_, false));
  EXPECT_TRUE(manager_.CanGoNext());
  manager_.GetPage(0).OnCheck = [] { return false; };
  EXPECT_FALSE(manager_.CanGoNext());
  EXPECT_FALSE(manager_.CanFinish());
  // NextPage moves on without asking the page's check. On the second page the failing check of the
  // first no longer counts, so finishing is possible again.
  manager_.NextPage();
  EXPECT_TRUE(manager_.CanFinish());
  Par<TWizParDouble>("StrokeLength").Error = true;
  EXPECT_FALSE(manager_.CanFinish());
  // Cleared so that the last check can fail only through the error of the wizard value.
  Par<TWizParDouble>("StrokeLength").Error = false;
  dynamic_cast<TWizValDouble&>(*manager_.GetValue("MotorMass")).Error = true;
  EXPECT_FALSE(manager_.CanFinish());
}

}  // namespace
}  // namespace tav
