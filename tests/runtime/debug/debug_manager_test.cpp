/*
 * Checks the debug log from the filter verdict to the written line. Most cases make a
 * DebugCapture, which supplies a manager and collects the lines it lets through, so a filtered
 * line shows up as a gap in Lines(). The free routines DebugInfo, DebugWarning and DebugError go
 * through the global DebugManager, which is null while no capture exists. The filter list is also
 * checked on its own, without a manager. The line history is shared by the whole process, so its
 * case clears it before and after.
 */
#include "runtime/debug/debug_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/debug/debug_history.h"
#include "tests/support/debug_capture.h"

namespace tav {
namespace {

TEST(DebugManagerTest, NothingIsWrittenWithDebugModeOff) {
  test::DebugCapture capture;
  capture.Manager().SetDebugMode(false);
  DebugWarning("x");
  capture.Manager().Output(1, 0x0042, "coded");
  EXPECT_TRUE(capture.Lines().empty());
}

TEST(DebugManagerTest, LinesCarryTheirCodeAndPrefix) {
  test::DebugCapture capture;
  DebugInfo("i");
  DebugWarning("x");
  DebugError("e");
  capture.Manager().Output(3, 0xABCD, "coded");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"[0000] ***INFO: i", "[0001] ***WARNING: x",
                                                       "[0002] ***ERROR: e", "[ABCD] coded"}));
}

TEST(DebugManagerTest, FreeRoutinesDoNothingWithoutAManager) {
  // A manager left installed by an earlier test would make this case meaningless, so it stops here
  // instead of going on. The call below passes by simply returning.
  ASSERT_EQ(DebugManager, nullptr);
  DebugInfo("dropped");
}

TEST(DebugManagerTest, StatusFiltersToggle) {
  test::DebugCapture capture;
  TDebugManager& manager = capture.Manager();
  manager.Output(1, 0x0103, "request");
  manager.Output(1, 0x0203, "response");
  // The status codes 0103 and 0203 are held back at first, let through after this toggle and held
  // back again after the next. Five lines are sent, and only the middle pair may appear.
  manager.Filters().ToggleStatusFilters();
  manager.Output(1, 0x0103, "request");
  manager.Output(1, 0x0203, "response");
  manager.Filters().ToggleStatusFilters();
  manager.Output(1, 0x0103, "request");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"[0103] request", "[0203] response"}));
}

TEST(DebugFilterListTest, LastMatchingFilterThatSaysSomethingDecides) {
  TDebugFilterList list;
  // Only the bits set in the mask are compared. With FF00 the code 01FF gives 0100 and matches,
  // while 0200 and 00FF give other values and get faNone.
  list.Filters() = {{"range", 0x0100, 0xFF00, faAllow}};
  struct Case {
    uint16_t code;
    uint8_t before_deny;
    uint8_t after_deny;
  };
  const Case cases[] = {{0x0100, faAllow, faAllow}, {0x01FF, faAllow, faAllow},
                        {0x0105, faAllow, faDeny},  {0x0200, faNone, faNone},
                        {0x00FF, faNone, faNone}};
  for (const auto& c : cases) EXPECT_EQ(list.GetFilterAction(c.code), c.before_deny) << c.code;
  list.Filters().push_back({"one", 0x0105, 0xFFFF, faDeny});
  // This filter matches 0105 too and stands last, but faNone must not override the Deny before it.
  // So 0105 goes from Allow to Deny and the other codes keep their verdict.
  list.Filters().push_back({"says nothing", 0x0105, 0xFFFF, faNone});
  for (const auto& c : cases) EXPECT_EQ(list.GetFilterAction(c.code), c.after_deny) << c.code;
  list.Filters().clear();
  EXPECT_EQ(list.GetFilterAction(0), faNone);
}

TEST(DebugFilterListTest, ActionTexts) {
  EXPECT_EQ(DebugFilterActionText(faNone), "None");
  EXPECT_EQ(DebugFilterActionText(faAllow), "Allow");
  EXPECT_EQ(DebugFilterActionText(faDeny), "Deny");
  EXPECT_EQ(DebugFilterActionText(7), "Unknown");
}

TEST(DebugManagerTest, ChannelClientsGetTheirWriter) {
  test::DebugCapture capture;
  TDebugManager& manager = capture.Manager();
  std::vector<int> called;
  TDebugWriter writer2;
  manager.AddChannelClient(2, [&](const TDebugWriter& w) {
    called.push_back(2);
    writer2 = w;
  });
  manager.AddChannelClient(9, [&](const TDebugWriter&) { called.push_back(9); });
  // Enabling channel 9 must call no client, not even the one registered for it just above.
  manager.EnableChannel(9);
  EXPECT_TRUE(called.empty());
  manager.EnableChannel(2);
  EXPECT_TRUE(manager.ChannelEnabled(2));
  // Channel 2 is already enabled, so this client is called during registration. The first client
  // is not called a second time, hence {2, 22}.
  manager.AddChannelClient(2, [&](const TDebugWriter&) { called.push_back(22); });  // at once
  EXPECT_EQ(called, (std::vector<int>{2, 22}));
  writer2(0x0010, "through channel 2");
  EXPECT_EQ(capture.Lines(), (std::vector<std::string>{"[0010] through channel 2"}));
}

TEST(DebugHistoryTest, KeepsTheNewest6000LinesNewestFirst) {
  ClearDebugHistory();
  // One line more than the history holds: "1" falls out, so the oldest line left is "2".
  for (int i = 1; i <= 6001; ++i) AddDebugHistoryLine(std::to_string(i));
  const auto history = GetDebugHistory();
  ASSERT_EQ(history.size(), kDebugHistoryLines);
  EXPECT_EQ(history.front(), "6001");
  EXPECT_EQ(history.back(), "2");
  ClearDebugHistory();
}

TEST(DebugHistoryTest, HexAndTimeStampTexts) {
  // Each byte becomes two digits and a space, so the text ends with a space too.
  EXPECT_EQ(ShortStringToHex(std::string("\x01\xA5", 2)), "01 A5 ");
  EXPECT_EQ(ShortStringToHex(""), "");
  const std::string stamp = GetTimeStampText();
  EXPECT_EQ(stamp.size(), 10u);
  EXPECT_EQ(stamp[6], '.');
}

}  // namespace
}  // namespace tav
