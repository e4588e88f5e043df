// The main task's creation of an offline configuration from a firmware script: the tests'
// "Firmware/create/CreateOfflineFixture.stx", chosen with Ctrl held, whose trees lie beside it,
// and the one the program folder ships, "Firmware/CreateOffline.stx".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "app/forms/conf_wizard.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "data/modules/module_service.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/properties/property_window.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/forms/debug_window.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/main_form_login_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/desktop.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Each test here plays one run of the program against a queue of expected windows. A test first
// stores what to do in request_login_ and after_login_ and queues the answers for the file dialog,
// the wizard and the login window; only then does it call Login(), which runs the program and
// returns the outcome. Nothing queued runs before that call, so the handlers fill locals of the
// test through references, and the test checks those locals after Login() has returned. The
// derived classes change only the program folder or add parameters.
class MainFormCreateOfflineTest : public testing::Test, public test::MainFormLoginFixture {
 protected:
  explicit MainFormCreateOfflineTest(
      const std::string& program_folder = test::TProgramRun::ProgramFolder())
      : MainFormLoginFixture(program_folder) {}

  // Create Offline in the tree window, with Ctrl held or not.
  void RequestWithCtrl(bool ctrl) {
    // Stored for the run, so ctrl is captured by value. Ctrl counts as held only while Execute
    // runs; the zero afterwards keeps it from reaching the later steps of the same run.
    request_login_ = [this, ctrl] {
      auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
      desktop.SetHeldKeys(ctrl ? ssCtrl : 0);
      Window().CreateOfflineAct->Execute();
      desktop.SetHeldKeys(0);
    };
  }
  // Valid only while the main form exists and has a window, as front() needs a non-empty list. The
  // cast to a reference throws if the first window is of another class.
  static TTreeAppForm& Window() {
    return dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
  }
  // The wizard's OK with the interface of that name.
  void ExpectWizard(const std::string& interface = "None") {
    // The name is copied into the handler, which runs after this method has returned. The other
    // lists keep the choice the wizard opens with; "None" leads to a configuration without an
    // interface tree.
    run_.dialogs.ExpectModal("ConfWizard", [interface](TForm& form) {
      auto& wizard = dynamic_cast<TConfWizard&>(form);
      wizard.InterfaceCbo->UserSelect(wizard.InterfaceCbo->Items().IndexOf(interface));
      wizard.Button2->Click();
    });
  }
  // The login window: the caption of the device being opened is noted.
  void ExpectLoginWindowNoting(std::string& caption) {
    // The caller's string is written during Login(), so it must outlive that call. The caption is
    // read before the message loop runs on, because the device takes another name in the course of
    // the creation.
    run_.dialogs.ExpectModal("LoginInfoForm", [&caption](TForm& form) {
      caption = MainForm->OpeningDevice()->ModelItem().Caption();
      auto& info = dynamic_cast<TLoginInfoForm&>(form);
      RequireApplication().RunUntil([&info] { return info.CloseBtn->Enabled(); });
      // The window may already have closed while the loop ran, so the button is clicked only if it
      // still shows.
      if (info.Visible()) info.CloseBtn->Click();
    });
  }
  // A firmware script of the temporary folder with that text; its program path.
  std::string Script(const std::string& text) {
    // The file name is fixed: a second call in one test would replace the first script.
    run_.data_home.WriteFile("script.stx", text);
    return ProgramPath(run_.data_home.Path("script.stx"));
  }
  // Taken from the tests' folder even in a class whose program runs from another one.
  static std::string FixtureScript() {
    return ProgramPath(test::TProgramRun::ProgramFolder() +
                       "Firmware/create/CreateOfflineFixture.stx");
  }
};

