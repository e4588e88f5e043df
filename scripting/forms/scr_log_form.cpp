/*
 * Builds a script's log window with a plain and a rich text area in the same place, where the
 * visibility of the plain one decides the mode. Reading and setting the font and adding text go to
 * the area of the current mode. The two close handlers consult the script object that is set: one
 * decides whether the window may close, the other whether it hides or is freed.
 */
#include "scripting/forms/scr_log_form.h"

#include "scripting/logs/log_memo_script_object.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

TScrLogForm::TScrLogForm(TComponent* owner) : TForm(owner) {
  SetName("ScrLogForm");
  SetClientSize(528, 295);
  SetPosition(poScreenCenter);
  OwnTaskBarButton = true;

  StatusBar = new TStatusBar(this);
  StatusBar->AddPanel(200);
  StatusBar->SetVisible(false);
  StatusBar->SetParent(this);

  ProgressPanel = new TPanel(this);
  ProgressPanel->SetHeight(57);
  ProgressPanel->SetAlign(alTop);
  ProgressPanel->SetVisible(false);
  ProgressPanel->SetParent(this);

  Label1 = new TLabel(this);
  Label1->SetCaption("Action:");
  Label1->SetBounds(8, 10, 60, 17);
  Label1->SetParent(ProgressPanel);

  ActionLabel = new TLabel(this);
  ActionLabel->SetCaption("...");
  ActionLabel->SetBounds(72, 10, 448, 17);
  ActionLabel->SetParent(ProgressPanel);

  Label2 = new TLabel(this);
  Label2->SetCaption("Progress:");
  Label2->SetBounds(8, 32, 60, 17);
  Label2->SetParent(ProgressPanel);

  ProgressBar = new TProgressBar(this);
  ProgressBar->SetBounds(72, 32, 448, 17);
  ProgressBar->SetPosition(100);
  ProgressBar->SetParent(ProgressPanel);

  const TFont text_font{"Sans Serif", 9, clBlack, 0};
  Memo = new TMemo(this);
  Memo->SetAlign(alClient);
  Memo->SetReadOnly(true);
  Memo->SetFont(text_font);
  Memo->SetParent(this);

  // Both areas fill the client space, so one is to be hidden while the other shows. RichMode looks
  // at Memo alone, so a change of mode has to switch the visibility of both.
  RichMemo = new TRichEdit(this);
  RichMemo->SetAlign(alClient);
  RichMemo->SetReadOnly(true);
  RichMemo->ScrollBars = ssVertical;
  RichMemo->SetFont(text_font);
  RichMemo->SelAttributes = text_font;
  RichMemo->SetVisible(false);
  RichMemo->SetParent(this);

  OnCloseQuery = [this](TComponent& sender, bool& can_close) { FormCloseQuery(sender, can_close); };
  OnClose = [this](TComponent& sender, TCloseAction& action) { FormClose(sender, action); };
}

TMemo& TScrLogForm::TextArea() const { return RichMode() ? *RichMemo : *Memo; }

TFont TScrLogForm::TextFont() const {
  return RichMode() ? RichMemo->SelAttributes : Memo->Font();
}

void TScrLogForm::SetTextFont(const TFont& font) {
  if (RichMode()) {
    RichMemo->SelAttributes = font;
  } else {
    Memo->SetFont(font);
  }
}

void TScrLogForm::AddToLine(const std::string& text) {
  TStrings& lines = TextArea().Lines();
  // An empty area has no last line to extend; the index below would be -1.
  if (lines.Count() == 0) {
    lines.Add(text);
    return;
  }
  const int last = lines.Count() - 1;
  lines.SetString(last, lines[last] + text);
  // Puts an empty selection behind the last character, so the insertion point is at the end of the
  // text.
  if (RichMode()) RichMemo->SetSelection(RichMemo->TextLength(), 0);
}

void TScrLogForm::FormCloseQuery(TComponent&, bool& can_close) {
  // Without a script object nothing holds the window, and can_close keeps the value it came with.
  if (!script_object_) return;
  // Aborting leaves can_close alone, so the close is not refused. If the script object is still
  // set when FormClose runs, the window hides instead of being freed.
  if (AbortOnClose) {
    script_object_->AbortScript();
    return;
  }
  ShowMessage("A script is still running, please wait!");
  can_close = false;
}

// A window that no script uses any more goes; one in use only hides.
void TScrLogForm::FormClose(TComponent&, TCloseAction& action) {
  action = script_object_ ? caHide : caFree;
}

}  // namespace tav
