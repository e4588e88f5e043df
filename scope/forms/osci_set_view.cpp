/*
 * Runs the oscilloscope's settings dialog: it loads general, trigger, channel and display settings
 * into the controls and writes what the user enters back into settings_ and display_. FormShow
 * fills the lists and calls the change and click handlers itself, so controls that depend on one
 * another start out consistent. Choices run down a chain from section to variable and, for a
 * trigger, on to the event. Times are held in seconds and converted at the edits by the unit
 * selected for them. Edits are checked as they are left, and a rejected entry leaves the stored
 * value alone.
 */
#include "scope/forms/osci_set_view.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <span>
#include <exception>

#include "data/units/base_unit.h"
#include "data/units/display_unit.h"
#include "data/units/unit_manager.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/text/format_float.h"
#include "runtime/text/number_text.h"
#include "scope/service/osci_service.h"
#include "scope/settings/trig_event.h"
#include "scope/settings/var_type_code.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// The ground of a list or edit that takes input; others show the form's.
constexpr TColor kWindowColor = clWindow;
constexpr TColor kFormColor = clBtnFace;
// A section or variable name from this length on is more than its list shows: the list's hint
// shows it whole.
constexpr size_t kLongListText = 27;

// Shows up to eight decimals without trailing zeros: 0.5 gives "0.5", while 0.000000001 gives "0",
// so very small times need a small unit to be visible.
std::string ValueText(double value) { return FormatFloat("0.########", value); }

// The variable types the dialog offers. Floats are listed for channels but not for triggers, whose
// lists pass false; types not named here stay out of both.
bool ListedType(int32_t type, bool with_floats) {
  switch (type) {
    case vtUInt8:
    case vtSInt8:
    case vtUInt16:
    case vtSInt16:
    case vtUInt32:
    case vtSInt32:
    case vtBool16:
    case vtBool:
      return true;
    case vtFloatIEEE754:
      return with_floats;
    default:
      return false;
  }
}

// A trigger on these types has no level to enter, so its value edit is switched off.
bool IsBitType(int32_t type) { return type == vtBool16 || type == vtBool; }

}  // namespace

void TOsciSetView::SetPagesVisible(bool settings, bool display) {
  GeneralTsh->SetTabVisible(settings);
  TriggerTsh->SetTabVisible(settings);
  AdvancedTsh->SetTabVisible(settings);
  DisplayTsh->SetTabVisible(display);
  // The page opened has to be one that is shown, so the display page comes up first when the
  // general pages are hidden.
  PageControl->SetActivePage(settings ? GeneralTsh : DisplayTsh);
}

// Capped at kChannels because the dialog has that many channel groups; without a service no
// channel counts as present.
int32_t TOsciSetView::ChanCount() const {
  return OsciService ? std::min(OsciService->GetChanCount(), kChannels) : 0;
}

// Moving to the Cancel button makes an edit lose the focus and runs its exit handler. The handlers
// ask here first, so a half-typed value raises no message while the user is leaving the dialog.
bool TOsciSetView::Cancelling() const { return ActiveControl() == Button1; }

// Puts the focus back and selects the text, so that the next typing replaces it.
void TOsciSetView::Restore(TEdit& edit, const std::string& text) {
  edit.SetText(text);
  edit.SetFocus();
  edit.SelectAll();
}

void TOsciSetView::Refuse(TEdit& edit, const std::string& message, const std::string& text) {
  ShowMessage(message);
  Restore(edit, text);
}

// Yields nullptr when there is no time base unit, no selected entry or no unit of that name; the
// conversions then take the value as plain seconds.
const TDisplayUnit* TOsciSetView::TimeUnit(const TComboBox& units) const {
  return time_ && units.ItemIndex() >= 0 ? time_->FindDisplayUnit(units.Text()) : nullptr;
}

// ToDisplay leads from the shown unit to seconds here, and FromDisplay in TimeText leads back:
// with a millisecond unit, 250 typed becomes 0.25 and is shown as 250 again.
double TOsciSetView::ToSeconds(const TComboBox& units, double value) const {
  const TDisplayUnit* unit = TimeUnit(units);
  return unit ? unit->ToDisplay(value) : value;
}

