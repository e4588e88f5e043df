/*
 * Tests the parameter service between its nodes and the connection: which command each sender uses
 * for a protocol version, how shutting down detaches the root's model entry, and how lists of
 * names and failures are turned into text. The sender test goes through the simulated drive and
 * compares the exact bytes it received. The failure text is a free function and is tested without
 * a device.
 */
#include "data/parameters/parameter_service.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/server/protocol_values.h"
#include "data/parameters/types/root_dir_parameter.h"
#include "device/model/model_item.h"
#include "tests/data/parameters/parameter_fixture.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

class ParameterServiceTest : public test::ParameterFixture {
 protected:
  // Sends through the sender and steps until the answer is in; the answer's data, or "-" when
  // nothing was sent.
  template <class TSender>
  std::string Exchange(TParameterService& service, TSender send, const std::string& request) {
    // The callback writes to these two locals through references, so the answer has to be awaited
    // before the function returns.
    bool answered = false;
    std::string data;
    const bool sent = (service.*send)(HexTextToBytes(request), [&](TVeskActor& actor) {
      // A failed result becomes "error", which keeps it apart from the empty data of a successful
      // write and from the "-" of a request that was not sent.
      data = actor.GetResult() == 0 ? service.AnswerData(actor) : "error";
      answered = true;
    });
    if (!sent) return "-";
    EXPECT_TRUE(test::PumpUntil(
        main_.Scheduler(), [&answered] { return answered; }, 10000));
    return data;
  }
};

TEST_F(ParameterServiceTest, TheSendersUseTheCommandsOfTheConnection) {
  // Numbers travel low byte first: parameter 0x1234 is asked for as 34 12, and its bytes 78 56
  // stand for 0x5678.
  drive_.Memory().SetParameter(0x1234, HexTextToBytes("78 56"));
  drive_.Memory().SetParameter(0x7044, "AXIS1");
  TParameterService& service = Service();
  EXPECT_EQ(service.Actor().Name(), "Parameter Service Actor");
  EXPECT_EQ(Exchange(service, &TParameterService::SendRead, "00 34 12"), HexTextToBytes("78 56"));
  EXPECT_EQ(Exchange(service, &TParameterService::SendWrite, "02 34 12 CD AB"), "");
  // Version 0x20 has no text commands.
  EXPECT_EQ(Exchange(service, &TParameterService::SendStringRead, "00 44 70 10"), "-");
  EXPECT_EQ(Exchange(service, &TParameterService::SendStringWrite, "00 44 70 41"), "-");

  // Replacing the command set is enough to change the protocol version; the connection stays the
  // same. With version 0x41 the text senders work.
  service.SetCommandSet(std::make_unique<TParameterServiceCollection>(connection_, 0x41));
  // The text answer carries a closing zero byte, which the stored "AXIS1" was not given.
  EXPECT_EQ(Exchange(service, &TParameterService::SendStringRead, "00 44 70 10"),
            std::string("AXIS1") + '\0');
  EXPECT_EQ(Exchange(service, &TParameterService::SendStringWrite, "00 44 70 41 00"), "");
  // The log holds four requests for six exchanges, because the two text sends refused under
  // version 0x20 never reached the drive. Each entry is the sender's bytes behind one command
  // byte: 88 and 89 for read and write, 15 and 16 for text.
  EXPECT_EQ(drive_.Requests(),
            (std::vector<std::string>{
                HexTextToBytes("88 00 34 12"), HexTextToBytes("89 02 34 12 CD AB"),
                HexTextToBytes("15 00 44 70 10"), HexTextToBytes("16 00 44 70 41 00")}));
  // Reading again returns the CD AB written earlier, so the drive did store it. This is the fifth
  // request, and the two refused sends that follow leave the count at 5.
  EXPECT_EQ(Exchange(service, &TParameterService::SendRead, "00 34 12"), HexTextToBytes("CD AB"));

  // A generation without parameter commands, and no connection at all, send nothing.
  service.SetCommandSet(std::make_unique<TParameterServiceCollection>(connection_, 0x10));
  EXPECT_EQ(Exchange(service, &TParameterService::SendRead, "00 34 12"), "-");
  service.SetCommandSet(nullptr);
  EXPECT_EQ(Exchange(service, &TParameterService::SendWrite, "00 34 12 00 00"), "-");
  EXPECT_EQ(drive_.Requests().size(), 5u);
}

TEST_F(ParameterServiceTest, AnOfflineDeviceMakesAnOfflineService) {
  EXPECT_FALSE(Service().Online());
  EXPECT_EQ(Service().GetServiceStatus(), ssStopped);
}

TEST_F(ParameterServiceTest, ShuttingDownTakesTheRootEntryOutOfTheDevice) {
  TParameterService& service = Service();
  bool busy = false;
  service.ShutDown(busy);  // not started: nothing
  EXPECT_EQ(service.Root().ModelItem().Parent(), &device_.ModelItem());
  // The status is set by hand because the fixture never starts its device, and ShutDown acts only
  // on a started service.
  service.SetServiceStatus(ssStarted);
  service.ShutDown(busy);
  EXPECT_FALSE(busy);
  EXPECT_EQ(service.GetServiceStatus(), ssStopped);
  EXPECT_EQ(service.Root().ModelItem().Parent(), nullptr);
}

TEST_F(ParameterServiceTest, TreeNamesOutsideTheListAreEmpty) {
  Service().AddTreeName("OsTr_T1_V1");
  EXPECT_EQ(Service().GetTreeNameCount(), 1);
  EXPECT_EQ(Service().GetTreeName(0), "OsTr_T1_V1");
  // An index past either end gives an empty text, not an error.
  EXPECT_EQ(Service().GetTreeName(1), "");
  EXPECT_EQ(Service().GetTreeName(-1), "");
}

// A batch given up names thousands of nodes for one reason: the text names each reason once and
// at most ten UPIDs.
TEST(TransferFailureTextTest, NamesEachRunOfOneReasonOnceAndAtMostTenUPIDs) {
  using TFailures = std::vector<TParameterService::TTransferFailure>;
  TFailures lost;
  for (int32_t upid = 1; upid <= 12; ++upid) lost.push_back({upid, "lost"});
  // The ten UPIDs are a limit for the whole text, not for each reason. Here 5 uses one, the "lost"
  // run names nine and counts its other 3, and 99 finds no place left and becomes "and 1 more".
  // The two "refused" entries are not joined, as another reason lies between them.
  TFailures mixed = {{5, "refused"}};
  mixed.insert(mixed.end(), lost.begin(), lost.end());
  mixed.push_back({99, "refused"});
  const struct {
    TFailures failures;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{{7, "refused"}}, "UPID 7 is not read: refused"},
      {{{7, "refused"}, {8, "refused"}, {9, "no answer"}},
       "UPIDs 7, 8 are not read: refused; UPID 9 is not read: no answer"},
      {lost, "UPIDs 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 and 2 more are not read: lost"},
      {mixed,
       "UPID 5 is not read: refused; UPIDs 1, 2, 3, 4, 5, 6, 7, 8, 9 and 3 more are not read: "
       "lost; and 1 more"},
  };
  for (const auto& c : cases) EXPECT_EQ(TransferFailureText(c.failures, "read"), c.text);
}

}  // namespace
}  // namespace tav
