// The offline configuration wizard on the firmware script of the tests' program folder.
#include "app/forms/conf_wizard.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "script/composites/sl_block.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/values/sl_longint.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/support/build_paths.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// The stream buffer iterators take the text with its white space as it is. A file that cannot be
// opened gives an empty text, not an error here.
std::string FixtureText() {
  std::ifstream file(std::string(test::kTestDataFolder) + "/program/Firmware/create/CreateOfflineFixture.stx");
  return {std::istreambuf_iterator<char>(file), {}};
}

class ConfWizardTest : public testing::Test {
 protected:
  // The members are made before this body runs, so the wizard is constructed while neither the
  // scripted dialogs nor the storage manager is in place; both are there before a test calls
  // Setup.
  ConfWizardTest() {
    application_.SetDialogs(&dialogs_);
    CreateStorageManager(ProgramPath(folder_.Path("")));
  }
  ~ConfWizardTest() override {
    // Checked here so that every test of the fixture has its scripted dialogs verified without
    // asking for it.
    EXPECT_EQ(dialogs_.Verify(), "");
    delete StorageManager;
    StorageManager = nullptr;
  }

  // The wizard set up with the "Init" block of the fixture's text, changed by edit.
  void SetUpWith(const std::function<std::string(std::string)>& edit = {}) {
    const std::string text = edit ? edit(FixtureText()) : FixtureText();
    // Kept in a member because init only refers to a block inside it: the parsed script has to
    // outlive this call, as the wizard is still used after it.
    script_ = StorageManager->StringToObject(text);
    auto& init = As<TSLBlock>(As<TSLDictionary>(script_.Get()).GetObjWithName("Init"));
    wizard_->Setup(init);
  }
  Strings Entries(const TComboBox& list) const {
    Strings entries;
    for (int i = 0; i < list.Items().Count(); ++i) entries.push_back(list.Items()[i]);
    return entries;
  }
  Strings TreeNames() const {
    Strings names;
    for (int32_t i = 0; i < wizard_->GetTreeFileCount(); ++i) {
      names.push_back(wizard_->GetTreeFileName(i));
    }
    return names;
  }
  // Shows the wizard, lets act choose and presses OK; the modal result.
  int PressOK(const std::function<void(TConfWizard&)>& act = {}) {
    // The handler is queued first, because ShowModal runs it while the wizard is open. The choice
    // made by act comes before the click, which is what takes it over.
    dialogs_.ExpectModal("ConfWizard", [act](TForm& form) {
      auto& wizard = dynamic_cast<TConfWizard&>(form);
      if (act) act(wizard);
      wizard.Button2->Click();
    });
    return wizard_->ShowModal();
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  test::TTempFolder folder_;
  TForm owner_{nullptr};
  TConfWizard* wizard_ = new TConfWizard(&owner_);
  TRef<TSLObject> script_;
};

TEST_F(ConfWizardTest, OffersOnlyTheSupportedControllerWithItsInterfacesAndApplications) {
  SetUpWith();
  EXPECT_EQ(ConfWizard, wizard_);
  EXPECT_EQ(Entries(*wizard_->ControllersCbo), Strings{"LMD-1"});
  EXPECT_EQ(wizard_->ControllersCbo->ItemIndex(), 0);
  EXPECT_EQ(Entries(*wizard_->InterfaceCbo), (Strings{"None", "Can"}));
  EXPECT_EQ(wizard_->InterfaceCbo->ItemIndex(), 0);
  EXPECT_EQ(Entries(*wizard_->ApplicationCbo), Strings{"Pos"});
  EXPECT_TRUE(wizard_->ApplicationCbo->Enabled());
}

// The name of an interface as its list shows it, and the trees that OK must then give, in this
// order.
struct TChoice {
  const char* interface;
  Strings trees;
};

class ConfWizardChoiceTest : public ConfWizardTest, public testing::WithParamInterface<TChoice> {};

TEST_P(ConfWizardChoiceTest, OkNamesTheTreesOfTheChoiceAndKeepsItsVersions) {
  SetUpWith();
  EXPECT_EQ(PressOK([](TConfWizard& wizard) {
              wizard.InterfaceCbo->UserSelect(wizard.InterfaceCbo->Items().IndexOf(GetParam().interface));
            }),
            mrOk);
  EXPECT_EQ(TreeNames(), GetParam().trees);
  // These are the numbers found in the tree names: 2 and 1 appear as "V2S1" in "CoOsT1_V2S1_b",
  // and 3 as "V3" in "CoMcSAP_V3S0".
  EXPECT_EQ(wizard_->TreeVersion(TConfWizard::tlOS).Version, 2);
  EXPECT_EQ(wizard_->TreeVersion(TConfWizard::tlOS).SubVersion, 1);
  EXPECT_EQ(wizard_->TreeVersion(TConfWizard::tlMotionControl).Version, 3);
  EXPECT_EQ(wizard_->TreeVersion(TConfWizard::tlApplication).Version, 1);
  // With "None" no interface tree is named and its version reads 0; with "Can" it is the 1 of
  // "CoIfT1_V1S0".
  EXPECT_EQ(wizard_->TreeVersion(TConfWizard::tlInterface).Version,
            std::string(GetParam().interface) == "Can" ? 1 : 0);
  EXPECT_EQ(wizard_->ReleaseVersion(), 3);
  EXPECT_EQ(wizard_->ReleaseSubVersion(), 2);
  EXPECT_EQ(wizard_->ReleaseBuildInfo(), "b7");
  EXPECT_EQ(wizard_->ControllerName(), "LMD-1");
}

// The motion control tree names the last KVN version, 10, as "A".
INSTANTIATE_TEST_SUITE_P(
    Interfaces, ConfWizardChoiceTest,
    testing::Values(TChoice{"None", {"CoOsT1_V2S1_b", "CoMcSAP_V3S0", "CoApT1_V1S0"}},
                    TChoice{"Can", {"CoOsT1_V2S1_b", "CoMcSAP_V3S0", "CoIfT1_V1S0", "CoApT1_V1S0"}}));

struct TBrokenScript {
  const char* name;
  // A regular expression, so the brackets of a script array have to be escaped.
  const char* pattern;  // taken out of the fixture's text
  const char* message;
};

// Lets gtest print a failing case by its name instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const TBrokenScript& broken) {
  return out << broken.name;
}

