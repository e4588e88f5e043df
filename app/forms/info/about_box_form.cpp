#include "app/forms/info/about_box_form.h"

#include "app/forms/info/version_info_form.h"
#include "device/language/vendor_data.h"
#include "device/model/program_picture.h"
#include "script/composites/sl_array.h"
#include "script/values/sl_string.h"
#include "ui/dialogs/shell_links.h"

namespace tav {

namespace {

// FormShow compares these with the vendor's company ID to choose the brand picture; with another
// ID neither picture is shown.
constexpr int64_t kTavrioID = 1;
constexpr int64_t kIstrandID = 2;

// The lines are broken by hand because the memo showing them has word wrap off. A new line has to
// fit the width of the memo.
constexpr const char* kDisclaimer[] = {
    "DISCLAIMER OF WARRANTY AND LIMITATION OF LIABILITY",
    "This program is provided by Tavrio \"as is\", without warranty of any kind, either",
    "expressed or implied, including but not limited to the implied warranties of",
    "merchantability and fitness for a particular purpose. The entire risk as to the",
    "quality and performance of the program is with you. Should the program prove",
    "defective, you assume the cost of all necessary servicing, repair or correction.",
    "In no event shall Tavrio be liable to you for any damages, including lost profits,",
    "lost data or other incidental or consequential damages arising out of the use or",
    "the inability to use this program, even if Tavrio has been advised of the",
    "possibility of such damages.",
    "Every drive set up with this program must be checked by qualified personnel",
    "before it is put into operation. Settings written to a drive take effect at once:",
    "keep the machine's emergency stop within reach.",
};

}  // namespace

TAboutBoxForm::TAboutBoxForm(TComponent* owner, const TVendorData& vendor,
                             TVersionInfoForm& release_info)
    : TForm(owner), vendor_(vendor), release_info_(release_info) {
  SetName("AboutBoxForm");
  SetCaption("About ");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(540, 490);

  // The panels are made before their contents, since the helpers below use them as parents. Of the
  // 490 pixels of height this one takes 250, which leaves 240 for the upper panel, whose contents
  // end at 92 + 140 = 232.
  BottomPanel = new TPanel(this);
  BottomPanel->SetAlign(alBottom);
  BottomPanel->SetHeight(250);
  BottomPanel->BevelOuter = bvNone;
  BottomPanel->SetParent(this);
  Memo1 = new TMemo(this);
  Memo1->SetBounds(12, 4, 516, 200);
  Memo1->SetReadOnly(true);
  Memo1->WordWrap = false;
  Memo1->ScrollBars = ssVertical;
  for (const char* line : kDisclaimer) Memo1->Lines().Add(line);
  Memo1->SetParent(BottomPanel);
  const auto add_button = [this](const char* caption, int left) {
    auto* button = new TButton(this);
    button->SetCaption(caption);
    button->SetBounds(left, 215, 110, 25);
    button->SetParent(BottomPanel);
    return button;
  };
  // Three buttons of width 110 at 54, 215 and 376 leave gaps of 51 between them and 54 at either
  // edge.
  Button1 = add_button("&OK", 54);
  Button1->Default = true;
  Button1->Cancel = true;  // Esc closes the box and the release information
  Button1->OnClick = [this](TComponent&) { Button1Click(); };
  Button2 = add_button("&Home Page", 215);
  Button2->OnClick = [this](TComponent&) { OpenHomePage(); };
  Button3 = add_button("&Release Info", 376);
  Button3->OnClick = [this](TComponent&) { release_info_.Show(); };

  ClientPanel = new TPanel(this);
  ClientPanel->SetAlign(alClient);
  ClientPanel->BevelOuter = bvNone;
  ClientPanel->SetParent(this);
  Image1 = MakePicture(12, 12, 64, 64);
  Image1->OnPaint = [](TComponent&, TCanvas& canvas) { PaintProgramIcon(canvas, {0, 0, 64, 64}); };
  // Shares its place with the picture below; FormShow makes at most one of the two visible.
  TavrioImage = MakePicture(408, 12, 120, 40);
  TavrioImage->OnPaint = [](TComponent&, TCanvas& canvas) {
    PaintBrand(canvas, "TAVRIO", RGB(0, 84, 159));
  };
  IstrandImage = MakePicture(408, 12, 120, 40);
  IstrandImage->OnPaint = [](TComponent&, TCanvas& canvas) {
    PaintBrand(canvas, "ISTRAND", RGB(0, 122, 61));
  };
  const auto add_label = [this](int top) {
    auto* label = new TLabel(this);
    label->SetBounds(92, top, 300, 19);
    label->SetParent(ClientPanel);
    return label;
  };
  ProgramLbl = add_label(14);
  // A copy is changed and then handed back with SetFont, so the label takes on size and style in
  // one step.
  TFont bold = ProgramLbl->Font();
  bold.Style |= fsBold;
  bold.Size = 12;
  ProgramLbl->SetFont(bold);
  // Raised from the 19 pixels that add_label gives, to make room for the larger font.
  ProgramLbl->SetHeight(24);
  CopyrightLbl = add_label(42);
  HomeLbl = add_label(62);
  TFont link = HomeLbl->Font();
  link.Color = clBlue;
  link.Style |= fsUnderline;
  HomeLbl->SetFont(link);
  HomeLbl->OnClick = [this](TComponent&) { OpenHomePage(); };
  HomeLbl->SetCursor(crHandPoint);
  ContactsMemo = new TMemo(this);
  ContactsMemo->SetBounds(12, 92, 516, 140);
  ContactsMemo->SetReadOnly(true);
  ContactsMemo->ScrollBars = ssVertical;
  ContactsMemo->SetParent(ClientPanel);

  // Filling is put off until the form is shown, so changes in the vendor data appear the next time
  // it opens.
  OnShow = [this](TComponent&) { FormShow(); };
}

// Sets the home page click and the hand cursor for each picture in one place. ClientPanel must
// already exist when this is called.
TPaintBox* TAboutBoxForm::MakePicture(int left, int top, int width, int height) {
  auto* picture = new TPaintBox(this);
  picture->SetBounds(left, top, width, height);
  picture->OnClick = [this](TComponent&) { OpenHomePage(); };
  picture->SetCursor(crHandPoint);
  picture->SetParent(ClientPanel);
  return picture;
}

void TAboutBoxForm::FormShow() {
  const std::string program = vendor_.GetProductInfo("ProgramName");
  SetCaption(program.empty() ? "About" : "About " + program);
  ProgramLbl->SetCaption(vendor_.GetProductInfo("ProgramName") + " - " +
                         vendor_.GetProductInfo("ProgramVersion"));
  HomeLbl->SetCaption(vendor_.GetCompanyInfo("HomePage"));
  const int64_t company = vendor_.GetCompanyID();
  TavrioImage->SetVisible(company == kTavrioID);
  IstrandImage->SetVisible(company == kIstrandID);
  CopyrightLbl->SetCaption(vendor_.GetProductInfo("CopyrightText"));
  // Each contact's lines, then an empty one; what is no text is passed over.
  TStrings& lines = ContactsMemo->Lines();
  // Groups the clearing and the additions into one update, closed by EndUpdate after the loop.
  lines.BeginUpdate();
  lines.Clear();
  for (int32_t i = 0; i < vendor_.GetContactCount(); ++i) {
    const TSLArray* contact = vendor_.GetContact(i);
    // The null test is in the loop condition, so a missing contact adds no text but still gets its
    // empty line. A contact with two strings and a number gives three lines: the two texts and the
    // separator.
    for (int32_t j = 0; contact && j < contact->GetCount(); ++j) {
      const TSLObject* line = contact->GetObjAtIndex(j);
      if (Is<TSLString>(line)) lines.Add(static_cast<const TSLString*>(line)->Value());
    }
    lines.Add("");
  }
  lines.EndUpdate();
}

void TAboutBoxForm::Button1Click() {
  // The release window is opened on its own, so it has to be closed here or it would stay behind
  // after the dialog.
  release_info_.Close();
  SetModalResult(mrOk);
}

// The qualifier selects the free function; without it the member of the same name would hide it
// and the call would not compile.
void TAboutBoxForm::OpenHomePage() { tav::OpenHomePage(vendor_.GetCompanyInfo("HomePage")); }

// Must stay static, because the paint handlers that call it capture no form. The 120 by 40 area
// drawn here matches the bounds given to the brand pictures.
void TAboutBoxForm::PaintBrand(TCanvas& canvas, const char* name, TColor color) {
  canvas.Pen.Color = color;
  canvas.Brush.Color = color;
  canvas.Rectangle({0, 0, 120, 40});
  canvas.Font.Color = clWhite;
  canvas.Font.Style = fsBold;
  canvas.Font.Size = 14;
  // Set after the rectangle is filled, so that the text is drawn over the colour without a
  // background box of its own.
  canvas.Brush.Style = bsClear;
  // Halves the space left over in each direction: a text 80 wide and 20 high starts at 20, 10.
  canvas.TextOut((120 - canvas.TextWidth(name)) / 2, (40 - canvas.TextHeight(name)) / 2, name);
}

}  // namespace tav
