// The program as the user gets it (the program folder laid out from app/dist) on the sample drive
// that drive_sim serves by default: every entry of the Services and Controller menus and every
// entry of the device's branch opens its window with the drive's data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "curves/forms/curve_list_view_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/parameters/types/generic_dir_parameter.h"
#include "data/variables/dir_item.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "data/views/par_app_view_form.h"
#include "data/views/var_app_view_form.h"
#include "device/devices/device.h"
#include "device/model/entry_item.h"
#include "device/model/model_item.h"
#include "device/services/device_service.h"
#include "device/status/status_service.h"
#include "device/views/application_view.h"
#include "drive/command_table/command_table_service.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/forms/command_table_view_form.h"
#include "drive/forms/control_panel_form.h"
#include "drive/forms/ring_view_form.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/forms/debug_window.h"
#include "scope/forms/osci_graph_view.h"
#include "scope/recording/chan_data.h"
#include "scope/recording/osci_client.h"
#include "scope/service/osci_service.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tools/export/raw_data_check_form.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/dialogs/dialog_provider.h"
#include "ui/lists/list_view.h"
#include "ui/menu.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

class SampleDriveTest : public testing::Test, public test::SampleDriveFixture {
 protected:
  static Strings DebugLines(const std::string& part) {
    Strings found;
    const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
    for (int i = 0; i < lines.Count(); ++i) {
      if (lines[i].find(part) != std::string::npos) found.push_back(lines[i]);
    }
    return found;
  }
  // The form of the view the window shows.
  template <class TView>
  static TView* Shown(const TTreeAppForm& window) {
    const TApplicationView* view = window.CurrentView();
    return view ? dynamic_cast<TView*>(view->Panel()->Owner()) : nullptr;
  }
  // Runs the action that selects a tool and waits until the window shows the tool's view, which
  // it does once the tree's selection has settled.
  bool ShowTool(TTreeAppForm& window, TAction& action) {
    const TApplicationView* before = window.CurrentView();
    action.Execute();
    return Await([&] { return window.CurrentView() && window.CurrentView() != before; });
  }
  static std::string DevicePathOf(const TDevice& device) {
    return "Project:\\\\" + device.GetDisplayName();
  }
  // Whether the window of an entry shows the drive's values: each value of a directory of
  // parameters and each variable of a section is valid.
  static bool DataShown(const TModelItem& item) {
    if (const auto* directory = dynamic_cast<const TGenericDirParameter*>(item.DataObject())) {
      for (const TParameter* child = directory->FirstChild(); child; child = child->NextSibling()) {
        if (child->DeviceUPID() < 0xFFFF && !child->IsValid()) return false;
      }
    }
    if (const auto* section = dynamic_cast<const TDirItem*>(item.DataObject())) {
      for (int32_t i = 0; i < section->GetVarCount(); ++i) {
        if (!section->GetVarItem(i).IsValid()) return false;
      }
    }
    return true;
  }
  // The entry of the menu with that caption; nullptr when there is none.
  static TMenuItem* Entry(const TMenuItem& menu, const std::string& caption) {
    for (int i = 0; i < menu.Count(); ++i) {
      if (menu.Items(i)->Caption() == caption) return menu.Items(i);
    }
    return nullptr;
  }
  std::string ReadFile(const std::string& path) const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
  }
};

