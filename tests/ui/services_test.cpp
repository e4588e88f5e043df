// The application's clipboard, timers and the idle-time update of actions.
#include <gtest/gtest.h>

#include <chrono>

#include "runtime/clipboard.h"
#include "ui/action_list.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/form.h"
#include "ui/timer.h"

namespace tav {
namespace {

TEST(ClipboardTest, HoldsTextOrOneNamedFormatAndIsTheRuntimesClipboard) {
  TApplication application;
  TClipboard& clipboard = application.Clipboard();
  EXPECT_EQ(Clipboard(), &clipboard);
  clipboard.SetText("plain");
  EXPECT_TRUE(clipboard.HasText());
  // The explicit length keeps the zero byte and the x after it: 5 + 1 + 1 = 7. A plain literal
  // would end at the zero byte, and the comparison below would not notice lost bytes.
  clipboard.SetData("RudodidIzu UVH", std::string("[1 2]\0x", 7));
  EXPECT_FALSE(clipboard.HasText());  // setting data empties the clipboard first
  EXPECT_TRUE(clipboard.HasFormat("RudodidIzu UVH"));
  EXPECT_EQ(clipboard.GetData("RudodidIzu UVH"), std::string("[1 2]\0x", 7));
  EXPECT_EQ(clipboard.GetData("Other"), "");
  clipboard.Clear();
  EXPECT_FALSE(clipboard.HasFormat("RudodidIzu UVH"));
}

TEST(TimerTest, FiresOnTheLoopThreadUntilDisabled) {
  TApplication application;
  TTimer timer(nullptr);
  int fired = 0;
  timer.OnTimer = [&](TComponent&) {
    EXPECT_TRUE(application.IsLoopThread());
    // The timer is switched off from inside its own handler, on the third call.
    if (++fired == 3) timer.SetEnabled(false);
  };
  // Taken before the interval starts: a loaded machine may pause the test between the two.
  const auto start = std::chrono::steady_clock::now();
  timer.SetInterval(10);
  application.RunUntil([&] { return fired == 3; });
  // Three intervals of 10 ms make 30 ms; the bound of 25 leaves room for timers that fire slightly
  // early.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
  // The empty task gives HandleMessage something to handle; the count must still be 3 after that
  // pass.
  application.Post([] {});
  application.HandleMessage();
  EXPECT_EQ(fired, 3);
}

TEST(ActionListTest, UpdateHandlersRunAtIdleForVisibleFormsAndTheirClientsFollow) {
  TApplication application;
  TForm form(nullptr);
  auto* actions = new TActionList(&form);
  auto* action = new TAction(actions);
  action->SetCaption("Edit");
  bool has_selection = false;
  int updates = 0;
  // The handler copies has_selection into the action, so the flag reaches the button only once an
  // update has run.
  action->OnUpdate = [&](TComponent&) {
    ++updates;
    action->SetEnabled(has_selection);
  };
  int executed = 0;
  action->OnExecute = [&](TComponent&) { ++executed; };
  auto* button = new TButton(&form);
  button->SetParent(&form);
  button->SetAction(action);
  EXPECT_EQ(button->Caption(), "Edit");

  // Each empty task followed by HandleMessage drives the loop by one message, after which the
  // updates are expected to have run.
  application.Post([] {});
  application.HandleMessage();
  EXPECT_EQ(updates, 0);  // the form is hidden
  form.Show();
  application.Post([] {});
  application.HandleMessage();
  // Only a lower bound, as the test does not fix how often the handler runs.
  EXPECT_GT(updates, 0);
  EXPECT_FALSE(button->Enabled());
  // Changing the flag does nothing by itself; the next handled message must carry it through the
  // action to the button.
  has_selection = true;
  application.Post([] {});
  application.HandleMessage();
  EXPECT_TRUE(button->Enabled());
  button->Click();
  EXPECT_EQ(executed, 1);
  // The button outlives the action here, so it must drop its pointer when the action goes.
  delete action;
  EXPECT_EQ(button->Action(), nullptr);
}

}  // namespace
}  // namespace tav
