// The device tree window at the user's level on a drive shaped like a real one, whose
// operating-system tree and application tree (Firmware/AxOs_T3_V1.IN2, Firmware/axis/
// AxApp_T3_V1.IN2) keep their values in sub-directories at every depth: the configuration export
// must write tests/data/config/axis_drive.tvk, which was written by hand from the file format
// (with the oscilloscope's setup "Default" after the parameters), and the import writes it back;
// a parameter class is saved with its sub-directories, and the search shows a parameter in its
// directory however deep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "comm/server/protocol_values.h"
#include "data/config/configuration_transfer.h"
#include "data/config/parameter_tree_data.h"
#include "data/modules/module_service.h"
#include "device/config/imp_warn_form.h"
#include "device/config/mod_check_form.h"
#include "device/devices/device.h"
#include "runtime/text/format.h"
#include "script/paths/program_path.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/support/build_paths.h"
#include "tests/support/hex_text.h"
#include "tools/search/search_par_form.h"
#include "ui/dialogs/select_list_dlg.h"
#include "ui/dialogs/show_warn_form.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

std::string Word(int64_t value) { return Int64ToBytesLE(2, value); }
std::string Long(int64_t value) { return Int64ToBytesLE(4, value); }

// A value the drive keeps, by DEVICE_UPID, and whether the parameter is writable in ROM.
struct TDriveValue {
  uint16_t device_upid;
  std::string bytes;
  bool writable;
};

// The drive's values, those of the hand-written file.
const std::vector<TDriveValue>& DriveValues() {
  static const std::vector<TDriveValue> values = {
      {1000, "X-Axis", true},
      {100, Word(1), true},
      {1, Word(258), false},
      {8, Word(77), false},
      {1020, "LX-40", false},
      {1060, "R 2.1  ", false},
      {1070, "AxOS", false},
      {1300, "AxOs_T3_V1", false},
      {1120, "Axis core", false},
      {1340, "", false},
      {1180, "RS232", false},
      {1380, "", false},
      {1240, "Positioner", false},
      {1420, "AxApp_T3_V1", false},
      {2300, Long(250000), true},
      {1310, Word(2), true},
      {9, Long(-50000), true},
      {10, Long(75000), true},
      {1350, Word(1), true},
      {3264, "u1", true},
      {3269, "s2", true},
      {1250, Word(2300), true},
      {5001, Word(0), true},
      {5002, Word(1500), true},
      {5010, Long(1), true},
      {50000, Long(4000), true},
      {5020, std::string(1, '\x03'), true},
      {5030, "Reference", true},
      {5031, Word(-1200), true},
  };
  return values;
}

