// Save Image and Load Image of the device tree window with the scripts that the program folder
// ships (Archives/BackupRestore.sla), on the sample drive that drive_sim serves by default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "runtime/msg_dlg_types.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/values/sl_string.h"
#include "script/paths/program_path.h"
#include "script/storage/sl_archive.h"
#include "script/storage/sl_archive_entry.h"
#include "script/storage/storage_manager.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/sim/drive_command_table.h"
#include "tests/sim/drive_curves.h"
#include "tests/sim/drive_memory.h"
#include "tests/sim/drive_trees.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

constexpr char kLoadQuestion[] = "The load image procedure will completly delete";

// A parameter of the drive's trees as their descriptions give it.
struct TDescribed {
  uint16_t device_upid;
  int permission;
  int addr_usage;
  std::string caption;
};

// The permission bits of reading and of changing at the USER level, and the address usage bits
// of a value the drive keeps in ROM and takes into ROM.
constexpr int kUserReads = 0x01;
constexpr int kUserChanges = 0x02;
constexpr int kInRom = 0x04;
constexpr int kIntoRom = 0x08;

// The sample drive on "COM3", logged in at the SERVICE level, with the program folder the build
// lays out; the timer clock stands still, so that no answer comes too late however slow the
// machine.
class DriveImageTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  explicit DriveImageTest(const sim::DriveLayout& layout = {})
      : TreeAppFormFixture({}, layout, test::TProgramRun::ShippedProgramFolder(), {"-NoAuto"}),
        sample_(drive_, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                [this] { return clock_.Now(); }) {}

  // Logs in as SERVICE (or USER), then check runs with the window.
  void LoginThen(const std::function<void(TTreeAppForm&)>& check, bool as_user = false) {
    TreeAppFormFixture::LoginThen(
        as_user ? "USER" : "SERVICE",
        as_user ? sim::SimulatedDrive::kUserPassword : sim::SimulatedDrive::kServicePassword,
        [check](TTreeAppForm& window) {
          Settle(window);
          check(window);
        });
  }

  // Runs the command and the loop until the scripts have shown that many messages in all; ends
  // the check when they do not come.
  void RunUntilMessages(TAction& command, size_t count) {
    command.Execute();
    if (!RunUntilBounded([&] { return run_.dialogs.Messages().size() >= count; })) {
      throw std::runtime_error(std::to_string(run_.dialogs.Messages().size()) + " of the " +
                               std::to_string(count) + " messages awaited came");
    }
  }

  // The parameters of the sample drive's trees that the drive keeps, by UPID.
  static std::map<uint16_t, TDescribed> Described() {
    std::map<uint16_t, TDescribed> described;
    const std::regex record(R"(\[A (\d+) (\d+) \d+ '([^']*)' (\d+) (\d+) )");
    for (const char* tree : sim::SampleDrive::kTrees) {
      std::ifstream file(test::TProgramRun::ShippedProgramFolder() + "Firmware/" + tree + ".IN2");
      const std::string text{std::istreambuf_iterator<char>(file), {}};
      for (auto match = std::sregex_iterator(text.begin(), text.end(), record);
           match != std::sregex_iterator(); ++match) {
        const int device_upid = std::stoi((*match)[2]);
        if (device_upid > 0xFFFF) continue;
        described[static_cast<uint16_t>(std::stoi((*match)[1]))] = {
            static_cast<uint16_t>(device_upid), std::stoi((*match)[4]), std::stoi((*match)[5]),
            (*match)[3]};
      }
    }
    return described;
  }
  // The device UPIDs of the parameters that the drive keeps in its ROM and a SERVICE login may
  // change there.
  static std::vector<uint16_t> Writable() {
    std::vector<uint16_t> upids;
    for (const auto& [upid, parameter] : Described()) {
      if ((parameter.addr_usage & (kInRom | kIntoRom)) == (kInRom | kIntoRom) &&
          (parameter.permission & 0x08) != 0) {
        upids.push_back(parameter.device_upid);
      }
    }
    return upids;
  }
  static std::string CaptionOf(uint16_t device_upid) {
    for (const auto& [upid, parameter] : Described()) {
      if (parameter.device_upid == device_upid) return parameter.caption;
    }
    return "";
  }
  std::map<uint16_t, std::string> Values(const std::vector<uint16_t>& upids) {
    std::map<uint16_t, std::string> values;
    for (uint16_t upid : upids) values[upid] = drive_.Memory().Parameter(upid);
    return values;
  }
  // The value of every parameter of the drive's trees.
  std::map<uint16_t, std::string> AllValues() {
    std::vector<uint16_t> upids;
    for (const auto& [upid, parameter] : Described()) upids.push_back(parameter.device_upid);
    return Values(upids);
  }
  bool FirmwareRuns() {
    return (drive_.Memory().StatusWords()[0] & sim::DriveMemory::kFirmwareRunning) != 0;
  }

  std::vector<std::string> CommandTable() const {
    std::vector<std::string> entries;
    for (int number = 1; number <= sim::DriveCommandTable::kEntries; ++number) {
      entries.push_back(table_.Entry(number));
    }
    return entries;
  }

  // The closing message of the last command.
  std::string Closing() const { return run_.dialogs.Messages().back(); }

  std::string ImageFile(const std::string& name = "sample.cln") const {
    return ProgramPath(run_.data_home.Path(name));
  }
  // Saves the image of the drive in sample.cln through Controller > Save Image.
  void SaveImage(TTreeAppForm& window) {
    run_.dialogs.ExpectFileDialog(ImageFile());
    run_.dialogs.ExpectMessage("The image of BOX1 is saved in sample.cln: ", mrOk);
    window.Backup->Update();
    ASSERT_TRUE(window.Backup->Enabled());
    RunUntilMessages(*window.Backup, run_.dialogs.Messages().size() + 1);
  }
  // Loads the image file through Controller > Load Image, answering the question with Yes; the
  // message it ends with.
  std::string LoadImage(TTreeAppForm& window, const std::string& file, const std::string& shown) {
    run_.dialogs.ExpectMessage(kLoadQuestion, mrYes);
    run_.dialogs.ExpectFileDialog(file);
    run_.dialogs.ExpectMessage(shown, mrOk);
    RunUntilMessages(*window.Restore, run_.dialogs.Messages().size() + 2);
    return run_.dialogs.Messages().back();
  }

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

    // Another value for every parameter, one the drive refuses to take back and one that it
    // answers it has no parameter for; no command table and no curves.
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
    const uint16_t unknown = writable.front();
    drive_.Memory().SetParameterErrors(refused, 0x31, 1);
    drive_.Memory().SetParameterErrors(unknown, sim::DriveMemory::kUnknownParameter, 1);
    run_.dialogs.ExpectMessage(kLoadQuestion, mrYes);
    run_.dialogs.ExpectFileDialog(ImageFile());
    run_.dialogs.ExpectMessage("The image is loaded into BOX1: ", mrOk);
    RunUntilMessages(*window.Restore, 3);
    for (const std::string& message : {run_.dialogs.Messages()[0], run_.dialogs.Messages()[2]}) {
      EXPECT_NE(message.find(" parameter values, the command table, 2 curves."), std::string::npos)
          << message;
    }
    const std::string& closing = run_.dialogs.Messages().back();
    EXPECT_NE(closing.find("The drive refused the values of " + CaptionOf(refused) + "."),
              std::string::npos)
        << closing;
    EXPECT_NE(closing.find("The drive has no parameter for " + CaptionOf(unknown) + "."),
              std::string::npos)
        << closing;
    EXPECT_NE(closing.find("The firmware is stopped"), std::string::npos) << closing;
    saved.erase(refused);
    saved.erase(unknown);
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