std::string TOsciSetView::TimeText(const TComboBox& units, double seconds) const {
  const TDisplayUnit* unit = TimeUnit(units);
  return ValueText(unit ? unit->FromDisplay(seconds) : seconds);
}

void TOsciSetView::ShowTimeValue(TEdit& edit, const TComboBox& units, double seconds) {
  edit.SetText(TimeText(units, seconds));
}

// A name the list does not have leaves nothing selected, so the values beside it appear in
// seconds.
void TOsciSetView::SelectUnit(TComboBox& units, const std::string& name) {
  units.SetItemIndex(units.Items().IndexOf(name));
}

void TOsciSetView::SetListColors(TComboBox& list, bool window) {
  list.SetColor(window ? kWindowColor : kFormColor);
}

// Lists the sections that share a permission bit with the visible mask and hold at least one
// variable. The item's object is the section itself, which the change handlers cast back to
// TDirItem.
void TOsciSetView::FillSections(TComboBox& sections) const {
  sections.Items().Clear();
  if (!VariableService) return;
  const uint8_t mask = VariableService->VisibleMask();
  for (int32_t i = 0; i < VariableService->GetDirCount(); ++i) {
    TDirItem& section = VariableService->GetDirItem(i);
    if ((section.Permission() & mask) && section.GetVarCount() > 0) {
      sections.Items().AddObject(section.Caption(), &section);
    }
  }
}

// Adds to the list without clearing it, so callers empty it first. Without a variable service the
// mask is 0 and nothing is listed. The item's object is the variable, cast back to TVarItem later.
void TOsciSetView::FillVariables(TComboBox& variables, const TDirItem& section,
                                 bool with_floats) const {
  const uint8_t mask = VariableService ? VariableService->VisibleMask() : 0;
  for (int32_t i = 0; i < section.GetVarCount(); ++i) {
    TVarItem& variable = section.GetVarItem(i);
    if ((variable.Permission() & mask) && ListedType(variable.GetVarTypeCode(), with_floats)) {
      variables.Items().AddObject(variable.Name(), &variable);
    }
  }
}

