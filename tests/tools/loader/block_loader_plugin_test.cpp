/*
 * Checks the plugins that write and read drive memory record by record, against a simulated drive
 * that logs the requests it gets. Records are put one at a time; the writer gathers adjoining ones
 * into a block and sends it when it is full, when the address jumps, at the last record or on
 * Close(). An expected write shows the command byte, the address with its low byte first and the
 * number of data bytes. The flash and RAM tests also compare the drive's memory with the source
 * bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "comm/server/vesk_result.h"
#include "runtime/exception.h"
#include "tests/tools/loader/plugin_fixture.h"
#include "tools/loader/memory_reader_plugin.h"
#include "tools/loader/memory_writer_plugin.h"

namespace tav {
namespace {

constexpr uint32_t kBase = 0x90000;
constexpr char kDrive[] = "Drive on COM1";

// count bytes that differ from their neighbours, from seed on.
std::string Bytes(size_t count, size_t seed = 0) {
  std::string bytes;
  // Steps of 7 make neighbours differ, and i / 256 shifts the pattern by one every 256 bytes, so
  // data misplaced by 256 is noticed. The seed continues the same sequence: Bytes(20, 20) equals
  // bytes 20 to 39 of Bytes(540).
  for (size_t i = seed; i < seed + count; ++i) bytes += static_cast<char>(i * 7 + i / 256);
  return bytes;
}

using BlockLoaderPluginTest = test::PluginFixture;

// The 26th record covers bytes 500 to 519 and so crosses the block limit of 512. The block goes
// out as 250 + 250 + 12, the 8 bytes beyond it follow in a write of their own at 090200h, and the
// plugin closes.
TEST_F(BlockLoaderPluginTest, ContiguousRecordsArePackedAndTheRecordThatFillsABlockClosesIt) {
  TMemoryWriterPlugin plugin(connection_, kDrive, true, false);
  std::vector<std::string> records;
  for (size_t i = 0; i < 27; ++i) records.push_back(Bytes(20, i * 20));
  for (size_t i = 0; i < 26; ++i) Put(plugin, kBase + 20 * static_cast<uint32_t>(i), records[i]);
  EXPECT_EQ(Writes(), (std::vector<std::string>{"32 00 00 09 +250", "32 FA 00 09 +250",
                                                "32 F4 01 09 +12", "32 00 02 09 +8"}));
  EXPECT_FALSE(plugin.IsOpen());

  Put(plugin, kBase + 520, records[26]);
  // The 27th record opens the plugin again but stays in hand, as its block is not full. Close()
  // sends it to offset 520, which is 0208h.
  EXPECT_EQ(Writes().size(), 4u);
  Close(plugin, false);
  EXPECT_EQ(Writes().back(), "32 08 02 09 +20");
  EXPECT_EQ(line_.drive.Memory().Flash(kBase, 540), Bytes(540));
  EXPECT_FALSE(plugin.HasError());
}

// The 1000 bytes split at the block limit into 512 and 488, sent as 250 + 250 + 12 and 250 + 238.
// Being marked as last, the record is sent without waiting for Close(), and the later Close() must
// not send anything again.
TEST_F(BlockLoaderPluginTest, ALastRecordOfTwoBlocksGoesInBothAndClosesThePlugin) {
  TMemoryWriterPlugin plugin(connection_, kDrive, false, false);
  std::string record = Bytes(1000);
  Put(plugin, 0x1000, record, true);
  EXPECT_EQ(Writes(), (std::vector<std::string>{"31 00 10 00 +250", "31 FA 10 00 +250",
                                                "31 F4 11 00 +12", "31 00 12 00 +250",
                                                "31 FA 12 00 +238"}));
  EXPECT_FALSE(plugin.IsOpen());
  Close(plugin, false);  // the client's Finish
  EXPECT_EQ(Writes().size(), 5u);
  EXPECT_EQ(line_.drive.Memory().Ram(0x1000, 1000), record);
}

TEST_F(BlockLoaderPluginTest, AbortDropsTheBlockInHandAndTheNextJobStartsEmpty) {
  TMemoryWriterPlugin plugin(connection_, kDrive, true, false);
  std::string aborted = Bytes(100);
  Put(plugin, kBase, aborted);
  Close(plugin, true);
  EXPECT_TRUE(Writes().empty());

  std::string record = Bytes(20, 500);
  // This address directly follows the dropped bytes. Had they survived the abort, the write would
  // start at 090000h with 120 bytes.
  Put(plugin, kBase + 100, record);
  Close(plugin, false);
  EXPECT_EQ(Writes(), std::vector<std::string>{"32 64 00 09 +20"});
}

TEST_F(BlockLoaderPluginTest, ARecordAtAnotherAddressFirstSendsTheBlockInHand) {
  TMemoryWriterPlugin plugin(connection_, kDrive, true, false);
  std::string first = Bytes(20);
  std::string second = Bytes(16, 20);
  Put(plugin, kBase, first);
  Put(plugin, 0x10100, second);
  Close(plugin, false);
  EXPECT_EQ(Writes(), (std::vector<std::string>{"32 00 00 09 +20", "32 00 01 01 +16"}));
}

TEST_F(BlockLoaderPluginTest, TheEncipheredWriterSendsTheBytesAsTheyAre) {
  TMemoryWriterPlugin plugin(connection_, kDrive, true, true);
  std::string record = Bytes(20);
  Put(plugin, kBase, record, true);
  ASSERT_EQ(line_.drive.Requests().size(), 1u);
  // The length 4 is given because the address contains zero bytes, at which a plain string literal
  // would end.
  EXPECT_EQ(line_.drive.Requests()[0], std::string("\x37\x00\x00\x09", 4) + record);
}

// The error names the memory, the drive and the block's address, and keeps the result's text.
TEST_F(BlockLoaderPluginTest, AFailedBlockClosesThePluginWithTheResultsText) {
  struct Case {
    const char* fault;
    uint8_t status;
    std::string text;
  };
  const std::string failed = "The flash of Drive on COM1 could not be written at 090000h: ";
  // In both cases the second request fails, the one for 0900FAh, yet the message gives the start
  // of the block, 090000h. The 600 bytes fill a block, so the failure already comes while the
  // record is being put.
  for (const Case& fault : {Case{"refused", 5, failed + "Vesk error: 5 (the drive refused it)"},
                            Case{"silent", 0, failed + GetDeviceErrorText(vrTimeout)}}) {
    SCOPED_TRACE(fault.fault);
    if (fault.status != 0) {
      line_.drive.SetRefusedAt(0x32, 2, fault.status);
    } else {
      // Shortens the wait for a reply that will not come.
      line_.server.Timeouts().reply_ms = 300;
      line_.drive.SetSilentAt(2);
    }
    TMemoryWriterPlugin plugin(connection_, kDrive, true, false);
    std::string record = Bytes(600);
    Put(plugin, kBase, record);
    EXPECT_TRUE(plugin.HasError());
    EXPECT_EQ(plugin.ErrorText(), fault.text);
    EXPECT_FALSE(plugin.IsOpen());
    // The drive is shared by both cases, so the fault is taken back at the end of each.
    line_.drive.SetSilentAt(0);
  }
}

TEST_F(BlockLoaderPluginTest, AFailedReadNamesTheMemoryTheDriveAndTheAddress) {
  line_.drive.SetRefusedAt(0x30, 1, 5);
  TMemoryReaderPlugin plugin(connection_, kDrive);
  std::string record(20, '\0');
  Put(plugin, 0x1014, record);
  EXPECT_EQ(plugin.ErrorText(),
            "The memory of Drive on COM1 could not be read at 001014h: Vesk error: 5 (the drive "
            "refused it)");
}

// The reader writes into the caller's buffer, which must have its full size beforehand. The bytes
// are there when Put() returns, with no Close() needed, and the second record carries on at byte
// 20 of the memory.
TEST_F(BlockLoaderPluginTest, TheReaderFillsEachRecordsBufferBeforeTheNextRecord) {
  line_.drive.Memory().SetRam(0x1000, Bytes(700));
  TMemoryReaderPlugin plugin(connection_, kDrive);
  std::string first(20, '\0');
  std::string second(600, '\0');
  Put(plugin, 0x1000, first);
  EXPECT_EQ(first, Bytes(20));
  Put(plugin, 0x1014, second);
  EXPECT_EQ(second, Bytes(600, 20));
  EXPECT_FALSE(plugin.HasError());
}

// PutData() needs an open plugin, Open() a closed one, and Close() one that is not busy. The last
// record keeps the plugin busy after PutData() returns, so the test waits for it before the buffer
// and the plugin go out of scope.
TEST_F(BlockLoaderPluginTest, OperationsOutOfStateRaise) {
  TMemoryWriterPlugin plugin(connection_, kDrive, true, false);
  std::string record = Bytes(4);
  EXPECT_THROW(plugin.PutData(kBase, record.data(), 4, false), Exception);
  Open(plugin);
  EXPECT_THROW(Open(plugin), Exception);
  plugin.PutData(kBase, record.data(), 4, true);
  EXPECT_TRUE(plugin.IsBusy());
  EXPECT_THROW(plugin.Close(false), Exception);
  WaitIdle(plugin);
}

}  // namespace
}  // namespace tav
