#pragma once

#include <functional>

#include "device/model/model_item.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

class TAction;
class TApplicationViewFactory;
class TControl;
class TEntryItem;
class TViewData;
class TWinControl;

// What a view tells its window.
enum TViewNotification {
  vnDataSet = 0,
  vnActivated = 1,
  vnDeactivated = 2,
  vnReleased = 3,
  vnCreated = 4,
  vnDestroyed = 5,
};

using TViewActionEvent = std::function<void(TAction& action, bool& handled)>;

// Joins a tool window to the window that hosts it beside the model tree: while active for a
// tree entry, the tool window's client panel and status bar sit in the host's controls, and the
// host's notifications and actions reach the tool window's handlers. The panel and the status
// bar are any controls of the tool window; they go back to where they were when the view is
// deactivated.
class TApplicationView {
 public:
  explicit TApplicationView(TApplicationViewFactory& factory) : factory_(factory) {}
  virtual ~TApplicationView() = default;
  TApplicationView(const TApplicationView&) = delete;
  TApplicationView& operator=(const TApplicationView&) = delete;

  virtual void Notify(TViewNotification code);
  virtual void ExecuteAction(TAction& action, bool& handled);
  virtual void UpdateAction(TAction& action, bool& handled);

  // Once each; hidden until the view is active, then filling the host's control.
  void SetPanel(TControl& control);
  void SetStatusBar(TControl& control);
  // Nothing when active. The info callback is the host's: it answers named information texts
  // ("UserName", "DeviceName" ...) of the entry shown.
  void Activate(TEntryItem* entry, TWinControl* panel_host, TWinControl* status_bar_host,
                TInfoEvent info_callback);
  void Deactivate();  // nothing when inactive

  // The window's state for the entry shown, owned by the entry.
  TViewData* ViewData() const { return view_data_; }
  void SetViewData(TViewData* data);
  // Back into the factory's pool; the view data, which the view no longer has.
  TViewData* Release();

  // Runs the update handlers of the action lists of the tool window, which stays hidden while
  // its panel shows in the host: the host calls it when it updates its own.
  void UpdateActions();

  // The action of that name in an action list of the window that shows the view, or nullptr.
  TAction* HostAction(const std::string& name) const;
  // Warnings of the window that shows the view (WindowWarning): the host's while the view is
  // active, else the tool window's own.
  TReport Warning() const;

  TApplicationViewFactory& Factory() const { return factory_; }
  TControl* Panel() const { return panel_; }
  TControl* StatusBar() const { return status_bar_; }
  bool Active() const { return active_; }
  TEntryItem* Entry() const { return entry_; }
  TModelItem* ModelItem() const { return model_item_; }
  const TInfoEvent& InfoCallback() const { return info_callback_; }

  std::function<void(TViewNotification code)> OnNotify;
  TViewActionEvent OnExecuteAction;
  TViewActionEvent OnUpdateAction;

 private:
  // Remembers the control's parent and, with a host, shows it there.
  static void MoveIn(TControl& control, TWinControl*& previous_parent, TWinControl* host);
  static void MoveBack(TControl& control, TWinControl* previous_parent);

  TEntryItem* entry_ = nullptr;
  TModelItem* model_item_ = nullptr;
  TWinControl* panel_parent_ = nullptr;
  TWinControl* status_bar_parent_ = nullptr;
  TInfoEvent info_callback_;
  TApplicationViewFactory& factory_;
  TControl* panel_ = nullptr;
  TControl* status_bar_ = nullptr;
  TWinControl* panel_host_ = nullptr;
  TWinControl* status_bar_host_ = nullptr;
  bool active_ = false;
  TViewData* view_data_ = nullptr;
};

}  // namespace tav
