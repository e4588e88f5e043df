// Save Image and Load Image of the device tree window with the scripts that the program folder
// ships (Archives/BackupRestore.sla), on the sample drive that drive_sim serves by default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "runtime/msg_dlg_types.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/storage/storage_manager.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/sim/drive_command_table.h"
#include "tests/sim/drive_curves.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/application.h"

namespace tav {
namespace {

constexpr char kLoadQuestion[] = "The load image procedure will completly delete";

// A parameter of the drive's trees as their descriptions give it.
struct TDescribed {
  uint16_t device_upid;
  int permission;
  int addr_usage;
};

// The sample drive on "COM3", logged in at the SERVICE level, with the program folder the build
// lays out; the timer clock stands still, so that no answer comes too late however slow the
// machine.
class DriveImageTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  DriveImageTest()
      : TreeAppFormFixture({}, {}, test::TProgramRun::ShippedProgramFolder(), {"-NoAuto"}),
        sample_(drive_, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                [this] { return clock_.Now(); }) {}

  // Logs in as SERVICE, then check runs with the window.
  void LoginThen(const std::function<void(TTreeAppForm&)>& check) {
    TreeAppFormFixture::LoginThen("SERVICE", sim::SimulatedDrive::kServicePassword,
                                  [check](TTreeAppForm& window) {
                                    Settle(window);
                                    check(window);
                                  });
  }

  // Runs the command and the loop until the scripts have shown that many messages in all.
  void RunUntilMessages(TAction& command, size_t count) {
    command.Execute();
    RunUntil([&] { return run_.dialogs.Messages().size() >= count; });
  }

  // The parameters of the sample drive's trees that the drive keeps, by UPID.
  static std::map<uint16_t, TDescribed> Described() {
    std::map<uint16_t, TDescribed> described;
    const std::regex record(R"(\[A (\d+) (\d+) \d+ '[^']*' (\d+) (\d+) )");
    for (const char* tree : sim::SampleDrive::kTrees) {
      std::ifstream file(test::TProgramRun::ShippedProgramFolder() + "Firmware/" + tree + ".IN2");
      const std::string text{std::istreambuf_iterator<char>(file), {}};
      for (auto match = std::sregex_iterator(text.begin(), text.end(), record);
           match != std::sregex_iterator(); ++match) {
        const int device_upid = std::stoi((*match)[2]);
        if (device_upid > 0xFFFF) continue;
        described[static_cast<uint16_t>(std::stoi((*match)[1]))] = {
            static_cast<uint16_t>(device_upid), std::stoi((*match)[3]), std::stoi((*match)[4])};
      }
    }
    return described;
  }
  // The device UPIDs of the parameters that the drive keeps in its ROM and a SERVICE login may
  // change there.
  static std::vector<uint16_t> Writable() {
    std::vector<uint16_t> upids;
    for (const auto& [upid, parameter] : Described()) {
      if ((parameter.addr_usage & 0x0C) == 0x0C && (parameter.permission & 0x08) != 0) {
        upids.push_back(parameter.device_upid);
      }
    }
    return upids;
  }
  std::map<uint16_t, std::string> Values(const std::vector<uint16_t>& upids) {
    std::map<uint16_t, std::string> values;
    for (uint16_t upid : upids) values[upid] = drive_.Memory().Parameter(upid);
    return values;
  }

  std::vector<std::string> CommandTable() const {
    std::vector<std::string> entries;
    for (int number = 1; number <= sim::DriveCommandTable::kEntries; ++number) {
      entries.push_back(table_.Entry(number));
    }
    return entries;
  }

  std::string ImageFile() const { return ProgramPath(run_.data_home.Path("sample.cln")); }

