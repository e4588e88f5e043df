/*
 * Builds dialog windows at run time for callers that address the controls by name. The Add
 * functions create controls through one shared template, and the value functions find a control by
 * name and choose the property to read or write by testing its type. User actions become event
 * dictionaries that go to the script event dispatcher under EventID. Closing the form and clicking
 * a button both run OnAnswer before they report. Add does not check names, so NameProblem has to
 * be asked beforehand.
 */
#include "scripting/forms/script_form.h"

#include <cctype>
#include <exception>
#include <string>

#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_longint.h"
#include "script/values/sl_string.h"
#include "scripting/events/event_dispatcher.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/ip4_edit.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_button.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

// The cast matters because isalpha and isdigit are undefined for negative char values, which bytes
// above 127 can have.
bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNamePart(char c) { return IsNameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

// Room for a label's caption in the font: labels size themselves to their text.
TScriptForm::TSize LabelSize(const std::string& caption, int font_size, bool bold) {
  // Converts points to pixels at 96 pixels and 72 points an inch, with 9 points standing in for a
  // size of zero or less. Size 9 gives 12 pixels and a plain character 12 * 62 / 100 = 7, so a
  // caption of five bytes gets 5 * 7 + 4 = 39 by 12 * 3 / 2 + 2 = 20. Bold makes it 8 a character.
  // The length counts bytes, so multibyte text gets extra room.
  const int pixels = (font_size > 0 ? font_size : 9) * 96 / 72;
  const int char_width = pixels * (bold ? 70 : 62) / 100;
  return {static_cast<int>(caption.size()) * char_width + 4, pixels * 3 / 2 + 2};
}

}  // namespace

TScriptForm::TScriptForm(TComponent* owner, const std::string& caption, int width, int height)
    : TForm(owner) {
  SetName("ScriptForm");
  SetCaption(caption);
  SetClientSize(width, height);
  SetPosition(poScreenCenter);
  OnClose = [this](TComponent&, TCloseAction& action) {
    // Hiding instead of freeing keeps the controls, so their values and the last button can still
    // be read after the window has closed.
    action = caHide;
    Answered();
    Report("FormClose", {});
  };
  OnClick = [this](TComponent&) { Report("FormClick", {}); };
  OnDeactivate = [this](TComponent&) { Report("FormDeactivate", {}); };
}

// Returns the problem as text, or an empty string when the name can be used. An empty name is
// accepted even repeatedly; Control finds nothing under it, so such a control cannot be addressed
// later.
std::string TScriptForm::NameProblem(const std::string& name) const {
  if (name.empty()) return "";
  // The first character must not be a digit: "a9" passes and "9a" fails here, while "a-b" fails in
  // the loop.
  bool valid = IsNameStart(name.front());
  for (const char c : name) valid = valid && IsNamePart(c);
  if (!valid) return Format("'%s' is not a valid component name", name);
  if (FindComponent(name)) return Format("component name '%s' is already used", name);
  return "";
}

TControl* TScriptForm::Control(const std::string& name) const {
  return name.empty() ? nullptr : dynamic_cast<TControl*>(FindComponent(name));
}

template <class TKind>
TKind* TScriptForm::Add(const std::string& name, const std::string& parent, int left, int top,
                        TSize size) {
  // The form owns the control even when a group becomes its parent, so the lookup by name can stay
  // with the form.
  auto* control = new TKind(this);
  control->SetName(name);
  control->SetBounds(left, top, size.Width, size.Height);
  auto* parent_control = dynamic_cast<TWinControl*>(Control(parent));
  // A parent name that is empty, unknown or of a control that cannot hold others puts the new
  // control on the form itself.
  control->SetParent(parent_control ? parent_control : this);
  return control;
}

void TScriptForm::AddLabel(const std::string& name, const std::string& parent,
                           const std::string& caption, int left, int top, int font_size,
                           bool bold) {
  auto* label = Add<TLabel>(name, parent, left, top, LabelSize(caption, font_size, bold));
  TFont font = label->Font();
  font.Size = font_size;
  if (bold) font.Style |= fsBold;
  label->SetFont(font);
  label->SetCaption(caption);
}

