/*
 * Runs recordings of the oscilloscope service against the simulated drive and compares the
 * requests on the line, the values read back, the codes of OnState and the messages shown with
 * what is expected. A test binds channels and triggers of a setup, starts it, and lets Measure or
 * RunScope step the scheduler and the drive's time. ScopeTrace returns the requests since its last
 * call and so consumes them: a test keeps the result for several checks and calls again to see the
 * next phase alone. Messages gather in boxes_, which the failure tests compare as a whole list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "comm/server/protocol_values.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "scope/settings/var_type_code.h"
#include "tests/scope/scope_fixture.h"
#include "tests/sim/scope_waveforms.h"
#include "tests/support/hex_text.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// A started drive of the oscilloscope tests, version 21h, time base 0.5 ms, whose setup "Test"
// the tests set up; the trace of the start is taken.
class OsciMeasurementTest : public test::ScopeFixture {
 protected:
  OsciMeasurementTest() : device_(OpenScope()), service_(Scope(device_)) {
    // An EXPECT, since GoogleTest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(DriveStarted());
    // The result is dropped on purpose: the call moves the mark on, so that a test's first trace
    // begins with its own requests.
    ScopeTrace();
  }

  TOsciClient& Setup(int32_t samples, int32_t divider) {
    return NewSetup(service_, "Test", samples, divider);
  }
  void Use(TOsciClient& client, int32_t channel, const std::string& key) {
    UseVariable(service_, client.Settings->GetChannel(channel), "9000", key);
  }
  // Trigger A on the square with the event and level: the condition of the setup.
  void TriggerOnSquare(TOsciClient& client, int32_t event, double level) {
    TTriggerSettings& trigger = client.Settings->GetTrigger(0);
    UseVariable(service_, trigger, "9000", "9003");
    trigger.TrigEvent = event;
    trigger.Level = level;
    // NewSetup leaves the setup without a trigger condition, so binding the trigger is not enough
    // and the condition is set here too.
    client.Settings->TrigCond = tcTrigA;
  }
  // The variable "Bits", a BOOL16 at 2000h bit 3 of the drive's memory, in "User Defined".
  void AddBits() {
    TDirItem& user_defined = *Variables(device_).FindDir("User Defined");
    // The variable's key is made of the name, the address and the bit: 2000h is 8192, so
    // EveryTypeShowsItsWaveform finds it as "Bits_8192_3".
    user_defined.AddVarItem("Bits", "Bits", vkUserDefined, -1, "Bool16").SetAddressText("2000.3");
  }
  // The drive's writes and controls in the trace.
  static Strings Writes(const Strings& trace) {
    // Keeps the order of the trace and drops the reads (84) and block reads (30), whose number
    // does not matter to the tests that look at the settings sent.
    Strings writes;
    std::copy_if(trace.begin(), trace.end(), std::back_inserter(writes),
                 [](const std::string& r) { return r.starts_with("85") || r.starts_with("86"); });
    return writes;
  }
  static size_t Count(const Strings& trace, const std::string& request) {
    return static_cast<size_t>(std::count(trace.begin(), trace.end(), request));
  }

  // Declared before service_, because members are initialized in the order of their declaration
  // and Scope(device_) needs the reference.
  TDevice& device_;
  TOsciService& service_;
};

TEST_F(OsciMeasurementTest, AMeasurementOfOneChannelSendsTheseRequestsInOrder) {
  // With the divider 2, a sample is taken at every second increment of 0.5 ms. That gives the
  // XIncrement of 0.001 s and, as the ramp rises by one an increment, the step of 2 between
  // values.
  TOsciClient& client = Setup(100, 2);
  Use(client, 0, "9001");
  EXPECT_EQ(Measure(client), (std::vector<int32_t>{oscStarted, oscDataReady}));
  // Numbers go out with the low byte first: 100 samples are "64 00" and the divider 2 is "02 00".
  // The last request reads C8h = 200 bytes, 100 samples of 2 bytes.
  EXPECT_EQ(ScopeTrace(), (Strings{"86 01",          "84 21",         "85 02 02 00 00 00",
                                   "85 03 64 00",    "85 01 05",      "85 40 01 84",
                                   "85 42 00 34 12", "85 40 02 00",   "85 40 04 00",
                                   "85 40 08 00",    "86 00",         "84 20",
                                   "84 60 00",       "84 60 01",      "84 60 02",
                                   "84 60 03",       "84 23",         "84 24",
                                   "84 25",          "30 00 00 01 C8"}));
  const std::vector<uint32_t> recorded = DriveScope().Recording(0);
  ASSERT_EQ(recorded.size(), 100u);
  const TChanData& ramp = client.GetChanData(0);
  ASSERT_EQ(ramp.GetNumberOfValues(), 100);
  for (int32_t i = 0; i < 100; ++i) {
    ASSERT_EQ(ramp.GetData(i), recorded[static_cast<size_t>(i)]) << i;
    if (i > 0) {
      ASSERT_EQ(ramp.GetData(i) - ramp.GetData(i - 1), 2) << i;
    }
  }
  EXPECT_TRUE(client.HasData);
  EXPECT_EQ(client.StatusText, "Ready");
  EXPECT_EQ(client.State, ocsIdle);
  EXPECT_EQ(service_.CurrentClient(), nullptr);
  EXPECT_EQ(ramp.XIncrement, 0.001);
  EXPECT_EQ(ramp.Caption, "9000: 9001");
}

// Every type the oscilloscope records, each against its waveform in the drive. Each recording
// starts at a multiple of 256 increments, the first at 0.
TEST_F(OsciMeasurementTest, EveryTypeShowsItsWaveform) {
  // The variable has to exist before the third recording looks it up by its section and key.
  AddBits();
  const struct {
    const char* section;
    const char* key;
  } variables[3][4] = {
      {{"9000", "9001"}, {"9000", "9002"}, {"9000", "9003"}, {"9000", "9004"}},
      {{"9000", "9005"}, {"9000", "9006"}, {"9000", "9007"}, {"9000", "9008"}},
      {{"User Defined", "Bits_8192_3"}, {"9000", "9009"}, {"", ""}, {"", ""}},
  };
  std::vector<const TChanData*> channels;
  std::vector<std::vector<uint32_t>> recorded;
  for (const auto& recording : variables) {
    // Moves on to the next multiple of 256: at 300 the remainder is 44, so 212 increments lead to
    // 512. The outer remainder turns a step of 256 into 0 when the time is a multiple already.
    DriveScope().Advance((256 - DriveScope().Now() % 256) % 256);
    TOsciClient& client = NewSetup(service_, "Types", 100, 1);
    for (int32_t c = 0; c < 4; ++c) {
      // An empty key leaves the channel off, as NewSetup made it.
      if (*recording[c].key == '\0') continue;
      UseVariable(service_, client.Settings->GetChannel(c), recording[c].section, recording[c].key);
    }
    ASSERT_EQ(Measure(client).back(), oscDataReady);
    for (int32_t c = 0; c < 4; ++c) {
      // Channels that are off are added too, so that an index is recording * 4 + channel: the
      // BOOL16 is 2 * 4 + 0 = 8 and the variable 9009 is 9. The pointers are read after the last
      // recording, so the setups have to stay in the service until then.
      channels.push_back(&client.GetChanData(c));
      recorded.push_back(DriveScope().Recording(c));
    }
  }
  // The value of each raw value the drive recorded, and a value the waveform must show: the
  // first raw value whose bits of the mask are raw.
  const struct {
    const char* name;
    size_t channel;
    // The conversion is written out here as a second opinion on GetData. The saw's FFFEh is -2 as
    // SINT16, and -2 * 0.5 + 1 gives 0.0. FFFFFFFFh of the counter goes through a float, which
    // cannot hold 4294967295 and rounds it to 4294967296.
    double (*value)(uint32_t raw);
    // Limits the search to the bits that matter. For the BOOL16 it is the low four: 8 has bit 3
    // alone set and 7 has it clear with the three below it set, so a reader of a wrong bit would
    // fail.
    uint32_t mask;
    uint32_t raw;
    double shown;
  } cases[] = {
      {"UINT16 ramp", 0, [](uint32_t raw) { return double(raw); }, 0xFFFF, 0x0063, 99},
      {"SINT16 saw, scale 0.5, offset 1", 1,
       [](uint32_t raw) { return static_cast<int16_t>(raw) * 0.5 + 1; }, 0xFFFF, 0xFFFE, 0.0},
      {"SINT32 square", 2, [](uint32_t raw) { return double(static_cast<int32_t>(raw)); },
       0xFFFFFFFF, static_cast<uint32_t>(-100000), -100000},
      {"UINT32 counter", 3, [](uint32_t raw) { return double(static_cast<float>(raw)); },
       0xFFFFFFFF, 0xFFFFFFFF, 4294967296.0},
      {"FLOAT sine", 4, [](uint32_t raw) { return double(std::bit_cast<float>(raw)); }, 0xFFFFFFFF,
       std::bit_cast<uint32_t>(0.1f), 0.1f},
      {"BOOL", 5, [](uint32_t raw) { return raw != 0 ? 1.0 : 0.0; }, 0xFFFF, 0x8001, 1},
      {"SINT8", 6, [](uint32_t raw) { return double(static_cast<int8_t>(raw)); }, 0xFF, 0x80, -128},
      {"UINT8, unit mm", 7, [](uint32_t raw) { return double(static_cast<float>(raw * 0.001)); },
       0xFF, 0xFF, static_cast<float>(0.255)},
      {"BOOL16 bit 3", 8, [](uint32_t raw) { return (raw & 8) ? 1.0 : 0.0; }, 0xF, 8, 1},
      {"BOOL16 bit 3 clear", 8, [](uint32_t raw) { return (raw & 8) ? 1.0 : 0.0; }, 0xF, 7, 0},
  };
  for (const auto& c : cases) {
    const TChanData& data = *channels[c.channel];
    const std::vector<uint32_t>& raws = recorded[c.channel];
    ASSERT_EQ(raws.size(), 100u) << c.name;
    for (size_t i = 0; i < raws.size(); ++i) {
      // Exact equality is meant: both sides make the same conversion from the same raw value,
      // without a tolerance.
      ASSERT_EQ(data.GetData(static_cast<int32_t>(i)), c.value(raws[i])) << c.name << " " << i;
    }
    const auto shown = std::find_if(raws.begin(), raws.end(),
                                    [&c](uint32_t raw) { return (raw & c.mask) == c.raw; });
    // Without this check a waveform that misses the value would lead to an index past the end in
    // the next line.
    ASSERT_NE(shown, raws.end()) << c.name << ": the waveform never had the value";
    EXPECT_EQ(data.GetData(static_cast<int32_t>(shown - raws.begin())), c.shown) << c.name;
  }
  // The counter begins at FFFFFFFFh, which shows unsigned.
  double max = 0;
  double min = 0;
  // The maximum is the exact 4294967295, while GetData gave the same sample rounded to 4294967296.
  channels[3]->GetMaxMin(max, min);
  EXPECT_EQ(max, 4294967295.0);
  // The type the oscilloscope cannot show.
  EXPECT_EQ(channels[9]->GetData(0), 0.0);
  // The comparison with the whole list also shows that the three recordings themselves raised no
  // message.
  EXPECT_EQ(boxes_, Strings{"TChanData.GetData: unknown variable type."});
}

TEST_F(OsciMeasurementTest, TheRingStartMakesItsSampleTheFirstValue) {
  // Value i then lies in slot (30 + i) % 100 of the buffer: value 69 in slot 99, value 70 in slot
  // 0 and value 99 in slot 29.
  DriveScope().SetRingStart(30);
  TOsciClient& client = Setup(100, 1);
  Use(client, 0, "9001");
  ASSERT_EQ(Measure(client).back(), oscDataReady);
  const std::vector<uint32_t> recorded = DriveScope().Recording(0);
  const TChanData& ramp = client.GetChanData(0);
  for (int32_t i = 0; i < 100; ++i) ASSERT_EQ(ramp.GetData(i), recorded[static_cast<size_t>(i)]);
  // Sample 30 of the buffer is value 0, sample 29 value 99.
  const auto sample = [this](uint32_t slot) {
    // Asks the drive's memory directly, past the service, so that the order in the buffer is
    // checked independently. The ramp takes 2 bytes a sample, hence 2 * slot; the value follows
    // the first two bytes of the reply.
    const std::string reply = *line_.drive.Memory().Answer(
        "\x30" + Int64ToBytesLE(3, sim::DriveScope::kBufferBase + 2 * slot) + "\x02");
    return static_cast<double>(BytesToInt64LE(reply.substr(2), 2));
  };
  EXPECT_EQ(sample(30), ramp.GetData(0));
  EXPECT_EQ(sample(29), ramp.GetData(99));
}

TEST_F(OsciMeasurementTest, ARisingEdgeWithPretriggerLiesBetweenItsValues) {
  TOsciClient& client = Setup(100, 1);
  Use(client, 0, "9003");
  TriggerOnSquare(client, 0x10, 0);  // rising edge
  client.Settings->Pretrigger = true;
  // PretValue is a share of the samples in percent: 10 percent of 100 samples are 10, sent as the
  // negative delay F6 FF, which is -10 in 16 bits.
  client.Settings->PretValue = 10;
  ASSERT_EQ(Measure(client).back(), oscDataReady);
  const Strings writes = Writes(ScopeTrace());
  // Skips the leading "86 01" and takes the five settings after it. The trigger's event 10h goes
  // out as 90h, with 80h added for a trigger that is on; the second trigger is off and sent as 00.
  EXPECT_EQ(Strings(writes.begin() + 1, writes.begin() + 6),
            (Strings{"85 02 01 00 F6 FF", "85 03 64 00", "85 01 04",
                     "85 81 00 90 36 12 00 00 00 00", "85 81 01 00 00 00"}));
  EXPECT_DOUBLE_EQ(client.TimeOffset, -10 * 0.0005);
  const TChanData& square = client.GetChanData(0);
  // Ten values lie before the trigger, 0 to 9, so the edge falls between value 9 and value 10.
  EXPECT_EQ(square.GetData(9), -100000);
  EXPECT_EQ(square.GetData(10), 100000);
  EXPECT_DOUBLE_EQ(square.XStart, client.TimeOffset);
}

TEST_F(OsciMeasurementTest, ADelayOfHalfASecondAtOneMillisecondIsFiveHundredSamples) {
  TOsciClient& client = Setup(100, 2);
  Use(client, 0, "9001");
  client.Settings->Delay = true;
  client.Settings->DelValue = 0.5;
  // The drive has to pass (500 + 100) * 2 = 1200 increments; at 64 a step this takes far fewer
  // steps than at the usual 8.
  ASSERT_EQ(Measure(client, 64).back(), oscDataReady);
  // 0.5 s at 1 ms a sample are 500 samples, 01F4h, sent with the low byte first. Entry 0 of the
  // writes is "86 01".
  EXPECT_EQ(Writes(ScopeTrace())[1], "85 02 02 00 F4 01");
  EXPECT_DOUBLE_EQ(client.TimeOffset, 0.5);
}

TEST_F(OsciMeasurementTest, AContinuousRunStartsAgainWithoutReadingUntilItIsEnded) {
  TOsciClient& client = Setup(20, 1);
  Use(client, 0, "9001");
  client.Settings->AcqMode = amContinuous;
  std::vector<int32_t> codes;
  client.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client.Start();
  ASSERT_TRUE(RunScope([&] {
    const std::vector<std::string> requests = line_.drive.Requests();
    // The length is given because the request contains a zero byte, at which a plain literal would
    // end.
    return std::count(requests.begin(), requests.end(), std::string("\x86\x00", 2)) >= 3;
  }));
  Strings trace = ScopeTrace();
  EXPECT_EQ(Count(trace, "86 00"), 3u);
  // No status of a channel's data is asked for between the runs, and oscStarted is reported once
  // for all three of them.
  EXPECT_EQ(Count(trace, "84 60 00"), 0u);
  EXPECT_EQ(codes, std::vector<int32_t>{oscStarted});
  // Ends the repetition, not the recording: the run in progress goes on to its end and is read
  // once, without another "86 00".
  client.StopContinuous();
  ASSERT_TRUE(RunScope([&] { return codes.back() == oscDataReady; }));
  trace = ScopeTrace();
  EXPECT_EQ(Count(trace, "84 60 00"), 1u);
  EXPECT_EQ(Count(trace, "86 00"), 0u);
  EXPECT_EQ(client.StatusText, "Ready");
  EXPECT_EQ(service_.CurrentClient(), nullptr);
}

TEST_F(OsciMeasurementTest, AStopBeforeTheServiceTookTheContinuousRunCancelsIt) {
  TOsciClient& client = Setup(20, 1);
  Use(client, 0, "9001");
  client.Settings->AcqMode = amContinuous;
  std::vector<int32_t> codes;
  client.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client.Start();
  // Holds because no scheduler step has run since Start, so the request still waits for the
  // service.
  ASSERT_NE(service_.CurrentClient(), &client);
  client.StopContinuous();
  ASSERT_TRUE(RunScope([&] { return !codes.empty(); }));
  // The request was withdrawn before it began, so oscNoData comes without an oscStarted before it.
  EXPECT_EQ(codes, std::vector<int32_t>{oscNoData});
  EXPECT_EQ(client.State, ocsIdle);
  EXPECT_EQ(Count(ScopeTrace(), "86 00"), 0u);
}

TEST_F(OsciMeasurementTest, AStopAfterTheServiceTookTheRunButBeforeItBeganRecordsOnce) {
  TOsciClient& client = Setup(20, 1);
  Use(client, 0, "9001");
  client.Settings->AcqMode = amContinuous;
  std::vector<int32_t> codes;
  client.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client.Start();
  ASSERT_TRUE(RunScope([&] { return service_.CurrentClient() == &client; }));
  // Makes sure that the test is in the narrow window it is about: the service has made the setup
  // current, but oscStarted is not reported yet.
  ASSERT_TRUE(codes.empty());
  client.StopContinuous();
  ASSERT_TRUE(RunScope([&] { return client.State == ocsIdle; }));
  // Unlike a stop before the service took the request, this one lets a single recording run and be
  // read.
  EXPECT_EQ(codes, (std::vector<int32_t>{oscStarted, oscDataReady}));
  EXPECT_EQ(Count(ScopeTrace(), "86 00"), 1u);
  EXPECT_TRUE(client.HasData);
}

TEST_F(OsciMeasurementTest, AnAbortStopsTheDriveAndEndsWithoutData) {
  TOsciClient& client = Setup(100, 1);
  Use(client, 0, "9001");
  TriggerOnSquare(client, 0x08, 200000);  // the square never rises above its level
  std::vector<int32_t> codes;
  client.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client.Start();
  // 100 samples at divider 1 need 100 increments, so after 1000 only the missing trigger can keep
  // the recording from its end.
  ASSERT_TRUE(RunScope([&] { return DriveScope().Now() > 1000; }));
  EXPECT_EQ(client.StatusText, "Waiting for trigger");
  client.Abort();
  // With increments 0 the drive's time stands still, so the end can come from the abort alone.
  ASSERT_TRUE(RunScope([&] { return codes.size() == 2; }, 0));
  EXPECT_EQ(codes, (std::vector<int32_t>{oscStarted, oscNoData}));
  EXPECT_EQ(Count(ScopeTrace(), "86 03"), 1u);
  EXPECT_FALSE(client.HasData);
  EXPECT_EQ(client.StatusText, "Ready");
}

TEST_F(OsciMeasurementTest, AnAbortAfterTheServiceTookTheRunButBeforeItBeganRecordsNothing) {
  TOsciClient& client = Setup(20, 1);
  Use(client, 0, "9001");
  std::vector<int32_t> codes;
  client.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client.Start();
  ASSERT_TRUE(RunScope([&] { return service_.CurrentClient() == &client; }));
  ASSERT_TRUE(codes.empty());
  client.Abort();
  ASSERT_TRUE(RunScope([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<int32_t>{oscNoData});
  EXPECT_EQ(client.State, ocsIdle);
  // Not even the "86 01" that begins a measurement was sent, so an abort in this window leaves the
  // drive untouched.
  EXPECT_EQ(Writes(ScopeTrace()), Strings{});
  EXPECT_FALSE(client.HasData);
  EXPECT_EQ(client.StatusText, "Ready");
  EXPECT_EQ(service_.CurrentClient(), nullptr);
  // The next start measures as usual.
  EXPECT_EQ(Measure(client), (std::vector<int32_t>{oscStarted, oscDataReady}));
  EXPECT_TRUE(client.HasData);
}

TEST_F(OsciMeasurementTest, ADelayTheDriveCannotTakeEndsTheStartWithAMessage) {
  TOsciClient& client = Setup(100, 1);
  Use(client, 0, "9001");
  client.Settings->Delay = true;
  client.Settings->DelValue = 20.0;  // 40000 samples of 0.5 ms
  // The delay is checked after the start was reported, hence the oscStarted before oscNoData.
  EXPECT_EQ(Measure(client), (std::vector<int32_t>{oscStarted, oscNoData}));
  EXPECT_EQ(boxes_,
            Strings{"The delay in samples 40000 is out of the drive's range (-32768 to 32767)"});
  // The measurement stops ahead of the first setting: the delay has to fit a signed 16-bit number,
  // and 40000 is above 32767.
  EXPECT_EQ(Writes(ScopeTrace()), Strings{"86 01"});
  EXPECT_EQ(client.StatusText, "Ready");
}

TEST_F(OsciMeasurementTest, APendingRequestIsWithdrawnWhileAnotherSetupMeasures) {
  TOsciClient& first = Setup(100, 1);
  Use(first, 0, "9003");
  TriggerOnSquare(first, 0x08, 200000);  // the square never rises above its level
  TOsciClient& second = NewSetup(service_, "Second", 100, 1);
  Use(second, 0, "9001");
  std::vector<int32_t> first_codes;
  std::vector<int32_t> second_codes;
  first.OnState = [&](TOsciClient&, int32_t code) { first_codes.push_back(code); };
  second.OnState = [&](TOsciClient&, int32_t code) { second_codes.push_back(code); };
  first.Start();
  // The first setup must occupy the drive's oscilloscope before the second starts, or the second
  // would not be left pending.
  ASSERT_TRUE(RunScope([&] { return DriveScope().StatusWord() & 0x02; }));
  second.Start();
  EXPECT_TRUE(second.RequestPending);
  second.Abort();
  ASSERT_TRUE(RunScope([&] { return !second_codes.empty(); }));
  // A pending request ends with oscNoData alone, and the first setup stays the current one.
  EXPECT_EQ(second_codes, std::vector<int32_t>{oscNoData});
  EXPECT_FALSE(second.RequestPending);
  EXPECT_EQ(second.StatusText, "Ready");
  EXPECT_EQ(service_.CurrentClient(), &first);
  first.Abort();
  ASSERT_TRUE(RunScope([&] { return first_codes.size() == 2; }));
  EXPECT_EQ(service_.CurrentClient(), nullptr);
  EXPECT_EQ(Count(ScopeTrace(), "86 01"), 1u);  // the second never measured
}

// A failed write or control ends the measurement without stopping the drive, and the next start
// works.
struct TFailureCase {
  const char* name;
  uint8_t code;
  uint8_t sub_code;
  // Also selects how the test runs: kSamplingTooLarge enlarges the setup instead of injecting a
  // failure, and kNoAnswer lets the request time out.
  uint8_t status;
  // The one message the failure must show.
  const char* box;
};

// GoogleTest prints a parameter with this operator; without it a failure would show the bytes of
// the struct.
std::ostream& operator<<(std::ostream& out, const TFailureCase& c) { return out << c.name; }

class OsciFailureTest : public OsciMeasurementTest,
                        public testing::WithParamInterface<TFailureCase> {};

TEST_P(OsciFailureTest, TheMeasurementEndsReadyAndTheNextOneWorks) {
  const TFailureCase& c = GetParam();
  TOsciClient& client = Setup(100, 1);
  Use(client, 0, "9001");
  Use(client, 1, "9003");
  if (c.status == sim::DriveScope::kSamplingTooLarge) {
    client.Settings->NrOfSamples = 1000;  // 6 bytes a sample, 4096 bytes of buffer
  } else {
    DriveScope().Fail(c.code, c.sub_code, c.status);
  }
  // The unanswered request is the drive's last until it times out.
  const auto silent_sent = [&] {
    // Requires that a request was sent already, which the start of the drive ensures. "85 03" is
    // the write of the sample count, the one the "Silence" case leaves unanswered.
    const std::vector<std::string> requests = line_.drive.Requests();
    return c.status == sim::DriveScope::kNoAnswer && requests.back().starts_with("\x85\x03");
  };
  std::vector<int32_t> codes;
  client.OnState = [&codes](TOsciClient&, int32_t code) { codes.push_back(code); };
  client.Start();
  ASSERT_TRUE(RunScope([&] { return codes.size() == 2; }, 8, silent_sent));
  EXPECT_EQ(codes, (std::vector<int32_t>{oscStarted, oscNoData}));
  EXPECT_EQ(boxes_, Strings{c.box});
  EXPECT_EQ(client.StatusText, "Ready");
  EXPECT_EQ(Count(ScopeTrace(), "86 03"), 0u);
  EXPECT_EQ(service_.CurrentClient(), nullptr);

  // Undoes the enlargement of the "SamplingSize" case. Nothing in this test takes back Fail, so it
  // relies on an injected failure hitting one request only.
  client.Settings->NrOfSamples = 100;
  EXPECT_EQ(Measure(client).back(), oscDataReady);
}

// The limit of 682 comes from the two channels: 2 bytes of the ramp and 4 of the square make 6 a
// sample, and 4096 / 6 is 682 whole samples.
INSTANTIATE_TEST_SUITE_P(
    Table, OsciFailureTest,
    testing::Values(
        TFailureCase{"SamplingSize", 0, 0, sim::DriveScope::kSamplingTooLarge,
                     "Error: Sampling size too large. The maximal sampling size is: 682"},
        TFailureCase{"Pretrigger", sim::DriveScope::kControl, 0x00,
                     sim::DriveScope::kPretriggerTooLarge, "Error: Pretrigger value too large."},
        TFailureCase{"Silence", sim::DriveScope::kWrite, 0x03, sim::DriveScope::kNoAnswer,
                     "The oscilloscope of BOX1 on COM1 could not write the settings of its "
                     "recording: Time out: No response from controller"}),
    [](const testing::TestParamInfo<TFailureCase>& param) {
      return std::string(param.param.name);
    });

TEST_F(OsciMeasurementTest, WithoutAChannelOnTheLargestSamplingIsTheWholeBuffer) {
  TOsciClient& client = Setup(100, 1);
  // With no channel on, a sample has 0 bytes and there is nothing to divide the buffer by, so the
  // message names all 4096 bytes.
  DriveScope().Fail(sim::DriveScope::kWrite, 0x03, sim::DriveScope::kSamplingTooLarge);
  EXPECT_EQ(Measure(client), (std::vector<int32_t>{oscStarted, oscNoData}));
  EXPECT_EQ(boxes_,
            Strings{"Error: Sampling size too large. The maximal sampling size is: 4096"});
}

TEST_F(OsciMeasurementTest, ABadReadOutOfTheDriveIsShownAndEndsTheMeasurement) {
  const struct {
    uint8_t sub_code;
    // Built with an explicit length because the answers contain zero bytes. For 100 samples the
    // ring start may be 0 to 99 and the valid count 1 to 100, so 100, 101 and 0 lie just outside.
    std::string data;
    const char* box;
  } cases[] = {
      {0x23, std::string("\x64\x00", 2), "Invalid response from controller! (ring start = 100)"},
      {0x25, std::string("\x65\x00", 2), "Invalid response from controller! (valid count = 101)"},
      {0x25, std::string("\x00\x00", 2), "Invalid response from controller! (valid count = 0)"},
      {0x21, std::string("\x00\x00\x00\x00\x00\x10\x04\x02", 8),
       "Invalid response from controller! (FOsciDescr.IncrTime = 0)"},
      {0x24, std::string("\x01", 1),
       "Invalid response from controller! (1 bytes of answer, 2 needed)"},
  };
  TOsciClient& client = Setup(100, 1);
  Use(client, 0, "9001");
  for (const auto& c : cases) {
    // Messages add up over the cases, and each case compares the whole list.
    boxes_.clear();
    DriveScope().SetReadAnswer(c.sub_code, c.data);
    EXPECT_EQ(Measure(client).back(), oscNoData) << c.box;
    EXPECT_EQ(boxes_, Strings{c.box});
    // A bad answer ends the measurement but leaves the service started, which the next case
    // depends on.
    EXPECT_EQ(service_.GetServiceStatus(), ssStarted);
    // A replaced answer stays in force until it is cleared, and would spoil the next case and the
    // last measurement.
    DriveScope().ClearReadAnswers();
  }
  EXPECT_EQ(Measure(client).back(), oscDataReady);
}

TEST_F(OsciMeasurementTest, ANewTimeBaseOfTheDriveIsTaken) {
  // The drive gives its time base in nanoseconds: 250000 are 0.00025 s. No setup is measuring, so
  // the service has to notice the change while idle.
  DriveScope().ChangeTimeBase(250000);
  ASSERT_TRUE(RunScope([&] { return std::abs(service_.GetIncrTime() - 0.00025) < 1e-15; }));
}

}  // namespace
}  // namespace tav