// Loads the settings in an order that matters: a unit is selected before the value shown in it,
// and a list is filled before its handler runs. The handlers write to the settings too, so showing
// the dialog can already adjust stored values, such as a trigger section that is no longer listed.
void TOsciSetView::FormShow() {
  SetActiveControl(nullptr);  // a "Cancel" focused when the dialog last closed checks no edit now
  time_ = UnitManager ? UnitManager->GetBaseUnit("Time") : nullptr;
  for (TComboBox* units : {RecTimeUnitCbo, SampPrdUnitCbo, DelTimeUnitCbo, AxisXDisUnitCbo}) {
    units->Items().Clear();
    for (int32_t i = 0; time_ && i < time_->GetDisplayUnitCount(); ++i) {
      const std::string& name = time_->GetDisplayUnit(i).Name;
      if (!name.empty()) units->Items().Add(name);
    }
  }
  SelectUnit(*RecTimeUnitCbo, settings_.RecTimeDispUnit);
  ShowTimeValue(*RecTimeEdt, *RecTimeUnitCbo, settings_.RecTime);
  // Run as if the user had left the edit, which brings the loaded recording time through the same
  // check and rounding as a typed one.
  RecTimeEdtExit();
  SelectUnit(*AxisXDisUnitCbo, display_.AxisX().DispUnit);
  AcqModeCbo->SetItemIndex(settings_.AcqMode == amContinuous ? 1 : 0);
  AcqModeCboChange();
  PretChk->SetChecked(settings_.Pretrigger);
  PretEdt->SetText(std::to_string(settings_.PretValue));
  PretChkClick();
  SelectUnit(*DelTimeUnitCbo, settings_.DelTimeUnit);
  DelChk->SetChecked(settings_.Delay);
  ShowTimeValue(*DelEdt, *DelTimeUnitCbo, settings_.DelValue);
  DelChkClick();
  SelectUnit(*SampPrdUnitCbo, settings_.SampPrdDispUnit);
  NrOfSampEdt->SetText(std::to_string(settings_.NrOfSamples));
  // N samples span N - 1 intervals: 1001 samples over 1 s are 0.001 s apart. The division needs at
  // least two samples.
  ShowTimeValue(*SampPrdEdt, *SampPrdUnitCbo, settings_.RecTime / (settings_.NrOfSamples - 1));
  ShowResChk->SetChecked(settings_.ShowResult);

  const int32_t triggers = OsciService ? OsciService->GetTrigChanCount() : 0;
  TrigCondCbo->Items().Clear();
  // The position in this list is used as the condition's code, so the order has to match the
  // codes. One trigger offers just "None" and "A", two offer all five, and other counts leave the
  // list empty.
  if (triggers == 1 || triggers == 2) {
    for (const char* condition : {"None", "A", "B", "A and B", "A or B"}) {
      if (triggers == 1 && TrigCondCbo->Items().Count() == 2) break;
      TrigCondCbo->Items().Add(condition);
    }
  }
  for (int32_t k = 0; k < kTriggers; ++k) {
    TTrigSetView& view = trig_views_[k];
    const TTriggerSettings& trigger = settings_.GetTrigger(k);
    view.ValEdt->SetText(ValueText(trigger.Level));
    FillSections(*view.DirCbo);
    const int found = view.DirCbo->Items().IndexOfObject(VariableService
                                                             ? VariableService->FindDir(trigger.DirName)
                                                             : nullptr);
    // Falls back to the first section when the stored one is not listed; an empty list keeps -1.
    // The call after it writes the choice into the trigger.
    view.DirCbo->SetItemIndex(found >= 0 || view.DirCbo->Items().Count() == 0 ? found : 0);
    TrigDirCboChange(k);
  }
  // A stored condition that the list does not offer becomes "None": "A or B" is entry 4, which a
  // list of two entries cannot show.
  const int condition = settings_.TrigCond >= tcTrigA && settings_.TrigCond <= tcTrigAOrB &&
                                settings_.TrigCond < TrigCondCbo->Items().Count()
                            ? settings_.TrigCond
                            : 0;
  TrigCondCbo->SetItemIndex(TrigCondCbo->Items().Count() > 0 ? condition : -1);
  TrigCondCboChange(false);
  ShowDisplaySettings();

  for (int32_t i = 0; i < kChannels; ++i) {
    TChanSetView& view = chan_views_[i];
    // Channel groups beyond the device's count are cleared, unchecked and greyed, and their stored
    // section and variable are not loaded.
    const bool present = i < ChanCount();
    view.GroupBox->SetEnabled(present);
    view.DirCbo->SetEnabled(present);
    view.VarCbo->SetEnabled(present);
    view.DirCbo->Items().Clear();
    view.VarCbo->Items().Clear();
    if (!present) {
      view.Check->SetChecked(false);
      view.Check->SetEnabled(false);
      SetListColors(*view.DirCbo, false);
      SetListColors(*view.VarCbo, false);
      continue;
    }
    const TChannelSettings& channel = settings_.GetChannel(i);
    view.Check->SetChecked(channel.ChannelOn);
    view.Check->SetEnabled(channel.Enabled);
    ChChkClick(i);  // colours the lists, also where the box kept its state
    FillSections(*view.DirCbo);
    // Unlike a trigger, a channel whose section is not listed gets no replacement: nothing is
    // selected, and ChanDirCboChange returns before it touches the stored names.
    int selected = -1;
    for (int j = 0; j < view.DirCbo->Items().Count(); ++j) {
      if (static_cast<TDirItem*>(view.DirCbo->Items().Objects(j))->Name() == channel.DirName) {
        selected = j;
      }
    }
    view.DirCbo->SetItemIndex(selected);
    ChanDirCboChange(i);
  }
}

