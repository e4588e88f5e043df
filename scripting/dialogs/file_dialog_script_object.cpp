/*
 * Lets a script set up and show one file dialog that lives as long as the object. The constructor
 * takes the dialog's kind from the script, the setters change the dialog directly, and Execute
 * shows it with whatever they have left there. Arguments are popped last one first, and results
 * are pushed back on the same context.
 */
#include "scripting/dialogs/file_dialog_script_object.h"

#include <array>
#include <string>

#include "runtime/exception.h"
#include "script/native/context_interface_implementation.h"
#include "ui/application.h"
#include "ui/dialogs/dialog_provider.h"

namespace tav {

namespace {

using TObject = TFileDialogScriptObject;

constexpr std::array<TScriptMethod<TObject>, 7> kMethods = {{
    {"Execute", &TObject::Execute},
    {"Clear", &TObject::Clear},
    {"SetFileName", &TObject::SetFileName},
    {"GetFileName", &TObject::GetFileName},
    {"AddFilter", &TObject::AddFilter},
    {"SetDefExt", &TObject::SetDefExt},
    {"SetTitle", &TObject::SetTitle},
}};

// Runs while dialog_ is being initialized, so a type other than 0 or 1 raises before any dialog
// exists.
TFileDialogKind PopKind(TContextInterfaceImplementation& context) {
  switch (context.PopInteger()) {
    case 0:
      return fdOpen;
    case 1:
      return fdSave;
    default:
      throw Exception("invalid FileDialog type");
  }
}

}  // namespace

TFileDialogScriptObject::TFileDialogScriptObject(const TScriptSystemSource&,
                                                 TContextInterfaceImplementation& context)
    : dialog_(nullptr, PopKind(context)) {}

std::span<const TScriptMethod<TObject>> TFileDialogScriptObject::Methods() { return kMethods; }

void TFileDialogScriptObject::Execute(TContextInterfaceImplementation& context) {
  // The provider is asked whether it can be answered only after a showing without a choice; a
  // chosen file gives 1 without that question.
  const bool chosen = dialog_.Execute();
  // Where no one can answer, no choice was made: the script must not go on as after a Cancel.
  if (!chosen && !RequireApplication().Dialogs().Answerable()) {
    throw Exception(NotShownText(dialog_) + ": no file is chosen");
  }
  context.PushInteger(chosen ? 1 : 0);
}

void TFileDialogScriptObject::Clear(TContextInterfaceImplementation&) {
  dialog_.Filter.clear();
  dialog_.DefaultExt.clear();
  dialog_.SetFileName("");
}

void TFileDialogScriptObject::SetFileName(TContextInterfaceImplementation& context) {
  dialog_.SetFileName(context.PopString());
}

void TFileDialogScriptObject::GetFileName(TContextInterfaceImplementation& context) {
  context.PushString(dialog_.FileName());
}

void TFileDialogScriptObject::AddFilter(TContextInterfaceImplementation& context) {
  // The description was pushed last and comes off first. Pushing "*.txt", "Text" and then "*.*",
  // "All" builds "Text|*.txt|All|*.*"; the first pair gets no leading bar.
  const std::string description = context.PopString();
  const std::string mask = context.PopString();
  if (!dialog_.Filter.empty()) dialog_.Filter += "|";
  dialog_.Filter += description + "|" + mask;
}

void TFileDialogScriptObject::SetDefExt(TContextInterfaceImplementation& context) {
  dialog_.DefaultExt = context.PopString();
}

void TFileDialogScriptObject::SetTitle(TContextInterfaceImplementation& context) {
  dialog_.Title = context.PopString();
}

}  // namespace tav
