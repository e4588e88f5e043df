// The curve service of an offline drive: its lists, their flags and the configuration-file items
// that carry both lists.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "curves/service/curve_data_interface.h"
#include "curves/service/curve_service.h"
#include "device/config/data_item.h"
#include "device/devices/device.h"
#include "device/info/execute_control.h"
#include "device/model/model_item.h"
#include "script/composites/sl_dictionary.h"
#include "tests/curves/curve_service_fixture.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using CurveServiceTest = test::CurveServiceFixture;

TEST_F(CurveServiceTest, AnOfflineServiceStartsAndRegistersItsInterface) {
  EXPECT_EQ(static_cast<int>(service_->GetServiceStatus()), static_cast<int>(ssStarted));
  EXPECT_FALSE(service_->DeviceOnline());
  EXPECT_EQ(service_->DataInterface().Name, "Curves");
  EXPECT_EQ(service_->DataInterface().ImageIndex, 17);
}

TEST_F(CurveServiceTest, AGuestNeitherReadsNorWritesSoTheServiceIsHidden) {
  // Replaces the service that the fixture's constructor started for SERVICE.
  StartAs("GUEST");
  EXPECT_EQ(static_cast<int>(service_->GetServiceStatus()), static_cast<int>(ssNotAvailable));
  EXPECT_FALSE(service_->ModelItem().GetVisible());
}

TEST_F(CurveServiceTest, OfflineADownloadedCurveIsFreedAtOnce) {
  AddCurve("A", 1, true, true);
  const TCurve& b = AddCurve("B", 2, true, true);
  AddCurve("C", 3, true, true);
  EXPECT_TRUE(service_->AllCurvesDownloaded());
  // There is no drive to delete the curve from, so it leaves the list at once instead of staying
  // with a deletion mark. The reference b must not be used after this call.
  service_->DeleteDownloadCurve(b);
  EXPECT_EQ(DownloadNames(), (Names{"A", "C"}));
  AddCurve("D", 4, true);
  EXPECT_FALSE(service_->AllCurvesDownloaded());
}

TEST_F(CurveServiceTest, IDsOutsideTheRangeNeverClashAndMarkedCurvesCount) {
  // 0 and 101 lie directly outside the range 1 to 100, so sharing them is no clash.
  AddCurve("A", 0, true);
  AddCurve("B", 0, true);
  AddCurve("C", 101, true);
  AddCurve("D", 101, true);
  EXPECT_TRUE(service_->CurveIDsUnique());
  // E is marked for deletion but still takes up ID 5, so F clashes with it.
  AddCurve("E", 5, true).SetDeleted(true);
  AddCurve("F", 5, true);
  EXPECT_FALSE(service_->CurveIDsUnique());
}

TEST_F(CurveServiceTest, AMovedCurveLandsAtItsIndexInTheListWithoutIt) {
  for (const char* name : {"A", "B", "C", "D", "E"}) AddCurve(name, 1, false);
  // The index counts in the list after the curve was taken out: without B it is A, C, D, E, and
  // index 2 puts B between C and D.
  service_->MoveEditCurve(*service_->GetHelpCurve(1), 2);
  EXPECT_EQ(EditNames(), (Names{"A", "C", "B", "D", "E"}));
  service_->MoveEditCurve(*service_->GetHelpCurve(4), 0);
  EXPECT_EQ(EditNames(), (Names{"E", "A", "C", "B", "D"}));
  // An index past the end gives null rather than an error.
  EXPECT_EQ(service_->GetHelpCurve(5), nullptr);
}

TEST_F(CurveServiceTest, AnExportAndAnOfflineImportGiveBothListsBack) {
  AddCurve("Help", 9, false);
  AddCurve("First", 1, true);
  AddCurve("Second", 2, true);
  // The edit curves come first among the items, so items[0] is Help and items[1] is First.
  const std::vector<TRef<TSLDictionary>> items = Export({true, true, true});
  ASSERT_EQ(items.size(), 3u);
  // The live curves are no more in the drive than before the export.
  EXPECT_FALSE(service_->GetDownloadCurve(0)->GetDownloaded());
  EXPECT_EQ(As<TSLDictionary>(items[1]->GetObjWithName("Info")).GetString("Type"), "Curves");
  // Yes clears the help window before its curve is read back, so Help appears once and not twice.
  // The download list is replaced as well, which is why First and Second are not doubled.
  box_answer_ = mrYes;
  Import(items);
  EXPECT_EQ(boxes_.back(),
            "Delete all curves in the help window before add the new curves from file?");
  EXPECT_EQ(EditNames(), (Names{"Help"}));
  EXPECT_EQ(DownloadNames(), (Names{"First", "Second"}));
  EXPECT_FALSE(service_->GetDownloadCurve(1)->GetDownloaded());
  // The third setpoint that AddCurve gives each curve, so the data came back and not only the
  // name.
  EXPECT_EQ(service_->GetDownloadCurve(1)->GetRawData(2), -7);
}