// A button's font carries the axis colour, so the font is taken, recoloured and set again. The
// time axis's unit must be selected before this runs, because its offset and division width are
// converted from seconds.
void TOsciSetView::ShowDisplaySettings() {
  for (int32_t i = 0; i < kChannels; ++i) {
    const TAxisDisplayInfo& axis = display_.GetAxis(i);
    TChanSetView& view = chan_views_[i];
    TFont font = view.ColorBtn->Font();
    font.Color = static_cast<TColor>(axis.Color);
    view.ColorBtn->SetFont(font);
    view.ShowChk->SetChecked(axis.Visible);
    view.OffsetEdt->SetText(ValueText(axis.Offset));
    view.ScaleEdt->SetText(ValueText(axis.DivWidth));
  }
  TFont font = SetAxisXColorBtn->Font();
  font.Color = static_cast<TColor>(display_.AxisX().Color);
  SetAxisXColorBtn->SetFont(font);
  ShowTimeValue(*AxisXOffsetEdt, *AxisXDisUnitCbo, display_.AxisX().Offset);
  ShowTimeValue(*AxisXScaleEdt, *AxisXDisUnitCbo, display_.AxisX().DivWidth);
}

void TOsciSetView::RecTimeEdtExit() {
  if (Cancelling()) return;
  // The shortest recording puts one time increment between neighbouring samples, so it is the
  // number of intervals times IncrTime.
  const int32_t intervals = settings_.NrOfSamples - 1;
  const double least = intervals * settings_.IncrTime;
  try {
    const double typed = ToSeconds(*RecTimeUnitCbo, StrToFloat(RecTimeEdt->Text()));
    // With 1001 samples and an increment of 0.001 s the least is 1 s: 2.3 s typed gives k = 2.3,
    // raised to 3 and so to 3 s. Likewise 0.5 s is raised to 1 s, while 0.05 s stays below the
    // least and is refused.
    double k = typed / least;
    // A tenth of a sample period more is taken as typing noise.
    if (k - std::trunc(k) > 0.1) k = std::trunc(k) + 1;
    const double recording = k * settings_.IncrTime * intervals;
    if (recording < least) {
      const TDisplayUnit* unit = TimeUnit(*RecTimeUnitCbo);
      Refuse(*RecTimeEdt,
             Format("Recording time must be greater than %0.8g ",
                    unit ? unit->FromDisplay(least) : least) +
                 RecTimeUnitCbo->Text(),
             TimeText(*RecTimeUnitCbo, least));
      return;
    }
    settings_.RecTime = recording;
    ShowTimeValue(*RecTimeEdt, *RecTimeUnitCbo, recording);
    // FormShow calls this handler before it has selected the sample period's unit, and shows the
    // period itself later on.
    if (!SampPrdUnitCbo->Text().empty()) {
      ShowTimeValue(*SampPrdEdt, *SampPrdUnitCbo, recording / intervals);
    }
  } catch (const std::exception& error) {
    // Text that is no number brings back the last accepted recording time.
    Refuse(*RecTimeEdt, error.what(), TimeText(*RecTimeUnitCbo, settings_.RecTime));
  }
}

// A new unit changes the display alone: the recording time stays the same in seconds and is
// written anew in the chosen unit.
void TOsciSetView::RecTimeUnitCboChange() {
  if (RecTimeUnitCbo->Text() == settings_.RecTimeDispUnit) return;
  settings_.RecTimeDispUnit = RecTimeUnitCbo->Text();
  ShowTimeValue(*RecTimeEdt, *RecTimeUnitCbo, settings_.RecTime);
}

void TOsciSetView::AcqModeCboChange() {
  settings_.AcqMode = AcqModeCbo->ItemIndex() == 1 ? amContinuous : amSingleShot;
  UpdateControls();
}

// Brings the pretrigger, delay and result controls in line with the settings after a change of
// acquisition mode or trigger condition. Pretrigger is offered only while a trigger condition is
// set.
void TOsciSetView::UpdateControls() {
  const bool triggered = settings_.TrigCond != tcNone;
  PretChk->SetEnabled(triggered);
  if (!triggered) PretChk->SetChecked(false);
  PretChk->SetChecked(settings_.Pretrigger);
  PretChkClick();
  DelChk->SetEnabled(true);
  DelChk->SetChecked(settings_.Delay);
  DelChkClick();
  // Compares the list entry's caption, so the text here has to change along with that entry.
  ShowResChk->SetEnabled(AcqModeCbo->Text() == "Continuous");
}

