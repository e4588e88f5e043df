#pragma once

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

// "Import Log": the box that closes an import with warnings. The caller sets
// MsgLabel and the caption of ShowBtn and shows it modally: "&Show Details"
// ends with mrOk (the caller then shows the details), "&OK" with mrCancel.
class TShowWarnForm : public TForm {
 public:
  explicit TShowWarnForm(TComponent* owner);

  TPanel* Panel1;
  TLabel* MsgLabel;
  TPanel* Panel2;
  TButton* CloseBtn;
  TButton* ShowBtn;

 private:
  // The two buttons sit side by side around the middle of the bottom panel.
  void PlaceButtons();
};

// The one import result box; nullptr until the start-up creates it.
extern TShowWarnForm* ShowWarnForm;

}  // namespace tav