TEST_F(SampleDriveTest, EveryServiceShowsTheDrivesData) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    std::map<std::string, std::function<void()>> checks = {
        {"Control &Panel",
         [&] {
           auto* form = Shown<TControlPanelForm>(window);
           ASSERT_NE(form, nullptr);
           auto& panel = Service<TControlPanelService>(device, "ControlPanelService");
           ASSERT_TRUE(Await([&] { return panel.ValuesValid(); }));
           EXPECT_EQ(form->OpStateStringLbl->Caption(), "Operation Enabled");
           // The status word's bit says so too.
           EXPECT_EQ(form->StatusFlagCaption[0]->Caption(), "0: Operation Enabled");
           EXPECT_EQ(form->StatFlag[0]->Caption(), "1");
           // "+10 mm", once motion commands come from the PC, the count counted on.
           EXPECT_EQ(form->ActPosValueLbl->Caption(), "0.00 mm");
           form->PCCmdIntfUnChecked->OnClick(*form->PCCmdIntfUnChecked);
           form->AutoIncUnChecked->OnClick(*form->AutoIncUnChecked);
           ASSERT_TRUE(Await([&] { return form->IncPosP10Btn->Enabled(); }));
           form->IncPosP10Btn->Click();
           bool travelled = false;  // the slider's speed showed on the way
           EXPECT_TRUE(Await([&] {
             travelled = travelled || drive_.Memory().Parameter(6009) != std::string(4, '\0');
             return form->ActPosValueLbl->Caption() == "10.00 mm";
           })) << form->ActPosValueLbl->Caption();
           EXPECT_TRUE(travelled);
         }},
        {"&Variables", [&] { EXPECT_NE(window.CurrentView(), nullptr); }},
        {"&Oscilloscope",
         [&] {
           auto* graph = Shown<TOsciGraphView>(window);
           ASSERT_NE(graph, nullptr);
           TOsciClient& client = *graph->Client();
           // The simulated drive records as it is asked for its status, which a loaded machine
           // may do slowly: a grace that no machine misses.
           client.Service()->Times().RecordingGrace = 600000;
           graph->StartStopAct->Execute();
           ASSERT_TRUE(Await([&] { return client.HasData && client.State == ocsIdle; }))
               << client.StatusText;
           for (int32_t c = 0; c < client.GetChanDataCount(); ++c) {
             const TChanData& data = client.GetChanData(c);
             std::set<double> values;
             for (int32_t i = 0; i < data.GetNumberOfValues(); ++i) values.insert(data.GetData(i));
             EXPECT_GT(values.size(), 1u) << "channel " << c;
           }
         }},
        {"&Messages",
         [&] {
           auto* form = Shown<TRingViewForm>(window);
           ASSERT_NE(form, nullptr);
           EXPECT_TRUE(Await([&] { return form->ListView1->Count() >= 4; }));
         }},
        {"&Errors",
         [&] {
           auto* form = Shown<TRingViewForm>(window);
           ASSERT_NE(form, nullptr);
           EXPECT_TRUE(Await([&] { return form->ListView1->Count() >= 3; }));
         }},
        {"&Curves",
         [&] {
           auto* form = Shown<TCurveListViewForm>(window);
           ASSERT_NE(form, nullptr);
           EXPECT_TRUE(Await([&] { return form->DownloadCurveView->Count() == 2; }));
         }},
        {"&Parameters", [&] { EXPECT_NE(Shown<TParAppViewForm>(window), nullptr); }},
        {"Command &Table",
         [&] {
           auto* form = Shown<TCommandTableViewForm>(window);
           ASSERT_NE(form, nullptr);
           EXPECT_TRUE(Await([&] {
             return form->ListView->Count() > 0 &&
                    form->ListView->Item(0)->SubItem(0).find("To position 2") != std::string::npos;
           }));
         }},
    };
    for (int i = 0; i < window.ServicesMenu->Count(); ++i) {
      TAction* action = window.ServicesMenu->Items(i)->Action();
      ASSERT_NE(action, nullptr);
      SCOPED_TRACE(action->Caption());
      action->Update();
      EXPECT_TRUE(action->Enabled());
      ShowTool(window, *action);
      ASSERT_TRUE(checks.count(action->Caption()));
      checks[action->Caption()]();
    }
    EXPECT_EQ(DebugLines("not started"), Strings{});
  });
}

