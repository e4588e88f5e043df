/*
 * Checks the tree in which a user ticks the data to export or import. InitExport works on a list
 * of interfaces and InitImport on an array of items; both build a root, groups and items, and
 * clicks change the ticks. The outcome is applied when the form closes with OK: an export writes
 * each interface's selection and drops interfaces with nothing ticked, an import deletes the
 * unticked items from the array. Cancel leaves the data as it was.
 */
#include "device/config/mod_check_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/config/data_interface.h"
#include "device/config/data_item.h"
#include "script/composites/sl_array.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "ui/application.h"

namespace tav {
namespace {

// An interface of named items.
class NamedItems : public TDataInterface {
 public:
  // The default flags let an interface appear in offline and online exports alike.
  NamedItems(const std::string& name, std::vector<std::string> items, uint8_t export_flags = 3)
      : items_(std::move(items)) {
    Name = name;
    ExportFlags = export_flags;
  }
  int32_t GetTypeCount() const override { return 1; }
  std::string GetTypeName(int32_t) const override { return Name; }
  int32_t GetItemCount() const override { return static_cast<int32_t>(items_.size()); }
  void Execute(TExecuteControl&) override {}
  void GetItem(int32_t index, TDataItem& item) const override {
    // An index outside the list raises through at(), so a wrong index from the form fails the
    // test.
    item.SetName(items_.at(static_cast<size_t>(index)));
  }

 private:
  std::vector<std::string> items_;
};

// Curves: the first help items under "Help Curve", the rest under "Download Curve".
class CurveItems : public NamedItems {
 public:
  CurveItems(std::vector<std::string> items, int32_t help)
      : NamedItems("Curves", std::move(items)), help_(help) {}
  std::string GetItemGroup(int32_t index) const override {
    // With help = 2 the items H1, H2 and D1 fall into "Help Curve", "Help Curve" and "Download
    // Curve".
    return index < help_ ? "Help Curve" : "Download Curve";
  }

 private:
  int32_t help_;
};

class ModCheckFormTest : public testing::Test {
 protected:
  ModCheckFormTest() { CreateStorageManager("/"); }
  ~ModCheckFormTest() override {
    delete StorageManager;
    StorageManager = nullptr;
  }

  // Clicks the node twice: it becomes selected, then it toggles.
  void Toggle(TTreeNode* node) {
    // Works for a node that is not selected yet. On a selected node the first click would already
    // toggle and the second would undo it.
    form_.TreeView->UserMouseDown(node);
    form_.TreeView->UserMouseDown(node);
  }
  // The result is set before Close, because closing is what applies or drops the choice. The ticks
  // survive a close, so a test can cancel first and then confirm the same choice.
  void CloseWith(int result) {
    form_.Show();
    form_.SetModalResult(result);
    form_.Close();
  }
  TTreeNode* Root() const { return form_.TreeView->Item(0); }
  static std::vector<std::string> Names(const std::vector<TDataInterface*>& list) {
    std::vector<std::string> names;
    for (const TDataInterface* each : list) names.push_back(each->Name);
    return names;
  }

