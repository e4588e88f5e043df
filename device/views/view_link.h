#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "device/model/model_item.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"

namespace tav {

class TImageList;
class TMenuItem;
class TServiceClient;

// What every tool window beside the model tree does with its view: the view's notifications reach
// the window's handlers, the window's service clients (connected on activation to the provider of
// the window's choice) are disconnected when the view is deactivated, and the view's handlers are
// cleared when the window goes. Declared after the clients, it goes before them.
//   TServiceClient client_;
//   TViewLink link_{view, {&client_}};
//   link_.OnActivated = [this] { Activated(); };
class TViewLink {
 public:
  TViewLink(TApplicationView& view, std::initializer_list<TServiceClient*> clients = {});
  ~TViewLink();
  TViewLink(const TViewLink&) = delete;
  TViewLink& operator=(const TViewLink&) = delete;

  TApplicationView& View() const { return view_; }

  // The data object of the entry shown as a T, else nullptr.
  template <class T>
  T* Data() const {
    const TModelItem* item = view_.ModelItem();
    return item ? dynamic_cast<T*>(item->DataObject()) : nullptr;
  }
  // The images of the shown entry's model, else nullptr.
  TImageList* Images() const;
  // The host's object inspector action on the menu item, which shows only when the host has one.
  void LendInspectorAction(TMenuItem& item) const;

  // The property inspector, where there is one, shows the object's properties.
  template <class T>
  static void Inspect(T& object) {
    if (PropertyInspector) PropertyInspector->ShowProperties(object, object.Properties());
  }
  // The property inspector shows the object's properties until the view is deactivated, when it
  // stops showing them unless it shows another's by then. The object may go first (its list then
  // clears the inspector): the link never touches it again.
  template <class T>
  void InspectWhileActive(T& object) {
    Inspect(object);
    inspected_ = &object.Properties();
  }

  std::function<void()> OnCreated;
  std::function<void()> OnActivated;
  std::function<void()> OnDeactivated;  // the clients are disconnected after it
  std::function<void()> OnDestroyed;

 private:
  void Notify(TViewNotification code);

  TApplicationView& view_;
  std::vector<TServiceClient*> clients_;
  const TPropertyList* inspected_ = nullptr;  // by InspectWhileActive, compared only
};

}  // namespace tav
