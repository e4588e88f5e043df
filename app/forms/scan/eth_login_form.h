#pragma once

#include "app/forms/scan/eth_login_line.h"
#include "app/forms/scan/login_lines_form.h"
#include "ui/action_list.h"
#include "ui/controls/check_box.h"
#include "ui/controls/label.h"
#include "ui/menu.h"

namespace tav {

// "Login": the drives an Ethernet scan found, coloured by whether they can be opened (green),
// are open here already (grey) or are used by another instance (red). The user makes the
// checked ones blink, scans again, or opens all free drives or the checked ones. The header
// check box checks every row that can be checked.
class TETHLoginForm : public TLoginLinesForm {
 public:
  static constexpr TColor kFreeColor = clLime;
  static constexpr TColor kOpenHereColor = clSilver;
  static constexpr TColor kBusyColor = clRed;

  explicit TETHLoginForm(TComponent* owner);

  TMainMenu* MainMenu1;
  TActionList* ActionList1;
  TAction* HelpAct;
  TAction* AbortAct;
  TCheckBox* LoginLbl;  // the header check box
  TLabel* IPLbl;
  TLabel* MACIDLbl;
  TLabel* GroupLbl;
  TLabel* DeviceNameLbl;
  TLabel* UserIDLbl;
  TLabel* PasswordLbl;
  TPanel* HelpPanel;  // hidden at first
  TButton* Button2;   // "Scan Again": Retry
  TButton* Button3;   // "Blinking Selected": OK
  TButton* LoginAll;  // mrLoginAll
  TButton* LoginSel;  // "Login Selected": Yes
  TButton* Abort;     // Abort
  TButton* Button1;   // "Show Help"

  TETHLoginLine& AddLine();
  TETHLoginLine& GetLine(int index) const { return static_cast<TETHLoginLine&>(Line(index)); }

 private:
  void CreateHelpPanel();
  void HelpActExecute();
  void SelAllExecute();
  void RowCheckClick();
  // The rows the user can check: shown and enabled.
  template <typename Visit>
  void ForEachCheckable(Visit visit) const;

  bool header_busy_ = false;
  bool row_busy_ = false;
};

}  // namespace tav
