#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/group_box.h"
#include "ui/controls/label.h"
#include "ui/controls/memo.h"
#include "ui/controls/panel.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"

namespace tav {

class TCommDriver;
class TCommPortManager;

// "TavRS Test Tool": a developer's serial terminal on a COM port of its own, past the Vesk
// server. It sends bytes typed in hexadecimal, with a 16-bit checksum before the last byte when
// one is chosen, and logs every byte received in hexadecimal. Receptions complete on the port
// manager's thread and reach the log by Post, in order. Closing only hides it; an open port
// stays open.
class TCommTestForm : public TForm {
 public:
  TCommTestForm(TComponent* owner, TCommPortManager& ports);
  ~TCommTestForm() override;

  TPanel* RightPanel;
  TButton* SendBtn;
  TGroupBox* PortGroup;
  TComboBox* PortNameCbo;
  TComboBox* BaudRateCbo;
  TComboBox* DataBitsCbo;
  TComboBox* StopBitsCbo;
  TComboBox* ParityCbo;
  TButton* OpenBtn;
  TButton* CloseBtn;
  TGroupBox* ChecksumGroup;
  TComboBox* ChecksumTypeCbo;
  TComboBox* StartValueCbo;
  TPanel* TopPanel;
  TEdit* Edit1;
  TMemo* Memo1;
  TPanel* BottomPanel;
  TButton* ClearBtn;
  TButton* SaveBtn;
  TSaveDialog* SaveDialog;

  bool PortOpen() const { return driver_ != nullptr; }

 private:
  void FormResize(TComponent& sender);
  void OpenBtnClick(TComponent& sender);
  void CloseBtnClick(TComponent& sender);
  void SendBtnClick(TComponent& sender);
  void SaveBtnClick(TComponent& sender);
  void Memo1KeyDown(uint16_t key);
  void OpenPort();
  // On the port thread: hands the byte to the log and arms the next reception.
  void ReceiveDone(TCommDriver& driver);
  void LogReceived(const std::string& bytes);
  void Log(const std::string& line);

  TLabel* MakeLabel(TWinControl& parent, const std::string& caption, int top);
  TComboBox* MakeList(TWinControl& parent, int top, std::initializer_list<const char*> items,
                      int selected);

  TCommPortManager& ports_;
  std::unique_ptr<TCommDriver> driver_;
  bool sent_ = false;  // a send since the last reception began its line
  // Posted receptions of a form freed meanwhile find it gone.
  std::shared_ptr<TCommTestForm*> self_ = std::make_shared<TCommTestForm*>(this);
};

}  // namespace tav
