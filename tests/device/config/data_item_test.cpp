/*
 * Checks the info dictionary of a data item and the selection list of a data interface, both in
 * memory and without a device.
 */
#include "device/config/data_item.h"

#include <gtest/gtest.h>

#include "device/config/data_interface.h"
#include "runtime/exception.h"

namespace tav {
namespace {

TEST(DataItemTest, InfoKeysAreWrittenInTheOrderSetAndReadBack) {
  TDataItem item;
  EXPECT_THROW(
      {
        try {
          // The inner handler checks the text and throws again, so that EXPECT_THROW can check the
          // type.
          item.GetInfoDict();
        } catch (const Exception& e) {
          EXPECT_EQ(e.Message(), "TDataItem.GetInfoDict: no data dictionary");
          throw;
        }
      },
      Exception);
  item.InitDictionary();
  item.SetType("Parameters");
  item.SetVersion(2);
  item.SetName("Motor");
  item.SetPath("Configuration");
  const TSLDictionary& info = item.GetInfoDict();
  ASSERT_EQ(info.GetCount(), 4);
  EXPECT_EQ(info.NameAt(0), "Type");
  EXPECT_EQ(info.NameAt(3), "Path");
  EXPECT_EQ(item.GetType(), "Parameters");
  EXPECT_EQ(item.GetName(), "Motor");
  EXPECT_EQ(info.GetInteger("Version"), 2);
}

// The smallest interface that can be created; having no items, it shows that the selection list is
// kept apart from the item count.
class NoItems : public TDataInterface {
 public:
  int32_t GetTypeCount() const override { return 0; }
  std::string GetTypeName(int32_t) const override { return ""; }
  int32_t GetItemCount() const override { return 0; }
  void Execute(TExecuteControl&) override {}
  void GetItem(int32_t, TDataItem&) const override {}
};

TEST(DataInterfaceTest, SelectionEntriesCompareWithoutRegardToCase) {
  NoItems data;
  EXPECT_EQ(data.ImportFlags, 3);
  EXPECT_EQ(data.ExportFlags, 3);
  EXPECT_EQ(data.MinImportLevel, 1);
  data.AddItemSelection("true");
  data.AddItemSelection("TRUE");
  data.AddItemSelection("yes");
  EXPECT_TRUE(data.IsItemSelected(0));
  EXPECT_TRUE(data.IsItemSelected(1));
  EXPECT_FALSE(data.IsItemSelected(2));
  // Index 3 lies past the three entries and reads as not selected instead of raising. "yes" at
  // index 2 is not selected either, as just "true" in any case counts.
  EXPECT_FALSE(data.IsItemSelected(3));
  data.SetItemSelected(1, false);
  // A changed entry is written in capitals, whatever spelling it had before.
  EXPECT_EQ(data.Selection[1], "FALSE");
  data.ClearItemSelection();
  EXPECT_TRUE(data.Selection.empty());
}

}  // namespace
}  // namespace tav
