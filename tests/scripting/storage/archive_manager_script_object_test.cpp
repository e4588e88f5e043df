/*
 * Runs scripts on the ArchiveManager script object against an archive file in a temporary folder.
 * The constructor's script writes the archive, and later scripts open it again through OnArchive,
 * so a change reaches the next script only if the one before it called Write. Results are compared
 * as the text of what a script leaves on its stack, or as the error that ended it.
 */
#include "scripting/storage/archive_manager_script_object.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "runtime/objects/ref_obj_manager.h"
#include "tests/scripting/script_class_fixture.h"
#include "tests/scripting/script_task_run.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

// An archive "box.cln" of three entries, the second of them enciphered, with values at several
// depths.
class ArchiveManagerScriptObjectTest : public test::ScriptClassFixture {
 protected:
  ArchiveManagerScriptObjectTest() {
    EXPECT_EQ(test::RunScriptTask(OnArchive(
                  "0 'Info' 'ascii' [D /Name 'Box' /Axes [A [D /Gain 5 ] ] ] a.AddEntry pop "
                  "0 'Ram' 'eascii' [D /Bytes '0AFF' ] a.AddEntry pop "
                  "0 'Flash' 'ascii' [A 1 [A 2 3 ] ] a.AddEntry pop 0 a.Write")),
              "");
  }
  // A script on the object "a", the archive opened as handle 0.
  std::string OnArchive(const std::string& body) const {
    // GetArchive leaves the new handle, which the pop drops; the bodies then write the 0
    // themselves.
    return "[B /a ArchiveManager def " + test::ScriptString(folder_.Path("box.cln")) +
           " 'RW' a.GetArchive pop " + body + " ]";
  }

  test::TTempFolder folder_;
};

TEST_F(ArchiveManagerScriptObjectTest, EntriesReadByIndexAndName) {
  EXPECT_EQ(test::RunScriptTask(OnArchive(
                "0 a.GetCount 0 'Ram' a.GetIndexOfName 0 1 a.GetNameAtIndex 0 1 a.GetFormatAtIndex "
                "0 0 a.GetDataAtIndex /Axes get 0 get /Gain get 0 1 a.GetDataAtIndex /Bytes get")),
            "3 1 'Ram' 'eascii' 5 '0AFF'");
}

TEST_F(ArchiveManagerScriptObjectTest, AddedRemovedAndChangedEntriesAreWhatWriteStores) {
  // AddEntry leaves 3, the index of New behind the three entries. Removing Flash then moves New to
  // index 2, where the second script finds it, and the count is back at 3.
  EXPECT_EQ(test::RunScriptTask(OnArchive(
                "0 'New' 'ascii' [A 7 ] a.AddEntry 0 'Flash' a.RemoveEntryWithName "
                "0 0 a.GetDataAtIndex /Name 'Drive' puts 0 a.Write 0 a.GetCount")),
            "3 3");
  EXPECT_TRUE(folder_.Exists("box.bak"));
  EXPECT_EQ(test::RunScriptTask(OnArchive(
                "0 0 a.GetDataAtIndex /Name get 0 2 a.GetNameAtIndex 0 2 a.GetDataAtIndex")),
            "'Drive' 'New' [A 7 ]");
}

TEST_F(ArchiveManagerScriptObjectTest, TwoOpeningsOfOneFileShareTheEntries) {
  // The second name differs only in case, yet its handle 1 reaches the same entries: Clear through
  // 1 empties what 0 counts.
  EXPECT_EQ(test::RunScriptTask(OnArchive(
                test::ScriptString(folder_.Path("BOX.cln")) +
                " 'R' a.GetArchive 1 a.Clear 0 a.GetCount 1 a.GetCount")),
            "1 0 0");
}

TEST_F(ArchiveManagerScriptObjectTest, ALinkTakesTheFileBesideTheArchive) {
  // The linked file lies in a folder named like the archive without its extension.
  std::filesystem::create_directory(folder_.Path("box"));
  folder_.WriteFile("box/Firmware.stx", "[A 'image' ]");
  EXPECT_EQ(test::RunScriptTask(OnArchive("0 'Firmware.stx' 'ascii' a.AddLink 0 a.Write")), "3");
  EXPECT_EQ(test::RunScriptTask(OnArchive("0 3 a.GetDataAtIndex")), "[A 'image' ]");
}

TEST_F(ArchiveManagerScriptObjectTest, BadNamesIndexesAndFormatsRaise) {
  // Only handle 0 is open, so 1 already fails; the entries have the indexes 0 to 2, so 7 is out of
  // bounds.
  const struct {
    const char* body;
    const char* result;
  } cases[] = {
      {"0 'Ram' 'ascii' [A ] a.AddEntry",
       "error: Runtime error: TSLDictionary.AddObject: object with name 'Ram' already exists"},
      {"0 'Ram' 'ascii' a.AddLink",
       "error: Runtime error: TSLDictionary.AddObject: object with name 'Ram' already exists"},
      {"0 'X' 'xyz' [A ] a.AddEntry", "error: Runtime error: unknown storage object format 'xyz'"},
      {"1 a.GetCount", "error: Runtime error: TSLArray.ObjectAtIndex: no object to fetch at index 1"},
      {"'x' 'W' a.GetArchive 'y' 'Q' a.GetArchive", "error: Runtime error: illegal access attribute 'Q'"},
      {"0 7 a.GetNameAtIndex", "error: Runtime error: TSLDictionary.GetObjAtIndex: index (7) out of bounds (3)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(test::RunScriptTask(OnArchive(c.body)), c.result) << c.body;
}

TEST_F(ArchiveManagerScriptObjectTest, ValuesCrossingToAndFromScriptsAreGivenBack) {
  // Each pass adds d as entry 3, reads it by the index that AddEntry left and removes it, so the
  // count ends at 3. No pass calls Write, so both runs start from the same file.
  const std::string round_trips =
      "/d 1000 dict def 0 1 999 [B d exch cvs cvn 1 put ] for "
      "1000 [B 0 'Temp' 'ascii' d a.AddEntry 0 exch a.GetDataAtIndex pop 0 3 a.RemoveEntryAtIndex "
      "] repeat 0 a.GetCount";
  test::RunScriptTask(OnArchive(round_trips));  // what the first run makes for good
  const int32_t before = RefObjManager.LiveObjects();
  EXPECT_EQ(test::RunScriptTask(OnArchive(round_trips)), "3");
  EXPECT_EQ(RefObjManager.LiveObjects(), before);
}

}  // namespace
}  // namespace tav
