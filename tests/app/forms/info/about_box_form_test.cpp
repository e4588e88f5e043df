// The about box over the vendor data, and the release information beside the program.
#include "app/forms/info/about_box_form.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "app/forms/info/version_info_form.h"
#include "device/language/vendor_data.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/values/sl_string.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Checks what the about box and the release information window show, and which pages and dialogs
// they open. The fixture builds both forms on one owner over an in-memory vendor registry and a
// temporary folder. A test adjusts the vendor data or writes the release file, shows a form, acts
// on its controls as a user would, and then reads captions, memo lines or the pages recorded by
// the desktop. Dialogs have to be scripted before the action that raises them.
class AboutBoxFormTest : public testing::Test {
 protected:
  // The members are initialised before this body runs, so both forms already exist when the vendor
  // texts are stored. The tests therefore rely on the about box reading them when it is shown, not
  // when it is constructed.
  AboutBoxFormTest() {
    application_.SetDialogs(&dialogs_);
    TSLDictionary& root = vendor_.Registry().Root();
    root.AddObject("CompanyInfos", company_.Get());
    root.AddObject("ProductInfos", product_.Get());
    company_->SetString("HomePage", "https://www.tavrio.example");
    product_->SetString("ProgramName", "Revuzaviz");
    product_->SetString("ProgramVersion", "2.5");
    product_->SetString("CopyrightText", "Copyright Tavrio");
  }
  // Fails any test that ends with a scripted dialog that never appeared, so the tests need no such
  // check of their own.
  ~AboutBoxFormTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  // Builds an array of arrays, one inner array per contact with one string per line. Call it
  // before the box is shown.
  void AddContacts(std::initializer_list<Strings> contacts) {
    auto list = MakeRef<TSLArray>();
    for (const Strings& lines : contacts) {
      auto contact = MakeRef<TSLArray>();
      for (const std::string& line : lines) contact->Add(MakeRef<TSLString>(line).Get());
      list->Add(contact.Get());
    }
    company_->AddObject("Contacts", list.Get());
  }
  Strings Lines(const TMemo& memo) const {
    Strings lines;
    for (int i = 0; i < memo.Lines().Count(); ++i) lines.push_back(memo.Lines()[i]);
    return lines;
  }
  // The cast is to a reference, so a desktop of another type throws std::bad_cast instead of
  // giving an empty list.
  const Strings& Opened() {
    return dynamic_cast<TRecordingDesktop&>(application_.Desktop()).Opened();
  }

  // Declaration order matters from here on: about_ is constructed from vendor_ and *release_, and
  // release_ from a path in folder_, so each must come after what it uses.
  TApplication application_;
  TScriptedDialogs dialogs_;
  test::TTempFolder folder_;
  TVendorData vendor_;
  TRef<TSLDictionary> company_ = MakeRef<TSLDictionary>();
  TRef<TSLDictionary> product_ = MakeRef<TSLDictionary>();
  TForm owner_{nullptr};
  TVersionInfoForm* release_ =
      new TVersionInfoForm(&owner_, ProgramPath(folder_.Path("ReleaseInfo.txt")));
  TAboutBoxForm* about_ = new TAboutBoxForm(&owner_, vendor_, *release_);
};

// One vendor case and the brand pictures expected for it. The name becomes the test's suffix, so
// it must be unique and made of letters and digits.
struct TCompany {
  const char* name;
  int64_t id;  // 0: no "CompanyID"
  bool tavrio;
  bool istrand;
};

class AboutBoxCompanyTest : public AboutBoxFormTest,
                            public testing::WithParamInterface<TCompany> {};

TEST_P(AboutBoxCompanyTest, ShowsTheVendorTextsAndTheBrandOfTheCompany) {
  if (GetParam().id != 0) company_->SetInteger("CompanyID", GetParam().id);
  about_->Show();
  EXPECT_EQ(about_->ProgramLbl->Caption(), "Revuzaviz - 2.5");
  EXPECT_EQ(about_->HomeLbl->Caption(), "https://www.tavrio.example");
  EXPECT_EQ(about_->CopyrightLbl->Caption(), "Copyright Tavrio");
  EXPECT_TRUE(about_->Image1->Visible());
  EXPECT_EQ(about_->TavrioImage->Visible(), GetParam().tavrio);
  EXPECT_EQ(about_->IstrandImage->Visible(), GetParam().istrand);
  EXPECT_EQ(about_->Memo1->Lines().Count(), 13);  // the disclaimer
}