class ConfWizardBrokenTest : public ConfWizardTest,
                             public testing::WithParamInterface<TBrokenScript> {};

// The script is broken but Setup still accepts it: the error comes only with the click on OK. The
// message is answered while the wizard is open, so the handler can go on to see that the modal
// state has not ended and then cancel.
TEST_P(ConfWizardBrokenTest, OkShowsTheErrorKeepsTheWizardOpenAndCancelClosesIt) {
  SetUpWith([](const std::string& text) {
    // Only the first match is taken out; a later entry of the same text stays in the script.
    return std::regex_replace(text, std::regex(GetParam().pattern), "",
                              std::regex_constants::format_first_only);
  });
  dialogs_.ExpectModal("ConfWizard", [](TForm& form) {
    auto& wizard = dynamic_cast<TConfWizard&>(form);
    wizard.Button2->Click();
    EXPECT_FALSE(wizard.ModalEnded());
    wizard.Button1->Click();
  });
  dialogs_.ExpectMessage(GetParam().message, mrOk);
  EXPECT_EQ(wizard_->ShowModal(), mrCancel);
  // A failed OK leaves no partial list of trees behind.
  EXPECT_EQ(wizard_->GetTreeFileCount(), 0);
}

// The last argument makes the case's name part of the test's name, so a name may hold only
// letters, digits and underscores and must be unique. A missing tree version or version list gives
// the general text, while a missing type extension is reported by its name.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ConfWizardBrokenTest,
    testing::Values(TBrokenScript{"NoMCTreeVersion", "/MCTreeVersion 3", "Wrong file type!"},
                    TBrokenScript{"NoKVNVersions", "/SupportedKVNVersions \\[A 1 10\\]",
                                  "Wrong file type!"},
                    TBrokenScript{"NoRuvTypeExt", "/RuvTypeExt 'T1'", "no object named RuvTypeExt"}),
    [](const testing::TestParamInfo<TBrokenScript>& param) { return std::string(param.param.name); });