std::string HandWrittenFile() {
  std::ifstream file(std::string(test::kTestDataFolder) + "/config/axis_drive.tvk", std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

class TreeAppFormAxisDriveTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  TreeAppFormAxisDriveTest() : TreeAppFormFixture({"AxOs_T3_V1", "AxApp_T3_V1"}) {
    for (const TDriveValue& value : DriveValues())
      drive_.Memory().SetParameter(value.device_upid, value.bytes);
  }

  static void RunTransfer(TTreeAppForm& window, TAction& action) {
    action.Update();
    ASSERT_TRUE(action.Enabled());
    action.Execute();
    const TConfigurationTransfer& transfer =
        dynamic_cast<TModuleService&>(*window.Service("ModuleService")).Configuration();
    RunUntil([&transfer] { return transfer.Mode() == TConfigurationTransfer::cmIdle; });
  }
  void ExpectItemSelection() {
    run_.dialogs.ExpectModal(
        "ModCheckForm", [](TForm& form) { dynamic_cast<TModCheckForm&>(form).Button1->Click(); });
  }
  // Imports the text as a file, the user taking every item; the import ends with the success
  // box, or with the result box of its warnings when warnings is set.
  void Import(TTreeAppForm& window, const std::string& text, bool warnings) {
    run_.data_home.WriteFile("import.tvk", text);
    run_.dialogs.ExpectFileDialog(ProgramPath(run_.data_home.Path("import.tvk")));
    ExpectItemSelection();
    if (warnings) {
      run_.dialogs.ExpectModal("ShowWarnForm", [](TForm& form) {
        dynamic_cast<TShowWarnForm&>(form).CloseBtn->Click();
      });
    } else {
      run_.dialogs.ExpectMessage("The configuration was imported.", mrOk);
    }
    RunTransfer(window, *window.AcOpen2);
  }
  // The DEVICE_UPIDs of the parameter writes (89) from the request at first on.
  std::vector<int32_t> Writes(size_t first) const {
    std::vector<int32_t> written;
    const Strings requests = drive_.Requests();
    for (size_t i = first; i < requests.size(); ++i) {
      if (requests[i][0] == '\x89')
        written.push_back(static_cast<int32_t>(BytesToInt64LE(requests[i].substr(2, 2), 2)));
    }
    return written;
  }
  // The import log as "kind,UPID,path,message" lines.
  static Strings LogLines() {
    Strings lines;
    for (const TImpWarnItem& warning : ImpWarnForm->Warnings()) {
      lines.push_back(Format("%d,%d,", warning.Kind, warning.UPID) + warning.Path + "," +
                      warning.Message);
    }
    return lines;
  }
};

TEST_F(TreeAppFormAxisDriveTest, AFullExportWritesTheHandWrittenFile) {
  LoginThen("user", "u1", [this](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectFileDialog(run_.data_home.Path("drive"));
    ExpectItemSelection();
    RunTransfer(window, *window.AcSave2);
  });
  EXPECT_EQ(run_.data_home.ReadFile("drive.tvk"), HandWrittenFile());
}

TEST_F(TreeAppFormAxisDriveTest, AnImportWritesEveryWritableParameterOnceWithItsOwnValue) {
  LoginThen("user", "u1", [this](TTreeAppForm& window) {
    Settle(window);
    // The drive's writable values change behind the program's back.
    for (const TDriveValue& value : DriveValues()) {
      if (value.writable) drive_.Memory().SetParameter(value.device_upid, "changed");
    }
    const size_t before = drive_.Requests().size();
    Import(window, HandWrittenFile(), false);
    EXPECT_EQ(LogLines(), Strings{});
    std::vector<int32_t> written = Writes(before);
    std::sort(written.begin(), written.end());
    std::vector<int32_t> writable;
    for (const TDriveValue& value : DriveValues()) {
      if (value.writable) writable.push_back(value.device_upid);
    }
    std::sort(writable.begin(), writable.end());
    EXPECT_EQ(written, writable);
    for (const TDriveValue& value : DriveValues()) {
      EXPECT_EQ(test::Hex(drive_.Memory().Parameter(value.device_upid)), test::Hex(value.bytes))
          << value.device_upid;
    }
  });
}

TEST_F(TreeAppFormAxisDriveTest, SavingAParameterClassTakesItsSubDirectories) {
  const std::string file = run_.data_home.Path("motion.cfg");
  LoginThen("user", "u1", [&](TTreeAppForm& window) {
    Settle(window);
    window.SelectPath("Project:\\\\" + window.CurrentDevice()->GetDisplayName() +
                      "\\Parameters\\Drive");
    run_.dialogs.ExpectModal("SelectListDlg", [](TForm& form) {
      auto& dialog = dynamic_cast<TSelectListDlg&>(form);
      ASSERT_EQ(dialog.GetItems().Count(), 1);
      EXPECT_EQ(dialog.GetItems()[0], "Motion");
      dialog.ListBox->UserSelect(0);
      dialog.OKBtn->Click();
    });
    run_.dialogs.ExpectFileDialog(file);
    window.AcSave2->Update();
    ASSERT_TRUE(window.AcSave2->Enabled());
    window.AcSave2->Execute();
    const TParameterTreeData& data = SharedParameterTreeData();
    RunUntil([&data] { return data.State() == TParameterTreeData::tsIdle; });
  });
  EXPECT_EQ(run_.data_home.ReadFile("motion.cfg"),
            "[D /ParameterTreeData [D /DataArray [A [R [D /Attribute 0 /Caption '' /Data '' "
            "/Default '' /Max '' /Min '' /UPID 0 /UUID -1 ] [A 15 'Drive\\Motion\\Max speed' "
            "'0.25' '0.001' '5' '0.00001' 12000 1 ] ] [R @5 [A 15 'Drive\\Motion\\Mode' '2' '0' '' "
            "'' 1310 0 ] ] [R @5 [A 15 'Drive\\Motion\\Limits\\Position min' '-0.05' '-0.1' "
            "'0' '-2' 9 1 ] ] [R @5 [A 15 'Drive\\Motion\\Limits\\Position max' '0.075' "
            "'0.1' '2' '0' 10 1 ] ] [R @5 [A 15 'Drive\\Motion\\Limits\\Direction' '1' '0' "
            "'' '' 1350 0 ] ] ] /TreeName 'AxOs_T3_V1' ] ] ");
}

TEST_F(TreeAppFormAxisDriveTest, TheSearchShowsANestedParameterInItsDirectory) {
  LoginThen("user", "u1", [this](TTreeAppForm& window) {
    Settle(window);
    run_.dialogs.ExpectModal("SearchParForm", [](TForm& form) {
      auto& dialog = dynamic_cast<TSearchParForm&>(form);
      dialog.UPIDEdit->UserEditText("10");
      dialog.Button1->Click();
    });
    window.SetUPIDDispModeDecAct->Execute();
    window.FindAct->Execute();
    EXPECT_EQ(window.GetSelectedPath(), "Project:\\\\" + window.CurrentDevice()->GetDisplayName() +
                                            "\\Parameters\\Drive\\Motion\\Limits");
  });
}

// Rows that a file lacks: their writable parameters, however deep, take their defaults, each
// with a change line; the lines and the writes come in the order of the UPIDs' texts.
struct TMissingRows {
  const char* name;
  Strings rows;                              // taken out of the hand-written file
  Strings log;                               // the import log
  std::vector<int32_t> written;              // the defaults' writes, by DEVICE_UPID
  std::map<uint16_t, std::string> defaults;  // what the drive holds afterwards
};

std::ostream& operator<<(std::ostream& out, const TMissingRows& missing) {
  return out << missing.name;
}

class TreeAppFormMissingRowsTest : public TreeAppFormAxisDriveTest,
                                   public testing::WithParamInterface<TMissingRows> {};

const char kLeftover[] =
    "The parameter exists in the destination system but not in the source system. The parameter "
    "has been set to default!";

TEST_P(TreeAppFormMissingRowsTest, SetsTheirParametersToTheirDefaults) {
  const TMissingRows& missing = GetParam();
  std::string text = HandWrittenFile();
  for (const std::string& row : missing.rows) {
    const size_t at = text.find(row);
    ASSERT_NE(at, std::string::npos) << row;
    text.erase(at, row.size());
  }
  LoginThen("user", "u1", [&](TTreeAppForm& window) {
    Settle(window);
    const size_t before = drive_.Requests().size();
    Import(window, text, true);
    EXPECT_EQ(LogLines(), missing.log);
    // Each default written once, in the order of the lines.
    std::vector<int32_t> defaults_written;
    for (const int32_t upid : Writes(before)) {
      if (missing.defaults.contains(static_cast<uint16_t>(upid))) defaults_written.push_back(upid);
    }
    EXPECT_EQ(defaults_written, missing.written);
    for (const auto& [device_upid, bytes] : missing.defaults) {
      EXPECT_EQ(test::Hex(drive_.Memory().Parameter(device_upid)), test::Hex(bytes)) << device_upid;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(
    Table, TreeAppFormMissingRowsTest,
    testing::Values(
        TMissingRows{"NestedWithItsOwnDeviceUPID",
                     {"[R @17 [A 15 'Drive\\Motion\\Max speed' '0.25' '0.001' '5' '0.00001' 12000 1 "
                      "] ] "},
                     {std::string("3,2300,Drive\\Motion\\Max speed,") + kLeftover},
                     {2300},
                     {{2300, Long(1000)}}},
        TMissingRows{
            "InTheOrderOfTheUPIDsTexts",
            {"[R @17 [A 15 'Drive\\Enable at start' 'True' 'False' '' '' 100 0 ] ] ",
             "[R @17 [A 15 'Drive\\Motion\\Limits\\Position min' '-0.05' '-0.1' '0' '-2' 9 1 ] ] ",
             "[R @17 [A 15 'Drive\\Motion\\Limits\\Position max' '0.075' '0.1' '2' '0' 10 1 ] ] "},
            {std::string("3,10,Drive\\Motion\\Limits\\Position max,") + kLeftover,
             std::string("3,100,Drive\\Enable at start,") + kLeftover,
             std::string("3,9,Drive\\Motion\\Limits\\Position min,") + kLeftover},
            {10, 100, 9},
            {{10, Long(100000)}, {100, Word(0)}, {9, Long(-100000)}}}),
    [](const testing::TestParamInfo<TMissingRows>& param) {
      return std::string(param.param.name);
    });

}  // namespace
}  // namespace tav