  TApplication application_;
  TModCheckForm form_{nullptr};
};

TEST_F(ModCheckFormTest, AnOfflineExportListsTheInterfacesWithItemsFlaggedForOffline) {
  NamedItems parameters("Parameters", {"Motor", "Axis"});
  NamedItems empty("Variables", {});
  NamedItems online_only("Messages", {"All"}, TDataInterface::kOnline);
  std::vector<TDataInterface*> list{&parameters, &empty, &online_only};
  // The form shortens the caller's list itself: in mode 2 it removes the interface without items
  // and the one flagged for online alone. Mode 1 below keeps the latter.
  form_.InitExport(list, 2);
  EXPECT_EQ(form_.Caption(), "Select the data to be exported.");
  EXPECT_EQ(Names(list), std::vector<std::string>{"Parameters"});
  EXPECT_EQ(Root()->Text(), "Export All");
  ASSERT_EQ(Root()->Count(), 1);
  EXPECT_EQ(Root()->Item(0)->Item(1)->Text(), "Axis");
  EXPECT_EQ(Root()->Item(0)->Item(1)->StateIndex(), TModCheckForm::kChecked);
  // The selection is filled on opening, one entry per item, with everything ticked.
  EXPECT_EQ(parameters.Selection, (std::vector<std::string>{"TRUE", "TRUE"}));

  list = {&parameters, &online_only};
  form_.InitExport(list, 1);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Parameters", "Messages"}));
}

TEST_F(ModCheckFormTest, OkWritesTheExportChoiceAndCancelChangesNothing) {
  NamedItems parameters("Parameters", {"Motor", "Axis"});
  NamedItems variables("Variables", {"User Defined"});
  std::vector<TDataInterface*> list{&parameters, &variables};
  form_.InitExport(list, 2);
  Toggle(Root()->Item(0)->Item(0));
  // Unticking a group reaches down to its items. The root stays ticked, because "Axis" in the
  // other group still is.
  Toggle(Root()->Item(1));
  EXPECT_EQ(Root()->Item(1)->Item(0)->StateIndex(), TModCheckForm::kUnchecked);
  EXPECT_EQ(Root()->StateIndex(), TModCheckForm::kChecked);
  CloseWith(mrCancel);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Parameters", "Variables"}));
  EXPECT_EQ(parameters.Selection, (std::vector<std::string>{"TRUE", "TRUE"}));
  CloseWith(mrOk);
  // "Variables" has no ticked item left and so leaves the list altogether.
  EXPECT_EQ(Names(list), std::vector<std::string>{"Parameters"});
  EXPECT_EQ(parameters.Selection, (std::vector<std::string>{"FALSE", "TRUE"}));
}

TEST_F(ModCheckFormTest, AnExportSplitsTheCurvesAndUntickingHelpCurveKeepsTheDownloadCurves) {
  CurveItems curves({"H1", "H2", "D1"}, 2);
  std::vector<TDataInterface*> list{&curves};
  form_.InitExport(list, 2);
  TTreeNode* group = Root()->Item(0);
  ASSERT_EQ(group->Count(), 2);
  EXPECT_EQ(group->Item(0)->Text(), "Help Curve");
  EXPECT_EQ(group->Item(0)->Count(), 2);
  EXPECT_EQ(group->Item(1)->Text(), "Download Curve");
  EXPECT_EQ(group->Item(1)->Item(0)->Text(), "D1");
  Toggle(group->Item(0));
  CloseWith(mrOk);
  // The selection follows the item order of the interface, not the tree: both help curves are off
  // and D1 stays on.
  EXPECT_EQ(curves.Selection, (std::vector<std::string>{"FALSE", "FALSE", "TRUE"}));
}

TEST_F(ModCheckFormTest, UncheckingTheLastCheckedChildUnchecksTheAncestorsAndCheckingChecksThem) {
  NamedItems parameters("Parameters", {"Motor"});
  std::vector<TDataInterface*> list{&parameters};
  form_.InitExport(list, 2);
  TTreeNode* motor = Root()->Item(0)->Item(0);
  form_.TreeViewClick(motor);
  EXPECT_EQ(motor->StateIndex(),
            TModCheckForm::kChecked);  // the first click only selects
  // Motor is the only item, so unticking it clears its group and the root; the next click ticks
  // the whole chain again.
  form_.TreeViewClick(motor);
  EXPECT_EQ(Root()->StateIndex(), TModCheckForm::kUnchecked);
  form_.TreeViewClick(motor);
  EXPECT_EQ(Root()->StateIndex(), TModCheckForm::kChecked);
  EXPECT_EQ(Root()->Item(0)->StateIndex(), TModCheckForm::kChecked);
}

// Groups follow runs of neighbouring items: Motor and Axis, then C1 and C2, then IO. "Parameters"
// therefore appears twice and is not merged.
TEST_F(ModCheckFormTest, AnImportGroupsRunsOfEqualTypesAndOkDeletesTheUntickedItems) {
  TRef<TSLObject> items = CurrentStorageManager().StringToObject(
      "[A [D /Info [D /Type 'Parameters' /Name 'Motor']] [D /Info [D /Type 'Parameters' /Name "
      "'Axis']] [D /Info [D /Type 'Curves' /Name 'C1'] /Data [D /Info [D /Downloaded #1]]] [D "
      "/Info [D /Type 'Curves' /Name 'C2']] [D /Info [D /Type 'Parameters' /Name 'IO']]]");
  // The array belongs to the object held by items, which must live as long as the form edits it in
  // place.
  auto& array = As<TSLArray>(items.Get());
  form_.InitImport(array);
  EXPECT_EQ(form_.Caption(), "Select the data to be imported.");
  EXPECT_EQ(Root()->Text(), "Import All");
  ASSERT_EQ(Root()->Count(), 3);
  EXPECT_EQ(Root()->Item(2)->Text(), "Parameters");
  TTreeNode* curves = Root()->Item(1);
  ASSERT_EQ(curves->Count(), 2);
  // C1 carries data marked as downloaded and goes under "Download Curve"; C2 has no such mark and
  // goes under "Help Curve".
  EXPECT_EQ(curves->Item(0)->Text(), "Download Curve");
  EXPECT_EQ(curves->Item(1)->Text(), "Help Curve");
  // Unticks Axis, C2 and, through its group, IO.
  Toggle(Root()->Item(0)->Item(1));
  Toggle(curves->Item(1));
  Toggle(Root()->Item(2));
  CloseWith(mrCancel);
  EXPECT_EQ(array.GetCount(), 5);
  CloseWith(mrOk);
  ASSERT_EQ(array.GetCount(), 2);
  // Motor and C1 remain, so C1 has moved from index 2 to index 1.
  EXPECT_EQ(As<TSLDictionary>(As<TSLDictionary>(array.GetObjAtIndex(1)).GetObjWithName("Info"))
                .GetString("Name"),
            "C1");
}

}  // namespace
}  // namespace tav
