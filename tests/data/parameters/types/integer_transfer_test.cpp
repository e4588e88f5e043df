/*
 * Follows integer parameters through requests to the drive simulator and back into the node.
 * AddrUsage decides whether a request goes out and which memory it addresses; the bytes are then
 * compared with what the simulator received. An answer becomes the current value only if it is no
 * error and long enough for the type. A write makes the pending value current only once the drive
 * has taken it, except for an offline node, which takes it over without a request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/server/protocol_values.h"
#include "data/parameters/types/integer_parameter.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

// Integer parameters read and written on the drive simulator, whose parameter 1234 exists.
class IntegerTransferTest : public test::ParameterFixture {
 protected:
  // The simulator answers an unknown parameter with an error, so 1234 must exist before a test
  // reads or writes it.
  IntegerTransferTest() { drive_.Memory().SetParameter(1234, HexTextToBytes("00 00")); }

  // A UInt16 of DEVICE_UPID 1234 with the AddrUsage, on a device of its own when asked.
  TUInt16Parameter& Node(int32_t addr_usage, bool own_device = false) {
    // UPID 7 names the node within its service, DEVICE_UPID 1234 goes into the request. Loops ask
    // for their own device because they build the node several times under the same UPID.
    TParameter* root = &Service().Root();
    if (own_device) root = &Service(Open("DRIVE" + std::to_string(++devices_), "USER")).Root();
    return Add<TUInt16Parameter>(
        "/UPID 7 /DEVICE_UPID 1234 /Level 1 /Caption 'Speed' "
        "/Permission 15 /AddrUsage " +
            std::to_string(addr_usage) +
            " /UseVFlag '' /UUID 1 /DefValue 0 /MinValue 0 "
            "/MaxValue 65535",
        root);
  }

  int32_t devices_ = 0;
};

TEST_F(IntegerTransferTest, AReadAsksForROMFirstThenRAM) {
  // Bit 0x4 allows reading ROM and bit 0x1 reading RAM; 0x5 has both and ROM wins. The second
  // request byte is 00 for ROM and 01 for RAM, and D2 04 is 1234 (04D2h) with the low byte first.
  // 0x010A has neither read bit.
  const struct {
    int32_t addr_usage;
    const char* request;  // nullptr: none
  } cases[] = {
      {0x0005, "88 00 D2 04"}, {0x0001, "88 01 D2 04"}, {0x0004, "88 00 D2 04"},
      {0x010A, nullptr},       {0x0100, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addr_usage);
    TUInt16Parameter& node = Node(c.addr_usage, true);
    // Read tells whether a request was made, not whether the value arrived; the short and error
    // answers below return true as well.
    EXPECT_EQ(Read(node), c.request != nullptr);
    EXPECT_EQ(NewRequests(), c.request ? std::vector<std::string>{HexTextToBytes(c.request)}
                                       : std::vector<std::string>{});
  }
}

TEST_F(IntegerTransferTest, AWriteAddressesROMRAMOrBoth) {
  // Bit 0x8 allows writing ROM and bit 0x2 writing RAM. Unlike a read, a write serves both in one
  // request: 0xA gives 02 as the second byte.
  const struct {
    int32_t addr_usage;
    const char* request;  // nullptr: none
  } cases[] = {
      {0x000A, "89 02 D2 04 34 12"},
      {0x0008, "89 00 D2 04 34 12"},
      {0x0002, "89 01 D2 04 34 12"},
      {0x0105, nullptr},
      {0x0100, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.addr_usage);
    TUInt16Parameter& node = Node(c.addr_usage, true);
    // 4660 is 1234h, which travels as 34 12.
    node.SetRawValue(usSI, 4660);
    EXPECT_EQ(Write(node), c.request != nullptr);
    EXPECT_EQ(NewRequests(), c.request ? std::vector<std::string>{HexTextToBytes(c.request)}
                                       : std::vector<std::string>{});
    // A written value is current once the drive took it.
    EXPECT_EQ(node.IsValid(), c.request != nullptr);
  }
  EXPECT_EQ(drive_.Memory().Answer(HexTextToBytes("88 00 D2 04")), HexTextToBytes("88 00 34 12"));
}

TEST_F(IntegerTransferTest, TheAnswerBecomesTheValue) {
  drive_.Memory().SetParameter(1234, HexTextToBytes("34 12"));
  TUInt16Parameter& node = Node(0x0005);
  ASSERT_TRUE(Read(node));
  EXPECT_EQ(node.GetRawValue(), 4660);
  EXPECT_EQ(node.Flags(), uint32_t{pfChanged | pfValid | pfHeld});
}

TEST_F(IntegerTransferTest, EachMemberMovesItsWidthLittleEndian) {
  // FE FF FF FF is FFFFFFFEh with the low byte first, which is -2 as a signed 32-bit number.
  drive_.Memory().SetParameter(1234, HexTextToBytes("FE FF FF FF"));
  auto& wide = Add<TSInt32Parameter>(
      "/UPID 7 /DEVICE_UPID 1234 /Level 1 /Caption 'W' /Permission 15 /AddrUsage 5 "
      "/UseVFlag '' /UUID 1 /DefValue 0 /MinValue -10 /MaxValue 10");
  ASSERT_TRUE(Read(wide));
  EXPECT_EQ(wide.GetRawValue(), -2);  // not checked against the limits

  auto& small = Add<TUInt8Parameter>(
      "/UPID 8 /DEVICE_UPID 1235 /Level 1 /Caption 'S' /Permission 15 /AddrUsage 8 "
      "/UseVFlag '' /UUID 1 /DefValue 0 /MinValue 0 /MaxValue 255");
  drive_.Memory().SetParameter(1235, "");
  small.SetRawValue(usSI, 200);
  // Drops the request of the read above, so the next call returns the write alone.
  NewRequests();
  ASSERT_TRUE(Write(small));
  // 200 is C8h and takes a single byte, the width of UInt8; D3 04 is 1235.
  EXPECT_EQ(NewRequests(), std::vector<std::string>{HexTextToBytes("89 00 D3 04 C8")});
}

TEST_F(IntegerTransferTest, AnAnswerShorterThanTheValueKeepsTheValueAndIsLogged) {
  TUInt16Parameter& node = Node(0x0005);
  node.SetRawValue(usSI, 77);
  node.ApplyValue();
  // One byte answers a two-byte type. Taking it would mix new and missing bytes, so the 77 has to
  // stay.
  drive_.Memory().SetParameter(1234, HexTextToBytes("34"));
  ASSERT_TRUE(Read(node));
  EXPECT_EQ(node.GetRawValue(), 77);
  // The line is polled for instead of being expected at once, and it names the node by its UPID 7,
  // not by 1234.
  EXPECT_TRUE(test::WaitUntil([this] {
    for (const std::string& line : debug_.Lines()) {
      if (line.find("UInt16 parameter 7: the answer of 1 bytes is shorter than the value") !=
          std::string::npos) {
        return true;
      }
    }
    return false;
  }));
}

TEST_F(IntegerTransferTest, AnErrorAnswerChangesNothing) {
  auto& missing = Add<TUInt16Parameter>(
      "/UPID 9 /DEVICE_UPID 999 /Level 1 /Caption 'M' /Permission 15 /AddrUsage 15 "
      "/UseVFlag '' /UUID 1 /DefValue 0 /MinValue 0 /MaxValue 65535");
  ASSERT_TRUE(Read(missing));  // the drive knows no parameter 999
  EXPECT_FALSE(missing.IsValid());
  missing.SetRawValue(usSI, 5);
  ASSERT_TRUE(Write(missing));
  EXPECT_FALSE(missing.IsValid());
  // Neither the failed read nor the failed write may leave a flag; the 5 stays pending and never
  // becomes current.
  EXPECT_EQ(missing.Flags(), 0u);
}

TEST_F(IntegerTransferTest, AnOfflineWriteIsTakenOverAtOnce) {
  TUInt16Parameter& node = Node(0x0100);
  node.SetRawValue(usSI, 3);
  // Called directly, since an offline node sends nothing that could be answered.
  node.WriteDone(Service().Actor(), 2);
  EXPECT_EQ(node.GetRawValue(), 3);
  EXPECT_TRUE(NewRequests().empty());
}

}  // namespace
}  // namespace tav