// Every entry below the device shows its view; a directory of parameters reads each of its
// values, a section of variables each of its variables.
TEST_F(SampleDriveTest, EveryEntryOfTheDevicesBranchShowsTheDrivesData) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    Strings shown;
    std::function<void(const TModelItem&, const std::string&)> walk =
        [&](const TModelItem& item, const std::string& path) {
          for (int i = 0; i < item.GetChildCount(); ++i) {
            const TModelItem& child = item.GetChild(i);
            if (!child.GetVisible()) continue;
            const std::string child_path = path + "\\" + child.Caption();
            SCOPED_TRACE(child_path);
            window.SelectPath(child_path);
            ASSERT_TRUE(Await([&] {
              return window.CurrentEntry() && &window.CurrentEntry()->Item() == &child;
            }));
            EXPECT_NE(window.CurrentView(), nullptr);
            // A section reads its variables when the user asks.
            if (auto* section = Shown<TVarAppViewForm>(window)) section->ToolButton1->Click();
            EXPECT_TRUE(Await([&] { return DataShown(child); }));
            shown.push_back(child_path.substr(DevicePathOf(device).size() + 1));
            walk(child, child_path);
          }
        };
    walk(device.ModelItem(), DevicePathOf(device));
    for (const char* entry :
         {"Control Panel", "Parameters\\Controllers\\Position loop\\Set A\\Feed forward",
          "Parameters\\Positioner\\Jog\\Step", "Variables\\Motion", "Variables\\Clock",
          "Oscilloscopes\\Default", "Curves", "Messages", "Errors", "Command Table"}) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), entry), shown.end()) << entry;
    }
  });
}

// Every entry of the Controller menu is enabled for a SERVICE login and does its work on the
// drive: the raw data and the UPID list come from it, the motor wizard writes it, the firmware
// stops and starts again with a reboot.
TEST_F(SampleDriveTest, EveryControllerCommandWorksOnTheDrive) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    Strings captions;
    for (TAction* action : test::ShownActions(*window.ControllerMenu)) {
      action->Update();
      EXPECT_TRUE(action->Enabled()) << action->Caption();
      captions.push_back(action->Caption());
    }
    EXPECT_EQ(captions, (Strings{"&Reboot...", "S&top...", "Software ...", "Configuration ...",
                                 "Export Raw Data...", "Create UPID List...", "Motor &Wizard..."}));

    const std::string raw_data = run_.UserFile("drive.pvl");
    run_.dialogs.ExpectModal("RawDataCheckForm", [](TForm& form) { form.SetModalResult(mrOk); });
    run_.dialogs.ExpectFileDialog(raw_data);
    window.ExportRawDataAct->Execute();
    ASSERT_TRUE(Await([&] {
      return ReadFile(raw_data).find("@EntryName,Back home") != std::string::npos;
    }));
    EXPECT_NE(ReadFile(raw_data).find("Motor\\Actuator name"), std::string::npos);

    const std::string upids = run_.UserFile("upids.csv");
    run_.dialogs.ExpectFileDialog(upids);
    window.CreateUPIDList->Execute();
    EXPECT_TRUE(Await([&] {
      return ReadFile(upids).find("184Ch,184Dh,Motor\\Actuator name") != std::string::npos;
    }));

    // The wizard finds the drive's motor and writes what it derives, having stopped the firmware:
    // on a drive as it left the factory it recommends nothing else.
    run_.dialogs.ExpectModal("MotorWizardDialog", [this](TForm& form) {
      auto& dialog = dynamic_cast<TMotorWizardDialog&>(form);
      EXPECT_EQ(dialog.ADFFileLabel->Caption(), "LM-S1-110x120.adf");
      ASSERT_TRUE(dialog.BtFinish->Enabled());
      run_.dialogs.ExpectMessage("Stop it before the parameters are written?", mrYes);
      dialog.BtFinish->Click();
      EXPECT_TRUE(Await([&] { return dialog.ModalResult() != mrNone; }));
    });
    const size_t before = drive_.Requests().size();
    window.MotorWizardAct->Execute();
    EXPECT_FALSE(FirmwareRuns(device));
    const Strings requests = Requests();
    const auto stop = std::find(requests.begin() + static_cast<std::ptrdiff_t>(before),
                                requests.end(), "21");
    EXPECT_GT(std::count_if(stop, requests.end(),
                            [](const std::string& request) { return request.starts_with("89"); }),
              40);

    run_.dialogs.ExpectMessage("Do you really want to reboot the controller?", mrYes);
    window.ResetAct->Execute();
    EXPECT_TRUE(Await([&] { return FirmwareRuns(device); }));
    run_.dialogs.ExpectMessage("Do you really want to stop the firmware?", mrYes);
    window.AcStop->Execute();
    EXPECT_TRUE(Await([&] { return !FirmwareRuns(device); }));
    EXPECT_EQ(DebugLines("not started"), Strings{});
  });
}

