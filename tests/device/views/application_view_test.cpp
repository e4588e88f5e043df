/*
 * Checks what a view tells its window and does to its panels as it is taken from a factory,
 * activated, deactivated, released and freed. The factory here hooks each view it makes to one
 * shared log, so a test reads the exact order of notifications. The fixture supplies two forms:
 * the tool window that lends its panel and status bar, and the host whose panels receive them
 * during activation. The last test leaves the view aside and follows the view data kept by the
 * tree entry of a model item that has a view factory.
 */
#include "device/views/application_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "device/model/entry_item.h"
#include "device/model/entry_manager.h"
#include "device/views/application_view_factory.h"
#include "device/views/view_data.h"
#include "runtime/exception.h"
#include "tests/device/model_fixture.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

// Views whose notifications go into one log.
class TLoggingFactory : public TApplicationViewFactory {
 public:
  explicit TLoggingFactory(std::vector<int>& log) : log_(log) {}

 protected:
  std::unique_ptr<TApplicationView> CreateView() override {
    auto view = std::make_unique<TApplicationView>(*this);
    // The handler is in place before the view is handed back, which is why the log also gets
    // vnCreated. It holds the vector itself, not the factory, so it can still write while the
    // factory is being torn down.
    view->OnNotify = [&log = log_](TViewNotification code) { log.push_back(code); };
    return view;
  }

 private:
  std::vector<int>& log_;
};

// Frees are counted outside the object, so a test can still read the count once the object is
// gone.
class TCountedData : public TViewData {
 public:
  explicit TCountedData(int& freed) : freed_(freed) {}
  ~TCountedData() override { ++freed_; }

 private:
  int& freed_;
};

class ApplicationViewTest : public testing::Test, public test::ModelFixture {
 protected:
  ApplicationViewTest() {
    // The constructor argument makes a form the owner; SetParent decides where a panel is shown,
    // and that parent is what activation changes and deactivation must restore.
    for (TPanel* panel : {panel_host_, status_host_}) panel->SetParent(&host_);
    for (TPanel* panel : {tool_panel_, tool_status_}) panel->SetParent(&tool_window_);
    panel_host_->SetBounds(0, 0, 300, 200);
  }

  TApplication application_;
  // Must stay declared before factory_: members are destroyed in reverse order, and the factory's
  // views still log vnDestroyed when it goes.
  std::vector<int> log_;
  std::unique_ptr<TLoggingFactory> factory_ = std::make_unique<TLoggingFactory>(log_);
  TForm host_{nullptr};
  TPanel* panel_host_ = new TPanel(&host_);
  TPanel* status_host_ = new TPanel(&host_);
  TForm tool_window_{nullptr};
  TPanel* tool_panel_ = new TPanel(&tool_window_);
  TPanel* tool_status_ = new TPanel(&tool_window_);
  TTreeView tree_view_{nullptr};
  TEntryManager entries_{model_, tree_view_};
};

TEST_F(ApplicationViewTest, AViewIsCreatedActivatedReleasedIntoThePoolAndReused) {
  int freed = 0;
  TCountedData data(freed);
  TApplicationView& view = factory_->GetView();
  EXPECT_EQ(log_, std::vector<int>{vnCreated});
  view.SetViewData(&data);
  view.Activate(nullptr, panel_host_, status_host_, nullptr);
  // A repeated Activate or Deactivate changes nothing: the log below holds one vnActivated and one
  // vnDeactivated for two calls each.
  view.Activate(nullptr, panel_host_, status_host_, nullptr);
  view.Deactivate();
  view.Deactivate();
  // Release hands the data pointer back and forgets it, so the next user of the pooled view starts
  // without data. Taking the view again adds no second vnCreated.
  EXPECT_EQ(view.Release(), &data);
  EXPECT_EQ(view.ViewData(), nullptr);
  EXPECT_EQ(&factory_->GetView(), &view);
  EXPECT_EQ(log_, (std::vector<int>{vnCreated, vnDataSet, vnActivated, vnDeactivated, vnReleased}));

  // The first view is in use again, so the pool is empty and the factory has to make another.
  TApplicationView& second = factory_->GetView();
  EXPECT_NE(&second, &view);
  second.Release();
  view.Release();
  log_.clear();
  // Both views are back in the pool and the log is empty, so the two entries come from the factory
  // freeing them.
  factory_.reset();
  EXPECT_EQ(log_, (std::vector<int>{vnDestroyed, vnDestroyed}));
  EXPECT_EQ(freed, 0);  // the view data is not the view's
}