// The data dictionary of an image file.
TRef<TSLDictionary> ImageData(const std::string& file) {
  const auto archive = MakeRef<TSLArchive>(file, false);
  return TRef<TSLDictionary>(&As<TSLDictionary>(archive->GetEntry("DataDict")->GetData()));
}

void WriteImage(const std::string& file, TSLDictionary& data) {
  const auto archive = MakeRef<TSLArchive>(file, false);
  const auto entry = MakeRef<TSLArchiveEntry>(*archive, "DataDict");
  entry->SetData(&data);
  archive->AddEntry(entry.Get());
  archive->Write();
}

TSLDictionary& Dictionary(TSLNamedCollection& holder, const std::string& name) {
  return As<TSLDictionary>(holder.GetObjWithName(name));
}
TSLArray& Array(TSLNamedCollection& holder, const std::string& name) {
  return As<TSLArray>(holder.GetObjWithName(name));
}

// Each image damaged in one place is refused with that place named, before the firmware stops:
// the drive runs on with every value, its command table and its curves as they were. The image
// whole loads and stops the firmware.
TEST_F(DriveImageTest, ADamagedImageIsRefusedAndTheDriveRunsOnUntouched) {
  const auto values = [](TSLDictionary& image) -> TSLDictionary& {
    return Dictionary(image, "Values");
  };
  const auto first_entry = [](TSLDictionary& image) -> TSLDictionary& {
    return As<TSLDictionary>(
        Array(Dictionary(Dictionary(image, "CommandTable"), "DataDict"), "CommandTableArray")
            .GetObjAtIndex(0));
  };
  const auto first_curve = [](TSLDictionary& image) -> TSLDictionary& {
    return Dictionary(
        Dictionary(As<TSLDictionary>(Array(image, "Curves").GetObjAtIndex(0)), "Data"), "Info");
  };
  // "Current loop bandwidth", a 32-bit value.
  const std::string bandwidth = "U6263";
  const struct {
    const char* name;
    std::function<void(TSLDictionary& image)> damage;
    std::string fault;
  } damaged[] = {
      {"no values", [](TSLDictionary& image) { image.RemoveObject("Values"); },
       "it holds no parameter values"},
      {"one hex digit short",
       [&](TSLDictionary& image) {
         const std::string text = values(image).GetString(bandwidth);
         values(image).SetString(bandwidth, text.substr(0, text.size() - 1));
       },
       "the value of Current loop bandwidth (U6263) is not whole bytes in hexadecimal digits"},
      {"no hex digit",
       [&](TSLDictionary& image) { values(image).SetString(bandwidth, "DC05000G"); },
       "the value of Current loop bandwidth (U6263) is not whole bytes in hexadecimal digits"},
      {"a byte too many",
       [&](TSLDictionary& image) {
         values(image).SetString(bandwidth, values(image).GetString(bandwidth) + "00");
       },
       "the value of Current loop bandwidth (U6263) has 5 bytes, its parameter 4"},
      {"a choice of the 32-bit kind in 4 bytes",
       [&](TSLDictionary& image) {
         values(image).SetString("U2010", values(image).GetString("U2010") + "0000");
       },
       "the value of Baud rate (U2010) has 4 bytes, its parameter 2"},
      {"no such parameter",
       [&](TSLDictionary& image) { values(image).SetString("U9999", "0100"); },
       "it holds a value under U9999, which no parameter of the trees has"},
      {"a command table entry of 15 words",
       [&](TSLDictionary& image) { Array(first_entry(image), "MotionCmdParArray").Delete(15); },
       "the command table entry 1 has 15 parameter words; an entry has 16"},
      {"a curve whose NoOfSetPoints differs",
       [&](TSLDictionary& image) {
         TSLDictionary& info = first_curve(image);
         info.SetInteger("NoOfSetPoints", info.GetInteger("NoOfSetPoints") + 1);
       },
       "the curve \"Swing\" holds "},
      {"a curve whose setpoints do not follow its header",
       [&](TSLDictionary& image) { first_curve(image).SetInteger("DataOffset", 72); },
       "the curve \"Swing\" has the DataOffset 72; its setpoints follow its header of 70 bytes"},
      {"a text longer than its parameter's",
       [&](TSLDictionary& image) { values(image).SetString("U1000", std::string(34, '4')); },
       "the value of Name (U1000) has 17 characters, its parameter at most 16"},
  };
  LoginThen([&](TTreeAppForm& window) {
    SaveImage(window);
    const std::map<uint16_t, std::string> before = AllValues();
    const std::vector<std::string> entries = CommandTable();
    const std::vector<std::string> curves = curve_block_.Curves(drive_.Memory());
    ASSERT_TRUE(FirmwareRuns());
    for (const auto& image : damaged) {
      const TRef<TSLDictionary> data = ImageData(ImageFile());
      image.damage(*data);
      const std::string file = ImageFile(std::string(image.name) + ".cln");
      WriteImage(file, *data);
      const std::string shown = LoadImage(window, file, "The image is not loaded: ");
      EXPECT_NE(shown.find(image.fault), std::string::npos) << image.name << ": " << shown;
      EXPECT_NE(shown.find("The drive is left as it was."), std::string::npos) << shown;
      EXPECT_TRUE(FirmwareRuns()) << image.name;
      EXPECT_EQ(AllValues(), before) << image.name;
      EXPECT_EQ(CommandTable(), entries) << image.name;
      EXPECT_EQ(curve_block_.Curves(drive_.Memory()), curves) << image.name;
    }
    LoadImage(window, ImageFile(), "The image is loaded into BOX1: ");
    EXPECT_FALSE(FirmwareRuns());
  });
}

