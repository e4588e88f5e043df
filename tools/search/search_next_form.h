#pragma once

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/form.h"

namespace tav {

// What a caption search found, one candidate at a time: OK takes it, Cancel ends the search and
// "Find Next" (result 5) goes on to the next one. The search fills the labels and the path.
class TSearchNextForm : public TForm {
 public:
  static constexpr int kFindNext = 5;

  explicit TSearchNextForm(TComponent* owner);

  TLabel* CaptionLabel;
  TLabel* UpidLabel;
  TEdit* PathEdit;
  TButton* OKBtn;
  TButton* CancelBtn;
  TButton* HelpBtn;  // "&Find Next"
};

}  // namespace tav
