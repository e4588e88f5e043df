/*
 * Runs TZebService against a simulated drive and compares the requests it sends, as hex text, with
 * what both sides hold afterwards. Most tests call Started, which leaves a polled service and an
 * empty trace, then make requests and collect them with SentAfter. In the trace 8C is followed by
 * the request's own byte: 01 reads the header, 02 an entry, 03 the status, 04 the control word and
 * 06 the motor data, while 11, 12, 14 and 15 write. Faults are planted in the drive with Fail,
 * SetAnswer and SetSilent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "comm/server/vesk_result.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "script/composites/sl_record.h"
#include "tests/edition/zeb_table_fixture.h"
#include "tests/support/hex_text.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

class ZebServiceTest : public test::ZebTableFixture {
 protected:
  // The started service, its start read taken from the trace.
  TZebService& Started() {
    TDevice& device = OpenZeb();
    EXPECT_TRUE(DriveStarted());
    TZebService& service = Zeb(device);
    EXPECT_EQ(service.GetServiceStatus(), ssStarted);
    // One status answer is awaited, so that fields such as ControllerState and ActualCmd are
    // filled when a test compares them.
    EXPECT_TRUE(StatusPolls(1));
    ZebTrace();
    return service;
  }
};

TEST_F(ZebServiceTest, TheStartReadsHeaderEntriesMotorDataAndControlWordThenPolls) {
  // The first argument is the type number, not the row: 1, 4 and 3 come back below as AbsMove,
  // AnTrigPos and a command with a press force.
  std::vector<std::string> entries = {
      sim::DriveZebTable::EntryImage(1, "Go Out", 500000, 20, 100),
      sim::DriveZebTable::EntryImage(4, "Trigger", 77, 30, 60),
      sim::DriveZebTable::EntryImage(3, "Press", -200000, 1500)};
  sim::DriveZebTable::Header header;
  header.name = "Axis X";
  header.voltage = 4800;
  header.orientation = -90;
  // The table is put into the drive before it is opened, because the service reads it during its
  // start.
  ZebDrive().SetTable(header, entries);
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  ASSERT_TRUE(StatusPolls(2));
  // Entry numbers count from one and go out as 16 bits, low byte first: "8C 02 03 00" reads the
  // third entry, which becomes GetCommand(2). The number of entry reads comes from the header, so
  // the header must be first.
  EXPECT_EQ(ZebTrace(), (Strings{"8C 01", "8C 02 01 00", "8C 02 02 00", "8C 02 03 00", "8C 06",
                                 "8C 04", "8C 03"}));
  EXPECT_EQ(service.GetServiceStatus(), ssStarted);
  const TZebTable& table = service.Table();
  EXPECT_EQ(table.TableName, "Axis X");
  EXPECT_EQ(table.Voltage, 4800);
  EXPECT_EQ(table.Orientation, -90);
  ASSERT_EQ(table.GetCommandCount(), 3);
  EXPECT_EQ(table.GetCommand(0).GetTypeName(), "AbsMove");
  EXPECT_EQ(table.GetCommand(0).GetInteger("Value"), 500000);
  EXPECT_EQ(table.GetCommand(0).GetInteger("ExtraPayload"), 20);
  EXPECT_EQ(table.GetCommand(1).GetTypeName(), "AnTrigPos");
  EXPECT_EQ(table.GetCommand(1).GetString("Caption"), "Trigger");
  EXPECT_EQ(table.GetCommand(1).GetInteger("SpeedPercent"), 60);
  EXPECT_EQ(table.GetCommand(2).GetInteger("MaxPressForce"), 1500);
  // The largest of the positions 500000, 77 and -200000.
  EXPECT_EQ(service.GetMaxTableValue(), 500000);
  // These and the following values are not set by this test; they are what the simulated drive
  // answers by default.
  EXPECT_EQ(service.ForceConst, 1500);
  EXPECT_EQ(service.MaxCurrent, 3000);
  EXPECT_EQ(service.ControlWord, 0x0C);
  EXPECT_TRUE(service.EditAllowed());
  EXPECT_EQ(service.ControllerState, 8);
  EXPECT_EQ(service.ActualCmd, 2);
}

TEST_F(ZebServiceTest, ATableWithoutCommandsReadsNoEntry) {
  ZebDrive().SetTable({}, {});
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  ASSERT_TRUE(StatusPolls(1));
  // With no entry to read, the motor data follows the header directly.
  EXPECT_EQ(ZebTrace(), (Strings{"8C 01", "8C 06", "8C 04", "8C 03"}));
  EXPECT_EQ(Zeb(device).Table().GetCommandCount(), 0);
}

TEST_F(ZebServiceTest, AJogAndAnEntryGoOutAsTheDriveExpectsThem) {
  TZebService& service = Started();
  service.Jog(-1000);
  service.WriteEntry(*Command("AbsMove", "Abc"), 5);
  const Strings sent = SentAfter(service);
  ASSERT_EQ(sent.size(), 2u);
  // Numbers go out low byte first: -1000 is FFFFFC18h and so 18 FC FF FF. Jog itself adds the
  // three values behind it, 25000 (A8 61 00 00) and twice 50000 (50 C3 00 00).
  EXPECT_EQ(sent[0], "8C 22 18 FC FF FF A8 61 00 00 50 C3 00 00 50 C3 00 00");
  // 12h, number 5, type 1, "Abc" and 13 zeros, position, payload, speed 100, zeros to 43 bytes.
  EXPECT_EQ(sent[1], "8C " + test::Hex(std::string("\x12\x05\x00\x01\x00" "Abc", 8) +
                                       std::string(13, '\0') + std::string(8, '\0') +
                                       std::string("\x64\x00", 2) + std::string(12, '\0')));
  EXPECT_EQ(ZebDrive().Jogs(), (std::vector<int32_t>{-1000}));
  // The drive stores the entry without the request byte and the number, so it begins with the
  // type. The literal is split before "Abc" because A, b and c are hex digits that the escape
  // would take in; the length is given because of the zero byte inside.
  EXPECT_EQ(ZebDrive().Entry(5).substr(0, 5), std::string("\x01\x00" "Abc", 5));
}

TEST_F(ZebServiceTest, RequestsWaitingForAPollGoInTheirOrderAndEveryEntryNumberOnce) {
  TZebService& service = Started();
  service.Hold = true;  // no poll meanwhile: everything below waits
  // A request already on its way is let finish first, so that the calls below all wait together.
  ASSERT_TRUE(PumpUntil([&] { return service.RequestState() == zsIdle; }));
  service.WriteHeader();
  service.WriteEntry(*Command("RelMove", "first"), 7);
  service.WriteEntry(*Command("NOP", "other"), 3);
  service.WriteEntry(*Command("RelMove", "second"), 7);
  service.StartCommand(2);
  service.Hold = false;
  const Strings sent = SentAfter(service);
  // Five calls make four requests, in the service's order and not the callers': the start of
  // command 2 first, though asked last, then the entries by number, 3 before 7, and the header at
  // the end. Entry 7 goes out once, with the later content.
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[0], "8C 20 02 00");
  EXPECT_EQ(sent[1].substr(0, 12), "8C 12 03 00 ");
  EXPECT_EQ(sent[2].substr(0, 12), "8C 12 07 00 ");
  EXPECT_EQ(sent[3].substr(0, 6), "8C 11 ");
  EXPECT_EQ(ZebDrive().Entry(7).substr(2, 6), "second");
  EXPECT_EQ(ZebDrive().Entry(3).substr(0, 7), std::string("\x00\x00other", 7));
  // Sending the writes does not clear these marks: both are still set when all has gone out.
  EXPECT_TRUE(service.Table().Modified());
  EXPECT_TRUE(service.Table().Changed());
}

TEST_F(ZebServiceTest, TheSequenceAndTheControlWordGoOutAsSixteenBitValues) {
  TZebService& service = Started();
  std::vector<int32_t> slots(TZebService::kSequenceSlots, 0);
  slots[1] = 2;
  slots[2] = 200;
  slots[3] = 0x10008;  // the low 16 bits
  service.WriteSequence(slots);
  service.SetControlWord(0x0D);
  const Strings sent = SentAfter(service);
  ASSERT_EQ(sent.size(), 2u);
  // The control word goes out before the sequence, although it was set after it.
  EXPECT_EQ(sent[0], "8C 14 0D 00");
  // Thirty characters are ten bytes: 8C 15 and the first four slots. 200 goes out as C8 00, and
  // 10008h loses its upper half and becomes 08 00.
  EXPECT_EQ(sent[1].substr(0, 30), "8C 15 00 00 02 00 C8 00 08 00 ");
  EXPECT_EQ(ZebDrive().ControlWord(), 0x0D);
  EXPECT_EQ(ZebDrive().Sequence()[3], 8);
}

TEST_F(ZebServiceTest, TheDriveTellsInPositionByMessageAndByStatus) {
  TZebService& service = Started();
  int heard = 0;
  service.OnInPosition = [&heard] { ++heard; };
  ZebDrive().SendMessage(0);
  ZebDrive().SendMessage(1);
  ASSERT_TRUE(PumpUntil([&] { return heard == 1; }));
  service.StartCommand(1);
  // The in-position status is set only once the drive has the command, so that it is the answer to
  // this move.
  ASSERT_TRUE(PumpUntil([&] { return !ZebDrive().StartedCommands().empty(); }));
  EXPECT_TRUE(service.CommandPending);
  sim::DriveZebTable::Status status;
  status.status_flags = 0x01;
  // Positions are rounded to whole hundreds and a half goes to the even one: 1250 becomes 1200,
  // 1350 becomes 1400 and -1250 becomes -1200.
  status.actual_pos = 1250;
  status.demand_pos = 1350;
  status.target_pos = -1250;
  status.actual_cmd = 0x7FFF;
  ZebDrive().SetStatus(status);
  ASSERT_TRUE(PumpUntil([&] { return !service.CommandPending; }));
  // The status reports the position through the same callback as the message did, hence a second
  // call at least.
  EXPECT_GE(heard, 2);
  EXPECT_EQ(service.ActualPos, 1200);
  EXPECT_EQ(service.DemandPos, 1400);
  EXPECT_EQ(service.TargetPos, -1200);
  EXPECT_EQ(service.ActualCmd, 0x7FFF);
}

TEST_F(ZebServiceTest, AShortStatusIsNotTaken) {
  TZebService& service = Started();
  ZebDrive().SetAnswer(0x03, std::string(27, '\x01'));
  ASSERT_TRUE(StatusPolls(2));
  // The answer of 27 bytes of 01 is dropped as a whole, so the values of the poll before it stay.
  EXPECT_EQ(service.ControllerState, 8);
  EXPECT_EQ(service.ActualCmd, 2);
  ZebDrive().ClearAnswers();
}

TEST_F(ZebServiceTest, WhileTheFirmwareIsStoppedNothingGoesOutAndNoMoveWaits) {
  TZebService& service = Started();
  SetWords(0x8000);  // online, firmware stopped
  // The service must have seen the stop before the calls below, or it would still take them as for
  // a running drive.
  ASSERT_TRUE(PumpUntil([&] { return !Status(service.Device()).FirmwareRunning(); }));
  ASSERT_TRUE(Polls(service.Device(), 1));  // a table request on its way has its answer
  ZebTrace();
  service.Jog(500);
  service.StartCommand(1);
  service.WriteHeader();
  ASSERT_TRUE(Polls(service.Device(), 3));
  EXPECT_EQ(ZebTrace(), Strings{});
  // The firmware runs again. Only the header write has waited; the jog and the start were dropped,
  // because a move asked for while the drive stood still must not begin by surprise later.
  SetWords(0xC000);
  const Strings sent = SentAfter(service);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 6), "8C 11 ");
  EXPECT_TRUE(ZebDrive().Jogs().empty());
  EXPECT_TRUE(ZebDrive().StartedCommands().empty());
}

TEST_F(ZebServiceTest, ABusyDriveIsAskedAtMostTenTimesMore) {
  TZebService& service = Started();
  // A hundred busy answers are far more than the service asks for, so it is its own limit that
  // ends the retries.
  ZebDrive().Fail(0x06, 0xEC, 100);
  service.RequestMotorData();
  SentAfter(service);
  int reads = 0;
  // The line's list holds every request since the drive was opened, not only those after Started,
  // and so includes the start's read.
  for (const std::string& request : line_.drive.Requests()) reads += test::Hex(request) == "8C 06";
  EXPECT_EQ(reads, 1 + 1 + TZebService::kMaxRetries);  // the start's read, then 11
  ZebDrive().Fail(0x06, 0xEC, 0);
}

// Which change did not reach which drive, and the drive's error: in a box of the program until a
// window takes the service's reports.
TEST_F(ZebServiceTest, ARefusedWriteIsShownWithTheDriveError) {
  TZebService& service = Started();
  ZebDrive().Fail(0x12, 0x02);
  service.WriteEntry(*Command("AbsMove", "x"), 1);
  SentAfter(service);
  ASSERT_TRUE(PumpUntil([&] { return !boxes_.empty(); }));
  // The number in the text counts from one, like the entry number handed to WriteEntry.
  EXPECT_EQ(boxes_.back(),
            "Command 1 of the position table could not be written to My Zeb on COM1: " +
                GetDeviceErrorText(0x02));

  std::vector<std::string> told;
  // From here on the text goes to the window's callback instead of a box, so the number of boxes
  // stays at one.
  service.Report = [&told](const std::string& text) { told.push_back(text); };
  ZebDrive().Fail(0x15, 0x02);
  service.WriteSequence(std::vector<int32_t>(TZebService::kSequenceSlots, 0));
  SentAfter(service);
  EXPECT_EQ(told, std::vector<std::string>{"The sequence could not be written to My Zeb on COM1: " +
                                           GetDeviceErrorText(0x02)});
  EXPECT_EQ(boxes_.size(), 1u);
}

// A window that holds the table waits for it to be read again: a reading again that the drive
// refuses, or that the lost drive cannot take, tells the window why instead of leaving it waiting.
TEST_F(ZebServiceTest, AReadingAgainThatCannotComeTellsTheWindowWhy) {
  const struct {
    const char* name;
    bool lost;  // else the drive refuses the motor data
    std::string reason;
  } cases[] = {{"refused", false, GetDeviceErrorText(0x02)},
               {"lost", true, "the connection to the drive is lost"}};
  TZebService& service = Started();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared for each case, or the flag from the first would end the wait of the second at once.
    service.UpdateFlags = 0;
    if (c.lost) {
      line_.drive.SetSilent(true);
      // A silent drive counts as lost only after time has passed, so this wait lets the clock move
      // on.
      ASSERT_TRUE(PumpUntil([&] { return service.DriveLost(); }, true));
    } else {
      ZebDrive().Fail(0x06, 0x02);
    }
    service.Hold = true;
    service.RequestMotorData();
    // The clock moves on while a request is on its way only where the drive answers none.
    ASSERT_TRUE(PumpUntil([&] { return (service.UpdateFlags & zuReloadFailed) != 0; }, c.lost));
    EXPECT_EQ(service.ReloadFailure(), c.reason);
    service.Hold = false;
    ZebDrive().Fail(0x06, 0x02, 0);
    line_.drive.SetSilent(false);
    // The next case and the fixture's end need a connected drive again.
    ASSERT_TRUE(PumpUntil([&] { return !service.DriveLost(); }, true));
  }
}

// A drive that comes back may have restarted: its table is read again, as the start read it;
// the row whose write the loss cut keeps the user's command, marked among the undelivered, and is
// written to the drive (true) or gives way to the drive's (false) as the window's user chooses.
class ZebServiceReturnTest : public ZebServiceTest, public testing::WithParamInterface<bool> {};

TEST_P(ZebServiceReturnTest, TheTableIsReadAgainKeepingTheRowNeverDelivered) {
  TZebService& service = Started();
  EXPECT_TRUE(service.TableRead());
  // A copy is edited and then put into the table, as the user's change to the row would be.
  TRef<TSLRecord> edit = service.Table().GetCommand(0).Copy();
  edit->SetInteger("Value", 300000);
  service.Table().SetCommand(0, edit);
  // The write of entry 1 gets no answer, so it is still open when the line falls silent and the
  // row ends up among the undelivered.
  ZebDrive().Fail(0x12, sim::DriveZebTable::kNoAnswer);
  service.WriteEntry(*edit, 1);
  line_.drive.SetSilent(true);
  ASSERT_TRUE(PumpUntil([&] {
    return service.Device().DeviceType() == dtConnectionLost && !service.Undelivered().empty();
  }, true));
  ASSERT_EQ(service.Undelivered(), std::set<int32_t>{1});
  // The drive restarts with another table.
  ZebDrive().SetTable({.name = "Restarted"},
                      {sim::DriveZebTable::EntryImage(1, "Go Out", 500000, 0, 100),
                       sim::DriveZebTable::EntryImage(2, "Step", 5)});
  ZebDrive().ClearFaults();  // a silent drive kept it
  ZebTrace();
  line_.drive.SetSilent(false);
  ASSERT_TRUE(PumpUntil([&] { return !service.DriveLost(); }, true));
  // Being back is not enough: until the second read is complete the table still counts as unread.
  EXPECT_FALSE(service.TableRead());
  ASSERT_TRUE(PumpUntil([&] { return service.TableRead() && service.RequestState() == zsIdle; }));
  Strings trace = ZebTrace();
  // How many polls come between the reads is a matter of timing, so they are left out of the
  // comparison.
  std::erase(trace, "8C 03");
  // Other requests may stand before the header's read. If there is no such read, the range is
  // empty and the comparison fails.
  const auto read = std::find(trace.begin(), trace.end(), "8C 01");
  EXPECT_EQ(Strings(read, trace.end()),
            (Strings{"8C 01", "8C 02 01 00", "8C 02 02 00", "8C 06", "8C 04"}));
  EXPECT_EQ(service.Table().TableName, "Restarted");
  ASSERT_EQ(service.Table().GetCommandCount(), 2);
  // The drive now holds 500000 in this row, but the undelivered 300000 stays; the second row, with
  // nothing open, is taken from the drive.
  EXPECT_EQ(service.Table().GetCommand(0).GetInteger("Value"), 300000);
  EXPECT_EQ(service.Table().GetCommand(1).GetString("Caption"), "Step");
  EXPECT_EQ(service.Undelivered(), std::set<int32_t>{1});
  if (GetParam()) {
    service.WriteUndelivered();
    SentAfter(service);
    // The whole entry is compared, so the user's value must arrive with caption, payload and speed
    // unharmed.
    EXPECT_EQ(ZebDrive().Entry(1), sim::DriveZebTable::EntryImage(1, "Go Out", 300000, 0, 100));
  } else {
    service.DiscardUndelivered();
    // The row shows what the drive holds: its default, or the write itself where a resend of it
    // reached the drive once it was back (before its table was read again).
    EXPECT_EQ(service.Table().GetCommand(0).GetInteger("Value"),
              DecodeZebTableEntry(ZebDrive().Entry(1))->GetInteger("Value"));
  }
  EXPECT_TRUE(service.Undelivered().empty());
}

INSTANTIATE_TEST_SUITE_P(Answers, ZebServiceReturnTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                           return param.param ? "Written" : "GivesWay";
                         });

TEST_F(ZebServiceTest, ARefusedStatusPollPausesAsAGoodOneDoes) {
  TZebService& service = Started();
  ZebDrive().Fail(0x03, 0x02, 1000);
  const auto refusals = [this] {
    int count = 0;
    for (const std::string& line : debug_.Lines()) count += line.ends_with("VeskError: $02");
    return count;
  };
  // The count is taken relative to this one, so the wait ends with a refusal that is new.
  const int before = refusals();
  ASSERT_TRUE(PumpUntil([&] { return refusals() > before; }));
  // Polled again at once, a refusing drive would be asked as fast as the line goes.
  RunReady();
  // Idle after all ready work has run means that the next poll waits for its time and is not
  // already on the line.
  EXPECT_EQ(service.RequestState(), zsIdle);
  ZebDrive().Fail(0x03, 0x02, 0);
}

// How the start ends by the header's answer.
struct THeaderCase {
  const char* name;
  // The raw bytes that the drive gives as its header; commands and requests below are what the
  // start must make of them.
  std::string answer;
  int32_t commands;
  Strings requests;
};

class ZebHeaderTest : public test::ZebTableFixture, public testing::WithParamInterface<THeaderCase> {};

TEST_P(ZebHeaderTest, AnUnusableHeaderEndsTheStartWithAnEmptyTable) {
  const THeaderCase& c = GetParam();
  // Planted before the drive is opened, because the header is read only once during the start.
  ZebDrive().SetAnswer(0x01, c.answer);
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  // The service counts as started in each case, even where the header could not be used.
  EXPECT_EQ(Zeb(device).GetServiceStatus(), ssStarted);
  ASSERT_TRUE(StatusPolls(1));
  EXPECT_EQ(ZebTrace(), c.requests);
  EXPECT_EQ(Zeb(device).Table().GetCommandCount(), c.commands);
}

// A header of 39 bytes or one that claims 257 commands ends the reading: no entry, motor data or
// control word is asked for, and the polls begin. The case with two commands is the counterpart
// that goes through the full order.
INSTANTIATE_TEST_SUITE_P(
    Table, ZebHeaderTest,
    testing::Values(
        THeaderCase{"Short", std::string(39, '\0'), 0, {"8C 01", "8C 03"}},
        THeaderCase{"TooManyCommands",
                    sim::DriveZebTable::HeaderImage({}, 257), 0, {"8C 01", "8C 03"}},
        THeaderCase{"TwoCommands", sim::DriveZebTable::HeaderImage({}, 2), 2,
                    {"8C 01", "8C 02 01 00", "8C 02 02 00", "8C 06", "8C 04", "8C 03"}}),
    [](const testing::TestParamInfo<THeaderCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tav
