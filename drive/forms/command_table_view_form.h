#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "drive/command_table/command_table_scale_target.h"
#include "drive/control_panel/motion_cmd_par.h"
#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TCommandTableEntry;
class TCommandTableService;
class TMotionCmd;

// The editor of one drive's command table beside the device tree: the entries in a list, the
// selected one in an edit panel (name, command by category and type or by raw IDs, up to eight
// parameter values, the sequenced entry), transfers to and from the drive, deleting, copying,
// cutting and pasting ranges of entries, and the printed table. Every change goes through the
// service; what was typed lives in the working entry until Apply.
class TCommandTableViewForm : public TForm {
 public:
  static constexpr int kParameterRows = 8;

  TCommandTableViewForm(TComponent* owner, TApplicationView& view);

  void ServiceUpdated();
  void SelectTableEntry(TListItem* item, bool selected);
  void ListViewDblClick();
  void ListViewKeyPress(char& key);
  void CommandNameEdtExit();
  void CommandCategoryCboChange();
  void CommandTypeCboChange();
  void ParEdtExit(int row);
  void NextSeqCmdIDExit();
  void AutoExeSeqCmdChkBoxClick();
  void EditKeyPress(char& key);
  void ApplyBtnClick();
  void UPIDBrowserExecute();
  void MotionCmdHelpClick();
  // The command or the service in the property inspector, unless it shows it already.
  void InspectCommand();
  void InspectService();

  void UploadExecute();
  void UploadUpdate();
  void DownloadExecute();
  void DownloadUpdate();
  void DeleteTableExecute();
  void DeleteTableUpdate();
  void DeleteEntryExecute();
  void DeleteEntryUpdate();
  void CreateEntryExecute();
  void CreateEntryUpdate();
  void DeleteSelectionExecute();
  void CopySelectionExecute();
  void CutSelectionExecute();
  void SelectionUpdate(TAction& action);
  void PasteSelectionExecute();
  void PasteSelectionUpdate();
  // The table on the printer, once the print dialog is confirmed.
  void PrintCommandTable();

  TCommandTableService* Service() const { return service_; }
  int32_t EntryNumber() const { return entry_number_; }
  bool EditDefined() const { return edit_defined_; }
  const TMotionCmd* EditCommand() const { return edit_command_; }
  const std::vector<TMotionCmdParValue>& EditValues() const { return edit_values_; }
  int32_t EditNextSeqCmdID() const { return edit_next_seq_cmd_id_; }
  uint8_t AccessMask() const { return access_mask_; }

  TPanel* Panel;
  TPanel* EditPanel;
  TLabel* CommandIDLbl;
  TEdit* CommandIDEdt;
  TLabel* CommandNameLbl;
  TEdit* CommandNameEdt;
  TLabel* CommandCategoryLbl;
  TComboBox* CommandCategoryCbo;
  TLabel* CommandTypeLbl;
  TComboBox* CommandTypeCbo;
  TLabel* CmdHelpIco;
  TLabel* MotionCmdMasterIDLbl;
  TComboBox* MotionCmdMasterIDCbo;
  TLabel* MotionCmdSubIDLbl;
  TComboBox* MotionCmdSubIDCbo;
  std::array<TLabel*, kParameterRows> ParLbl{};
  std::array<TEdit*, kParameterRows> ParEdt{};
  std::array<TLabel*, kParameterRows> ParInfoLbl{};
  TButton* UPIDBrowserBtn;
  TCheckBox* AutoExeSeqCmdChkBox;
  TLabel* NextSeqCmdIDLbl;
  TEdit* NextSeqCmdIDEdt;
  TLabel* NextSeqCmdNameLbl;
  TButton* ApplyBtn;
  TListView* ListView;
  TStatusBar* StatusBar;
  TToolBar* ToolBar1;
  TToolButton* UploadSpdBtn;
  TToolButton* DownloadSpdBtn;
  TPanel* WarnPanel;
  TButton* ChangeWarnBtn;
  TActionList* ActionList1;
  TAction* Upload;
  TAction* Download;
  TAction* DeleteTable;
  TAction* DeleteEntry;
  TAction* CreateEntry;
  TAction* DeleteSelection;
  TAction* CopySelection;
  TAction* CutSelection;
  TAction* PasteSelection;
  TPopupMenu* PopupMenu1;
  TMenuItem* ObjectInspector1;

 private:
  void BuildEditPanel();
  void BuildList();
  void BuildActions();
  void Activated();
  void ExecuteViewAction(TAction& action, bool& handled);
  void UpdateViewAction(TAction& action, bool& handled);

  void FillList();
  void LoadEntry();
  void FillCommandTypes();
  void ShowEditor();
  void ShowParameter(int row);
  // Where a UPID leads, as the hint beside its edit.
  std::string UpidInfo(int64_t value) const;
  TCommandTableScaleTarget::TInput InputOf(int row) const;
  // The row's new value; a changed UPID zeroes the values scaled by it.
  void SetUpidAware(int row, int64_t value);
  void ResetScaledParameters(int row);
  // The catalogue's own object of a command the window shows.
  TMotionCmd* CatalogueCommand(const TMotionCmd* command) const;
  void UpdateStatusBar();
  void SelectCategoryOf(const TMotionCmd* command);
  void MarkSelection();
  void ApplyEntry();
  // The entry's name in brackets when it is defined, else empty.
  std::string DefinedName(int32_t number) const;
  bool ClientConnected() const { return client_.IsConnected(); }
  bool DeviceOnline() const;
  bool CtrlHeld() const;
  // A typed value read in the definition's display mode, or false after showing why not.
  bool ReadValue(int row, int64_t& value) const;

  TApplicationView& view_;
  TCommandTableService* service_ = nullptr;
  TServiceClient client_;
  TViewLink link_{view_, {&client_}};
  int32_t entry_number_ = 1;
  bool edit_defined_ = false;
  bool multi_select_ = false;
  std::string edit_name_;
  const TMotionCmd* edit_command_ = nullptr;
  int32_t edit_master_id_ = 0;
  int32_t edit_sub_id_ = 0;
  int32_t edit_next_seq_cmd_id_ = -1;
  std::vector<TMotionCmdParValue> edit_values_;
  uint8_t access_mask_ = 0x40;
  std::string upid_mode_;
  std::string raw_mode_;
};

}  // namespace tav
