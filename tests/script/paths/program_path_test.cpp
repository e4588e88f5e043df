/*
 * Checks how paths written with backslashes and in any letter case are turned into Linux paths,
 * and how existence tests and file opening use them. The constructor lays out a small tree on disk
 * for each test, and Root() gives the place of that tree in program form. Most tests join a
 * program path to Root() and compare the outcome with folder.Path(). The tree holds b.txt and
 * B.txt side by side, so the tests need a file system that tells letter cases apart.
 */
#include "script/paths/program_path.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "script/values/sl_char_file.h"
#include "tests/script/script_test_support.h"

namespace tav {
namespace {

class ProgramPathTest : public ::testing::Test {
 protected:
  ProgramPathTest() {
    std::filesystem::create_directories(folder.Path("Archives/Config"));
    folder.WriteFile("Archives/Config/VendorInfo.stx", "[A ]");
    folder.WriteFile("Archives/Config.sla", "");
    folder.WriteFile("Archives/Config/b.txt", "");
    folder.WriteFile("Archives/Config/B.txt", "");
  }

  // The folder as the program writes it.
  std::string Root() const { return ProgramPath(folder.Path("")); }

  test::TTempFolder folder;
};

TEST_F(ProgramPathTest, ProgramPathsMapOntoTheLinuxFileSystem) {
  struct Case {
    std::string program_path;
    std::string linux_path;  // below the folder
  } const cases[] = {
      {"Archives\\Config\\VendorInfo.stx", "Archives/Config/VendorInfo.stx"},
      {"ARCHIVES\\config\\vendorinfo.STX", "Archives/Config/VendorInfo.stx"},
      {"archives/config.SLA", "Archives/Config.sla"},
      {"archives\\\\Config\\", "Archives/Config/"},
      {"archives\\New\\file.stx", "Archives/New/file.stx"},  // not there: kept as written
      {"Archives\\config\\.\\..\\Config.sla", "Archives/Config/./../Config.sla"},
      {"Archives\\Config\\b.txt", "Archives/Config/b.txt"},  // there as written
      {"archives\\config\\b.txt", "Archives/Config/b.txt"},
      {"Archives\\Config\\b.TXT", "Archives/Config/B.txt"},  // the first in sorted order
  };
  for (const Case& c : cases) {
    // Each part of a path is matched by itself: in "archives\\New\\file.stx" the first part still
    // becomes "Archives", and the parts from the missing "New" on stay as written. An exact name
    // wins over one in another case; "b.TXT" has no exact match but two candidates, and "B.txt" is
    // taken because 'B' sorts before 'b'.
    EXPECT_EQ(LinuxPath(Root() + c.program_path), folder.Path(c.linux_path)) << c.program_path;
  }
}

TEST_F(ProgramPathTest, ADriveLetterStandsForTheRoot) {
  EXPECT_EQ(LinuxPath("C:" + Root() + "archives\\CONFIG.sla"), folder.Path("Archives/Config.sla"));
  EXPECT_EQ(LinuxPath("c:\\"), "/");
}

TEST_F(ProgramPathTest, RelativePathsAreLookedUpFromTheCurrentFolder) {
  const std::string previous = std::filesystem::current_path();
  // The current folder belongs to the whole process, so it is put back below. The checks in
  // between are EXPECT, not ASSERT, so a failed one doesn't return before that.
  std::filesystem::current_path(folder.Path(""));
  EXPECT_EQ(LinuxPath("archives\\config.sla"), "Archives/Config.sla");
  // Compared with what the system reports rather than with folder.Path(""), since the two differ
  // when the temporary folder is reached through a symbolic link.
  EXPECT_EQ(CurrentFolder(), ProgramPath(std::filesystem::current_path().string()));
  std::filesystem::current_path(previous);
}

TEST_F(ProgramPathTest, ExistenceTestsTellFilesFromFolders) {
  EXPECT_TRUE(FileExists(Root() + "archives\\config.sla"));
  // Without its extension the name matches only the folder Config, not the file Config.sla beside
  // it.
  EXPECT_FALSE(FileExists(Root() + "archives\\config"));
  EXPECT_TRUE(DirectoryExists(Root() + "archives\\config"));
  EXPECT_FALSE(DirectoryExists(Root() + "archives\\config.sla"));
  EXPECT_FALSE(FileExists(""));
}

TEST_F(ProgramPathTest, TheProgramFolderIsTheFolderOfTheRunningProgram) {
  const std::string folder_path = ProgramFolder();
  ASSERT_EQ(folder_path.back(), '\\');
  EXPECT_TRUE(DirectoryExists(folder_path));
  // parent_path() leaves no slash at the end, while the program folder ends in a backslash that
  // becomes one, hence the added "/".
  EXPECT_EQ(LinuxPath(folder_path),
            std::filesystem::read_symlink("/proc/self/exe").parent_path().string() + "/");
}

TEST_F(ProgramPathTest, FilesOpenByTheirProgramPath) {
  auto file = MakeRef<TSLCharFile>();
  file->SetFileName(Root() + "ARCHIVES\\CONFIG\\vendorinfo.stx");
  file->Open(saRead);
  EXPECT_EQ(file->ReadString(4), "[A ]");
}

}  // namespace
}  // namespace tav
