/*
 * Runs StartScriptFile on a script that raises an error and on a missing file, and checks the task
 * count, the log and the current folder. That folder belongs to the whole process, so the fixture
 * notes it first and puts it back last.
 */
#include "script/tasks/start_script_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "script/paths/program_path.h"
#include "tests/script/script_task_fixture.h"
#include "tests/support/message_of.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

using test::MessageOf;

class StartScriptFileTest : public test::ScriptTaskFixture {
 protected:
  // This body runs before the members are destroyed, so the process has left the temporary folder
  // when folder_ goes.
  ~StartScriptFileTest() override { std::filesystem::current_path(started_in_); }

  const std::filesystem::path started_in_ = std::filesystem::current_path();
  test::TTempFolder folder_;
};

// Debugged or not, its runtime errors name file and line.
TEST_F(StartScriptFileTest, TheFileRunsInATaskThatFreesItselfFromItsFolderWhenAsked) {
  for (const bool in_its_folder : {false, true}) {
    SCOPED_TRACE(in_its_folder);
    std::filesystem::current_path(started_in_);
    const std::string file = folder_.Path("Stop.sct");
    AddScript(ProgramPath(file), "[B\n'stopped here' raisese ]");  // as storage names it
    StartScriptFile(file, false, in_its_folder);
    EXPECT_EQ(manager_.GetCount(), 1);
    ASSERT_TRUE(PumpUntil([this] { return manager_.GetCount() == 0; }));
    EXPECT_TRUE(Logged("[0002] ***ERROR: [Stop.sct, 2] Runtime error: stopped here"));
    EXPECT_EQ(std::filesystem::equivalent(std::filesystem::current_path(), folder_.Path("")),
              in_its_folder);
  }
}

TEST_F(StartScriptFileTest, AFileThatCannotBeLoadedRaisesAndLeavesNoTask) {
  EXPECT_FALSE(MessageOf([] { StartScriptFile("missing.sct", false, true); }).empty());
  EXPECT_EQ(manager_.GetCount(), 0);
  EXPECT_EQ(std::filesystem::current_path(), started_in_);
}

}  // namespace
}  // namespace tav
