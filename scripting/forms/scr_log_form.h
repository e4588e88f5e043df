#pragma once

#include <string>

#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/controls/progress_bar.h"
#include "ui/controls/rich_edit.h"
#include "ui/controls/status_bar.h"
#include "ui/form.h"

namespace tav {

class TLogMemoScriptObject;

// The log window of a script ("LogMemo"): a text area, plain or rich, an optional status bar
// and an optional progress panel. While a script object uses it, the user cannot simply close
// it: the script is aborted when the object asked for that, else the user is asked to wait.
class TScrLogForm : public TForm {
 public:
  explicit TScrLogForm(TComponent* owner);

  TStatusBar* StatusBar;
  TPanel* ProgressPanel;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* ActionLabel;
  TProgressBar* ProgressBar;
  TMemo* Memo;
  TRichEdit* RichMemo;

  // The script object that uses the window, or nullptr.
  TLogMemoScriptObject* ScriptObject() const { return script_object_; }
  void SetScriptObject(TLogMemoScriptObject* object) { script_object_ = object; }
  bool AbortOnClose = false;

  // Memo while it is shown, else RichMemo.
  TMemo& TextArea() const;
  bool RichMode() const { return !Memo->Visible(); }
  // The font of the whole Memo in plain mode, the font that text added next takes in rich mode.
  TFont TextFont() const;
  void SetTextFont(const TFont& font);
  // Appends the text to the last line, which keeps its fonts; the text takes the text font.
  void AddToLine(const std::string& text);

 private:
  void FormCloseQuery(TComponent& sender, bool& can_close);
  void FormClose(TComponent& sender, TCloseAction& action);

  TLogMemoScriptObject* script_object_ = nullptr;
};

}  // namespace tav
