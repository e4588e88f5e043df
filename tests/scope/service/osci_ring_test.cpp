// The drive's sample buffer as a ring of the valid count: what the setup shows and exports.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/text/number_text.h"
#include "tests/scope/scope_fixture.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// One state of the ring as the drive reports it after a recording of 100 samples, and the message
// it must lead to.
struct TRingCase {
  uint16_t ring_start;
  uint16_t valid_count;
  const char* box;  // empty when the recording is read
};

std::ostream& operator<<(std::ostream& out, const TRingCase& c) {
  return out << "ring start " << c.ring_start << ", valid count " << c.valid_count;
}

// A started drive of the oscilloscope tests whose setup records the ramp in 100 samples.
class OsciRingTest : public test::ScopeFixture, public testing::WithParamInterface<TRingCase> {
 protected:
  // OpenScope starts the drive with the simulator's own ring; the test changes ring start and
  // valid count afterwards, before it measures.
  OsciRingTest() : device_(OpenScope()), service_(Scope(device_)) {
    EXPECT_TRUE(DriveStarted());
    UseVariable(service_, client_.Settings->GetChannel(0), "9000", "9001");
  }

  // The lines of the setup's CSV export, without their line ends.
  Strings CsvLines() const {
    std::ostringstream file;
    client_.WriteCsv(file);
    Strings lines;
    std::istringstream text(file.str());
    for (std::string line; std::getline(text, line);) {
      // getline takes off the line feed only, so a line ended by CR LF still has its CR here.
      EXPECT_TRUE(line.ends_with('\r')) << line;
      line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  TDevice& device_;
  TOsciService& service_;
  // Declared last because its initializer uses service_, which must be bound by then.
  TOsciClient& client_ = NewSetup(service_, "Ring", 100, 1);
};

TEST_P(OsciRingTest, EachValidValueShowsOnceInTimeOrderAndTheExportHasEverySampleTime) {
  const TRingCase& c = GetParam();
  DriveScope().SetRingStart(c.ring_start);
  DriveScope().SetValidCount(c.valid_count);
  if (*c.box != '\0') {
    // The recording itself runs, so oscStarted comes first; the ring is judged when it is read
    // out.
    EXPECT_EQ(Measure(client_), (std::vector<int32_t>{oscStarted, oscNoData}));
    EXPECT_EQ(boxes_, Strings{c.box});
    EXPECT_EQ(client_.StatusText, "Ready");
    EXPECT_EQ(client_.State, ocsIdle);
    EXPECT_FALSE(client_.HasData);
    EXPECT_EQ(service_.CurrentClient(), nullptr);
    // The next recording of a sound ring is read.
    DriveScope().SetRingStart(std::nullopt);
    // An empty optional gives the choice back to the simulated drive, so the next recording has
    // all 100 values.
    DriveScope().SetValidCount(std::nullopt);
    EXPECT_EQ(Measure(client_).back(), oscDataReady);
    EXPECT_EQ(client_.GetChanData(0).GetNumberOfValues(), 100);
    return;
  }
  ASSERT_EQ(Measure(client_), (std::vector<int32_t>{oscStarted, oscDataReady}));
  EXPECT_EQ(boxes_, Strings{});
  const std::vector<uint32_t> recorded = DriveScope().Recording(0);
  ASSERT_EQ(recorded.size(), c.valid_count);
  const TChanData& ramp = client_.GetChanData(0);
  ASSERT_EQ(ramp.GetNumberOfValues(), c.valid_count);
  // With ring start 30 and valid count 80, values 0 to 49 come from slots 30 to 79 and values 50
  // to 79 from slots 0 to 29.
  for (int32_t i = 0; i < c.valid_count; ++i) {
    EXPECT_EQ(ramp.GetData(i), recorded[static_cast<size_t>(i)]) << i;
  }

  const Strings lines = CsvLines();
  // The header and one line for each of the 100 samples asked for, also when fewer are valid.
  ASSERT_EQ(lines.size(), 101u);
  EXPECT_EQ(lines[0], "Time(s),Scope - Ramp,");
  for (int32_t i = 0; i < 100; ++i) {
    const std::string time = FloatToStr(ramp.XStart + i * ramp.XIncrement);
    // Past the valid count the value is empty but the time stays: with 80 valid values, i = 80
    // gives 0.04 s after XStart followed by two commas.
    const std::string value = i < c.valid_count ? FloatToStr(ramp.GetData(i)) : "";
    EXPECT_EQ(lines[static_cast<size_t>(i) + 1], time + "," + value + ",") << i;
  }
}

// A ring start of 30 is sound for 80 valid values but lies outside a ring of 20, so only the last
// case expects a message.
INSTANTIATE_TEST_SUITE_P(
    Table, OsciRingTest,
    testing::Values(TRingCase{0, 100, ""}, TRingCase{0, 80, ""}, TRingCase{0, 20, ""},
                    TRingCase{30, 100, ""}, TRingCase{30, 80, ""},
                    TRingCase{30, 20,
                              "Invalid response from controller! (ring start = 30, valid count "
                              "= 20)"}),
    [](const testing::TestParamInfo<TRingCase>& param) {
      // GoogleTest needs unique names of letters, digits and underscores, such as
      // "Start30Valid80".
      return "Start" + std::to_string(param.param.ring_start) + "Valid" +
             std::to_string(param.param.valid_count);
    });

}  // namespace
}  // namespace tav
