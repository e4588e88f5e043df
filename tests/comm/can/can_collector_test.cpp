/*
 * Feeds frame sequences of one node to the collector and compares the telegrams it completes with
 * the bytes it gives up. Each frame tells how many follow it, and a telegram is complete when that
 * count has come down to zero without a gap. Every sequence gets a new collector, so nothing
 * carries over from one case to the next.
 */
#include "comm/can/can_collector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tav {
namespace {

struct Frame {
  uint8_t following;
  std::string data;
};

// What a sequence of frames of one node gives: the telegrams completed and the bytes given up.
struct Collected {
  std::vector<std::string> telegrams;
  size_t dropped = 0;
  bool too_long = false;
};

Collected Collect(const std::vector<Frame>& frames) {
  TCanCollector collector;
  Collected collected;
  for (const Frame& frame : frames) {
    const auto outcome = collector.Take(
        frame.following, reinterpret_cast<const uint8_t*>(frame.data.data()), frame.data.size());
    collected.dropped += outcome.Dropped;
    collected.too_long |= outcome.TooLong;
    // The telegram is fetched before the next frame is taken, since that frame may begin another
    // one.
    if (outcome.Complete) collected.telegrams.push_back(collector.Telegram());
  }
  return collected;
}

TEST(CanCollectorTest, FramesCountingDownMakeTelegrams) {
  const Collected collected =
      Collect({{1, "ABCDEFGH"}, {0, "I"}, {0, "J"}, {2, "12345678"}, {1, "12345678"}, {0, "9"}});
  EXPECT_EQ(collected.telegrams, (std::vector<std::string>{"ABCDEFGHI", "J", "12345678123456789"}));
  EXPECT_EQ(collected.dropped, 0u);
}

TEST(CanCollectorTest, AGapInTheCountsGivesTheTelegramUp) {
  // A count that falls too far belongs to the damaged telegram, and everything up to its zero is
  // given up: 8 + 8 + 1 = 17 bytes for counts 3, 1, 0. A count that does not fall starts a new
  // telegram, so only the 8 bytes held so far are lost.
  const struct {
    const char* name;
    std::vector<Frame> frames;
    std::vector<std::string> telegrams;
    size_t dropped;
  } cases[] = {
      // The middle frame lost: its tail is no telegram of its own.
      {"middle lost", {{2, "ABCDEFGH"}, {0, "Z"}, {0, "next"}}, {"next"}, 9},
      // The last frame lost: the next telegram stays whole.
      {"last lost", {{1, "ABCDEFGH"}, {1, "abcdefgh"}, {0, "i"}}, {"abcdefghi"}, 8},
      {"passed over to the end", {{3, "ABCDEFGH"}, {1, "12345678"}, {0, "9"}, {0, "x"}}, {"x"}, 17},
      {"a frame twice", {{1, "ABCDEFGH"}, {1, "ABCDEFGH"}, {0, "I"}}, {"ABCDEFGHI"}, 8},
  };
  for (const auto& c : cases) {
    const Collected collected = Collect(c.frames);
    EXPECT_EQ(collected.telegrams, c.telegrams) << c.name;
    EXPECT_EQ(collected.dropped, c.dropped) << c.name;
  }
}

// Thirty-two frames of a telegram, the last one with last_length bytes.
std::vector<Frame> LongestTelegram(size_t last_length) {
  std::vector<Frame> frames;
  // Counts 31 to 1 carry 8 bytes each, 248 in all; a last frame of 7 reaches 255, one of 8 goes
  // over it with 256.
  for (int following = 31; following > 0; --following) {
    frames.push_back({static_cast<uint8_t>(following), "12345678"});
  }
  frames.push_back({0, std::string(last_length, 'z')});
  return frames;
}

TEST(CanCollectorTest, NeitherAnEmptyNorAnOverlongTelegramIsDelivered) {
  EXPECT_TRUE(Collect({{0, ""}}).telegrams.empty());
  const Collected longest = Collect(LongestTelegram(7));
  ASSERT_EQ(longest.telegrams.size(), 1u);
  EXPECT_EQ(longest.telegrams[0].size(), 255u);
  std::vector<Frame> frames = LongestTelegram(8);
  // The short telegram behind the overlong one shows that the collector recovers by itself.
  frames.push_back({0, "x"});
  const Collected overlong = Collect(frames);
  EXPECT_TRUE(overlong.too_long);
  EXPECT_EQ(overlong.dropped, 256u);
  EXPECT_EQ(overlong.telegrams, std::vector<std::string>{"x"});
}

}  // namespace
}  // namespace tav
