#pragma once

#include <span>

#include "scripting/native/script_class_of.h"
#include "ui/dialogs/file_dialog.h"

namespace tav {

// The native object of "FileDialog": an open (type 0) or save (type 1) dialog, shown through the
// application's dialog provider, that keeps its filter, default extension, file name and title
// between its showings. Any other type raises "invalid FileDialog type" and makes no object.
class TFileDialogScriptObject {
 public:
  TFileDialogScriptObject(const TScriptSystemSource& system,
                          TContextInterfaceImplementation& context);

  static std::span<const TScriptMethod<TFileDialogScriptObject>> Methods();

  // 1 when the user chose a file, else 0.
  void Execute(TContextInterfaceImplementation& context);
  // Empties filter, default extension and file name; the title stays.
  void Clear(TContextInterfaceImplementation& context);
  void SetFileName(TContextInterfaceImplementation& context);
  void GetFileName(TContextInterfaceImplementation& context);
  // mask, description: appends the pair "description|mask".
  void AddFilter(TContextInterfaceImplementation& context);
  void SetDefExt(TContextInterfaceImplementation& context);
  void SetTitle(TContextInterfaceImplementation& context);

  const TFileDialog& Dialog() const { return dialog_; }

 private:
  TFileDialog dialog_;
};

using TFileDlgScriptClass = TScriptClassOf<TFileDialogScriptObject>;

}  // namespace tav
