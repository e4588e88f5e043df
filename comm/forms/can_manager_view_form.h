#pragma once

#include "ui/controls/combo_box.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/form.h"

namespace tav {

class TCANDriver;
class TCANManager;

// "CANVesk Manager": shows the CAN port driver's status and report lines, and lets the user
// choose the interface, the bit rate and the master's node number while the adapter is offline.
// The choices take effect when the adapter starts next.
class TCanManagerViewForm : public TForm {
 public:
  TCanManagerViewForm(TComponent* owner, TCANManager& manager);
  ~TCanManagerViewForm() override;

  TPanel* SettingsPanel;
  TLabel* InterfaceLabel;
  TComboBox* InterfaceCombo;
  TLabel* BaudRateLabel;
  TComboBox* BaudRateCombo;
  TLabel* MasterMACIDLabel;
  TComboBox* MasterMACIDCombo;
  TLabel* StatusLabel;
  TLabel* StatusLbl;
  TMemo* ReportMemo;

  // Also when the driver's status or settings change.
  void UpdateSettingsView();

 private:
  void FormCreate(TCANManager& manager);
  void FormShow(TComponent& sender);
  void BaudRateComboChange(TComponent& sender);
  void InterfaceComboChange(TComponent& sender);
  void MasterMACIDComboChange(TComponent& sender);

  TLabel* MakeLabel(const std::string& caption, int top);
  TComboBox* MakeCombo(int top, void (TCanManagerViewForm::*change)(TComponent&));

  TCANDriver* driver_ = nullptr;
};

}  // namespace tav
