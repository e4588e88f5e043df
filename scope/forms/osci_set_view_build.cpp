/*
 * Builds the widget tree of the settings dialog in code and ties each control's events to the
 * form's handler methods. The constructor makes the page control first, then its sheets, then the
 * content of each sheet and last the buttons, because each stage uses the pointers that the one
 * before it stored. The per-channel and per-trigger controls land in the view arrays, and their
 * events carry the array index, so one handler serves a whole row. Most lists and edits stay empty
 * here; showing the form runs FormShow.
 */
#include "scope/forms/osci_set_view.h"

#include "ui/controls/label.h"
#include "ui/keys.h"

namespace tav {

namespace {

// The form becomes the owner of the control, so the pointers kept in the form's fields are not
// deleted by hand. The parent is a separate matter: it is the container in which the control
// appears and to which left and top relate. An empty name leaves the control unnamed, as the plain
// labels are.
template <typename TKind>
TKind* PlaceSetControl(TOsciSetView& form, TWinControl* parent, const std::string& name, int left,
                       int top, int width, int height) {
  auto* control = new TKind(&form);
  if (!name.empty()) control->SetName(name);
  control->SetBounds(left, top, width, height);
  control->SetParent(parent);
  return control;
}

// A label up to the control it names, which starts at right.
TLabel* PlaceSetLabel(TOsciSetView& form, TWinControl* parent, const std::string& caption,
                      int left, int top, int right) {
  // The text sits 3 pixels lower than the top passed in, so that a row can use one top for the
  // label and its 24-pixel control. The width stops 4 pixels short of right: left 8 and right 120
  // give 108, so the label ends at 116.
  auto* label = PlaceSetControl<TLabel>(form, parent, "", left, top + 3, right - left - 4, 17);
  label->SetCaption(caption);
  return label;
}

// Reads form.PageControl, which must exist already. The constructor calls this once per sheet, in
// the order General, Trigger, Display, Advanced.
TTabSheet* AddSetPage(TOsciSetView& form, const std::string& name, const std::string& caption) {
  auto* page = new TTabSheet(&form);
  page->SetName(name);
  page->SetCaption(caption);
  page->SetPageControl(form.PageControl);
  return page;
}

// Shared by the group lists of the channels and triggers and by the trigger event lists. The
// labels to their right have fixed positions: a channel's list runs from 150 to 310 and its
// "Variable" label starts at 316, so a wider list would cover it.
constexpr int kComboWidth = 160;
constexpr int kUnitWidth = 60;

}  // namespace

// The constructor does not set this; whoever creates the dialog assigns it.
TOsciSetView* OsciSetView = nullptr;

TOsciSetView::TOsciSetView(TComponent* owner) : TForm(owner) {
  SetName("OsciSetView");
  SetCaption("Oscilloscope Settings");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  // The sizes fit together by hand: the page control ends at 532 across and 316 down, and the
  // buttons run from 326 to 351 with "Ok" also ending at 532. A change here means moving those
  // too.
  SetClientSize(540, 360);
  PageControl = PlaceSetControl<TPageControl>(*this, this, "PageControl", 8, 8, 524, 308);
  GeneralTsh = AddSetPage(*this, "GeneralTsh", "General");
  TriggerTsh = AddSetPage(*this, "TriggerTsh", "Trigger");
  DisplayTsh = AddSetPage(*this, "DisplayTsh", "Display");
  AdvancedTsh = AddSetPage(*this, "AdvancedTsh", "Advanced");
  PageControl->SetActivePage(GeneralTsh);
  BuildGeneralPage();
  BuildTriggerPage();
  BuildDisplayPage();
  BuildAdvancedPage();
  BuildButtons();
  ColorDialog = new TColorDialog(this);
  // The handler captures this, which is sound because it is stored in the form itself.
  OnShow = [this](TComponent&) { FormShow(); };
}

TOsciSetView::~TOsciSetView() {
  // Only the registered instance clears the global, so destroying another instance leaves the
  // pointer to the live one intact.
  if (OsciSetView == this) OsciSetView = nullptr;
}

// Moving the focus makes the edit lose it, so Enter leads to the same OnExit handler as leaving by
// mouse or Tab. The lambda keeps a reference to the edit that stores it, so the two end together.
void TOsciSetView::HandleEditKeys(TEdit& edit) {
  edit.OnKeyDown = [this, &edit](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    // Zero marks the key as handled. This happens before the search, so Enter is swallowed even
    // when no later control can take the focus.
    key = 0;
    // The next control of the same parent that takes the focus.
    TWinControl& parent = *edit.Parent();
    // Finds the edit's own index, then looks only at the siblings after it. The search neither
    // wraps round to the start nor leaves the parent, so from the last usable control of a group
    // box the focus stays where it is.
    for (int i = 0; i < parent.ControlCount(); ++i) {
      if (parent.Controls(i) != &edit) continue;
      for (int next = i + 1; next < parent.ControlCount(); ++next) {
        // The cast gives nullptr for children that are not windowed controls and so cannot take
        // the focus.
        auto* control = dynamic_cast<TWinControl*>(parent.Controls(next));
        if (control && control->Enabled() && control->Visible()) {
          control->SetFocus();
          return;
        }
      }
    }
  };
}

void TOsciSetView::HandleCheckKeys(TCheckBox& check) {
  check.OnKeyDown = [&check](TComponent&, uint16_t& key, TShiftState) {
    if (key != VK_RETURN) return;
    key = 0;
    // Goes through the click path of a user instead of setting the checked state directly.
    check.UserClick();
  };
}

void TOsciSetView::BuildGeneralPage() {
  TTabSheet* page = GeneralTsh;
  PlaceSetLabel(*this, page, "Recording Time:", 8, 10, 120);
  RecTimeEdt = PlaceSetControl<TEdit>(*this, page, "RecTimeEdt", 120, 10, 90, 24);
  RecTimeEdt->OnExit = [this](TComponent&) { RecTimeEdtExit(); };
  HandleEditKeys(*RecTimeEdt);
  RecTimeUnitCbo = PlaceSetControl<TComboBox>(*this, page, "RecTimeUnitCbo", 214, 10, kUnitWidth, 24);
  RecTimeUnitCbo->OnChange = [this](TComponent&) { RecTimeUnitCboChange(); };
  PlaceSetLabel(*this, page, "Acquisition Mode: ", 290, 10, 410);
  AcqModeCbo = PlaceSetControl<TComboBox>(*this, page, "AcqModeCbo", 410, 10, 100, 24);
  // "Single Shot" gets index 0 and "Continuous" index 1; code that works with the item index
  // depends on this order.
  AcqModeCbo->Items().Add("Single Shot");
  AcqModeCbo->Items().Add("Continuous");
  AcqModeCbo->OnChange = [this](TComponent&) { AcqModeCboChange(); };
  // Names and captions count from 1, while the view array and the handlers count from 0: index 0
  // gives "Ch1Chk" and "Channel 1". The boxes are 57 apart and 52 high, so the fourth spans 215 to
  // 267; a fifth would reach 324, beyond the 308 of the page control.
  for (int32_t i = 0; i < kChannels; ++i) {
    const std::string number = std::to_string(i + 1);
    TChanSetView& view = chan_views_[i];
    view.GroupBox = PlaceSetControl<TGroupBox>(*this, page, "Ch" + number + "GenGbo", 8,
                                               44 + i * 57, 504, 52);
    view.Check = PlaceSetControl<TCheckBox>(*this, view.GroupBox, "Ch" + number + "Chk", 8, 23,
                                            90, 19);
    view.Check->SetCaption("Channel " + number);
    // The index is captured by value, since the loop variable is gone by the time the event fires.
    view.Check->OnClick = [this, i](TComponent&) { ChChkClick(i); };
    HandleCheckKeys(*view.Check);
    PlaceSetLabel(*this, view.GroupBox, "Group", 104, 22, 150);
    view.DirCbo = PlaceSetControl<TComboBox>(*this, view.GroupBox, "Ch" + number + "DirCbo", 150,
                                             22, kComboWidth, 24);
    view.DirCbo->OnChange = [this, i](TComponent&) { ChanDirCboChange(i); };
    PlaceSetLabel(*this, view.GroupBox, "Variable", 316, 22, 370);
    view.VarCbo = PlaceSetControl<TComboBox>(*this, view.GroupBox, "Ch" + number + "VarCbo", 370,
                                             22, 126, 24);
    view.VarCbo->OnChange = [this, i](TComponent&) { ChanVarCboChange(i); };
  }
}

void TOsciSetView::BuildTriggerPage() {
  TTabSheet* page = TriggerTsh;
  PlaceSetLabel(*this, page, "Trigger Condition:", 8, 10, 130);
  TrigCondCbo = PlaceSetControl<TComboBox>(*this, page, "TrigCondCbo", 130, 10, 120, 24);
  // True marks the change as the user's own choice, which lets the pretrigger and delay follow the
  // condition.
  TrigCondCbo->OnChange = [this](TComponent&) { TrigCondCboChange(true); };
  for (int32_t k = 0; k < kTriggers; ++k) {
    // Knows two letters only. With a larger kTriggers, index 2 would yield "B" again and repeat
    // the control names, and its box, from 268 to 368, would not fit on the sheet.
    const std::string letter = k == 0 ? "A" : "B";
    TTrigSetView& view = trig_views_[k];
    view.GroupBox = PlaceSetControl<TGroupBox>(*this, page, "Cond" + letter + "Gbo", 8,
                                               44 + k * 112, 504, 100);
    view.GroupBox->SetCaption("Condition " + letter);
    PlaceSetLabel(*this, view.GroupBox, "Group", 8, 24, 70);
    view.DirCbo = PlaceSetControl<TComboBox>(*this, view.GroupBox, "Tr" + letter + "DirCbo", 70,
                                             24, kComboWidth, 24);
    view.DirCbo->OnChange = [this, k](TComponent&) { TrigDirCboChange(k); };
    PlaceSetLabel(*this, view.GroupBox, "Variable", 246, 24, 310);
    view.VarCbo = PlaceSetControl<TComboBox>(*this, view.GroupBox, "Tr" + letter + "VarCbo", 310,
                                             24, 186, 24);
    view.VarCbo->OnChange = [this, k](TComponent&) { TrigVarCboChange(k); };
    PlaceSetLabel(*this, view.GroupBox, "Event", 8, 60, 70);
    view.EventCbo = PlaceSetControl<TComboBox>(*this, view.GroupBox, "Tr" + letter + "EventCbo",
                                               70, 60, kComboWidth, 24);
    view.EventCbo->OnChange = [this, k](TComponent&) { TrEventCboChange(k); };
    view.ValEdt = PlaceSetControl<TEdit>(*this, view.GroupBox, "Tr" + letter + "ValEdt", 310, 60,
                                         100, 24);
    // The threshold starts as a number, not as an empty text.
    view.ValEdt->SetText("0");
    view.ValEdt->OnExit = [this, k](TComponent&) { TrValEdtExit(k); };
    HandleEditKeys(*view.ValEdt);
    // Made directly rather than with PlaceSetLabel because it needs a name and a kept pointer: its
    // caption is not fixed here. Its top of 63 repeats the 3-pixel drop of the other labels.
    view.ValUnitLbl = PlaceSetControl<TLabel>(*this, view.GroupBox, "Tr" + letter + "ValUnitLbl",
                                              246, 63, 60, 17);
  }
}

void TOsciSetView::BuildDisplayPage() {
  TTabSheet* page = DisplayTsh;
  auto* axis_x = PlaceSetControl<TGroupBox>(*this, page, "AxisXGbo", 8, 8, 504, 56);
  axis_x->SetCaption("X Axis ");
  PlaceSetLabel(*this, axis_x, "Offset:", 8, 22, 60);
  AxisXOffsetEdt = PlaceSetControl<TEdit>(*this, axis_x, "AxisXOffsetEdt", 60, 22, 90, 24);
  AxisXOffsetEdt->OnExit = [this](TComponent&) { AxisXOffsetEdtExit(); };
  HandleEditKeys(*AxisXOffsetEdt);
  PlaceSetLabel(*this, axis_x, "Division width:", 160, 22, 260);
  AxisXScaleEdt = PlaceSetControl<TEdit>(*this, axis_x, "AxisXScaleEdt", 260, 22, 90, 24);
  AxisXScaleEdt->OnExit = [this](TComponent&) { AxisXScaleEdtExit(); };
  HandleEditKeys(*AxisXScaleEdt);
  AxisXDisUnitCbo = PlaceSetControl<TComboBox>(*this, axis_x, "AxisXDisUnitCbo", 356, 22,
                                               kUnitWidth, 24);
  AxisXDisUnitCbo->OnChange = [this](TComponent&) { AxisXDisUnitCboChange(); };
  SetAxisXColorBtn = PlaceSetControl<TButton>(*this, axis_x, "SetAxisXColorBtn", 440, 22, 40, 24);
  SetAxisXColorBtn->SetCaption("--");
  SetAxisXColorBtn->SetHint("Change color");
  SetAxisXColorBtn->OnClick = [this](TComponent&) { SetAxisXColorBtnClick(); };
  for (int32_t i = 0; i < kChannels; ++i) {
    const std::string number = std::to_string(i + 1);
    // Fills the remaining fields of the same views that BuildGeneralPage began, so each entry
    // spans two sheets. The rows lie directly on the sheet, 34 apart, with no group box per
    // channel; Enter in a scale edit can therefore move on to the colour button and later rows.
    TChanSetView& view = chan_views_[i];
    const int top = 76 + i * 34;
    view.ShowChk = PlaceSetControl<TCheckBox>(*this, page, "Y" + number + "ShowChk", 12, top + 3,
                                              80, 19);
    view.ShowChk->SetCaption("Y" + number + " Axis");
    view.ShowChk->OnClick = [this, i](TComponent&) { ShowChkClick(i); };
    HandleCheckKeys(*view.ShowChk);
    PlaceSetLabel(*this, page, "Offset:", 98, top, 150);
    view.OffsetEdt = PlaceSetControl<TEdit>(*this, page, "Y" + number + "OffsetEdt", 150, top, 90,
                                            24);
    view.OffsetEdt->OnExit = [this, i](TComponent&) { YOffsetEdtExit(i); };
    HandleEditKeys(*view.OffsetEdt);
    PlaceSetLabel(*this, page, "Division width:", 250, top, 350);
    view.ScaleEdt = PlaceSetControl<TEdit>(*this, page, "Y" + number + "ScaleEdt", 350, top, 90,
                                           24);
    view.ScaleEdt->OnExit = [this, i](TComponent&) { YScaleEdtExit(i); };
    HandleEditKeys(*view.ScaleEdt);
    view.ColorBtn = PlaceSetControl<TButton>(*this, page, "Y" + number + "SetColorBtn", 448, top,
                                             40, 24);
    view.ColorBtn->SetCaption("--");
    view.ColorBtn->SetHint("Change color");
    view.ColorBtn->OnClick = [this, i](TComponent&) { SetColorBtnClick(i); };
  }
}

void TOsciSetView::BuildAdvancedPage() {
  TTabSheet* page = AdvancedTsh;
  // Check boxes on this sheet sit 3 pixels below the edit of their row, 13 against 10 and 45
  // against 42, to centre their 19 pixels on its 24.
  PretChk = PlaceSetControl<TCheckBox>(*this, page, "PretChk", 8, 13, 100, 19);
  PretChk->SetCaption("Pretrigger");
  PretChk->OnClick = [this](TComponent&) { PretChkClick(); };
  HandleCheckKeys(*PretChk);
  PretEdt = PlaceSetControl<TEdit>(*this, page, "PretEdt", 120, 10, 60, 24);
  PretEdt->OnExit = [this](TComponent&) { PretEdtExit(); };
  HandleEditKeys(*PretEdt);
  PlaceSetLabel(*this, page, "%", 186, 10, 210);
  DelChk = PlaceSetControl<TCheckBox>(*this, page, "DelChk", 8, 45, 100, 19);
  DelChk->SetCaption("Delay");
  DelChk->OnClick = [this](TComponent&) { DelChkClick(); };
  HandleCheckKeys(*DelChk);
  DelEdt = PlaceSetControl<TEdit>(*this, page, "DelEdt", 120, 42, 90, 24);
  DelEdt->OnExit = [this](TComponent&) { DelEdtExit(); };
  HandleEditKeys(*DelEdt);
  DelTimeUnitCbo = PlaceSetControl<TComboBox>(*this, page, "DelTimeUnitCbo", 216, 42, kUnitWidth,
                                              24);
  DelTimeUnitCbo->OnChange = [this](TComponent&) { DelTimeUnitCboChange(); };
  ShowResChk = PlaceSetControl<TCheckBox>(*this, page, "ShowResChk", 8, 77, 320, 19);
  ShowResChk->SetCaption("Show always result in countinuous mode");
  ShowResChk->OnClick = [this](TComponent&) { ShowResChkClick(); };
  HandleCheckKeys(*ShowResChk);
  auto* timing = PlaceSetControl<TGroupBox>(*this, page, "RecTimeGbo", 8, 108, 504, 92);
  timing->SetCaption("Set Recording Time  ");
  PlaceSetLabel(*this, timing, "Sample Period:", 8, 24, 140);
  SampPrdEdt = PlaceSetControl<TEdit>(*this, timing, "SampPrdEdt", 140, 24, 90, 24);
  SampPrdEdt->OnExit = [this](TComponent&) { SampPrdEdtExit(); };
  HandleEditKeys(*SampPrdEdt);
  SampPrdUnitCbo = PlaceSetControl<TComboBox>(*this, timing, "SampPrdUnitCbo", 236, 24,
                                              kUnitWidth, 24);
  SampPrdUnitCbo->OnChange = [this](TComponent&) { SampPrdUnitCboChange(); };
  PlaceSetLabel(*this, timing, "Number of Samples:", 8, 56, 140);
  NrOfSampEdt = PlaceSetControl<TEdit>(*this, timing, "NrOfSampEdt", 140, 56, 90, 24);
  NrOfSampEdt->OnExit = [this](TComponent&) { NrOfSampEdtExit(); };
  HandleEditKeys(*NrOfSampEdt);
}

// The buttons belong to the form, not to a sheet, so they stay visible whichever tab is active.
// Neither has a click handler here: the modal result ends the dialog and tells the caller which
// one was chosen.
void TOsciSetView::BuildButtons() {
  Button1 = PlaceSetControl<TButton>(*this, this, "Button1", 376, 326, 75, 25);
  Button1->SetCaption("Cancel");
  Button1->ModalResult = mrCancel;
  Button1->Cancel = true;  // Escape closes the dialog as cancelled
  Button2 = PlaceSetControl<TButton>(*this, this, "Button2", 457, 326, 75, 25);
  Button2->SetCaption("Ok");
  Button2->ModalResult = mrOk;
}

}  // namespace tav
