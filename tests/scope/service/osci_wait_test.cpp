// Every wait of a measurement ends: a drive that falls silent, answers what the measurement does
// not expect or never ends its recording leaves the setup idle with "Ready" and the reason in a
// message, and the next measurement works.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "tests/scope/scope_fixture.h"
#include "tests/support/hex_text.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

using Codes = std::vector<int32_t>;
using Strings = std::vector<std::string>;

constexpr uint8_t kBlockRead = 0x30;

// A started drive of the oscilloscope tests whose setup records the ramp in 100 samples.
class OsciWaitTest : public test::ScopeFixture {
 protected:
  OsciWaitTest() : device_(OpenScope()), service_(Scope(device_)) {
    EXPECT_TRUE(DriveStarted());
    UseVariable(service_, client_.Settings->GetChannel(0), "9000", "9001");
    ScopeTrace();
  }

  // Starts the setup and steps until the measurement ended, the drive's time moving on by the
  // increments while it records; the codes of OnState.
  Codes MeasureUntilEnd(uint64_t increments, const std::function<bool()>& silent_sent = nullptr) {
    Codes codes;
    client_.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
    client_.Start();
    EXPECT_TRUE(RunScope([&] { return !codes.empty() && codes.back() != oscStarted; },
                         increments, silent_sent));
    client_.OnState = nullptr;
    return codes;
  }
  // The setup is idle, ready and without its turn.
  void ExpectReady() {
    EXPECT_EQ(client_.StatusText, "Ready");
    EXPECT_EQ(client_.State, ocsIdle);
    EXPECT_FALSE(client_.RequestPending);
    EXPECT_EQ(service_.CurrentClient(), nullptr);
    EXPECT_EQ(service_.State(), osIdle);
  }

  TDevice& device_;
  TOsciService& service_;
  TOsciClient& client_ = NewSetup(service_, "Wait", 100, 1);
};

// A request of the measurement that the drive leaves unanswered.
struct TSilenceCase {
  const char* name;
  uint8_t code;  // of the oscilloscope's commands, or the block read
  uint8_t sub_code;
  const char* request;  // as the trace shows it
  const char* box;
};

std::ostream& operator<<(std::ostream& out, const TSilenceCase& c) { return out << c.name; }

class OsciSilenceTest : public OsciWaitTest, public testing::WithParamInterface<TSilenceCase> {};

