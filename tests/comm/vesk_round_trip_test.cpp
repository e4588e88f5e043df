/*
 * Sends real requests through the client, the server and the serial driver to a simulated drive,
 * and checks what comes back. Patterns put records into the actor, Execute sends them over the
 * open connection, and the same patterns then decode the replies from the actor's current record.
 * A test therefore opens COM1, prepares the drive's memory, puts its records, executes, and only
 * then reads, moving from record to record with Next. The last test goes the other way: the line
 * sends a telegram nobody asked for, and listeners on the connection receive it.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "comm/patterns/commands/custom_pattern.h"
#include "comm/patterns/identity/find_info_pattern.h"
#include "comm/patterns/memory/get_block_pattern.h"
#include "comm/patterns/identity/get_status_pattern.h"
#include "comm/patterns/memory/get_word_pattern.h"
#include "comm/server/protocol_values.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/patterns/memory/set_block_pattern.h"
#include "comm/patterns/memory/set_word_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "comm/client/vesk_actor_implementation.h"
#include "comm/client/vesk_client.h"
#include "comm/client/vesk_listener.h"
#include "comm/ports/vesk_ports.h"
#include "comm/server/vesk_result.h"
#include "comm/server/vesk_server.h"
#include "runtime/text/format.h"
#include "tests/comm/server_vesk_connection.h"
#include "tests/sim/drive_model.h"
#include "tests/sim/pty_transport.h"
#include "tests/support/debug_capture.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// Actors and listeners of a connection opened at the real Vesk server, whose "COM1" leads to the
// drive simulator on a pseudo-terminal.
class VeskRoundTripTest : public ::testing::Test {
 protected:
  // The ports are registered first because the driver of COM1 is fetched and dereferenced right
  // after. The device path and the driver's timing are set before a test opens the port, and the
  // patterns are registered before an actor is made on the client.
  VeskRoundTripTest() {
    RegisterVeskPorts(server_);
    SetSerialDevicePath("COM1", line_.DevicePath());
    auto& driver = static_cast<TRsDriver&>(*server_.GetPortDriver("COM1"));
    driver.SetOpenDelay(0);
    driver.SetByteGap(5000);  // a loaded machine may pause within a frame
    RegisterVeskPatterns(client_);
    // Both are made here rather than as plain members, so that they come after the registrations
    // above. Being declared last, they are also destroyed first, while the client, the line and
    // the server still exist.
    connection_ = std::make_unique<test::ServerVeskConnection>();
    actor_ = std::make_unique<TVeskActorImplementation>(client_);
  }
  // The path mapping lives outside the fixture and would outlast it. This body runs before the
  // members are destroyed, so COM1 stops leading to the pseudo-terminal while that still exists.
  ~VeskRoundTripTest() override { SetSerialDevicePath("COM1", ""); }

  // Sends the actor's records and steps the main scheduler until the reply is processed.
  bool Execute() {
    actor_->Execute();
    // False means the actor was still busy when the limit ran out. The tests assert on it, since
    // records of a busy actor are not ready to be read.
    return test::PumpUntil(scheduler_.Scheduler(), [this] { return !actor_->IsBusy(); }, 10000);
  }

  // The order of these members matters: messaging and the scheduler are built before the server
  // and destroyed after it.
  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  TVeskServer server_;  // the first plain message nodes
  sim::DriveModel drive_;
  // The line is built on the drive, so the drive has to be declared above it.
  sim::PtyTransport line_{drive_};
  TVeskClient client_;
  std::unique_ptr<test::ServerVeskConnection> connection_;
  std::unique_ptr<TVeskActorImplementation> actor_;
};

TEST_F(VeskRoundTripTest, ThreeRecordsGoThroughTheServerToTheDriveAndComeBackDecoded) {
  ASSERT_EQ(connection_->Open("COM1"), "OK\t0");
  // Words lie in the drive's memory with the low byte first: 34 12 is read back as 0x1234.
  drive_.Memory().SetRam(0x200748, HexTextToBytes("34 12"));
  drive_.Memory().SetRam(0x1000, "ABCD");
  drive_.Memory().SetParameter(0x0CC0, "secret");
  const TGetWordPattern get_word(*connection_, 0x10);
  const TGetBlockPattern get_block(*connection_, 0x30);
  const TCustomPattern read(*connection_, 0x88);
  get_word.Put(*actor_, 0x200748);
  get_block.Put(*actor_, 0x1000, 4);
  // The custom pattern sends these bytes as they are behind its code. The parameter number 0x0CC0
  // stands low byte first, as C0 0C.
  read.Put(*actor_, HexTextToBytes("00 C0 0C"));
  ASSERT_TRUE(Execute());
  // Each request is the code followed by its fields, with addresses as three bytes, low byte
  // first: 0x200748 becomes 48 07 20. The block request adds its length, 04.
  EXPECT_EQ(drive_.Requests(),
            (std::vector<std::string>{HexTextToBytes("10 48 07 20"), HexTextToBytes("30 00 10 00 04"),
                                      HexTextToBytes("88 00 C0 0C")}));
  EXPECT_EQ(actor_->GetIndex(), 0);
  EXPECT_EQ(get_word.GetValue(*actor_), 0x1234u);
  actor_->Next();
  EXPECT_EQ(get_block.GetData(*actor_), "ABCD");
  actor_->Next();
  EXPECT_EQ(actor_->GetResult(), 0);
  EXPECT_EQ(read.GetResponse(*actor_), "secret");
}

TEST_F(VeskRoundTripTest, ARecordWithoutReplyInTimeKeepsItsPutFields) {
  // Set before the connection is opened, and short enough to run out within the wait in Execute,
  // so the silence shows up as the record's result and not as a failed pump.
  server_.Timeouts().reply_ms = 1000;
  ASSERT_EQ(connection_->Open("COM1"), "OK\t0");
  drive_.SetSilentAt(1);
  const TSetWordPattern flash_word(*connection_, 0x12);
  const TGetWordPattern get_word(*connection_, 0x10);
  flash_word.Put(*actor_, 0x200748, 0xBEEF, 42);
  get_word.Put(*actor_, 0x200748);
  ASSERT_TRUE(Execute());
  // The first request gets no answer, yet the second record below succeeds: one timeout does not
  // end the batch. Address, value and tag 42 still read as they were put, because no reply
  // replaced them.
  EXPECT_EQ(actor_->GetResult(), vrTimeout);
  EXPECT_EQ(actor_->GetTag(), 42);
  EXPECT_EQ(flash_word.Get(*actor_).Address, 0x200748u);
  EXPECT_EQ(flash_word.Get(*actor_).Value, 0xBEEFu);
  actor_->Next();
  EXPECT_EQ(actor_->GetResult(), 0);
}

TEST_F(VeskRoundTripTest, TheSimulatorKeepsWhatIsWrittenAndReadsItBack) {
  ASSERT_EQ(connection_->Open("COM1"), "OK\t0");
  drive_.Memory().SetParameter(0x1234, "\x00\x00");
  drive_.Memory().SetParameter(0x7044, "");
  drive_.Memory().SetStatusWords({0xC000, 1, 2, 3});
  const TSetWordPattern set_word(*connection_, 0x11);
  const TSetBlockPattern ram(*connection_, 0x31), flash(*connection_, 0x32),
      enciphered(*connection_, 0x37);
  const TCustomPattern write(*connection_, 0x89), write_text(*connection_, 0x16);
  // Every write goes to its own address, so each read of the second batch can only return what its
  // own write left.
  set_word.Put(*actor_, 0x2000, 0xBEEF);
  ram.Put(*actor_, 0x3000, "RAM");
  flash.Put(*actor_, 0x4000, "FLASH");
  enciphered.Put(*actor_, 0x5000, "SECRET");
  write.Put(*actor_, HexTextToBytes("02 34 12 78 56"));
  write_text.Put(*actor_, HexTextToBytes("01 44 70") + "Alice" + std::string(1, '\0'));
  ASSERT_TRUE(Execute());
  for (int i = 0; i < actor_->GetCount(); ++i, actor_->Next()) EXPECT_EQ(actor_->GetResult(), 0);

  // The loop above has moved past the written records. Clearing them lets the second batch start
  // from its own first record.
  actor_->Clear();
  const TGetWordPattern get_word(*connection_, 0x10);
  const TGetBlockPattern read_ram(*connection_, 0x30), read_flash(*connection_, 0x36);
  const TCustomPattern read(*connection_, 0x88), read_text(*connection_, 0x15);
  const TGetStatusPattern status(*connection_, 0x03);
  get_word.Put(*actor_, 0x2000);
  read_ram.Put(*actor_, 0x3000, 3);
  // Six bytes are asked for where five were written, so the last one comes back as FF, the content
  // of flash that was not written.
  read_flash.Put(*actor_, 0x4000, 6);
  read_flash.Put(*actor_, 0x5000, 6);
  read.Put(*actor_, HexTextToBytes("01 34 12"));
  read_text.Put(*actor_, HexTextToBytes("01 44 70 10"));
  status.Put(*actor_, 0);
  ASSERT_TRUE(Execute());
  EXPECT_EQ(get_word.GetValue(*actor_), 0xBEEFu);
  actor_->Next();
  EXPECT_EQ(read_ram.GetData(*actor_), "RAM");
  actor_->Next();
  EXPECT_EQ(read_flash.GetData(*actor_), "FLASH\xFF");
  actor_->Next();
  EXPECT_EQ(read_flash.GetData(*actor_), "SECRET");
  actor_->Next();
  EXPECT_EQ(read.GetResponse(*actor_), HexTextToBytes("78 56"));
  actor_->Next();
  EXPECT_EQ(read_text.GetResponse(*actor_), "Alice" + std::string(1, '\0'));
  actor_->Next();
  EXPECT_EQ(status.GetStatusWord(*actor_), 0xC000u);
  EXPECT_EQ(status.GetWord3(*actor_), 3);
}

TEST_F(VeskRoundTripTest, TheSimulatorFindsInfoNodesOfAKindFromAnAddressOn) {
  ASSERT_EQ(connection_->Open("COM1"), "OK\t0");
  drive_.Memory().AddInfoNode(0x1000, 5, "tree");
  // This node lies between the two of kind 5 and must be passed over: the search from 0x1001 skips
  // it and finds 0x3000.
  drive_.Memory().AddInfoNode(0x2000, 2, std::string(40, 'p'));
  // A size of 300 does not fit into one byte, so a size cut to eight bits would show up as 44.
  drive_.Memory().AddInfoNode(0x3000, 5, std::string(300, 't'));
  const TFindInfoPattern find(*connection_, 0x25);
  // The start address itself counts: 0 and 0x1000 both find the node at 0x1000, 0x1001 finds the
  // one at 0x3000, and from 0x3001 on there is none left.
  for (uint32_t address : {0x0u, 0x1000u, 0x1001u, 0x3001u}) find.Put(*actor_, address, 5);
  ASSERT_TRUE(Execute());
  EXPECT_EQ(drive_.Requests().front(), HexTextToBytes("25 00 00 00 05"));
  const struct {
    uint32_t address;
    uint16_t size;
  } found[] = {{0x1000, 4}, {0x1000, 4}, {0x3000, 300}};
  for (const auto& node : found) {
    EXPECT_EQ(actor_->GetResult(), 0);
    EXPECT_EQ(find.GetAddress(*actor_), node.address);
    EXPECT_EQ(find.GetKind(*actor_), 5);
    EXPECT_EQ(find.GetSize(*actor_), node.size);
    actor_->Next();
  }
  // The loop's last Next has moved to the fourth record, the search that finds nothing.
  EXPECT_EQ(actor_->GetResult(), sim::DriveMemory::kNoInfoNode);
}

TEST_F(VeskRoundTripTest, TheSimulatedFirmwareRunsFromStartToStopOrResetAndPollsFailAsChosen) {
  ASSERT_EQ(connection_->Open("COM1"), "OK\t0");
  drive_.Memory().SetStatusWords({0x8038, 1, 2, 3});
  // Only the first poll fails with EC; the later ones report the status word again.
  drive_.Memory().SetPollStatus(0xEC, 1);
  const TGetStatusPattern status(*connection_, 0x03);
  const TSimplePattern start(*connection_, 0x20), stop(*connection_, 0x21),
      reset(*connection_, 0x22);
  status.Put(*actor_, 0);
  start.Put(*actor_);
  status.Put(*actor_, 0);
  stop.Put(*actor_);
  status.Put(*actor_, 0);
  start.Put(*actor_);
  reset.Put(*actor_);
  status.Put(*actor_, 0);
  ASSERT_TRUE(Execute());
  std::vector<std::string> polls;
  for (int i = 0; i < actor_->GetCount(); ++i, actor_->Next()) {
    // The start, stop and reset records are passed over, which leaves four polls. The running
    // firmware adds 0x4000 to the status word, 8038 to C038, and both stop and reset take it away.
    if (actor_->GetCommandCode() != 0x03) continue;
    polls.push_back(actor_->GetResult() == 0 ? Format("%.4X", status.GetStatusWord(*actor_))
                                             : Format("result %.2X", actor_->GetResult()));
  }
  EXPECT_EQ(polls, (std::vector<std::string>{"result EC", "C038", "8038", "8038"}));
}

TEST_F(VeskRoundTripTest, AnUnsolicitedTelegramReachesTheListenersOfItsCodeOnly) {
  ASSERT_EQ(connection_->Open("COM1"), "OK\t0");
  std::vector<std::string> heard;
  TVeskListener events(0x8E, 7), others(0x8F, 8);
  for (TVeskListener* listener : {&events, &others}) {
    // The callback keeps a reference to heard, which is declared before the listeners and so
    // outlives them.
    listener->OnMessage = [&heard](const std::string& telegram, uint32_t user_value) {
      heard.push_back(std::to_string(user_value) + ":" + telegram);
    };
    listener->Attach(*connection_);
  }
  line_.WriteRaw(sim::PtyTransport::Frame(HexTextToBytes("8E 01 02")));
  ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [&] { return !heard.empty(); }));
  // The number in front is the user value of the listener that was called: 7 belongs to code 8E,
  // while the listener of 8F stays silent.
  EXPECT_EQ(heard, std::vector<std::string>{"7:" + HexTextToBytes("8E 01 02")});
}

}  // namespace
}  // namespace tav