TEST_F(MainFormCreateOfflineTest, CreatesTheDeviceWithTheChosenTreesAndWritesItsIdentification) {
  RequestWithCtrl(true);
  run_.dialogs.ExpectFileDialog(FixtureScript());
  ExpectWizard();
  std::string caption;
  ExpectLoginWindowNoting(caption);
  Strings trees;
  Strings warnings;
  bool inspector_shown = false;
  after_login_ = [&](TTreeAppForm&) {
    TDevice& device = MainForm->System().DeviceManager().GetDevice("BOX1");
    auto& parameters = dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
    auto& modules = dynamic_cast<TModuleService&>(device.GetService("ModuleService"));
    for (int32_t i = 0; i < modules.GetModuleCount(); ++i) {
      trees.push_back(modules.GetModule(i).TreeName);
    }
    // The identification arrives while the message loop runs, so the test waits for the drive's
    // name in 1000 before it reads the rest. IsValid() comes first so that the text of a parameter
    // without a value is not compared.
    RequireApplication().RunUntil([&] {
      const TParameter* name = parameters.GetParameter(1000);
      return name->IsValid() && name->GetStringValue() == "LMD-1";
    });
    // Both helpers use the pointer unchecked, so they suit only parameters the chosen trees
    // contain; 1445, for one, is not among them.
    const auto text = [&](int32_t upid) { return parameters.GetParameter(upid)->GetStringValue(); };
    const auto raw = [&](int32_t upid) { return parameters.GetParameter(upid)->GetRawValue(); };
    // The tree's name is also stored in parts: "CoOsT1_V2S1_b" gives "CoOs" in 1320, "T1" in 1325,
    // "b" in 1332, and from V2S1 the 2 in 1330 and the 1 in 1331. In the same way V3S0 gives 3 in
    // 1370 and 0 in 1371.
    EXPECT_EQ(text(1300), "CoOsT1_V2S1_b");
    EXPECT_EQ(text(1320), "CoOs");
    EXPECT_EQ(text(1325), "T1");
    EXPECT_EQ(text(1332), "b");
    EXPECT_EQ(raw(1337), 21);
    EXPECT_EQ(raw(1330), 2);
    EXPECT_EQ(raw(1331), 1);
    EXPECT_EQ(text(1340), "CoMcSAP_V3S0");
    EXPECT_EQ(raw(1370), 3);
    EXPECT_EQ(raw(1371), 0);
    EXPECT_EQ(text(1380), "");  // no interface tree: its names stay empty
    EXPECT_EQ(raw(1410), 0);
    EXPECT_EQ(raw(1411), 0);
    EXPECT_EQ(text(1420), "CoApT1_V1S0");
    EXPECT_EQ(raw(1457), 24);
    EXPECT_EQ(raw(1450), 1);
    // The leading numbers of this text are also stored singly: 3 in 52 and 2 in 53.
    EXPECT_EQ(text(1060), "3.2 b7");
    EXPECT_EQ(raw(52), 3);
    EXPECT_EQ(raw(53), 2);
    EXPECT_EQ(text(1020), "LMD-1");
    const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
    for (int i = 0; i < lines.Count(); ++i) {
      if (lines[i].find("FillCreatedOfflineInfo") != std::string::npos) {
        warnings.push_back(lines[i]);
      }
    }
    inspector_shown = ProgramForms.PropertyInspector->Visible();
  };
  const test::TLoginOutcome outcome = Login(1, {"-NoAuto"}, [] { DebugManager->SetDebugMode(true); });
  // While it is being opened the device still bears the name BOX1; the name from the script shows
  // only in the outcome.
  EXPECT_EQ(caption, "BOX1 offline");
  EXPECT_EQ(trees, (Strings{"CoOsT1_V2S1_b", "CoMcSAP_V3S0", "CoApT1_V1S0"}));
  // The created configuration names the drive as the controller it is made for.
  EXPECT_EQ(outcome.devices, Strings{"LMD-1 offline"});
  // ASSERT rather than EXPECT, since warnings[0] below needs an element; the check on outcome.info
  // guards back() likewise.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("no parameter with UPID 1445"), std::string::npos) << warnings[0];
  EXPECT_TRUE(inspector_shown);
  ASSERT_FALSE(outcome.info.empty());
  EXPECT_EQ(outcome.info.back(), "Login process successfull completed!");
}