TEST_P(OsciSilenceTest, TheMeasurementEndsWithTheTimeOutAndTheNextOneWorks) {
  const TSilenceCase& c = GetParam();
  if (c.code == kBlockRead) {
    // The drive's memory answers every block read but the first.
    auto unanswered = std::make_shared<std::atomic<int>>(1);
    line_.drive.SetCommand(kBlockRead, [this, unanswered](const std::string& request) {
      return unanswered->fetch_sub(1) > 0 ? std::nullopt : line_.drive.Memory().Answer(request);
    });
  } else {
    DriveScope().Fail(c.code, c.sub_code, sim::DriveScope::kNoAnswer);
  }
  const Codes codes = MeasureUntilEnd(8, [&] {
    const std::vector<std::string> requests = line_.drive.Requests();
    return test::Hex(requests.back()).starts_with(c.request);
  });
  EXPECT_EQ(codes, (Codes{oscStarted, oscNoData}));
  // Which operation of which drive failed, and the drive's error text.
  EXPECT_EQ(boxes_, Strings{std::string("The oscilloscope of BOX1 on COM1 ") + c.box});
  ExpectReady();
  EXPECT_FALSE(client_.HasData);

  boxes_.clear();
  EXPECT_EQ(MeasureUntilEnd(8), (Codes{oscStarted, oscDataReady}));
  EXPECT_EQ(boxes_, Strings{});
  EXPECT_EQ(client_.GetChanData(0).GetNumberOfValues(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OsciSilenceTest,
    testing::Values(
        TSilenceCase{"Prepare", sim::DriveScope::kControl, 0x01, "86 01",
                     "could not prepare a recording: Time out: No response from controller"},
        TSilenceCase{"Description", sim::DriveScope::kRead, 0x21, "84 21",
                     "could not read its description: Time out: No response from controller"},
        TSilenceCase{"Timing", sim::DriveScope::kWrite, 0x02, "85 02",
                     "could not write the settings of its recording: Time out: No response from "
                     "controller"},
        TSilenceCase{"Start", sim::DriveScope::kControl, 0x00, "86 00",
                     "could not start its recording: Time out: No response from controller"},
        TSilenceCase{"Poll", sim::DriveScope::kRead, 0x20, "84 20",
                     "could not read the state of its recording: Time out: No response from "
                     "controller"},
        TSilenceCase{"BufferAddress", sim::DriveScope::kRead, 0x60, "84 60",
                     "could not read its recording: Time out: No response from controller"},
        TSilenceCase{"ValidCount", sim::DriveScope::kRead, 0x25, "84 25",
                     "could not read its recording: Time out: No response from controller"},
        TSilenceCase{"Samples", kBlockRead, 0, "30",
                     "could not read its recording: Time out: No response from controller"}),
    [](const testing::TestParamInfo<TSilenceCase>& param) {
      return std::string(param.param.name);
    });

// The drive takes the start but reports itself idle.
TEST_F(OsciWaitTest, ADriveThatStopsBeforeRecordingEndsTheMeasurement) {
  DriveScope().SetReadAnswer(0x20, std::string("\x00\x00", 2));
  EXPECT_EQ(MeasureUntilEnd(0), (Codes{oscStarted, oscNoData}));
  EXPECT_EQ(boxes_, Strings{"The oscilloscope of the drive stopped without a recording."});
  ExpectReady();

  DriveScope().ClearReadAnswers();
  boxes_.clear();
  EXPECT_EQ(MeasureUntilEnd(8), (Codes{oscStarted, oscDataReady}));
}

// A drive without messages whose recording begins and ends between two reads of its status.
TEST_F(OsciWaitTest, ARecordingThatEndedBetweenTwoStatusReadsIsRead) {
  DriveScope().OnEvent = nullptr;
  DriveScope().SetAdvancePerStatusRead(1000);
  EXPECT_EQ(MeasureUntilEnd(0), (Codes{oscStarted, oscDataReady}));
  EXPECT_EQ(boxes_, Strings{});
  const std::vector<uint32_t> recorded = DriveScope().Recording(0);
  ASSERT_EQ(recorded.size(), 100u);
  for (int32_t i = 0; i < 100; ++i) {
    EXPECT_EQ(client_.GetChanData(0).GetData(i), recorded[static_cast<size_t>(i)]) << i;
  }
}

TEST(OsciServiceTimesTest, ARecordingMayTakeFiveSecondsBeyondItsSamples) {
  EXPECT_EQ(TOsciServiceTimes().RecordingGrace, 5000);
}

TEST(OsciServiceTimesTest, TheStateOfARecordingIsReadAtMostEveryTwentyMilliseconds) {
  EXPECT_EQ(TOsciServiceTimes().PollPause, 20);
}

// A drive that answers at once is asked for the state of its recording once per pause, not as
// often as the line allows; the drive's message of the end goes on without waiting for it.
TEST_F(OsciWaitTest, TheStateOfARecordingIsReadOncePerPause) {
  const auto status_reads = [this] {
    const std::vector<std::string> requests = line_.drive.Requests();
    return std::count(requests.begin(), requests.end(), std::string("\x84\x20", 2));
  };
  // Steps the program, its clock standing still, until it has long had nothing to do.
  const auto settle = [this] {
    int idle_steps = 0;
    return test::PumpUntil(main_.Scheduler(), [&] {
      const bool idle = main_.Scheduler().ReadyCount() == 0 &&
                        line_.server.RepliesAwaited() == 0 && clock_.CaughtUp();
      idle_steps = idle ? idle_steps + 1 : 0;
      return idle_steps >= 50;
    });
  };
  service_.Times().PollPause = 1000;
  Codes codes;
  client_.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client_.Start();
  ASSERT_TRUE(settle());
  ASSERT_NE(DriveScope().StatusWord() & 0x02, 0);  // started, and told so
  EXPECT_EQ(status_reads(), 0);
  clock_.Advance(999);
  ASSERT_TRUE(settle());
  EXPECT_EQ(status_reads(), 0);
  clock_.Advance(1);
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return status_reads() == 1; }));
  ASSERT_TRUE(settle());
  EXPECT_EQ(status_reads(), 1);
  clock_.Advance(1000);
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return status_reads() == 2; }));

  // The clock stands still from here on: the end does not wait for a pause.
  DriveScope().Advance(100);
  ASSERT_TRUE(test::PumpUntil(main_.Scheduler(), [&] { return codes.size() == 2; }));
  EXPECT_EQ(codes, (Codes{oscStarted, oscDataReady}));
  EXPECT_EQ(client_.GetChanData(0).GetNumberOfValues(), 100);
}