// The first round fills the wizard with a valid choice, so that the second, on the same wizard,
// proves that Setup and OK clear what was left. Here every match is replaced, since one controller
// still marked with 1 would be offered.
TEST_F(ConfWizardTest, WithoutASupportedControllerTheListsAreEmptyAndOkNamesNoTree) {
  SetUpWith();
  ASSERT_EQ(PressOK(), mrOk);
  SetUpWith([](std::string text) {
    return std::regex_replace(text, std::regex("/TypeSupported 1"), "/TypeSupported 2");
  });
  EXPECT_EQ(Entries(*wizard_->ControllersCbo), Strings{});
  EXPECT_EQ(Entries(*wizard_->InterfaceCbo), Strings{});
  EXPECT_EQ(PressOK(), mrOk);
  EXPECT_EQ(TreeNames(), Strings{});  // none of the choice before either
  EXPECT_EQ(wizard_->TreeVersion(TConfWizard::tlOS).Version, 0);
  EXPECT_EQ(wizard_->ControllerName(), "");
}

TEST_F(ConfWizardTest, AControllerWithoutApplicationsDisablesThatList) {
  SetUpWith([](std::string text) {
    return std::regex_replace(text, std::regex("/Applications \\[A 'Pos'\\]"), "");
  });
  EXPECT_FALSE(wizard_->ApplicationCbo->Enabled());
  EXPECT_EQ(wizard_->ApplicationCbo->ItemIndex(), -1);
  EXPECT_TRUE(wizard_->InterfaceCbo->Enabled());
  // OK still succeeds without an application: the list then ends with the motion control tree and
  // has no "CoApT1" entry.
  ASSERT_EQ(PressOK(), mrOk);
  EXPECT_EQ(TreeNames(), (Strings{"CoOsT1_V2S1_b", "CoMcSAP_V3S0"}));
}

// Unlike the broken entries above, a block without controllers already fails in Setup, before the
// wizard is shown.
TEST_F(ConfWizardTest, ABlockWithoutControllersIsTheWrongFileType) {
  const TRef<TSLObject> block = StorageManager->StringToObject("[B /Other [A ] ]");
  try {
    wizard_->Setup(As<TSLBlock>(block.Get()));
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Wrong file type!");
  }
}

// The block is a flat row of names and values. The search for "A" passes over "/a", stops at the
// first "/A" and gives the 2 after it, not the 3 of the second. "/Last" is found but ends the row,
// so it gives nullptr just as the unknown "b" does; a caller cannot tell the two apart.
TEST_F(ConfWizardTest, FindBlockValueTakesTheElementAfterTheFirstNameOfThatCase) {
  const TRef<TSLObject> block =
      StorageManager->StringToObject("[B /a 1 /A 2 /A 3 'A' 4 /Last ]");
  const auto& array = As<TSLBlock>(block.Get());
  EXPECT_EQ(As<TSLLongint>(TConfWizard::FindBlockValue(array, "A")).Value(), 2);
  EXPECT_EQ(As<TSLLongint>(TConfWizard::FindBlockValue(array, "a")).Value(), 1);
  EXPECT_EQ(TConfWizard::FindBlockValue(array, "Last"), nullptr);  // nothing follows
  EXPECT_EQ(TConfWizard::FindBlockValue(array, "b"), nullptr);
}

}  // namespace
}  // namespace tav
