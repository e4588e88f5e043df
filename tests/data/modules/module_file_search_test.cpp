/*
 * Checks which description file FindModuleFile picks for a tree name, and whether the hit counts
 * as exact, compatible or not found. Each test adds files to a temporary "Firmware" folder and
 * asks through Find, which checks the kind of hit and gives a relative path.
 */
#include "data/modules/module_file_search.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "script/paths/program_path.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

// A "Firmware" folder of description files in a temporary folder.
class ModuleFileSearchTest : public testing::Test {
 protected:
  void Add(const std::string& relative_path) {
    const std::filesystem::path path = folder_.Path("Firmware/" + relative_path);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << "[D]";
  }
  std::string Firmware() const { return ProgramPath(folder_.Path("Firmware")); }
  // The found file relative to the folder, with "/" between folders; empty when none.
  std::string Find(const std::string& tree_name, TModuleFind expected = mfExact) {
    // File is read only after a hit. The extra 1 skips the separator after the folder, and
    // backslashes of the program path become "/".
    const TModuleFileHit hit = FindModuleFile(Firmware(), tree_name);
    EXPECT_EQ(hit.Find, expected) << tree_name;
    if (hit.Find == mfNotFound) return "";
    std::string relative = hit.File.substr(Firmware().size() + 1);
    for (char& c : relative) c = c == '\\' ? '/' : c;
    return relative;
  }

  test::TTempFolder folder_;
};

TEST_F(ModuleFileSearchTest, TheMappedNameOfAFamilyCountsAsExact) {
  Add("ApplTrKelvarina_V1S2.IN2");
  Add("ApTrMorvanestad_V3.IN2");
  Add("IntfTrQuarneloX_V1.IN2");
  // The mapping drops "7300" and can change more: "ApplTr7300Morvanestad" is looked up as
  // "ApTrMorvanestad".
  EXPECT_EQ(Find("ApplTr7300Kelvarina_V1S2"), "ApplTrKelvarina_V1S2.IN2");
  EXPECT_EQ(FindModuleFile(Firmware(), "ApplTr7300Kelvarina_V1S2").ShownName,
            "ApplTrKelvarina_V1S2");
  EXPECT_EQ(Find("ApplTr7300Morvanestad_V3"), "ApTrMorvanestad_V3.IN2");
  EXPECT_EQ(Find("IntfTr7300Quarnelo_X_V1"), "IntfTrQuarneloX_V1.IN2");
}

TEST_F(ModuleFileSearchTest, TheOwnNameComesBeforeTheMappedOne) {
  Add("IntfTr7300Quarnelo_X.IN2");
  Add("IntfTrQuarneloX.IN2");
  EXPECT_EQ(Find("IntfTr7300Quarnelo_X"), "IntfTr7300Quarnelo_X.IN2");
}

TEST_F(ModuleFileSearchTest, TheFamilyPatternUsesTheMappedName) {
  Add("ApplTrKelvarina_A_Z.IN2");
  // The mapped name is "ApplTrKelvarina_A_B". The file differs only in its last field, so it is
  // compatible and not exact.
  EXPECT_EQ(Find("ApplTr7300Kelvarina_A_B", mfCompatible), "ApplTrKelvarina_A_Z.IN2");
}

TEST_F(ModuleFileSearchTest, TheSecondFieldIsRewrittenToItsGeneration) {
  // Only the second field is rewritten: "xxKVN12" to "W12", "AR7300B" to "W40B", an empty one to
  // "K7300", while "R7300" stays. The last field is free, so "D" finds "9".
  const struct {
    const char* tree_name;
    const char* file;
  } cases[] = {
      {"A_xxKVN12_C_D", "A_W12_C_9.IN2"},
      {"B_R7300_C_D", "B_R7300_C_9.IN2"},
      {"E_AR7300B_C_D", "E_W40B_C_9.IN2"},
      {"F__C", "F_K7300_C_9.IN2"},
  };
  for (const auto& c : cases) Add(c.file);
  for (const auto& c : cases) EXPECT_EQ(Find(c.tree_name, mfCompatible), c.file);
}

TEST_F(ModuleFileSearchTest, FilesComeBeforeSubfoldersAndTheFirstInCaseInsensitiveOrderWins) {
  Add("b/Tree_V1.IN2");
  Add("A/tree_v1.in2");
  // "A" is searched before "b" although it was added later, and letter case does not matter for
  // the match.
  EXPECT_EQ(Find("Tree_V1"), "A/tree_v1.in2");
  Add("TREE_V1.in2");
  EXPECT_EQ(Find("Tree_V1"), "TREE_V1.in2");
}

TEST_F(ModuleFileSearchTest, FoldersBeginningWithADotAreNotSearched) {
  Add(".old/Tree_V1.IN2");
  EXPECT_EQ(Find("Tree_V1", mfNotFound), "");
  Add("deep/er/Tree_V1.IN2");
  EXPECT_EQ(Find("Tree_V1"), "deep/er/Tree_V1.IN2");
}

TEST_F(ModuleFileSearchTest, AFolderReachedTwiceThroughALinkIsEnteredOnce) {
  Add("a/Other.IN2");
  // The link leads from "a" back to "Firmware", so a search that followed it each time would never
  // end.
  ASSERT_EQ(::symlink(folder_.Path("Firmware").c_str(), folder_.Path("Firmware/a/loop").c_str()),
            0);
  EXPECT_EQ(Find("Tree_V1", mfNotFound), "");
}

TEST_F(ModuleFileSearchTest, NamesThatCouldReachOtherFilesFindNothing) {
  Add("Tree_V1.IN2");
  Add("sub/Tree_V1.IN2");
  // The added files are ones that these names would reach if separators or wildcards were taken
  // literally as path or pattern.
  for (const char* name : {"sub\\Tree_V1", "sub/Tree_V1", "..\\Firmware\\Tree_V1", "Tree_*",
                           "Tree_V?", "*", "..Tree_V1"}) {
    EXPECT_EQ(Find(name, mfNotFound), "") << name;
  }
}

}  // namespace
}  // namespace tav
