/*
 * Checks how an adapter's address and mask, 32-bit numbers with the first octet in the high byte,
 * become dotted text and a broadcast address, and that listing the machine's adapters finds the
 * loopback one.
 */
#include "comm/eth/adapter_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tav {
namespace {

TEST(AdapterInfoTest, TheBroadcastAddressFollowsFromAddressAndMask) {
  // The broadcast address is the address with the mask's zero bits set: 0xAC100501 with two zero
  // bits gives 0xAC100503, or 172.16.5.3. A full mask leaves the address itself.
  const struct {
    uint32_t address, mask;
    const char* broadcast;
  } cases[] = {
      {0xC0A80114, 0xFFFFFF00, "192.168.1.255"},  // 192.168.1.20/24
      {0x0A010203, 0xFF000000, "10.255.255.255"},
      {0xAC100501, 0xFFFFFFFC, "172.16.5.3"},
      {0x0A010203, 0xFFFFFFFF, "10.1.2.3"},
  };
  for (const auto& c : cases) {
    const TAdapterInfo info("eth0", c.address, c.mask);
    EXPECT_EQ(info.broadcast_address, c.broadcast) << c.broadcast;
  }
  const TAdapterInfo info("eth0", 0xC0A80114, 0xFFFFFF00);
  EXPECT_EQ(info.address, "192.168.1.20");
  EXPECT_EQ(info.mask, "255.255.255.0");
  EXPECT_EQ(info.display_text, "eth0 - 192.168.1.20");
}

TEST(AdapterInfoTest, TheListHoldsTheLoopbackAddress) {
  // Old content in both arguments shows that GetAdapterList clears the error and replaces the list
  // instead of appending.
  std::string error = "stale";
  std::vector<TAdapterInfo> list(1, TAdapterInfo("stale", 1, 1));
  GetAdapterList(error, list);
  EXPECT_EQ(error, "");
  const auto loopback = std::find_if(list.begin(), list.end(), [](const TAdapterInfo& info) {
    return info.display_text == "lo - 127.0.0.1";
  });
  ASSERT_NE(loopback, list.end());
  EXPECT_EQ(loopback->description, "lo");
  EXPECT_EQ(loopback->mask, "255.0.0.0");
  EXPECT_EQ(loopback->broadcast_address, "127.255.255.255");
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [](const TAdapterInfo& info) { return info.description == "stale"; }),
            0);
}

}  // namespace
}  // namespace tav
