#include "script/storage/archive_storage_plugin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "script/storage/archive_manager.h"
#include "script/storage/sl_archive_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/script/storage_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::EntryBytes;
using test::MessageOf;

// Builds the archives and folders of a case on disk, resolves the name with one of the two
// resolvers and compares the archive and entry found. The cases fix the order of the search: the
// deepest folder that can be an archive comes first, the current folder goes before the program's,
// and .sla goes before .cln. An archive counts only if it holds the entry, so Config.sla holding
// just x gives way to Config.cln.
TEST(ArchiveStoragePluginTest, NamesResolveToTheArchiveAndEntryTheyStandFor) {
  struct Archive {
    std::string file;  // below the temporary folder; "prog" is the program's, "work" the current
    std::vector<std::string> entries;
  };
  struct Case {
    const char* what;
    std::vector<Archive> archives;
    std::vector<std::string> folders;
    bool for_new_entry;  // ResolveNewName, else ResolveName
    std::string name;
    std::string archive;  // "{prog}" stands for the program folder; "" when nothing resolves
    std::string entry;
  } const cases[] = {
      {"an entry with a folder",
       {{"work/X.sla", {"a.stx", "b\\c.stx"}}},
       {},
       false,
       "X\\b\\c.stx",
       "X.sla",
       "b\\c.stx"},
      {"an entry without one",
       {{"work/X.sla", {"a.stx", "b\\c.stx"}}},
       {},
       false,
       "X\\a.stx",
       "X.sla",
       "a.stx"},
      {".sla before .cln",
       {{"work/Archives/Config.cln", {"VendorInfo.stx"}},
        {"work/Archives/Config.sla", {"VendorInfo.stx"}}},
       {},
       false,
       "Archives\\Config\\VendorInfo.stx",
       "Archives\\Config.sla",
       "VendorInfo.stx"},
      {".cln when only it holds the entry",
       {{"work/Archives/Config.cln", {"VendorInfo.stx"}}, {"work/Archives/Config.sla", {"x"}}},
       {},
       false,
       "Archives\\Config\\VendorInfo.stx",
       "Archives\\Config.cln",
       "VendorInfo.stx"},
      {"the current folder before the program's",
       {{"prog/Archives/Config.sla", {"VendorInfo.stx"}},
        {"work/Archives/Config.sla", {"VendorInfo.stx"}}},
       {},
       false,
       "Archives\\Config\\VendorInfo.stx",
       "Archives\\Config.sla",
       "VendorInfo.stx"},
      {"the program's folder",
       {{"prog/Archives/Config.sla", {"VendorInfo.stx"}}},
       {},
       false,
       "Archives\\Config\\VendorInfo.stx",
       "{prog}Archives\\Config.sla",
       "VendorInfo.stx"},
      {"an archive a level up",
       {{"prog/Archives.sla", {"Config\\VendorInfo.stx"}}},
       {},
       false,
       "Archives\\Config\\VendorInfo.stx",
       "{prog}Archives.sla",
       "Config\\VendorInfo.stx"},
      {"the deepest archive first",
       {{"prog/Archives.sla", {"Config\\VendorInfo.stx"}},
        {"prog/Archives/Config.sla", {"VendorInfo.stx"}}},
       {},
       false,
       "Archives\\Config\\VendorInfo.stx",
       "{prog}Archives\\Config.sla",
       "VendorInfo.stx"},
      {"no archive holds it",
       {{"prog/Archives/Config.sla", {"a.stx"}}},
       {},
       false,
       "Archives\\Config\\VendorInfo.stx",
       "",
       ""},
      {"a new entry beside an existing folder",
       {},
       {"work/Archives"},
       true,
       "Archives\\Config\\New.stx",
       "Archives\\Config.sla",
       "New.stx"},
      {"a new entry a level up",
       {},
       {},
       true,
       "Archives\\Config\\New.stx",
       "Archives.sla",
       "Config\\New.stx"},
      {"a new entry without a folder", {}, {}, true, "New.stx", "", ""},
      {"a new name that exists",
       {{"prog/Archives.sla", {"Config\\New.stx"}}},
       {"work/Archives"},
       true,
       "Archives\\Config\\New.stx",
       "{prog}Archives.sla",
       "Config\\New.stx"},
  };
  for (const Case& c : cases) {
    // A new setup for each case keeps the archives of one case from being found by the next.
    test::TStorageSetup setup;
    for (const std::string& folder : c.folders)
      std::filesystem::create_directories(setup.folder.Path(folder));
    for (const Archive& archive : c.archives) {
      // The folder of the archive may not exist yet: work/Archives/Config.sla needs work/Archives
      // before the file can be written.
      std::filesystem::create_directories(
          std::filesystem::path(setup.folder.Path(archive.file)).parent_path());
      // An archive is just its entries one after the other, with no header or index of its own, so
      // joining the bytes is enough. The value 1 is the same throughout because only the names
      // matter here.
      std::string bytes;
      for (const std::string& entry : archive.entries) bytes += EntryBytes(entry, "1 ");
      setup.folder.WriteFile(archive.file, bytes);
    }
    // No case expects "none", so a resolver that reports success without filling in both results
    // fails the comparison.
    std::string archive = "none";
    std::string entry = "none";
    const bool resolved = c.for_new_entry
                              ? TArchiveStoragePlugin::ResolveNewName(c.name, archive, entry)
                              : TArchiveStoragePlugin::ResolveName(c.name, archive, entry);
    // The program folder differs from run to run, so the table holds a mark of six characters in
    // its place. The folder ends in its own separator, which is why {prog}Archives.sla has none
    // after the mark. Archives in the current folder are expected as relative names.
    std::string expected = c.archive;
    if (expected.starts_with("{prog}")) expected.replace(0, 6, StorageManager->ProgramFolder());
    EXPECT_EQ(resolved, !c.archive.empty()) << c.what;
    // The two results mean something only after success, so they are not looked at when nothing
    // resolves.
    if (resolved) {
      EXPECT_EQ(archive, expected) << c.what;
      EXPECT_EQ(entry, c.entry) << c.what;
    }
  }
}

