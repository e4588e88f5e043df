/*
 * Routes a view's notifications to the handlers of its tool window. The constructor hooks Notify
 * into the view and the destructor takes all handlers off again. Deactivation also clears the
 * property inspector and disconnects the clients.
 */
#include "device/views/view_link.h"

#include "device/model/model_manager.h"
#include "device/services/service_client.h"
#include "ui/menu.h"

namespace tav {

TViewLink::TViewLink(TApplicationView& view, std::initializer_list<TServiceClient*> clients)
    : view_(view), clients_(clients) {
  view_.OnNotify = [this](TViewNotification code) { Notify(code); };
}

TViewLink::~TViewLink() {
  // The hook captures this link, so the view must not call it afterwards.
  view_.OnNotify = nullptr;
  view_.OnExecuteAction = nullptr;
  view_.OnUpdateAction = nullptr;
}

TImageList* TViewLink::Images() const {
  const TModelItem* item = view_.ModelItem();
  return item ? item->Manager().Images() : nullptr;
}

void TViewLink::LendInspectorAction(TMenuItem& item) const {
  TAction* inspector = view_.HostAction("ObjectInspectorAct");
  item.SetAction(inspector);
  item.SetVisible(inspector != nullptr);
}

void TViewLink::Notify(TViewNotification code) {
  const auto run = [](const std::function<void()>& handler) {
    // Calling an empty std::function would throw.
    if (handler) handler();
  };
  switch (code) {
    case vnCreated:
      run(OnCreated);
      break;
    case vnActivated:
      run(OnActivated);
      break;
    case vnDeactivated:
      if (PropertyInspector && PropertyInspector->IsShowing(inspected_)) PropertyInspector->Clear();
      inspected_ = nullptr;
      run(OnDeactivated);
      // Last, so that OnDeactivated still runs with its clients connected.
      for (TServiceClient* client : clients_) client->Disconnect();
      break;
    case vnDestroyed:
      run(OnDestroyed);
      break;
    default:
      break;
  }
}

}  // namespace tav
