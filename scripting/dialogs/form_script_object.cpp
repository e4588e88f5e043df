/*
 * Translates script calls into calls on one TScriptForm, which the constructor creates and the
 * object owns. Each method pops its arguments in the reverse of the order the script pushed them,
 * passes them to the form and pushes a result if there is one. Methods that add a control pop
 * their own arguments first and leave parent and name to PopNewControl, which checks the name
 * before anything is added. WaitButton suspends the script until the form's OnAnswer completes
 * wait_.
 */
#include "scripting/dialogs/form_script_object.h"

#include <array>

#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "script/native/context_interface_implementation.h"
#include "scripting/forms/script_form.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

using TObject = TFormScriptObject;

// The array size is spelled out, so a new row needs the count raised as well or the table does not
// compile.
constexpr std::array<TScriptMethod<TObject>, 31> kMethods = {{
    {"Execute", &TObject::Execute},
    {"Show", &TObject::Show},
    {"Hide", &TObject::Hide},
    {"AddLabel", &TObject::AddLabel},
    {"AddEdit", &TObject::AddEdit},
    {"AddButton", &TObject::AddButton},
    {"WaitButton", &TObject::WaitButton},
    {"GetStrVal", &TObject::GetStrVal},
    {"SetStrVal", &TObject::SetStrVal},
    {"GetIntVal", &TObject::GetIntVal},
    {"SetIntVal", &TObject::SetIntVal},
    {"AddGroup", &TObject::AddGroup},
    {"AddCheck", &TObject::AddCheck},
    {"AddRadio", &TObject::AddRadio},
    {"Enable", &TObject::Enable},
    {"SetEditSize", &TObject::SetEditSize},
    {"SetButtonSize", &TObject::SetButtonSize},
    {"SetCheckSize", &TObject::SetCheckSize},
    {"SetRadioSize", &TObject::SetRadioSize},
    {"AddCombo", &TObject::AddCombo},
    {"SetComboSize", &TObject::SetComboSize},
    {"AddString", &TObject::AddString},
    {"SetOnFormEvent", &TObject::SetOnFormEvent},
    {"SetBorderStyle", &TObject::SetBorderStyle},
    {"GetSize", &TObject::GetSize},
    {"SetSize", &TObject::SetSize},
    {"GetPosition", &TObject::GetPosition},
    {"SetPosition", &TObject::SetPosition},
    {"Visible", &TObject::Visible},
    {"AddLabelWithSize", &TObject::AddLabelWithSize},
    {"AddIP4AddressEdit", &TObject::AddIP4AddressEdit},
}};

// Width, then height, as the script pushes them.
TScriptForm::TSize PopSize(TContextInterfaceImplementation& context) {
  // The height lies on top and needs a pop of its own first. Braces evaluate from left to right,
  // so two pops inside them would swap the values: pushed 80, 25 has to give width 80 and height
  // 25.
  const int height = PopInt32(context);
  return {PopInt32(context), height};
}

}  // namespace

TFormScriptObject::TFormScriptObject(const TScriptSystemSource&,
                                     TContextInterfaceImplementation& context) {
  const int height = PopInt32(context);
  const int width = PopInt32(context);
  // The caption is the only pop inside this call. The order in which function arguments are
  // evaluated is not fixed, so width and height are popped in statements of their own; the other
  // methods keep to the same pattern.
  form_ = std::make_unique<TScriptForm>(nullptr, context.PopString(), width, height);
  // Ties the form to the wait begun in WaitButton. The lambda holds this, so the object must stay
  // at its address, as the deleted copy operations ensure.
  form_->OnAnswer = [this] { wait_.Complete(); };
}

// Defined here, where TScriptForm is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete the form.
TFormScriptObject::~TFormScriptObject() = default;

std::span<const TScriptMethod<TObject>> TFormScriptObject::Methods() { return kMethods; }

// Expects parent and name to be the top two values left, so callers pop everything else first. The
// method text goes only into the message, as in "Form.AddEdit: " followed by the problem.
TFormScriptObject::TNewControl TFormScriptObject::PopNewControl(
    TContextInterfaceImplementation& context, const char* method) const {
  TNewControl control;
  control.parent = context.PopString();
  control.name = context.PopString();
  const std::string problem = form_->NameProblem(control.name);
  if (!problem.empty()) throw Exception(Format("Form.%s: %s", method, problem));
  return control;
}

