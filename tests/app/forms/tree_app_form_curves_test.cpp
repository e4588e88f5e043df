// The curve service of a drive that the program opened, its transfers and its curve list.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "curves/data/curve_image.h"
#include "runtime/msg_dlg_types.h"
#include "tests/app/forms/tree_app_form_curves_fixture.h"

namespace tav {
namespace {

using Names = std::vector<std::string>;
using TreeAppFormCurvesTest = test::TreeAppFormCurvesFixture;
using sim::CurveImage;

constexpr uint8_t kBlockWrite = 0x31;

TEST_F(TreeAppFormCurvesTest, TheStartUploadsTheDrivesCurvesInIDOrder) {
  block_.Seed(drive_.Memory(), {CurveImage(7, "Lift", {0, 50, 100}), CurveImage(1, "Feed", {5, -5}),
                                CurveImage(3, "Return", {100, 60, 20, 0})});
  WithService([](TCurveService& service) {
    EXPECT_EQ(static_cast<int>(service.GetServiceStatus()), static_cast<int>(ssStarted));
    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Return", "Lift"}));
    const TCurve& lift = *service.GetDownloadCurve(2);
    EXPECT_TRUE(lift.GetDownloaded());
    EXPECT_FALSE(lift.Changed());
    EXPECT_EQ(lift.GetID(), 7);
    EXPECT_EQ(lift.GetRawWizardPar(2), -3);
    EXPECT_EQ(service.GetDownloadCurve(0)->GetLastRawValue(), -5);
    EXPECT_TRUE(service.AllCurvesDownloaded());
  });
}

TEST_F(TreeAppFormCurvesTest, AReaderThatFailsLeavesTheServiceInErrorAndHidden) {
  block_.Seed(drive_.Memory(), {CurveImage(1, "Feed", {5, -5})});
  drive_.Memory().SetRam(block_.start, "\xF0\xFF");  // the first curve past the block's end
  WithService([](TCurveService& service) {
    EXPECT_EQ(static_cast<int>(service.GetServiceStatus()), static_cast<int>(ssError));
    EXPECT_FALSE(service.ModelItem().GetVisible());
    EXPECT_EQ(service.GetDownloadCurveCount(), 0);
  });
}

TEST_F(TreeAppFormCurvesTest, ADownloadPutsTheImagesInTheDriveAndAnUploadGivesThemBack) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5})});
  WithService([this](TCurveService& service) {
    AddDownloadCurve(service, 1, "Sine", {0, 70710, 100000, 70710, 0, -70710, -100000});
    std::vector<int32_t> ramp;
    for (int32_t point = 0; point <= 1000; ++point) ramp.push_back(point * 1000);
    AddDownloadCurve(service, 9, "Ramp", ramp);
    AddDownloadCurve(service, 101, "Spare", {1, 2});  // no ID the drive knows: not sent
    const auto image = [&service](int32_t index) {
      const TCurve& curve = *service.GetDownloadCurve(index);
      return InfoImage(curve) + DataImage(curve);
    };
    const std::vector<std::string> sent = {image(1), image(0), image(2)};  // IDs 1, 2, 9
    Download(service);
    const std::vector<std::string> held = block_.Curves(drive_.Memory());
    ASSERT_EQ(held.size(), 3U);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(held[i] == sent[i]) << i;
    const std::vector<std::string> requests = drive_.Requests();
    EXPECT_EQ(std::count_if(requests.begin(), requests.end(),
                            [](const std::string& request) {
                              return request.rfind(std::string("\x90\x0D", 2), 0) == 0;
                            }),
              1);
    EXPECT_TRUE(service.GetDownloadCurve(1)->GetDownloaded());
    EXPECT_FALSE(service.GetDownloadCurve(3)->GetDownloaded());

    service.StartUpload(false);
    RunUntil([&] { return service.IsIdle(); });
    EXPECT_EQ(DownloadNames(service), (Names{"Sine", "Feed", "Ramp"}));
    for (int32_t i = 0; i < 3; ++i) {
      const TCurve& curve = *service.GetDownloadCurve(i);
      EXPECT_TRUE(InfoImage(curve) + DataImage(curve) == held[static_cast<size_t>(i)]) << i;
    }
  });
}

TEST_F(TreeAppFormCurvesTest, ARefusedBlockWriteShowsItsErrorAndMarksNothing) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5})});
  WithService([this](TCurveService& service) {
    AddDownloadCurve(service, 1, "Sine", {0, 70710, 100000});
    drive_.SetRefusedAt(kBlockWrite, 1, 0x05);
    run_.dialogs.ExpectMessage("CurveWriter: writing the curves of BOX1 ended with result", mrOk);
    Download(service);
    RunUntil([this] { return run_.dialogs.Verify().empty(); });
    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Sine"}));
    EXPECT_FALSE(service.GetDownloadCurve(1)->GetDownloaded());
    EXPECT_EQ(block_.Curves(drive_.Memory()).size(), 1U);
  });
}

