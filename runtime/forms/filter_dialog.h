#pragma once

#include "runtime/debug/debug_filter.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/form.h"
#include "ui/controls/label.h"
#include "ui/controls/radio_group.h"

namespace tav {

// "Debug Filter": edits one filter of the debug log. OK takes only a code and a mask of at
// most four hexadecimal digits.
class TFilterDialog : public TForm {
 public:
  explicit TFilterDialog(TComponent* owner);

  void Reset();  // a new filter: "New Filter", code 0, mask 0, action None
  void SetFilter(const TDebugFilter& filter);
  TDebugFilter GetFilter() const;  // what the fields hold; valid after OK

  TLabel* DescriptionLabel;
  TEdit* DescriptionEdit;
  TLabel* CodeLabel;
  TEdit* CodeEdit;
  TLabel* MaskLabel;
  TEdit* MaskEdit;
  TRadioGroup* ActionGroup;
  TButton* OKBtn;
  TButton* CancelBtn;

 private:
  void FormShow(TComponent& sender);
  void OKBtnClick(TComponent& sender);
  // Shows why a field is refused and puts the focus there; false then.
  bool CheckHexField(TEdit* edit, const std::string& field_name);

  TLabel* MakeLabel(const std::string& caption, int left, int top);
  TEdit* MakeEdit(int left, int top, int width);
};

}  // namespace tav
