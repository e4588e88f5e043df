/*
 * Runs block readers and writers against a simulated drive and compares the requests that reach it
 * with the data that arrives on either side. Put binds a transfer to connection and address,
 * Execute starts its records, and OnDone tells the end, which comes only while the main scheduler
 * is being stepped. The tests share the fixture's drive line, whose list of requests shows how a
 * block was cut into records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "comm/blocks/block_reader.h"
#include "comm/blocks/block_writer.h"
#include "comm/server/protocol_values.h"
#include "comm/server/vesk_result.h"
#include "tests/comm/server_vesk_connection.h"
#include "tests/comm/simulated_drive_line.h"
#include "tests/support/debug_capture.h"
#include "tests/support/hex_text.h"
#include "tests/support/manual_timer_clock.h"
#include "tests/support/message_of.h"
#include "tests/support/messaging.h"
#include "tests/support/pump.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// Requests carry the address low byte first, so it shows as "00 10 00" in the expected heads.
constexpr uint32_t kAddress = 0x1000;

// A text of count bytes that differ from their neighbours.
std::string Pattern(size_t count) {
  std::string bytes;
  // The product alone repeats after 256 bytes; i / 256 shifts each further run by one, so data
  // misplaced by 256 bytes is noticed too. Byte 0 is 0, byte 256 is 1792 + 1, which is 1 as a
  // byte.
  for (size_t i = 0; i < count; ++i) bytes += static_cast<char>(i * 7 + i / 256);
  return bytes;
}

// Block readers and writers on "COM1" of the real server, whose drive simulator has the layout of
// the connection: buffer 255, address width 3, word size 2, one address unit per word.
class BlockTransferTest : public ::testing::Test {
 protected:
  // The layout is set before the port opens, so that the connection finds the drive as the
  // expected record sizes need it.
  BlockTransferTest() {
    sim::DriveLayout layout;
    layout.units_per_word = 1;
    line_.drive.SetLayout(layout);
    EXPECT_EQ(connection_.Open("COM1"), "OK\t0");
  }

  // Sends and steps the main scheduler until the transfer has called back.
  template <class TTransfer>
  bool Run(TTransfer& transfer) {
    bool done = false;
    // Set anew on each run, because the callback refers to the flag of this call.
    transfer.OnDone = [&done](auto&) { done = true; };
    transfer.Execute();
    return test::PumpUntil(scheduler_.Scheduler(), [&done] { return done; }, 10000);
  }

  // The requests' codes, addresses (three bytes) and, for reads, lengths, in hexadecimal.
  std::vector<std::string> Heads() const {
    std::vector<std::string> heads;
    for (const std::string& request : line_.drive.Requests()) {
      // Codes 30 and 36 have five bytes of interest: code, address and length. For the others only
      // the number of bytes after the four of code and address is added, so a write request of 254
      // bytes ends in "+250".
      const size_t head = request[0] == '\x30' || request[0] == '\x36' ? 5 : 4;
      const std::string text = test::Hex(request.substr(0, head));
      heads.push_back(text + (head == 4 ? " +" + std::to_string(request.size() - 4) : ""));
    }
    return heads;
  }

  // Members go in reverse order: the connection first, then the drive line, and the scheduler only
  // after both.
  test::MessagingCreated messaging_;
  test::ScopedMainScheduler scheduler_;
  test::DebugCapture debug_;
  test::SimulatedDriveLine line_;
  test::ServerVeskConnection connection_;
};

TEST_F(BlockTransferTest, ABlockReadGoesOutInRecordsThatFitTheBufferAndReadsBackInOrder) {
  const std::string data = Pattern(600);
  line_.drive.Memory().SetRam(kAddress, data);
  TBlockReader reader;
  reader.Put(connection_, kAddress, 600);
  ASSERT_TRUE(Run(reader));
  // 600 bytes make records of 252, 252 and 96 (FC, FC, 60). An address unit is a word of two
  // bytes, so each full record moves the address on by 126: 1000h, 107Eh, 10FCh.
  EXPECT_EQ(Heads(), (std::vector<std::string>{"30 00 10 00 FC", "30 7E 10 00 FC",
                                               "30 FC 10 00 60"}));
  EXPECT_EQ(reader.Result(), 0);
  // Each ReadString goes on where the last one ended: 10 and 300 bytes leave 290 for the call that
  // asks for 400.
  EXPECT_EQ(reader.ReadString(10), data.substr(0, 10));
  EXPECT_EQ(reader.ReadString(300), data.substr(10, 300));
  // Fewer bytes are left than asked for: those left.
  EXPECT_EQ(reader.ReadString(400), data.substr(310));
  EXPECT_EQ(reader.ReadString(1), "");
  // Reset goes back to the first byte and keeps the data; no second Execute is needed.
  reader.Reset();
  EXPECT_EQ(reader.ReadString(600), data);
}

TEST_F(BlockTransferTest, AFlashWriteGoesOutInRecordsAndTheFlashReaderReadsItBack) {
  const std::string data = Pattern(500);
  TBlockWriter writer;
  writer.Put(connection_, kAddress, true);
  writer.PutString(data.substr(0, 300));
  writer.PutData(data.data() + 300, 200);
  EXPECT_EQ(writer.Total(), 500u);
  ASSERT_TRUE(Run(writer));
  // The cut at 300 bytes between the two Put calls leaves no trace in the records. Four head bytes
  // and 250 of data make 254; one more would fill the buffer of 255 but split a word. The second
  // address is 1000h plus 125 words.
  EXPECT_EQ(Heads(), (std::vector<std::string>{"32 00 10 00 +250", "32 7D 10 00 +250"}));
  EXPECT_EQ(writer.Result(), 0);
  EXPECT_EQ(line_.drive.Memory().Flash(kAddress, 500), data);

  TFlashBlockReader reader;
  // One word more than was written: flash that nothing wrote reads as FF.
  reader.Put(connection_, kAddress, 502);
  ASSERT_TRUE(Run(reader));
  EXPECT_EQ(reader.ReadString(502), data + "\xFF\xFF");
}

TEST_F(BlockTransferTest, ExecuteSendsTheLastPartialRecordAndWritesRam) {
  TBlockWriter writer;
  writer.Put(connection_, kAddress, false);
  writer.PutString(Pattern(254));
  ASSERT_TRUE(Run(writer));
  // 254 bytes fill one record of 250 and leave 4, which still go out as a record of their own.
  // Code 31 writes RAM, where the flash write above used 32.
  EXPECT_EQ(Heads(), (std::vector<std::string>{"31 00 10 00 +250", "31 7D 10 00 +4"}));

  // A writer that has finished can be bound again; PutEnc changes the code to 37 and leaves the
  // form of the request as it is.
  writer.PutEnc(connection_, kAddress);
  writer.PutString("ABCD");
  ASSERT_TRUE(Run(writer));
  EXPECT_EQ(Heads().back(), "37 00 10 00 +4");
}

TEST_F(BlockTransferTest, ASilentSecondRecordGivesItsResultThoughTheFirstSucceeded) {
  test::ManualTimerClock clock;  // the second record times out only when the test moves it on
  line_.drive.SetSilentAt(2);
  TBlockReader reader;
  reader.Put(connection_, kAddress, 600);
  bool done = false;
  // Run is not used here, because the clock has to move on while the scheduler is pumped.
  reader.OnDone = [&done](TBlockReader&) { done = true; };
  reader.Execute();
  ASSERT_TRUE(line_.drive.WaitForRequests(2));  // the first record has its answer
  ASSERT_TRUE(test::PumpUntil(scheduler_.Scheduler(), [&] {
    // Each check moves the clock by a whole reply timeout, so the pending request expires as soon
    // as its timer is looked at.
    clock.Advance(line_.server.Timeouts().reply_ms);
    return done;
  }));
  EXPECT_EQ(reader.Result(), vrTimeout);
}

TEST_F(BlockTransferTest, SizesOfPartWordsAndMisuseAreRefusedWithTheClassName) {
  TBlockReader reader;
  TFlashBlockReader flash_reader;
  TBlockWriter writer;
  // The cases run in this order on shared objects: a refused Put leaves the reader uninitialized
  // for the Execute case, and the connection taken offline stays so for the last two.
  const struct {
    std::function<void()> action;
    std::string message;
  } cases[] = {
      {[&] { reader.Put(connection_, kAddress, 601); }, "TBlockReader.Put: data word size error"},
      {[&] { flash_reader.Put(connection_, kAddress, 3); },
       "TFlashBlockReader.Put: data word size error"},
      {[&] { reader.Execute(); }, "TBlockReader.Execute: not initialized"},
      {[&] { writer.PutData("AB", 2); }, "TBlockWriter.PutData: not initialized"},
      {[&] { writer.Execute(); }, "TBlockWriter.Execute: not initialized"},
      {[&] {
         // Three bytes are one and a half words; the refusal names PutSendBuffer, the step that
         // finds the odd size.
         writer.Put(connection_, kAddress, false);
         writer.PutString("ABC");
         writer.Execute();
       },
       "TBlockWriter.PutSendBuffer: data word size error"},
      {[&] {
         connection_.online = false;
         reader.Put(connection_, kAddress, 2);
       },
       "TBlockReader.Put: device is not online"},
      {[&] { writer.PutEnc(connection_, kAddress); }, "TBlockWriter.PutEnc: device is not online"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::MessageOf(c.action), c.message);
  // Every refusal comes before anything is sent.
  EXPECT_TRUE(line_.drive.Requests().empty());
}

TEST_F(BlockTransferTest, EveryOperationButTheReadsRefusesWhileARequestIsInFlight) {
  // Without an answer the request stays in flight, so the reader is still busy at each of the
  // calls below.
  line_.drive.SetSilent(true);
  TBlockReader reader;
  reader.Put(connection_, kAddress, 2);
  reader.Execute();
  EXPECT_TRUE(reader.IsBusy());
  for (const auto& [action, message] :
       std::vector<std::pair<std::function<void()>, std::string>>{
           {[&] { reader.Put(connection_, kAddress, 2); }, "TBlockReader.Put: actor is busy"},
           {[&] { reader.Execute(); }, "TBlockReader.Execute: actor is busy"},
           {[&] { reader.Reset(); }, "TBlockReader.Reset: actor is busy"},
           {[&] { reader.Clear(); }, "TBlockReader.Clear: actor is busy"},
       }) {
    EXPECT_EQ(test::MessageOf(action), message);
  }
}

}  // namespace
}  // namespace tav