// Gives each test its own folders and storage manager state; the archives are written by the tests
// themselves.
class ArchiveStorageObjectTest : public ::testing::Test {
 protected:
  test::TStorageSetup setup;
};

TEST_F(ArchiveStorageObjectTest, NamesThatResolveNowhereAreReported) {
  EXPECT_EQ(MessageOf([] { StorageManager->GetObjectForReading("archive://X\\a.stx"); }),
            "object 'X\\a.stx' not found");
  EXPECT_EQ(MessageOf([] { StorageManager->CreateObject("archive://New.stx"); }),
            "object 'New.stx' can not be created");
  EXPECT_FALSE(StorageManager->ObjectExists("archive://X\\a.stx"));
}

TEST_F(ArchiveStorageObjectTest, EntriesAreReachedWithAndWithoutThePrefix) {
  std::filesystem::create_directories(setup.folder.Path("prog/Archives"));
  setup.folder.WriteFile("prog/Archives/Config.sla", EntryBytes("VendorInfo.stx", "[D /k 1 ]"));
  // The second name has no prefix, uses forward slashes and is in lower case, yet has to reach the
  // same entry in the program folder.
  for (const std::string name :
       {"archive://Archives\\Config\\VendorInfo.stx", "archives/config/vendorinfo.stx"}) {
    const TRef<TSLStorageObject> storage = StorageManager->GetObjectForReading(name);
    // The stored text has no blank at its end; the encoder puts one after the last token, so the
    // value is compared as written anew and not as the bytes in the archive.
    EXPECT_EQ(StorageManager->ObjectToString(storage->GetData()), "[D /k 1 ] ") << name;
    EXPECT_EQ(storage->GetFormat(), sfASCII);
  }
}

// Makes the object directly instead of through StorageManager, which leaves it without an archive
// until Open. Read, Write and GetData are refused before Open, and a second Open is refused after
// it, even with the same arguments.
TEST_F(ArchiveStorageObjectTest, MisuseIsRefused) {
  setup.folder.WriteFile("work/T.sla", EntryBytes("a.stx", "1 "));
  const auto storage = MakeRef<TSLArchiveStorageObject>();
  EXPECT_EQ(MessageOf([&] { storage->Read(); }),
            "TSLArchiveStorageObject.Read: object not initialized");
  EXPECT_EQ(MessageOf([&] { storage->Write(); }),
            "TSLArchiveStorageObject.Write: object not initialized");
  EXPECT_EQ(MessageOf([&] { storage->GetData(); }),
            "TSLArchiveStorageObject.GetData: object not initialized");
  // The arguments are the full name, the archive's file and the entry's name, the same split that
  // the resolvers give for T\a.stx.
  storage->Open("T\\a.stx", "T.sla", "a.stx", false);
  EXPECT_EQ(MessageOf([&] { storage->Open("T\\a.stx", "T.sla", "a.stx", false); }),
            "TSLArchiveStorageObject error: archive storage object already initialized");
  // An entry removed meanwhile.
  ArchiveManager.GetArchive("T.sla")->RemoveEntryWithName("a.stx");
  // The manager hands out the archive that the storage object already holds, so the removal shows
  // in this Read although T.sla on disk still has the entry.
  EXPECT_EQ(MessageOf([&] { storage->Read(); }), "TSLDictionary error: no object named a.stx");
}

}  // namespace
}  // namespace tav