// A backup of the drive as a configuration file: File > Export ... writes what the user chose,
// File > Import ... of that file brings back every value changed since.
TEST_F(SampleDriveTest, AnExportedConfigurationBringsBackTheDrivesValues) {
  const std::vector<uint16_t> upids = {6220, 6230, 6240, 6246, 6271};
  std::map<uint16_t, std::string> exported;
  LoginThenWithServices([&](TTreeAppForm& window, TDevice& device) {
    for (uint16_t upid : upids) exported[upid] = drive_.Memory().Parameter(upid);
    const std::string file = run_.UserFile("drive.tvk");
    TransferEveryItem(*window.AcSave2, device, file, {});
    ASSERT_NE(ReadFile(file).find("LM-S1-110x120"), std::string::npos);

    drive_.Memory().SetParameter(6220, "RM-S1-60");
    for (uint16_t upid : upids) {
      std::string value = drive_.Memory().Parameter(upid);
      if (upid != 6220) value[0] = static_cast<char>(value[0] ^ 0x21);
      drive_.Memory().SetParameter(upid, value);
    }
    TransferEveryItem(*window.AcOpen2, device, file,
                      {"Stop it before the parameters are written?",
                       "The configuration was imported."});
  });
  std::map<uint16_t, std::string> imported;
  for (uint16_t upid : upids) imported[upid] = drive_.Memory().Parameter(upid);
  EXPECT_EQ(imported, exported);
}

// The references of the Manuals menu are written from the drive and the program folder: its
// motion commands, its errors by layer and the parameters of its operating-system and
// motion-control layers.
TEST_F(SampleDriveTest, EveryReferenceOfTheManualsMenuShowsTheDrive) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    const auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    // The page the entry's click opens, once it is written.
    const auto page = [&](const std::string& menu, const std::string& entry) {
      const size_t before = desktop.Opened().size();
      TMenuItem* item = Entry(*window.ManualsMenu, menu);
      if (item && !entry.empty()) item = Entry(*item, entry);
      if (!item) return "no entry " + menu + " > " + entry;
      item->Click();
      if (!Await([&] { return desktop.Opened().size() > before; })) return std::string();
      return ReadFile(desktop.Opened().back());
    };
    const std::map<std::pair<std::string, std::string>, std::string> shown = {
        {{"Motion Commands", ""}, "Move Absolute"},
        {{"Errors", "MC Layer"}, "Following error"},
        {{"Errors", "Intf Layer"}, "CAN heartbeat lost"},
        {{"Errors", "Appl Layer"}, "Entry not defined"},
        {{"Parameters and Variables", "OS Layer"}, "Identification"},
        {{"Parameters and Variables", "MC Layer"}, "Actuator name"},
    };
    for (const auto& [entry, text] : shown) {
      SCOPED_TRACE(entry.first + " > " + entry.second);
      EXPECT_NE(page(entry.first, entry.second).find(text), std::string::npos) << text;
    }
    // Each layer's part, titled by its tree's name, lists the parameters of that tree that the
    // drive addresses, and no others; the error parts of the trees that have errors are titled
    // the same way. The sample has no interface tree.
    const auto& parameters =
        dynamic_cast<const TParameterService&>(device.GetService("ParameterService"));
    const auto listed = [](const std::string& html) {
      std::set<int32_t> upids;
      const std::string head = "<p><h3>Parameter ";
      for (size_t at = html.find(head); at != std::string::npos; at = html.find(head, at + 1)) {
        upids.insert(std::stoi(html.substr(at + head.size(), 4), nullptr, 16));
      }
      return upids;
    };
    const auto of_tree = [&](const std::string& tree) {
      std::set<int32_t> upids;
      for (int32_t upid = 0; upid < TParameter::kNoDeviceValue; ++upid) {
        const TParameter* node = parameters.GetParameterByDeviceUPID(upid);
        if (node && node->GetTreeName() == tree) upids.insert(upid);
      }
      return upids;
    };
    struct TLayer {
      const char* parameters_entry;
      const char* errors_entry;  // empty for the operating system, which has no error part
      int32_t title;
    };
    for (const TLayer& layer : {TLayer{"OS Layer", "", 1300}, TLayer{"MC Layer", "MC Layer", 1340},
                                TLayer{"Application Layer", "Appl Layer", 1420}}) {
      SCOPED_TRACE(layer.parameters_entry);
      const std::string tree = parameters.GetParameter(layer.title)->GetStringValue();
      const std::set<int32_t> own = of_tree(tree);
      EXPECT_FALSE(own.empty()) << tree;
      const std::string html = page("Parameters and Variables", layer.parameters_entry);
      EXPECT_NE(html.find("<h2>Parameters of " + tree + ":</h2>"), std::string::npos) << tree;
      EXPECT_EQ(listed(html), own);
      if (*layer.errors_entry) {
        EXPECT_NE(page("Errors", layer.errors_entry).find("<h2>Errors of " + tree + ":</h2>"),
                  std::string::npos)
            << tree;
      }
    }
    EXPECT_EQ(run_.dialogs.Messages(), Strings{});
  });
}

