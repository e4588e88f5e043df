/*
 * Builds the control panel's controls in code, lays them out for 96 dpi and wires their events to
 * the form's click and edit handlers. The constructor makes the upper row of three columns first,
 * since the lower row takes its height and widths from it, and then hands the root panel to the
 * view. The controls start with placeholder texts; the link's activation and the service client's
 * updates fill them later. Row tops and text heights pass through Y(), which scales them to the
 * screen, while lefts and widths are given unscaled. The IO lines are made apart from the rest,
 * when the link reports that it was created.
 */
#include "drive/forms/control_panel_form.h"

#include <algorithm>
#include <memory>

#include "device/model/model_item.h"
#include "device/model/model_manager.h"
#include "device/model/program_images.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "ui/application.h"
#include "ui/canvas.h"
#include "ui/keys.h"

namespace tav {

namespace {

constexpr int kRowTop = 40;     // the first bit's row
constexpr int kRowHeight = 16;  // of a bit's row
// With sixteen rows of 16 from 40 this is 296, the top from which the texts under the bits are
// placed.
constexpr int kBitsBottom = kRowTop + TControlPanelForm::kBits * kRowHeight;
// The override columns of the control word: the mask's images and the value's, each with its
// dotted connector line through the rows.
constexpr int kMaskLeft = 240;
constexpr int kValueLeft = 262;

}  // namespace

TControlPanelForm::TControlPanelForm(TComponent* owner, TApplicationView& view)
    : TForm(owner), view_(view) {
  SetName("ControlPanelForm");
  // screen_dpi_ is initialised before this body runs, so Y() can be used from here on. At 144 dpi
  // the height becomes 990 while the width stays 1180.
  SetBounds(0, 0, 1180, Y(660));
  // The panel shows in the host's view area, which scrolls it as a whole: a second scroll area
  // inside it would hide its lower and right parts behind scroll bars of their own.
  Panel = new TPanel(this);
  Panel->SetAlign(alClient);
  Panel->BevelOuter = bvNone;
  Panel->SetParent(this);
  // The order matters: the bottom panels read PanelTop's height and PanelLeft's width.
  CreateTopPanels();
  CreateBottomPanels();
  view_.SetPanel(*Panel);
  // The callbacks are set once the controls they reach exist; the control pointers have no initial
  // value before that.
  client_.OnUpdate = [this](TServiceClient&) { Refresh(); };
  // The IO lines take the link's image list when they are built, so they wait for this callback.
  link_.OnCreated = [this] { CreateForceLines(); };
  link_.OnActivated = [this] { Activated(); };
  link_.OnDeactivated = [this] { Deactivated(); };
}

TLabel* TControlPanelForm::AddLabel(TWinControl* parent, const std::string& caption, int left,
                                    int top, int width) {
  auto* label = new TLabel(this);
  label->SetCaption(caption);
  // A negative width asks for the caption's own width, measured back to 96 dpi. An explicit one
  // leaves room for texts set later, such as the 214 of a control bit whose caption is empty at
  // first.
  label->SetBounds(left, Y(top), width < 0 ? CaptionWidth(*label, true) : width, Y(15));
  label->SetParent(parent);
  return label;
}

int TControlPanelForm::ScreenDpi() {
  // A screen below 96 dpi counts as 96, so Y() never makes a row smaller than laid out. This runs
  // from a member initialiser and therefore must not depend on the form's other members.
  return std::max(kDesignDpi, RequireApplication().CreateScreenCanvas()->PixelsPerInchY());
}

int TControlPanelForm::CaptionWidth(const TLabel& label, bool at_design_dpi) {
  const std::unique_ptr<TCanvas> canvas = RequireApplication().CreateScreenCanvas();
  // The canvas has to take the label's font before measuring, or the width would be that of the
  // canvas's own font.
  canvas->Font = label.Font();
  const int width = canvas->TextWidth(label.Caption());
  // The whole-number division drops the fraction: 150 pixels at 144 dpi come back as 100, and 100
  // pixels as 66.
  return at_design_dpi ? width * kDesignDpi / canvas->PixelsPerInchY() : width;
}

// The picture keeps its 16 pixels at any resolution. At 144 dpi its slot is 24 high, so it moves
// down by 4; at 96 dpi it does not move.
TImage* TControlPanelForm::AddImage(TWinControl* parent, int image, int left, int top) {
  // Owned by the form, whatever panel it sits on, so that Activated() finds it among the form's
  // components and gives it the image list.
  auto* picture = new TImage(this);
  picture->SetImageIndex(image);
  // Centred in its 16-pixel slot as the slot grows with the font.
  picture->SetBounds(left, Y(top) + (Y(16) - 16) / 2, 16, 16);
  picture->SetParent(parent);
  return picture;
}

TButton* TControlPanelForm::AddButton(TWinControl* parent, const std::string& caption, int left,
                                      int top) {
  auto* button = new TButton(this);
  button->SetCaption(caption);
  // A caption that needs more room gets its width from the caller afterwards, as the read and send
  // buttons do.
  button->SetBounds(left, Y(top), 90, Y(25));
  button->SetParent(parent);
  return button;
}

TDottedLine* TControlPanelForm::AddLeader(TWinControl* parent, int top) {
  auto* leader = new TDottedLine(this);
  // PlaceLeader() replaces these bounds as soon as the caption's text is known.
  leader->SetBounds(0, top, 1, 3);
  leader->SetVisible(false);  // placed with its caption
  leader->SetParent(parent);
  return leader;
}

void TControlPanelForm::PlaceLeader(TDottedLine& leader, const TLabel& caption,
                                    const TLabel& flag) const {
  constexpr int kBaseline = 11;  // of a row's text
  // The text's width is measured because the label's own spans its whole column and would leave no
  // room for the dots.
  const int left = caption.Left() + CaptionWidth(caption) + 2;
  // With a caption at 5, a text 80 wide and the flag at 222, the dots start at 87 and are 132
  // wide, which ends them 3 before the flag.
  const int width = flag.Left() - 3 - left;
  leader.SetBounds(left, caption.Top() + Y(kBaseline) - 1, std::max(width, 1), 3);
  // A text that reaches the flag gives a width below 3, even a negative one. The bounds are then
  // held at 1 or more and the dots are hidden.
  leader.SetVisible(width >= 3);
}

void TControlPanelForm::CreateTopPanels() {
  PanelTop = new TPanel(this);
  // Placed, not aligned: the view area scrolls over the columns' full width.
  PanelTop->SetBounds(0, 0, 1180, Y(kBitsBottom + 50));
  PanelTop->BevelOuter = bvNone;
  PanelTop->SetParent(Panel);
  const auto column = [this](const std::string& caption, int width, TAlign align) {
    auto* panel = new TPanel(this);
    // PanelTop's height is read back already scaled, so it must not go through Y() again.
    panel->SetBounds(0, 0, width, PanelTop->Height());
    panel->SetAlign(align);
    panel->BevelOuter = bvLowered;
    panel->SetParent(PanelTop);
    AddLabel(panel, caption, 5, 4);
    return panel;
  };
  PanelLeft = column("Control", 470, alLeft);
  PanelMiddle = column("Status", 420, alLeft);
  // Takes what the two left-aligned columns leave, at first 1180 - 470 - 420 = 290, and more when
  // one of them is folded.
  PanelRight = column("Monitoring", 290, alClient);
  const auto size_button = [this](TPanel* parent) {
    auto* button = new TPanel(this);
    // The caption is also the fold's state: FoldPanel() folds on "<<" and unfolds on anything
    // else, so an unfolded column has to start with it.
    button->SetCaption("<<");
    // FoldPanel() keeps the same distance of 30 from the right edge when it changes the width.
    button->SetBounds(parent->Width() - 30, Y(2), 26, Y(18));
    button->SetParent(parent);
    return button;
  };
  LeftPanelSizeBtn = size_button(PanelLeft);
  LeftPanelSizeBtn->SetHint(std::string("Hide ") + kLeftPanelInformation);
  LeftPanelSizeBtn->OnClick = [this](TComponent&) { LeftPanelSizeBtnClick(); };
  MiddlePanelSizeBtn = size_button(PanelMiddle);
  MiddlePanelSizeBtn->SetHint(std::string("Hide ") + kMiddlePanelInformation);
  MiddlePanelSizeBtn->OnClick = [this](TComponent&) { MiddlePanelSizeBtnClick(); };
  CreateControlColumn();
  CreateStatusColumn();
  CreateMonitoringColumn();
}

void TControlPanelForm::CreateControlColumn() {
  AddLabel(PanelLeft, "Control Word:", 5, 22, 83);
  ActCtrlValueLbl = AddLabel(PanelLeft, "$xxxx", 90, 22, 60);
  for (int bit = 0; bit < kBits; ++bit) {
    // Left unscaled, because AddLabel() and AddImage() scale it themselves; the direct SetBounds()
    // calls need Y(top).
    const int top = kRowTop + bit * kRowHeight;
    // The lines first, so that the images lie over them.
    const int line_height = bit == kBits - 1 ? kRowHeight + 8 : kRowHeight;
    LineLeft[bit] = new TDottedLine(this);
    // The offset of 7 puts the 3-pixel line in the middle of the 16-pixel images. The height is
    // the distance between two scaled tops, so each line ends exactly where the next one starts.
    // The last line is 24 high and ends at 304, level with the mask's text below the rows.
    LineLeft[bit]->SetBounds(kMaskLeft + 7, Y(top), 3, Y(top + line_height) - Y(top));
    LineLeft[bit]->SetParent(PanelLeft);
    LineRight[bit] = new TDottedLine(this);
    // Each of these runs 16 further, into the next row. The last one goes from 280 to 320 and so
    // passes the mask's text and ends level with the value's text, one row lower.
    LineRight[bit]->SetBounds(kValueLeft + 7, Y(top), 3, Y(top + line_height + 16) - Y(top));
    LineRight[bit]->SetParent(PanelLeft);
    control_leaders_[bit] = AddLeader(PanelLeft, top);
    // Ends at 219, which leaves the same gap of 3 before the flag that PlaceLeader() keeps.
    CtrlFlagCaption[bit] = AddLabel(PanelLeft, "", 5, top, 214);
    CtrlFlag[bit] = AddLabel(PanelLeft, "x", 222, top);
    // The clear and the set image share one spot in each column. Each has its own click handler,
    // so the image that was clicked tells which change to ask for.
    CtrlFixCopyMaskUnChecked[bit] = AddImage(PanelLeft, piForceBitClear, kMaskLeft, top);
    CtrlFixCopyMaskChecked[bit] = AddImage(PanelLeft, piForceBitSet, kMaskLeft, top);
    CtrlFixUnChecked[bit] = AddImage(PanelLeft, piForceBitClear, kValueLeft, top);
    CtrlFixChecked[bit] = AddImage(PanelLeft, piForceBitSet, kValueLeft, top);
    CtrlSourceLbl[bit] = AddLabel(PanelLeft, "........xxx", 285, top, 180);
    // The bit is captured by value; a reference to the loop variable would no longer be valid when
    // the user clicks.
    CtrlFixCopyMaskUnChecked[bit]->OnClick = [this, bit](TComponent&) {
      CtrlFixCopyMaskUnCheckedClick(bit);
    };
    CtrlFixCopyMaskChecked[bit]->OnClick = [this, bit](TComponent&) {
      CtrlFixCopyMaskCheckedClick(bit);
    };
    CtrlFixUnChecked[bit]->OnClick = [this, bit](TComponent&) { CtrlFixUnCheckedClick(bit); };
    CtrlFixChecked[bit]->OnClick = [this, bit](TComponent&) { CtrlFixCheckedClick(bit); };
  }
  AddLabel(PanelLeft, "Enable Manual Override", kMaskLeft - 120, kBitsBottom + 8);
  AddLabel(PanelLeft, "Override Value", kValueLeft + 14, kBitsBottom + 24);
}

void TControlPanelForm::CreateStatusColumn() {
  AddLabel(PanelMiddle, "Status Word:", 5, 22, 83);
  ActStatValueLbl = AddLabel(PanelMiddle, "$xxxx", 90, 22, 60);
  AddLabel(PanelMiddle, "Warn Word:", 215, 22, 83);
  WarnCodeValueLbl = AddLabel(PanelMiddle, "$xxxx", 300, 22, 60);
  for (int bit = 0; bit < kBits; ++bit) {
    // The same tops as in the control column, so that a bit's rows stand level across the columns.
    const int top = kRowTop + bit * kRowHeight;
    status_leaders_[bit] = AddLeader(PanelMiddle, top);
    StatusFlagCaption[bit] = AddLabel(PanelMiddle, "", 5, top, 187);
    StatFlag[bit] = AddLabel(PanelMiddle, "x", 195, top);
    warn_leaders_[bit] = AddLeader(PanelMiddle, top);
    WarnFlagCaptionLbl[bit] = AddLabel(PanelMiddle, "", 215, top, 182);
    WarnFlag[bit] = AddLabel(PanelMiddle, "x", 400, top);
  }
  AddLabel(PanelMiddle, "Main State:", 5, kBitsBottom + 8, 83);
  ActOpMainStateValueLbl = AddLabel(PanelMiddle, "$xx", 90, kBitsBottom + 8, 60);
  AddLabel(PanelMiddle, "Sub State:", 5, kBitsBottom + 24, 83);
  ActOpSubStateValueLbl = AddLabel(PanelMiddle, "$xx", 90, kBitsBottom + 24, 60);
  AddLabel(PanelMiddle, "Error Code:", 215, kBitsBottom + 8, 83);
  ErrorCodeValueLbl = AddLabel(PanelMiddle, "$xxxx", 300, kBitsBottom + 8, 60);
}

void TControlPanelForm::CreateMonitoringColumn() {
  // The order of the captions fixes the index under which each value label is stored below, so
  // moving a caption means moving its index too.
  const char* const captions[] = {"Connection:",     "Firmware:",     "Actual Position:",
                                  "Demand Position:", "Motor Current:", "Logic Supply:",
                                  "Motor Supply:",   "Force Factor:", "Operation State:",
                                  "Motor:"};
  std::array<TLabel*, 10> values{};
  // Rows are 20 apart from 22 on, which puts the tenth, the motor's, at 202, where its two
  // pictures are placed as well.
  for (int row = 0; row < 10; ++row) {
    const int top = 22 + row * 20;
    AddLabel(PanelRight, captions[row], 5, top, 103);
    values[static_cast<size_t>(row)] = AddLabel(PanelRight, "xxx", 110, top, 170);
  }
  ConnectionStatusInfoLbl = values[0];
  FirmwareStatusInfoLbl = values[1];
  ActPosValueLbl = values[2];
  DemPosValueLbl = values[3];
  MotorCurrentValueLbl = values[4];
  LogSupVoltageValueLbl = values[5];
  MotSupVoltageValueLbl = values[6];
  ForceFactorValueLbl = values[7];
  OpStateStringLbl = values[8];
  MotorStatusLbl = values[9];
  // The motor's value gives up its place at 110 to the pictures and moves to 130. Its top is read
  // back already scaled.
  MotorStatusLbl->SetBounds(130, MotorStatusLbl->Top(), 10, Y(15));
  MotorOnPic = AddImage(PanelRight, piOn, 110, 22 + 9 * 20);
  MotorOffPic = AddImage(PanelRight, piOff, 110, 22 + 9 * 20);
  const int warn_top = 22 + 10 * 20 + 6;
  // Both icons share one spot, and HelpIcoClick() asks which of them is visible.
  WarnIco = AddImage(PanelRight, piWarning, 5, warn_top);
  ErrorIco = AddImage(PanelRight, piError, 5, warn_top);
  WarnErrorLbl = AddLabel(PanelRight, "", 26, warn_top);
  WarnErrorLbl->WordWrap = true;
  // AddLabel() sized the label to an empty caption, so it gets its room here, ending at 256 before
  // the help icon at 262.
  WarnErrorLbl->SetBounds(26, Y(warn_top), 230, Y(34));
  HelpIco = AddImage(PanelRight, piInformation, 262, warn_top);
  Label1 = AddLabel(PanelRight, "Firmware not running!", 5, warn_top + 40);
  for (TImage* icon : {WarnIco, ErrorIco}) {
    icon->OnMouseUp = [this, icon](TComponent&, TMouseButton button, TShiftState, int, int) {
      // A right click does what a left click does. OnClick is looked up when the event comes, so
      // it can be assigned after this loop.
      if (button == mbRight) icon->OnClick(*icon);
    };
    icon->OnDblClick = [](TComponent&) {
      if (PropertyInspector) PropertyInspector->Show();
    };
  }
  WarnIco->OnClick = [this](TComponent&) { WarnIcoClick(); };
  ErrorIco->OnClick = [this](TComponent&) { ErrorIcoClick(); };
  HelpIco->OnClick = [this](TComponent&) { HelpIcoClick(); };
}

// The IO lines under the control word, as wide as its column; the motion commands under the
// status and monitoring, their buttons above the command's list, so that a move and what it
// does to the drive show together.
void TControlPanelForm::CreateBottomPanels() {
  PanelMainBottom = new TPanel(this);
  // As high as the IO panel's captions and lines need.
  PanelMainBottom->SetBounds(0, PanelTop->Height(), 1180,
                             Y(22 + 60 + kForceLines * kForceLinePitch + 8));
  PanelMainBottom->BevelOuter = bvNone;
  PanelMainBottom->SetParent(Panel);
  // Made before the resize handler below, which sets this panel's width.
  CreateForcePanel();
  CreateCommandPanel();
  // The fold of the control word's column folds the IO panel with it; a larger font widens both,
  // and the rows as one.
  PanelLeft->OnResize = [this](TComponent&) { IOForcePnl->SetWidth(PanelLeft->Width()); };
  PanelTop->OnResize = [this](TComponent&) { PanelMainBottom->SetWidth(PanelTop->Width()); };
}

void TControlPanelForm::CreateCommandPanel() {
  PanelMCIntf = new TPanel(this);
  // The 470 of the control column and these 710 make up the row's 1180.
  PanelMCIntf->SetBounds(PanelLeft->Width(), 0, 710, PanelMainBottom->Height());
  PanelMCIntf->SetAlign(alClient);
  PanelMCIntf->BevelOuter = bvLowered;
  PanelMCIntf->SetParent(PanelMainBottom);
  AddLabel(PanelMCIntf, "Motion Command Interface", 5, 4);
  PCCmdIntfUnChecked = AddImage(PanelMCIntf, piForceBitClear, 5, 24);
  PCCmdIntfChecked = AddImage(PanelMCIntf, piForceBitSet, 5, 24);
  PCCmdIntfLabel = AddLabel(PanelMCIntf, "Enable Manual Override:", 26, 24);
  PCCmdIntfUnChecked->OnClick = [this](TComponent&) { PCCmdIntfUnCheckedClick(); };
  PCCmdIntfChecked->OnClick = [this](TComponent&) { PCCmdIntfCheckedClick(); };

  AddLabel(PanelMCIntf, "Command Category:", 5, 50);
  CategoryCombo = new TComboBox(this);
  CategoryCombo->SetBounds(5, Y(66), 220, Y(24));
  CategoryCombo->SetParent(PanelMCIntf);
  CategoryCombo->OnChange = [this](TComponent&) { CategoryComboChanged(); };
  AddLabel(PanelMCIntf, "Command Type:", 235, 50);
  CmdCombo = new TComboBox(this);
  CmdCombo->SetBounds(235, Y(66), 380, Y(24));
  CmdCombo->SetParent(PanelMCIntf);
  CmdCombo->OnChange = [this](TComponent&) { CmdComboChanged(); };
  CmdHelpIco = AddImage(PanelMCIntf, piInformation, 622, 70);
  CmdHelpIco->OnClick = [this](TComponent&) { CmdHelpIcoClick(); };
  AddLabel(PanelMCIntf, "Count Nibble (Toggle Bits):", 5, 100);
  CountNibbleCombo = new TComboBox(this);
  CountNibbleCombo->SetBounds(170, Y(96), 60, Y(24));
  CountNibbleCombo->SetParent(PanelMCIntf);
  // The texts stand in the order of their values, so an item's index is the nibble itself.
  // CountNibbleComboChange() and RefreshCommandList() rely on that.
  for (const char* nibble : {"0h", "1h", "2h", "3h", "4h", "5h", "6h", "7h", "8h", "9h", "Ah", "Bh",
                             "Ch", "Dh", "Eh", "Fh"}) {
    CountNibbleCombo->Items().Add(nibble);
  }
  CountNibbleCombo->OnChange = [this](TComponent&) { CountNibbleComboChange(); };
  AutoIncUnChecked = AddImage(PanelMCIntf, piForceBitClear, 245, 100);
  AutoIncChecked = AddImage(PanelMCIntf, piForceBitSet, 245, 100);
  AutoIncLabel = AddLabel(PanelMCIntf, "Auto Increment Count Nibble", 266, 100);
  AutoIncUnChecked->OnClick = [this](TComponent&) { AutoIncUnCheckedClick(); };
  AutoIncChecked->OnClick = [this](TComponent&) { AutIncCheckedClick(); };
  for (TComboBox* combo : {CategoryCombo, CmdCombo, CountNibbleCombo}) {
    // Whichever of the three is entered, the inspector gets the selected command, hence CmdCombo's
    // index for all of them.
    combo->OnEnter = [this](TComponent&) { SetObjPropEditorForComboCmd(CmdCombo->ItemIndex()); };
  }
  CreateCommandButtons(130);
  CreateCommandList(164);
}

void TControlPanelForm::CreateCommandButtons(int top) {
  ReadCmdBtn = AddButton(PanelMCIntf, "Read Command", 5, top);
  ReadCmdBtn->SetWidth(120);
  ReadCmdBtn->OnClick = [this](TComponent&) { ReadCmdBtnClick(); };
  SendCmdBtn = AddButton(PanelMCIntf, "Send Command", 135, top);
  SendCmdBtn->SetWidth(120);
  SendCmdBtn->OnClick = [this](TComponent&) { SendCmdBtnClick(); };
  // The steps in µm.
  const struct {
    // Points at the form's own field, so that one loop can create the buttons and store them.
    TButton** button;
    const char* caption;
    // Going by the captions, 1 mm is a step of 10000, so one count is a ten-thousandth of a
    // millimetre.
    int64_t step;
  } increments[] = {{&IncPosN10Btn, "-10 mm", -100000},
                    {&IncPosN1Btn, "-1 mm", -10000},
                    {&IncPosP1Btn, "+1 mm", 10000},
                    {&IncPosP10Btn, "+10 mm", 100000}};
  // The buttons are 90 wide and placed every 95, at 285, 380, 475 and 570.
  int left = 285;
  for (const auto& increment : increments) {
    // Copied for the lambda, because the array is local and gone when the button is clicked.
    const int64_t step = increment.step;
    *increment.button = AddButton(PanelMCIntf, increment.caption, left, top);
    (*increment.button)->OnClick = [this, step](TComponent&) { IncrementClick(step); };
    left += 95;
  }
}

void TControlPanelForm::CreateCommandList(int top) {
  CmdListView = new TListView(this);
  CmdListView->SetBounds(5, Y(top), 700, Y(170));
  // "Name" is the row's caption. The columns after it are sub-items in the order of TCmdColumn, so
  // ccOffset, 0, is the list's column 1. A new order here needs the same change in the enum and in
  // RebuildCommandList().
  CmdListView->AddColumn("Name", TListColumn::kFitWidth);
  CmdListView->AddColumn("Offs.", TListColumn::kFitWidth);
  CmdListView->AddColumn("Description", TListColumn::kFitWidth);
  CmdListView->AddColumn("Scaled Value", TListColumn::kFitWidth);
  CmdListView->AddColumn("Int. Value (Dec)", TListColumn::kFitWidth);
  CmdListView->AddColumn("Int. Value (Hex)", TListColumn::kFitWidth);
  CmdListView->SetParent(PanelMCIntf);
  CmdListView->OnSelectItem = [this](TComponent&, TListItem* item, bool selected) {
    // A deselection is ignored, so selected_row_ keeps the last row chosen.
    if (selected && item) SelectCmdItem(item->Index());
  };
  CmdListView->OnEnter = [this](TComponent&) { SetObjPropEditorForComboCmd(CmdCombo->ItemIndex()); };
  CmdListView->OnScroll = [this](TComponent&) {
    // The editors are children of the panel, not of the list, so they do not scroll with it and
    // have to be placed again. Without a selected row, as after a rebuild, they are left as they
    // are.
    const TListItem* row = CmdListView->Selected();
    if (row && row->Index() == selected_row_) PlaceRowEditors();
  };
  // One set of three editors serves all rows and is moved to the one selected.
  for (TEdit** editor : {&ScaledValEdt, &IntValDecEdt, &IntValHexEdt}) {
    auto* edit = new TEdit(this);
    edit->SetBounds(0, 0, 100, Y(17));
    edit->SetVisible(false);
    edit->SetParent(PanelMCIntf);
    edit->OnEnter = [this, edit](TComponent&) { ValEdtEnter(*edit); };
    // Leaving the editor is what commits the entry; ValEdtKeyDown() merely moves the focus and
    // lets this handler read the text.
    edit->OnExit = [this, edit](TComponent&) { ValEdtExit(*edit); };
    edit->OnKeyDown = [this](TComponent&, uint16_t& key, TShiftState) { ValEdtKeyDown(key); };
    edit->OnKeyPress = [](TComponent&, char& key) {
      if (key == '\r') key = 0;  // Return only leaves the editor
    };
    *editor = edit;
  }
}

void TControlPanelForm::CreateForcePanel() {
  IOForcePnl = new TPanel(this);
  IOForcePnl->SetBounds(0, 0, PanelLeft->Width(), PanelMainBottom->Height());
  IOForcePnl->SetAlign(alLeft);
  IOForcePnl->BevelOuter = bvLowered;
  IOForcePnl->SetParent(PanelMainBottom);
  AddLabel(IOForcePnl, "IO Panel", 5, 4);
  InputForcePnl = new TPanel(this);
  // Its lines from below the captions: inputs and outputs with a gap between them.
  InputForcePnl->SetBounds(5, Y(22), 270, Y(60 + kForceLines * kForceLinePitch + 4));
  InputForcePnl->BevelOuter = bvNone;
  InputForcePnl->SetParent(IOForcePnl);
  AddLabel(InputForcePnl, "Enable Manual Override", 3, 2);
  AddLabel(InputForcePnl, "Override Value", 20, 20);
  AddLabel(InputForcePnl, "Actual Value", 130, 20);
}

void TControlPanelForm::CreateForceLines() {
  for (int line = 0; line < kForceLines; ++line) {
    auto force_line = std::make_unique<TForceLine>(*InputForcePnl, Images());
    // The lines are first stacked without a gap; PlaceForceLines() arranges them by hardware type
    // on activation.
    PlaceForceLine(*force_line, kRowTop + kForceLinePitch * line);
    force_line->ForceMask->OnClick = [this, line](TComponent&) { ForceMaskClick(line); };
    force_line->ForceValue->OnClick = [this, line](TComponent&) { ForceValueClick(line); };
    // A line's place in the vector is the number its handlers captured, so the lines have to be
    // added in order.
    force_lines_.push_back(std::move(force_line));
  }
}

}  // namespace tav
