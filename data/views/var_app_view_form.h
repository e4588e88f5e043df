#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/variables/variable_client.h"
#include "device/views/view_link.h"
#include "ui/action_list.h"
#include "ui/controls/edit.h"
#include "ui/controls/panel.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"
#include "ui/lists/exp_list_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TDirItem;
class TKxSignal;
class TKxTask;
class TListItem;
class TVarItem;
class TVariableService;

// The watch window that the device tree window shows beside the tree for a variable section:
// the section's variables that the user may read, read once or cyclically, written one at a
// time from the value editor laid over the Value cell, and in a user-defined section added,
// copied and removed. All data lives in the variable service; every read, write and removal is
// done while the window's client holds the turn of the service's provider.
class TVarAppViewForm : public TForm {
 public:
  // The list's columns.
  enum TColumn { kName, kValue, kRawData, kUPID, kType, kScale, kOffset, kAttr };
  // What the window asked the provider's turn for.
  enum TRequest : uint8_t {
    rqNone = 0,
    rqRead = 1,
    rqWrite = 2,
    rqReadAll = 3,
    rqRemove = 4,
    rqCyclicRead = 5,
    rqReadAllExport = 6,
  };
  static constexpr int32_t kPassPause = 500;  // ms after a cyclic pass
  static constexpr int32_t kIdlePoll = 333;   // ms

  TVarAppViewForm(TComponent* owner, TApplicationView& view);
  ~TVarAppViewForm() override;

  // The read and write masks of a user name.
  static uint8_t ReadMaskOf(const std::string& user_name);
  static uint8_t WriteMaskOf(const std::string& user_name);

  // The handlers that the user's actions reach.
  void AcReadVarExecute();
  void AcWriteVarExecute();
  void AcReadAllExecute();
  void AcRemoveVarExecute();
  void AcCopyVarExecute();
  void AcPropertiesExecute();
  void ActShowDetailsExecute();
  // Adds a memory variable of the type after the selected row; an integer type's action becomes
  // the drop-down button's.
  void NewVariable(const std::string& type_name, TAction* integer_action);
  // Adds what the UPID names: the readable parameter's mirror, a copy of the readable device
  // variable; both not valid. Neither: the not-found message.
  void NewVariableByUPID(int32_t upid);
  // The UPID browser chooses what NewVariableByUPID adds.
  void AcNewWithUPIDExecute();
  void ListViewKeyDown(uint16_t& key, TShiftState shift);
  void ListViewKeyPress(char& key);
  void ListViewDblClick();
  void ListViewMouseDown(TMouseButton button);
  void ValueEditorKeyDown(uint16_t& key, TShiftState shift);
  void ValueEditorDblClick();
  // Shows the editor over the Value cell of the selected row when the user may write its
  // variable, else hides it.
  void PlaceValueEditor();
  // Writes the rows as the export's CSV file.
  void SaveValuesCsv(const std::string& file_name);

  TVarItem* SelectedVariable() const;
  TListItem* ItemOf(const TVarItem& variable) const;
  TDirItem* Section() const { return section_; }
  TVariableClient& Client() { return client_; }
  TRequest PendingRequest() const { return pending_; }
  int32_t ReadPosition() const { return read_position_; }

  TPanel* MainPanel;
  TPanel* ToolPanel;
  TToolBar* ToolBar1;
  TToolButton* ToolButton10;
  TToolButton* ToolButton3;
  TToolButton* BtNewVar;
  TToolButton* ToolButton4;
  TToolButton* ToolButton5;
  TToolButton* ToolButton15;
  TToolButton* ToolButton16;
  TToolButton* ToolButton7;
  TToolButton* ToolButton8;
  TToolButton* ToolButton1;
  TToolButton* CycReadBtn;
  TToolButton* ToolButton9;
  TExpListView* ListView;
  TEdit* ValueEditor;
  TActionList* ActionList;
  TAction* AcProperties;
  TAction* AcReadAll;
  TAction* AcNewSInt32Var;
  TAction* AcNewBoolVar;
  TAction* AcNewStrVar;
  TAction* AcReadVar;
  TAction* AcWriteVar;
  TAction* AcRemoveVar;
  TAction* AcNewSInt16Var;
  TAction* AcNewUInt16Var;
  TAction* ActShowDetails;
  TAction* AcCopyVar;
  TAction* AcNewFloat32Var;
  TAction* AcReadAllCyc;
  TAction* AcNewUInt32Var;
  TAction* AcNewUInt8Var;
  TAction* AcNewSInt8Var;
  TAction* AcNewWithUPID;
  TAction* ActNewTavFloat32;
  TPopupMenu* PopupMenu1;
  TMenuItem* ObjectInspector1;  // the host window's object inspector
  TPopupMenu* PopupMenu2;
  TPopupMenu* PopupMenu3;

 private:
  void Created();
  void Activated();
  void Deactivated();
  void ApplyColumnWidths();
  // The width the user dragged a column to: the client's, and the one views go on with.
  void KeepColumnWidth(int column, int width);
  // Accepts the request when none is pending.
  void Request(TRequest request);
  void HandleRequestTurn();
  void HandleServiceUpdate();
  void CyclicReadTask(TKxTask& task);
  void WaitSignal(TKxTask& task, int32_t timeout_ms);
  void RefreshList();
  void FillRow(TListItem& row, TVarItem& variable, bool& updating);
  void ReadAllVariables();
  void ReadNextVariable();
  void RemoveSelected();
  void ExportValues();
  void ActionsUpdate();
  void ShowInspector(TVarItem* variable);
  bool Online() const;
  bool Writable(const TVarItem& variable) const;
  bool UserSection() const;
  std::string UPIDText(const TVarItem& variable) const;
  std::string ScaleText(const TVarItem& variable) const;

  TApplicationView& view_;
  TVariableClient client_;
  std::unique_ptr<TKxSignal> signal_;
  std::unique_ptr<TKxTask> task_;
  TViewLink link_{view_, {&client_}};
  TDirItem* section_ = nullptr;
  TVariableService* service_ = nullptr;
  bool active_ = false;
  TRequest pending_ = rqNone;
  TVarItem* focus_variable_ = nullptr;
  int32_t read_position_ = 0;
  bool pass_complete_ = false;
  bool export_after_read_ = false;
  uint8_t read_mask_ = 0;
  uint8_t write_mask_ = 0;
  std::string upid_mode_;
  std::string raw_mode_;
};

}  // namespace tav
