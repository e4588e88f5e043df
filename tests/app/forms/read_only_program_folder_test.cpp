// The program installed as on Linux: its folder, laid out from app/dist, is read-only, and
// everything a user's work writes goes to the per-user data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "runtime/msg_dlg_types.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/action_list.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// A copy of the program folder the build lays out, its files and folders without write
// permission (which holds back every user but root: the test compares the folder's files
// before and after as well).
class ReadOnlyProgramFolder {
 public:
  ReadOnlyProgramFolder() {
    fs::copy(test::TProgramRun::ShippedProgramFolder(), Path(), fs::copy_options::recursive);
    SetWritable(false);
  }
  ~ReadOnlyProgramFolder() { SetWritable(true); }  // so that the copy can go

  std::string Path() const { return copy_.Path("program/"); }
  // Each file's path with its size and time of change.
  std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> Files() const {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Path())) {
      if (entry.is_regular_file()) {
        files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
      }
    }
    return files;
  }

 private:
  void SetWritable(bool writable) const {
    const auto options = writable ? fs::perm_options::add : fs::perm_options::remove;
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(Path(), write, options);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Path())) {
      fs::permissions(entry.path(), write, options);
    }
  }

  test::TTempFolder copy_;
};

class ReadOnlyProgramFolderTest : public testing::Test,
                                  public ReadOnlyProgramFolder,
                                  public test::SampleDriveFixture {
 protected:
  ReadOnlyProgramFolderTest() : test::SampleDriveFixture(ReadOnlyProgramFolder::Path()) {}

  // Runs the command until done holds.
  void Run(TAction& command, const std::function<bool()>& done) {
    command.Update();
    ASSERT_TRUE(command.Enabled()) << command.Caption();
    command.Execute();
    ASSERT_TRUE(Await(done)) << command.Caption();
  }
  // The text of a file of the per-user data folder, "(missing)" without it.
  std::string UserText(const std::string& name) const {
    return run_.data_home.ReadFile(run_.UserFolder() + name);
  }
  // The names of the files in that folder of the per-user data folder, none when it is missing.
  std::vector<std::string> UserFiles(const std::string& folder) const {
    return fs::is_directory(run_.UserFile(folder)) ? run_.data_home.Names(run_.UserFolder() + folder)
                                                   : std::vector<std::string>{};
  }
};

// Installing firmware runs its script in the program's Firmware folder; the files the user then
// saves under a bare name go to the per-user data folder all the same, and so does the import's
// log.
TEST_F(ReadOnlyProgramFolderTest, EveryFileTheUsersWorkWritesIsInThePerUserDataFolder) {
  const auto shipped = Files();
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    run_.dialogs.ExpectFileDialog(Path() + "Firmware/InstallSampleS1_1.4r3.sct");
    run_.dialogs.ExpectMessage("The firmware SampleS1_1.4r3.h86 is installed", mrOk);
    Run(*window.AcRunScript, [this] { return !run_.dialogs.Messages().empty(); });
    ASSERT_TRUE(Await([&] { return FirmwareRuns(device); }));

    run_.dialogs.ExpectModal("RawDataCheckForm", [](TForm& form) { form.SetModalResult(mrOk); });
    run_.dialogs.ExpectFileDialog("drive.pvl");
    Run(*window.ExportRawDataAct, [this] {
      return UserText("drive.pvl").find("@EntryName,Back home") != std::string::npos;
    });
    run_.dialogs.ExpectFileDialog("upids.csv");
    Run(*window.CreateUPIDList, [this] {
      return UserText("upids.csv").find("Motor\\Actuator name") != std::string::npos;
    });

    TransferEveryItem(*window.AcSave2, device, "drive.tvk", {});
    TransferEveryItem(*window.AcOpen2, device, "drive.tvk",
                      {"Stop it before the parameters are written?",
                       "The configuration was imported."});
  });
  EXPECT_EQ(UserFiles("Configurations/TVK"), std::vector<std::string>{"drive.tvk"});
  const std::vector<std::string> logs = UserFiles("LOG");
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_TRUE(logs.front().starts_with("ImpLog_")) << logs.front();
  EXPECT_NE(UserText("LOG/" + logs.front()).find("drive.tvk"), std::string::npos);
  for (const char* file : {"drive.pvl", "upids.csv"}) {
    EXPECT_TRUE(fs::is_regular_file(run_.UserFile(file))) << file;
  }
  EXPECT_TRUE(Files() == shipped) << "the run changed the program folder";
}

}  // namespace
}  // namespace tav
