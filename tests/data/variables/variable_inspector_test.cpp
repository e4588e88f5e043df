// The property inspector on the variables of a drive: what it shows of them, what it writes back
// and in which language.
#include "device/properties/property_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/variables/dir_item.h"
#include "device/language/language_manager.h"
#include "device/language/program_languages.h"
#include "device/properties/string_property.h"
#include "tests/data/variables/variable_fixture.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Adds an application with scripted dialogs and an inspector to the running drive. Tests act on
// the inspector's controls as a user would, then compare the rows and the variable behind them.
class VariableInspectorTest : public test::VariableFixture {
 protected:
  VariableInspectorTest() {
    application_.SetDialogs(&dialogs_);
    PropertyInspector = inspector_;
  }
  // This body runs before the members go, so LanguageManager is cleared while languages_ still
  // exists. ProgramLanguages is put back to its defaults because a test that switches to German
  // would otherwise pass that language on to the next one.
  ~VariableInspectorTest() override {
    EXPECT_EQ(dialogs_.Verify(), "");
    ProgramLanguages = TProgramLanguages();
    LanguageManager = nullptr;
  }

  // The captions of the visible rows and what each shows: "edit: <text>", "list: <entries>
  // [<chosen>]", "-" when disabled.
  Strings Rows() const {
    Strings rows;
    for (const TPropertyInspector::TEditBox& row : inspector_->Rows) {
      // Rows can outnumber the properties on show, for instance after a long list, so hidden ones
      // are left out.
      if (!row.Label->Visible()) continue;
      std::string shown = row.Label->Caption() + " ";
      if (row.Edit->Visible()) {
        shown += (row.Edit->Enabled() ? "edit: " : "-edit: ") + row.Edit->Text();
      } else {
        // A visible row whose edit is hidden is taken to be a list. The number in brackets counts
        // from zero.
        shown += row.Combo->Enabled() ? "list:" : "-list:";
        for (int i = 0; i < row.Combo->Items().Count(); ++i) shown += " " + row.Combo->Items()[i];
        shown += " [" + std::to_string(row.Combo->ItemIndex()) + "]";
      }
      rows.push_back(shown);
    }
    return rows;
  }
  // The tests address its rows by position: 0 Name, 1 Address, 2 Offset, 3 Scale, 4 UnitStr, 5
  // DisplayMode. A change to these properties shifts the indexes used below.
  TVarItem& Memory() {
    TVarItem& variable = AddUser(
        "SInt32", "/Address '0020:1000' /Scale 0.5 /Offset 2.0 /UnitStr 'Nm' /DisplayMode 'HEX'");
    variable.SetName("Torque");
    return variable;
  }
  void UseLanguageTable() {
    languages_.LoadFromFile(storage_.FixturePath("program/LanguageDef/LanguageDef.csv"));
    LanguageManager = &languages_;
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TLanguageManager languages_;
  TForm owner_{nullptr};
  // Takes owner_ as its owner, so owner_ has to be declared before it.
  TPropertyInspector* inspector_ = new TPropertyInspector(&owner_);
};

TEST_F(VariableInspectorTest, AMemoryVariableShowsItsPropertiesAsEditsAndItsModeAsAList) {
  TVarItem& variable = Memory();
  inspector_->ShowProperties(variable, variable.Properties());
  EXPECT_TRUE(inspector_->IsShowing(&variable.Properties()));
  EXPECT_EQ(inspector_->PageControl1->ActivePage(), inspector_->HelpTab);
  EXPECT_TRUE(inspector_->TypeRow.Edit->Visible());
  EXPECT_FALSE(inspector_->TypeRow.Edit->Enabled());
  EXPECT_EQ(inspector_->TypeRow.Edit->Text(), variable.Properties().Title);
  // The mode HEX from the definition is entry 2 of the list, after SCALED at 0 and DEC at 1.
  EXPECT_EQ(Rows(), (Strings{"Name edit: Torque", "Address (HEX) edit: 0020:1000",
                             "Offset edit: 2", "Scale edit: 0.5", "UnitStr edit: Nm",
                             "DisplayMode list: SCALED DEC HEX BIN [2]"}));
  EXPECT_TRUE(inspector_->InfoBox->Visible());
  // Rows[5] is the last row in use, and the description follows one row spacing of 25 below it.
  EXPECT_EQ(inspector_->DescriptionLabel->Top(), inspector_->Rows[5].Label->Top() + 25);
}

TEST_F(VariableInspectorTest, ADeviceVariableShowsItsRowsDisabled) {
  TVarItem& variable = AddDevice("SInt16", "/Caption 'Speed' /UPID 1234");
  variable.SetName("Speed");
  inspector_->ShowProperties(variable, variable.Properties());
  // The UPID is shown in hexadecimal with at least four digits: 1234 is 4 * 256 + 210, hence
  // 04d2h.
  EXPECT_EQ(Rows(), (Strings{"Name -edit: Speed", "UPID -edit: 04d2h"}));
}

TEST_F(VariableInspectorTest, AListWithoutItemsShowsTheTypeAndTheDescriptionBelowIt) {
  TVarItem& variable = Memory();
  // Showing a full list first means that the empty one has six rows to hide, not just none to add.
  inspector_->ShowProperties(variable, variable.Properties());
  TPropertyList empty;
  empty.Title = "Nothing";
  inspector_->ShowProperties(variable, empty);
  EXPECT_EQ(Rows(), Strings{});
  EXPECT_EQ(inspector_->TypeRow.Edit->Text(), "Nothing");
  EXPECT_TRUE(inspector_->DescriptionLabel->Visible());
  // With no rows in use, the description is placed relative to the type row instead.
  EXPECT_EQ(inspector_->DescriptionLabel->Top(), inspector_->TypeRow.Label->Top() + 25);
}

TEST_F(VariableInspectorTest, ALongListGetsMoreRowsAtTheSameSpacing) {
  TVarItem& variable = Memory();
  TPropertyList long_list;
  for (int i = 1; i <= 12; ++i) {
    // Each property gets a function that returns its text and a null for the other accessor, and
    // its row comes out disabled. The lambda copies i because it is called after the loop has
    // ended.
    long_list.AddProperty<TStringProperty>("P" + std::to_string(i))
        .SetAccessors(0, nullptr, [i](TPropertyObject&, int32_t) { return std::to_string(i); });
  }
  inspector_->ShowProperties(variable, long_list);
  ASSERT_EQ(Rows().size(), 12u);
  EXPECT_EQ(Rows().back(), "P12 -edit: 12");
  EXPECT_EQ(inspector_->Rows[11].Label->Top() - inspector_->Rows[10].Label->Top(), 25);
  // Going back to the short list must hide the rows that the twelve properties needed.
  inspector_->ShowProperties(variable, variable.Properties());
  EXPECT_EQ(Rows().size(), 6u);
}

TEST_F(VariableInspectorTest, AValueTheItemRefusesIsShownAndTheValueComesBack) {
  TVarItem& variable = Memory();
  inspector_->ShowProperties(variable, variable.Properties());
  TEdit* scale = inspector_->Rows[3].Edit;
  scale->UserEditText("abc");
  // The answer has to be scripted before the key press, since the message comes up while the key
  // is handled.
  dialogs_.ExpectMessage("abc", mrOk);
  EXPECT_TRUE(scale->UserKeyDown(VK_RETURN, 0));
  // The refused text is replaced by the value the variable still has, so edit and variable agree
  // again.
  EXPECT_EQ(scale->Text(), "0.5");
  EXPECT_EQ(variable.GetScale(), 0.5);
  scale->UserEditText("0.25");
  // The edit needs the focus first, or moving to the next row would not count as leaving it.
  scale->SetFocus();
  inspector_->Rows[4].Edit->SetFocus();  // leaving the edit writes it
  EXPECT_EQ(variable.GetScale(), 0.25);
}

TEST_F(VariableInspectorTest, AnEmptiedEditWritesNothing) {
  TVarItem& variable = Memory();
  inspector_->ShowProperties(variable, variable.Properties());
  TEdit* name = inspector_->Rows[0].Edit;
  name->UserEditText("");
  EXPECT_TRUE(name->UserKeyDown(VK_RETURN, 0));
  EXPECT_EQ(variable.Name(), "Torque");
  // Unlike a refused text, the empty one stays in the edit and the old name does not come back, so
  // here the edit and the variable differ.
  EXPECT_EQ(name->Text(), "");
}

TEST_F(VariableInspectorTest, ChoosingAModeWritesIt) {
  TVarItem& variable = Memory();
  inspector_->ShowProperties(variable, variable.Properties());
  // Moves from HEX, entry 2, to DEC, entry 1; the choice alone writes it, without a key press or a
  // change of focus.
  inspector_->Rows[5].Combo->UserSelect(1);
  EXPECT_EQ(variable.DisplayMode(), "DEC");
}

TEST_F(VariableInspectorTest, ClearShowsNothing) {
  TVarItem& variable = Memory();
  inspector_->ShowProperties(variable, variable.Properties());
  inspector_->Clear();
  EXPECT_FALSE(inspector_->IsShowing(&variable.Properties()));
  EXPECT_EQ(Rows(), Strings{});
  EXPECT_FALSE(inspector_->TypeRow.Edit->Visible());
  EXPECT_FALSE(inspector_->InfoBox->Visible());
  EXPECT_EQ(inspector_->InfoBox->Lines().Count(), 0);
}

TEST_F(VariableInspectorTest, AVariableThatGoesTakesItsShowingWithIt) {
  TVarItem& variable = Memory();
  inspector_->ShowProperties(variable, variable.Properties());
  // Deletion is completed by a task of the main scheduler. Once RunReady has run, the reference is
  // dangling, so the checks look only at the inspector.
  variable.Delete();
  RunReady();  // frees it
  EXPECT_FALSE(inspector_->InfoBox->Visible());
  EXPECT_EQ(Rows(), Strings{});
}

TEST_F(VariableInspectorTest, GermanReadsEveryTextAnew) {
  UseLanguageTable();
  TVarItem& variable = Memory();
  // The info texts belong to the variable, while the captions checked below come with the language
  // table.
  variable.Properties().AddInfoText("English", "The torque.");
  variable.Properties().AddInfoText("German", "Das Drehmoment.");
  inspector_->ShowProperties(variable, variable.Properties());
  EXPECT_EQ(inspector_->InfoBox->Text(), "The torque.\r\n");
  ProgramLanguages.InfoSysLanguage = "German";
  // The language is changed while the variable is on show, and this call makes the inspector read
  // its texts again without another ShowProperties.
  inspector_->UpdateLanguage();
  EXPECT_EQ(inspector_->Caption(), "Objektinspektor");
  EXPECT_EQ(inspector_->TypeRow.Label->Caption(), "Objekttyp");
  EXPECT_EQ(inspector_->DescriptionLabel->Caption(), "Beschreibung");
  EXPECT_EQ(inspector_->InfoBox->Text(), "Das Drehmoment.\r\n");
  EXPECT_EQ(inspector_->HelpTab->Caption(), "&Objektbeschreibung");
  EXPECT_EQ(inspector_->InfoTab->Caption(), "&Was ist der Objektinspektor?");
  EXPECT_EQ(inspector_->ShowCheckBox->Caption(), "Objektinspektor zeigen");
  EXPECT_EQ(inspector_->Button1->Caption(), "Schliessen");
  EXPECT_TRUE(inspector_->InfoRichEdit->Text().starts_with("Der Objektinspektor"));
}

TEST_F(VariableInspectorTest, TheCheckBoxFollowsTheLoginOptionAndSetsIt) {
  auto* option = new TCheckBox(&owner_);
  option->SetChecked(true);
  inspector_->LoginOption = option;
  inspector_->Show();
  EXPECT_TRUE(inspector_->ShowCheckBox->Checked());
  // The inspector's box starts checked like the option, so one click clears both.
  inspector_->ShowCheckBox->UserClick();
  EXPECT_FALSE(option->Checked());
  inspector_->Button1->Click();
  EXPECT_FALSE(inspector_->Visible());
  // Drops the pointer before teardown, where the option and the inspector both belong to owner_.
  inspector_->LoginOption = nullptr;
}

}  // namespace
}  // namespace tav
