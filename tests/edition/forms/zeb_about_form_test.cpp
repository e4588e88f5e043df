/*
 * Checks the about box and the help page by showing real forms and reading their captions,
 * heights, cursors and paint records. Each about-box test builds a fresh application, manager and
 * owner form, then usually loads a vendor fixture file through the manager, which the form reaches
 * by the global ZebManager. Clicks on the links end either in the recording desktop's list of
 * opened targets or in a scripted message, so nothing leaves the process. The help form needs no
 * manager and is tested without the fixture.
 */
#include "edition/forms/zeb_about_form.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "edition/forms/setup/zeb_help_form.h"
#include "edition/manager/zeb_manager.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "tests/data/data_test_support.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

class ZebAboutFormTest : public testing::Test {
 protected:
  ZebAboutFormTest() {
    application_.SetDialogs(&dialogs_);
    ZebManager = &manager_;
    owner_.SetBounds(100, 50, 800, 600);
    texts_ = &As<TSLDictionary>(storage_.Decode("[D /MHelp3 'About' ]").Get());
  }
  ~ZebAboutFormTest() override {
    // Clears the global while manager_ is still alive, because the members are destroyed after
    // this body has run.
    ZebManager = nullptr;
    // Reports scripted messages that do not match what the test really caused, so a test need not
    // check this itself.
    EXPECT_EQ(dialogs_.Verify(), "");
  }

  TZebAboutForm& Shown(const std::string& vendor_file) {
    // The vendor data has to be in the manager before the form updates its texts and is shown, as
    // the captions and heights come from that data.
    manager_.LoadVendorInfo(test::TDataStorage::FixturePath("edition/about/" + vendor_file));
    about_->UpdateLanguage(*texts_);
    about_->Show();
    return *about_;
  }
  const std::vector<std::string>& Opened() const {
    // The cast is to a reference, so it throws std::bad_cast if the application has some other
    // desktop.
    return dynamic_cast<const TRecordingDesktop&>(application_.Desktop()).Opened();
  }

  TApplication application_;
  TScriptedDialogs dialogs_;
  test::TDataStorage storage_;
  TZebManager manager_;
  TForm owner_{nullptr};
  TZebAboutForm* about_ = new TZebAboutForm(&owner_);
  TRef<TSLDictionary> texts_;
};

// The box shows the program's icon: the picture of the icon file that the settings name, else the
// program's own picture; never a theme's image.
TEST_F(ZebAboutFormTest, TheIconIsTheProgramsIcon) {
  TZebAboutForm& about = Shown("vendor.stx");
  TRecordingCanvas drawn;
  about.ProgramIcon->UserPaint(drawn);
  EXPECT_FALSE(drawn.Records().empty());
  for (const TRecordingCanvas::TRecord& record : drawn.Records()) {
    EXPECT_NE(record.Kind, TRecordingCanvas::rkImage);
    EXPECT_NE(record.Kind, TRecordingCanvas::rkPicture);
  }
  const test::TTempFolder folder;
  const std::string icon = folder.Path("program.png");
  // The temporary stream closes at the end of this statement, so the file is complete before its
  // path is handed on. Its content is no real image; the canvas records just the path.
  std::ofstream(icon) << "a picture";
  application_.SetIconFile(icon);
  // The form is not shown again: the new icon must turn up at the next paint, and clearing first
  // makes the count of one record hold for that paint alone.
  drawn.Clear();
  about.ProgramIcon->UserPaint(drawn);
  ASSERT_EQ(drawn.Records().size(), 1u);
  EXPECT_EQ(drawn.Records()[0].Kind, TRecordingCanvas::rkPicture);
  EXPECT_EQ(drawn.Records()[0].Text, icon);
  EXPECT_EQ(drawn.Records()[0].Rect, (TRect{0, 0, 32, 32}));
}