// The box switches the channel on or off in the settings; the lists change their colour but stay
// usable, so a variable can be chosen for a channel that is off.
void TOsciSetView::ChChkClick(int32_t index) {
  TChanSetView& view = chan_views_[index];
  settings_.GetChannel(index).ChannelOn = view.Check->Checked();
  SetListColors(*view.DirCbo, view.Check->Checked());
  SetListColors(*view.VarCbo, view.Check->Checked());
}

void TOsciSetView::ChanDirCboChange(int32_t index) {
  TChanSetView& view = chan_views_[index];
  HintLongText(*view.DirCbo, kLongListText);
  view.VarCbo->Items().Clear();
  if (view.DirCbo->ItemIndex() < 0) return;
  const auto& section =
      *static_cast<TDirItem*>(view.DirCbo->Items().Objects(view.DirCbo->ItemIndex()));
  TChannelSettings& channel = settings_.GetChannel(index);
  channel.DirName = section.Name();
  channel.DirCaption = section.Caption();
  FillVariables(*view.VarCbo, section, true);
  // Keeps the channel's variable if the new section lists one of that name, otherwise takes the
  // first. ChanVarCboChange then copies the selected variable into the channel.
  const int found = view.VarCbo->Items().IndexOfObject(section.FindVarItem(channel.VarName));
  view.VarCbo->SetItemIndex(found >= 0 || view.VarCbo->Items().Count() == 0 ? found : 0);
  ChanVarCboChange(index);
}

void TOsciSetView::ChanVarCboChange(int32_t index) {
  TChanSetView& view = chan_views_[index];
  HintLongText(*view.VarCbo, kLongListText);
  if (view.VarCbo->ItemIndex() < 0) return;
  settings_.GetChannel(index).TakeVariable(
      *static_cast<TVarItem*>(view.VarCbo->Items().Objects(view.VarCbo->ItemIndex())));
}

void TOsciSetView::EnableTrigView(int32_t index, bool on) {
  TTrigSetView& view = trig_views_[index];
  for (TWinControl* control : std::initializer_list<TWinControl*>{
           view.GroupBox, view.DirCbo, view.VarCbo, view.EventCbo, view.ValEdt}) {
    control->SetEnabled(on);
  }
  // The event list is left out here, so it is enabled and disabled without a change of colour.
  for (TWinControl* control :
       std::initializer_list<TWinControl*>{view.DirCbo, view.VarCbo, view.ValEdt}) {
    control->SetColor(on ? kWindowColor : kFormColor);
  }
}

// Switches both triggers and the condition off, then turns on what the entry needs: "B" enables
// the second trigger alone, "A and B" enables both. FormShow passes false, which skips the refresh
// of the dependent controls.
void TOsciSetView::TrigCondCboChange(bool by_control) {
  for (int32_t k = 0; k < kTriggers; ++k) {
    EnableTrigView(k, false);
    settings_.GetTrigger(k).TriggerOn = false;
  }
  settings_.TrigCond = tcNone;
  const int item = TrigCondCbo->ItemIndex();
  const bool use_a = item == tcTrigA || item == tcTrigAAndB || item == tcTrigAOrB;
  const bool use_b = item == tcTrigB || item == tcTrigAAndB || item == tcTrigAOrB;
  if (use_a || use_b) settings_.TrigCond = item;
  for (int32_t k = 0; k < kTriggers; ++k) {
    if (!(k == 0 ? use_a : use_b)) continue;
    EnableTrigView(k, true);
    // Has to be set before TrigDirCboChange, whose chain ends in TrigVarCboChange, where TriggerOn
    // decides whether the level can be edited.
    settings_.GetTrigger(k).TriggerOn = true;
    TrigDirCboChange(k);
  }
  if (by_control) UpdateControls();
}

