#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/form.h"

namespace tav {

// "Edit Scroll Bar": asks for a minimum and a maximum real in one unit. OK takes them only when
// both are numbers and the minimum is not above the maximum, and asks first when the actual
// position lies outside them; Cancel closes without reading the edits.
class TMinMaxEditor : public TForm {
 public:
  explicit TMinMaxEditor(TComponent* owner);

  void SetValues(double minimum, double maximum, double actual_position);
  void SetUnits(const std::string& unit_text);
  // The reals taken from the edits at the last OK.
  double GetMinValue() const { return minimum_; }
  double GetMaxValue() const { return maximum_; }

  TLabel* MaxLabel;
  TEdit* MaxEdit;
  TLabel* MaxUnitLabel;
  TLabel* MinLabel;
  TEdit* MinEdit;
  TLabel* MinUnitLabel;
  TButton* OKButton;
  TButton* CancelButton;

 private:
  void FormCloseQuery(bool& can_close);
  // False after the message when the edit holds no real; the edit is then focused and selected.
  bool ReadReal(TEdit& edit, double& value);

  double minimum_ = 0;
  double maximum_ = 0;
  double actual_position_ = 0;
};

}  // namespace tav
