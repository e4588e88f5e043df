/*
 * Runs TInfoNodeList against a simulated drive and checks both the nodes it ends with and the
 * telegrams it sent for them. A test logs in with Connect, places nodes in the drive's memory, and
 * calls Read, which starts the asynchronous reading and pumps the scheduler until the callback
 * comes. The list alternates between find requests (25) and read requests (30) until a find gives
 * no further node. Other tests replace the drive's answers to one command, or compare the errors
 * logged, to see which nodes a failure costs.
 */
#include "device/info/info_node_list.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "comm/server/protocol_values.h"
#include "runtime/exception.h"
#include "tests/device/vesk/vesk_service_fixture.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

constexpr uint8_t kTreeFile = 5;

// A node of size bytes (at least 34) with the number and the name at name_offset.
std::string Node(uint16_t number, size_t size, const std::string& name = "",
                 size_t name_offset = 74) {
  // The buffer first reaches to the end of the name, since replace throws when its position lies
  // behind the end, and is cut to size afterwards. Node(7, 40) is built with 74 bytes and
  // shortened to 40.
  std::string data(std::max(size, name_offset + name.size()), '\0');
  data.replace(4, 2, Int64ToBytesLE(2, kTreeFile));
  data.replace(10, 2, Int64ToBytesLE(2, number));
  data.replace(name_offset, name.size(), name);
  data.resize(size);
  return data;
}

// Reads the info nodes of a drive logged in on the simulator.
class InfoNodeListTest : public testing::Test, public test::VeskServiceFixture {
 protected:
  // Logs in at the drive of the protocol version; false when the login failed.
  bool Connect(uint8_t version = 0x20) {
    // The layout has to be in place before the login, because the connection made there decides
    // where names are looked for.
    sim::DriveLayout layout;
    layout.version = version;
    line_.drive.SetLayout(layout);
    device_ = &Login("GUEST");
    // Drops the requests of the login, so that a later TakeRequests holds only those of the
    // reading.
    TakeRequests();
    return Started() && Vesk(*device_).IsOnline();
  }
  // Reads the nodes of kind 5 and waits for the end; false when it did not end.
  bool Read() {
    // Reset for each reading, so that a test which reads twice doesn't take the first end for the
    // second. The callback counts instead of setting a flag, which lets tests notice a second
    // call.
    done_ = 0;
    list_.ReadInfoNodes(Vesk(*device_), kTreeFile, [this](TInfoNodeList& list) {
      EXPECT_EQ(&list, &list_);
      ++done_;
    });
    return test::PumpUntil(main_.Scheduler(), [this] { return done_ > 0; }, 10000);
  }
  // Gives the numbers in the list's own order, so comparing them checks the sorting as well.
  std::vector<uint16_t> Numbers() const {
    std::vector<uint16_t> numbers;
    for (int32_t i = 0; i < list_.GetCount(); ++i) numbers.push_back(list_.GetItem(i).GetNumber());
    return numbers;
  }
  sim::DriveMemory& Memory() { return line_.drive.Memory(); }

  TDevice* device_ = nullptr;
  TInfoNodeList list_;
  int done_ = 0;
};

TEST_F(InfoNodeListTest, NodesEndSortedByNumberWithOneOnDone) {
  ASSERT_TRUE(Connect());
  Memory().AddInfoNode(0x1000, kTreeFile, Node(7, 40));
  // A node of another kind between the two wanted ones: no read request for 0x1800 may appear
  // below.
  Memory().AddInfoNode(0x1800, 2, Node(5, 40));
  Memory().AddInfoNode(0x2000, kTreeFile, Node(3, 40));
  ASSERT_TRUE(Read());
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{3, 7}));
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(list_.State(), TInfoNodeList::nsIdle);
  // Addresses are sent low byte first. The find from 0 gives the node at 0x1000, which is read
  // with 0x28 = 40 bytes; the next find starts two units further on, at 0x1002. The one from
  // 0x2002 finds nothing and ends the reading.
  EXPECT_EQ(TakeRequests(), (Strings{"25 00 00 00 05", "30 00 10 00 28", "25 02 10 00 05",
                                     "30 00 20 00 28", "25 02 20 00 05"}));
}

TEST_F(InfoNodeListTest, ANodeLargerThanOneTelegramIsReadInChunksOfWholeWords) {
  ASSERT_TRUE(Connect());
  Memory().AddInfoNode(0x1000, kTreeFile, Node(1, 300, "Tree_V1S0"));
  ASSERT_TRUE(Read());
  ASSERT_EQ(list_.GetCount(), 1);
  EXPECT_EQ(list_.GetItem(0).Data(), Node(1, 300, "Tree_V1S0"));
  const Strings requests = TakeRequests();
  // One find, two reads for the chunks, and the find that ends the search.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[1], "30 00 10 00 FC");  // 252 bytes, 126 words of two address units
  EXPECT_EQ(requests[2], "30 FC 10 00 30");  // the last 48
}

