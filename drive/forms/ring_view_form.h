#pragma once

#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/action_list.h"
#include "ui/controls/panel.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/tool_bar.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TRingEntry;
class TRingService;

// What the error log and the messages window share: the list of a ring service's entries beside
// the device tree, read from the drive when the window becomes active on an online device,
// sortable by any column (newest first at the start), the selected entry in the Object
// Inspector, the drive's clock in the status bar, and the list saved as text.
class TRingViewForm : public TForm {
 public:

  // The provider's update procedure: the rows anew when the entries changed or the device is
  // not online, then the clock.
  void FillList();
  void ListView1ColumnClick(int column);
  void ListView1Compare(TListItem* first, TListItem* second, int& compare) const;
  void ListViewChange(TListItem* item, bool selected);
  void ListViewEnter();
  void ListViewExit();
  void ListViewDblClick();
  // Writes the saved text of the service's list into the file the user chose.
  void SaveExecute();

  int SortColumn() const { return sort_column_; }
  bool SortDescending() const { return sort_descending_; }
  TRingService* Service() const { return service_; }
  const TServiceClient& Client() const { return client_; }

  TPanel* Panel;
  TToolBar* StandardTlb;
  TListView* ListView1;
  TStatusBar* StatusBar;
  TActionList* ActionList1;
  TAction* ReadAct;
  TAction* ClearAct;
  TAction* SaveAct;
  TToolButton* ReadButton;
  TToolButton* ToolButton2;  // the clear button, hidden
  TToolButton* ToolButton5;  // save
  TPopupMenu* PopupMenu1;
  TMenuItem* ObjectInspector1;
  TSaveDialog* SaveDialog;

 protected:
  struct TColumnSpec {
    const char* Caption;
    int Width;
  };
  struct TLayout {
    const char* Name;
    int Width;
    int Height;
    std::vector<TColumnSpec> Columns;
    const char* StatusText;
    const char* ReadHint;
    int ReadImage;
    const char* ClearHint;
    const char* SaveCaption;
    const char* SaveHint;
    const char* SaveFilter;
  };

  TRingViewForm(TComponent* owner, TApplicationView& view, const TLayout& layout);

  virtual int EntryCount() const = 0;
  virtual TRingEntry& EntryAt(int index) const = 0;
  // The texts of the row's further columns.
  virtual std::vector<std::string> RowTexts(const TRingEntry& entry) const = 0;
  // The lines of the saved text, in list order.
  virtual std::vector<std::string> SavedLines() const = 0;
  virtual bool ReadEnabled() const = 0;

  void ReadExecute();
  void ReadUpdate();
  void ClearExecute();
  void SaveUpdate();

 private:
  void Activated();
  void Deactivated();
  void ShowSelected();
  bool DeviceOnline() const;

  TApplicationView& view_;
  TRingService* service_ = nullptr;
  TServiceClient client_;
  TViewLink link_{view_, {&client_}};
  int sort_column_ = 0;
  bool sort_descending_ = true;
};

}  // namespace tav
