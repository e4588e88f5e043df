/*
 * Checks the link between one view and the window that uses it: it spreads the view's
 * notifications over separate handlers, disconnects the service clients it was given, and ties an
 * inspected object and a borrowed host action to the view's state. Most tests call Notify on the
 * view by hand, so each state change is explicit and needs no panels; the menu test goes through
 * Activate and Deactivate because it needs a host. The view outlives the link in every test, so
 * the link has to take its handlers back when it goes.
 */
#include "device/views/view_link.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/properties/property_list.h"
#include "device/properties/property_object.h"
#include "device/properties/property_window.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"
#include "device/views/application_view_factory.h"
#include "tests/support/scoped_main_scheduler.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/menu.h"

namespace tav {
namespace {

// A view's constructor takes a factory, so the fixture keeps one although it makes its view
// directly.
class TPlainFactory : public TApplicationViewFactory {
 protected:
  std::unique_ptr<TApplicationView> CreateView() override {
    return std::make_unique<TApplicationView>(*this);
  }
};

class ViewLinkTest : public testing::Test {
 protected:
  // A window's handlers log what they see of its two clients.
  void Hook(TViewLink& link) {
    // The connection state is read when a handler runs, not when it is made. Each connected client
    // adds one "connected" to the line, so the log shows whether a handler ran before or after the
    // disconnect.
    const auto logger = [this](const char* name) {
      return [this, name] {
        log_.push_back(std::string(name) + (first_.IsConnected() ? " connected" : "") +
                       (second_.IsConnected() ? " connected" : ""));
      };
    };
    link.OnCreated = logger("created");
    link.OnActivated = logger("activated");
    link.OnDeactivated = logger("deactivated");
    link.OnDestroyed = logger("destroyed");
  }

  TApplication application_;
  test::ScopedMainScheduler main_;  // first: the provider's task goes before it
  TServiceProvider provider_;
  TServiceClient first_;
  TServiceClient second_;
  std::vector<std::string> log_;
  TPlainFactory factory_;
  // Built on factory_, so it must stay declared after it.
  TApplicationView view_{factory_};
};

TEST_F(ViewLinkTest, EachNotificationReachesItsHandlerAndDeactivationDisconnectsTheClients) {
  TViewLink link(view_, {&first_, &second_});
  Hook(link);
  view_.Notify(vnCreated);
  // The clients connect after vnCreated, so the first log line has no "connected" in it, while the
  // activation sees two.
  first_.Connect(provider_);
  second_.Connect(provider_);
  second_.Request();
  view_.Notify(vnActivated);
  view_.Notify(vnDataSet);  // no handler of its own
  // The handler runs first and still sees both clients connected; then the link disconnects them.
  // A window can therefore use its services one last time in OnDeactivated.
  view_.Notify(vnDeactivated);
  EXPECT_FALSE(first_.IsConnected());
  EXPECT_FALSE(second_.IsConnected());
  EXPECT_FALSE(second_.Pending());  // its request withdrawn
  view_.Notify(vnDeactivated);       // nothing connected: nothing to do
  view_.Notify(vnDestroyed);
  EXPECT_EQ(log_, (std::vector<std::string>{"created", "activated connected connected",
                                            "deactivated connected connected", "deactivated",
                                            "destroyed"}));
}

// An object whose properties the inspector shows.
struct TInspected : TPropertyObject {
  // The inspector is asked about the list by its address; as a member, the list dies with the
  // object.
  TPropertyList& Properties() { return list; }
  TPropertyList list;
};

// What the window inspected shows while its view is active: a deactivation stops it, unless the
// inspector shows another's by then, and never touches an object that went first (a service
// freed by a logout before the tree hides its view).
TEST_F(ViewLinkTest, TheInspectorShowsTheWindowsObjectWhileItsViewIsActive) {
  TPropertyInspector inspector(nullptr);
  // This global points at a local inspector, so it is set back to null before the test ends and
  // the inspector goes.
  PropertyInspector = &inspector;
  TViewLink link(view_);
  auto object = std::make_unique<TInspected>();
  TInspected other;
  view_.Notify(vnActivated);
  link.InspectWhileActive(*object);
  EXPECT_TRUE(inspector.IsShowing(&object->list));
  view_.Notify(vnDeactivated);
  EXPECT_FALSE(inspector.IsShowing(&object->list));

  view_.Notify(vnActivated);
  link.InspectWhileActive(*object);
  // Inspect is not bound to the view: it replaces the first object with the other one, and the
  // deactivation that follows must leave that one showing.
  TViewLink::Inspect(other);
  view_.Notify(vnDeactivated);
  EXPECT_TRUE(inspector.IsShowing(&other.list));

  view_.Notify(vnActivated);
  link.InspectWhileActive(*object);
  // The object is freed while it is shown and the view is still active, so the next deactivation
  // has to cope without it.
  object.reset();
  EXPECT_FALSE(inspector.IsShowing(&other.list));
  view_.Notify(vnDeactivated);
  PropertyInspector = nullptr;
}

TEST_F(ViewLinkTest, TheViewForgetsTheWindowsHandlersWhenTheLinkGoes) {
  {
    TViewLink link(view_, {&first_});
    Hook(link);
    // These two are set on the view and not through the link, yet the link clears them as well.
    view_.OnExecuteAction = [](TAction&, bool& handled) { handled = true; };
    view_.OnUpdateAction = [](TAction&, bool& handled) { handled = true; };
  }
  EXPECT_FALSE(view_.OnNotify);
  EXPECT_FALSE(view_.OnExecuteAction);
  EXPECT_FALSE(view_.OnUpdateAction);
  // A view without a handler accepts a notification, and nothing reaches the log.
  view_.Notify(vnActivated);
  EXPECT_TRUE(log_.empty());
}

TEST_F(ViewLinkTest, AMenuItemCarriesTheHostsInspectorActionAndHidesWithoutIt) {
  TViewLink link(view_);
  TForm host(nullptr);
  auto* host_panel = new TPanel(&host);
  host_panel->SetParent(&host);
  auto* host_actions = new TActionList(&host);
  auto* inspector = new TAction(host_actions);
  // The test passes the link neither the host form nor this action, so it has to find the action
  // through the view's host; the name is what marks it.
  inspector->SetName("ObjectInspectorAct");
  TForm window(nullptr);
  auto* panel = new TPanel(&window);
  panel->SetParent(&window);
  view_.SetPanel(*panel);
  TPopupMenu menu(&window);
  TMenuItem* item = AddMenuItem(menu.Items(), nullptr);

  // The panel gives the view a place in the host; there is no entry, status bar or callback here.
  view_.Activate(nullptr, host_panel, nullptr, nullptr);
  link.LendInspectorAction(*item);
  EXPECT_EQ(item->Action(), inspector);
  EXPECT_TRUE(item->Visible());

  // The same item is used twice: the second call takes back the action set by the first, so a menu
  // kept across activations holds no action of its former host.
  view_.Deactivate();  // shown in no host
  link.LendInspectorAction(*item);
  EXPECT_EQ(item->Action(), nullptr);
  EXPECT_FALSE(item->Visible());
}

}  // namespace
}  // namespace tav
