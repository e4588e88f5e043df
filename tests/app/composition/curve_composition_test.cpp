/*
 * Starts the whole program and looks at what its start made of the curve files. RunAndLook copies
 * the curve manager's figures out while the program runs, and the tests compare them for the
 * tests' program folder, the shipped one and a copy that lacks the curve type file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "curves/types/curve_manager.h"
#include "curves/wizards/curve_wizard.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/app/program_run.h"
#include "tests/support/temp_folder.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// What the start made of the curve files.
struct TCurveStart {
  // The counts begin at -1, so that a look that never ran cannot pass for a start that found
  // nothing, which gives 0.
  int32_t curve_types = -1;
  int32_t wizards = -1;
  std::string first_wizard;
  std::optional<int64_t> version;
};

TCurveStart RunAndLook(test::TProgramRun& run) {
  TCurveStart start;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto"},
                    [&] {
                      start.curve_types = CurveManager->GetCurveTypeCount();
                      start.wizards = CurveManager->GetWizardCount();
                      start.first_wizard = CurveManager->GetWizard(0).Caption();
                      start.version = CurveManager->CurveVersion();
                    }),
            0);
  EXPECT_EQ(run.dialogs.Verify(), "");
  return start;
}

TEST(CurveCompositionTest, TheStartRegistersTheGeneratorsAndReadsTheCurveFiles) {
  test::TProgramRun run;
  const TCurveStart start = RunAndLook(run);
  EXPECT_EQ(start.curve_types, 2);
  EXPECT_EQ(start.wizards, 14);
  EXPECT_EQ(start.first_wizard, "Sine");
  EXPECT_EQ(start.version, 3);
}

TEST(CurveCompositionTest, TheShippedProgramHasTheCurveTypes) {
  test::TProgramRun run({}, test::TProgramRun::ShippedProgramFolder());
  const TCurveStart start = RunAndLook(run);
  EXPECT_EQ(start.curve_types, 2);
  EXPECT_EQ(start.first_wizard, "Sine");
  EXPECT_EQ(start.version, 3);
}

TEST(CurveCompositionTest, WithoutTheCurveTypeFileTheProgramStartsWithOneMessage) {
  test::TTempFolder copy;
  // The archive is changed in a copy, which leaves the tests' program folder as it is for the
  // other tests.
  fs::copy(test::TProgramRun::ProgramFolder(), copy.Path("program"), fs::copy_options::recursive);
  {
    CreateStorageManager(ProgramPath(copy.Path("program/")));
    // Declared before the archive and so destroyed after it. The global is set to nullptr before
    // the block ends, so it does not point at the freed manager when the program run begins.
    const std::unique_ptr<TStorageManager> storage(StorageManager);
    const auto archive =
        MakeRef<TSLArchive>(ProgramPath(copy.Path("program/Archives/CurveCreator.sla")), false);
    archive->RemoveEntryWithName("CurveTypes.stx");
    archive->Write();
    StorageManager = nullptr;
  }

  test::TProgramRun run({}, copy.Path("program/"));
  // Queued before the run, since the message comes up during the start.
  run.dialogs.ExpectMessage("CurveTypes.stx", mrOk);
  const TCurveStart start = RunAndLook(run);
  // The 14 wizards and the version do not depend on the missing file; the curve types do, and so
  // does the first wizard's caption, which is now empty.
  EXPECT_EQ(start.curve_types, 0);
  EXPECT_EQ(start.wizards, 14);
  EXPECT_EQ(start.first_wizard, "");
  EXPECT_EQ(start.version, 3);
}

}  // namespace
}  // namespace tav
