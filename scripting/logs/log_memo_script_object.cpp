/*
 * Lets a script drive a log window of its own. The script class picks a method from the table by
 * its index; the method pops its arguments, last one first, acts on the form and pushes any
 * results. Object and form refer to each other, so the object cuts the form's link before it
 * deletes the form or goes itself. The font setters copy the whole font, change one attribute and
 * write it back, which keeps the others. For an abort on closing, the script's task and context
 * are recorded beforehand and looked up again when the time comes.
 */
#include "scripting/logs/log_memo_script_object.h"

#include <array>
#include <cctype>
#include <string>

#include "script/interpreter/sl_context_implementation.h"
#include "script/native/context_interface_implementation.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/forms/scr_log_form.h"
#include "scripting/native/script_arguments.h"

namespace tav {

namespace {

using TObject = TLogMemoScriptObject;

// The position in the table is the method index that TScriptClassOf runs: "Log" is 0,
// "GetFontColor" 27. Moving an entry changes what an index calls. The array size must match the
// entries, since a surplus one would have a null name, from which GetMethodName would build a
// string.
constexpr std::array<TScriptMethod<TObject>, 28> kMethods = {{
    {"Log", &TObject::Log},
    {"Clear", &TObject::Clear},
    {"Show", &TObject::Show},
    {"Hide", &TObject::Hide},
    {"SetCaption", &TObject::SetCaption},
    {"GetCaption", &TObject::GetCaption},
    {"SetFontName", &TObject::SetFontName},
    {"GetFontName", &TObject::GetFontName},
    {"SetFontSize", &TObject::SetFontSize},
    {"GetFontSize", &TObject::GetFontSize},
    {"SetFontStyle", &TObject::SetFontStyle},
    {"GetFontStyle", &TObject::GetFontStyle},
    {"SetSize", &TObject::SetSize},
    {"GetSize", &TObject::GetSize},
    {"SetPosition", &TObject::SetPosition},
    {"GetPosition", &TObject::GetPosition},
    {"Remain", &TObject::Remain},
    {"Close", &TObject::Close},
    {"ShowStatusBar", &TObject::ShowStatusBar},
    {"SetStatusMsg", &TObject::SetStatusMsg},
    {"ShowProgressPanel", &TObject::ShowProgressPanel},
    {"SetActionText", &TObject::SetActionText},
    {"SetProgress", &TObject::SetProgress},
    {"AbortScriptOnWindowClose", &TObject::AbortScriptOnWindowClose},
    {"AddToLine", &TObject::AddToLine},
    {"SetUseRichEdit", &TObject::SetUseRichEdit},
    {"SetFontColor", &TObject::SetFontColor},
    {"GetFontColor", &TObject::GetFontColor},
}};

// The style letters in the order "GetFontStyle" gives them.
constexpr std::array<std::pair<char, TFontStyle>, 4> kStyleLetters = {{
    {'B', fsBold}, {'I', fsItalic}, {'U', fsUnderline}, {'S', fsStrikeOut}}};

}  // namespace

// The form is held by a raw pointer, so this object has to delete it, in Close or in the
// destructor.
TLogMemoScriptObject::TLogMemoScriptObject(const TScriptSystemSource&)
    : window_(new TScrLogForm(nullptr)) {
  window_->SetCaption("Script window");
  window_->SetScriptObject(this);
}

// After Close there is nothing left to free. Otherwise the form is unlinked first, because one
// that stays on screen outlives this object and must not reach back into it.
TLogMemoScriptObject::~TLogMemoScriptObject() {
  if (!window_) return;
  window_->SetScriptObject(nullptr);
  // A hidden window could never be closed by the user.
  if (!remain_ || !window_->Visible()) delete window_;
}

std::span<const TScriptMethod<TObject>> TLogMemoScriptObject::Methods() { return kMethods; }

// The task is searched for by its ID and not kept as a pointer, because it may have ended since it
// was recorded. Without a match nothing happens.
void TLogMemoScriptObject::AbortScript() {
  if (!ScriptTaskManager) return;
  for (int32_t i = 0; i < ScriptTaskManager->GetCount(); ++i) {
    TScriptTaskInterface* task = ScriptTaskManager->GetTask(i);
    if (task->GetID() != abort_task_id_) continue;
    // The same task may run another context by now; it is then left alone. The IDs are unique, so
    // the search ends at the first match whether or not it aborts.
    if (task->IsActive() && task->GetContext() == abort_context_) task->Abort();
    return;
  }
}

void TLogMemoScriptObject::Log(TContextInterfaceImplementation& context) {
  if (window_) window_->TextArea().Lines().Add(context.PopString());
}

void TLogMemoScriptObject::Clear(TContextInterfaceImplementation&) {
  if (window_) window_->TextArea().Lines().Clear();
}

void TLogMemoScriptObject::Show(TContextInterfaceImplementation&) {
  if (window_) window_->Show();
}

void TLogMemoScriptObject::Hide(TContextInterfaceImplementation&) {
  if (window_) window_->Hide();
}

void TLogMemoScriptObject::SetCaption(TContextInterfaceImplementation& context) {
  if (window_) window_->SetCaption(context.PopString());
}

void TLogMemoScriptObject::GetCaption(TContextInterfaceImplementation& context) {
  if (window_) context.PushString(window_->Caption());
}

// Works on a copy of the font, so that size, style and color survive the change of name.
void TLogMemoScriptObject::SetFontName(TContextInterfaceImplementation& context) {
  if (!window_) return;
  TFont font = window_->TextFont();
  font.Name = context.PopString();
  window_->SetTextFont(font);
}

void TLogMemoScriptObject::GetFontName(TContextInterfaceImplementation& context) {
  if (window_) context.PushString(window_->TextFont().Name);
}

void TLogMemoScriptObject::SetFontSize(TContextInterfaceImplementation& context) {
  if (!window_) return;
  TFont font = window_->TextFont();
  font.Size = PopInt32(context);
  window_->SetTextFont(font);
}

void TLogMemoScriptObject::GetFontSize(TContextInterfaceImplementation& context) {
  if (window_) context.PushInteger(window_->TextFont().Size);
}

// Starts from no style and adds a bit for each known letter: "bu" gives bold and underline, and
// "bx" only bold, as other characters are ignored.
void TLogMemoScriptObject::SetFontStyle(TContextInterfaceImplementation& context) {
  if (!window_) return;
  TFont font = window_->TextFont();
  font.Style = 0;
  for (const char letter : context.PopString()) {
    for (const auto& [style_letter, style] : kStyleLetters) {
      // The cast is needed because toupper is undefined for negative values, which a plain char
      // above 127 can have.
      if (std::toupper(static_cast<unsigned char>(letter)) == style_letter) font.Style |= style;
    }
  }
  window_->SetTextFont(font);
}

// Letters come in table order, not as they were set: after "SB" the script reads "BS".
void TLogMemoScriptObject::GetFontStyle(TContextInterfaceImplementation& context) {
  if (!window_) return;
  std::string letters;
  for (const auto& [letter, style] : kStyleLetters) {
    if (window_->TextFont().Style & style) letters += letter;
  }
  context.PushString(letters);
}

// For SetSize(300, 200) the 200 comes off the stack first. It is popped in a statement of its own
// because C++ leaves the evaluation order of call arguments open, and two pops in one call could
// swap width and height.
void TLogMemoScriptObject::SetSize(TContextInterfaceImplementation& context) {
  if (!window_) return;
  const int height = PopInt32(context);
  window_->SetClientSize(PopInt32(context), height);
}

void TLogMemoScriptObject::GetSize(TContextInterfaceImplementation& context) {
  if (!window_) return;
  context.PushInteger(window_->Width());
  context.PushInteger(window_->Height());
}

// Pops in reverse as well: SetPosition(10, 20) gives top 20, then left 10. The current width and
// height are passed on, so the window only moves.
void TLogMemoScriptObject::SetPosition(TContextInterfaceImplementation& context) {
  if (!window_) return;
  const int top = PopInt32(context);
  const int left = PopInt32(context);
  // Set before the bounds, so that the form uses the coordinates given and no automatic placement.
  window_->SetPosition(poDesigned);
  window_->SetBounds(left, top, window_->Width(), window_->Height());
}

void TLogMemoScriptObject::GetPosition(TContextInterfaceImplementation& context) {
  if (!window_) return;
  context.PushInteger(window_->Left());
  context.PushInteger(window_->Top());
}

// Only sets a flag for the destructor to read; Close deletes the window regardless of it.
void TLogMemoScriptObject::Remain(TContextInterfaceImplementation&) { remain_ = true; }

void TLogMemoScriptObject::Close(TContextInterfaceImplementation&) {
  if (!window_) return;
  window_->SetScriptObject(nullptr);
  // The member is null before the deletion starts, so later calls and the destructor find no
  // window.
  delete std::exchange(window_, nullptr);
}

void TLogMemoScriptObject::ShowStatusBar(TContextInterfaceImplementation& context) {
  if (window_) window_->StatusBar->SetVisible(context.PopBoolean());
}

void TLogMemoScriptObject::SetStatusMsg(TContextInterfaceImplementation& context) {
  if (window_) window_->StatusBar->SetPanelText(0, context.PopString());
}

// Pops before the window test, so the argument leaves the stack even after Close.
void TLogMemoScriptObject::ShowProgressPanel(TContextInterfaceImplementation& context) {
  const bool shown = context.PopBoolean();
  if (window_) window_->ProgressPanel->SetVisible(shown);
}

void TLogMemoScriptObject::SetActionText(TContextInterfaceImplementation& context) {
  const std::string text = context.PopString();
  if (window_) window_->ActionLabel->SetCaption(text);
}

void TLogMemoScriptObject::SetProgress(TContextInterfaceImplementation& context) {
  const int position = PopInt32(context);
  if (window_) window_->ProgressBar->SetPosition(position);
}

// Records who to abort as well as whether to: the ID is 0 when the context runs without a task. A
// later call replaces the recorded task, context and flag.
void TLogMemoScriptObject::AbortScriptOnWindowClose(TContextInterfaceImplementation& context) {
  const bool abort = context.PopBoolean();
  if (!window_) return;
  const TScriptTaskInterface* task = As<TSLContextImplementation>(&context.Context()).ScriptTask();
  abort_task_id_ = task ? task->GetID() : 0;
  abort_context_ = &context.Context();
  window_->AbortOnClose = abort;
}

void TLogMemoScriptObject::AddToLine(TContextInterfaceImplementation& context) {
  const std::string text = context.PopString();
  if (window_) window_->AddToLine(text);
}

// Shows exactly one of the two memos; no text is carried from one to the other here.
void TLogMemoScriptObject::SetUseRichEdit(TContextInterfaceImplementation& context) {
  const bool rich = context.PopBoolean();
  if (!window_) return;
  window_->RichMemo->SetVisible(rich);
  window_->Memo->SetVisible(!rich);
}

// PopInt32 keeps the low 32 bits, so 0x1000000FF sets the color 0xFF.
void TLogMemoScriptObject::SetFontColor(TContextInterfaceImplementation& context) {
  if (!window_) return;
  TFont font = window_->TextFont();
  font.Color = static_cast<TColor>(PopInt32(context));
  window_->SetTextFont(font);
}

// Pushes a value even without a window: 0 then stands in for the color.
void TLogMemoScriptObject::GetFontColor(TContextInterfaceImplementation& context) {
  context.PushInteger(window_ ? window_->TextFont().Color : 0);
}

}  // namespace tav
