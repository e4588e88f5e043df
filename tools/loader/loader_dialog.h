#pragma once

#include <functional>
#include <string>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/progress_bar.h"
#include "ui/form.h"
#include "ui/lists/list_box.h"

namespace tav {

// "LoaderDialog": the modeless window in which the loader service shows the job it serves: the
// job's title, an action line, its progress, a log and one button, "Abort" while the job runs and
// "Close" after it, whose click goes to the button callback.
class TLoaderDialog : public TForm {
 public:
  explicit TLoaderDialog(TComponent* owner);

  void SetActionText(const std::string& text) { EdAction->SetText(text); }
  void SetProgress(int percent) { ProgressBar->SetPosition(percent); }
  void AddLogLine(const std::string& line);
  void ClearLog() { ListBox->Items().Clear(); }
  void SetButtonCaption(const std::string& caption) { Button->SetCaption(caption); }

  TLabel* LaAction;
  TLabel* LaProgress;
  TLabel* LaDisplay;
  TEdit* EdAction;
  TProgressBar* ProgressBar;
  TListBox* ListBox;
  TButton* Button;

  std::function<void()> OnButton;

 private:
  void ButtonClick();
};

}  // namespace tav
