/*
 * Runs scripts on the StorageObjectManager script object, which opens or creates files as numbered
 * handles and reads, changes and writes their values. The constructor registers the file plugin
 * and puts two files in a temporary folder; each script then defines its own manager, so its
 * handles start from zero. What must outlast a script has to go through Write to the folder.
 */
#include "scripting/storage/storage_object_manager_script_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "runtime/objects/ref_obj_manager.h"
#include "script/storage/file_storage_plugin.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

class StorageObjectManagerScriptObjectTest : public test::ScriptClassFixture {
 protected:
  StorageObjectManagerScriptObjectTest() {
    storage_.AddPlugin(std::make_unique<TFileStoragePlugin>(), true);
    folder_.WriteFile("a.stx", "[D /Depth 1 /Inner [D /Values [A 1 2 3 ] ] ]");
    folder_.WriteFile("b.stx", "[A 'x' ]");
  }
  // A script on the object "s", with the folder's path as "dir".
  std::string OnManager(const std::string& body) const {
    return "[B /s StorageObjectManager def /dir " + test::ScriptString(folder_.Path("")) +
           " def " + body + " ]";
  }

  // The file's name as the program writes its paths.
  std::string ProgramPath(const std::string& name) const {
    // GetName reports paths with backslashes, so an expected path needs the same separators.
    std::string path = folder_.Path(name);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

  test::TTempFolder folder_;
};

TEST_F(StorageObjectManagerScriptObjectTest, HandlesCountFromZeroAndAFailedOpeningTakesNone) {
  // The failed opening of none.stx comes between two good ones, and b.stx still gets handle 1.
  // CreateObject gives c.stx handle 2 but no file, so ObjectExists answers #0 for it, and its
  // format is 'unknown'.
  EXPECT_EQ(test::RunScriptTask(OnManager(
                "dir 'a.stx' add 'R' s.GetObject [B dir 'none.stx' add 'R' s.GetObject ] "
                "[B pop ] tryexcept dir 'b.stx' add 'RW' s.GetObject dir 'c.stx' add "
                "s.CreateObject dir 'c.stx' add s.ObjectExists dir 'none.stx' add s.ObjectExists "
                "1 s.GetData 2 s.GetFormat")),
            "0 1 2 #0 #0 [A 'x' ] 'unknown'");
}

TEST_F(StorageObjectManagerScriptObjectTest, TheValueOfGetDataIsWhatWriteStores) {
  // GetData gives the stored value itself: adding 9 to the inner array changes what Write stores,
  // with no SetData. The second script reads the file afresh to prove it.
  EXPECT_EQ(test::RunScriptTask(OnManager(
                "dir 'a.stx' add 'RW' s.GetObject pop 0 s.GetData /Inner get /Values get 9 add "
                "0 'ascii' s.SetFormat 0 s.Write 0 s.GetName")),
            test::ScriptString(ProgramPath("a.stx")));
  EXPECT_EQ(test::RunScriptTask(OnManager("dir 'a.stx' add 'R' s.GetObject s.GetData /Inner get")),
            "[D /Values [A 1 2 3 9 ] ]");
}

TEST_F(StorageObjectManagerScriptObjectTest, BadFormatsAttributesAndHandlesRaise) {
  // A format name is accepted in either case and read back in lower case, as 'EASCII' shows.
  const struct {
    const char* body;
    const char* result;
  } cases[] = {
      {"dir 'a.stx' add 'R' s.GetObject pop 0 'EASCII' s.SetFormat 0 s.GetFormat", "'eascii'"},
      {"dir 'a.stx' add 'R' s.GetObject pop 0 'xyz' s.SetFormat",
       "error: Runtime error: unknown storage object format 'xyz'"},
      {"dir 'a.stx' add 'Q' s.GetObject", "error: Runtime error: illegal access attribute 'Q'"},
      {"3 s.GetName", "error: Runtime error: TSLArray.ObjectAtIndex: no object to fetch at index 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(test::RunScriptTask(OnManager(c.body)), c.result) << c.body;
}

TEST_F(StorageObjectManagerScriptObjectTest, ValuesCrossingToAndFromScriptsAreGivenBack) {
  // The dictionary of 1000 keys crosses in through SetData and out through GetData 1000 times. An
  // object left alive by the second run would raise the count above the one taken before it.
  const std::string round_trips =
      "dir 'c.stx' add s.CreateObject pop /d 1000 dict def 0 1 999 [B d exch cvs cvn 1 put ] for "
      "1000 [B 0 d s.SetData 0 s.GetData pop ] repeat";
  test::RunScriptTask(OnManager(round_trips));  // what the first run makes for good
  const int32_t before = RefObjManager.LiveObjects();
  EXPECT_EQ(test::RunScriptTask(OnManager(round_trips)), "");
  EXPECT_EQ(RefObjManager.LiveObjects(), before);
}

}  // namespace
}  // namespace tav
