#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"

namespace tav {

// "Unit Test": a developer's form that loads a unit table file and checks its form: a
// dictionary with the array "UnitsArray". The conversion itself is not there; the lists stay
// empty.
class TUnitTestForm : public TForm {
 public:
  explicit TUnitTestForm(TComponent* owner);

  TLabel* BaseUnitLabel;
  TComboBox* CbBaseUnits;
  TLabel* InputLabel;
  TEdit* EdInpVal;
  TComboBox* CbInpUnit;
  TLabel* OutputLabel;
  TEdit* EdOutVal;
  TComboBox* CbOutUnit;
  TButton* LoadBtn;
  TButton* RefreshBtn;
  TOpenDialog* OpenDialog;

  // Raises the storage manager's error for a file it cannot read, "Invalid class typecast" for
  // one of another form.
  static void LoadFile(const std::string& file_name);

 private:
  void LoadBtnClick(TComponent& sender);

  TLabel* MakeLabel(const std::string& caption, int top);
  TComboBox* MakeList(int left, int top, int width);
};

}  // namespace tav