TEST_F(ApplicationViewTest, ThePanelAndStatusBarFillTheHostWhileActiveAndGoBackHidden) {
  TApplicationView& view = factory_->GetView();
  view.SetPanel(*tool_panel_);
  // Handing over a panel hides it at once but leaves it in its own window; it moves at activation.
  EXPECT_FALSE(tool_panel_->Visible());
  EXPECT_EQ(tool_panel_->Parent(), &tool_window_);

  std::string device;
  // The root item answers any name with BOX1, so this text reaches device through the callback,
  // the view's model item and this handler.
  entries_.RootEntry().Item().OnGetInfo = [](const std::string&, std::string& text) {
    text = "BOX1";
  };
  // The callback asks the view for its model item when it is called, not when it is passed, so it
  // needs an active view.
  view.Activate(
      &entries_.RootEntry(), panel_host_, status_host_,
      [&](const std::string& name, std::string& text) { text = view.ModelItem()->GetInfo(name); });
  EXPECT_EQ(tool_panel_->Parent(), panel_host_);
  EXPECT_TRUE(tool_panel_->Visible());
  EXPECT_EQ(tool_panel_->Align(), alClient);
  EXPECT_EQ(tool_panel_->BoundsRect(), panel_host_->ClientRect());
  EXPECT_EQ(view.Entry(), &entries_.RootEntry());
  EXPECT_EQ(view.ModelItem(), &model_.Root());
  view.InfoCallback()("DeviceName", device);
  EXPECT_EQ(device, "BOX1");

  view.SetStatusBar(*tool_status_);  // while active: shown at once
  EXPECT_EQ(tool_status_->Parent(), status_host_);
  EXPECT_TRUE(tool_status_->Visible());

  // Both controls return to the form they came from, though the status bar joined after the
  // activation, and the entry and the callback are dropped.
  view.Deactivate();
  EXPECT_EQ(tool_panel_->Parent(), &tool_window_);
  EXPECT_FALSE(tool_panel_->Visible());
  EXPECT_EQ(tool_status_->Parent(), &tool_window_);
  EXPECT_FALSE(tool_status_->Visible());
  EXPECT_EQ(view.Entry(), nullptr);
  EXPECT_EQ(view.ModelItem(), nullptr);
  EXPECT_FALSE(view.InfoCallback());
}

TEST_F(ApplicationViewTest, APanelOrStatusBarIsSetOnce) {
  TApplicationView& view = factory_->GetView();
  view.SetPanel(*tool_panel_);
  view.SetStatusBar(*tool_status_);
  try {
    // Each refused call passes the other control, so the last two checks would notice if it had
    // replaced the stored one before throwing. FAIL leaves the test when nothing is thrown.
    view.SetPanel(*tool_status_);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "panel redefinition not allowed");
  }
  try {
    view.SetStatusBar(*tool_panel_);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Status bar redefinition not allowed");
  }
  EXPECT_EQ(view.Panel(), tool_panel_);
  EXPECT_EQ(view.StatusBar(), tool_status_);
}

TEST_F(ApplicationViewTest, ActionsReachTheWindowsHandlers) {
  TActionList actions(nullptr);
  TAction print(&actions);
  print.Tag = 15;
  TApplicationView& view = factory_->GetView();
  bool handled = false;
  // With no handler set, the call passes quietly and leaves the flag as it was.
  view.ExecuteAction(print, handled);
  EXPECT_FALSE(handled);
  std::vector<intptr_t> tags;
  view.OnExecuteAction = [&](TAction& action, bool& done) {
    tags.push_back(action.Tag);
    done = true;
  };
  // The sign tells an update from an execute in the shared list: tag 15 gives -15 first, then 15.
  // This handler leaves its flag alone, so the final true comes from the execute.
  view.OnUpdateAction = [&](TAction& action, bool&) { tags.push_back(-action.Tag); };
  view.UpdateAction(print, handled);
  view.ExecuteAction(print, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(tags, (std::vector<intptr_t>{-15, 15}));
}

TEST_F(ApplicationViewTest, AnEntryOfAnItemWithAViewFactoryKeepsOneViewDataSlot) {
  TModelItem& shown = AddItem(model_.Root(), "BOX1");
  shown.SetViewFactory(factory_.get());
  AddItem(model_.Root(), "Variables");
  RunReady();
  entries_.SelectPath("Project:\\\\BOX1");
  TEntryItem& entry = *static_cast<TEntryItem*>(tree_view_.Selected()->Data);
  EXPECT_EQ(entries_.RootEntry().GetViewDataCount(), 0);
  // The factory on the item gives its entry one slot, empty at first; the root item was given no
  // factory and its entry has no slot.
  ASSERT_EQ(entry.GetViewDataCount(), 1);
  EXPECT_EQ(entry.GetViewData(), nullptr);

  int freed = 0;
  entry.SetViewData(std::make_unique<TCountedData>(freed));
  TViewData* first = entry.GetViewData();
  EXPECT_NE(first, nullptr);
  // The slot owns its data, so storing a new object frees the old one and the count goes to 1.
  entry.SetViewData(std::make_unique<TCountedData>(freed));
  EXPECT_EQ(freed, 1);
  // Index -1 selects no slot: reading gives null, and even storing null throws. The second object
  // is not freed by this; the count reaches 2 with the release of the item.
  entry.SetViewIndex(-1);  // the window shows no view
  EXPECT_EQ(entry.GetViewData(), nullptr);
  EXPECT_THROW(entry.SetViewData(nullptr), Exception);
  entry.SetViewIndex(0);

  model_.BeginUpdate();
  shown.Release();
  model_.EndUpdate();
  RunReady();
  EXPECT_EQ(freed, 2);  // with the entry of the released item
}

}  // namespace
}  // namespace tav