void TOsciSetView::TrigDirCboChange(int32_t index) {
  TTrigSetView& view = trig_views_[index];
  HintLongText(*view.DirCbo, kLongListText);
  if (view.DirCbo->ItemIndex() < 0) return;
  const auto& section =
      *static_cast<TDirItem*>(view.DirCbo->Items().Objects(view.DirCbo->ItemIndex()));
  TTriggerSettings& trigger = settings_.GetTrigger(index);
  trigger.DirName = section.Name();
  trigger.DirCaption = section.Caption();
  view.VarCbo->Items().Clear();
  FillVariables(*view.VarCbo, section, false);
  // The trigger's variable is kept by name where the section still lists it; otherwise the first
  // one is taken, and TrigVarCboChange stores it.
  const int found = view.VarCbo->Items().IndexOfObject(section.FindVarItem(trigger.VarName));
  view.VarCbo->SetItemIndex(found >= 0 || view.VarCbo->Items().Count() == 0 ? found : 0);
  TrigVarCboChange(index);
}

void TOsciSetView::TrigVarCboChange(int32_t index) {
  TTrigSetView& view = trig_views_[index];
  HintLongText(*view.VarCbo, kLongListText);
  view.EventCbo->Items().Clear();
  view.ValUnitLbl->SetCaption("");
  if (view.VarCbo->ItemIndex() < 0) return;
  TTriggerSettings& trigger = settings_.GetTrigger(index);
  // Saved because TakeVariable may set the bit from the new variable; that value is wanted just
  // for bit types.
  const int32_t bit = trigger.BitValue;
  trigger.TakeVariable(
      *static_cast<TVarItem*>(view.VarCbo->Items().Objects(view.VarCbo->ItemIndex())));
  const bool bits = IsBitType(trigger.VarType);
  if (!bits) trigger.BitValue = bit;  // a level trigger keeps the bit it had
  // A level can be typed while the trigger is on and its variable is not a bit type.
  view.ValEdt->SetEnabled(!bits && trigger.TriggerOn);
  view.ValEdt->SetColor(!bits && trigger.TriggerOn ? kWindowColor : kFormColor);
  if (!bits) {
    view.ValUnitLbl->SetCaption(trigger.VarUnit.empty() ? "Value "
                                                        : "Value [" + trigger.VarUnit + "]");
  }
  const std::span<const TTrigEvent> events = TrigEventsOf(trigger.VarType);
  if (events.empty()) return;
  int selected = -1;
  for (size_t row = 0; row < events.size(); ++row) {
    view.EventCbo->Items().Add(events[row].Caption);
    // Looks for the event the trigger already has. If the new type does not offer it, the first
    // event is selected below, and TrEventCboChange stores that one.
    if (events[row].Code == trigger.TrigEvent && selected < 0) selected = static_cast<int>(row);
  }
  view.EventCbo->SetItemIndex(std::max(selected, 0));
  TrEventCboChange(index);
}

void TOsciSetView::TrEventCboChange(int32_t index) {
  TTriggerSettings& trigger = settings_.GetTrigger(index);
  const std::span<const TTrigEvent> events = TrigEventsOf(trigger.VarType);
  const int row = trig_views_[index].EventCbo->ItemIndex();
  // The list was filled from the same events in the same order, so its row is their index; the
  // check covers an empty selection.
  if (row >= 0 && row < static_cast<int>(events.size())) trigger.TrigEvent = events[row].Code;
}

void TOsciSetView::TrValEdtExit(int32_t index) {
  if (Cancelling()) return;
  TTriggerSettings& trigger = settings_.GetTrigger(index);
  TEdit& edit = *trig_views_[index].ValEdt;
  try {
    // StrToFloat throws before the assignment, so the old level is still there for the catch block
    // to show.
    trigger.Level = StrToFloat(edit.Text());
  } catch (const std::exception& error) {
    Refuse(edit, error.what(), ValueText(trigger.Level));
  }
}

void TOsciSetView::PretChkClick() {
  settings_.Pretrigger = PretChk->Checked();
  PretEdt->SetEnabled(PretChk->Checked());
  PretEdt->SetColor(PretChk->Checked() ? kWindowColor : kFormColor);
}