void TScriptForm::AddEdit(const std::string& name, const std::string& parent,
                          const std::string& text, int left, int top) {
  Add<TEdit>(name, parent, left, top, EditSize)->SetText(text);
}

void TScriptForm::AddButton(const std::string& name, const std::string& parent,
                            const std::string& caption, int modal_result, int left, int top) {
  auto* button = Add<TButton>(name, parent, left, top, ButtonSize);
  button->SetCaption(caption);
  button->ModalResult = modal_result;
  button->Default = modal_result == mrOk;
  button->Cancel = modal_result == mrCancel;
  // Captures the pointer by value, since the local variable is gone by the time of a click.
  button->OnClick = [this, button](TComponent&) { ButtonClick(*button); };
}

void TScriptForm::AddGroup(const std::string& name, const std::string& parent,
                           const std::string& caption, int left, int top, int width,
                           int height) {
  Add<TGroupBox>(name, parent, left, top, {width, height})->SetCaption(caption);
}

void TScriptForm::AddCheck(const std::string& name, const std::string& parent,
                           const std::string& caption, bool checked, int left, int top) {
  auto* check = Add<TCheckBox>(name, parent, left, top, CheckSize);
  check->SetCaption(caption);
  check->SetChecked(checked);
}

void TScriptForm::AddRadio(const std::string& name, const std::string& parent,
                           const std::string& caption, bool checked, int left, int top) {
  auto* radio = Add<TRadioButton>(name, parent, left, top, RadioSize);
  radio->SetCaption(caption);
  radio->SetChecked(checked);
}

void TScriptForm::AddCombo(const std::string& name, const std::string& parent, int left,
                           int top) {
  // This style takes no typed text, so the user can only choose among the items that AddString put
  // in.
  Add<TComboBox>(name, parent, left, top, ComboSize)->Style = csDropDownList;
}

void TScriptForm::AddIP4AddressEdit(const std::string& name, const std::string& parent,
                                    int height, int width, int left, int top) {
  // Created at 0, 0 and placed by the next two calls, which take top before left and height before
  // width, the reverse of SetBounds.
  auto* edit = Add<TIP4Edit>(name, parent, 0, 0, {width, height});
  edit->SetPosition(top, left);
  edit->SetSize(height, width);
}

void TScriptForm::AddString(const std::string& combo, const std::string& item) {
  // An unknown name or one of another kind of control is passed over silently.
  if (auto* box = dynamic_cast<TComboBox*>(Control(combo))) box->Items().Add(item);
}

void TScriptForm::EnableControl(const std::string& name, bool enabled) {
  if (TControl* control = Control(name)) control->SetEnabled(enabled);
}

void TScriptForm::ShowControl(const std::string& name, bool visible) {
  if (TControl* control = Control(name)) control->SetVisible(visible);
}

std::string TScriptForm::GetStrVal(const std::string& name) const {
  // Answered before the lookup, so a control that itself bears this name cannot be read. Before
  // the first click the result is empty.
  if (name == "LastButton") return last_button_ ? last_button_->Name() : "";
  // Null for an unknown name. A dynamic_cast of null is null again, so such a name falls through
  // the tests to the empty result.
  TControl* control = Control(name);
  if (auto* edit = dynamic_cast<TEdit*>(control)) return edit->Text();
  if (auto* label = dynamic_cast<TLabel*>(control)) return label->Caption();
  if (auto* button = dynamic_cast<TButton*>(control)) return button->Caption();
  if (auto* combo = dynamic_cast<TComboBox*>(control)) {
    const int index = combo->ItemIndex();
    // A negative index means that no item is chosen and must not be used on the list.
    return index >= 0 ? combo->Items()[index] : "";
  }
  return "";
}