// With "Can" chosen a fourth tree joins the modules, placed between the CoMc and the CoAp tree.
TEST_F(MainFormCreateOfflineTest, WithCtrlTheScriptComesFromTheOpenDialog) {
  RequestWithCtrl(true);
  run_.dialogs.ExpectFileDialog(FixtureScript());
  ExpectWizard("Can");
  Strings trees;
  after_login_ = [&](TTreeAppForm&) {
    auto& modules = dynamic_cast<TModuleService&>(
        MainForm->System().DeviceManager().GetDevice("BOX1").GetService("ModuleService"));
    for (int32_t i = 0; i < modules.GetModuleCount(); ++i) {
      trees.push_back(modules.GetModule(i).TreeName);
    }
  };
  ExpectLoginWindow();
  Login();
  EXPECT_EQ(trees, (Strings{"CoOsT1_V2S1_b", "CoMcSAP_V3S0", "CoIfT1_V1S0", "CoApT1_V1S0"}));
}

// Login(2) makes two requests, which use up the queue in order: the first ends at the empty file
// name, the second gets a script and ends at the wizard's Button1. No login window is queued, as
// neither request may get that far.
TEST_F(MainFormCreateOfflineTest, CancelInTheOpenDialogOrTheWizardOpensNothing) {
  RequestWithCtrl(true);
  run_.dialogs.ExpectFileDialog("");
  run_.dialogs.ExpectFileDialog(FixtureScript());
  run_.dialogs.ExpectModal("ConfWizard", [](TForm& form) {
    dynamic_cast<TConfWizard&>(form).Button1->Click();
  });
  EXPECT_EQ(Login(2).devices, Strings{});
}

// The name becomes part of the test's name, so it must be unique and hold only letters and digits.
struct TRefusedScript {
  const char* name;
  const char* text;
  const char* message;
};

// Lets GoogleTest print the case by name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const TRefusedScript& script) {
  return out << script.name;
}

class MainFormRefusedScriptTest : public MainFormCreateOfflineTest,
                                  public testing::WithParamInterface<TRefusedScript> {};

// No wizard is queued: the script has to be refused before one opens.
TEST_P(MainFormRefusedScriptTest, IsShownAndNoDeviceIsMade) {
  RequestWithCtrl(true);
  run_.dialogs.ExpectFileDialog(Script(GetParam().text));
  run_.dialogs.ExpectMessage(GetParam().message, mrOk);
  EXPECT_EQ(Login().devices, Strings{});
}

// The first two cases fail on the version, which is absent or 3. The last two carry the accepted
// versions 2 and 1 and so get as far as the content: one has an [A ] where the others have a [B ],
// the other has a [B ] that is empty.
INSTANTIATE_TEST_SUITE_P(
    Scripts, MainFormRefusedScriptTest,
    testing::Values(
        TRefusedScript{"WithoutVersion", "[D /Init [B ] ]",
                       "Old firmware script version! Create offline function disabled!"},
        TRefusedScript{"Version3", "[D /FirmwareScriptVer 3 /Init [B ] ]",
                       "Unknown firmware script version! Create offline function disabled!"},
        TRefusedScript{"InitNoBlock", "[D /FirmwareScriptVer 2 /Init [A ] ]", "Wrong file type!"},
        TRefusedScript{"NoControllers", "[D /FirmwareScriptVer 1 /Init [B ] ]",
                       "Wrong file type!"}),
    [](const testing::TestParamInfo<TRefusedScript>& param) { return std::string(param.param.name); });

// The program folder the build lays out ships the firmware script of the sample drive.
class MainFormShippedFirmwareScriptTest : public MainFormCreateOfflineTest {
 protected:
  MainFormShippedFirmwareScriptTest()
      : MainFormCreateOfflineTest(test::TProgramRun::ShippedProgramFolder()) {}
};