void TOsciSetView::PretEdtExit() {
  if (Cancelling()) return;
  try {
    const int32_t value = StrToInt(PretEdt->Text());
    // Thrown into the catch block below, so a value out of range is handled like text that is no
    // number. Both 0 and 100 are accepted.
    if (value < 0 || value > 100) throw Exception("Pretrigger value must be between 0 and 100 %");
    settings_.PretValue = value;
  } catch (const std::exception& error) {
    Refuse(*PretEdt, error.what(), std::to_string(settings_.PretValue));
  }
}

void TOsciSetView::DelChkClick() {
  settings_.Delay = DelChk->Checked();
  DelEdt->SetEnabled(DelChk->Checked());
  DelTimeUnitCbo->SetEnabled(DelChk->Checked());
  DelEdt->SetColor(DelChk->Checked() ? kWindowColor : kFormColor);
  DelTimeUnitCbo->SetColor(DelChk->Checked() ? kWindowColor : kFormColor);
}

void TOsciSetView::DelEdtExit() {
  if (Cancelling()) return;
  try {
    const double value = ToSeconds(*DelTimeUnitCbo, StrToFloat(DelEdt->Text()));
    if (value < 0) throw Exception("Delay must be positiv!");
    // Rounds to a whole number of time increments: with an increment of 0.001 s, 0.0124 s is
    // stored and shown as 0.012 s.
    settings_.DelValue = std::nearbyint(value / settings_.IncrTime) * settings_.IncrTime;
    ShowTimeValue(*DelEdt, *DelTimeUnitCbo, settings_.DelValue);
  } catch (const std::exception& error) {
    Refuse(*DelEdt, error.what(), TimeText(*DelTimeUnitCbo, settings_.DelValue));
  }
}

// The delay itself stays in seconds; only its text is converted to the newly selected unit.
void TOsciSetView::DelTimeUnitCboChange() {
  ShowTimeValue(*DelEdt, *DelTimeUnitCbo, settings_.DelValue);
}

void TOsciSetView::ShowResChkClick() { settings_.ShowResult = ShowResChk->Checked(); }

// Sets the recording time through the sample period, with the number of samples unchanged. With
// 1001 samples and an increment of 0.0005 s, 0.0012 s typed is 2.4 increments, rounded to 2; the
// period becomes 0.001 s and the recording time 1 s.
void TOsciSetView::SampPrdEdtExit() {
  if (Cancelling()) return;
  try {
    double period = ToSeconds(*SampPrdUnitCbo, StrToFloat(SampPrdEdt->Text()));
    if (period < settings_.IncrTime) {
      throw Exception("The minimal sample period is " +
                      TimeText(*SampPrdUnitCbo, settings_.IncrTime));
    }
    period = std::nearbyint(period / settings_.IncrTime) * settings_.IncrTime;
    ShowTimeValue(*SampPrdEdt, *SampPrdUnitCbo, period);
    settings_.RecTime = (settings_.NrOfSamples - 1) * period;
    ShowTimeValue(*RecTimeEdt, *RecTimeUnitCbo, settings_.RecTime);
  } catch (const std::exception& error) {
    Restore(*SampPrdEdt, TimeText(*SampPrdUnitCbo, settings_.IncrTime));
    ShowMessage(error.what());
  }
}

void TOsciSetView::SampPrdUnitCboChange() {
  if (SampPrdUnitCbo->Text() == settings_.SampPrdDispUnit) return;
  settings_.SampPrdDispUnit = SampPrdUnitCbo->Text();
  // The period is not stored but worked out from the recording time and the number of samples.
  ShowTimeValue(*SampPrdEdt, *SampPrdUnitCbo, settings_.RecTime / (settings_.NrOfSamples - 1));
}

void TOsciSetView::NrOfSampEdtExit() {
  if (Cancelling()) return;
  try {
    const int32_t samples = StrToInt(NrOfSampEdt->Text());
    if (samples == settings_.NrOfSamples) return;
    if (samples < TGeneralSettings::kMinSamples) {
      throw Exception("The minimal number of samples is 2.");
    }
    // Keeps the sample period and stretches the recording: 101 samples over 0.1 s changed to 201
    // give 0.2 s. It has to come before NrOfSamples is overwritten, since the old count yields the
    // period.
    settings_.RecTime = settings_.RecTime / (settings_.NrOfSamples - 1) * (samples - 1);
    settings_.NrOfSamples = samples;
    ShowTimeValue(*RecTimeEdt, *RecTimeUnitCbo, settings_.RecTime);
  } catch (const std::exception& error) {
    Restore(*NrOfSampEdt, "2");
    ShowMessage(error.what());
  }
}