// An actuator definition the program folder ships, and whether the wizard recommends values
// other than those the sample drive keeps from the factory (set for its linear motor).
struct TShippedMotor {
  const char* name;
  TLabel* TMotorWizardDialog::*file_label;  // of the motor kind's first page
  bool recommends_changes;
};

// Each actuator definition the program folder ships, named by the drive's "Actuator name"
// (6220): the motor wizard finds it and writes what it derives into the drive, the user taking
// every recommendation.
class SampleDriveMotorTest : public SampleDriveTest,
                             public testing::WithParamInterface<TShippedMotor> {};

TEST_P(SampleDriveMotorTest, TheMotorWizardWritesTheShippedDefinition) {
  const std::string motor = GetParam().name;
  drive_.Memory().SetParameter(6220, motor);
  LoginThenWithServices([&](TTreeAppForm& window, TDevice&) {
    run_.dialogs.ExpectModal("MotorWizardDialog", [&](TForm& form) {
      auto& dialog = dynamic_cast<TMotorWizardDialog&>(form);
      EXPECT_EQ((dialog.*GetParam().file_label)->Caption(), motor + ".adf");
      ASSERT_TRUE(dialog.BtFinish->Enabled());
      if (GetParam().recommends_changes) {
        run_.dialogs.ExpectModal("FinishChkForm", [](TForm& check) {
          auto& changes = dynamic_cast<TFinishChkForm&>(check);
          EXPECT_GT(changes.ListView1->Count(), 0);
          changes.Button3->Click();
        });
      }
      run_.dialogs.ExpectMessage("Stop it before the parameters are written?", mrYes);
      dialog.BtFinish->Click();
      EXPECT_TRUE(Await([&] { return dialog.ModalResult() != mrNone; }));
    });
    const size_t before = drive_.Requests().size();
    window.MotorWizardAct->Execute();
    const Strings requests = Requests();
    EXPECT_GT(std::count_if(requests.begin() + static_cast<std::ptrdiff_t>(before),
                            requests.end(),
                            [](const std::string& request) { return request.starts_with("89"); }),
              10);
    EXPECT_EQ(drive_.Memory().Parameter(6220).substr(0, motor.size()), motor);
    EXPECT_EQ(DebugLines("not started"), Strings{});
  });
}