void TFormScriptObject::Execute(TContextInterfaceImplementation& context) {
  context.PushInteger(form_->ShowModal());
}

void TFormScriptObject::Show(TContextInterfaceImplementation&) { form_->Show(); }

void TFormScriptObject::Hide(TContextInterfaceImplementation&) { form_->Hide(); }

void TFormScriptObject::AddLabel(TContextInterfaceImplementation& context) {
  // Pushed "Label1", "Panel1", "Name", 8, 12 comes off as top 12, left 8 and caption "Name", then
  // parent "Panel1" and name "Label1" in PopNewControl.
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  const std::string caption = context.PopString();
  const TNewControl control = PopNewControl(context, "AddLabel");
  form_->AddLabel(control.name, control.parent, caption, left, top);
}

void TFormScriptObject::AddEdit(TContextInterfaceImplementation& context) {
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  const std::string text = context.PopString();
  const TNewControl control = PopNewControl(context, "AddEdit");
  form_->AddEdit(control.name, control.parent, text, left, top);
}

void TFormScriptObject::AddButton(TContextInterfaceImplementation& context) {
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  // The modal result sits between caption and left in the script's order: name, parent, caption,
  // modal result, left, top.
  const int modal_result = PopInt32(context);
  const std::string caption = context.PopString();
  const TNewControl control = PopNewControl(context, "AddButton");
  form_->AddButton(control.name, control.parent, caption, modal_result, left, top);
}

void TFormScriptObject::WaitButton(TContextInterfaceImplementation& context) {
  // A call whose state is not 0 has already begun its wait, so it returns without showing the form
  // or waiting again.
  if (context.GetCallState() != 0) return;
  if (!form_->Visible()) form_->Show();
  // There is no time limit: the wait relies on OnAnswer to complete it. This method pushes no
  // value for the script.
  wait_.Begin(context, 0, TScriptWait::kNoTimeOut, [] {});
}

void TFormScriptObject::GetStrVal(TContextInterfaceImplementation& context) {
  context.PushString(form_->GetStrVal(context.PopString()));
}

void TFormScriptObject::SetStrVal(TContextInterfaceImplementation& context) {
  // The new text lies above the control's name, so it must be popped first; SetIntVal takes its
  // value the same way.
  const std::string text = context.PopString();
  form_->SetStrVal(context.PopString(), text);
}

void TFormScriptObject::GetIntVal(TContextInterfaceImplementation& context) {
  context.PushInteger(form_->GetIntVal(context.PopString()));
}

void TFormScriptObject::SetIntVal(TContextInterfaceImplementation& context) {
  const int64_t value = context.PopInteger();
  form_->SetIntVal(context.PopString(), value);
}

void TFormScriptObject::AddGroup(TContextInterfaceImplementation& context) {
  // Width and height are the last two arguments here, so the size comes off before top and left.
  const TScriptForm::TSize size = PopSize(context);
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  const std::string caption = context.PopString();
  const TNewControl control = PopNewControl(context, "AddGroup");
  form_->AddGroup(control.name, control.parent, caption, left, top, size.Width, size.Height);
}

void TFormScriptObject::AddCheck(TContextInterfaceImplementation& context) {
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  // Any value other than 0 counts as checked, for the radio button below as well.
  const bool checked = PopInt32(context) != 0;
  const std::string caption = context.PopString();
  const TNewControl control = PopNewControl(context, "AddCheck");
  form_->AddCheck(control.name, control.parent, caption, checked, left, top);
}

void TFormScriptObject::AddRadio(TContextInterfaceImplementation& context) {
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  const bool checked = PopInt32(context) != 0;
  const std::string caption = context.PopString();
  const TNewControl control = PopNewControl(context, "AddRadio");
  form_->AddRadio(control.name, control.parent, caption, checked, left, top);
}

void TFormScriptObject::Enable(TContextInterfaceImplementation& context) {
  const bool enabled = PopInt32(context) != 0;
  form_->EnableControl(context.PopString(), enabled);
}

void TFormScriptObject::SetEditSize(TContextInterfaceImplementation& context) {
  // Only stores the size on the form. AddEdit passes no size of its own, and the same holds for
  // the button, check, radio and combo sizes and their Add methods.
  form_->EditSize = PopSize(context);
}

