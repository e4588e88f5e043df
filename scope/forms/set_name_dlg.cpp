/*
 * Builds a modal dialog for a name and a multi-line comment, and converts that comment between one
 * string and the memo's lines. The constructor creates and places the controls, and the two
 * buttons carry the modal result that tells a caller whether to take the texts. SetComment fills
 * the memo before showing and Comment reads it afterwards, while CommentLine works on a plain
 * string without the dialog.
 */
#include "scope/forms/set_name_dlg.h"

#include <algorithm>

#include "runtime/text/text_lines.h"

namespace tav {

TSetNameDlg* SetNameDlg = nullptr;

TSetNameDlg::TSetNameDlg(TComponent* owner) : TForm(owner) {
  SetName("SetNameDlg");
  SetCaption("Set Oscilloscope Name");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientSize(384, 215);

  Bevel1 = new TPanel(this);
  Bevel1->SetName("Bevel1");
  Bevel1->BevelOuter = bvLowered;
  Bevel1->SetBounds(8, 8, 281, 199);
  Bevel1->SetParent(this);
  Label1 = new TLabel(this);
  Label1->SetName("Label1");
  Label1->SetCaption("Name:");
  Label1->SetBounds(16, 18, 80, 17);
  Label1->SetParent(this);
  NameEdt = new TEdit(this);
  NameEdt->SetName("NameEdt");
  NameEdt->SetText("Untitled");
  NameEdt->SetBounds(16, 38, 265, 24);
  NameEdt->SetParent(this);
  Label2 = new TLabel(this);
  Label2->SetName("Label2");
  Label2->SetCaption("Comment:");
  Label2->SetBounds(16, 70, 80, 17);
  Label2->SetParent(this);
  CommentMemo = new TMemo(this);
  CommentMemo->SetName("CommentMemo");
  CommentMemo->SetBounds(16, 90, 265, 109);
  CommentMemo->SetParent(this);

  OKBtn = new TButton(this);
  OKBtn->SetName("OKBtn");
  OKBtn->SetCaption("OK");
  OKBtn->SetBounds(300, 8, 75, 25);
  OKBtn->Default = true;
  OKBtn->ModalResult = mrOk;
  OKBtn->SetParent(this);
  CancelBtn = new TButton(this);
  CancelBtn->SetName("CancelBtn");
  CancelBtn->SetCaption("Cancel");
  CancelBtn->SetBounds(300, 38, 75, 25);
  CancelBtn->Cancel = true;
  CancelBtn->ModalResult = mrCancel;
  CancelBtn->SetParent(this);
}

TSetNameDlg::~TSetNameDlg() {
  // Cleared just when it points at this instance, so destroying another dialog of the class leaves
  // the global alone and code that tests it for nullptr does not reach a destroyed form.
  if (SetNameDlg == this) SetNameDlg = nullptr;
}

std::string TSetNameDlg::Comment() const {
  const TStrings& lines = CommentMemo->Lines();
  std::string comment;
  for (int i = 0; i < lines.Count(); ++i) {
    // The break goes before each line but the first, so "a" and "b" give "a\r\nb" without a
    // trailing break, and an empty memo gives an empty string.
    if (i > 0) comment += "\r\n";
    comment += lines[i];
  }
  return comment;
}

void TSetNameDlg::SetComment(const std::string& comment) {
  CommentMemo->Lines().Assign(SplitLines(comment));
}

std::string CommentLine(std::string comment) {
  // Characters are replaced one for one, so the length stays the same and a CR LF pair becomes two
  // blanks.
  std::replace_if(comment.begin(), comment.end(), [](char c) { return c == '\r' || c == '\n'; },
                  ' ');
  return comment;
}

}  // namespace tav
