/*
 * Tests the data interface through which user-defined variable sections are exported into
 * configuration items and imported from them. Run executes one step through a TExecuteControl,
 * pumps the main scheduler until it is idle and gives the error text, with an empty text meaning
 * success. The import tests take an item from Exported, rename it to choose the target section,
 * and feed it back, sometimes damaged. Results are read from the service's sections, which the
 * interface works on directly.
 */
#include "data/config/variable_data_interface.h"

#include <gtest/gtest.h>

#include "data/variables/dir_item.h"
#include "device/config/data_item.h"
#include "device/info/execute_control.h"
#include "runtime/exception.h"
#include "script/composites/sl_array.h"
#include "tests/data/variables/variable_fixture.h"
#include "tests/support/message_of.h"
#include "tests/support/pump.h"

namespace tav {
namespace {

class VariableDataInterfaceTest : public test::VariableFixture {
 protected:
  TVariableDataInterface& Interface() { return Service().DataInterface(); }

  // A user's section of three variables: at an address, at a bit of a word, and by UPID.
  TDirItem& ThreeVariables(const std::string& name) {
    TDirItem& section = Service().CreateDir(name, name, vkUserDefined, 3);
    section.AddVarItem("", "", vkUserDefined, -1, "UInt16")
        .LoadDefinition(Definition("/Caption 'Word' /Address '1000'"));
    section.AddVarItem("", "", vkUserDefined, -1, "Bool16")
        .LoadDefinition(Definition("/Caption 'Ready' /Address '0020:1000.3'"));
    section.AddVarItem("2000", "", vkDevice, -1, "UInt16")
        .LoadDefinition(Definition("/Caption 'Speed' /UPID 2000 /UUID 1"));
    return section;
  }
  // The caller gets a reference into the decoded object, and decoded_ holds that object for the
  // fixture's lifetime. Without it the object could be gone before LoadDefinition reads it.
  const TSLDictionary& Definition(const std::string& fields) {
    decoded_.push_back(storage_.Decode("[D " + fields + "]"));
    return As<TSLDictionary>(decoded_.back().Get());
  }
  // One step of the type on the item, run to its end; the error it raised, or empty.
  std::string Run(int32_t step_type, TDataItem& item) {
    TExecuteControl control;
    std::string error;
    control.StepType = step_type;
    control.Item = &item;
    // The handler may run more than once, as a step can ask to be repeated. After an error Repeat
    // is cleared, or the failed step could be started again and the pump would not see it end.
    control.OnExecute = [&](TExecuteControl& running) {
      try {
        Interface().Execute(running);
      } catch (const Exception& e) {
        running.Repeat = false;
        error = e.Message();
      }
    };
    control.Execute(nullptr);
    // The control and the captured locals live in this frame, so the step must be over before the
    // function returns. Being idle is not enough while the control is still waiting.
    EXPECT_TRUE(test::PumpUntil(main_.Scheduler(), [&] {
      return control.State() == TExecuteControl::csIdle && !control.Waiting();
    }));
    return error;
  }
  // The item of the section as an export writes it.
  TDataItem Exported(const std::string& name) {
    // The dictionary must exist before the step, as the export writes its "Items" list into it.
    // The name selects the section to export.
    TDataItem item;
    item.InitDictionary();
    item.SetName(name);
    EXPECT_EQ(Run(dsExport, item), "");
    return item;
  }
  static std::vector<std::string> Names(const TDirItem& section) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < section.GetVarCount(); ++i) names.push_back(section.GetVarName(i));
    return names;
  }

  std::vector<TRef<TSLObject>> decoded_;
};

// An empty list would be written into the file as the section's.
TEST_F(VariableDataInterfaceTest, AnExportItemWhoseSectionIsGoneRaisesAndHoldsNoList) {
  TDataItem item;
  item.InitDictionary();
  item.SetName("Gone");
  EXPECT_EQ(Run(dsExport, item), "the section no longer exists");
  EXPECT_FALSE(item.Dictionary()->Exists("Items"));
}

TEST_F(VariableDataInterfaceTest, ItemsAreTheUserSectionsThatHoldVariables) {
  EXPECT_EQ(Interface().Name, "Variables");
  EXPECT_EQ(Interface().ImageIndex, 100);
  EXPECT_EQ(Interface().GetTypeCount(), 1);
  EXPECT_EQ(Interface().GetTypeName(0), "Variables");
  EXPECT_EQ(test::MessageOf([&] { Interface().GetTypeName(1); }), "index out of bounds");
  EXPECT_EQ(Interface().GetItemCount(), 0);
  Service().CreateDir("Empty", "Empty", vkUserDefined, 3);
  AddDevice("UInt16", "/UPID 1234");  // a module section
  // Neither section counts: "Empty" is the user's but holds no variable, and the device's section
  // is not user-defined.
  EXPECT_EQ(Interface().GetItemCount(), 0);
  ThreeVariables("Mine");
  ASSERT_EQ(Interface().GetItemCount(), 1);
  TDataItem item;
  item.InitDictionary();
  Interface().GetItem(0, item);
  const TSLDictionary& info = item.GetInfoDict();
  EXPECT_EQ(info.GetString("Type"), "Variables");
  EXPECT_EQ(info.GetInteger("Version"), 1);
  EXPECT_EQ(info.GetString("Name"), "Mine");
  EXPECT_EQ(info.GetString("Path"), "Variables");
  // With one item, 0 is the only valid index, and 1 raises instead of leaving the item half
  // filled.
  EXPECT_EQ(test::MessageOf([&] { Interface().GetItem(1, item); }), "index out of bounds");
}

