#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "edition/table/zeb_data_interface.h"
#include "edition/table/zeb_table.h"
#include "edition/table/zeb_table_entry.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/composites/sl_record.h"
#include "tests/edition/zeb_table_fixture.h"
#include "ui/application.h"

namespace tav {
namespace {

// The item's table is written to the drive by the writer of the program folder built from
// app/dist (the tests' program folder adds none), which reaches the simulated table drive
// through the program's script classes.
class ZebDataInterfaceTest : public test::ZebTableFixture {
 protected:
  TRef<TSLDictionary> Export(TZebService& service) {
    TDataItem item;
    item.InitDictionary();
    service.DataInterface().GetItem(0, item);
    control_.Item = &item;
    Step(service, dsBegin);
    Step(service, dsExport);
    Step(service, dsEnd);
    control_.Item = nullptr;
    return item.Dictionary();
  }
  // The import of the item; why it could not be written, each time it could not.
  std::vector<std::string> Import(TZebService& service, TSLDictionary& stored) {
    std::vector<std::string> failures;
    control_.OnStepFailed = [&failures](const std::string& reason) { failures.push_back(reason); };
    TDataItem item;
    item.SetDictionary(&stored);
    control_.Item = &item;
    Step(service, dsBegin);
    try {
      Step(service, dsImport);
    } catch (const std::exception& e) {
      control_.StepFailed(e.what());  // as the configuration transfer takes a step that raises
    }
    EXPECT_TRUE(PumpWithLoop([&] { return !control_.Waiting(); }));
    Step(service, dsEnd);
    control_.Item = nullptr;
    return failures;
  }
  void Step(TZebService& service, int32_t type) {
    control_.StepType = type;
    service.DataInterface().Execute(control_);
  }
  // The drive's table: its header and its entries.
  std::vector<std::string> DriveTable() {
    std::vector<std::string> table{ZebDrive().HeaderImage()};
    for (int number = 1; number <= ZebDrive().EntryCount(); ++number) {
      table.push_back(ZebDrive().Entry(number));
    }
    return table;
  }
  // The table as the service would write it with its own requests.
  static std::vector<std::string> Image(const TZebTable& table) {
    std::vector<std::string> image{table.SaveToImage().substr(1)};
    for (int32_t i = 0; i < table.GetCommandCount(); ++i) {
      image.push_back(EncodeZebTableEntry(table.GetCommand(i), i + 1).substr(3));
    }
    return image;
  }

  TApplication application_;  // the writer waits for the drive in the application's loop
  TExecuteControl control_;
};

TSLDictionary& TableData(const TRef<TSLDictionary>& stored) {
  return As<TSLDictionary>(
      As<TSLDictionary>(stored->GetObjWithName("Data")).GetObjWithName("Data"));
}

TSLRecord& StoredCommand(const TRef<TSLDictionary>& stored, int32_t index) {
  return As<TSLRecord>(As<TSLArray>(TableData(stored).GetObjWithName("CmdArray"))
                           .GetObjAtIndex(index));
}

TEST_F(ZebDataInterfaceTest, AnExportHoldsTheTableAndAnImportWritesItToTheDrive) {
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  const TRef<TSLDictionary> stored = Export(service);
  EXPECT_EQ(As<TSLDictionary>(stored->GetObjWithName("Info")).GetString("Type"), "ZebTable");
  TSLDictionary& data = TableData(stored);
  EXPECT_EQ(data.GetString("ZebTableName"), "My Axis");
  EXPECT_EQ(data.GetInteger("CmdCount"), 256);

  data.SetString("ZebTableName", "Short Axis");
  data.SetInteger("CmdCount", 3);
  data.SetInteger("Orientation", 45);
  StoredCommand(stored, 0).SetInteger("Value", 650000);  // 65 mm
  EXPECT_EQ(Import(service, *stored), std::vector<std::string>{});
  EXPECT_EQ(service.Table().TableName, "Short Axis");
  ASSERT_EQ(service.Table().GetCommandCount(), 3);
  // The drive holds the table as the service itself would write it.
  EXPECT_EQ(DriveTable(), Image(service.Table()));
  EXPECT_EQ(ZebDrive().Entry(1), sim::DriveZebTable::EntryImage(1, "Go Out", 650000, 0, 100));
}

// Each table is checked, and the drive asked what it is, before anything is written: a table
// that the drive cannot take, another drive or a write that the drive refuses leave the drive's
// table as it was, and the service's with it; the item names the reason.
TEST_F(ZebDataInterfaceTest, ATableThatCannotBeWrittenLeavesTheDrivesTableAndSaysWhy) {
  struct Case {
    const char* name;
    void (*change)(TSLDictionary& table, sim::DriveModel& drive);
    const char* reason;
  };
  const Case cases[] = {
      {"caption of 16 characters",
       [](TSLDictionary& table, sim::DriveModel&) {
         As<TSLRecord>(As<TSLArray>(table.GetObjWithName("CmdArray")).GetObjAtIndex(1))
             .SetString("Caption", "Sixteen letters!");
       },
       "the table's command 2 has a Caption of 16 characters; the drive takes 15; nothing was "
       "written"},
      {"voltage beyond 16 bits",
       [](TSLDictionary& table, sim::DriveModel&) { table.SetInteger("Voltage", 70000); },
       "the table has no Voltage from 0 to 65535; nothing was written"},
      {"another drive",
       [](TSLDictionary&, sim::DriveModel& drive) { drive.Memory().SetParameter(1020, "S1"); },
       "this table goes to a drive of the device type Zeb T1 with the operating-system tree "
       "Zeb_T1 (any version); the drive is of the device type S1 with the operating-system tree "
       "Zeb_T1_V01S02; nothing was written"},
      {"write refused",
       [](TSLDictionary&, sim::DriveModel& drive) { drive.SetRefusedAt(0x31, 1, 0x02); },
       "the drive answered the write of the table with result"},
  };
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = DriveTable();
    const TRef<TSLDictionary> stored = Export(service);
    TableData(stored).SetString("ZebTableName", "Changed");
    c.change(TableData(stored), line_.drive);
    const std::vector<std::string> failures = Import(service, *stored);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find(c.reason), std::string::npos) << failures[0];
    EXPECT_EQ(DriveTable(), before);
    EXPECT_EQ(service.Table().TableName, "My Axis");
    line_.drive.Memory().SetParameter(1020, "Zeb T1");
  }
}

