// The check before a download of the download list: which curves go, in which order, and the
// memory budget they must fit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "curves/service/curve_download.h"
#include "script/composites/sl_dictionary.h"
#include "tests/curves/curve_fixture.h"

namespace tav {
namespace {

// A curve to build for a case: deleted marks it for deletion, and points is its number of
// setpoints.
struct Planned {
  int64_t id;
  int32_t points;
  bool deleted;
};

// One list of curves with the outcome expected of it. When a refusal is expected, sent and
// requested are not looked at.
struct DownloadCase {
  const char* name;
  std::vector<Planned> curves;
  int64_t block_size;  // with "MaxNumberOfCurves" 100; 0: neither key
  std::vector<int64_t> sent;  // IDs in the order sent
  int64_t requested;
  std::string error;  // the start of the refusal; empty when it goes
};

class CurveDownloadTest : public test::CurveFixture,
                          public testing::WithParamInterface<DownloadCase> {
 protected:
  // A curve of four-byte setpoints as the wizard makes them.
  std::unique_ptr<TCurve> Curve(const Planned& planned) {
    std::unique_ptr<TCurve> curve = NewCurve();
    curve->SetID(planned.id);
    curve->SetDataTypeSize(4);
    curve->SetDataOffset(TCurve::kInfoImageSize);
    for (int32_t i = 0; i < planned.points; ++i) curve->AddRawValue(i);
    curve->SetDeleted(planned.deleted);
    return curve;
  }
};

TEST_P(CurveDownloadTest, SendsTheCurvesOfValidIDsOnceAndWithinTheBudget) {
  const DownloadCase& c = GetParam();
  // This vector owns the curves while the list holds plain pointers to them. The pointers stay
  // valid when the vector grows, as only the owners move.
  std::vector<std::unique_ptr<TCurve>> held;
  std::vector<TCurve*> list;
  for (const Planned& planned : c.curves) {
    held.push_back(Curve(planned));
    list.push_back(held.back().get());
  }
  const TRef<TSLDictionary> memory = MakeRef<TSLDictionary>();
  if (c.block_size != 0) {
    memory->SetInteger("CurvesBlockSize", c.block_size);
    memory->SetInteger("MaxNumberOfCurves", 100);
  }
  // A refusal is thrown by PrepareCurveDownload and leaves the lambda at once, so the checks
  // inside it run only for a download that goes.
  const std::string error = ErrorOf([&] {
    const TCurveDownload download = PrepareCurveDownload(list, memory.Get());
    std::vector<int64_t> sent;
    for (int32_t i = 0; i < download.Curves->GetCount(); ++i) {
      const auto& data = As<TSLDictionary>(
          As<TSLDictionary>(download.Curves->GetObjAtIndex(i)).GetObjWithName("Data"));
      sent.push_back(As<TSLDictionary>(data.GetObjWithName("Info")).GetInteger("ID"));
    }
    EXPECT_EQ(sent, c.sent);
    EXPECT_EQ(download.RequestedMemory, c.requested);  // of the unmarked curves
  });
  EXPECT_EQ(error.substr(0, c.error.size()), c.error);
  // Comparing the start alone would accept any error where none is expected, since an empty start
  // matches every text. This line catches that case.
  EXPECT_EQ(error.empty(), c.error.empty()) << error;
}

// A curve takes four bytes per setpoint plus 70, so 1001 points need 4074. Three of those make
// 12222 and exceed the 9800 available, while 16001 points need 64074 and fit the default of 65280.
// A curve marked for deletion adds nothing and does not clash with another of the same ID. IDs 0
// and 101 are left out without an error, and the rest go in ascending order.
INSTANTIATE_TEST_SUITE_P(
    Checks, CurveDownloadTest,
    testing::Values(
        DownloadCase{"OneOfTwoMarked", {{5, 2, true}, {5, 3, false}}, 0, {5}, 3 * 4 + 70, ""},
        DownloadCase{"TwoUnmarked",
                     {{5, 2, false}, {5, 3, false}},
                     0,
                     {},
                     0,
                     "Download aborted! Curve ID must be unique. The ID 5 is used more than "
                     "once. Please give correct IDs or remove not used curves."},
        DownloadCase{"AscendingIDs", {{7, 2, false}, {3, 2, false}}, 0, {3, 7}, 2 * 78, ""},
        DownloadCase{"IDsOutsideStay", {{0, 2, false}, {101, 2, false}, {1, 2, false}}, 0, {1},
                     78, ""},
        DownloadCase{"ThousandPointsNeed4074", {{1, 1001, false}}, 10000, {1}, 4074, ""},
        DownloadCase{"DefaultBudgetHoldsSixteen", {{1, 16001, false}}, 0, {1}, 64074, ""},
        DownloadCase{"TooMuch",
                     {{1, 1001, false}, {2, 1001, false}, {3, 1001, false}},
                     10000,
                     {},
                     0,
                     "Download aborted! Memory size exceeded!\rAvailable memory: 9800\r"
                     "Requested memory: 12222\r"}),
    [](const testing::TestParamInfo<DownloadCase>& param_info) {
      // The name becomes part of the test's name, so it has to be unique and made of letters,
      // digits or underscores only.
      return param_info.param.name;
    });

// Without a dictionary, or with only one of the two keys, the default of 65280 applies. Both
// together give 9800 for a block of 10000 and 100 curves.
TEST(CurveMemoryTest, TheBudgetNeedsBothKeys) {
  EXPECT_EQ(AvailableCurveMemory(nullptr), 65280);
  const TRef<TSLDictionary> memory = MakeRef<TSLDictionary>();
  memory->SetInteger("CurvesBlockSize", 10000);
  EXPECT_EQ(AvailableCurveMemory(memory.Get()), 65280);
  memory->SetInteger("MaxNumberOfCurves", 100);
  EXPECT_EQ(AvailableCurveMemory(memory.Get()), 9800);
}

}  // namespace
}  // namespace tav
