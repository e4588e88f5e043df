/*
 * Shows a text file in a read-only memo above a centred OK button. The file is read anew at each
 * show, so the memo follows changes made to it between two openings.
 */
#include "app/forms/info/version_info_form.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <utility>

#include "runtime/text/text_lines.h"
#include "script/paths/program_path.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

TVersionInfoForm::TVersionInfoForm(TComponent* owner, std::string file_name)
    : TForm(owner), file_name_(std::move(file_name)) {
  SetName("VersionInfoForm");
  SetCaption("Release Info");
  SetClientSize(520, 400);

  Panel1 = new TPanel(this);
  Panel1->SetAlign(alBottom);
  Panel1->SetHeight(41);
  Panel1->BevelOuter = bvNone;
  Panel1->SetParent(this);
  Button1 = new TButton(this);
  Button1->SetCaption("&OK");
  Button1->SetBounds(0, 8, 75, 25);
  Button1->Default = true;
  Button1->Cancel = true;
  Button1->SetParent(Panel1);
  Button1->OnClick = [this](TComponent&) { Close(); };
  Panel2 = new TPanel(this);
  Panel2->SetAlign(alClient);
  Panel2->BevelOuter = bvNone;
  Panel2->SetParent(this);
  Memo1 = new TMemo(this);
  Memo1->SetAlign(alClient);
  Memo1->SetReadOnly(true);
  Memo1->WordWrap = false;
  Memo1->ScrollBars = ssBoth;
  Memo1->SetParent(Panel2);

  OnShow = [this](TComponent&) { FormShow(); };
  OnResize = [this](TComponent&) { FormResize(); };
  // The button was created at left 0, so it is centred once here without waiting for a resize.
  FormResize();
}

void TVersionInfoForm::FormShow() {
  TStrings& lines = Memo1->Lines();
  lines.Clear();
  if (!FileExists(file_name_)) return;
  std::ifstream file(LinuxPath(file_name_), std::ios::binary);
  std::string text;
  char buffer[4096];
  // The last block is usually short: read then fails, but gcount still tells its size. A file of
  // 5000 bytes comes as 4096 and 904, and the next pass gets 0 and ends the loop.
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    text.append(buffer, static_cast<size_t>(file.gcount()));
  }
  lines.Assign(SplitLines(text));
  // A loop that ended without reaching the end of the file met an error; a file that could not be
  // opened ends here too.
  if (!file.eof()) MessageDlg(std::string(std::strerror(errno)) + ": " + file_name_, mtError, mbOK);
}

void TVersionInfoForm::FormResize() {
  // With a panel 520 wide at left 0 and a button 75 wide, the left edge is 260 - 37 = 223.
  Button1->SetBounds(Panel1->Left() + Panel1->Width() / 2 - Button1->Width() / 2, Button1->Top(),
                     Button1->Width(), Button1->Height());
}

}  // namespace tav
