#pragma once

#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"

namespace tav {

// The controls of one channel in the settings dialog: its recording on the general page, its Y
// axis on the display page.
struct TChanSetView {
  TGroupBox* GroupBox = nullptr;
  TCheckBox* Check = nullptr;
  TComboBox* DirCbo = nullptr;
  TComboBox* VarCbo = nullptr;
  TCheckBox* ShowChk = nullptr;
  TButton* ColorBtn = nullptr;
  TEdit* OffsetEdt = nullptr;
  TEdit* ScaleEdt = nullptr;
};

}  // namespace tav