void TScriptForm::SetStrVal(const std::string& name, const std::string& text) {
  // Reserved for the window's title, so a control named "Caption" cannot be set through here.
  if (name == "Caption") return SetCaption(text);
  TControl* control = Control(name);
  if (auto* edit = dynamic_cast<TEdit*>(control)) return edit->SetText(text);
  if (auto* label = dynamic_cast<TLabel*>(control)) return label->SetCaption(text);
  if (auto* button = dynamic_cast<TButton*>(control)) return button->SetCaption(text);
  if (auto* combo = dynamic_cast<TComboBox*>(control))
    return combo->SetItemIndex(combo->Items().IndexOf(text));
}

int64_t TScriptForm::GetIntVal(const std::string& name) const {
  if (name == "LastButton") return last_button_ ? last_button_->ModalResult : 0;
  TControl* control = Control(name);
  if (auto* edit = dynamic_cast<TEdit*>(control)) return StrToInt(edit->Text());
  if (auto* label = dynamic_cast<TLabel*>(control)) return StrToInt(label->Caption());
  // The number of a button is its modal result and that of a combo box its index, where GetStrVal
  // gives the caption and the item's text.
  if (auto* button = dynamic_cast<TButton*>(control)) return button->ModalResult;
  if (auto* combo = dynamic_cast<TComboBox*>(control)) return combo->ItemIndex();
  if (auto* check = dynamic_cast<TCheckBox*>(control)) return check->Checked() ? 1 : 0;
  if (auto* radio = dynamic_cast<TRadioButton*>(control)) return radio->Checked() ? 1 : 0;
  if (auto* address = dynamic_cast<TIP4Edit*>(control)) return address->GetAddress();
  // Also the number of an edit that holds "-1", so this result alone does not prove that the name
  // is unknown.
  return -1;
}

// There is no branch for buttons, so a button's ModalResult stays as AddButton set it.
void TScriptForm::SetIntVal(const std::string& name, int64_t value) {
  TControl* control = Control(name);
  const std::string text = std::to_string(value);
  if (auto* edit = dynamic_cast<TEdit*>(control)) return edit->SetText(text);
  if (auto* label = dynamic_cast<TLabel*>(control)) return label->SetCaption(text);
  if (auto* combo = dynamic_cast<TComboBox*>(control))
    return combo->SetItemIndex(static_cast<int>(value));
  if (auto* check = dynamic_cast<TCheckBox*>(control)) return check->SetChecked(value != 0);
  if (auto* radio = dynamic_cast<TRadioButton*>(control)) return radio->SetChecked(value != 0);
  // The cast keeps the low 32 bits, the size of an IPv4 address: -1 becomes 0xFFFFFFFF.
  if (auto* address = dynamic_cast<TIP4Edit*>(control))
    return address->SetAddress(static_cast<uint32_t>(value));
}

void TScriptForm::ButtonClick(TButton& button) {
  // Set first, so that OnAnswer and whoever receives the event can already read "LastButton".
  last_button_ = &button;
  Answered();
  Report("ButtonClick", [&](TSLDictionary& event) {
    event.AddObject("Name", MakeRef<TSLString>(button.Name()).Get());
    event.AddObject("ModalResult", MakeRef<TSLLongint>(button.ModalResult).Get());
  });
}

void TScriptForm::Answered() {
  if (OnAnswer) OnAnswer();
}

void TScriptForm::Report(const std::string& event,
                         const std::function<void(TSLDictionary&)>& keys) {
  // The dispatcher's IDs start at 1, so zero or less means that nobody registered for this form
  // and no dictionary is built.
  if (EventID <= 0) return;
  const auto dictionary = MakeRef<TSLDictionary>();
  dictionary->AddObject("Event", MakeRef<TSLString>(event).Get());
  // The form's own events pass an empty function and carry only the "Event" key; calling an empty
  // std::function would throw.
  if (keys) keys(*dictionary);
  // A standard exception from the report is shown to the user here, so that it does not leave the
  // window's event handler.
  try {
    ScriptEventDispatcher().ReportEvent(EventID, dictionary);
  } catch (const std::exception& e) {
    MessageDlg(e.what(), mtError, mbOK);
  }
}

}  // namespace tav