// A contact takes five line breaks whatever it fills in, so two contacts on the left give ten
// lines and 130 pixels, and the right column gets the same height with one. The panel is 160 + 130
// = 290 and the form 100 more, 390.
TEST_F(ZebAboutFormTest, ThreeContactsFillTwoColumnsOfEqualSpacing) {
  TZebAboutForm& about = Shown("vendor.stx");
  EXPECT_EQ(about.Caption(), "About Zeb");
  EXPECT_EQ(about.ProductName->Caption(), "Zeb 2.1");
  EXPECT_EQ(about.CompanyLbl->Caption(), "Tavrio Motion");
  EXPECT_EQ(about.CopyrightLbl->Caption(), "Copyright Tavrio");
  EXPECT_EQ(about.Email->Caption(), "support@tavrio.example");
  EXPECT_EQ(about.LeftContactInfo->Height(), 130);
  EXPECT_EQ(about.RightContactInfo->Height(), 130);
  EXPECT_EQ(about.Panel1->Height(), 290);
  EXPECT_EQ(about.Height(), 390);
  EXPECT_EQ(about.OKButton->Top(), 320);
  EXPECT_EQ(about.LeftContactInfo->Caption(),
            "Sales\rPhone 10\r\r\r\rTraining\r\r\r\r\r");
  EXPECT_EQ(about.RightContactInfo->Caption(), "Service\rPhone 20\rFax 21\rservice desk\r\r");
  // Centred over the window that owns it.
  EXPECT_EQ(about.Top(), 50 + (600 - 390) / 2);
  EXPECT_EQ(about.Left(), 100 + (800 - about.Width()) / 2);
}

TEST_F(ZebAboutFormTest, TheLinksShowTheHandAndOpenTheWebAddressAndTheMailAddressAsOneTarget) {
  TZebAboutForm& about = Shown("vendor.stx");
  EXPECT_EQ(about.Homepage->Cursor(), crHandPoint);
  EXPECT_EQ(about.Email->Cursor(), crHandPoint);
  EXPECT_EQ(about.ContactsLbl->Cursor(), crDefault);
  about.Homepage->UserClick();
  about.Email->UserClick();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"https://www.tavrio.example",
                                                "MAILTO:support@tavrio.example"}));
  about.OKButton->Click();
  EXPECT_FALSE(about.Visible());
}

TEST_F(ZebAboutFormTest, LinksOfAnotherFormOpenNothingAndNameTheirText) {
  TZebAboutForm& about = Shown("unsafe_links.stx");
  EXPECT_EQ(about.LeftContactInfo->Height(), 0);
  EXPECT_EQ(about.LeftContactInfo->Caption(), "");
  EXPECT_EQ(about.Panel1->Height(), 160);
  EXPECT_EQ(about.Height(), 260);
  dialogs_.ExpectMessage("\"file:///etc/passwd\"", mrOk);
  about.Homepage->UserClick();
  dialogs_.ExpectMessage("\"x@y.example?subject=hi\"", mrOk);
  about.Email->UserClick();
  EXPECT_TRUE(Opened().empty());
}

TEST_F(ZebAboutFormTest, WithoutVendorDataTheBoxShowsEmptyTexts) {
  about_->UpdateLanguage(*texts_);
  about_->Show();
  // The caption joins name and version with a space, and the space remains when both are empty.
  EXPECT_EQ(about_->ProductName->Caption(), " ");
  EXPECT_EQ(about_->Homepage->Caption(), "");
  EXPECT_EQ(about_->Email->Caption(), "");
  EXPECT_EQ(about_->Height(), 260);
}

TEST(ZebHelpFormTest, APageShowsAnEmptyLineAndItsLinesWithTheCaretAtTheStart) {
  TApplication application;
  test::TDataStorage storage;
  TZebHelpForm help(nullptr);
  const TRef<TSLObject> lines = storage.Decode("[A 'first' 'second' ]");
  help.ShowPage("Inputs", As<TSLArray>(lines.Get()));
  EXPECT_TRUE(help.Visible());
  EXPECT_EQ(help.Caption(), "Inputs");
  EXPECT_EQ(help.Memo1->Lines().Count(), 3);
  EXPECT_EQ(help.Memo1->Lines()[0], "");
  EXPECT_EQ(help.Memo1->Lines()[2], "second");
  EXPECT_EQ(help.Memo1->CaretLine(), 0);
  // The second page replaces the first: an empty array leaves just the leading empty line, so the
  // count is 1 and not 4.
  help.ShowPage("Empty", As<TSLArray>(storage.Decode("[A ]").Get()));
  EXPECT_EQ(help.Memo1->Lines().Count(), 1);
}

}  // namespace
}  // namespace tav
