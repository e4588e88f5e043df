#pragma once

#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"

namespace tav {

// The controls of one trigger (A or B) in the settings dialog.
struct TTrigSetView {
  TGroupBox* GroupBox = nullptr;
  TComboBox* DirCbo = nullptr;
  TComboBox* VarCbo = nullptr;
  TComboBox* EventCbo = nullptr;
  TEdit* ValEdt = nullptr;
  TLabel* ValUnitLbl = nullptr;
};

}  // namespace tav
