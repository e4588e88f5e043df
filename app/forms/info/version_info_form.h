#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

// "Release Info": the text of the release information file beside the program, line by line.
class TVersionInfoForm : public TForm {
 public:
  // file_name: the release information file (a program path).
  TVersionInfoForm(TComponent* owner, std::string file_name);

  TPanel* Panel1;
  TButton* Button1;  // OK
  TPanel* Panel2;
  TMemo* Memo1;

 private:
  // The file's lines; none without the file. A failing read shows the error and the file's
  // path, and the memo keeps what was read.
  void FormShow();
  void FormResize();

  const std::string file_name_;
};

}  // namespace tav