INSTANTIATE_TEST_SUITE_P(Shipped, SampleDriveMotorTest,
                         testing::Values(TShippedMotor{"LM-S1-110x120", &TMotorWizardDialog::ADFFileLabel,
                                                       false},
                                         TShippedMotor{"RM-S1-60",
                                                       &TMotorWizardDialog::RotMotADFFileLabel,
                                                       true}),
                         [](const testing::TestParamInfo<TShippedMotor>& param) {
                           std::string name = param.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The sample configuration offline, as the README opens it: every service's entry shows the
// file's items.
// Without a program for HTML files on the desktop, each kind of reference is still written, and
// a message names the file.
TEST_F(SampleDriveTest, AReferenceThatNoProgramShowsNamesTheFileWritten) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice&) {
    auto& desktop = dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
    desktop.SetOpens(false);
    for (const auto& [menu, entry] : std::vector<std::pair<std::string, std::string>>{
             {"Motion Commands", ""}, {"Errors", "MC Layer"}, {"Parameters and Variables", "MC Layer"}}) {
      SCOPED_TRACE(menu + " > " + entry);
      TMenuItem* item = Entry(*window.ManualsMenu, menu);
      if (item && !entry.empty()) item = Entry(*item, entry);
      ASSERT_NE(item, nullptr);
      const size_t before = desktop.Opened().size();
      run_.dialogs.ExpectMessage("was written, but no program to show it was found.", mrOk);
      item->Click();
      ASSERT_TRUE(Await([&] { return run_.dialogs.Verify().empty(); })) << run_.dialogs.Verify();
      ASSERT_EQ(desktop.Opened().size(), before + 1);
      const std::string file = desktop.Opened().back();
      EXPECT_EQ(run_.dialogs.Messages().back(),
                "The file \"" + file + "\" was written, but no program to show it was found.");
      EXPECT_FALSE(ReadFile(file).empty()) << file;
    }
  });
}

TEST_F(SampleDriveTest, OfflineTheSampleConfigurationShowsEveryItem) {
  std::filesystem::current_path(test::TProgramRun::ShippedProgramFolder() + "..");
  ExpectDialog([](TDeviceLoginDialog& dialog) { dialog.UserEdt->UserEditText("SERVICE"); });
  ExpectLoginWindow();
  ExpectImport("The configuration was imported");
  after_login_ = [this](TTreeAppForm& window) {
    Settle(window);
    TDevice& device = *window.CurrentDevice();
    ASSERT_TRUE(Await([&] { return AllStarted(device); })) << NotStarted(device);
    for (int i = 0; i < window.ServicesMenu->Count(); ++i) {
      TAction& action = *window.ServicesMenu->Items(i)->Action();
      SCOPED_TRACE(action.Caption());
      action.Update();
      EXPECT_TRUE(action.Enabled());
      EXPECT_TRUE(ShowTool(window, action));
    }
    const auto show = [&](const std::string& entry) {
      window.SelectPath(DevicePathOf(device) + "\\" + entry);
      return Await([&] { return window.GetSelectedPath() == DevicePathOf(device) + "\\" + entry; });
    };
    ASSERT_TRUE(show("Oscilloscopes\\Swing"));
    ASSERT_TRUE(Await([&] { return Shown<TOsciGraphView>(window) != nullptr; }));
    const TOsciClient& swing = *Shown<TOsciGraphView>(window)->Client();
    EXPECT_TRUE(swing.HasData);
    EXPECT_EQ(swing.GetChanData(0).GetNumberOfValues(), 200);
    ASSERT_TRUE(show("Errors"));
    ASSERT_TRUE(Await([&] { return Shown<TRingViewForm>(window) != nullptr; }));
    EXPECT_EQ(Shown<TRingViewForm>(window)->ListView1->Count(), 3);
    ASSERT_TRUE(show("Messages"));
    ASSERT_TRUE(Await([&] { return Shown<TRingViewForm>(window) != nullptr; }));
    EXPECT_EQ(Shown<TRingViewForm>(window)->ListView1->Count(), 4);
    ASSERT_TRUE(show("Curves"));
    ASSERT_TRUE(Await([&] { return Shown<TCurveListViewForm>(window) != nullptr; }));
    EXPECT_EQ(Shown<TCurveListViewForm>(window)->DownloadCurveView->Count(), 2);
    ASSERT_TRUE(show("Command Table"));
    ASSERT_TRUE(Await([&] { return Shown<TCommandTableViewForm>(window) != nullptr; }));
    EXPECT_EQ(Shown<TCommandTableViewForm>(window)->ListView->Item(0)->SubItem(0),
              "To position 2");
    ASSERT_TRUE(show("Variables\\Watch"));
    EXPECT_EQ(DebugLines("not started"), Strings{});
  };
  Login(0, {"-NoAuto", "-TVK:program/Samples/Sample.tvk"}, [] {
    DebugManager->SetDebugMode(true);
  });
}

}  // namespace
}  // namespace tav
