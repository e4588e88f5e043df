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

// The transfers on drives whose addresses count bytes and on those whose addresses count words.
class TreeAppFormCurvesMemoryTest : public test::TreeAppFormCurvesFixture,
                                    public testing::WithParamInterface<sim::MemoryKind> {
 protected:
  TreeAppFormCurvesMemoryTest() : TreeAppFormCurvesFixture(GetParam().layout) {}
};

INSTANTIATE_TEST_SUITE_P(Kinds, TreeAppFormCurvesMemoryTest,
                         testing::ValuesIn(sim::MemoryKinds()),
                         [](const auto& kind) { return std::string(kind.param.name); });

TEST_P(TreeAppFormCurvesMemoryTest, TheStartUploadsTheDrivesCurvesInIDOrder) {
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

// The Services entry of the curves that could not be read cannot be chosen and says why.
TEST_F(TreeAppFormCurvesTest, TheEntryOfAServiceInErrorIsDisabledAndSaysWhy) {
  block_.Seed(drive_.Memory(), {CurveImage(1, "Feed", {5, -5})});
  drive_.Memory().SetRam(block_.start, "\xF0\xFF");
  LoginThen("service", sim::SimulatedDrive::kServicePassword, [](TTreeAppForm& window) {
    Settle(window);
    const TDeviceService& service = window.CurrentDevice()->GetService("CurveService");
    RunUntil([&] { return service.GetServiceStatus() >= ssStarted; });
    TAction& entry = *window.ShowCurveSector;
    entry.Update();
    EXPECT_FALSE(entry.Enabled());
    EXPECT_EQ(entry.Hint(), "Curves: the service could not be started");
  });
}

TEST_P(TreeAppFormCurvesMemoryTest, ADownloadPutsTheImagesInTheDriveAndAnUploadGivesThemBack) {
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

    service.StartUpload(false);
    RunUntil([&] { return service.IsIdle(); });
    EXPECT_EQ(DownloadNames(service), (Names{"Sine", "Feed", "Ramp"}));
    for (int32_t i = 0; i < 3; ++i) {
      const TCurve& curve = *service.GetDownloadCurve(i);
      EXPECT_TRUE(InfoImage(curve) + DataImage(curve) == held[static_cast<size_t>(i)]) << i;
    }
  });
}

// A drive that falls silent for good mid-transfer, in either order of the two time-outs that
// follow: the transfer's last request first (its script ends with the result 178; the
// connection counts as lost only after), or a status poll while the transfer's request still
// has records to send (the connection counts as lost while the script waits, and the transfer
// is given up at once rather than after each record timed out in turn). Either way the
// transfer keeps the lists; a download marks nothing, while after an upload what the drive holds
// is not known, so no curve counts as downloaded. The lost connection is told, while a script
// that ends with its own error shows nothing.
struct SilenceCase {
  const char* name;
  bool download;
  bool timed_out_first;  // the transfer's last request times out before a poll does
  int drive_points;      // of the drive's curve "Feed"
  int download_points;   // of the new download curve "Ramp"
  uint8_t silent_code;   // the drive falls silent at that request of this code
  int silent_count;      // from the transfer's start
  const char* message;  // nullptr: none
};

class TreeAppFormCurvesSilenceTest : public test::TreeAppFormCurvesFixture,
                                     public testing::WithParamInterface<SilenceCase> {};

constexpr uint8_t kBlockRead = 0x30;
constexpr uint8_t kStatusPoll = 0x03;

std::vector<int32_t> RampOf(int points) {
  std::vector<int32_t> ramp;
  for (int32_t point = 0; point < points; ++point) ramp.push_back(point * 1000);
  return ramp;
}

