#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "data/parameters/parameter_client.h"
#include "device/views/view_link.h"
#include "ui/action_list.h"
#include "ui/controls/edit.h"
#include "ui/controls/panel.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"
#include "ui/lists/exp_list_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TDevice;
class TGenericDirParameter;
class TListItem;
class TParameter;
class TParameterService;

// The parameter list that the device tree window shows beside the tree for a parameter
// directory: the directory's readable children with their values and attributes, read and
// written one batch at a time through the view's parameter client, whose turns the parameter
// service's provider serves. The user edits one value at a time in the value edit.
class TParAppViewForm : public TForm {
 public:
  // The list's columns.
  enum TColumn {
    kName, kValue, kRawData, kUPID, kType, kScale, kOffset, kMin, kMax, kDefault, kAttr,
  };
  // The tree window's actions that the list serves, by Tag.
  static constexpr intptr_t kFileOpen = 11;
  static constexpr intptr_t kFileSave = 12;
  static constexpr intptr_t kFilePrint = 15;  // enabled here, printed by the tree window
  // The jobs that the client's turn serves.
  enum TJob : uint8_t { jbRefresh = 1, jbRead = 2, jbWrite = 4 };

  TParAppViewForm(TComponent* owner, TApplicationView& view);

  // The user access mask of a user name (upper case): the read and write bits of Permission
  // that the user's level may use.
  static uint8_t AccessMaskOf(const std::string& user_name);

  // Selects the parameter in the device tree window and in every parameter list of its
  // service, once their lists are rebuilt.
  void ShowParameter(TParameter& parameter);
  void RequestJob(uint8_t job);
  // Records the write of text into parameter (empty: invert a yes/no value); nothing while a
  // write is pending, for a device whose connection is lost or a parameter the user may not
  // write.
  void RequestModify(TParameter& parameter, const std::string& text);

  // The handlers that the user's actions reach.
  void ActEnterExecute();   // the value edit's text into the selected parameter
  void ActCancelExecute();  // the edit shows the value again
  void ActShowParDetExecute();
  void ActShowParDetUpdate();  // a changed UPID or raw-data display mode rebuilds the list
  // Double click or Enter in the list: a directory opens in the tree, a yes/no value inverts,
  // any other value the user may write is edited.
  void OpenSelected();
  // A character typed in the list starts editing the selected value with it.
  void ListViewKeyPress(char& key);
  // A left press on a parameter the drive knows starts dragging it, for a device tree window to
  // take into a variable section; not the press of a double click.
  void ListViewMouseDown(TMouseButton button);
  void StatusBarDblClick();    // the path to the clipboard
  // Writes the rows of a parameter file that the user may write into the drive.
  void LoadParameterFile();
  // Saves a class directory of the drive, chosen from a list, into a file.
  void SaveParameterClass();
  // The UPID browser chooses the value of the selected parameter that names a UPID.
  void UPIDBrowserExecute();
  // The parameter wizard from the selected parameter, or from the directory of a yes/no value.
  void StartWizardExecute();
  void StartWizardUpdate();

  TParameterClient& Client() { return client_; }
  uint8_t AccessMask() const { return access_mask_; }
  TGenericDirParameter* Directory() const { return directory_; }
  // The list item of a parameter, or nullptr.
  TListItem* ItemOf(const TParameter& parameter) const;

  TPanel* Panel;
  TToolBar* ToolBar1;
  TEdit* EdValue;
  TToolButton* ToolButton4;  // the UPID browser
  TToolButton* ToolButton6;  // the parameter wizard
  TExpListView* ListView;
  TStatusBar* StatusBar;
  TActionList* ActionList1;
  TAction* ActShowParDet;
  TAction* ActEnter;
  TAction* ActCancel;
  TAction* ActUpdate;
  TAction* UPIDBrowserAct;
  TAction* StartWizard;
  TPopupMenu* PopupMenu1;
  TMenuItem* ShowDetails1;
  TMenuItem* N1;  // the host window's object inspector
  TMenuItem* UPIDBrowser1;

 private:
  enum TClientState : uint8_t { csIdle, csReading, csWriting };

  // The parameter manager's column widths and details switch, else widths of 50.
  void TakeManagersColumns();
  void Activated();
  void Deactivated();
  void ExecuteViewAction(TAction& action, bool& handled);
  void UpdateViewAction(TAction& action, bool& handled);

  void ServeRequest();
  void ServiceUpdate();
  void ServiceNotify();
  void RefreshList();
  void FillItem(TListItem& item, TParameter& parameter);
  void UpdateValues();
  void UpdateItemValue(TListItem& item, TParameter& parameter);
  void UpdateEditor();
  void ReadValues();
  void WriteValue();
  void ApplyColumnWidths();
  // The width the user dragged a column to: the client's, and the one views go on with.
  void KeepColumnWidth(int column, int width);

  TParameter* SelectedParameter() const;
  // Where the wizard starts: the selected parameter, or the directory of a yes/no value.
  TParameter* WizardStart() const;
  // The property inspector shows the selected parameter, or nothing.
  void ControlPropertyInspector();
  // The device tree window selects the parameter's node, or the deepest one of its path.
  void SelectInTree(const TParameter& parameter);
  std::string UPIDText(const TParameter& parameter) const;

  TApplicationView& view_;
  TParameterClient client_;
  TViewLink link_{view_, {&client_}};
  TParameterService* service_ = nullptr;
  TDevice* device_ = nullptr;
  TGenericDirParameter* directory_ = nullptr;
  uint8_t access_mask_ = 0;
  uint8_t jobs_ = 0;
  TClientState state_ = csIdle;
  bool requested_ = false;  // the client asked for its turn and has not released it
  TParameter* pending_parameter_ = nullptr;
  std::string pending_text_;
  std::string upid_mode_;
  std::string raw_mode_;
  int reread_count_ = 0;  // reads again of values still unread
  bool double_clicked_ = false;
};

}  // namespace tav
