#pragma once

#include "runtime/debug/debug_manager.h"
#include "runtime/forms/debug_memo.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"
#include "ui/controls/panel.h"

namespace tav {

// "Debug Window": shows the debug log's lines as they are written, switches debug mode, shows
// or hides the status request traffic, and saves the shown text.
class TDebugWindow : public TForm {
 public:
  TDebugWindow(TComponent* owner, TDebugManager& manager);
  ~TDebugWindow() override;

  TDebugMemo* DebugMemo;
  TPanel* ButtonPanel;
  TCheckBox* DebugModeCheckBox;
  TButton* ClearBtn;
  TButton* StatusRequestBtn;
  TButton* SaveBtn;
  TButton* TopBtn;
  TButton* BottomBtn;
  // Never shown.
  TButton* ShowBtn;
  TButton* ClearHistoryBtn;
  TButton* BreakBtn;
  TButton* FilterBtn;
  TButton* MoveToLineBtn;
  TSaveDialog* SaveDialog;

 private:
  void FormShow(TComponent& sender);
  void DebugModeCheckBoxClick(TComponent& sender);
  void ClearBtnClick(TComponent& sender);
  void StatusRequestBtnClick(TComponent& sender);
  void SaveBtnClick(TComponent& sender);
  void TopBtnClick(TComponent& sender);
  void BottomBtnClick(TComponent& sender);
  void ShowBtnClick(TComponent& sender);
  void ClearHistoryBtnClick(TComponent& sender);
  void BreakBtnClick(TComponent& sender);

  TButton* MakeButton(const std::string& caption, int left, int width,
                      void (TDebugWindow::*click)(TComponent&));

  TDebugManager& manager_;
};

}  // namespace tav
