/*
 * Loads a small dictionary text into a registry and checks lookup by path, refused reads and
 * writes, and saving. The fixture creates the storage set-up first, which moves the current folder
 * to "work", and then loads "ViewConfig.ini" from there by its bare name. The tests address that
 * tree with backslash-separated paths and compare single values, error texts or the whole tree.
 */
#include "script/storage/program_registry.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "script/values/sl_string.h"
#include "script/storage/storage_manager.h"
#include "tests/script/storage_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

class ProgramRegistryTest : public ::testing::Test {
 protected:
  ProgramRegistryTest() {
    setup.folder.WriteFile(
        "work/ViewConfig.ini",
        "[D /LoginConfig [D /PortName 'COM1' /Baud 38400 ] /Language 'English' ]");
    registry.Load("ViewConfig.ini");
  }

  // Must stay declared before registry: members are built in this order and destroyed in reverse,
  // so the storage manager is there for Load and outlives the tree.
  test::TStorageSetup setup;
  TProgramRegistry registry;
};

TEST_F(ProgramRegistryTest, ValuesAreFoundByPathWithoutRegardToCase) {
  EXPECT_EQ(As<TSLString>(registry.GetKey("LoginConfig\\PortName")).Value(), "COM1");
  EXPECT_EQ(As<TSLString>(registry.GetKey("loginconfig\\PORTNAME")).Value(), "COM1");
  EXPECT_EQ(registry.GetDirKey("LOGINCONFIG").GetInteger("baud"), 38400);
  EXPECT_EQ(registry.Root().GetString("Language"), "English");
}

TEST_F(ProgramRegistryTest, MissingKeysAreReportedAndNeverAdded) {
  // Taken before the refused calls, so the comparison at the end would show a key that a failed
  // lookup or write had left behind.
  const std::string before = StorageManager->ObjectToString(&registry.Root());
  // The message depends on where the path fails. A missing last part is named alone by the
  // dictionary, a missing part before it gives the registry's message with the whole path, and
  // stepping through a plain value fails as a cast. GetDirKey reports a missing key and a key that
  // is no dictionary alike.
  struct Case {
    std::function<void()> action;
    std::string message;
  } const cases[] = {
      {[&] { registry.GetKey("LoginConfig\\Parity"); },
       "TSLDictionary error: no object named Parity"},
      {[&] { registry.GetKey("Login\\PortName"); },
       "TProgramRegistry: key Login\\PortName not found"},
      {[&] { registry.GetKey("LoginConfig\\PortName\\X"); }, "Invalid class typecast"},
      {[&] { registry.GetKey("\\LoginConfig"); }, "TProgramRegistry: key \\LoginConfig not found"},
      {[&] { registry.GetDirKey("LoginConfig\\PortName"); },
       "TProgramRegistry.GetDirKey: key LoginConfig\\PortName not found"},
      {[&] { registry.GetDirKey("ViewInfo"); },
       "TProgramRegistry.GetDirKey: key ViewInfo not found"},
      {[&] { registry.WriteString("LoginConfig\\Parity", "None"); },
       "TSLDictionary error: no object named Parity"},
      {[&] { registry.WriteInteger("LoginConfig\\PortName", 3); }, "Invalid class typecast"},
      {[&] { registry.WriteString("LoginConfig\\Baud", "fast"); }, "Invalid class typecast"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf(c.action), c.message);
  EXPECT_EQ(StorageManager->ObjectToString(&registry.Root()), before);
}

TEST_F(ProgramRegistryTest, ChangesAreSavedAndReadBackEqual) {
  std::filesystem::create_directories(setup.folder.Path("work/Archives"));
  registry.WriteString("LoginConfig\\PortName", "COM3");
  registry.WriteInteger("LoginConfig\\Baud", 9600);
  // The second name goes into an archive: "Config" becomes the file Config.sla and "TavCmdr.ini"
  // the entry within it.
  for (const std::string name : {"ViewConfig.ini", "archive://Archives\\Config\\TavCmdr.ini"}) {
    registry.Save(name);
    // A fresh registry, so what it holds can have come only from the saved data.
    TProgramRegistry copy;
    copy.Load(name);
    EXPECT_TRUE(copy.Root().IsEqual(&registry.Root())) << name;
    EXPECT_EQ(As<TSLString>(copy.GetKey("LoginConfig\\PortName")).Value(), "COM3") << name;
  }
  EXPECT_TRUE(setup.folder.Exists("work/Archives/Config.sla"));
}

TEST_F(ProgramRegistryTest, LoadingAnythingButADictionaryLeavesTheTreeEmpty) {
  // An array is valid script text but no dictionary, so Load raises no error here and leaves an
  // empty root.
  setup.folder.WriteFile("work/list.ini", "[A 1 2 ]");
  registry.Load("list.ini");
  EXPECT_EQ(registry.Root().GetCount(), 0);
  // Fills the tree again, so that the count of 0 after the failing Load shows that the old content
  // is dropped even when the name is not found.
  registry.Load("ViewConfig.ini");
  EXPECT_EQ(MessageOf([&] { registry.Load("none.ini"); }),
            "TStorageManager.GetObject: object with name 'none.ini' not found");
  EXPECT_EQ(registry.Root().GetCount(), 0);
}

}  // namespace
}  // namespace tav