INSTANTIATE_TEST_SUITE_P(Companies, AboutBoxCompanyTest,
                         testing::Values(TCompany{"None", 0, false, false},
                                         TCompany{"Tavrio", 1, true, false},
                                         TCompany{"Istrand", 2, false, true}),
                         [](const testing::TestParamInfo<TCompany>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(AboutBoxFormTest, EachContactsLinesFollowedByAnEmptyOne) {
  AddContacts({{"Tavrio Support", "Main Street 1", "support@tavrio.example"},
               {"Tavrio Sales", "Main Street 2", "sales@tavrio.example"}});
  about_->Show();
  // Two contacts of three lines, each with its empty line, give 2 * (3 + 1) = 8 lines.
  EXPECT_EQ(Lines(*about_->ContactsMemo),
            (Strings{"Tavrio Support", "Main Street 1", "support@tavrio.example", "",
                     "Tavrio Sales", "Main Street 2", "sales@tavrio.example", ""}));
  about_->Hide();
  about_->Show();  // shown again: the lines are not added twice
  EXPECT_EQ(about_->ContactsMemo->Lines().Count(), 8);
}

TEST_F(AboutBoxFormTest, TheButtonThePicturesAndTheLabelOpenTheHomePage) {
  about_->Show();
  for (const TControl* link : std::initializer_list<const TControl*>{
           about_->Image1, about_->TavrioImage, about_->IstrandImage, about_->HomeLbl}) {
    EXPECT_EQ(link->Cursor(), crHandPoint) << link->Name();
  }
  about_->Button2->Click();
  // Without a "CompanyID" both brand pictures are hidden, yet their handlers still have to open
  // the page when called directly.
  about_->Image1->UserMouseUp(mbLeft, 0, 5, 5);
  about_->TavrioImage->UserMouseUp(mbLeft, 0, 5, 5);
  about_->IstrandImage->UserMouseUp(mbLeft, 0, 5, 5);
  about_->HomeLbl->UserClick();
  // One button, three pictures and one label make five openings of the same address.
  EXPECT_EQ(Opened(), Strings(5, "https://www.tavrio.example"));
}

TEST_F(AboutBoxFormTest, AHomePageThatIsNoWebAddressIsOnlyShown) {
  company_->SetString("HomePage", "file.exe");
  dialogs_.ExpectMessage("The home page is no web address: \"file.exe\"", mrOk);
  about_->Show();
  about_->Button2->Click();
  EXPECT_EQ(Opened(), Strings{});
}

TEST_F(AboutBoxFormTest, EscapeClosesTheBoxAndTheReleaseInformation) {
  // The script runs inside ShowModal below. Escape goes to the about box alone, and the release
  // window it opened must close with it.
  dialogs_.ExpectModal("AboutBoxForm", [this](TForm& form) {
    about_->Button3->Click();
    EXPECT_TRUE(release_->Visible());
    EXPECT_TRUE(form.DialogKey(VK_ESCAPE));
  });
  EXPECT_EQ(about_->ShowModal(), mrOk);
  EXPECT_FALSE(release_->Visible());
}

TEST_F(AboutBoxFormTest, TheReleaseInformationCountsEveryKindOfLineEnd) {
  // "\r\n" counts as one line end, and the final "\r" adds no empty line, so three lines remain.
  folder_.WriteFile("ReleaseInfo.txt", "Release 2.5\r\nFixes\nNew windows\r");
  release_->Show();
  EXPECT_EQ(Lines(*release_->Memo1), (Strings{"Release 2.5", "Fixes", "New windows"}));
  release_->Button1->Click();
  EXPECT_FALSE(release_->Visible());
}

TEST_F(AboutBoxFormTest, WithoutTheFileTheReleaseInformationIsEmptyAndSaysNothing) {
  // The stale line shows that the memo is cleared even when there is no file to load.
  release_->Memo1->Lines().Add("left over");
  release_->Show();
  EXPECT_EQ(Lines(*release_->Memo1), Strings{});
}

TEST_F(AboutBoxFormTest, TheReleaseInformationKeepsItsButtonInTheMiddle) {
  release_->Show();
  release_->UserResize(600, 300);
  // Half of the new width of 600 is 300; a button 80 wide, for example, would start at 300 - 40 =
  // 260.
  EXPECT_EQ(release_->Button1->Left(), 300 - release_->Button1->Width() / 2);
}

}  // namespace
}  // namespace tav
