/*
 * Checks the words that save, load and import objects through storages, and what a debugger hears
 * about loaded scripts. The first fixture sets up storages over a temporary folder, where a file
 * placed under "work" is found by its bare name. The second runs whole script tasks with a
 * recording debugger, because announcements depend on the debug mode of the task.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "script/storage/sl_storage_object.h"
#include "tests/script/recording_debugger.h"
#include "tests/script/script_runner.h"
#include "tests/script/script_task_fixture.h"
#include "tests/script/storage_test_support.h"
#include "tests/script/word_cases.h"

namespace tav {
namespace {

using test::ExpectWordCases;

// One setup serves the whole table of a test, so a file saved by one row can be loaded by a later
// one, although the runners are new.
class StorageProceduresTest : public testing::Test {
 protected:
  test::TStorageSetup setup_;
};

// The second row loads what the first one saved, under another letter case. A blank file is read
// without error but holds no value, while a file of zero bytes already fails in the reader. The
// refused access letter shows up as 'X' because it is turned to upper case first.
TEST_F(StorageProceduresTest, ValuesAreSavedAndLoadedByPath) {
  setup_.folder.WriteFile("work/empty.stx", "");
  setup_.folder.WriteFile("work/blank.stx", "  \n");
  ExpectWordCases({
      {"'a.stx' [D /k 1 ] saveobj 'a.stx' loadobj", "[D /k 1 ]"},
      {"'A.STX' loadobj /k get", "1"},
      {"'archive://T\\a.stx' [D /k 2 ] saveobj 'archive://T\\a.stx' loadobj", "[D /k 2 ]"},
      {"'nope.stx' loadobj",
       "error: TStorageManager.GetObject: object with name 'nope.stx' not found"},
      {"'blank.stx' loadobj", "error: loadobj: 'blank.stx' holds no value"},
      {"'empty.stx' loadobj",
       "error: [empty.stx, 1] Syntax error: TSLCryptFile error: tried to read past the end of file"},
      {"5 [D ] saveobj", "error: Invalid class typecast"},
      {"'a.stx' 'rw' loadstoobj pop", ""},
      {"'a.stx' 'x' loadstoobj", "error: illegal access attribute 'X'"},
      {"'nope.stx' 'R' loadstoobj",
       "error: TStorageManager.GetObject: object with name 'nope.stx' not found"},
  });
  // Looks at the file itself, since loading the object back would not prove that it reached the
  // disk.
  EXPECT_NE(setup_.folder.ReadFile("work/a.stx").find("/k 1"), std::string::npos);
}

// The word takes the name without ".stx" and needs a dictionary in the file. Its entries are
// reached through the prefix alone, as Mod:k gives 7 while plain /k stays unknown. Importing twice
// fails because the namespace name is taken.
TEST_F(StorageProceduresTest, ImportMakesAModuleANamespace) {
  setup_.folder.WriteFile("work/Mod.stx", "[D /k 7 ]");
  setup_.folder.WriteFile("work/List.stx", "[A 1 ]");
  ExpectWordCases({
      {"'Mod' import Mod:k 'mod' nknown /k gknown", "7 #1 #0"},
      {"'Nope' import",
       "error: TStorageManager.ImportIntoContext: No storage object with name:Nope found"},
      {"'List' import", "error: TStorageManager.ImportIntoContext: List.stx holds no dictionary"},
      {"'Mod' import 'Mod' import",
       "error: TSLDictionary.AddObject: object with name 'Mod' already exists"},
  });
}

TEST_F(StorageProceduresTest, LoadstoobjPushesTheStorageObjectItself) {
  setup_.folder.WriteFile("work/a.stx", "[D /k 1 ]");
  test::TScriptRunner runner;
  runner.Start("[B 'a.stx' 'R' loadstoobj ]");
  // Start only prepares the script; Run is repeated until it reports true. The steps are done by
  // hand here because the test needs the object on the stack and not its text.
  while (!runner.Interpreter().Run(runner.Context())) {
  }
  // Stops the test if nothing was pushed, as Peek(0) needs an object.
  ASSERT_EQ(runner.Context().OperandStack().GetCount(), 1);
  auto& object = As<TSLStorageObject>(runner.Context().OperandStack().Peek(0));
  EXPECT_TRUE(Is<TSLDictionary>(object.GetData()));
}

class StorageProceduresDebugTest : public test::ScriptTaskFixture {
 protected:
  test::TRecordingDebuggerFactory debuggers_;
};

TEST_F(StorageProceduresDebugTest, ScriptsLoadedInDebugModeAreAnnouncedToTheDebugger) {
  AddScript("Main.sct", "[B 'text://Lib.stx' loadobj pop 'text://Lib.stx' 'r' loadstoobj pop ]");
  AddScript("Lib.stx", "[D /k 1 ]");
  TScriptTask task;
  // Set before LoadScript so that the main script is announced too.
  task.SetDebugMode(true);
  task.LoadScript("Main.sct");
  task.Start();
  // A reference, so the waits and the filter below see calls that are recorded later.
  std::vector<std::string>& calls = debuggers_.Calls();
  // The task first stops in a break, and Run may continue it only after the debugger has been
  // told.
  ASSERT_TRUE(PumpUntil([&] { return !calls.empty() && calls.back() == "NotifyBreak"; }));
  task.Run();
  ASSERT_TRUE(RunUntilIdle(task));
  EXPECT_FALSE(task.Failed()) << task.GetErrorText();
  std::vector<std::string> announced;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(announced),
               [](const std::string& call) { return call.starts_with("AddScript"); });
  // Lib.stx is loaded twice, by loadobj and then by loadstoobj. Both announcements carry the
  // number 2, although one name has its storage prefix and the other has not.
  EXPECT_EQ(announced, (std::vector<std::string>{"AddScript Main.sct 1", "AddScript Lib.stx 2",
                                                 "AddScript text://Lib.stx 2"}));
}

// The fixture's debugger factory is present here as well, so an empty list shows that the debug
// mode decides.
TEST_F(StorageProceduresDebugTest, NothingIsAnnouncedOutsideDebugMode) {
  AddScript("Main.sct", "[B 'text://Lib.stx' loadobj pop ]");
  AddScript("Lib.stx", "[D ]");
  auto task = LoadedTask("Main.sct");
  task->Start();
  ASSERT_TRUE(RunUntilIdle(*task));
  EXPECT_FALSE(task->Failed()) << task->GetErrorText();
  EXPECT_TRUE(debuggers_.Calls().empty());
}

}  // namespace
}  // namespace tav