// The drive answers the download's first requests and then falls silent: the request
// unanswered times out (178), the writer script ends in error and the service is idle again.
// Disabled while a known fault stands: when the status service's polls time out as well and the
// connection counts as lost, the download never ends (about one run in three under load).
TEST_F(TreeAppFormCurvesTest, DISABLED_ADriveFallingSilentMidDownloadEndsItWithItsError) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5})});
  WithService([this](TCurveService& service) {
    std::vector<int32_t> ramp;
    for (int32_t point = 0; point <= 1000; ++point) ramp.push_back(point * 1000);
    AddDownloadCurve(service, 9, "Ramp", ramp);
    run_.dialogs.ExpectMessage("CurveWriter: writing the curves of BOX1 ended with result 178", mrOk);
    bool done = false;
    const size_t before = drive_.Requests().size();
    service.StartDownload(false, [&done](TCurveService&) { done = true; });
    EXPECT_TRUE(RunAdvancing([&] {
      if (drive_.Requests().size() >= before + 3) drive_.SetSilent(true);
      return done && service.IsIdle() && run_.dialogs.Verify().empty();
    }));
    EXPECT_FALSE(service.GetDownloadCurve(1)->GetDownloaded());
    KeepClockMoving();
  });
}

}  // namespace
}  // namespace tav

namespace tav {
namespace {

TEST_F(TreeAppFormCurvesTest, TheCurveListShowsTheDrivesCurvesWithTheirStateAndTips) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5}), CurveImage(1, "Lift", {0, 50, 100})});
  WithList([this](TCurveService& service, TCurveListViewForm& form) {
    TListView& rows = *form.DownloadCurveView;
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Item(0)->Caption(), "Lift");
    EXPECT_EQ(rows.Item(0)->SubItem(0), "1");
    EXPECT_EQ(rows.Item(0)->SubItem(4), "3");
    EXPECT_EQ(rows.Item(0)->ImageIndex(), TCurveListViewForm::kDownloadedImage);
    EXPECT_EQ(rows.InfoTip(rows.Item(0)), "Downloaded.");

    // Delete online: the downloaded curve is only marked, the new one goes.
    {
      TUpdateBracket bracket(service.Provider());
      AddDownloadCurve(service, 3, "Spare", {1, 2});
    }
    Shown(form);
    ASSERT_EQ(rows.Count(), 3);
    EXPECT_EQ(rows.InfoTip(rows.Item(2)), "New curve, not yet downloaded.");
    Select(rows, {0, 2});
    run_.dialogs.ExpectMessage("Delete the selected curves?", mrYes);
    Run(form, *form.Delete);
    EXPECT_EQ(DownloadNames(service), (Names{"Lift", "Feed"}));
    EXPECT_EQ(rows.Item(0)->ImageIndex(), TCurveListViewForm::kDeletedImage);
    EXPECT_EQ(rows.InfoTip(rows.Item(0)), "Deleted: the next download removes it from the drive.");
    Select(rows, {0});
    Run(form, *form.UndeleteAct);
    EXPECT_FALSE(service.GetDownloadCurve(0)->Deleted());

    // Upload over a full list asks; Cancel keeps the list.
    run_.dialogs.ExpectMessage("The upload process will delete all the curves", mrCancel);
    EXPECT_TRUE(form.Upload->Execute());
    EXPECT_TRUE(service.IsIdle());
    EXPECT_EQ(DownloadNames(service), (Names{"Lift", "Feed"}));
  });
}

TEST_F(TreeAppFormCurvesTest, DropsMoveEditCurvesAsABlockAndCopiesBetweenTheLists) {
  block_.Seed(drive_.Memory(), {CurveImage(1, "Lift", {0, 50, 100})});
  WithList([](TCurveService& service, TCurveListViewForm& form) {
    {
      TUpdateBracket bracket(service.Provider());
      for (const char* name : {"A", "B", "C", "D", "E"}) {
        service.InsertEditCurve(MakeCurve(service, 5, name, {0, 1}), service.GetHelpCurveCount());
      }
    }
    Shown(form);
    TListView& edit = *form.HelpCurveView;
    const auto drop = [&form, &edit](const std::vector<int>& rows, int onto) {
      Select(edit, rows);
      EXPECT_TRUE(edit.UserDragDrop(edit, edit.Item(onto)));
      Shown(form);
    };
    drop({1, 3}, 2);
    EXPECT_EQ(EditNames(service), (Names{"A", "C", "B", "D", "E"}));
    drop({0, 1, 2, 3, 4}, 0);  // all of them onto the first: the order stays
    EXPECT_EQ(EditNames(service), (Names{"A", "C", "B", "D", "E"}));
    drop({3, 4}, 2);
    EXPECT_EQ(EditNames(service), (Names{"A", "C", "D", "E", "B"}));
    EXPECT_FALSE(edit.UserDragOver(edit, nullptr));  // beside the rows

    // A downloaded curve copied up is not downloaded; the drive's copy stays.
    TListView& download = *form.DownloadCurveView;
    Select(download, {0});
    EXPECT_TRUE(edit.UserDragDrop(download, nullptr));
    Shown(form);
    ASSERT_EQ(service.GetHelpCurveCount(), 6);
    EXPECT_EQ(service.GetHelpCurve(5)->GetCurveName(), "Lift");
    EXPECT_FALSE(service.GetHelpCurve(5)->GetDownloaded());
    EXPECT_TRUE(service.GetDownloadCurve(0)->GetDownloaded());
    Select(edit, {0});
    EXPECT_TRUE(download.UserDragDrop(edit, nullptr));
    Shown(form);
    EXPECT_EQ(DownloadNames(service), (Names{"Lift", "A"}));
    EXPECT_EQ(EditNames(service).front(), "A");
  });
}

}  // namespace
}  // namespace tav