// Without Ctrl no file dialog is queued, as the script comes from the program folder. The handler
// notes the wizard's texts and presses OK without choosing, so the test covers the preselected
// configuration.
TEST_F(MainFormShippedFirmwareScriptTest, CreatesTheSampleDriveWithEveryIdentification) {
  RequestWithCtrl(false);
  Strings offered;
  run_.dialogs.ExpectModal("ConfWizard", [&offered](TForm& form) {
    auto& wizard = dynamic_cast<TConfWizard&>(form);
    for (TComboBox* list : {wizard.ControllersCbo, wizard.InterfaceCbo, wizard.ApplicationCbo}) {
      offered.push_back(list->Text());
    }
    wizard.Button2->Click();
  });
  ExpectLoginWindow();
  Strings trees;
  Strings identification;
  Strings warnings;
  after_login_ = [&](TTreeAppForm&) {
    TDevice& device = MainForm->System().DeviceManager().GetDevice("BOX1");
    auto& parameters = dynamic_cast<TParameterService&>(device.GetService("ParameterService"));
    auto& modules = dynamic_cast<TModuleService&>(device.GetService("ModuleService"));
    for (int32_t i = 0; i < modules.GetModuleCount(); ++i) {
      trees.push_back(modules.GetModule(i).TreeName);
    }
    RequireApplication().RunUntil([&] {
      const TParameter* name = parameters.GetParameter(1000);
      return name->IsValid() && name->GetStringValue() == "S1";
    });
    // 1380 is left out, because no interface is preselected and its name would be empty.
    for (int32_t upid : {1300, 1340, 1420, 1060, 1020}) {
      identification.push_back(parameters.GetParameter(upid)->GetStringValue());
    }
    const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
    for (int i = 0; i < lines.Count(); ++i) {
      if (lines[i].find("FillCreatedOfflineInfo") != std::string::npos) {
        warnings.push_back(lines[i]);
      }
    }
  };
  const test::TLoginOutcome outcome = Login(1, {"-NoAuto"}, [] { DebugManager->SetDebugMode(true); });
  EXPECT_EQ(offered, (Strings{"S1", "", "Positioner"}));
  EXPECT_EQ(trees, (Strings{"SampleOsS1_V1S0", "SampleMcS1P_V4S2", "SampleApS1_V1S0"}));
  EXPECT_EQ(identification, (Strings{"SampleOsS1_V1S0", "SampleMcS1P_V4S2", "SampleApS1_V1S0",
                                     "1.4 r3", "S1"}));
  // Unlike the fixture's trees, these contain each parameter the creation wants to fill.
  EXPECT_EQ(warnings, Strings{});
  EXPECT_EQ(outcome.devices, Strings{"S1 offline"});
}

// A copy of the tests' program folder without its firmware script.
struct TFolderWithoutScript {
  // Works on a copy, so the script is removed without touching the folder the other tests use.
  TFolderWithoutScript() {
    std::filesystem::copy(test::TProgramRun::ProgramFolder(), copy.Path("program"),
                          std::filesystem::copy_options::recursive);
    std::filesystem::remove(copy.Path("program/Firmware/CreateOffline.stx"));
  }
  test::TTempFolder copy;
};

// The folder is a base class, listed first, because bases are built in that order: the copy must
// be complete before its path goes to the fixture's constructor, and it outlasts the fixture on
// destruction.
class MainFormWithoutFirmwareScriptTest : private TFolderWithoutScript,
                                          public MainFormCreateOfflineTest {
 protected:
  // The slash at the end is needed, as file names are appended directly to the program folder.
  MainFormWithoutFirmwareScriptTest() : MainFormCreateOfflineTest(copy.Path("program/")) {}
};

TEST_F(MainFormWithoutFirmwareScriptTest, AProgramFolderWithoutAScriptSaysSo) {
  RequestWithCtrl(false);
  run_.dialogs.ExpectMessage("Firmware script file missing!", mrOk);
  EXPECT_EQ(Login().devices, Strings{});
}

}  // namespace
}  // namespace tav