// An item without its curve would be written into the file as if saved.
TEST_F(CurveServiceTest, AnExportItemWhoseCurveIsGoneRaisesAndHoldsNoData) {
  AddCurve("Gone", 9, false);
  TCurveDataInterface& curves = service_->DataInterface();
  curves.AddItemSelection("TRUE");
  TExecuteControl control;
  control.StepType = dsBegin;
  curves.Execute(control);
  TDataItem item;
  item.InitDictionary();
  curves.GetItem(0, item);
  // The item was filled while the curve still existed. Deleting the curve between GetItem and the
  // export step makes the export find it missing.
  service_->DeleteEditCurve(*service_->GetHelpCurve(0));
  control.Item = &item;
  control.StepType = dsExport;
  EXPECT_EQ(test::MessageOf([&] { curves.Execute(control); }), "the curve no longer exists");
  EXPECT_FALSE(item.Dictionary()->Exists("Data"));
  // The failed step does not end the pass; the end step still has to run, without an item.
  control.Item = nullptr;
  control.StepType = dsEnd;
  curves.Execute(control);
}

TEST_F(CurveServiceTest, NoToTheQuestionAppendsAndUntickedDownloadCurvesStay) {
  AddCurve("Help", 9, false);
  AddCurve("Kept", 1, true);
  // Only Help is exported. The import then carries no download curve and must leave that list
  // alone.
  const std::vector<TRef<TSLDictionary>> items = Export({true, false});
  box_answer_ = mrNo;
  Import(items);
  // One curve was there already and the import adds the other behind it.
  EXPECT_EQ(EditNames(), (Names{"Help", "Help"}));
  EXPECT_EQ(DownloadNames(), (Names{"Kept"}));
}

// One run of AutoNumerate: the number of curves in the download list, the answer to its question,
// whether the IDs change, and the text of the last box shown.
struct NumberCase {
  int curves;
  int answer;
  bool renumbered;
  const char* box;
};

class CurveNumberTest : public CurveServiceTest,
                        public testing::WithParamInterface<NumberCase> {};

TEST_P(CurveNumberTest, MarkedCurvesKeepTheirIDsAndUseNoNumber) {
  const NumberCase& c = GetParam();
  // All curves start with the same ID, 50, so an ID that was given anew can be told from one that
  // was kept, at least at the indices checked below.
  for (int i = 0; i < c.curves; ++i) AddCurve("C" + std::to_string(i), 50, true);
  service_->GetDownloadCurve(1)->SetDeleted(true);
  box_answer_ = c.answer;
  service_->AutoNumerate();
  EXPECT_EQ(boxes_.back(), c.box);
  EXPECT_EQ(service_->GetDownloadCurve(0)->GetID(), c.renumbered ? 1 : 50);
  EXPECT_EQ(service_->GetDownloadCurve(1)->GetID(), 50);
  // The marked curve at index 1 takes no number, so the curve at index 0 gets 1 and a later one
  // gets its own index: with 100 curves the last one, at index 99, gets 99.
  EXPECT_EQ(service_->GetDownloadCurve(c.curves - 1)->GetID(), c.renumbered ? c.curves - 1 : 50);
}

constexpr char kNumberQuestion[] =
    "This command will distribute new ID numbers to your curves. Do you want to continue?";

// 100 curves are the most that can be numbered. The list of 101 is refused although one of its
// curves is marked and would need no number, so marked curves count towards the limit. The case
// with 3 curves shows that No changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, CurveNumberTest,
    testing::Values(NumberCase{100, mrYes, true, kNumberQuestion},
                    NumberCase{3, mrNo, false, kNumberQuestion},
                    NumberCase{101, mrYes, false,
                               "Auto Numeration failed! There are currently more than 100 curves "
                               "in the list, but there are only 100 different IDs available."}));

}  // namespace
}  // namespace tav

namespace tav {
namespace {

// The check before an export: only download curves are checked, online that the drive holds
// them, offline that their IDs tell them apart.
TEST_F(CurveServiceTest, AnExportOfDownloadCurvesNeedsThemDownloadedOnlineAndUniqueOffline) {
  // The numbers passed are item indices over both lists, help curves first: 0 is Help, 1 is Sent
  // and, once added, 2 is New. The flag says whether the drive is online.
  const TDataInterface& curves = service_->DataInterface();
  AddCurve("Help", 5, false);
  AddCurve("Sent", 5, true, true);
  // Help and Sent share ID 5, but a help curve is not compared with the download list, so nothing
  // is refused.
  EXPECT_EQ(curves.ExportRefusal({0, 1}, true), "");
  EXPECT_EQ(curves.ExportRefusal({0, 1}, false), "");
  // New is not downloaded and has the same ID as Sent, so from here on it breaks both the online
  // rule and the offline one.
  AddCurve("New", 5, true);
  EXPECT_EQ(curves.ExportRefusal({0}, true), "");  // help curves only
  EXPECT_EQ(curves.ExportRefusal({0}, false), "");
  EXPECT_EQ(curves.ExportRefusal({2}, true),
            "The curves in the download window are not downloaded in the controller!\r"
            "Download the curves into the controller before you export the configuration!");
  // Only Sent is selected, yet the export is refused: the IDs are compared over the whole download
  // list, not just among the selected items.
  EXPECT_EQ(curves.ExportRefusal({1}, false),
            "Curve ID must be unique. One or more IDs are used more than once in the download "
            "window!\rPlease give correct IDs or remove not used curves before you export the "
            "configuration!");
}

}  // namespace
}  // namespace tav
