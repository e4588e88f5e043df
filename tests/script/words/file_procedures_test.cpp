/*
 * Runs the words for files, folders, file names and time, most of them against a small real folder
 * that is made the current folder of the process. Scripts use backslashes and any letter case,
 * while the fixture builds its files through the host file system. The rows of a table get fresh
 * runners but share that folder and the current folder, so a row may depend on the rows before it.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include <ctime>
#include <filesystem>

#include "script/paths/program_path.h"
#include "tests/script/script_runner.h"
#include "tests/script/script_test_support.h"
#include "tests/script/word_cases.h"

namespace tav {
namespace {

using test::ExpectWordCases;

// A folder of files as the current folder for the test's time:
//   a.txt (3 bytes), .hidden, Sub\deep.txt, Full\f.txt
class FileProceduresTest : public testing::Test {
 protected:
  // The old current folder is read before the body changes it, so the destructor has a place to
  // return to.
  FileProceduresTest() : previous_(std::filesystem::current_path()) {
    folder_.WriteFile("a.txt", "abc");
    folder_.WriteFile(".hidden", "");
    std::filesystem::create_directory(folder_.Path("Sub"));
    folder_.WriteFile("Sub/deep.txt", "");
    std::filesystem::create_directory(folder_.Path("Full"));
    folder_.WriteFile("Full/f.txt", "");
    std::filesystem::current_path(folder_.Path(""));
  }
  // A destructor body runs before the members are destroyed, so the process has left the folder by
  // the time folder_ goes away.
  ~FileProceduresTest() override { std::filesystem::current_path(previous_); }

  // Returns the text instead of comparing it, for results that contain the real path of the folder
  // or a computed time.
  std::string Run(const std::string& script) {
    return test::TScriptRunner().Run("[B " + script + " ]");
  }

  test::TTempFolder folder_;
  std::filesystem::path previous_;
};

// fileexist answers #0 for a folder, and deletefile refuses one. renamefile also moves files
// between folders and renames folders, but it does not overwrite an existing target.
TEST_F(FileProceduresTest, FilesExistAreDeletedAndRenamed) {
  ExpectWordCases({
      {"'a.txt' fileexist 'A.TXT' fileexist 'Sub' fileexist 'nope' fileexist", "#1 #1 #0 #0"},
      {"'sub\\DEEP.txt' fileexist '' fileexist", "#1 #0"},
      // One folder for all cases, changed by each in turn.
      {"'a.txt' 'Sub\\deep.txt' renamefile 'a.txt' fileexist", "#0 #1"},
      {"'nope' 'other' renamefile", "#0"},
      {"'a.txt' 'b.txt' renamefile 'b.txt' fileexist 'a.txt' fileexist", "#1 #1 #0"},
      {"'B.TXT' 'sub\\moved.txt' renamefile 'Sub\\Moved.txt' fileexist", "#1 #1"},
      {"'Full' 'Moved' renamefile 'Moved\\f.txt' fileexist", "#1 #1"},
      {"'sub\\moved.txt' deletefile 'Sub\\moved.txt' fileexist 'Sub\\moved.txt' deletefile",
       "#1 #0 #0"},
      {"'Sub' deletefile '' deletefile", "#0 #0"},
  });
  EXPECT_EQ(folder_.ReadFile("Sub/deep.txt"), "");  // not replaced by a.txt
}

// createdir makes one level and fails if the folder exists, while forcedirectories makes the
// missing parents and accepts an existing path. "New" from the second row is still there in the
// sixth, which therefore pops the answer of createdir before removing the folder. removedir
// refuses a folder that is not empty.
TEST_F(FileProceduresTest, FoldersAreCreatedRemovedAndFound) {
  ExpectWordCases({
      {"'Sub' directoryexists 'sub' directoryexists 'a.txt' directoryexists", "#1 #1 #0"},
      {"'New' createdir 'New' directoryexists 'New' createdir", "#1 #1 #0"},
      {"'X\\Y\\Z' createdir", "#0"},
      {"'X\\Y\\Z' forcedirectories 'x\\y\\z' directoryexists 'X\\Y' forcedirectories",
       "#1 #1 #1"},
      {"'a.txt\\Y' forcedirectories '' forcedirectories", "#0 #0"},
      {"'New' createdir pop 'new' removedir 'New' directoryexists", "#1 #0"},
      {"'Full' removedir 'nope' removedir 'a.txt' removedir", "#0 #0 #0"},
  });
}

TEST_F(FileProceduresTest, CurrentFolderIsChangedAndRead) {
  // The expected path is brought into the form scripts see, since getcurrentdir answers with
  // backslashes.
  const std::string here = ProgramPath(std::filesystem::current_path().string());
  EXPECT_EQ(Run("getcurrentdir 0 getdir 3 getdir"),
            "'" + here + "' '" + here + "' '" + here + "'");
  // The script writes "sub", but the path comes back with the spelling on disk. The change
  // outlives this runner, and the ".." of the next script relies on it.
  EXPECT_EQ(Run("'sub' chdir getcurrentdir"), "'" + here + "\\Sub'");
  EXPECT_EQ(Run("'..' setcurrentdir getcurrentdir 'nope' setcurrentdir getcurrentdir"),
            "#1 '" + here + "' #0 '" + here + "'");
  // chdir raises an error where setcurrentdir answers #0, and its text tells a missing path from
  // one that names a file.
  ExpectWordCases({
      {"'nope' chdir", "error: File not found"},
      {"'a.txt' chdir", "error: Path not found"},
      {"'' chdir", "error: Invalid filename"},
      {"5 chdir", "error: Invalid class typecast"},
  });
  EXPECT_EQ(test::Caught("'nope' chdir"), "'File not found'");
}

// A plain file gives 32 and a folder 16. The leading dot of .hidden adds 2, which makes 34, and
// taking away write permission adds 1, which makes 33; a missing file gives -1. filesearch looks
// in the current folder even when the list does not name it, skips empty entries, and adds no
// second backslash after "Sub\".
TEST_F(FileProceduresTest, AttributesAndSearch) {
  ::chmod(folder_.Path("Full/f.txt").c_str(), 0444);
  ExpectWordCases({
      {"'a.txt' filegetattr 'Sub' filegetattr '.hidden' filegetattr 'nope' filegetattr",
       "32 16 34 -1"},
      {"'full\\F.TXT' filegetattr", "33"},
      {"'a.txt' 'x;y' filesearch", "'a.txt'"},
      {"'deep.txt' 'nope;Sub' filesearch", "'Sub\\deep.txt'"},
      {"'deep.txt' ';Sub\\;Full' filesearch", "'Sub\\deep.txt'"},
      {"'f.txt' 'Sub;Full' filesearch", "'Full\\f.txt'"},
      {"'deep.txt' 'nope' filesearch 'deep.txt' '' filesearch", "'' ''"},
  });
}

TEST_F(FileProceduresTest, DirectoryContentsByPatternAndAttributes) {
  std::tm when{};
  when.tm_year = 121;
  when.tm_mon = 2;
  when.tm_mday = 4;
  when.tm_hour = 5;
  when.tm_min = 6;
  when.tm_sec = 9;
  // A negative value lets mktime find out whether daylight saving time applies, so the local hour
  // stays 5 in any time zone.
  when.tm_isdst = -1;
  const utimbuf times{std::mktime(&when), std::mktime(&when)};
  ASSERT_EQ(::utime(folder_.Path("a.txt").c_str(), &times), 0);
  // The DOS time format counts years from 1980 and seconds in steps of two: 2021 becomes 41, and
  // second 9 becomes 4.
  const uint32_t packed = 41u << 25 | 3u << 21 | 4u << 16 | 5u << 11 | 6u << 5 | 4u;
  EXPECT_EQ(Run("'*.TXT' 0 getdircontents"),
            "[A [D /Attr 32 /Name 'a.txt' /Size 3 /Time " + std::to_string(packed) + " ] ]");
  // The number adds kinds of entries to the plain files: 2 brings in .hidden, and 16 brings in
  // folders along with "." and "..". The order ignores case, as "a.txt" stands before "Full". A
  // pattern without a match and a missing folder both give an empty array.
  ExpectWordCases({
      {"'*' 0 getdircontents count", "1"},
      {"'*.*' 2 getdircontents [B /Name get ] forall", "'.hidden' 'a.txt'"},
      {"'*' 16 getdircontents [B /Name get ] forall", "'.' '..' 'a.txt' 'Full' 'Sub'"},
      {"'s?b' 16 getdircontents [B /Name get ] forall", "'Sub'"},
      {"'SUB\\*.*' 0 getdircontents [B /Name get ] forall", "'deep.txt'"},
      {"'nomatch*' 16 getdircontents", "[A ]"},
      {"'nofolder\\*' 16 getdircontents", "[A ]"},
  });
}

// A dot counts as the start of an extension only after the last backslash, so "a.d\b" has none and
// chfileext appends to it. The extension includes its dot, and an empty new one removes the old.
TEST(FileNameProceduresTest, PartsOfFileNames) {
  ExpectWordCases({
      {"'C:\\dir\\name.tar.gz' extfileext", "'.gz'"},
      {"'C:\\dir.x\\name' extfileext", "''"},
      {"'C:\\dir\\name.txt' extfilename", "'name.txt'"},
      {"'C:\\dir\\name.txt' extfilepath", "'C:\\dir\\'"},
      {"'name.txt' extfilepath", "''"},
      {"'a\\b.txt' '.stx' chfileext", "'a\\b.stx'"},
      {"'a\\b.txt' '' chfileext", "'a\\b'"},
      {"'a.d\\b' '.stx' chfileext", "'a.d\\b.stx'"},
      {"5 extfilename", "error: Invalid class typecast"},
  });
}

// Date and time vary, so only their lengths are checked. In script strings @' stands for a quote;
// the format is thus a quoted nn, which comes out as literal text instead of minutes.
TEST(TimeProceduresTest, DateTimeAndBeep) {
  ExpectWordCases({
      {"'yyyy' datetime length '@'nn@'' datetime", "4 'nn'"},
      {"date length 0 gt time length 0 gt", "#1 #1"},
      {"beep", ""},
      {"5 datetime", "error: Invalid class typecast"},
  });
}

}  // namespace
}  // namespace tav
