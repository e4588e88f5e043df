/*
 * Checks the functions that measure and cut paths with backslashes, and those that read an access
 * mode or a storage format from text. The path tests run through tables and name the path in a
 * failure. The two path tables belong together: the depth that GetDirDepth() gives is the highest
 * index that SplitName() accepts. Refusals are checked by their exact message.
 */
#include "script/paths/storage_path.h"

#include <gtest/gtest.h>

#include "script/text/storage_format.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

using test::MessageOf;

TEST(StoragePathTest, PathsCountTheirFolders) {
  // The depth counts folders, so the backslash of the root is left out: "\\A\\f" has 2 delimiters
  // but depth 1, while the relative "A\\B\\C.stx" has 2 of both. "C:f" has no backslash after the
  // drive and so is not absolute.
  struct Case {
    std::string path;
    int32_t delimiters;
    bool absolute;
    int32_t depth;
  } const cases[] = {
      {"", 0, false, 0},      {"f.stx", 0, false, 0},   {"A\\B\\C.stx", 2, false, 2},
      {"\\A\\f", 2, true, 1}, {"C:\\X\\f", 2, true, 1}, {"C:\\f", 1, true, 0},
      {"C:f", 0, false, 0},   {"\\", 1, true, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountPathDelimiters(c.path), c.delimiters) << c.path;
    EXPECT_EQ(IsAbsolutePath(c.path), c.absolute) << c.path;
    EXPECT_EQ(GetDirDepth(c.path), c.depth) << c.path;
  }
}

TEST(StoragePathTest, SplitNameCutsAtTheGivenSeparator) {
  // The index is the number of folders that go to dir: index 1 cuts "C:\\X\\f" after X. At index 0
  // a relative path gives ".", and a drive keeps its backslash only when the file lies directly in
  // the root, as in "C:\\f".
  struct Case {
    std::string path;
    int32_t index;
    std::string dir;
    std::string rest;
  } const cases[] = {
      {"A\\B\\C.stx", 0, ".", "A\\B\\C.stx"}, {"A\\B\\C.stx", 1, "A", "B\\C.stx"},
      {"A\\B\\C.stx", 2, "A\\B", "C.stx"},    {"C:\\X\\f", 0, "C:", "X\\f"},
      {"C:\\X\\f", 1, "C:\\X", "f"},          {"C:\\f", 0, "C:\\", "f"},
      {"\\A\\B\\f", 2, "\\A\\B", "f"},        {"f.stx", 0, ".", "f.stx"},
  };
  for (const Case& c : cases) {
    // Filled beforehand, so that an output which SplitName() failed to set would show.
    std::string dir = "old";
    std::string rest = "old";
    SplitName(c.path, c.index, dir, rest);
    EXPECT_EQ(dir, c.dir) << c.path << " at " << c.index;
    EXPECT_EQ(rest, c.rest) << c.path << " at " << c.index;
  }
}

TEST(StoragePathTest, SplitNameRefusesAnIndexBeyondTheDepth) {
  std::string dir;
  std::string rest;
  for (const int32_t index : {-1, 3}) {
    EXPECT_EQ(MessageOf([&] { SplitName("A\\B\\C.stx", index, dir, rest); }),
              "DirIndex out of bounds in procedure SplitName");
  }
  // This path has one delimiter but depth 0, so index 1 is already too high: the limit is the
  // depth, not the number of delimiters.
  EXPECT_EQ(MessageOf([&] { SplitName("C:\\f", 1, dir, rest); }),
            "DirIndex out of bounds in procedure SplitName");
}

TEST(StoragePathTest, AccessAndFormatTextsInAnyLetterCase) {
  EXPECT_EQ(StrToStorageAccess("r"), saRead);
  EXPECT_EQ(StrToStorageAccess("W"), saWrite);
  EXPECT_EQ(StrToStorageAccess("rw"), saReadWrite);
  // The access text comes back in upper case in the message, whereas the format message below
  // repeats its text as given.
  EXPECT_EQ(MessageOf([] { StrToStorageAccess("x"); }), "illegal access attribute 'X'");
  EXPECT_EQ(MessageOf([] { StrToStorageAccess("wr"); }), "illegal access attribute 'WR'");
  EXPECT_EQ(StrToStorageFormat("Unknown"), sfUnknown);
  EXPECT_EQ(StrToStorageFormat("ascii"), sfASCII);
  EXPECT_EQ(StrToStorageFormat("EAscii"), sfEASCII);
  EXPECT_EQ(MessageOf([] { StrToStorageFormat("binary"); }),
            "unknown storage object format 'binary'");
}

}  // namespace
}  // namespace tav