TEST_F(VariableDataInterfaceTest, AnExportWritesEachDefinitionInOrder) {
  ThreeVariables("Mine");
  const TDataItem item = Exported("Mine");
  const auto& items = As<TSLArray>(item.Dictionary()->GetObjWithName("Items"));
  ASSERT_EQ(items.GetCount(), 3);
  const auto& word = As<TSLDictionary>(items.GetObjAtIndex(0));
  EXPECT_EQ(word.GetString("Name"), "Word");
  EXPECT_EQ(word.GetString("Address"), "1000");
  // A variable given by its address has no parameter behind it, so its UPID is written as -1. The
  // third one is given by UPID and writes 2000.
  EXPECT_EQ(word.GetInteger("UPID"), -1);
  EXPECT_EQ(word.GetString("VarType"), "UInt16");
  EXPECT_EQ(As<TSLDictionary>(items.GetObjAtIndex(1)).GetString("Address"), "0020:1000.3");
  const auto& speed = As<TSLDictionary>(items.GetObjAtIndex(2));
  EXPECT_EQ(speed.GetString("Name"), "Speed");
  EXPECT_EQ(speed.GetInteger("UPID"), 2000);
}

// One exported item is imported twice under other names: into a section that exists with other
// content, then into one that has to be made.
TEST_F(VariableDataInterfaceTest, AnImportReplacesTheSectionOrMakesIt) {
  ThreeVariables("Mine");
  TDataItem item = Exported("Mine");
  TDirItem& other = Service().CreateDir("Other", "Other", vkUserDefined, 7);
  other.AddVarItem("", "Old", vkUserDefined, -1, "UInt8");
  item.SetName("Other");
  EXPECT_EQ(Run(dsImport, item), "");
  // The old variable is gone and the order is that of the export. The reference taken before the
  // import is still used, so the import must refill the existing section and not put a new object
  // in its place.
  EXPECT_EQ(Names(other), (std::vector<std::string>{"Word", "Ready", "Speed"}));
  EXPECT_EQ(other.GetVarItem(1).Bit(), 3);
  // The text '0020:1000.3' is segment 0x0020, offset 0x1000 and bit 3: 0x0020 shifted left by 16
  // bits plus 0x1000 gives 0x201000.
  EXPECT_EQ(other.GetVarItem(1).Address(), 0x201000u);
  // The kind is not the same for the whole section: the entry with a UPID comes back as a device
  // variable, those with addresses as user-defined ones.
  EXPECT_EQ(other.GetVarItem(2).Kind(), vkDevice);
  EXPECT_EQ(other.GetVarItem(2).DeviceUPID(), 2000);
  EXPECT_EQ(other.GetVarItem(0).Kind(), vkUserDefined);

  item.SetName("New");
  EXPECT_EQ(Run(dsImport, item), "");
  TDirItem* made = Service().FindDir("New");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Kind(), vkUserDefined);
  // A section made by an import gets permission 3, and its caption is the item's name.
  EXPECT_EQ(made->Permission(), 3);
  EXPECT_EQ(made->Caption(), "New");
  EXPECT_EQ(made->GetVarCount(), 3);
  EXPECT_EQ(Service().Provider().CurrentClient(), nullptr);  // the turn went back
}

TEST_F(VariableDataInterfaceTest, AFailedImportLeavesTheServiceWorking) {
  ThreeVariables("Mine");
  TDataItem item = Exported("Mine");
  auto& items = As<TSLArray>(item.Dictionary()->GetObjWithName("Items"));
  // Damages the second of three entries, so the import fails after it has already added the first.
  As<TSLDictionary>(items.GetObjAtIndex(1)).SetString("VarType", "Bogus");
  item.SetName("Broken");
  EXPECT_EQ(Run(dsImport, item),
            "TVariableManager.GetVariableClass: variable class with name Bogus doesn't exist");
  // A failed import is not rolled back: "Word" was added before the error and stays in the
  // section.
  EXPECT_EQ(Names(*Service().FindDir("Broken")), (std::vector<std::string>{"Word"}));
  // The turn at the provider must be given back after an error too, or later clients would wait
  // for it.
  EXPECT_EQ(Service().Provider().CurrentClient(), nullptr);

  // A fresh export replaces the damaged item. Importing it into the same section clears the
  // leftover "Word", so the count is 3 and not 4.
  item = Exported("Mine");
  item.SetName("Broken");
  EXPECT_EQ(Run(dsImport, item), "");
  EXPECT_EQ(Service().FindDir("Broken")->GetVarCount(), 3);
  TVarItem& word = Service().FindDir("Broken")->GetVarItem(0);
  // A read request is marked inside an update and then processed, which shows that the service
  // still completes its cycle after the failure.
  Service().BeginUpdate();
  word.RequestRead();
  Service().EndOfUpdate();
  RunReady();
  EXPECT_FALSE(Service().TransferPending());  // the drive is not online: the marks are dropped
}

}  // namespace
}  // namespace tav
