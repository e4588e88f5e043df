/*
 * Runs the wizard's window: it builds the controls, ties edits and combos to named wizard items,
 * and moves between pages whose state the manager holds. An entry goes from the control through
 * the name maps to the manager's item, is announced with ParameterChanged or ValueChanged, and
 * comes back on screen through Refresh. UpdateAll additionally runs the OnUpdate callbacks of the
 * pages the manager lists; BindPages sets these, so it must run before the form is shown.
 * Finishing starts a write during which the controls are disabled, until OnWriteEnd or FormClose
 * enables them again.
 */
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"

#include <algorithm>
#include <cctype>
#include <numbers>

#include "device/devices/device.h"
#include "script/paths/program_path.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "tools/motor_wizard/mot_wiz_finish.h"
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/image_list.h"

namespace tav {

namespace {

// NewEdit uses this width for its boxes and NewValueRow places the unit label from it, so the two
// stay in step.
constexpr int kValueEditWidth = 100;
constexpr int kErrorImage = 107;
constexpr int kWarningImage = 115;

std::string Capitals(std::string text) {
  // toupper is undefined for negative values other than EOF, hence the unsigned char parameter.
  // The text is converted byte by byte.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Whether a "PageInfo" line of the visibility word shows for an item of that error state.
bool LineVisible(const std::string& visible, bool error) {
  if (visible == "Never") return false;
  if (visible == "Only_On_Error") return error;
  if (visible == "Not_On_Error") return !error;
  // Any other word shows the line, and so does the empty string FillInfoList passes for a line
  // without "Visible".
  return true;
}

// Indents by three spaces a tab, so tabs = 2 gives six. A negative count is raised to 0 first,
// because its cast to size_t would ask for a huge string.
std::string LineCaption(const std::string& caption, int tabs, bool capitals) {
  return std::string(static_cast<size_t>(std::max(tabs, 0)) * 3, ' ') +
         (capitals ? Capitals(caption) : caption);
}

}  // namespace

TMotorWizardDialog::TMotorWizardDialog(TComponent* owner, TMotWizManager& manager,
                                       TFinishChkForm& check_form, TImageList* images)
    : TForm(owner), manager_(manager), check_form_(check_form) {
  SetName("MotorWizardDialog");
  SetCaption("Motor Wizard");
  SetClientSize(720, 698);  // room for the widest sheet at large fonts
  SetMinSize(680, 0);
  // Has to come before the next line, since ListView1 is created in it.
  CreateFrame();
  ListView1->SetSmallImages(images);
  CreateLinearSheets();
  CreateLoadAndControlSheets();
  CreateHomingSheets();
  CreateRotarySheets();
  CreateModuleSheets();
  WrapInfoTexts();
  BindPages();
  OnShow = [this](TComponent&) { FormShow(); };
  OnClose = [this](TComponent&, TCloseAction&) { FormClose(); };
  // A write that did not complete leaves the dialog open with its controls usable again. A
  // completed one closes it, unless FormClose is already running and has set closing_.
  manager_.OnWriteEnd = [this](bool completed) {
    if (!completed) {
      SetControlsEnabled(true);
    } else if (!closing_) {
      Close();
    }
  };
}

void TMotorWizardDialog::CreateFrame() {
  BottomPanel = new TPanel(this);
  BottomPanel->SetHeight(38);
  BottomPanel->SetAlign(alBottom);
  BottomPanel->SetParent(this);
  BtHelp = NewButton(BottomPanel, 8, 6, 80);
  BtHelp->SetCaption("Help");
  BtBack = NewButton(BottomPanel, 348, 6, 85);
  BtBack->SetCaption("< &Back");
  BtBack->OnClick = [this](TComponent&) { BtBackClick(); };
  BtNext = NewButton(BottomPanel, 438, 6, 85);
  BtNext->SetCaption("&Next >");
  BtNext->OnClick = [this](TComponent&) { BtNextClick(); };
  BtFinish = NewButton(BottomPanel, 533, 6, 85);
  BtFinish->SetCaption("&Finish");
  BtFinish->OnClick = [this](TComponent&) { BtFinishClick(); };
  BtCancel = NewButton(BottomPanel, 628, 6, 85);
  BtCancel->SetCaption("Cancel");
  // Cancel has no click handler: its ModalResult ends the dialog, and a pending write is dealt
  // with in FormClose.
  BtCancel->ModalResult = mrCancel;
  BtCancel->Cancel = true;

  TopPanel = new TPanel(this);
  TopPanel->BevelOuter = bvLowered;
  TopPanel->SetHeight(26);
  TopPanel->SetAlign(alTop);
  TopPanel->SetParent(this);
  PageNameCaption = NewLabel(TopPanel, 8, 4, 650);
  TFont bold = PageNameCaption->Font();
  bold.Style |= fsBold;
  bold.Size = 10;
  PageNameCaption->SetFont(bold);

  ScrollBox1 = new TScrollBox(this);
  ScrollBox1->SetHeight(360);
  ScrollBox1->SetAlign(alTop);
  ScrollBox1->SetParent(this);
  PageControl = new TPageControl(this);
  PageControl->SetAlign(alClient);
  PageControl->SetParent(ScrollBox1);

  Splitter1 = new TSplitter(this);
  Splitter1->SetHeight(2);
  Splitter1->SetAlign(alTop);
  Splitter1->MinSize = 75;
  Splitter1->SetParent(this);

  ListView1 = new TListView(this);
  ListView1->AddColumn("Item", 200);
  ListView1->AddColumn("Value", 200);
  ListView1->AddColumn("Comment", 300);
  ListView1->SetAlign(alClient);
  ListView1->SetParent(this);

  ActionList1 = new TActionList(this);
  NewMotAct = new TAction(ActionList1);
  NewMotAct->SetCaption("Change Actuator");
  NewMotAct->OnExecute = [this](TComponent&) { NewMotActExecute(); };
}

// The name matters: ShowCurrentPage finds the sheet by comparing it with the page's TabSheet. The
// tab itself stays hidden, so the user moves with Back and Next, not by picking a tab.
TTabSheet* TMotorWizardDialog::NewSheet(const std::string& name, TPageControl* pages) {
  auto* sheet = new TTabSheet(this);
  sheet->SetName(name);
  sheet->SetPageControl(pages);
  sheet->SetTabVisible(false);
  return sheet;
}

TLabel* TMotorWizardDialog::NewLabel(TWinControl* parent, int left, int top, int width,
                                     const std::string& caption) {
  auto* label = new TLabel(this);
  label->SetBounds(left, top, width, 17);
  label->SetCaption(caption);
  label->SetParent(parent);
  return label;
}

TEdit* TMotorWizardDialog::NewEdit(TWinControl* parent, int left, int top,
                                   const std::string& item) {
  auto* edit = new TEdit(this);
  edit->SetBounds(left, top, kValueEditWidth, 23);
  edit->SetParent(parent);
  // The map entry and the handlers belong together: EditBoxExit finds the item by the box's
  // address. A box without an item gets neither, so leaving it changes nothing in the manager.
  if (!item.empty()) {
    edit_names_[edit] = item;
    edit->OnExit = [this, edit](TComponent&) { EditBoxExit(*edit); };
    edit->OnKeyPress = [this, edit](TComponent&, char& key) { EditBoxKeyPress(*edit, key); };
  }
  return edit;
}

// Hands the three controls back through the reference parameters. With EditLeft = 200 the edit
// ends at 300 and the unit label starts at 306.
void TMotorWizardDialog::NewValueRow(TWinControl* parent, const TValueColumns& columns, int top,
                                     const std::string& item, TLabel*& caption, TEdit*& edit,
                                     TLabel*& unit) {
  caption = NewLabel(parent, columns.LabelLeft, top + 4, columns.LabelWidth);
  edit = NewEdit(parent, columns.EditLeft, top, item);
  unit = NewLabel(parent, columns.EditLeft + kValueEditWidth + 6, top + 4, columns.UnitWidth);
}

TComboBox* TMotorWizardDialog::NewCombo(TWinControl* parent, int left, int top, int width,
                                        const std::string& parameter) {
  auto* combo = new TComboBox(this);
  combo->SetBounds(left, top, width, 23);
  combo->Items().Add("QM07-35X410/380");
  combo->SetParent(parent);
  // ComboBoxChange looks the parameter up here by the combo's address.
  combo_names_[combo] = parameter;
  combo->OnChange = [this, combo](TComponent&) { ComboBoxChange(*combo); };
  return combo;
}

TImage* TMotorWizardDialog::NewPicture(TWinControl* parent, int left, int top, int width,
                                       int height, const std::string& name) {
  auto* picture = new TImage(this);
  picture->SetBounds(left, top, width, height);
  picture->SetName(name);
  picture->SetPictureFile(LinuxPath(manager_.ProgramDir() + "MotorWizard\\" + name + ".png"));
  picture->SetVisible(false);
  picture->SetParent(parent);
  return picture;
}

TButton* TMotorWizardDialog::NewButton(TWinControl* parent, int left, int top, int width) {
  auto* button = new TButton(this);
  button->SetBounds(left, top, width, 25);
  button->SetParent(parent);
  return button;
}

void TMotorWizardDialog::BindPages() {
  // The pages must exist before GetPageByID can hand them out below.
  manager_.CreatePages();
  struct TCallbacks {
    void (TMotorWizardDialog::*update)();
    void (TMotorWizardDialog::*show)();
    bool (TMotorWizardDialog::*check)();
  };
  using D = TMotorWizardDialog;
  // The row index is the page ID, so rows must not be reordered. Functions may be shared: IDs 4
  // and 15 both update with UpdateLoadPage but show differently, while 6 and 16 share
  // ShowHoming1Page.
  const TCallbacks callbacks[18] = {
      {&D::UpdateActuatorPage, &D::ShowActuatorPage, &D::CheckActuatorPage},
      {&D::UpdateCoolingPage, &D::ShowCoolingPage, nullptr},
      {&D::UpdateCablePage, &D::ShowCablePage, nullptr},
      {&D::UpdateExtSensorPage, &D::ShowExtSensorPage, nullptr},
      {&D::UpdateLoadPage, &D::ShowLoadPage, nullptr},
      {&D::UpdateControllerPage, &D::ShowControllerPage, nullptr},
      {&D::UpdateHoming1Page, &D::ShowHoming1Page, nullptr},
      {&D::UpdateHoming2Page, &D::ShowHoming2Page, &D::CheckHoming2Page},
      {&D::UpdateHoming3Page, &D::ShowHoming3Page, nullptr},
      {&D::UpdateRotMotPage, nullptr, nullptr},
      {&D::UpdateRotMotCablePage, nullptr, nullptr},
      {&D::UpdateFeedbackAPage, &D::ShowFeedbackAPage, nullptr},
      {&D::UpdateFeedbackBPage, &D::ShowFeedbackBPage, nullptr},
      {&D::UpdateRotMotHomingPage, nullptr, nullptr},
      {&D::UpdateModulePage, &D::ShowModulePage, &D::CheckModulePage},
      {&D::UpdateLoadPage, &D::ShowModuleLoadPage, nullptr},
      {&D::UpdateModuleHomingPage, &D::ShowHoming1Page, &D::CheckModuleHomingPage},
      {&D::UpdatePowerSupplyPage, nullptr, nullptr},
  };
  for (int32_t id = 0; id < 18; ++id) {
    TWizardPage& page = manager_.GetPageByID(id);
    const TCallbacks& bound = callbacks[id];
    // The member pointer is copied into the lambda because the table is gone once BindPages
    // returns. OnUpdate is set without a test, so each row needs an update function.
    page.OnUpdate = [this, f = bound.update] { (this->*f)(); };
    // A missing function leaves the callback unset instead of wrapping a null member pointer;
    // ShowCurrentPage tests OnShow before calling it.
    if (bound.show) page.OnShow = [this, f = bound.show] { (this->*f)(); };
    if (bound.check) page.OnCheck = [this, f = bound.check] { return (this->*f)(); };
  }
}

TWizItems TMotorWizardDialog::Items() const { return TWizItems(manager_, "MotorWizardDialog"); }

void TMotorWizardDialog::FormShow() {
  // The fixed captions given in CreateFrame are replaced by the wizard's texts on each showing.
  BtHelp->SetCaption(WizardText("Help"));
  BtBack->SetCaption("< &" + WizardText("Back"));
  BtNext->SetCaption("&" + WizardText("Next") + " >");
  BtFinish->SetCaption("&" + WizardText("Finish"));
  BtCancel->SetCaption(WizardText("Cancel"));
  ListView1->SetColumnCaption(0, WizardText("Derived_Settings"));
  ListView1->SetColumnCaption(1, WizardText("Value"));
  ListView1->SetColumnCaption(2, WizardText("Comment"));
  UpdateAll();
  // Cleared only after UpdateAll, so the page updates that run on opening still see the flag as it
  // was set before.
  manager_.KeepActualValues = false;
}

void TMotorWizardDialog::FormClose() {
  // Cancel while the sequence waits for the stop ends it: nothing is written.
  closing_ = true;
  // While closing_ is set, a completed write reported from within this call does not make
  // OnWriteEnd call Close a second time.
  manager_.CancelWrite();
  closing_ = false;
  // Also releases the wait cursor, so a later showing does not start with locked controls.
  SetControlsEnabled(true);
}

// Updates all listed pages, not just the current one. It is used where a change can reach several
// pages, such as a newly loaded actuator definition; after a single entry Refresh is enough.
void TMotorWizardDialog::UpdateAll() {
  for (int32_t i = 0; i < manager_.GetPageCount(); ++i) {
    const TWizardPage& page = manager_.GetPage(i);
    if (page.OnUpdate) page.OnUpdate();
  }
  Refresh();
}

// The page's OnShow runs first, so whatever it changes in the items is already there when the list
// and the buttons are brought up to date.
void TMotorWizardDialog::Refresh() {
  ShowCurrentPage();
  FillInfoList();
  UpdateButtons();
}

void TMotorWizardDialog::ShowCurrentPage() {
  if (manager_.GetPageCount() == 0) return;
  const TWizardPage& page = manager_.GetPage(manager_.CurrentPage());
  for (int i = 0; i < PageControl->PageCount(); ++i) {
    // The sheet is matched by name. If none matches, the sheet that was active stays in front.
    if (PageControl->Pages(i)->Name() == page.TabSheet) {
      PageControl->SetActivePage(PageControl->Pages(i));
    }
  }
  // CurrentPage counts from 0 but the caption from 1: index 2 of 8 pages gives "3/8".
  PageNameCaption->SetCaption(WizardText("Step") + " " +
                              std::to_string(manager_.CurrentPage() + 1) + "/" +
                              std::to_string(manager_.GetPageCount()) + ": " + page.GetCaption());
  BtCancel->SetEnabled(page.CancelEnabled);
  BtHelp->SetEnabled(page.HelpEnabled);
  if (page.OnShow) page.OnShow();
}

void TMotorWizardDialog::UpdateButtons() {
  if (manager_.GetPageCount() == 0) return;
  BtFinish->SetEnabled(manager_.CanFinish());
  BtBack->SetEnabled(manager_.CurrentPage() > 0);
  BtNext->SetEnabled(manager_.CanGoNext());
}

// The manager moves the position; the dialog keeps no page index of its own and reads CurrentPage
// again in Refresh.
void TMotorWizardDialog::BtNextClick() {
  manager_.NextPage();
  Refresh();
}

void TMotorWizardDialog::BtBackClick() {
  manager_.PreviousPage();
  Refresh();
}

// Rebuilds the list from the current page's info lines. Each line only names an item and how to
// show it; the caption, number and message are read from the manager at this moment.
void TMotorWizardDialog::FillInfoList() {
  ListView1->BeginUpdate();
  ListView1->Clear();
  if (manager_.GetPageCount() > 0) {
    const TSLArray& lines = manager_.GetPageInfo(manager_.CurrentPage());
    for (int32_t i = 0; i < lines.GetCount(); ++i) {
      const auto* line = dynamic_cast<const TSLDictionary*>(lines.GetObjAtIndex(i));
      // An entry that is not a dictionary or has no "Name" is passed over, and so is a name the
      // manager does not know.
      if (!line || !line->Exists("Name")) continue;
      const std::string name = line->GetString("Name");
      const std::string visible = line->Exists("Visible") ? line->GetString("Visible") : "";
      const int tabs = line->Exists("Tabs") ? static_cast<int>(line->GetInteger("Tabs")) : 0;
      const bool capitals = line->Exists("CapitalLetters") && line->GetBoolean("CapitalLetters");
      // Values are looked up first, so a value hides a parameter of the same name.
      if (TWizardValue* value = manager_.GetValue(name)) {
        AddValueLine(*value, visible, tabs, capitals);
      } else if (TWizardParameter* parameter = manager_.GetParameter(name)) {
        AddParameterLine(*parameter, visible, tabs, capitals);
      }
    }
  }
  ListView1->EndUpdate();
}

void TMotorWizardDialog::AddValueLine(TWizardValue& value, const std::string& visible, int tabs,
                                      bool capitals) {
  if (!LineVisible(visible, value.Error)) return;
  TListItem* row = ListView1->Add();
  row->SetImageIndex(value.Error ? kErrorImage : -1);
  row->SetCaption(LineCaption(value.GetCaption(), tabs, capitals));
  if (const auto* number = dynamic_cast<const TWizValDouble*>(&value)) {
    row->AddSubItem(Items().ShownWithCaption(number->Value, number->UnitUUID));
  } else if (const auto* text = dynamic_cast<const TWizValString*>(&value)) {
    row->AddSubItem(text->ShownText());
  } else {
    // The empty cell is still needed: sub-items fill the columns in order, and the message added
    // next belongs in the third.
    row->AddSubItem("");
  }
  row->AddSubItem(value.Message);
}

void TMotorWizardDialog::AddParameterLine(TWizardParameter& parameter,
                                          const std::string& visible, int tabs, bool capitals) {
  // A parameter outside the tree gets no line, whatever its visibility word says.
  if (!parameter.InTree || !LineVisible(visible, parameter.Error)) return;
  TListItem* row = ListView1->Add();
  // An error takes precedence over a warning, and -1 stands for no picture.
  row->SetImageIndex(parameter.Error ? kErrorImage : parameter.Warning ? kWarningImage : -1);
  row->SetCaption(LineCaption(parameter.GetCaption(), tabs, capitals));
  std::string shown;
  if (const auto* number = dynamic_cast<const TWizParDouble*>(&parameter)) {
    shown = Items().ShownWithCaption(number->Value, number->UnitUUID);
  } else if (const auto* text = dynamic_cast<const TWizParString*>(&parameter)) {
    shown = text->Value;
  } else if (const auto* choice = dynamic_cast<const TWizParEnum*>(&parameter)) {
    const int32_t entry = choice->IndexOfValue(choice->Value);
    // A value that matches no entry, or a hidden one, leaves the cell empty.
    if (entry >= 0 && !choice->IsEntryHidden(entry)) shown = choice->GetEntryCaption(entry);
  }
  row->AddSubItem(shown);
  row->AddSubItem(parameter.Message);
}

// Refills the combo from the parameter's entries. Without such an enumeration parameter the combo
// ends up empty, with nothing selected and disabled.
void TMotorWizardDialog::FillComboBox(TComboBox& combo, const std::string& name) {
  combo.Items().Clear();
  auto* choice = dynamic_cast<TWizParEnum*>(manager_.GetParameter(name));
  int selected = -1;
  if (choice) {
    for (int32_t i = 0; i < choice->GetEntryCount(); ++i) {
      if (choice->IsEntryHidden(i)) continue;
      combo.Items().Add(choice->GetEntryPrefix(i) + choice->GetEntryCaption(i));
      // The position in the combo is not the entry index, since hidden entries are left out. With
      // entries 0, 1 and 2, where 1 is hidden and 2 holds the value, the selection is 1.
      if (choice->GetEntryValue(i) == choice->Value) selected = combo.Items().Count() - 1;
    }
  }
  combo.SetItemIndex(selected);
  combo.SetEnabled(choice && choice->InTree);
}

void TMotorWizardDialog::ComboBoxChange(TComboBox& combo) {
  const auto name = combo_names_.find(&combo);
  auto* choice =
      name == combo_names_.end() ? nullptr : dynamic_cast<TWizParEnum*>(manager_.GetParameter(
                                                 name->second));
  if (choice && combo.ItemIndex() >= 0) {
    // The entry is found by its text, because hidden entries shift the combo's positions against
    // the parameter's.
    const int32_t entry = choice->IndexOfCaption(combo.Items()[combo.ItemIndex()]);
    if (entry >= 0) {
      Items().Set(*choice, choice->GetEntryValue(entry));
      manager_.ParameterChanged(name->second);
    }
  }
  Refresh();
}

void TMotorWizardDialog::EditBoxKeyPress(TEdit& edit, char& key) {
  if (key != '\r') return;
  // Zeroing the key consumes Enter, so the box does not handle it as well.
  key = 0;
  // Leaving the box is what takes the entry.
  if (edit.Focused()) {
    // Moving the focus away raises OnExit, which calls EditBoxExit. Calling it here too would take
    // the entry twice.
    PageControl->SetFocus();
  } else {
    EditBoxExit(edit);
  }
}

void TMotorWizardDialog::EditBoxExit(TEdit& edit) {
  const auto name = edit_names_.find(&edit);
  if (name != edit_names_.end()) EditValueChanged(edit, name->second);
}

// Takes the text of a box into its item. The name may belong to a double parameter, which is
// checked against its limits, or to a double value, which has none here; other names are ignored.
void TMotorWizardDialog::EditValueChanged(TEdit& edit, const std::string& name) {
  const TWizItems items = Items();
  if (auto* parameter = dynamic_cast<TWizParDouble*>(manager_.GetParameter(name))) {
    const int32_t uuid = parameter->UnitUUID;
    std::string refused;
    try {
      const int64_t raw = items.RawOfShown(edit.Text(), uuid);
      // Entry and limits are compared as raw integers of the same unit, so they are rounded alike.
      // Both limits are allowed: with raw limits 0 and 1000, 1000 is taken and 1001 refused.
      if (raw < items.Raw(parameter->MinValue, uuid) ||
          raw > items.Raw(parameter->MaxValue, uuid)) {
        refused = "Value out of range! Value must be between " +
                  items.ShownWithCaption(parameter->MinValue, uuid) + " and " +
                  items.ShownWithCaption(parameter->MaxValue, uuid);
      } else {
        // What is stored is the scaled raw number, not the typed one, so the parameter holds only
        // what the raw resolution can express.
        items.Set(*parameter, items.Scaled(raw, uuid));
      }
    } catch (const std::exception& e) {
      refused = e.what();
    }
    // Written back in both cases: an accepted entry appears in its normal form, and a refused one
    // gives way to the old value before the message opens.
    edit.SetText(items.Shown(parameter->Value, uuid));
    if (!refused.empty()) {
      MessageDlg(refused, mtError, mbOK);
      // The old value is selected so that typing replaces it. Returning here keeps
      // ParameterChanged from announcing a change that did not happen.
      edit.SelectAll();
      return;
    }
    manager_.ParameterChanged(name);
    Refresh();
  } else if (auto* value = dynamic_cast<TWizValDouble*>(manager_.GetValue(name))) {
    try {
      value->Value = items.Scaled(items.RawOfShown(edit.Text(), value->UnitUUID), value->UnitUUID);
    } catch (const std::exception& e) {
      MessageDlg(e.what(), mtError, mbOK);
      return;
    }
    edit.SetText(items.Shown(value->Value, value->UnitUUID));
    // Values are announced through ValueChanged, parameters through ParameterChanged; the manager
    // has to hear of the change before Refresh reads the items again.
    manager_.ValueChanged(name);
    Refresh();
  }
}

// Shows a double parameter in its box and greys the box out when the parameter is not in the tree.
// unit_label may be nullptr for a box without a unit; an unknown name leaves the controls
// untouched.
void TMotorWizardDialog::UpdateEditBox(TEdit& edit, TLabel* unit_label, const std::string& name) {
  auto* parameter = dynamic_cast<TWizParDouble*>(manager_.GetParameter(name));
  if (!parameter) return;
  edit.SetText(Items().Shown(parameter->Value, parameter->UnitUUID));
  if (unit_label) unit_label->SetCaption(Items().ShownCaption(parameter->UnitUUID));
  edit.SetEnabled(parameter->InTree);
}

// Unlike UpdateEditBox, this needs a unit label and leaves the enabled state alone.
void TMotorWizardDialog::UpdateValueBox(TEdit& edit, TLabel& unit_label,
                                        const std::string& name) {
  auto* value = dynamic_cast<TWizValDouble*>(manager_.GetValue(name));
  if (!value) return;
  edit.SetText(Items().Shown(value->Value, value->UnitUUID));
  unit_label.SetCaption(Items().ShownCaption(value->UnitUUID));
}

void TMotorWizardDialog::UpdateValueLabel(TLabel& label, const std::string& name) {
  auto* value = dynamic_cast<TWizValDouble*>(manager_.GetValue(name));
  if (value) label.SetCaption(Items().ShownWithCaption(value->Value, value->UnitUUID));
}

// Writes directly, without a range check or ParameterChanged. Callers do the follow-up themselves:
// HorzBtnClick announces the change and refreshes, SetGains runs UpdateAll.
void TMotorWizardDialog::SetNumber(const std::string& name, double value) {
  if (auto* parameter = dynamic_cast<TWizParDouble*>(manager_.GetParameter(name))) {
    parameter->Value = parameter->ActualValue = value;
  }
}

// The arguments are names of items that hold the proposed gains, not numbers. NumberOf gives 0 for
// a name it cannot find, so a missing proposal sets that gain to 0.
void TMotorWizardDialog::SetGains(const char* p, const char* d, const char* i) {
  SetNumber("P_Gain_SetA", NumberOf(p));
  SetNumber("D_Gain_SetA", NumberOf(d));
  SetNumber("I_Gain_SetA", NumberOf(i));
  // Refresh alone would not run the pages' OnUpdate callbacks.
  UpdateAll();
}

void TMotorWizardDialog::SoftBtnClick() { SetGains("P_GainSoft", "D_GainSoft", "I_GainSoft"); }

void TMotorWizardDialog::StiffBtnClick() {
  SetGains("P_GainStiff", "D_GainStiff", "I_GainStiff");
}

// The angle is in radians: about 1.571 for UpBtn, -1.571 for DownBtn and 0 for any other button.
void TMotorWizardDialog::HorzBtnClick(TButton& button) {
  const double angle = &button == DownBtn ? -std::numbers::pi / 2
                       : &button == UpBtn ? std::numbers::pi / 2
                                          : 0.0;
  SetNumber("Orientation", angle);
  manager_.ParameterChanged("Orientation");
  Refresh();
}

void TMotorWizardDialog::NewMotActExecute() {
  // Without a device nothing is loaded. If LoadADF returns false, the pages are left as they are.
  if (manager_.Device && manager_.LoadADF(*manager_.Device, true)) UpdateAll();
}

// Once the write has ended, OnWriteEnd has already had its turn, and disabling the controls then
// would leave nothing to enable them again. Hence the IsWriting test after the start.
void TMotorWizardDialog::BtFinishClick() {
  if (!FinishMotorWizard(manager_, check_form_)) return;
  // The write may have ended already (a drive that answered at once); then the dialog is closed.
  if (manager_.IsWriting()) SetControlsEnabled(false);
}

void TMotorWizardDialog::SetControlsEnabled(bool enabled) {
  // Cancel stays usable: it ends a sequence that still waits for the drive to stop.
  for (TControl* control : std::initializer_list<TControl*>{PageControl, ListView1, TopPanel,
                                                            BtHelp, BtBack, BtNext, BtFinish}) {
    control->SetEnabled(enabled);
  }
  if (enabled) {
    write_wait_.reset();
  } else if (!write_wait_) {
    write_wait_.emplace(*this);
  }
}

// Looks among the parameters first, then among the values. A result of 0 may be a real number or a
// missing item, and the caller cannot tell which.
double TMotorWizardDialog::NumberOf(const std::string& name) const {
  if (auto* parameter = dynamic_cast<TWizParDouble*>(manager_.GetParameter(name))) {
    return parameter->Value;
  }
  if (auto* value = dynamic_cast<TWizValDouble*>(manager_.GetValue(name))) return value->Value;
  return 0.0;
}

int32_t TMotorWizardDialog::ChoiceOf(const std::string& name) const {
  auto* choice = dynamic_cast<TWizParEnum*>(manager_.GetParameter(name));
  return choice ? choice->Value : -1;
}

// Without a message the old text stays, while an empty string clears it. Only the item is changed;
// the list shows it after the next FillInfoList.
void TMotorWizardDialog::SetError(const std::string& name, bool error,
                                  const std::optional<std::string>& message) {
  if (TWizardParameter* parameter = manager_.GetParameter(name)) {
    parameter->Error = error;
    if (message) parameter->Message = *message;
  } else if (TWizardValue* value = manager_.GetValue(name)) {
    value->Error = error;
    if (message) value->Message = *message;
  }
}

// Switches a whole group to one state; each pointer must be set, as none is tested.
void TMotorWizardDialog::ShowControls(std::initializer_list<TControl*> controls, bool visible) {
  for (TControl* control : controls) control->SetVisible(visible);
}

}  // namespace tav
