#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/panel.h"
#include "ui/controls/splitter.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/menu.h"

namespace tav {

class TApplicationView;
class TCurve;
class TCurveService;
class TStatusService;

// A drive's curves beside the device tree: the curve service's edit list above ("Edit Window")
// and its download list below ("Download Window"), with every curve operation. A change is
// recorded as a pending command and carried out on the window's turn at the service, between
// the provider's BeginUpdate and EndOfUpdate, so that every window shows it once. Transfers
// start at once. GUI thread only.
class TCurveListViewForm : public TForm {
 public:
  enum TCommand : uint8_t {
    kNone = 0,
    kNewCurve = 1,
    kJoinCurves = 4,
    kDeleteEditCurves = 5,
    kEditProperties = 6,
    kMoveEditCurves = 7,
    kAutoNumerate = 8,
    kCopyDown = 9,
    kCopyUp = 10,
    kDeleteDownloadCurves = 11,
    kUndelete = 12,
  };
  static constexpr int kEditCurveImage = 27;
  static constexpr int kDownloadedImage = 126;
  static constexpr int kChangedImage = 127;
  static constexpr int kDeletedImage = 128;
  static constexpr int kNotDownloadedImage = 129;

  TCurveListViewForm(TComponent* owner, TApplicationView& view);

  TPanel* ClientPnl;
  TPanel* EditPnl;
  TToolBar* StandardTlb;
  TListView* HelpCurveView;
  TToolBar* CopyTlb;
  TSplitter* Splitter1;
  TPanel* DownloadPnl;
  TToolBar* DownloadTlb;
  TPanel* Panel5;
  TButton* ChangeWarnBtn;
  TListView* DownloadCurveView;
  TActionList* ActionList1;
  TAction* CreateCurveAct;
  TAction* Delete;
  TAction* EditProperties;
  TAction* EditCurveValues;
  TAction* JoinCurves;
  TAction* Upload;
  TAction* Download;
  TAction* AutoNumerate;
  TAction* Select;
  TAction* UndeleteAct;
  TAction* MoveAllDown;
  TAction* MoveSelDown;
  TAction* MoveSelUp;
  TAction* MoveAllUp;
  TPopupMenu* EditPopMenu;
  TMenuItem* ShowObjectInspector1;

  TCurveService* Service() const { return service_; }
  TCommand PendingCommand() const { return pending_; }
  // The row tip of the download view.
  std::string DownloadTip(const TListItem& row) const;

 private:
  void BuildActions();
  void BuildControls();
  TListView* AddCurveView(const char* name, TWinControl* parent);
  void Activated();
  void Deactivated();
  void Refresh();
  void FillView(TListView& view, bool download);
  bool Idle() const;
  bool Started() const;
  // The view with the focus, else nullptr.
  TListView* FocusedView() const;
  static TCurve* CurveOf(const TListItem* row);
  static std::vector<TCurve*> Curves(const TListView& view, bool selected_only);
  TCurve* SelectedCurve() const;  // of the focused view, exactly one row; nullptr else
  void Command(TCommand command);
  void ServeRequest();
  void Serve(TCommand command);
  std::unique_ptr<TCurve> CopyOf(const TCurve& curve) const;
  void ShowCurve(TCurve* curve);
  void ForgetShown(const TCurve* curve);

  void DeleteExecute();
  void UploadExecute();
  void DownloadExecute();
  void UpdateDownload();
  void ViewChange(TListView& view);
  bool DropAccepted(const TListView& target, const TControl& source, const TListItem* row) const;
  void Drop(const TListView& target, const TControl& source, TListItem* row);
  void StartDrag(TListView& view, TMouseButton button);

  TApplicationView& view_;
  TCurveService* service_ = nullptr;
  TStatusService* status_service_ = nullptr;
  TServiceClient client_;
  TViewLink link_{view_, {&client_}};
  TCommand pending_ = kNone;
  std::vector<const TCurve*> selection_;
  std::vector<const TCurve*> drag_list_;
  std::vector<const TCurve*> drag_list_after_;
  int32_t drop_index_ = 0;
  TCurve* chosen_curve_ = nullptr;
};

}  // namespace tav
