// What the curve transfers mark downloaded on a drive that the program opened, and a download
// whose script ends with an error: nothing shown, the error in the debug log, the lists as they
// were.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/program_forms.h"
#include "curves/data/curve_image.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/forms/debug_memo.h"
#include "runtime/forms/debug_window.h"
#include "runtime/msg_dlg_types.h"
#include "script/storage/storage_manager.h"
#include "tests/app/forms/tree_app_form_curves_fixture.h"

namespace tav {
namespace {

using Names = std::vector<std::string>;
using sim::CurveImage;

class TreeAppFormCurveMarksTest : public test::TreeAppFormCurvesFixture {
 protected:
  // Every curve of the download list downloaded and unchanged.
  static void ExpectAllDownloaded(const TCurveService& service, const std::string& after) {
    for (int32_t i = 0; i < service.GetDownloadCurveCount(); ++i) {
      const TCurve& curve = *service.GetDownloadCurve(i);
      EXPECT_TRUE(curve.GetDownloaded()) << after << ": " << curve.GetCurveName();
      EXPECT_FALSE(curve.Changed()) << after << ": " << curve.GetCurveName();
    }
    EXPECT_TRUE(service.AllCurvesDownloaded()) << after;
  }
  // The lines of the debug log that hold the text.
  static Names DebugLines(const std::string& text) {
    const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
    Names found;
    for (int i = 0; i < lines.Count(); ++i) {
      if (lines[i].find(text) != std::string::npos) found.push_back(lines[i]);
    }
    return found;
  }
};

TEST_F(TreeAppFormCurveMarksTest, EveryUploadShowsItsCurvesDownloadedAlsoInAFullList) {
  block_.Seed(drive_.Memory(),
              {CurveImage(1, "Feed", {5, -5}), CurveImage(3, "Lift", {0, 50, 100})});
  WithList([this](TCurveService& service, TCurveListViewForm& form) {
    const auto expect_downloaded = [&service, &form](const std::string& after) {
      EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Lift"})) << after;
      ExpectAllDownloaded(service, after);
      const TListView& rows = *form.DownloadCurveView;
      for (int i = 0; i < rows.Count(); ++i) {
        EXPECT_EQ(rows.Item(i)->ImageIndex(), TCurveListViewForm::kDownloadedImage)
            << after << ": row " << i;
      }
    };
    const auto upload = [this, &service, &form] {
      run_.dialogs.ExpectMessage("The upload process will delete all the curves", mrYes);
      EXPECT_TRUE(form.Upload->Execute());
      RunUntil([&service] { return service.IsIdle(); });
      Shown(form);
    };
    expect_downloaded("the start's upload");
    upload();
    expect_downloaded("an upload into the full list");
    upload();
    expect_downloaded("a second upload");
    Download(service);
    Shown(form);
    upload();
    expect_downloaded("an upload after a download");
    // Marking the replaced curves not downloaded left the scripts' own values alone.
    EXPECT_TRUE(CurrentStorageManager().SystemWords().GetBoolean("true"));
  });
}

TEST_F(TreeAppFormCurveMarksTest, ADownloadMarksEveryCurveItKeepsAlsoThoseOfIDsItDoesNotSend) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5}), CurveImage(3, "Lift", {0, 50})});
  WithService([this](TCurveService& service) {
    service.GetDownloadCurve(0)->SetID(4);
    service.DeleteDownloadCurve(*service.GetDownloadCurve(1));
    AddDownloadCurve(service, 0, "Zero", {1, 2});
    AddDownloadCurve(service, 101, "Spare", {3, 4});
    const TCurve& sine = AddDownloadCurve(service, 1, "Sine", {0, 70710, 100000});
    ASSERT_TRUE(service.GetDownloadCurve(0)->Changed());
    ASSERT_TRUE(service.GetDownloadCurve(1)->Deleted());
    const std::string sine_image = InfoImage(sine) + DataImage(sine);

    Download(service);
    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Zero", "Spare", "Sine"}));
    ExpectAllDownloaded(service, "the download");
    // The drive holds the curves of IDs 1 and 4 only.
    const std::vector<std::string> held = block_.Curves(drive_.Memory());
    ASSERT_EQ(held.size(), 2U);
    EXPECT_TRUE(held[0] == sine_image);
    EXPECT_EQ(held[1].substr(8, 4), "Feed");
  });
}

// A download whose writer ends with an error, at the block write or at the save to flash that
// follows it, shows no message: OnDownloadDone hears of its end once, the lists keep every
// curve and mark, and the debug log tells why.
struct FailedWrite {
  const char* name;
  uint8_t code;  // the drive refuses the first request of it
  const char* error;
};

class TreeAppFormCurveWriteFailTest : public TreeAppFormCurveMarksTest,
                                      public testing::WithParamInterface<FailedWrite> {};

TEST_P(TreeAppFormCurveWriteFailTest, ShowsNothingKeepsTheListsAndLogsTheError) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5}), CurveImage(3, "Lift", {0, 50})});
  WithService([this](TCurveService& service) {
    DebugManager->SetDebugMode(true);
    service.DeleteDownloadCurve(*service.GetDownloadCurve(1));
    AddDownloadCurve(service, 1, "Sine", {0, 70710});
    AddDownloadCurve(service, 101, "Spare", {3, 4});
    drive_.SetRefusedAt(GetParam().code, 1, 0x05);
    int ends = 0;
    service.StartDownload(false, [&ends](TCurveService&) { ++ends; });
    RunUntil([&] { return ends > 0 && service.IsIdle(); });
    const std::string logged =
        std::string("***ERROR: CurveService: the curves of 'BOX1' could not be written: ") +
        GetParam().error;

    EXPECT_EQ(ends, 1);
    EXPECT_EQ(DebugLines(logged).size(), 1U);
    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Lift", "Sine", "Spare"}));
    const TCurve& feed = *service.GetDownloadCurve(0);
    EXPECT_TRUE(feed.GetDownloaded());
    EXPECT_FALSE(feed.Changed());
    EXPECT_TRUE(service.GetDownloadCurve(1)->Deleted());
    EXPECT_TRUE(service.GetDownloadCurve(1)->GetDownloaded());
    for (int32_t i : {2, 3}) {
      EXPECT_FALSE(service.GetDownloadCurve(i)->GetDownloaded()) << i;
      EXPECT_TRUE(service.GetDownloadCurve(i)->Changed()) << i;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, TreeAppFormCurveWriteFailTest,
    testing::Values(
        FailedWrite{"BlockWrite", 0x31,
                    "Writing the curves of BOX1 on COM3 failed: Vesk error: 5 (the drive refused "
                    "it)."},
        FailedWrite{"SaveToFlash", 0x90,
                    "Saving the curves in the flash of BOX1 on COM3 failed: Vesk error: 5 (the "
                    "drive refused it)."}),
    [](const testing::TestParamInfo<FailedWrite>& failed) {
      return std::string(failed.param.name);
    });

}  // namespace
}  // namespace tav
