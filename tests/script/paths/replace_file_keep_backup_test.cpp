/*
 * Checks the replacement of a file by a new one while the old contents are kept beside it with the
 * extension bak. Replace() passes Config.tmp as the new file and Config.ini as the target, and the
 * tests then look at what is left on disk. Three outcomes are told apart: true after a
 * replacement, false when the new file or the target is missing, and an error with a message when
 * the backup cannot be made.
 */
#include "script/paths/replace_file_keep_backup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/script/script_test_support.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

class ReplaceFileTest : public ::testing::Test {
 protected:
  bool Replace() {
    return ReplaceFileKeepBackup(folder.Path("Config.tmp"), folder.Path("Config.ini"));
  }

  test::TTempFolder folder;
};

TEST_F(ReplaceFileTest, TheNewFileReplacesTheTargetAndTheOldOneBecomesTheBackup) {
  folder.WriteFile("Config.ini", "old");
  // Only one backup is kept: "older" is gone afterwards and "old" takes its place.
  folder.WriteFile("Config.bak", "older");
  folder.WriteFile("Config.tmp", "new");
  EXPECT_TRUE(Replace());
  EXPECT_EQ(folder.ReadFile("Config.ini"), "new");
  EXPECT_EQ(folder.ReadFile("Config.bak"), "old");
  EXPECT_FALSE(folder.Exists("Config.tmp"));
}

TEST_F(ReplaceFileTest, AMissingTargetChangesNothing) {
  folder.WriteFile("Config.tmp", "new");
  // This backup has to survive the call, so the target must be found missing before the old backup
  // is deleted.
  folder.WriteFile("Config.bak", "older");
  EXPECT_FALSE(Replace());
  EXPECT_EQ(folder.ReadFile("Config.tmp"), "new");
  EXPECT_EQ(folder.ReadFile("Config.bak"), "older");
  EXPECT_FALSE(folder.Exists("Config.ini"));
}

TEST_F(ReplaceFileTest, AMissingNewFileLeavesTheTargetInPlace) {
  folder.WriteFile("Config.ini", "old");
  EXPECT_FALSE(Replace());
  EXPECT_EQ(folder.ReadFile("Config.ini"), "old");
  EXPECT_FALSE(folder.Exists("Config.bak"));
}

TEST_F(ReplaceFileTest, AnOldBackupThatCannotBeDeletedIsReportedByName) {
  folder.WriteFile("Config.ini", "old");
  folder.WriteFile("Config.tmp", "new");
  std::filesystem::create_directory(folder.Path("Config.bak"));
  // The file inside matters: an empty folder could be removed like a file, but one with contents
  // cannot, so the old backup stays in the way.
  folder.WriteFile("Config.bak/keep", "x");
  EXPECT_EQ(MessageOf([&] { Replace(); }), "ReplaceFileKeepBackup: the old backup '" +
                                               folder.Path("Config.bak") + "' couldn't be deleted");
  EXPECT_EQ(folder.ReadFile("Config.ini"), "old");
}

TEST_F(ReplaceFileTest, ATargetNamedLikeItsBackupIsRefused) {
  // Changing the extension of Old.bak to bak gives the same path, so clearing away the old backup
  // would delete the target itself.
  folder.WriteFile("Old.bak", "old");
  folder.WriteFile("Config.tmp", "new");
  EXPECT_EQ(
      MessageOf([&] { ReplaceFileKeepBackup(folder.Path("Config.tmp"), folder.Path("Old.bak")); }),
      "ReplaceFileKeepBackup: '" + folder.Path("Old.bak") + "' cannot be kept as its own backup");
  EXPECT_EQ(folder.ReadFile("Old.bak"), "old");
}

}  // namespace
}  // namespace tav
