#pragma once

#include <string>

#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/label.h"
#include "ui/form.h"

namespace tav {

class TProgramRegistry;

// Asks for the port a device is opened on: every port of the "Login" settings' "DevicePort"
// list; the chosen entry is the text of ComPortCbo. Shown centred on its owner form.
class TChoosePortForm : public TForm {
 public:
  TChoosePortForm(TComponent* owner, const TProgramRegistry& settings);

  TLabel* Label2;
  TComboBox* ComPortCbo;
  TButton* Button1;  // "OK"
  TButton* Button2;  // "Cancel"

  // Captions the window and offers the ports, the first chosen.
  void Prepare(const std::string& caption);

 private:
  void FormShow();

  const TProgramRegistry& settings_;
};

}  // namespace tav