  sim::SampleDrive sample_;
  sim::DriveCommandTable table_{drive_.Memory()};
  sim::DriveCurveBlock curve_block_{sim::SampleDrive::kCurveBlock};
};

TEST_F(DriveImageTest, AnImageSavedAndLoadedBringsBackEveryValueTheDriveHad) {
  const std::vector<uint16_t> writable = Writable();
  ASSERT_GE(writable.size(), 5u);
  std::map<uint16_t, std::string> saved;
  const std::vector<std::string> entries = CommandTable();
  const std::vector<std::string> curves = curve_block_.Curves(drive_.Memory());
  ASSERT_EQ(curves.size(), 2u);
  LoginThen([&](TTreeAppForm& window) {
    saved = Values(writable);
    run_.dialogs.ExpectFileDialog(ImageFile());
    run_.dialogs.ExpectMessage("The image of BOX1 is saved in sample.cln: ", mrOk);
    window.Backup->Update();
    ASSERT_TRUE(window.Backup->Enabled());
    RunUntilMessages(*window.Backup, 1);

    // Another value for every parameter, and one the drive refuses to take back; no command
    // table and no curves.
    for (int number = 1; number <= sim::DriveCommandTable::kEntries; ++number) {
      table_.SetEntry(number, std::string(sim::DriveCommandTable::kEntrySize, '\xFF'));
    }
    curve_block_.Seed(drive_.Memory(), {});
    for (uint16_t upid : writable) {
      std::string value = drive_.Memory().Parameter(upid);
      value = value.empty() ? "x" : std::string(1, static_cast<char>(value[0] ^ 0x5A)) +
                                        value.substr(1);
      drive_.Memory().SetParameter(upid, value);
    }
    const uint16_t refused = writable.back();
    drive_.Memory().SetParameterErrors(refused, 0x31, 1);
    run_.dialogs.ExpectMessage(kLoadQuestion, mrYes);
    run_.dialogs.ExpectFileDialog(ImageFile());
    run_.dialogs.ExpectMessage("The image is loaded into BOX1: ", mrOk);
    RunUntilMessages(*window.Restore, 3);
    for (const std::string& message : {run_.dialogs.Messages()[0], run_.dialogs.Messages()[2]}) {
      EXPECT_NE(message.find(" parameter values, the command table, 2 curves."), std::string::npos)
          << message;
    }
    const std::string& closing = run_.dialogs.Messages().back();
    EXPECT_NE(closing.find("The drive refused the values of "), std::string::npos) << closing;
    EXPECT_NE(closing.find("The firmware is stopped"), std::string::npos) << closing;
    saved.erase(refused);
  });
  std::vector<uint16_t> restored;
  for (const auto& [upid, value] : saved) restored.push_back(upid);
  EXPECT_EQ(Values(restored), saved);
  EXPECT_EQ(CommandTable(), entries);
  EXPECT_EQ(curve_block_.Curves(drive_.Memory()), curves);
  // The image never holds a password of the drive.
  std::ifstream image(LinuxPath(ImageFile()), std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(image), {}};
  EXPECT_EQ(bytes.find(sim::SimulatedDrive::kServicePassword), std::string::npos);
  EXPECT_EQ(bytes.find(sim::SimulatedDrive::kUserPassword), std::string::npos);
}

// An image of other trees, or of a format this program does not know, loads nothing.
TEST_F(DriveImageTest, AnImageThatFitsNoOpenDriveLoadsNothing) {
  const struct {
    std::string data_dict;
    std::string message;
  } refused[] = {
      {"[D /InfoBlock [D /ImportFileName 'RestoreV1.sct' /FormatVersion 1 "
       "/Trees [A 'Other_T1_V1.IN2' ] ] /Values [D ] ]",
       "No drive that runs the parameter trees of the image (Other_T1_V1.IN2) is open"},
      {"[D /InfoBlock [D /ImportFileName 'RestoreV1.sct' /FormatVersion 2 /Trees [A ] ] ]",
       "The image has the format 2; this program loads format 1."},
  };
  LoginThen([&](TTreeAppForm& window) {
    const std::vector<uint16_t> writable = Writable();
    const std::map<uint16_t, std::string> before = Values(writable);
    size_t shown = 0;
    for (const auto& image : refused) {
      const std::string name = "refused" + std::to_string(shown) + ".cln";
      const auto archive = MakeRef<TSLArchive>(ProgramPath(run_.data_home.Path(name)), false);
      const auto entry = MakeRef<TSLArchiveEntry>(*archive, "DataDict");
      entry->SetData(CurrentStorageManager().StringToObject(image.data_dict).Get());
      archive->AddEntry(entry.Get());
      archive->Write();
      run_.dialogs.ExpectMessage(kLoadQuestion, mrYes);
      run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path(name)));
      run_.dialogs.ExpectMessage(image.message, mrOk);
      shown += 2;
      RunUntilMessages(*window.Restore, shown);
    }
    EXPECT_EQ(Values(writable), before);
  });
}

}  // namespace
}  // namespace tav
