/*
 * Starts the whole program without its forms and looks at what ZebManager holds while it is up.
 * LoadedNow takes plain copies inside the callback, so the checks can come after Run has returned.
 * SavedLanguage then reads the settings file back through a storage manager of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "edition/manager/zeb_manager.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/app/program_run.h"

namespace tav {
namespace {

struct TLoaded {
  int32_t commands = 0;
  int32_t languages = 0;
  std::string language;
  bool vendor = false;
  bool motors = false;
};

TLoaded LoadedNow() {
  return {ZebManager->GetCommandCount(), ZebManager->GetLanguageCount(), ZebManager->Language(),
          ZebManager->CompanyInfos() && ZebManager->ProductInfos(),
          ZebManager->MotorTypes() != nullptr};
}

std::string SavedLanguage(const std::string& file) {
  CreateStorageManager();
  // The object behind the global pointer is owned here for the length of the call. The global is
  // set back to null before the return destroys the object, so it is not left dangling; root,
  // declared later, is released before the storage.
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  const TRef<TSLObject> root = storage->GetObjectForReading(ProgramPath(file))->GetData();
  StorageManager = nullptr;
  return As<TSLDictionary>(As<TSLDictionary>(root.Get()).GetObjWithName("ViewConfig"))
      .GetString("Language");
}

TEST(ZebManagerProgramTest, TheShippedFilesLoadWithoutAMessage) {
  test::TProgramRun run({}, test::TProgramRun::ShippedProgramFolder());
  TLoaded loaded;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto"}, [&] { loaded = LoadedNow(); }), 0);
  EXPECT_EQ(run.dialogs.Verify(), "");
  EXPECT_EQ(loaded.commands, 5);
  EXPECT_EQ(loaded.languages, 1);
  EXPECT_EQ(loaded.language, "English");
  EXPECT_TRUE(loaded.vendor);
  EXPECT_TRUE(loaded.motors);
}

TEST(ZebManagerProgramTest, TheLanguageChosenIsSavedAtCloseAndTakenAtTheNextStart) {
  test::TProgramRun run;
  TLoaded loaded;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto"},
                    [&] {
                      loaded = LoadedNow();
                      ZebManager->SetLanguage("German");
                    }),
            0);
  EXPECT_EQ(loaded.languages, 2);
  EXPECT_EQ(loaded.language, "English");
  EXPECT_EQ(SavedLanguage(run.UserFile("ViewConfig.ini")), "German");
  // The same run object starts again, so this start finds the settings file that the first one
  // left at its close.
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto"}, [&] { loaded = LoadedNow(); }), 0);
  EXPECT_EQ(loaded.language, "German");
  EXPECT_EQ(run.dialogs.Verify(), "");
}

}  // namespace
}  // namespace tav
