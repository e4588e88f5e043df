/*
 * Tests a countdown control, a text input dialog and two list views without a real user. Modal
 * dialogs are answered by scripts registered beforehand, and mouse actions on the lists go through
 * their User... methods. The base fixture installs the scripted dialogs in the application and
 * verifies at the end of each test that nothing scripted is left over; a second fixture adds a
 * fast countdown that records its ticks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text/format.h"
#include "ui/application.h"
#include "ui/controls/wait.h"
#include "ui/dialogs/input_dialog.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/keys.h"
#include "ui/lists/exp_list_view.h"
#include "ui/lists/list_view.h"

namespace tav {
namespace {

class CommonControlsTest : public testing::Test {
 protected:
  CommonControlsTest() { application_.SetDialogs(&dialogs_); }
  // This body runs before the members are destroyed, so dialogs_ can still be asked. A script that
  // was never used fails the test here.
  ~CommonControlsTest() override { EXPECT_EQ(dialogs_.Verify(), ""); }

  TApplication application_;
  TScriptedDialogs dialogs_;
  TForm form_{nullptr};
};

// A wait whose timer ticks as fast as the loop lets it, so that the ticks come one by one in
// any case.
class WaitTest : public CommonControlsTest {
 protected:
  WaitTest() {
    wait_->SetInterval(1);
    // Records the caption as it stands when the handler is called, which shows whether the tick is
    // reported before or after the display changes.
    wait_->OnWait = [this](TComponent&, int count) {
      counts_.push_back(count);
      captions_.push_back(wait_->Caption());
    };
  }
  // Its initialiser needs form_, which exists by then because the base class is constructed first.
  TWait* wait_ = new TWait(&form_);
  std::vector<int> counts_;
  std::vector<std::string> captions_;
};

TEST_F(WaitTest, ADefaultWaitCountsDownFromSixtyOnceASecond) {
  // A separate control, since the fixture has already changed the interval of wait_.
  TWait wait{nullptr};
  EXPECT_EQ(wait.Caption(), "60");
  EXPECT_EQ(wait.Interval(), 1000);
  EXPECT_EQ(wait.Width(), 192);
  EXPECT_EQ(wait.Height(), 32);
  EXPECT_FALSE(wait.Running());
}

TEST_F(WaitTest, ThreeCountsDownToATimeoutThatCancelsAndShowsTheMaximumAgain) {
  wait_->SetCaption("3");
  bool timed_out = false;
  wait_->OnTimeout = [&](TComponent&) { timed_out = true; };
  EXPECT_EQ(wait_->Execute(), mrCancel);
  EXPECT_TRUE(timed_out);
  // The handler gets the new count while the caption still shows the old one: 2 comes with "3",
  // and 0 with "1". The tick to 0 is reported before the timeout ends the wait.
  EXPECT_EQ(counts_, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(captions_, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(wait_->Caption(), "3");
  EXPECT_FALSE(application_.UserInputBlocked());
}

TEST_F(WaitTest, ACaptionWithoutDigitsWaitsFifteen) {
  // The count is read from the caption: no digits mean 15, while "  7 s" gives 7, with leading
  // blanks skipped and the text after the number ignored.
  wait_->SetCaption(" soon");
  wait_->Start();
  EXPECT_EQ(wait_->Maximum(), 15);
  EXPECT_EQ(wait_->Caption(), "15");
  wait_->Stop();
  wait_->SetCaption("  7 s");
  EXPECT_EQ(wait_->Count(), 7);
}

TEST_F(WaitTest, StopEndsTheModalWaitWithOkAndTheUserIsRefusedMeanwhile) {
  wait_->SetCaption("30");
  bool blocked = false;
  std::vector<std::string> events;
  wait_->OnWaitStart = [&](TComponent&) { events.push_back("start"); };
  wait_->OnWaitStop = [&](TComponent&) { events.push_back("stop"); };
  // Replaces the fixture's recorder, so counts_ and captions_ stay empty here. From 30 the first
  // tick gives 29 and the second 28, where the wait is stopped from inside its own handler.
  wait_->OnWait = [&](TComponent&, int count) {
    blocked = application_.UserInputBlocked();
    if (count == 28) wait_->Stop();
  };
  EXPECT_EQ(wait_->Execute(), mrOk);
  EXPECT_TRUE(blocked);
  EXPECT_FALSE(application_.UserInputBlocked());
  EXPECT_EQ(events, (std::vector<std::string>{"start", "stop"}));
  EXPECT_EQ(wait_->Caption(), "30");
}

TEST_F(CommonControlsTest, AnInputDialogTakesTheTextOnOkOnly) {
  TInputDialog dialog{nullptr};
  EXPECT_EQ(dialog.Caption(), "Dialog");
  dialog.InputText = "before";
  dialogs_.ExpectModal("InputDialog", [](TForm& form) {
    // The cast relies on the script being run for the dialog above, which is the form shown under
    // this name.
    auto& input = static_cast<TInputDialog&>(form);
    EXPECT_EQ(input.EdInpStr->Text(), "before");
    EXPECT_EQ(input.ActiveControl(), input.EdInpStr);
    input.EdInpStr->UserEditText("typed");
    input.DialogKey(VK_ESCAPE);
  });
  EXPECT_FALSE(dialog.Execute());
  // Escape drops the typed text: InputText is written back on OK alone.
  EXPECT_EQ(dialog.InputText, "before");
  dialogs_.ExpectModal("InputDialog", [](TForm& form) {
    auto& input = static_cast<TInputDialog&>(form);
    input.EdInpStr->UserEditText("Axis X");
    input.DialogKey(VK_RETURN);
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.InputText, "Axis X");
}

TEST_F(CommonControlsTest, AnExpListViewTellsEveryPhaseOfAColumnResizeAndKeepsTheWidth) {
  TExpListView list{nullptr};
  list.AddColumn("Name", 160);
  list.AddColumn("Value", 100);
  std::vector<std::string> events;
  auto record = [&events](const std::string& phase) {
    return [&events, phase](TComponent&, int column, int width) {
      events.push_back(phase + " " + std::to_string(column) + " " + std::to_string(width));
    };
  };
  list.OnBeginColumnResize = record("begin");
  list.OnColumnResize = record("resize");
  list.OnEndColumnResize = record("end");
  list.UserColumnTrack(ctBeginTrack, 1, 100);
  list.UserColumnTrack(ctTrack, 1, 120);
  list.UserColumnTrack(ctEndTrack, 1, 130);
  // A column of -1 matches no column; the event is passed on all the same, and no width may
  // change.
  list.UserColumnTrack(ctTrack, -1, -1);
  EXPECT_EQ(events, (std::vector<std::string>{"begin 1 100", "resize 1 120", "end 1 130",
                                              "resize -1 -1"}));
  // The width at the end of the drag counts, not the 120 reported on the way.
  EXPECT_EQ(list.Column(1).Width, 130);
}

TEST_F(CommonControlsTest, AListViewSortsByItsCompareHandlerKeepingEqualRowsInOrder) {
  TListView list{nullptr};
  list.AddColumn("Name", 100);
  list.AddColumn("Size", 60);
  // "b" and "B" are equal by caption, "b" and "c" by size, so both sorts below have a tie whose
  // order must be kept.
  for (const auto& [name, size] : {std::pair{"b", "2"}, {"a", "1"}, {"B", "3"}, {"c", "2"}}) {
    TListItem* item = list.Add();
    item->SetCaption(name);
    item->AddSubItem(size);
  }
  const auto captions = [&list] {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) text += list.Item(i)->Caption();
    return text;
  };
  list.AlphaSort();  // without a handler by caption, any letter case
  EXPECT_EQ(captions(), "abBc");
  list.OnCompare = [](TComponent&, TListItem* first, TListItem* second, int& compare) {
    // The swapped arguments sort by descending size: B (3), then b and c (both 2) in the order
    // they had, then a (1).
    compare = CompareText(second->SubItem(0), first->SubItem(0));
  };
  list.AlphaSort();
  EXPECT_EQ(captions(), "Bbca");
  int clicked = -1;
  list.OnColumnClick = [&clicked](TComponent&, int column) { clicked = column; };
  list.UserColumnClick(2);  // no such column
  EXPECT_EQ(clicked, -1);
  list.UserColumnClick(1);
  EXPECT_EQ(clicked, 1);
}

}  // namespace
}  // namespace tav
