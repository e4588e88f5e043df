/*
 * Checks storage objects that stand for single files: finding them, what their access allows,
 * plain and enciphered contents, and what happens when reading or writing fails. Values go in as
 * script text through StorageManager and are compared either as bytes on disk or as encoded text
 * after loading. GetObjectForReading reads and decodes the file at once, so its errors appear
 * there, while an object from CreateObject touches the disk only on Write. The last test watches
 * the count of live objects to see that values forming a ring are freed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "script/storage/file_storage_plugin.h"
#include "script/composites/reachable_composites.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_double.h"
#include "runtime/objects/ref_obj_manager.h"
#include "script/storage/storage_manager.h"
#include "tests/script/storage_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

// Names without a folder are resolved against the current folder, which the setup places at work.
class FileStorageTest : public ::testing::Test {
 protected:
  // Writes value to name in the format.
  void Save(const std::string& name, const std::string& text, TStorageFormat format) {
    // The object is dropped on return, so a later Load has to read the file again.
    const TRef<TSLStorageObject> storage = StorageManager->CreateObject(name);
    storage->SetFormat(format);
    storage->SetData(StorageManager->StringToObject(text).Get());
    storage->Write();
  }
  std::string Load(const std::string& name) {
    return StorageManager->ObjectToString(StorageManager->GetObjectForReading(name)->GetData());
  }

  test::TStorageSetup setup;
};

TEST_F(FileStorageTest, EncipheredAndPlainFilesReadAlikeAndReadAsPlain) {
  Save("plain.stx", "[D /k 'text' ]", sfASCII);
  Save("file://secret.stx", "[D /k 'text' ]", sfEASCII);
  EXPECT_EQ(setup.folder.ReadFile("work/plain.stx"), "[D /k 'text' ] ");
  EXPECT_EQ(setup.folder.ReadFile("work/secret.stx").substr(0, 4), "%SLE");
  // The word from the value must not be readable in the enciphered file.
  EXPECT_EQ(setup.folder.ReadFile("work/secret.stx").find("text"), std::string::npos);
  EXPECT_EQ(Load("secret.stx"), Load("plain.stx"));
  const TRef<TSLStorageObject> secret = StorageManager->GetObjectForReading("SECRET.STX");
  // The format tells how the object will be written, not how the file was found: a file read from
  // enciphered bytes reports plain. An archive entry, in contrast, keeps its enciphered format.
  EXPECT_EQ(secret->GetFormat(), sfASCII);
  // The name has the spelling that was asked for and not the one on disk.
  EXPECT_EQ(secret->GetName(), CurrentFolder() + "\\SECRET.STX");
}

// CreateObject gives an object that can only be written, even for a file that exists, and
// GetObjectForReading one that can only be read. The first is named in the message as it was
// given, the second by its full path.
TEST_F(FileStorageTest, AccessDecidesWhatAnObjectMayDo) {
  Save("a.stx", "1", sfASCII);
  const TRef<TSLStorageObject> write_only = StorageManager->CreateObject("a.stx");
  EXPECT_EQ(MessageOf([&] { write_only->Read(); }),
            "TSLFileStorageObject.Read: storage object 'a.stx' was opened as write only");
  const TRef<TSLStorageObject> read_only = StorageManager->GetObjectForReading("a.stx");
  EXPECT_EQ(MessageOf([&] { read_only->Write(); }), "TSLFileStorageObject.Write: storage object '" +
                                                        CurrentFolder() +
                                                        "\\a.stx' was opened as read only");
  // With both accesses the same object can write and then read its own file; the value 2 has
  // replaced the 1 saved at the start.
  const TRef<TSLStorageObject> both = StorageManager->GetObjectWithAccess("a.stx", saReadWrite);
  both->SetData(StorageManager->StringToObject("2").Get());
  both->Write();
  both->Read();
  EXPECT_EQ(StorageManager->ObjectToString(both->GetData()), "2 ");
}

TEST_F(FileStorageTest, ObjectsAreCreatedOnlyInFoldersThatExist) {
  EXPECT_EQ(MessageOf([] { StorageManager->CreateObject("file://none\\a.stx"); }),
            "TFileStoragePlugin.CreateObject: Could not create object with name none\\a.stx");
  std::filesystem::create_directories(setup.folder.Path("work/sub"));
  const TRef<TSLStorageObject> storage = StorageManager->CreateObject("file://SUB/a.stx");
  // Creating the object leaves the folder empty; the file appears with Write. A missing folder, on
  // the other hand, is refused at creation.
  EXPECT_TRUE(std::filesystem::is_empty(setup.folder.Path("work/sub")));
  storage->SetData(StorageManager->StringToObject("1").Get());
  storage->Write();
  EXPECT_EQ(setup.folder.ReadFile("work/sub/a.stx"), "1 ");
  EXPECT_EQ(MessageOf([] { StorageManager->GetObjectForReading("file://b.stx"); }),
            "TFileStoragePlugin error: no object named b.stx found");
}

TEST_F(FileStorageTest, AFailedWriteKeepsTheOldFile) {
  Save("a.stx", "[A 1 ]", sfASCII);
  const TRef<TSLStorageObject> storage = StorageManager->CreateObject("a.stx");
  // Not a number has no script text, so the failure comes from encoding the value.
  storage->SetData(MakeRef<TSLDouble>(std::nan("")).Get());
  EXPECT_NE(MessageOf([&] { storage->Write(); }), "(no error)");
  EXPECT_EQ(setup.folder.ReadFile("work/a.stx"), "[A 1 ] ");
  // The folder holds nothing but the old file, so the failed write has cleaned up after itself.
  EXPECT_EQ(setup.folder.Names("work"), std::vector<std::string>{"a.stx"});
}

TEST_F(FileStorageTest, AWriteLeavesAnotherWritersTemporaryAlone) {
  // The name is the file's own with .tmp added, an obvious one for a temporary file, so this shows
  // that a write does not take over a file already there.
  setup.folder.WriteFile("work/a.stx.tmp", "half written");
  Save("a.stx", "[A 2 ]", sfASCII);
  EXPECT_EQ(setup.folder.ReadFile("work/a.stx"), "[A 2 ] ");
  EXPECT_EQ(setup.folder.ReadFile("work/a.stx.tmp"), "half written");
}

TEST_F(FileStorageTest, FilesAreFoundAlongTheSearchPathAndNamedInDebugInformation) {
  std::filesystem::create_directories(setup.folder.Path("prog/Packages"));
  setup.folder.WriteFile("prog/Packages/p.stx", "[A\n 7 ]");
  // The plain name is not in the current folder and is found in Packages below the program folder.
  // The last argument asks for debug information, without which the checks below would have
  // nothing to look at.
  const TRef<TSLStorageObject> storage = StorageManager->GetObject("p.stx", saRead, true);
  const std::string path = StorageManager->ProgramFolder() + "Packages\\p.stx";
  EXPECT_EQ(storage->GetName(), path);
  const TSLObject* seven = As<TSLArray>(storage->GetData()).GetObjAtIndex(0);
  ASSERT_NE(seven->DebugInfo(), nullptr);
  EXPECT_EQ(seven->DebugInfo()->GetTokLine(), 2);
  const TStorageIDInfo& info =
      StorageManager->StorageIDs().GetIDInfo(seven->DebugInfo()->GetStorageID());
  EXPECT_EQ(info.Name, path);
  // The table of storage IDs refers to the very object that was read, not to a copy.
  EXPECT_EQ(info.Data.Get(), storage->GetData());
}

TEST_F(FileStorageTest, SyntaxErrorsNameTheFileAndLeaveTheObjectUsable) {
  setup.folder.WriteFile("work/bad.stx", "[A\n 1 ");
  EXPECT_EQ(MessageOf([] { StorageManager->GetObjectForReading("bad.stx"); }),
            "[bad.stx, 2] Syntax error: illegal nesting (check number of opening and closing "
            "square brackets): '[A' of line 1 is not closed");
  Save("good.stx", "1", sfEASCII);
  const TRef<TSLStorageObject> storage = StorageManager->GetObjectForReading("good.stx");
  // Puts broken plain text where an enciphered file was, while the object is still held.
  setup.folder.WriteFile("work/good.stx", "[A 3");
  EXPECT_EQ(MessageOf([&] { storage->Read(); }),
            "[good.stx, 1] Syntax error: illegal nesting (check number of opening and closing "
            "square brackets): '[A' of line 1 is not closed");
  // The old value is replaced only once the new text has been decoded, so after a failed Read it
  // is still there, and a later Read of a good file succeeds.
  EXPECT_EQ(StorageManager->ObjectToString(storage->GetData()), "1 ");
  setup.folder.WriteFile("work/good.stx", "2");
  storage->Read();
  EXPECT_EQ(StorageManager->ObjectToString(storage->GetData()), "2 ");
}

// A recording whose channel refers back to the whole file, as a damaged file can: the values hold
// each other, and the storage object frees them all the same when it goes, or reads anew.
TEST_F(FileStorageTest, ValuesThatHoldEachOtherGoWithTheObjectThatReadThem) {
  setup.folder.WriteFile("work/loop.stx", "[D /Channels [A [D /ChannelOn @1 ] ] ]");
  StorageManager->GetObjectForReading("loop.stx");  // the table of storage IDs keeps it
  // Counted after a first load, so that what the table keeps for this file is already included and
  // a second load must end at the same number.
  const int32_t before = RefObjManager.LiveObjects();
  StorageManager->GetObjectForReading("loop.stx");
  EXPECT_EQ(RefObjManager.LiveObjects(), before);
  const TRef<TSLStorageObject> storage = StorageManager->GetObjectForReading("loop.stx");
  // Holds the inner array beyond the Read below, which lets go of the rest of the old value.
  const TRef<TSLObject> channels =
      As<TSLDictionary>(storage->GetData()).GetObjWithName("Channels");
  storage->Read();  // the value read before goes, but for what is still held
  // Breaking the ring of the old value must not empty what somebody still holds: the array keeps
  // its one element, and that still has its ChannelOn.
  EXPECT_EQ(As<TSLArray>(channels.Get()).GetCount(), 1);
  EXPECT_TRUE(As<TSLDictionary>(As<TSLArray>(channels.Get()).GetObjAtIndex(0))
                  .GetObjWithName("ChannelOn"));
  // No storage object looks after the old value any more, so the ring is broken by hand; otherwise
  // its members would keep each other alive after the reference goes.
  EmptyReachableComposites(channels.Get());
}

}  // namespace
}  // namespace tav
