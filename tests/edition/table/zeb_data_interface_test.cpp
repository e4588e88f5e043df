#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "edition/table/zeb_data_interface.h"
#include "edition/table/zeb_table.h"
#include "script/composites/sl_dictionary.h"
#include "tests/edition/zeb_table_fixture.h"

namespace tav {
namespace {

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
  // The import of the item; the log lines of the control.
  std::vector<std::string> Import(TZebService& service, TSLDictionary& stored) {
    std::vector<std::string> log;
    control_.OnLog = [&log](const std::string& text) { log.push_back(text); };
    TDataItem item;
    item.SetDictionary(&stored);
    control_.Item = &item;
    Step(service, dsBegin);
    Step(service, dsImport);
    EXPECT_TRUE(PumpUntil([&] { return !control_.Waiting(); }));
    Step(service, dsEnd);
    control_.Item = nullptr;
    return log;
  }
  void Step(TZebService& service, int32_t type) {
    control_.StepType = type;
    service.DataInterface().Execute(control_);
  }
  std::vector<std::string> WriterLines() const {
    std::vector<std::string> lines;
    for (const std::string& line : LinesOf("[0000] ***INFO: ")) {
      if (line.rfind("ZebTableWriter", 0) == 0) lines.push_back(line);
    }
    return lines;
  }

  TExecuteControl control_;
};

TEST_F(ZebDataInterfaceTest, AnExportHoldsTheTableAndAnImportReloadsAndWritesIt) {
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  const TRef<TSLDictionary> stored = Export(service);
  EXPECT_EQ(As<TSLDictionary>(stored->GetObjWithName("Info")).GetString("Type"), "ZebTable");
  const auto& form = As<TSLDictionary>(stored->GetObjWithName("Data"));
  auto& data = As<TSLDictionary>(form.GetObjWithName("Data"));
  EXPECT_EQ(data.GetString("ZebTableName"), "My Axis");
  EXPECT_EQ(data.GetInteger("CmdCount"), 256);

  data.SetString("ZebTableName", "BOX1");
  data.SetInteger("CmdCount", 2);
  EXPECT_EQ(Import(service, *stored), std::vector<std::string>{});
  EXPECT_EQ(service.Table().TableName, "BOX1");
  EXPECT_EQ(service.Table().GetCommandCount(), 2);
  EXPECT_EQ(WriterLines(),
            std::vector<std::string>{"ZebTableWriter " + device.Name() + " ZebTable 1 BOX1 2"});
}

// The item's table with the name.
TRef<TSLDictionary> Named(const TRef<TSLDictionary>& stored, const std::string& name) {
  As<TSLDictionary>(As<TSLDictionary>(stored->GetObjWithName("Data")).GetObjWithName("Data"))
      .SetString("ZebTableName", name);
  return stored;
}

TEST_F(ZebDataInterfaceTest, AFailingWriterLeavesAWarningAndTheImportGoesOn) {
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  const std::vector<std::string> log = Import(service, *Named(Export(service), "Fail"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("ZebTable: ", 0), 0u);
  EXPECT_NE(log[0].find("the drive refused the table"), std::string::npos);
  EXPECT_EQ(service.Table().TableName, "Fail");
}

TEST_F(ZebDataInterfaceTest, WithoutAWriterTheImportGoesOnWithAWarning) {
  TObjLoaderManager without_table;
  ObjLoaderManager = &without_table;
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  EXPECT_EQ(Import(service, *Named(Export(service), "Again")),
            std::vector<std::string>{"ZebTable: ObjsWriter does not exists."});
  EXPECT_EQ(service.Table().TableName, "Again");
  ObjLoaderManager = &obj_loader_manager_;
}

}  // namespace
}  // namespace tav
