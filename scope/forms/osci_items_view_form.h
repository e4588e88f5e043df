#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/action_list.h"
#include "ui/controls/panel.h"
#include "ui/controls/tool_bar.h"
#include "ui/edit_action.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TOsciClient;
class TOsciService;

// The setups of a drive's oscilloscope beside the device tree: add, duplicate, remove, rename
// and comment, and open one in its graph window. Each change waits for the window's turn on the
// service and runs in one update of the provider, so every window of the service shows it once.
// GUI thread only.
class TOsciItemsViewForm : public TForm {
 public:
  enum TPending : uint8_t { kNone, kAdd, kRemove, kDuplicate, kEditProperties };
  static constexpr int kSetupImage = 16;

  TOsciItemsViewForm(TComponent* owner, TApplicationView& view);

  TPanel* Panel;
  TToolBar* ToolBar1;
  TToolButton* ToolButton1;  // add
  TToolButton* ToolButton3;  // remove
  TToolButton* ToolButton5;  // duplicate
  TToolButton* ToolButton2;  // separator
  TToolButton* ToolButton4;  // edit properties
  TListView* ListView;
  TActionList* ActionList1;
  TAction* AddItemAct;
  TAction* RemoveItemsAct;
  TAction* CopyItemAct;
  TAction* EditPropertiesAct;
  TAction* SelectAct;
  // The standard edit commands, on the edit field that has the focus.
  TEditAction* EditCopy1;
  TEditAction* EditPaste1;
  TPopupMenu* PopupMenu1;
  TMenuItem* ShowObjectInspector1;

  TOsciService* Service() const { return service_; }
  TPending Pending() const { return pending_; }

  void AddItemActExecute();
  void RemoveItemsActExecute();
  void CopyItemActExecute();
  void EditPropertiesActExecute();
  void SelectActExecute();

 private:
  void Activated();
  void Deactivated();
  void ServiceUpdated();
  void Refresh();
  void UpdateAction(TAction& action, int least_selected, int most_selected);
  // The window's turn on the service: the pending change, then the turn given back.
  void ServiceTurn();
  void AddSetup();
  void RemoveSetups();
  void DuplicateSetup();
  void EditSetup();
  std::vector<std::string> SelectedNames() const;

  TApplicationView& view_;
  TOsciService* service_ = nullptr;
  TServiceClient client_;
  TViewLink link_{view_, {&client_}};
  TPending pending_ = kNone;
  int32_t count_at_add_ = 0;
  // The setups chosen, by name: a name outlives a setup that another window removes.
  std::vector<std::string> chosen_;
};

}  // namespace tav
