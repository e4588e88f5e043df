#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

// "Set Oscilloscope Name": a setup's name and comment. One instance, made at program start, is
// reused and keeps the texts it last showed.
class TSetNameDlg : public TForm {
 public:
  explicit TSetNameDlg(TComponent* owner);
  ~TSetNameDlg() override;

  TPanel* Bevel1;
  TLabel* Label1;
  TEdit* NameEdt;
  TLabel* Label2;
  TMemo* CommentMemo;
  TButton* OKBtn;
  TButton* CancelBtn;

  // The comment as the memo's lines with CR LF between them, so that an edit that changes
  // nothing gives the comment back as it was.
  std::string Comment() const;
  // Split at CR LF, CR or LF.
  void SetComment(const std::string& comment);
};

// A comment on one line: each CR and LF a blank.
std::string CommentLine(std::string comment);

// The program's name dialog, nullptr until the start-up makes it.
extern TSetNameDlg* SetNameDlg;

}  // namespace tav