// An image saved at SERVICE and loaded at USER names each value it did not write, by reason,
// and counts them all; the values that the USER login may not change or read stay as they are.
TEST_F(DriveImageTest, AnImageLoadedAtALowerLevelNamesEveryValueItLeftOut) {
  const std::map<uint16_t, TDescribed> described = Described();
  std::map<uint16_t, std::string> changed;  // by device UPID: another value than the image's
  const std::vector<uint16_t> kept_upids = {6260, 6264};  // "Maximal current", "Current offset U"
  LoginThen([&](TTreeAppForm& window) {
    SaveImage(window);
    for (uint16_t upid : {uint16_t{6310}, kept_upids[0], kept_upids[1]}) {
      std::string bytes = drive_.Memory().Parameter(upid);
      bytes[0] = static_cast<char>(bytes[0] ^ 0x11);
      drive_.Memory().SetParameter(upid, bytes);
      changed[upid] = bytes;
    }
  });
  ASSERT_EQ(changed.size(), 3u);
  std::string shown;
  LoginThen(
      [&](TTreeAppForm& window) {
        shown = LoadImage(window, ImageFile(), "The image is loaded into BOX1: ");
      },
      true);
  // The paragraph of the message that begins with the words: up to its end.
  const auto sentence = [&shown](const std::string& words) {
    const size_t begin = shown.find(words);
    return begin == std::string::npos ? std::string()
                                      : shown.substr(begin, shown.find(".\r", begin) - begin);
  };
  int total = 0;
  int written = 0;
  for (const auto& [upid, parameter] : described) {
    if (!(parameter.addr_usage & kInRom)) continue;
    ++total;
    const std::string reason = !(parameter.permission & kUserReads)    ? "The login may not read "
                               : !(parameter.addr_usage & kIntoRom)    ? "The drive takes no value for "
                               : !(parameter.permission & kUserChanges) ? "The login may not change "
                                                                        : "";
    if (reason.empty()) {
      ++written;
    } else {
      EXPECT_NE(sentence(reason).find(parameter.caption), std::string::npos)
          << parameter.caption << " in: " << shown;
    }
  }
  EXPECT_NE(shown.find(": " + std::to_string(written) + " of its " + std::to_string(total) +
                       " parameter values, the command table, 2 curves."),
            std::string::npos)
      << shown;
  EXPECT_EQ(sentence("The login may not read "),
            "The login may not read Current offset U and Current offset V");
  EXPECT_EQ(drive_.Memory().Parameter(kept_upids[0]), changed[kept_upids[0]]);
  EXPECT_EQ(drive_.Memory().Parameter(kept_upids[1]), changed[kept_upids[1]]);
  EXPECT_NE(drive_.Memory().Parameter(6310), changed[6310]);  // "P gain" of set A, back
}

