/*
 * Checks that a script name with a folder, a drive or a double dot in it is refused.
 */
#include "app/forms/restore_script_name.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(RestoreScriptNameTest, OnlyAPlainNameInTheArchivesFolderIsTaken) {
  EXPECT_TRUE(IsPlainScriptName("RestoreV2.sct"));
  // Two dots are refused even inside a name, as in a..b.sct.
  for (const char* name : {"", "..", "..sct", "a..b.sct", "Sub\\Restore.sct", "Sub/Restore.sct",
                           "C:Restore.sct", "\\Restore.sct"}) {
    EXPECT_FALSE(IsPlainScriptName(name)) << name;
  }
}

}  // namespace
}  // namespace tav