TEST_P(TreeAppFormCurvesSilenceTest, TheTransferEndsAndKeepsTheLists) {
  const SilenceCase& c = GetParam();
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", RampOf(c.drive_points))});
  WithService([&](TCurveService& service) {
    AddDownloadCurve(service, 9, "Ramp", RampOf(c.download_points));
    const size_t before = drive_.Requests().size();
    drive_.SetSilentFrom(c.silent_code, c.silent_count);
    // A download whose requester hears its end (as an import does) is told there, not in a box.
    if (c.message && !c.download) run_.dialogs.ExpectMessage(c.message, mrOk);
    bool done = !c.download;
    if (c.download) {
      service.StartDownload(false, [&done](TCurveService&) { done = true; });
    } else {
      service.StartUpload(false);
    }
    EXPECT_TRUE(RunAdvancingWhileUnanswered(
        [&] { return done && service.IsIdle() && run_.dialogs.Verify().empty(); }));
    if (c.message && c.download) {
      EXPECT_EQ(service.DownloadError(), c.message);
    }
    // The time-out of the transfer's last request ends it; the connection is not yet lost.
    if (c.timed_out_first) {
      EXPECT_EQ(service.Device().DeviceType(), dtOnline);
    }
    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Ramp"}));
    EXPECT_EQ(service.GetDownloadCurve(0)->GetDownloaded(), c.download);
    EXPECT_EQ(service.GetDownloadCurve(0)->GetNoOfSetPoints(), c.drive_points);
    EXPECT_FALSE(service.GetDownloadCurve(1)->GetDownloaded());
    // What reached the drive's RAM was never saved to flash.
    const std::vector<std::string> requests = drive_.Requests();
    EXPECT_TRUE(std::none_of(requests.begin() + static_cast<std::ptrdiff_t>(before),
                             requests.end(), [](const std::string& request) {
                               return request.rfind(std::string("\x90\x0D", 2), 0) == 0;
                             }));
    const auto transfers = std::count_if(
        requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end(),
        [&c](const std::string& request) {
          return static_cast<uint8_t>(request[0]) == c.silent_code;
        });
    if (c.timed_out_first) {
      // The unanswered request was the transfer's last; the lost connection that follows adds
      // no message.
      EXPECT_EQ(transfers, c.silent_count);
      EXPECT_TRUE(RunAdvancingWhileUnanswered(
          [&] { return service.Device().DeviceType() == dtConnectionLost; }));
    } else {
      EXPECT_EQ(service.Device().DeviceType(), dtConnectionLost);
    }
    KeepClockMoving();
  });
}

INSTANTIATE_TEST_SUITE_P(
    BothOrders, TreeAppFormCurvesSilenceTest,
    testing::Values(
        // The block write of two small curves takes two records; the second goes unanswered.
        SilenceCase{"DownloadTimedOut", true, true, 2, 2, kBlockWrite, 2, nullptr},
        SilenceCase{"DownloadConnectionLost", true, false, 2, 1001, kBlockWrite, 1,
                    "The curves were not written: the connection to BOX1 is lost."},
        // The reader's first request, the offset table, is one record.
        SilenceCase{"UploadTimedOut", false, true, 2, 2, kBlockRead, 1, nullptr},
        // Its third, the setpoints of a 1001-point curve, many.
        SilenceCase{"UploadConnectionLost", false, false, 1001, 2, kBlockRead, 3,
                    "The curves were not read: the connection to BOX1 is lost."}),
    [](const testing::TestParamInfo<SilenceCase>& silence) {
      return std::string(silence.param.name);
    });

// Asked for while the connection counts as lost, either transfer ends at once with its message,
// sending nothing.
TEST_F(TreeAppFormCurvesTest, ATransferAskedWhileTheConnectionIsLostEndsAtOnce) {
  block_.Seed(drive_.Memory(), {CurveImage(2, "Feed", {5, -5})});
  WithService([this](TCurveService& service) {
    AddDownloadCurve(service, 9, "Ramp", {0, 70710});
    drive_.SetSilentFrom(kStatusPoll, 1);
    EXPECT_TRUE(RunAdvancing([&] { return service.Device().DeviceType() == dtConnectionLost; }));
    const size_t before = drive_.Requests().size();

    bool done = false;
    service.StartDownload(false, [&done](TCurveService&) { done = true; });
    EXPECT_TRUE(RunAdvancingWhileUnanswered([&] { return done && service.IsIdle(); }));
    // Its requester hears why, as an import does, and no box shows it.
    EXPECT_EQ(service.DownloadError(),
              "The curves were not written: the connection to BOX1 is lost.");
    EXPECT_EQ(run_.dialogs.Verify(), "");
    run_.dialogs.ExpectMessage("The curves were not read: the connection to BOX1 is lost.", mrOk);
    service.StartUpload(false);
    EXPECT_TRUE(RunAdvancingWhileUnanswered(
        [&] { return service.IsIdle() && run_.dialogs.Verify().empty(); }));

    EXPECT_EQ(DownloadNames(service), (Names{"Feed", "Ramp"}));
    EXPECT_FALSE(service.GetDownloadCurve(0)->GetDownloaded());  // after the upload's end
    EXPECT_FALSE(service.GetDownloadCurve(1)->GetDownloaded());
    const std::vector<std::string> requests = drive_.Requests();
    EXPECT_TRUE(std::none_of(requests.begin() + static_cast<std::ptrdiff_t>(before),
                             requests.end(), [](const std::string& request) {
                               const auto code = static_cast<uint8_t>(request[0]);
                               return code == kBlockWrite || code == kBlockRead;
                             }));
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
