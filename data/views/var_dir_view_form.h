#pragma once

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/action_list.h"
#include "ui/controls/panel.h"
#include "ui/controls/tool_bar.h"
#include "ui/dialogs/input_dialog.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TDirItem;
class TVariableService;

// The variable sections that the device tree window shows beside the tree for a device's
// variable service: the sections the user may see, user-defined ones added and deleted through
// the service's jobs, and a section opened by selecting its entry in the tree.
class TVarDirViewForm : public TForm {
 public:
  TVarDirViewForm(TComponent* owner, TApplicationView& view);

  void AcAddSectExecute();
  void AcDelSectExecute();
  void AcDelSectUpdate();
  void AcSelectExecute();

  // The section of the selected row, or nullptr.
  TDirItem* SelectedSection() const;

  TPanel* MainPanel;
  TPanel* ToolPanel;
  TToolBar* ToolBar;
  TToolButton* ToolButton1;
  TToolButton* ToolButton2;
  TListView* ListView;
  TActionList* ActionList1;
  TAction* AcAddSect;
  TAction* AcDelSect;
  TAction* AcSelect;
  TPopupMenu* PopupMenu1;
  TMenuItem* AddSection1;
  TMenuItem* DeleteSection1;
  TMenuItem* Select1;
  TMenuItem* N1;
  TMenuItem* ObjectInspector1;  // the host window's object inspector
  TInputDialog* InputDialog;

 private:
  void Activated();
  void Deactivated();
  void SectionsChanged();
  void RefreshSections();
  void ShowSectionProperties();

  TApplicationView& view_;
  TServiceClient client_;
  TViewLink link_{view_, {&client_}};
  TVariableService* service_ = nullptr;
};

}  // namespace tav