void TFormScriptObject::SetButtonSize(TContextInterfaceImplementation& context) {
  form_->ButtonSize = PopSize(context);
}

void TFormScriptObject::SetCheckSize(TContextInterfaceImplementation& context) {
  form_->CheckSize = PopSize(context);
}

void TFormScriptObject::SetRadioSize(TContextInterfaceImplementation& context) {
  form_->RadioSize = PopSize(context);
}

void TFormScriptObject::AddCombo(TContextInterfaceImplementation& context) {
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  // A combo takes no caption or text; its entries are added one at a time through AddString.
  const TNewControl control = PopNewControl(context, "AddCombo");
  form_->AddCombo(control.name, control.parent, left, top);
}

void TFormScriptObject::SetComboSize(TContextInterfaceImplementation& context) {
  form_->ComboSize = PopSize(context);
}

void TFormScriptObject::AddString(TContextInterfaceImplementation& context) {
  // The item was pushed after the name of the control it goes to.
  const std::string item = context.PopString();
  form_->AddString(context.PopString(), item);
}

void TFormScriptObject::SetOnFormEvent(TContextInterfaceImplementation& context) {
  form_->EventID = PopInt32(context);
}

// A single fixed border and a dialog border both keep the window's size, which is what the
// back ends tell apart.
void TFormScriptObject::SetBorderStyle(TContextInterfaceImplementation& context) {
  const std::string style = context.PopString();
  // Any other style is ignored without an error, and a form already set to bsDialog keeps it.
  if (SameText(style, "SINGLE") || SameText(style, "DIALOG")) form_->SetBorderStyle(bsDialog);
}

void TFormScriptObject::GetSize(TContextInterfaceImplementation& context) {
  // The width is pushed last and so lies on top: a form 300 wide and 200 high leaves 200 with 300
  // above it.
  context.PushInteger(form_->Height());
  context.PushInteger(form_->Width());
}

void TFormScriptObject::SetSize(TContextInterfaceImplementation& context) {
  const TScriptForm::TSize size = PopSize(context);
  // The size given is that of the client area, whereas GetSize and SetPosition work with Width()
  // and Height().
  form_->SetClientSize(size.Width, size.Height);
}

void TFormScriptObject::GetPosition(TContextInterfaceImplementation& context) {
  context.PushInteger(form_->Top());
  context.PushInteger(form_->Left());
}

void TFormScriptObject::SetPosition(TContextInterfaceImplementation& context) {
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  // The position must be poDesigned for the coordinates below to count when the form is shown,
  // instead of a placement chosen at that moment.
  form_->SetPosition(poDesigned);
  // Passing the present width and height back moves the form without resizing it.
  form_->SetBounds(left, top, form_->Width(), form_->Height());
}

void TFormScriptObject::Visible(TContextInterfaceImplementation& context) {
  const bool visible = PopInt32(context) != 0;
  // Acts on the named control, not on the window, which Show and Hide handle.
  form_->ShowControl(context.PopString(), visible);
}

void TFormScriptObject::AddLabelWithSize(TContextInterfaceImplementation& context) {
  // Popped as a boolean, unlike the flags of Enable, Visible and AddCheck, which are integers
  // compared with 0. The label itself is made by the same form method as in AddLabel, with font
  // size and bold added.
  const bool bold = context.PopBoolean();
  const int font_size = PopInt32(context);
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  const std::string caption = context.PopString();
  const TNewControl control = PopNewControl(context, "AddLabelWithSize");
  form_->AddLabel(control.name, control.parent, caption, left, top, font_size, bold);
}

void TFormScriptObject::AddIP4AddressEdit(TContextInterfaceImplementation& context) {
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  // The script pushes height before width here, the reverse of the other sizes, so PopSize would
  // swap them. With 21, 120, 8, 40 pushed after name and parent, top is 40, left 8, width 120 and
  // height 21.
  const int width = PopInt32(context);
  const int height = PopInt32(context);
  const TNewControl control = PopNewControl(context, "AddIP4AddressEdit");
  form_->AddIP4AddressEdit(control.name, control.parent, height, width, left, top);
}

}  // namespace tav