// The offset is stored in seconds; a failed conversion leaves it unchanged and shows it again in
// the selected unit.
void TOsciSetView::AxisXOffsetEdtExit() {
  if (Cancelling()) return;
  TAxisDisplayInfo& axis = display_.AxisX();
  try {
    axis.Offset = ToSeconds(*AxisXDisUnitCbo, StrToFloat(AxisXOffsetEdt->Text()));
  } catch (const std::exception& error) {
    Refuse(*AxisXOffsetEdt, error.what(), TimeText(*AxisXDisUnitCbo, axis.Offset));
  }
}

void TOsciSetView::AxisXScaleEdtExit() {
  if (Cancelling()) return;
  TAxisDisplayInfo& axis = display_.AxisX();
  try {
    axis.DivWidth = ToSeconds(*AxisXDisUnitCbo, StrToFloat(AxisXScaleEdt->Text()));
  } catch (const std::exception& error) {
    Refuse(*AxisXScaleEdt, error.what(), TimeText(*AxisXDisUnitCbo, axis.DivWidth));
  }
}

// Offset and division width share this unit, so both texts are written anew while their stored
// seconds stay as they are.
void TOsciSetView::AxisXDisUnitCboChange() {
  TAxisDisplayInfo& axis = display_.AxisX();
  if (AxisXDisUnitCbo->Text() == axis.DispUnit) return;
  axis.DispUnit = AxisXDisUnitCbo->Text();
  ShowTimeValue(*AxisXOffsetEdt, *AxisXDisUnitCbo, axis.Offset);
  ShowTimeValue(*AxisXScaleEdt, *AxisXDisUnitCbo, axis.DivWidth);
}

void TOsciSetView::SetAxisXColorBtnClick() {
  ColorDialog->Color = static_cast<TColor>(display_.AxisX().Color);
  // A cancelled dialog leaves both the button and the stored colour as they were.
  if (!ColorDialog->Execute()) return;
  TFont font = SetAxisXColorBtn->Font();
  font.Color = ColorDialog->Color;
  SetAxisXColorBtn->SetFont(font);
  display_.AxisX().Color = static_cast<int32_t>(ColorDialog->Color);
}

void TOsciSetView::SetColorBtnClick(int32_t index) {
  TAxisDisplayInfo& axis = display_.GetAxis(index);
  ColorDialog->Color = static_cast<TColor>(axis.Color);
  if (!ColorDialog->Execute()) return;
  TButton& button = *chan_views_[index].ColorBtn;
  TFont font = button.Font();
  font.Color = ColorDialog->Color;
  button.SetFont(font);
  // The colour goes into the settings as well as the button's font, since the font is just how the
  // dialog shows it.
  axis.Color = static_cast<int32_t>(ColorDialog->Color);
}

void TOsciSetView::ShowChkClick(int32_t index) {
  display_.GetAxis(index).Visible = chan_views_[index].ShowChk->Checked();
}

// Channel axes have no unit list, so the number is stored as typed. Text that is no number is
// reported, and the axis keeps its previous offset.
void TOsciSetView::YOffsetEdtExit(int32_t index) {
  if (Cancelling()) return;
  try {
    display_.GetAxis(index).Offset = StrToFloat(chan_views_[index].OffsetEdt->Text());
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  }
}

void TOsciSetView::YScaleEdtExit(int32_t index) {
  if (Cancelling()) return;
  try {
    // The conversion throws before the assignment, so the previous division width survives a
    // failed entry.
    display_.GetAxis(index).DivWidth = StrToFloat(chan_views_[index].ScaleEdt->Text());
  } catch (const std::exception& error) {
    ShowMessage(error.what());
  }
}

}  // namespace tav