TEST_F(InfoNodeListTest, ADriveWithoutNodesGivesAnEmptyListAndOnDone) {
  ASSERT_TRUE(Connect());
  // Clear on a list that is empty already must not hinder the reading that follows.
  list_.Clear();
  ASSERT_TRUE(Read());
  EXPECT_EQ(list_.GetCount(), 0);
  EXPECT_EQ(done_, 1);
  EXPECT_EQ(TakeRequests(), Strings{"25 00 00 00 05"});
}

TEST_F(InfoNodeListTest, AFailedChunkLosesOnlyItsNode) {
  ASSERT_TRUE(Connect());
  Memory().AddInfoNode(0x1000, kTreeFile, Node(1, 300));
  Memory().AddInfoNode(0x2000, kTreeFile, Node(2, 40));
  // Only the second chunk of the first node fails: it starts at 0x1000 + 252 = 0x10FC, sent as FC
  // 10 00. All other reads get the normal answer from memory, so the 252 bytes already received
  // for that node must be thrown away with it.
  line_.drive.SetCommand(0x30, [this](const std::string& request) -> std::optional<std::string> {
    if (request.substr(1, 3) == HexTextToBytes("FC 10 00")) return HexTextToBytes("30 05");
    return Memory().Answer(request);
  });
  ASSERT_TRUE(Read());
  EXPECT_EQ(Numbers(), std::vector<uint16_t>{2});
  EXPECT_EQ(Errors(), Strings{"Error reading file info block"});
}

TEST_F(InfoNodeListTest, TheNameStandsWhereTheDrivesGenerationPutsIt) {
  const struct {
    uint8_t version;
    size_t name_offset;
  } cases[] = {{0x20, 74}, {0x31, 76}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    ASSERT_TRUE(Connect(c.version));
    Memory().AddInfoNode(0x1000, kTreeFile, Node(1, 140, "OS_Tree", c.name_offset));
    ASSERT_TRUE(Read());
    ASSERT_EQ(list_.GetCount(), 1);
    EXPECT_EQ(list_.GetItem(0).GetName(), "OS_Tree");
    // The device is shut down and destroyed before the next round logs in with another version.
    // The list stays the same object, so a count of 1 in the second round also shows that a
    // reading replaces the earlier nodes.
    ASSERT_TRUE(ShutDown(*device_));
    manager_.DestroyDevice(*device_);
  }
}

TEST_F(InfoNodeListTest, AReadingIsRefusedWhileOneRunsAndOnAConnectionOffline) {
  ASSERT_TRUE(Connect());
  // Nothing is pumped between this start and the first refusal, so the reading is still under way
  // then. A null callback is allowed.
  list_.ReadInfoNodes(Vesk(*device_), kTreeFile, nullptr);
  const auto refused = [this](const TVeskService& connection) -> std::string {
    try {
      list_.ReadInfoNodes(connection, kTreeFile, nullptr);
    } catch (const Exception& e) {
      return e.Message();
    }
    return "";
  };
  EXPECT_EQ(refused(Vesk(*device_)), "TInfoNodeList.ReadInfoNodes: not ready");
  // The list must be idle again before the offline connection is tried; otherwise the refusal
  // could be for the running reading instead.
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(),
                              [this] { return list_.State() == TInfoNodeList::nsIdle; }));
  ASSERT_TRUE(ShutDown(*device_));
  manager_.DestroyDevice(*device_);
  TDevice& offline = Login("GUEST", "", {}, "VeskOffline");
  EXPECT_EQ(refused(Vesk(offline)), "TInfoNodeList.ReadInfoNodes: not on-line");
}

TEST_F(InfoNodeListTest, ANodeOfAWrongSizeIsLoggedOnceAndTheSearchGoesOnBehindIt) {
  ASSERT_TRUE(Connect());
  // Two different checks reject these nodes: 41 bytes are no whole number of words, while 20 are
  // even but fewer than the 34 that an item needs.
  Memory().AddInfoNode(0x1000, kTreeFile, Node(1, 41));
  Memory().AddInfoNode(0x1800, kTreeFile, std::string(20, '\0'));
  Memory().AddInfoNode(0x2000, kTreeFile, Node(2, 40));
  ASSERT_TRUE(Read());
  EXPECT_EQ(Numbers(), std::vector<uint16_t>{2});
  EXPECT_EQ(Errors(), (Strings{"TInfoNodeList.ReadCurrentNode: node size error (Size = 41)",
                               "TInfoNodeItem.Create: node data error"}));
}

TEST_F(InfoNodeListTest, AFindAnswerBeforeTheSearchAddressEndsTheSearch) {
  ASSERT_TRUE(Connect());
  Memory().AddInfoNode(0, kTreeFile, Node(1, 40));
  // After the node at 0 the search goes on from 2, so an answer of 0 lies before it. Following
  // such an answer would read the same node forever.
  line_.drive.SetCommand(0x25, [](const std::string&) -> std::optional<std::string> {
    return HexTextToBytes("25 00 00 00 00 05 28 00");  // always the node at 0
  });
  ASSERT_TRUE(Read());
  EXPECT_EQ(Numbers(), std::vector<uint16_t>{1});
  EXPECT_EQ(done_, 1);
}

}  // namespace
}  // namespace tav