// The program holds another value than the image when it is loaded (as after the user wrote one
// since the image was saved): its parameter service reads the loaded values from the drive again,
// so that its windows show what the drive holds.
TEST_F(DriveImageTest, AfterALoadTheProgramHoldsTheValuesTheDriveHolds) {
  LoginThen([this](TTreeAppForm& window) {
    SaveImage(window);
    auto& service = dynamic_cast<TParameterService&>(
        window.CurrentDevice()->GetService("ParameterService"));
    TParameter& gain = *service.GetParameter(6310);  // "P gain" of set A, 120 in the image
    gain.SetValueText("133", CurrentUnitSystem(), gain.GetDisplayMode());
    gain.ApplyValue();
    LoadImage(window, ImageFile(), "The image is loaded into BOX1: ");
    EXPECT_EQ(gain.GetRawValue(), 120);
  });
}

// The values written are read again for the windows once the command table and the curves are
// loaded: a reading again that fails leaves the load whole, and the closing message tells it in a
// paragraph of its own, as a warning of the window: the script ends with it as its error, so that a
// run without windows fails.
TEST_F(DriveImageTest, AReadingAgainThatFailsLeavesTheLoadWholeAndIsTold) {
  LoginThen([this](TTreeAppForm& window) {
    const std::vector<std::string> entries = CommandTable();
    const std::vector<std::string> curves = curve_block_.Curves(drive_.Memory());
    SaveImage(window);
    for (int number = 1; number <= sim::DriveCommandTable::kEntries; ++number) {
      table_.SetEntry(number, std::string(sim::DriveCommandTable::kEntrySize, '\xFF'));
    }
    curve_block_.Seed(drive_.Memory(), {});
    // The drive refuses every read of "P gain" of set A (6310) from now on; it takes its value.
    drive_.SetCommand(0x88, [this](const std::string& request) -> std::optional<std::string> {
      if (request.size() >= 4 && request[2] == '\xA6' && request[3] == '\x18')
        return request.substr(0, 1) + '\x31';
      return drive_.Memory().Answer(request);
    });
    LoadImage(window, ImageFile(), "The image is loaded into BOX1: ");
    EXPECT_NE(Closing().find(" parameter values, the command table, 2 curves."), std::string::npos)
        << Closing();
    EXPECT_NE(Closing().find("\r\rThe windows may show values the drive no longer holds: reading "
                             "the written values again failed: UPID 6310 is not read: Vesk error: "
                             "49 (the drive refused it).\r\r"),
              std::string::npos)
        << Closing();
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());
    EXPECT_EQ(CommandTable(), entries);
    EXPECT_EQ(curve_block_.Curves(drive_.Memory()), curves);
    EXPECT_FALSE(FirmwareRuns());
  });
}

