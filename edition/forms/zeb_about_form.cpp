#include "edition/forms/zeb_about_form.h"

#include <algorithm>
#include <string>
#include <vector>

#include "device/model/program_picture.h"
#include "edition/manager/zeb_manager.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_string.h"
#include "ui/dialogs/shell_links.h"

namespace tav {

namespace {

constexpr int kPanelWidth = 401;
constexpr int kContactsTop = 146;
constexpr int kLeftContactLeft = 16;
constexpr int kContactWidth = 177;
constexpr int kContactGap = 15;  // between the columns
constexpr int kLinkLeft = 70;
constexpr int kContactLineHeight = 13;
// The room of a one-line text: the design tops lie 20 pixels apart at least, and a larger
// desktop font needs more than the design 17.
constexpr int kTextLineHeight = 20;

// The text of a key of vendor data that may be missing as a whole.
std::string VendorText(const TSLDictionary* infos, const char* key) {
  return infos ? infos->GetString(key) : "";
}

using TContact = std::vector<std::string>;

std::vector<TContact> ContactsOf(const TSLDictionary* company) {
  std::vector<TContact> contacts;
  if (!company) return contacts;
  const auto& list = As<TSLArray>(company->GetObjWithName("Contacts"));
  for (int32_t i = 0; i < list.GetCount(); ++i) {
    const auto& lines = As<TSLArray>(list.GetObjAtIndex(i));
    TContact& contact = contacts.emplace_back();
    for (int32_t j = 0; j < lines.GetCount(); ++j) {
      contact.push_back(As<TSLString>(lines.GetObjAtIndex(j)).Value());
    }
  }
  return contacts;
}

}  // namespace

TZebAboutForm::TZebAboutForm(TComponent* owner) : TForm(owner) {
  SetName("ZebAboutForm");
  SetCaption("About");
  SetBorderStyle(bsDialog);
  SetClientSize(417, 260);
  Panel1 = new TPanel(this);
  Panel1->SetBounds(8, 8, kPanelWidth, 160);
  Panel1->BevelOuter = bvLowered;
  Panel1->SetParent(this);
  ProgramIcon = new TImage(this);
  ProgramIcon->SetBounds(16, 12, 32, 32);
  ProgramIcon->OnPaint = [](TComponent&, TCanvas& canvas) {
    PaintProgramIcon(canvas, {0, 0, 32, 32});
  };
  ProgramIcon->SetParent(Panel1);
  ProductName = NewLabel(60, 12);
  TFont bold = ProductName->Font();
  bold.Style |= fsBold;
  ProductName->SetFont(bold);
  CopyrightLbl = NewLabel(60, 32);
  CompanyLbl = NewLabel(16, 56);
  CompanyLbl->SetFont(bold);
  // The captions end where their links begin.
  Label1 = NewLabel(16, 80, "Web:", kLinkLeft - 20);
  Homepage = NewLink(kLinkLeft, 80);
  Homepage->OnClick = [this](TComponent&) { OpenHomePage(Homepage->Caption()); };
  Label2 = NewLabel(16, 100, "Email:", kLinkLeft - 20);
  Email = NewLink(kLinkLeft, 100);
  Email->OnClick = [this](TComponent&) { OpenMailAddress(Email->Caption()); };
  ContactsLbl = NewLabel(16, 124, "Contacts:");
  LeftContactInfo = NewLabel(kLeftContactLeft, kContactsTop);
  RightContactInfo = NewLabel(kLeftContactLeft + kContactWidth + kContactGap, kContactsTop);
  for (TLabel* column : {LeftContactInfo, RightContactInfo}) {
    column->WordWrap = false;  // a column widens to its longest line instead
    column->Layout = tlTop;
    column->SetBounds(column->Left(), kContactsTop, kContactWidth, 0);
  }
  OKButton = new TButton(this);
  OKButton->SetCaption("OK");
  OKButton->SetBounds(171, 190, 75, 25);
  OKButton->Default = true;
  OKButton->ModalResult = mrOk;
  OKButton->OnClick = [this](TComponent&) { Hide(); };
  OKButton->SetParent(this);
  OnShow = [this](TComponent&) { FormShow(); };
}

void TZebAboutForm::UpdateLanguage(TSLDictionary& texts) { texts_ = &texts; }

TLabel* TZebAboutForm::NewLabel(int left, int top, const std::string& caption, int width) {
  auto* label = new TLabel(this);
  label->SetBounds(left, top, width, kTextLineHeight);
  label->SetCaption(caption);
  label->SetParent(Panel1);
  return label;
}

TLabel* TZebAboutForm::NewLink(int left, int top) {
  TLabel* link = NewLabel(left, top);
  TFont font = link->Font();
  font.Color = clBlue;
  font.Style |= fsUnderline;
  link->SetFont(font);
  link->SetCursor(crHandPoint);
  return link;
}

// Centred once laid out, so that the box of its new height stands in the middle.
void TZebAboutForm::FormShow() {
  const TSLDictionary* product = ZebManager ? ZebManager->ProductInfos() : nullptr;
  const TSLDictionary* company = ZebManager ? ZebManager->CompanyInfos() : nullptr;
  const std::string name = VendorText(product, "ProductName");
  SetCaption((texts_ ? texts_->GetString("MHelp3") : std::string("About")) + " " + name);
  ProductName->SetCaption(name + " " + VendorText(product, "ProductVersion"));
  Homepage->SetCaption(VendorText(company, "Homepage"));
  Email->SetCaption(company ? company->GetString("EmailPart1") + "@" +
                                  company->GetString("EmailPart2")
                            : "");
  CopyrightLbl->SetCaption(VendorText(product, "Copyright"));
  CompanyLbl->SetCaption(VendorText(company, "Name"));
  ShowContacts();
  CenterOverOwner();
}

// Even contacts in the left column, odd ones in the right; each padded to the longest one's
// lines and one more, every line ended by a carriage return, so the contacts of a column stand
// at equal distances. The columns take their design size, or more where the desktop's font needs
// it, so that no contact is cut.
void TZebAboutForm::ShowContacts() {
  const std::vector<TContact> contacts = ContactsOf(ZebManager ? ZebManager->CompanyInfos()
                                                               : nullptr);
  size_t longest = 0;
  for (const TContact& contact : contacts) longest = std::max(longest, contact.size());
  int height = static_cast<int>((contacts.size() + 1) / 2 * kContactLineHeight * (longest + 1));
  std::string columns[2];
  for (size_t i = 0; i < contacts.size(); ++i) {
    TContact lines = contacts[i];
    lines.resize(longest + 1);
    for (const std::string& line : lines) columns[i % 2] += line + '\r';
  }
  LeftContactInfo->SetCaption(columns[0]);
  RightContactInfo->SetCaption(columns[1]);
  const int width = std::max({kContactWidth, LeftContactInfo->NeededWidth(),
                              RightContactInfo->NeededWidth()});
  height = std::max({height, LeftContactInfo->NeededHeight(), RightContactInfo->NeededHeight()});
  const int right_left = kLeftContactLeft + width + kContactGap;
  LeftContactInfo->SetBounds(kLeftContactLeft, kContactsTop, width, height);
  RightContactInfo->SetBounds(right_left, kContactsTop, width, height);
  const int panel_width = std::max(kPanelWidth, right_left + width + kLeftContactLeft);
  Panel1->SetBounds(Panel1->Left(), Panel1->Top(), panel_width, height + 160);
  SetBounds(Left(), Top(), panel_width + 2 * Panel1->Left(), Panel1->Height() + 100);
  OKButton->SetBounds((Width() - OKButton->Width()) / 2, Panel1->Height() + 30, OKButton->Width(),
                      OKButton->Height());
}

}  // namespace tav