// A drive that says it records but whose time stands still: without a trigger condition the
// recording must end within its samples' time and the grace, and is then stopped.
TEST_F(OsciWaitTest, ADriveThatNeverBeginsToRecordIsStoppedAfterTheGrace) {
  service_.Times().RecordingGrace = 5000;
  EXPECT_EQ(MeasureUntilEnd(0), (Codes{oscStarted, oscNoData}));
  EXPECT_EQ(boxes_, Strings{"The oscilloscope of the drive did not begin to record."});
  const Strings trace = ScopeTrace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "86 03"), 1);
  ExpectReady();
  EXPECT_EQ(DriveScope().StatusWord() & 0x02, 0);

  boxes_.clear();
  EXPECT_EQ(MeasureUntilEnd(8), (Codes{oscStarted, oscDataReady}));
  EXPECT_EQ(boxes_, Strings{});
}

// A loaded machine: seconds pass between two steps of the program. The drive's recording takes
// its samples' time on the same clock, so it ends long before the grace.
TEST_F(OsciWaitTest, ARecordingIsReadHoweverFarTheClockMovesBetweenSteps) {
  service_.Times().RecordingGrace = 5000;
  Codes codes;
  client_.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client_.Start();
  ASSERT_TRUE(RunScope([&] {
    if (DriveScope().StatusWord() & 0x02) clock_.Advance(1000);
    return codes.size() == 2;
  }));
  EXPECT_EQ(codes, (Codes{oscStarted, oscDataReady}));
  EXPECT_EQ(boxes_, Strings{});
  EXPECT_EQ(client_.GetChanData(0).GetNumberOfValues(), 100);
}

// The drive samples once, then its time stands still: the stop ends the recording with what the
// drive holds.
TEST_F(OsciWaitTest, ARecordingThatNeverEndsIsStoppedAfterTheGrace) {
  service_.Times().RecordingGrace = 5000;
  std::vector<int32_t> codes;
  client_.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client_.Start();
  ASSERT_TRUE(RunScope([&] { return (DriveScope().StatusWord() & 0x02) != 0; }, 0));
  DriveScope().Advance(2);
  ASSERT_TRUE(RunScope([&] { return codes.size() == 2; }, 0));
  EXPECT_EQ(codes, (Codes{oscStarted, oscDataReady}));
  EXPECT_EQ(boxes_, Strings{"The oscilloscope of the drive did not end its recording in time."});
  EXPECT_LT(client_.GetChanData(0).GetNumberOfValues(), 100);
  ExpectReady();
}

// Waiting for a trigger has no end but the user's.
TEST_F(OsciWaitTest, ATriggerIsAwaitedBeyondTheGraceUntilTheAbort) {
  service_.Times().RecordingGrace = 5000;
  TTriggerSettings& trigger = client_.Settings->GetTrigger(0);
  UseVariable(service_, trigger, "9000", "9003");
  trigger.TrigEvent = 0x08;  // the square never rises above its level
  trigger.Level = 200000;
  client_.Settings->TrigCond = tcTrigA;
  std::vector<int32_t> codes;
  client_.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client_.Start();
  // The grace counts from the wait for the trigger, so the clock moves on only from there.
  ASSERT_TRUE(RunScope([&] { return client_.StatusText == "Waiting for trigger"; }, 0));
  const int64_t after_grace = 60000;
  int64_t waited = 0;
  ASSERT_TRUE(RunScope([&] {
    if (line_.server.RepliesAwaited() == 0 && waited < after_grace) {
      clock_.Advance(1000);
      waited += 1000;
    }
    return waited >= after_grace;
  }));
  EXPECT_EQ(codes, Codes{oscStarted});
  EXPECT_EQ(client_.StatusText, "Waiting for trigger");
  EXPECT_EQ(boxes_, Strings{});
  client_.Abort();
  ASSERT_TRUE(RunScope([&] { return codes.size() == 2; }, 0));
  EXPECT_EQ(codes, (Codes{oscStarted, oscNoData}));
  ExpectReady();
}

}  // namespace
}  // namespace tav