// The sample drive of protocol generation 4x, which gives its strings as texts only.
class DriveImage4xTest : public DriveImageTest {
 protected:
  DriveImage4xTest() : DriveImageTest(Generation4x()) {
    // The info nodes as a drive of 4x keeps them.
    for (uint16_t i = 0; i < sim::SampleDrive::kTrees.size(); ++i) {
      drive_.Memory().AddInfoNode(
          0x1000 + 0x100 * i, 0,
          sim::InfoNodeBytes(sim::kTreeFileNode, i + 1, sim::SampleDrive::kTrees[i], 0, 0x40));
    }
    drive_.Memory().AddInfoNode(
        0x1400, 0, sim::InfoNodeBytes(kProgramNode, 1, sim::SampleDrive::kFirmware, 0x080000, 0x40));
  }
  static sim::DriveLayout Generation4x() {
    sim::DriveLayout layout;
    layout.version = 0x40;
    return layout;
  }
  static constexpr uint16_t kProgramNode = 2;
};

// A text the drive refuses to give is left out of the image and named, as a number is; one the
// drive does not answer ends the save, and no file is written.
TEST_F(DriveImage4xTest, ATextTheDriveRefusesIsLeftOutAndNamed) {
  LoginThen([this](TTreeAppForm& window) {
    drive_.Memory().SetParameterErrors(1000, 0x31, 1);  // "Name", read as a text
    SaveImage(window);
    EXPECT_NE(Closing().find(" The drive did not give the values of Name."), std::string::npos)
        << Closing();
    const TRef<TSLDictionary> image = ImageData(ImageFile());
    const auto& values = As<TSLDictionary>(image->GetObjWithName("Values"));
    EXPECT_FALSE(values.Exists("U1000"));
    EXPECT_TRUE(values.Exists("U6263"));

    std::filesystem::remove(LinuxPath(ImageFile()));
    // The drive refuses the text, and falls silent when asked whether it still answers.
    drive_.SetCommand(0x15, [this](const std::string& request) -> std::optional<std::string> {
      if (request.size() < 4 || request[2] != '\xE8' || request[3] != '\x03')
        return drive_.Memory().Answer(request);
      drive_.SetSilentFrom(0x88, 1);
      return request.substr(0, 1) + '\x31';
    });
    run_.dialogs.ExpectFileDialog(ImageFile());
    run_.dialogs.ExpectMessage(
        "Reading Name of Simulated drive on COM3 failed: Time out: No response from controller.",
        mrOk);
    window.Backup->Execute();
    ASSERT_TRUE(RunAdvancingWhileUnanswered([this] { return run_.dialogs.Messages().size() == 2; }));
    EXPECT_EQ(run_.dialogs.MessageCaptions().back(), window.Caption());
    EXPECT_FALSE(std::filesystem::exists(LinuxPath(ImageFile())));
    KeepClockMoving();
  });
}

}  // namespace
}  // namespace tav
