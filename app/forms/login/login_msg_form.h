#pragma once

#include "ui/controls/button.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

// "Login": a question asked while a device is opened (Label1), with details to show on demand
// (Label2 in MiddlePanel); the answer is Yes (Button3) or No (Button2). Callers set the texts,
// the buttons' captions and visibility, and show it modally.
class TLoginMsgForm : public TForm {
 public:
  explicit TLoginMsgForm(TComponent* owner);

  TPanel* TopPanel;
  TLabel* Label1;
  TPanel* MiddlePanel;
  TLabel* Label2;
  TPanel* ButtonPanel;
  TButton* Button3;  // "Yes"
  TButton* Button2;  // "No"
  TButton* Button4;  // "Show details"

 private:
  void ToggleDetails();
};

}  // namespace tav