// The drive's operating-system tree is of the family the table is for whether or not its name
// carries a version: a name without one is compared whole.
TEST_F(ZebDataInterfaceTest, ATreeNamedWithoutItsVersionIsComparedWhole) {
  const struct {
    const char* tree;
    bool takes;
  } cases[] = {{"Zeb_T1", true}, {"zeb_t1_V2S0", true}, {"Zeb_T12", false},
               {"Zeb_T1X_V01S02", false}, {"Zeb", false}};
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  for (const auto& c : cases) {
    line_.drive.Memory().SetParameter(1300, c.tree);
    const TRef<TSLDictionary> stored = Export(service);
    TableData(stored).SetString("ZebTableName", c.tree);
    const std::vector<std::string> failures = Import(service, *stored);
    EXPECT_EQ(failures.empty(), c.takes) << c.tree;
    EXPECT_EQ(service.Table().TableName == c.tree, c.takes) << c.tree;
  }
}

TEST_F(ZebDataInterfaceTest, ALostDriveGetsNothingAndTheItemSaysWhy) {
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  const TRef<TSLDictionary> stored = Export(service);
  TableData(stored).SetString("ZebTableName", "Again");
  line_.drive.SetSilent(true);
  ASSERT_TRUE(PumpUntil([&] { return device.DeviceType() == dtConnectionLost; }, true));
  const size_t before = line_.drive.Requests().size();
  EXPECT_EQ(Import(service, *stored),
            std::vector<std::string>{"the connection to the drive is lost"});
  EXPECT_EQ(service.Table().TableName, "My Axis");
  // The polls of the drive's status and of its table's status alone.
  for (size_t i = before; i < line_.drive.Requests().size(); ++i) {
    const std::string request = line_.drive.Requests()[i];
    EXPECT_TRUE(request[0] == '\x03' || request.starts_with("\x8C\x03")) << request;
  }
}

TEST_F(ZebDataInterfaceTest, WithoutAWriterTheTableStaysAndTheItemSaysWhy) {
  TObjLoaderManager without_table;
  ObjLoaderManager = &without_table;
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  const std::vector<std::string> before = DriveTable();
  const TRef<TSLDictionary> stored = Export(service);
  TableData(stored).SetString("ZebTableName", "Again");
  EXPECT_EQ(Import(service, *stored), std::vector<std::string>{"ObjsWriter does not exists."});
  EXPECT_EQ(service.Table().TableName, "My Axis");
  EXPECT_EQ(DriveTable(), before);
  ObjLoaderManager = &obj_loader_manager_;
}

}  // namespace
}  // namespace tav
