#pragma once

#include <string>

#include "ui/component.h"

namespace tav {

enum TFileDialogKind { fdOpen, fdSave };

// An open or save dialog as a part of a form. The filter is "Description|pattern" pairs joined
// by "|" ("Debug Text (*.txt)|*.txt"). File names are the file system's, as chosen.
class TFileDialog : public TComponent {
 public:
  TFileDialog(TComponent* owner, TFileDialogKind kind) : TComponent(owner), kind_(kind) {}

  // Asks the application's dialog provider; true when a file was chosen. A chosen name without
  // an extension gets the default extension. A save dialog that prompts before overwriting asks
  // whether an existing file is to be replaced, and on No is shown again.
  bool Execute();

  TFileDialogKind DialogKind() const { return kind_; }
  std::string Title;
  std::string Filter;
  int FilterIndex = 1;
  std::string DefaultExt;  // without the dot
  std::string InitialDir;
  // The folder the dialog opens: InitialDir where it names an existing folder, else the
  // application's per-user data folder, never the process's current folder.
  std::string StartFolder() const;
  bool OverwritePrompt = false;
  const std::string& FileName() const { return file_name_; }
  void SetFileName(const std::string& name) { file_name_ = name; }

 private:
  const TFileDialogKind kind_;
  std::string file_name_;
};

// What a run without windows says of the dialog: "Open dialog" or "Save dialog", its title in
// double quotes when it has one, and " cannot be shown without windows".
std::string NotShownText(const TFileDialog& dialog);

class TOpenDialog : public TFileDialog {
 public:
  explicit TOpenDialog(TComponent* owner) : TFileDialog(owner, fdOpen) {}
};

class TSaveDialog : public TFileDialog {
 public:
  explicit TSaveDialog(TComponent* owner) : TFileDialog(owner, fdSave) {}
};

}  // namespace tav
