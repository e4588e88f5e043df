/*
 * Checks the contexts that the global storage manager makes for scripts: their first dictionaries,
 * the import of modules as namespaces, and what debug mode adds to an import. TStorageSetup
 * supplies the manager and the folders, into which the tests write small modules. Results are read
 * either through Run, which executes a block and returns its top operand as text, or from the list
 * of calls a recording debugger has written.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "script/text/dbg_info.h"
#include "script/composites/sl_block.h"
#include "script/interpreter/sl_context_implementation.h"
#include "script/interpreter/sl_interpreter.h"
#include "script/storage/storage_manager.h"
#include "tests/script/idle_script_task.h"
#include "tests/script/recording_debugger.h"
#include "tests/script/script_text_support.h"
#include "tests/script/storage_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// A script task that only has a debugger, which writes down what it is told.
class TDebuggedTask final : public test::TIdleScriptTask {
 public:
  TScriptDebuggerInterface* GetDebugger() const override { return &debugger_; }

  std::vector<std::string> calls;

 private:
  // Mutable because the const GetDebugger hands out a non-const pointer. It writes into calls,
  // which is declared first and so is already built here.
  mutable test::TRecordingDebugger debugger_{calls};
};

class StorageContextTest : public ::testing::Test {
 protected:
  static TRef<TSLContextImplementation> NewContext() {
    // The returned TRef takes its reference before the temporary from CreateContext is released at
    // the end of the statement, so the context survives.
    return &As<TSLContextImplementation>(StorageManager->CreateContext().Get());
  }
  // Runs the block the text stands for in the context; the top operand as script text.
  std::string Run(TSLContextImplementation& context, const std::string& block_text) {
    const TRef<TSLObject> block = StorageManager->StringToObject(block_text);
    context.PushBlock(&As<TSLBlock>(block.Get()));
    // One call may return before the block is done, so Run is repeated until it reports true.
    while (!StorageManager->Interpreter().Run(context)) {
    }
    return test::EncodeText(context.OperandStack().Peek(0));
  }

  test::TStorageSetup setup;
};

TEST_F(StorageContextTest, AContextStartsWithTheBuiltInWordsTheScriptClassesAndItsOwnGlobal) {
  const TRef<TSLContextImplementation> context = NewContext();
  const TRef<TSLContextImplementation> other = NewContext();
  const TContextStackInterface& dictionaries = context->DictionaryStack();
  // Peek counts from the top, so index 2 is the bottom of the stack. The lower two are the
  // manager's own objects, compared by address and thus shared between contexts, whereas "Global"
  // differs from one context to the next.
  ASSERT_EQ(dictionaries.GetCount(), 3);
  EXPECT_EQ(dictionaries.Peek(2), &StorageManager->SystemWords());
  EXPECT_EQ(dictionaries.Peek(1), &StorageManager->ScriptClasses());
  EXPECT_EQ(dictionaries.Peek(0), context->Namespaces().GetObjWithName("Global"));
  EXPECT_NE(other->Namespaces().GetObjWithName("Global"),
            context->Namespaces().GetObjWithName("Global"));
  EXPECT_EQ(Run(*context, "[B 2 3 add ]"), "5 ");
}

TEST_F(StorageContextTest, AnImportedModuleIsANamespaceNamedAfterItsLastPart) {
  std::filesystem::create_directories(setup.folder.Path("prog/Lib"));
  // The import below leaves out the extension and still finds this file under the program folder,
  // although the current folder is "work".
  setup.folder.WriteFile("prog/Lib/Util.stx", "[D /Answer 42 ]");
  setup.folder.WriteFile("work/Plain.stx", "[A 1 ]");
  const TRef<TSLContextImplementation> context = NewContext();
  StorageManager->ImportIntoContext("Lib\\Util", *context);
  EXPECT_EQ(context->DictionaryStack().GetCount(), 3);  // not pushed
  // The prefix "Util:" names the namespace directly, which is why the word is found without the
  // module being on the dictionary stack.
  EXPECT_EQ(Run(*context, "[B Util:Answer ]"), "42 ");

  // The last case relies on the import above: the name "Util" is taken in this context, so a
  // second import is refused.
  struct Case {
    const char* name;
    std::string message;
  } const cases[] = {
      {"Lib\\None",
       "TStorageManager.ImportIntoContext: No storage object with name:Lib\\None found"},
      {"Plain", "TStorageManager.ImportIntoContext: Plain.stx holds no dictionary"},
      {"Lib\\Util", "TSLDictionary.AddObject: object with name 'Util' already exists"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageOf([&] { StorageManager->ImportIntoContext(c.name, *context); }), c.message)
        << c.name;
  }
}

TEST_F(StorageContextTest, InDebugModeTheModuleKeepsPositionsAndTheDebuggerIsTold) {
  std::filesystem::create_directories(setup.folder.Path("prog/Lib"));
  setup.folder.WriteFile("prog/Lib/Util.stx", "[D\n/Answer 42 ]");
  TDebuggedTask task;
  const TRef<TSLContextImplementation> plain = NewContext();
  // This task has a debugger too, but debug mode is off, so the import must not tell it anything.
  plain->SetScriptTask(&task);
  StorageManager->ImportIntoContext("Lib\\Util", *plain);
  EXPECT_TRUE(task.calls.empty());

  const TRef<TSLContextImplementation> debugged = NewContext();
  debugged->SetScriptTask(&task);
  // Set before the import, which looks at the mode while it loads the module.
  debugged->SetDebugMode(true);
  StorageManager->ImportIntoContext("Lib\\Util", *debugged);
  uint16_t id = 0;
  // The ID is looked up under the full program path instead of being assumed, since it depends on
  // what was stored before.
  ASSERT_TRUE(StorageManager->StorageIDs().FindID(setup.PathOf("prog/Lib\\Util.stx"), id));
  EXPECT_EQ(task.calls, std::vector<std::string>{"AddScript Lib\\Util.stx " + std::to_string(id)});
  const TSLObject* answer =
      As<TSLDictionary>(debugged->Namespaces().GetObjWithName("Util")).GetObjWithName("Answer");
  // The plain import has read the same file already, so the line number shows that the debug
  // import did not settle for a value without positions.
  EXPECT_EQ(GetElementLineText(answer), "2");
}

}  // namespace
}  // namespace tav
