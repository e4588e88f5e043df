/*
 * Builds a floating form with two pages and shows one object's properties on the first, its kind
 * above them and its description below. ShowProperties remembers the list and the object and fills
 * the rows; Return or leaving an edit, or a choice in a drop-down list, sends the text back
 * through the matching property item. Clear forgets both pointers together, and the write handlers
 * do nothing without a list. Row numbers start at 1, so row n shows property n - 1, while row 0
 * shows the kind.
 */
#include "device/properties/property_window.h"

#include <algorithm>
#include <exception>

#include "device/language/language_text.h"
#include "device/language/program_languages.h"
#include "device/model/program_images.h"
#include "device/properties/property_list.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/keys.h"

namespace tav {

TPropertyInspector* PropertyInspector = nullptr;

namespace {

constexpr int kInitialRows = 10;
constexpr int kRowSpacing = 25;
constexpr int kLabelLeft = 5;
constexpr int kLabelWidth = 92;
constexpr int kValueLeft = 100;
constexpr int kControlHeight = 23;
constexpr int kRightMargin = 28;  // right of the values, room for the rows' scroll bar
constexpr int kMinInfoHeight = 60;

// The language text of key in the information language; the text as designed when the table
// has none.
std::string InfoText(const std::string& key, const std::string& designed) {
  const std::string text = InfoSysText(key);
  return text.empty() ? designed : text;
}

// Two sources count: the flag set on the item, and the item's own answer, which for accessor
// properties means that no writer was given.
bool IsReadOnly(const TPropertyItem& item) { return item.ReadOnly || item.IsReadOnly(); }

// The item's value for the object; a value it cannot read shows empty.
std::string ValueText(const TPropertyItem& item, TPropertyObject& object) {
  // Catching here keeps one failing reader from breaking off the display of the remaining rows.
  try {
    return item.GetValue(object);
  } catch (const std::exception&) {
    return "";
  }
}

// The entry that is exactly text, or -1.
int IndexOfText(const TStrings& items, const std::string& text) {
  for (int i = 0; i < items.Count(); ++i) {
    if (items[i] == text) return i;
  }
  // ComboWrite takes a negative index as no choice and writes nothing.
  return -1;
}

}  // namespace

TPropertyInspector::TPropertyInspector(TComponent* owner) : TForm(owner) {
  SetName("PropertyInspector");
  SetCaption("Object Inspector");
  SetClientSize(394, 252);
  SetMinSize(325, 244);
  SetColor(clWhite);
  SetIcon(ProgramImageName(piObjectInspector));
  BorderIcons = biSystemMenu;
  StayOnTop = true;
  SetPosition(poOwnerCorner);  // off the tree and the status bar, which the user reads

  Panel2 = new TPanel(this);
  Panel2->SetAlign(alBottom);
  Panel2->SetHeight(41);
  Panel2->BevelOuter = bvNone;
  Panel2->SetParent(this);
  ShowCheckBox = new TCheckBox(this);
  ShowCheckBox->SetCaption("Show Object Inspector after Login");
  ShowCheckBox->SetBounds(8, 11, 260, 19);
  ShowCheckBox->SetParent(Panel2);
  ShowCheckBox->OnClick = [this](TComponent&) { ShowCheckBoxClick(); };
  Button1 = new TButton(this);
  Button1->SetCaption("Close");
  // The left position is provisional; FormResize moves the button to the panel's right edge.
  Button1->SetBounds(0, 8, 75, 25);
  Button1->SetParent(Panel2);
  Button1->OnClick = [this](TComponent&) { Close(); };

  PageControl1 = new TPageControl(this);
  PageControl1->SetAlign(alClient);
  PageControl1->SetParent(this);
  PageControl1->OnChange = [this](TComponent&) { PageControl1Change(); };
  HelpTab = new TTabSheet(this);
  HelpTab->SetCaption("&Object description");
  HelpTab->SetPageControl(PageControl1);
  RowsBox = new TScrollBox(this);
  RowsBox->SetAlign(alClient);
  RowsBox->SetParent(HelpTab);
  InfoTab = new TTabSheet(this);
  InfoTab->SetCaption("&What is the Object Inspector?");
  InfoTab->SetPageControl(PageControl1);
  Panel1 = new TPanel(this);
  Panel1->SetAlign(alLeft);
  Panel1->SetWidth(72);
  Panel1->BevelOuter = bvNone;
  Panel1->SetParent(InfoTab);
  Image1 = new TPaintBox(this);
  Image1->SetBounds(8, 8, 56, 56);
  Image1->SetParent(Panel1);
  Image1->OnPaint = [this](TComponent&, TCanvas& canvas) { PaintImage(canvas); };
  InfoRichEdit = new TRichEdit(this);
  InfoRichEdit->SetAlign(alClient);
  InfoRichEdit->SetReadOnly(true);
  InfoRichEdit->ScrollBars = ssVertical;
  InfoRichEdit->SetParent(InfoTab);

  TypeRow = MakeRow(0);
  TypeRow.Label->SetCaption("Object Type");
  TypeRow.Edit->SetEnabled(false);
  for (int n = 1; n <= kInitialRows; ++n) Rows.push_back(MakeRow(n));
  DescriptionLabel = new TLabel(this);
  DescriptionLabel->SetCaption("Description");
  DescriptionLabel->SetBounds(kLabelLeft, 0, kLabelWidth, 17);
  DescriptionLabel->SetVisible(false);
  DescriptionLabel->SetParent(RowsBox);
  InfoBox = new TRichEdit(this);
  InfoBox->SetBounds(kValueLeft, 0, 280, 100);
  InfoBox->SetReadOnly(true);
  InfoBox->ScrollBars = ssVertical;
  InfoBox->SetVisible(false);
  InfoBox->SetParent(RowsBox);
  PageControl1->SetActivePage(HelpTab);

  // Hooked up once all controls exist, because both handlers use pointers that have no value
  // before they are created.
  OnShow = [this](TComponent&) { FormShow(); };
  OnResize = [this](TComponent&) { FormResize(); };
}

TPropertyInspector::~TPropertyInspector() {
  // Another instance being destroyed leaves the global alone. Resetting it keeps a list destroyed
  // later from calling a dead inspector.
  if (PropertyInspector == this) PropertyInspector = nullptr;
}

TPropertyInspector::TEditBox TPropertyInspector::MakeRow(int n) {
  // Each row holds both an edit and a drop-down list in the same place; ShowRow makes one of them
  // visible.
  TEditBox row{new TLabel(this), new TEdit(this), new TComboBox(this)};
  row.Label->SetCaption("Caption" + std::to_string(n));
  // Row 3, for example, has its label at 25 * 3 + 13 = 88 and its value controls three pixels
  // higher, at 85.
  row.Label->SetBounds(kLabelLeft, kRowSpacing * n + 13, kLabelWidth, 17);
  row.Edit->SetBounds(kValueLeft, kRowSpacing * n + 10, 280, kControlHeight);
  row.Combo->SetBounds(kValueLeft, kRowSpacing * n + 10, 280, kControlHeight);
  row.Combo->Style = csDropDownList;
  for (TControl* control : {static_cast<TControl*>(row.Label), static_cast<TControl*>(row.Edit),
                            static_cast<TControl*>(row.Combo)}) {
    control->SetVisible(false);
    control->SetParent(RowsBox);
  }
  // The kind of object is shown but not edited, so row 0 gets no write handlers.
  if (n == 0) return row;
  // The handlers capture the row's number, not a reference to the row, because Rows may move its
  // elements when it grows.
  row.Edit->OnKeyDown = [this, n](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    EditWrite(n);
  };
  // EditWrite does not compare with the old value, so leaving an edit also writes an unchanged
  // text, and Return followed by leaving writes twice.
  row.Edit->OnExit = [this, n](TComponent&) { EditWrite(n); };
  row.Combo->OnChange = [this, n](TComponent&) { ComboWrite(n); };
  row.Combo->OnExit = [this, n](TComponent&) { ComboWrite(n); };
  return row;
}

TPropertyInspector::TEditBox& TPropertyInspector::Row(int n) {
  // A longer list gets more rows at the same spacing, so that none of its items is hidden.
  while (static_cast<int>(Rows.size()) < n) {
    Rows.push_back(MakeRow(static_cast<int>(Rows.size()) + 1));
  }
  // The reference holds only until Rows grows, so a caller must finish with it before asking for a
  // further row.
  return Rows[static_cast<size_t>(n - 1)];
}

void TPropertyInspector::ShowProperties(TPropertyObject& object, TPropertyList& list) {
  PageControl1->SetActivePage(HelpTab);
  // Both members are set before the rows are filled, since ShowRow and Description read them.
  list_ = &list;
  object_ = &object;
  TypeRow.Edit->SetText(list.Title);
  TypeRow.Label->SetVisible(true);
  TypeRow.Edit->SetVisible(true);
  const int count = list.GetPropertyCount();
  for (int n = 1; n <= count; ++n) ShowRow(Row(n), n);
  // Rows left from a longer list are hidden and kept for reuse: with 3 properties and 10 rows,
  // indices 3 to 9 disappear.
  for (size_t i = static_cast<size_t>(count); i < Rows.size(); ++i) {
    for (TControl* control : {static_cast<TControl*>(Rows[i].Label),
                              static_cast<TControl*>(Rows[i].Edit),
                              static_cast<TControl*>(Rows[i].Combo)}) {
      control->SetVisible(false);
    }
  }
  InfoBox->Lines().Clear();
  InfoBox->SetText(Description());
  // The description goes one spacing below the last label in use, or below the type row when there
  // are no properties. With three rows at their designed places that is 88 + 25 = 113.
  const TLabel* last = count > 0 ? Rows[static_cast<size_t>(count - 1)].Label : TypeRow.Label;
  const int top = last->Top() + kRowSpacing;
  DescriptionLabel->SetBounds(kLabelLeft, top, kLabelWidth, 17);
  InfoBox->SetBounds(kValueLeft, top, InfoBox->Width(), InfoBox->Height());
  DescriptionLabel->SetVisible(true);
  InfoBox->SetVisible(true);
  // Has to follow the move, because the description's height is worked out from its new top.
  FormResize();
}

void TPropertyInspector::ShowRow(TEditBox& row, int n) {
  TPropertyItem& item = list_->GetProperty(n - 1);
  row.Label->SetCaption(item.GetCaption());
  row.Label->SetVisible(true);
  const std::string value = ValueText(item, *object_);
  if (item.EditorKind == "COMBO") {
    row.Edit->SetVisible(false);
    row.Combo->Items().Clear();
    row.Combo->SetEnabled(!IsReadOnly(item));
    size_t start = 0;
    // The comparison includes the end, so a trailing comma gives a last empty choice and an empty
    // ComboItems gives a single empty one. For "DEC,HEX" the pieces start at 0 and 4 and end at 3
    // and 7; start then becomes 8, past the size of 7, and the loop stops.
    while (start <= item.ComboItems.size()) {
      // Without a further comma find returns npos, which min turns into the end of the text.
      const size_t comma = std::min(item.ComboItems.find(',', start), item.ComboItems.size());
      row.Combo->Items().Add(item.ComboItems.substr(start, comma - start));
      start = comma + 1;
    }
    row.Combo->SetVisible(true);
    // The index refers to the items, so it is set after they have been filled in.
    row.Combo->SetItemIndex(IndexOfText(row.Combo->Items(), value));
  } else {
    row.Combo->SetVisible(false);
    row.Edit->SetEnabled(!IsReadOnly(item));
    row.Edit->SetText(value);
    row.Edit->SetVisible(true);
  }
}

std::string TPropertyInspector::Description() const {
  return list_ ? list_->GetInfoText(ProgramLanguages.InfoSysLanguage) : "";
}

void TPropertyInspector::Clear() {
  TypeRow.Label->SetVisible(false);
  TypeRow.Edit->SetVisible(false);
  for (TEditBox& row : Rows) {
    row.Label->SetVisible(false);
    row.Edit->SetVisible(false);
    row.Combo->SetVisible(false);
  }
  DescriptionLabel->SetVisible(false);
  InfoBox->SetVisible(false);
  InfoBox->Lines().Clear();
  // Reset as a pair: a list_ that is not null means that object_ is set too, which lets the
  // handlers test list_ alone.
  list_ = nullptr;
  object_ = nullptr;
}

void TPropertyInspector::UpdateLanguage() {
  SetCaption(InfoText("Object_Inspector", "Object Inspector"));
  if (list_) {
    InfoBox->SetText(Description());
    TypeRow.Label->SetCaption(InfoText("Object_Type", "Object Type"));
    DescriptionLabel->SetCaption(InfoText("Description", "Description"));
  }
  InfoRichEdit->SetText(InfoText("ObjectInspectorHelpText", ""));
  HelpTab->SetCaption(InfoText("ObjectDescription", "&Object description"));
  InfoTab->SetCaption(InfoText("WhatIsObjectInspector", "&What is the Object Inspector?"));
  // The login option's state is copied into the box here; ShowCheckBoxClick copies the other way
  // when the user clicks.
  if (LoginOption) ShowCheckBox->SetChecked(LoginOption->Checked());
  ShowCheckBox->SetCaption(InfoText("ShowObjectInspector", "Show Object Inspector after Login"));
  Button1->SetCaption(InfoText("CloseObjectInspector", "Close"));
}

void TPropertyInspector::FormShow() {
  PageControl1->SetActivePage(HelpTab);
  // Picks up a language or login option that changed while the window was hidden.
  UpdateLanguage();
  FormResize();
}

void TPropertyInspector::FormResize() {
  if (list_) {
    // The values end at the box's margin, also where labels grown for a larger font moved them.
    const auto fit = [this](TControl* control) {
      // With a client width of 394 and a control at 100, the width becomes 394 - 100 - 28 = 266. A
      // very narrow box stops at 92, the width of a label.
      control->SetWidth(
          std::max(RowsBox->ClientWidth() - control->Left() - kRightMargin, kLabelWidth));
    };
    fit(TypeRow.Edit);
    for (TEditBox& row : Rows) {
      fit(row.Edit);
      fit(row.Combo);
    }
    // The description takes the rest of the page; a page too short for the rows scrolls.
    const int height =
        std::max(RowsBox->ClientHeight() - InfoBox->Top() - 8, kMinInfoHeight);
    fit(InfoBox);
    InfoBox->SetHeight(height);
  }
  // Keeps three pixels free at the right: in a panel 394 wide, a button of 75 starts at 316. This
  // runs without a list too, as the button is there in either case.
  Button1->SetBounds(Panel2->Width() - Button1->Width() - 3, Button1->Top(), Button1->Width(),
                     Button1->Height());
}

void TPropertyInspector::PageControl1Change() {
  if (PageControl1->ActivePage() == InfoTab) {
    InfoRichEdit->SetText(InfoText("ObjectInspectorHelpText", ""));
  }
}

void TPropertyInspector::ShowCheckBoxClick() {
  if (LoginOption) LoginOption->SetChecked(ShowCheckBox->Checked());
}

void TPropertyInspector::EditWrite(int n) {
  // n can exceed the count, because rows made for an earlier, longer list keep their handlers.
  if (!list_ || n > list_->GetPropertyCount()) return;
  TEdit* edit = Row(n).Edit;
  // A hidden edit belongs to a row that uses its drop-down list. An empty one is not written,
  // since it may stand for a value that could not be read, which ValueText shows as empty.
  if (!edit->Visible() || edit->Text().empty()) return;
  TPropertyItem& item = list_->GetProperty(n - 1);
  // Remembered before the write, so that the error branch can tell whether the same object is
  // still shown.
  TPropertyObject& object = *object_;
  try {
    // After a successful write the edit keeps the typed text; the value is not read back.
    item.SetValue(object, edit->Text());
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
    // The message box's loop may have shown another object meanwhile.
    if (object_ == &object) edit->SetText(ValueText(item, object));
  }
}

void TPropertyInspector::ComboWrite(int n) {
  if (!list_ || n > list_->GetPropertyCount()) return;
  TComboBox* combo = Row(n).Combo;
  // The index is negative while the property's value matches none of the choices.
  if (!combo->Visible() || combo->ItemIndex() < 0) return;
  TPropertyItem& item = list_->GetProperty(n - 1);
  TPropertyObject& object = *object_;
  try {
    item.SetValue(object, combo->Items()[combo->ItemIndex()]);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
    // Puts the selection back to the value the object still has, or to none when that value is not
    // among the choices.
    if (object_ == &object) combo->SetItemIndex(IndexOfText(combo->Items(), ValueText(item, object)));
  }
}

// A magnifying glass over a sheet of text: the inspector looks at what is selected.
void TPropertyInspector::PaintImage(TCanvas& canvas) {
  canvas.Pen.Color = clGray;
  canvas.Brush.Color = clWhite;
  canvas.Rectangle({4, 2, 40, 48});
  // y takes the values 10, 17, 24, 31 and 38, which makes five lines of text.
  for (int y = 10; y <= 38; y += 7) canvas.Line(10, y, 34, y);
  canvas.Pen.Color = clNavy;
  canvas.Pen.Width = 3;
  // Set after the filled sheet is drawn, so that its lines stay visible through the glass.
  canvas.Brush.Style = bsClear;
  canvas.Ellipse({22, 20, 44, 42});
  canvas.Line(41, 39, 53, 52);
}

}  // namespace tav
