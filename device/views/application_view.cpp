/*
 * Moves a tool window's panel and status bar into a host's controls on activation and back to
 * their former parents on deactivation, and passes notifications and actions to the handlers that
 * are set. The two controls may be given before or after Activate, since both ways place them
 * through MoveIn. Release hands the view data to the caller and the view to its factory's pool.
 */
#include "device/views/application_view.h"

#include "device/model/entry_item.h"
#include "device/views/application_view_factory.h"
#include "runtime/exception.h"
#include "runtime/show_message.h"
#include "ui/action_list.h"
#include "ui/form.h"
#include "ui/win_control.h"

namespace tav {

void TApplicationView::Notify(TViewNotification code) {
  if (OnNotify) OnNotify(code);
}

void TApplicationView::ExecuteAction(TAction& action, bool& handled) {
  if (OnExecuteAction) OnExecuteAction(action, handled);
}

void TApplicationView::UpdateAction(TAction& action, bool& handled) {
  if (OnUpdateAction) OnUpdateAction(action, handled);
}

void TApplicationView::SetPanel(TControl& control) {
  if (panel_) throw Exception("panel redefinition not allowed");
  panel_ = &control;
  control.SetVisible(false);
  // With no host yet, MoveIn only records the parent and the panel stays hidden until Activate; in
  // an active view it shows at once.
  MoveIn(control, panel_parent_, panel_host_);
}

void TApplicationView::SetStatusBar(TControl& control) {
  if (status_bar_) throw Exception("Status bar redefinition not allowed");
  status_bar_ = &control;
  control.SetVisible(false);
  MoveIn(control, status_bar_parent_, status_bar_host_);
}

void TApplicationView::Activate(TEntryItem* entry, TWinControl* panel_host,
                                TWinControl* status_bar_host, TInfoEvent info_callback) {
  // An active view keeps its entry and host: showing another entry takes a Deactivate first.
  if (active_) return;
  info_callback_ = std::move(info_callback);
  entry_ = entry;
  model_item_ = entry ? &entry->Item() : nullptr;
  panel_host_ = panel_host;
  status_bar_host_ = status_bar_host;
  if (panel_) MoveIn(*panel_, panel_parent_, panel_host_);
  if (status_bar_) MoveIn(*status_bar_, status_bar_parent_, status_bar_host_);
  active_ = true;
  Notify(vnActivated);
}

void TApplicationView::Deactivate() {
  if (!active_) return;
  // Told first, so that the handler still finds the entry, the info callback and the controls in
  // the host.
  Notify(vnDeactivated);
  if (panel_) MoveBack(*panel_, panel_parent_);
  if (status_bar_) MoveBack(*status_bar_, status_bar_parent_);
  entry_ = nullptr;
  model_item_ = nullptr;
  info_callback_ = nullptr;
  panel_host_ = nullptr;
  status_bar_host_ = nullptr;
  active_ = false;
}

void TApplicationView::SetViewData(TViewData* data) {
  view_data_ = data;
  Notify(vnDataSet);
}

TViewData* TApplicationView::Release() {
  // The handler can still read the view data here; afterwards the view drops its pointer.
  Notify(vnReleased);
  TViewData* data = view_data_;
  view_data_ = nullptr;
  factory_.PutView(*this);
  return data;
}

void TApplicationView::MoveIn(TControl& control, TWinControl*& previous_parent, TWinControl* host) {
  previous_parent = control.Parent();
  control.SetAlign(alClient);
  if (!host) return;
  control.SetParent(host);
  control.SetVisible(true);
}

void TApplicationView::MoveBack(TControl& control, TWinControl* previous_parent) {
  control.SetVisible(false);
  control.SetParent(previous_parent);
}

void TApplicationView::UpdateActions() {
  // Reparenting leaves the owner unchanged, so this chain starts in the tool window even while the
  // panel sits in the host.
  for (TComponent* owner = panel_ ? panel_->Owner() : nullptr; owner; owner = owner->Owner()) {
    if (auto* window = dynamic_cast<TForm*>(owner)) return window->UpdateActions();
  }
}

TAction* TApplicationView::HostAction(const std::string& name) const {
  // The parent, unlike the owner, follows the panel into the host.
  const TControl* host = panel_ ? panel_->Parent() : nullptr;
  const TForm* form = host ? host->ParentForm() : nullptr;
  if (!form) return nullptr;
  for (int i = 0; i < form->ComponentCount(); ++i) {
    if (auto* actions = dynamic_cast<TActionList*>(form->Components(i))) {
      if (auto* action = dynamic_cast<TAction*>(actions->FindComponent(name))) return action;
    }
  }
  return nullptr;
}

TReport TApplicationView::Warning() const {
  const TForm* window = panel_ ? panel_->ParentForm() : nullptr;
  if (!window) return PostShowMessage;
  return WindowWarning(*window);
}

}  // namespace tav
