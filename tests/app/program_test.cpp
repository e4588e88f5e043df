/*
 * Runs the whole program in-process with different command lines and settings files, and checks
 * what it shows, writes and returns. A test writes the user's ViewConfig.ini if it needs one,
 * registers the dialogs it expects, and calls Run. The callback looks at the program's global
 * objects while they exist and copies out what is compared afterwards. Runs within one test share
 * the user folder, which is how a restart is checked. Settings files are read back between runs
 * through a storage manager made for that purpose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/forms/language_sel_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "runtime/forms/debug_window.h"
#include "app/forms/tree_app_form.h"
#include "comm/can/can_driver.h"
#include "comm/eth/eth_driver.h"
#include "comm/forms/can_manager_view_form.h"
#include "comm/forms/comm_test_form.h"
#include "comm/client/vesk_interface_factory.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/gateway/vp1_driver.h"
#include "comm/ports/rs_driver.h"
#include "comm/ports/serial_device_paths.h"
#include "comm/server/vesk_server.h"
#include "device/properties/property_window.h"
#include "data/display/display_modes.h"
#include "data/parameters/parameter_manager.h"
#include "data/units/unit_manager.h"
#include "data/variables/variable_manager.h"
#include "device/devices/device_manager.h"
#include "device/language/program_languages.h"
#include "device/logs/log_window_manager.h"
#include "device/model/model_item.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "script/tasks/script_task_interface.h"
#include "script/tasks/script_task_manager.h"
#include "scripting/debugger/script_debugger.h"
#include "scripting/forms/scr_ta_man_form.h"
#include "scripting/forms/test_window.h"
#include "tests/app/program_run.h"
#include "tests/support/build_paths.h"
#include "ui/application.h"
#include "ui/desktop.h"
#include "ui/keys.h"
#include "ui/menu_list.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

// A settings file that a run wrote.
TRef<TSLDictionary> FileOf(const std::string& file) {
  // Reading needs the program-wide StorageManager, which is made here for this one read. The
  // unique_ptr frees it at the return, and the global is cleared first so that it does not dangle.
  // The returned reference is taken before the locals go.
  CreateStorageManager();
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  const TRef<TSLObject> root = storage->GetObjectForReading(ProgramPath(file))->GetData();
  StorageManager = nullptr;
  return &As<TSLDictionary>(root.Get());
}

// A dictionary inside the file's outer one, by default the ViewConfig of "[D /ViewConfig [D ... ]
// ]".
TRef<TSLDictionary> SectionOf(const std::string& file, const std::string& name = "ViewConfig") {
  return &As<TSLDictionary>(FileOf(file)->GetObjWithName(name));
}

// The script text of a value, on one line.
std::string Text(const TSLObject& value) {
  // Writing a value as text needs a storage manager too, made and cleared as in FileOf. The text
  // ends with a blank, which is why the expected texts in the tests do as well.
  CreateStorageManager();
  const std::unique_ptr<TStorageManager> storage(StorageManager);
  std::string text = storage->ObjectToString(&value);
  StorageManager = nullptr;
  return text;
}

// Gives each test a program run with its own user folder and scripted dialogs, and checks at the
// end that the dialogs came as scripted.
class ProgramTest : public testing::Test {
 protected:
  // Members are destroyed after this body, so run_ and its dialogs are still there to be asked.
  ~ProgramTest() override { EXPECT_EQ(run_.dialogs.Verify(), ""); }

  // The first tree window of the running program.
  static TTreeAppForm& Window() {
    // Needs a run without -NoForm, as the list must not be empty. The reference cast throws if the
    // first window is of another kind.
    return dynamic_cast<TTreeAppForm&>(*MainForm->WindowList().front().second);
  }
  static std::vector<std::string> Captions(const TMenuItem& menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu.Count(); ++i) {
      // Hidden entries are left out, so a position in the result can differ from the item's index
      // in the menu.
      if (menu.Items(i)->Visible()) captions.push_back(menu.Items(i)->Caption());
    }
    return captions;
  }
  // A script file in the temporary folder that leaves the file "<name>.ran" beside it.
  std::string MarkerScript(const std::string& name) {
    // The script saves an empty dictionary under a name without a folder; the tests look for it
    // beside the script to see whether the script ran.
    run_.data_home.WriteFile(name + ".sct", "[B '" + name + ".ran' [D ] saveobj ]");
    return run_.data_home.Path(name + ".sct");
  }

  test::TProgramRun run_;
};

TEST_F(ProgramTest, MakesThePerUserFoldersAndClosingUnchangedWritesNoSettings) {
  TProgramFolders folders;
  // The folders are copied in the callback, as the main form belongs to the run.
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"}, [&] { folders = MainForm->Folders(); }), 0);
  EXPECT_TRUE(fs::is_directory(run_.UserFile("DOC/RefDoc")));
  EXPECT_TRUE(fs::is_directory(run_.UserFile("Configurations/TVK")));
  EXPECT_EQ(folders.AppDataDir, ProgramPath(run_.UserFile("")));
  EXPECT_EQ(folders.ConfigurationDir, ProgramPath(run_.UserFile("Configurations/TVK/")));
  EXPECT_EQ(folders.ProgramDir, ProgramPath(test::TProgramRun::ProgramFolder()));
  // Settings are written as differences, so a run that changed nothing leaves no file.
  EXPECT_FALSE(fs::exists(run_.UserFile("ViewConfig.ini")));
}

TEST_F(ProgramTest, AChangedDisplayModeIsSavedAloneAndTheNextStartReadsIt) {
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"}, [] { MainForm->SetUPIDDispMode("DEC"); }), 0);
  const TRef<TSLDictionary> saved = FileOf(run_.UserFile("ViewConfig.ini"));
  // The saved file holds the one changed value and none of the settings that came from the program
  // folder.
  EXPECT_EQ(Text(*saved), "[D /ViewConfig [D /UPIDDispMode 'DEC' ] ] ");
  std::string mode, raw_mode;
  // The second run uses the same user folder. It takes DEC from the user's file, while the raw
  // data mode, which that file does not name, stays at HEX.
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] {
                       mode = DisplayModes.UPIDDispMode;
                       raw_mode = DisplayModes.RawDataDispMode;
                     }),
            0);
  EXPECT_EQ(mode, "DEC");
  EXPECT_EQ(raw_mode, "HEX");
}

// The Object Inspector opens the first time where its kind goes (poOwnerCorner); once it stood on
// the screen, the next start shows it where the user left it, moved and sized.
TEST_F(ProgramTest, TheObjectInspectorShowsAfterARestartWhereTheUserLeftIt) {
  // The pointer is read at the time of the call, inside a run, instead of being kept from one run
  // to the next.
  const auto inspector = [] { return ProgramForms.PropertyInspector; };
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] {
                       // Before the user has moved it, the inspector has no place of its own and
                       // opens at its owner's corner.
                       EXPECT_EQ(inspector()->Position(), poOwnerCorner);
                       inspector()->Show();
                       // As the back end tells it of the user's drag and resize.
                       inspector()->UserMove(300, 200);
                       inspector()->UserResize(420, 300);
                     }),
            0);
  EXPECT_EQ(Text(*FileOf(run_.UserFile("ViewConfig.ini"))),
            "[D /ViewConfig [D /ObjectInspector [D /Left 300 /Top 200 /Width 420 /Height 300 ] "
            "] ] ");
  TRect place;
  TPosition position = poDefault;
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] {
                       place = inspector()->BoundsRect();
                       position = inspector()->Position();
                     }),
            0);
  EXPECT_EQ(position, poDesigned);
  // The file keeps left, top, width and height, the rectangle its four edges: 300 + 420 gives the
  // right edge 720, and 200 + 300 the bottom edge 500.
  EXPECT_EQ(place, (TRect{300, 200, 720, 500}));
}

// A place that no screen has, or that is not four numbers, leaves the inspector where its kind
// goes.
TEST_F(ProgramTest, AKeptPlaceThatIsNoPlaceIsLeftAside) {
  // In turn: a width of zero, a missing height, a number given as text, a top edge far above the
  // screens, and a value that is no dictionary.
  for (const char* kept : {"[D /Left 300 /Top 200 /Width 0 /Height 300 ]",
                           "[D /Left 300 /Top 200 /Width 420 ]",
                           "[D /Left '300' /Top 200 /Width 420 /Height 300 ]",
                           "[D /Left 300 /Top -900000 /Width 420 /Height 300 ]", "'300 200'"}) {
    SCOPED_TRACE(kept);
    // The user folder does not exist before the first run, so the test makes it before it puts a
    // file there.
    fs::create_directories(run_.UserFile(""));
    // The folder is spelled out here as UserFolder() gives it for the tests' program folder.
    run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                             std::string("[D /ViewConfig [D /ObjectInspector ") + kept + " ] ]");
    // It starts with the value that would be wrong, so the check also fails if the callback does
    // not run.
    TPosition position = poDesigned;
    EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                       [&] { position = ProgramForms.PropertyInspector->Position(); }),
              0);
    EXPECT_EQ(position, poOwnerCorner);
  }
}

// What the program folder's file holds that a user's file leaves out, the user's file takes from
// it; at close the user's file gets what changed beside what it holds.
TEST_F(ProgramTest, AUserFileWithOnlySerialPortsTakesEverythingElseFromTheProgramFolder) {
  fs::create_directories(run_.UserFile(""));
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                           "[D /SerialPorts [D /COM1 '/dev/pts/77' ] ]");
  std::string com1, language, unit_system, upid_mode;
  // Neither setting is expected to be -1, so a callback that did not run would show.
  int32_t baud_rate_selection = -1, master_node = -1;
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] {
                       com1 = SerialDevicePath("COM1");
                       language = ProgramLanguages.Language;
                       unit_system = UnitSystemToStr(UnitManager->UnitSystem());
                       upid_mode = DisplayModes.UPIDDispMode;
                       const TCANDriver& driver = MainForm->System().CANDriver();
                       baud_rate_selection = driver.BaudRateSelection();
                       master_node = driver.MasterNode();
                       // One change made during the run, to see below what the close adds to the
                       // user's file.
                       MainForm->SetRelParFilterMode("Enabled");
                     }),
            0);
  EXPECT_EQ(com1, "/dev/pts/77");
  EXPECT_EQ(language, "English");
  EXPECT_EQ(unit_system, "Metric");
  EXPECT_EQ(upid_mode, "HEX");
  EXPECT_EQ(baud_rate_selection, 2);
  EXPECT_EQ(master_node, 255);
  // The serial ports stay as the user wrote them and the changed mode is added. The language, the
  // unit system and the CAN settings checked above came from the program folder and are not copied
  // into the file.
  EXPECT_EQ(Text(*FileOf(run_.UserFile("ViewConfig.ini"))),
            "[D /SerialPorts [D /COM1 '/dev/pts/77' ] "
            "/ViewConfig [D /RelParFilterMode 'Enabled' ] ] ");
}

// A view settings file that cannot be used, with the name under which the test reports it.
struct DamagedFile {
  std::string name;
  std::string text;
};

// GoogleTest finds this function by the type's namespace and prints the name instead of the raw
// bytes of the struct.
void PrintTo(const DamagedFile& c, std::ostream* out) { *out << c.name; }

// Runs the same check for each damaged text of the table below.
class DamagedViewSettingsTest : public ProgramTest,
                                public testing::WithParamInterface<DamagedFile> {};

// The run goes on with the shipped settings and leaves the user's file for the user to mend.
TEST_P(DamagedViewSettingsTest, IsNamedOnceAndLeftAsItIs) {
  fs::create_directories(run_.UserFile(""));
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini", GetParam().text);
  // Must be registered before the run. It is expected once, although the run also changes settings
  // that a close would otherwise save.
  run_.dialogs.ExpectMessage("The view settings file '" + run_.UserFile("ViewConfig.ini") +
                                 "' could not be read",
                             mrOk);
  std::string upid_mode;
  int32_t baud_rate_selection = -1;
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] {
                       upid_mode = DisplayModes.UPIDDispMode;
                       baud_rate_selection = MainForm->System().CANDriver().BaudRateSelection();
                       // Both changes would be saved at the close if the file could be read. The
                       // last check wants the file unchanged to the byte.
                       MainForm->SetUPIDDispMode("DEC");
                       MainForm->System().CANDriver().SetBaudRateSelection(4);
                     }),
            0);
  EXPECT_EQ(upid_mode, "HEX");
  EXPECT_EQ(baud_rate_selection, 2);
  EXPECT_EQ(run_.data_home.ReadFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini"), GetParam().text);
}

// The first text lacks its closing brackets, the second is a readable value but no dictionary, and
// the third has nothing to read. The binary one is given with its length, 8, because it contains a
// zero byte at which a C string would end after three characters.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedViewSettingsTest,
    testing::Values(DamagedFile{"CutShort", "[D /ViewConfig [D /UPIDDispMode 'DEC' "},
                    DamagedFile{"NoDictionary", "'DEC'\n"},
                    DamagedFile{"Empty", ""},
                    DamagedFile{"Binary", std::string("[D \0\xFF\x01 ]", 8)}));

TEST_F(ProgramTest, AConfigurationFolderThatIsGoneGivesTheDefaultWhichIsSaved) {
  fs::create_directories(run_.UserFile(""));
  // The configuration folder named here does not exist. In the file its separators are single
  // backslashes; the doubled ones are C++ escapes.
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                           "[D /ViewConfig [D /Language 'English' /UnitSystem 'SI' "
                           "/ConfigurationDir '\\gone\\configurations\\' ] "
                           "/CANDriverConfig [D ] ]");
  std::string folder;
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] { folder = MainForm->Folders().ConfigurationDir; }),
            0);
  const std::string default_folder = ProgramPath(run_.UserFile("Configurations/TVK/"));
  EXPECT_EQ(folder, default_folder);
  const TRef<TSLDictionary> saved = SectionOf(run_.UserFile("ViewConfig.ini"));
  // The replacement is written back to the user's file, while the unit system beside it keeps the
  // user's value.
  EXPECT_EQ(saved->GetString("ConfigurationDir"), default_folder);
  EXPECT_EQ(saved->GetString("UnitSystem"), "SI");
}

// It shows the main form as "Server", and over it its debug window (shown last, the window the
// user works in), which tells that it started as such, also without the debug mode.
TEST_F(ProgramTest, TheServerShowsTheMainFormAsServer) {
  std::string caption;
  bool debug_window_over_it = false;
  std::vector<std::string> debug_lines;
  // The callback comes in the main task's server state, before the main form shows. It therefore
  // adds an idle handler of its own that waits for the form.
  EXPECT_EQ(run_.Run({"SERVER", "-NoForm", "-NoAuto"},
                     [&] {
                       // The serving main task shows the main form in its next step.
                       RequireApplication().AddIdleHandler([&] {
                         // A caption that is already filled marks the work as done, so the debug
                         // lines are not collected a second time if the handler is called again.
                         if (!MainForm || !MainForm->Visible() || !caption.empty()) return true;
                         caption = MainForm->Caption();
                         debug_window_over_it = ProgramForms.DebugWindow->Active();
                         const TStrings& lines = ProgramForms.DebugWindow->DebugMemo->Lines();
                         for (int i = 0; i < lines.Count(); ++i) debug_lines.push_back(lines[i]);
                         // With no window for the test to close, the run is ended from here.
                         RequireApplication().Terminate();
                         return true;
                       });
                     }),
            0);
  EXPECT_EQ(caption, "Server");
  EXPECT_TRUE(debug_window_over_it);
  EXPECT_EQ(debug_lines,
            (std::vector<std::string>{"Debug Window", "[0000] ***INFO: Started as SERVER"}));
}

// Servers listen on 127.0.0.1 unless set otherwise: on 127.0.0.2 no server is there.
constexpr const char* kNoServerHost = "127.0.0.2";
constexpr const char* kNoServerFault =
    "The server 127.0.0.2 cannot be reached (Connection refused); check that the program runs there "
    "as SERVER, then start the program again to reach it";

TEST_F(ProgramTest, AClientSendsTheConnectionsToTheServersDomainForTheRun) {
  int domain = -1;
  run_.dialogs.ExpectMessage(kNoServerFault, mrOk);
  // The callback runs although the server was not reached, so the domain can be read during the
  // run. The fault shows in the exit status 1.
  EXPECT_EQ(run_.Run({"CLIENT", kNoServerHost, "-NoForm", "-NoAuto"},
                     [&domain] { domain = VeskServerDomain; }),
            1);
  EXPECT_EQ(domain, 22);
  // The domain and the link are program-wide values, so the run must reset them, or later runs in
  // this process would still go to a server.
  EXPECT_EQ(VeskServerDomain, 0);
  EXPECT_EQ(VeskServerLink, nullptr);
}

// A client whose server is not there says so once, the login through its link ends with the
// link's fault, and the run without windows ends with status 1.
TEST_F(ProgramTest, AClientWithoutItsServerEndsItsLoginAndItsRunWithTheLinksFault) {
  // The script logs in on COM1, which in a client run goes over the link to the server. It is
  // started from the command line, so the run ends by itself when the script has ended.
  run_.data_home.WriteFile("login.sct",
                           "[B /d Device def 'PortName' 'COM1' 'UserName' 'GUEST' 'Password' '' 3 "
                           "'Drive' 'TavrioOnline' d.CreateDevice ]");
  const std::string script = run_.data_home.Path("login.sct");
  run_.dialogs.ExpectMessage(kNoServerFault, mrOk);  // once, not again by the login
  EXPECT_EQ(run_.Run({"CLIENT", kNoServerHost, "-NoForm", "-NoAuto", "-Script:" + script}), 1);
  EXPECT_EQ(run_.dialogs.Verify(), "");
}

// Checks a mapped port, one without a mapping, and that the mapping ends with the run.
TEST_F(ProgramTest, TheViewSettingsMapSerialPortsToDevicePathsForTheRun) {
  fs::create_directories(run_.UserFile(""));
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                           "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] "
                           "/CANDriverConfig [D ] /SerialPorts [D /COM3 '/dev/ttyUSB0' ] ]");
  std::string com3, com4;
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] {
                       com3 = SerialDevicePath("COM3");
                       com4 = SerialDevicePath("COM4");
                     }),
            0);
  EXPECT_EQ(com3, "/dev/ttyUSB0");
  // Without a mapping the device number is one less than the port number: COM4 is /dev/ttyS3.
  // After the run COM3 is back at /dev/ttyS2 by the same rule.
  EXPECT_EQ(com4, "/dev/ttyS3");
  EXPECT_EQ(SerialDevicePath("COM3"), "/dev/ttyS2");
}

// The drives of a site may take telegrams on another UDP port; a machine's view settings say so.
TEST_F(ProgramTest, TheViewSettingsGiveTheEthernetDriversDrivePort) {
  // Runs the program once and gives the port the driver was started with. It is called twice,
  // before and after the user's file is written, and the first call leaves no file because nothing
  // was changed.
  const auto drive_port = [&] {
    uint16_t port = 0;
    EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                       [&] {
                         // The driver is asked for by its port name, and the static cast relies on
                         // "ETH" being the Ethernet driver.
                         port = static_cast<TETHDriver*>(
                                    MainForm->System().VeskServer().GetPortDriver("ETH"))
                                    ->DrivePort();
                       }),
              0);
    return port;
  };
  EXPECT_EQ(drive_port(), kEthDrivePort);
  fs::create_directories(run_.UserFile(""));
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                           "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] "
                           "/CANDriverConfig [D ] /ETHDrivePort 20123 ]");
  EXPECT_EQ(drive_port(), 20123);
}

TEST_F(ProgramTest, ADrivePortOutsideTheUdpPortsEndsTheStart) {
  fs::create_directories(run_.UserFile(""));
  // UDP port numbers have 16 bits, so 65535 is the highest. 65536 is the first value beyond it and
  // would become 0 if it were cut to uint16_t.
  run_.data_home.WriteFile("Tavrio/Revuzaviz - 2.5/ViewConfig.ini",
                           "[D /ViewConfig [D /Language 'English' /UnitSystem 'Metric' ] "
                           "/CANDriverConfig [D ] /ETHDrivePort 65536 ]");
  run_.dialogs.ExpectMessage("ETHDrivePort: 65536 is no UDP port", mrOk);
  // The value is refused with a message that names the setting, and the start ends with status 1
  // instead of going on with the default port.
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"}), 1);
}

TEST_F(ProgramTest, TheCANDriverStartsWithItsViewSettingsAndAChangedChoiceIsSaved) {
  int32_t loaded = -1;
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [&] {
                       TCANDriver& driver = MainForm->System().CANDriver();
                       loaded = driver.BaudRateSelection();
                       // The value loaded was 2, so 4 is a change and must be saved. A section
                       // with this one entry is all the file gets.
                       driver.SetBaudRateSelection(4);
                     }),
            0);
  EXPECT_EQ(loaded, 2);
  EXPECT_EQ(Text(*FileOf(run_.UserFile("ViewConfig.ini"))),
            "[D /CANDriverConfig [D /BaudRateSelection 4 ] ] ");
}

TEST_F(ProgramTest, ASwitchGivenTwiceIsShownAndTheFirstScriptRuns) {
  const std::string first = MarkerScript("first");
  const std::string second = MarkerScript("second");
  // Switch names are compared without regard to case, so "-Script" and "-script" count as the same
  // switch. The message does not stop the run, which still ends with 0.
  run_.dialogs.ExpectMessage("Error: Command Line Parameter Duplication of '-script'", mrOk);
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto", "-Script:" + first, "-script:" + second}), 0);
  EXPECT_TRUE(run_.data_home.Exists("first.ran"));
  EXPECT_FALSE(run_.data_home.Exists("second.ran"));
}

TEST_F(ProgramTest, TheSerialSpeedOfTheSettingsTakesPrecedenceOverTheSwitchAndSparesTheGateways) {
  std::vector<std::string> ports;
  std::vector<int32_t> speeds;
  // The switch asks for 57600 and the settings file for another speed, so the result shows which
  // of the two wins.
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto", "-VP2BAUD:57600", "-INIFile:Baud19200.ini"},
                     [&] {
                       const TVeskServer& server = MainForm->System().VeskServer();
                       for (int32_t i = 0; i < server.GetPortCount(); ++i) {
                         ports.push_back(server.GetPortName(i));
                         TPortDriver* driver = server.GetPortDriver(ports.back());
                         // The ports have drivers of different kinds. CAN and ETH match neither
                         // cast and add no speed, so the list of speeds is shorter than the list
                         // of ports.
                         if (auto* rs = dynamic_cast<TRsDriver*>(driver)) {
                           speeds.push_back(rs->BaudRate());
                         } else if (auto* gateway = dynamic_cast<TVp1Driver*>(driver)) {
                           speeds.push_back(gateway->BaudRate());
                         }
                       }
                     }),
            0);
  EXPECT_EQ(ports, (std::vector<std::string>{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6",
                                             "COM7", "COM8", "OVP1", "OVP2", "CAN", "ETH"}));
  // The expected speeds follow the order of the ports: 19200 for each of the kRsPortCount serial
  // ports, then 9600 for each of the gateways OVP1 and OVP2, which neither the switch nor the
  // settings changed.
  std::vector<int32_t> expected(kRsPortCount, 19200);
  expected.insert(expected.end(), {9600, 9600});
  EXPECT_EQ(speeds, expected);
}

TEST_F(ProgramTest, TheDeviceManagerKnowsTheServicesAndTheParameterManagerItsLayoutAndTypes) {
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [] {
                       TDeviceManager& devices = MainForm->System().DeviceManager();
                       // A lookup that does not throw stands for a service that the start has
                       // registered.
                       EXPECT_NO_THROW(devices.GetServiceClass("VeskService"));
                       EXPECT_NO_THROW(devices.GetServiceClass("StatusService"));
                       EXPECT_NO_THROW(devices.GetServiceClass("ParameterService"));
                       EXPECT_NO_THROW(devices.GetServiceClass("UnitService"));
                       EXPECT_NE(VeskInterfaceFactory, nullptr);
                       EXPECT_EQ(devices.Model().Root().Caption(), "Project");
                       // ASSERT leaves the callback only, not the test: the run still goes on to
                       // its end, but the lines below do not use a null pointer.
                       ASSERT_NE(ParameterManager, nullptr);
                       EXPECT_TRUE(ParameterManager->ShowDetails);
                       EXPECT_EQ(ParameterManager->GetColumnWidth(0), 120);
                       EXPECT_EQ(ParameterManager->GetColumnWidth(1), 50);
                       EXPECT_TRUE(ParameterManager->ParameterClassExists("UInt8"));
                     }),
            0);
  // The managers belong to the run, so their global pointers must be null again once it has ended.
  EXPECT_EQ(ParameterManager, nullptr);
  EXPECT_EQ(VeskInterfaceFactory, nullptr);
}

TEST_F(ProgramTest, TheVariableManagerHasEveryVariableType) {
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [] {
                       TDeviceManager& devices = MainForm->System().DeviceManager();
                       EXPECT_NO_THROW(devices.GetServiceClass("VariableService"));
                       // The manager must exist before its types are asked for; a null pointer
                       // here ends the callback.
                       ASSERT_NE(VariableManager, nullptr);
                       EXPECT_NO_THROW(VariableManager->GetVariableClass("UInt8"));
                       EXPECT_NO_THROW(VariableManager->GetVariableClass("EnumDir8"));
                     }),
            0);
  EXPECT_EQ(VariableManager, nullptr);
}

TEST_F(ProgramTest, LogWindowsAreListedAmongTheMainWindowsWhileTheyAreOpen) {
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto"},
                     [] {
                       ASSERT_NE(LogWindowManager, nullptr);
                       TLogWindow& window = LogWindowManager->OpenWindow("Save", nullptr);
                       // With -NoForm there is no tree window in the list, so the log window is
                       // its one entry. The size is asserted first because front() needs an entry.
                       ASSERT_EQ(MainForm->WindowList().size(), 1u);
                       EXPECT_EQ(MainForm->WindowList().front().second, &window);
                       LogWindowManager->CloseWindow(&window);
                       EXPECT_TRUE(MainForm->WindowList().empty());
                       // Left open on purpose, so that the end of the run has a log window to
                       // clear away.
                       LogWindowManager->OpenWindow("Load", nullptr);  // freed at the end
                     }),
            0);
  EXPECT_EQ(LogWindowManager, nullptr);
}

TEST_F(ProgramTest, WithoutWindowsTheRunEndsOnceItsScriptsAreDone) {
  EXPECT_EQ(run_.Run({"-NoForm"}), 0);  // no start script in the program folder
  // The loop adds the numbers up to 20000 and drops the sum before the marker is saved. The script
  // thus stays busy for a while, and the marker shows that the run waited for it instead of ending
  // at the first idle moment.
  run_.data_home.WriteFile("long.sct", "[B 0 0 1 20000 [B add ] for pop 'long.ran' [D ] saveobj ]");
  EXPECT_EQ(run_.Run({"-NoForm", "-Script:" + run_.data_home.Path("long.sct")}), 0);
  EXPECT_TRUE(run_.data_home.Exists("long.ran"));
}

// Halted in a debugger without a window, the run could never end.
TEST_F(ProgramTest, WithoutWindowsADebugRunRunsTheScriptWithoutTheDebugger) {
  // The marker proves that the script ran to its end although -Debug was given.
  const std::string script = MarkerScript("debugged");
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto", "-Debug", "-Script:" + script}), 0);
  EXPECT_TRUE(run_.data_home.Exists("debugged.ran"));
}

// Nothing shows the script log without windows: a start script that cannot be loaded, fails or
// aborts says so where message boxes go, standard error, with file and line as the log shows
// them, and the run ends with status 1.
TEST_F(ProgramTest, WithoutWindowsAStartScriptThatFailsIsShownAndEndsTheRunWithStatusOne) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"[B 'x' log\n 1 0 idiv ]", "[failing.sct, 2] Runtime error: Division by zero"},
      {"[B\n\n nosuchword ]",
       "[failing.sct, 3] Runtime error: object with name 'nosuchword' not found"},
      {"[B abort ]", "script task aborted"},
      {"[B 1 2\n", "[failing.sct, 2] Syntax error: illegal nesting"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The file is written anew for each case under the same name, which is why the messages all
    // say failing.sct.
    run_.data_home.WriteFile("failing.sct", c.text);
    run_.dialogs.ExpectMessage(c.message, mrOk);
    EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto", "-Script:" + run_.data_home.Path("failing.sct")}),
              1);
    // Checked within the loop, so that a message that did not come is reported for its own case
    // and not at the end of the test.
    EXPECT_EQ(run_.dialogs.Verify(), "");
  }
}

TEST_F(ProgramTest, AScriptNamedOnTheCommandLineThatIsNotThereIsAFailure) {
  const std::string missing = run_.data_home.Path("missing.sct");
  // The message names the path as it was given on the command line. A missing file counts as a
  // failed script, hence status 1; a run without a start script, as above, ends with 0.
  run_.dialogs.ExpectMessage("The script file '" + missing + "' was not found.", mrOk);
  EXPECT_EQ(run_.Run({"-NoForm", "-NoAuto", "-Script:" + missing}), 1);
  EXPECT_EQ(run_.dialogs.Verify(), "");
}

// Steps the script started with -Debug through its debugger window and the task manager of the
// tools menu, to the script's end.
void DebugTheStartedScript(TTreeAppForm& window) {
  TApplication& application = RequireApplication();
  TScriptDebugger* debugger = nullptr;
  // The task and its debugger appear only while the loop runs. The first debugger found is kept,
  // and the wait then goes on until its model reports the halt.
  application.RunUntil([&] {
    for (int32_t i = 0; i < ScriptTaskManager->GetCount() && !debugger; ++i) {
      if (TScriptDebuggerInterface* made = ScriptTaskManager->GetTask(i)->GetDebugger())
        debugger = &dynamic_cast<TScriptDebugger&>(*made);
    }
    return debugger && debugger->Model().Change() == mcHalted;
  });
  TScrView& view = *debugger->View();
  EXPECT_TRUE(view.Visible());
  EXPECT_EQ(view.Caption(), "ScriptDebugger - [stepping.sct]");
  // The id names the stored script the debugger is in. The text is read back by the same id, so
  // that offsets found in it fit what the debugger works with.
  const uint16_t id = debugger->Model().CurrentID();
  const std::string text =
      StoredScriptText(CurrentStorageManager().StorageIDs().GetIDInfo(id).Name);
  // Tells whether the word at an offset of the script's text is bold in the window, which marks
  // where the script stands. The view converts the offset, as positions in the edit need not be
  // the same.
  const auto bold_at = [&](size_t offset) {
    const int position = view.EditPosition(id, static_cast<int32_t>(offset));
    return (view.EditForID(id).Attributes(position).Style & fsBold) != 0;
  };
  // The script is halted before its first word, "/Square", so nothing has been executed yet.
  EXPECT_TRUE(bold_at(text.find("/Square")));
  EXPECT_TRUE(view.RunAction->Enabled());

  // The tools menu lists the windows while its window is the active one.
  window.UserActivate();
  TMenuItem* entry = nullptr;
  // The entry is looked up by its caption, since its position depends on what else the menu lists.
  for (int i = 0; i < window.ToolsMenu->Count(); ++i) {
    if (window.ToolsMenu->Items(i)->Caption() == "&Script Task Manager")
      entry = window.ToolsMenu->Items(i);
  }
  ASSERT_NE(entry, nullptr);
  entry->Click();
  TScrTaManForm& manager = *ProgramForms.ScrTaManForm;
  EXPECT_TRUE(manager.Visible());
  // True when the manager shows exactly one task in this state. The count is checked first, so
  // Item(0) is not asked for in an empty list; this matters because the condition is polled while
  // the list changes.
  const auto listed_as = [&](const std::string& state) {
    return manager.ScriptTaskList->Count() == 1 &&
           manager.ScriptTaskList->Item(0)->SubItem(1) == state;
  };
  // The halt at the start is still listed as "Running"; the state "Breakpoint" comes only with the
  // stop further down.
  application.RunUntil([&] { return listed_as("Running"); });
  EXPECT_EQ(manager.ScriptTaskList->Item(0)->Caption(),
            std::to_string(debugger->GetScriptTask()->GetID()));
  EXPECT_TRUE(manager.ScriptTaskList->Item(0)->SubItem(0).ends_with("\\stepping.sct"));

  // The search text starts with the number and a blank, so adding 2 moves the offset to the S of
  // Square. Searching for "3 Square" finds the call and not the definition "/Square".
  const auto call = static_cast<int32_t>(text.find("3 Square") + 2);
  debugger->Model().ToggleBreak(id, call);
  // RunAction lets the script go on from its halt, and it must stop again at the call, whose word
  // is then bold.
  view.RunAction->Execute();
  application.RunUntil([&] { return listed_as("Breakpoint"); });
  EXPECT_TRUE(bold_at(call));

  // On to the end, where the task and its debugger go; the script that the storage object
  // manager opened got its page.
  debugger->Model().ToggleBreak(id, call);
  view.RunAction->Execute();
  // Once the list is empty the task is gone, and its debugger with it, so from here on the
  // function uses the view and no longer the debugger pointer.
  application.RunUntil([&] { return manager.ScriptTaskList->Count() == 0; });
  // The count is asserted before the second page is asked for.
  ASSERT_EQ(view.ScriptPgCtrl->PageCount(), 2);
  EXPECT_EQ(view.ScriptPgCtrl->Pages(1)->Caption(), "called.sct");
  // The script ends with an error of its own making, and the window still shows it after the task
  // has gone.
  EXPECT_EQ(view.StatusBar->PanelText(0), "[stepping.sct, 11] Runtime error: Division by zero");
  view.Close();
  manager.Close();
}

// The start runs the script given with -Debug in a debugger window, halted before its first
// word; the task manager lists it, at its start and at a breakpoint.
TEST_F(ProgramTest, ADebugRunShowsItsScriptHaltedAndTheTaskManagerListsIt) {
  const std::string script = std::string(test::kTestDataFolder) + "/scripting/debug/stepping.sct";
  // NoLanguages.ini offers no languages, so the first window does not ask for one; that dialog
  // would not be among the scripted ones.
  const std::vector<std::string> parameters = {"-NoAuto", "-INIFile:NoLanguages.ini", "-Debug",
                                               "-Script:" + script};
  EXPECT_EQ(run_.Run(parameters,
                     [] {
                       DebugTheStartedScript(Window());
                       // Closing the tree window ends the run, after the function above has closed
                       // the debugger and the task manager.
                       Window().Close();
                     }),
            0);
}

// The word is given in small letters here and in capitals in the other client tests; both start a
// client.
TEST_F(ProgramTest, AClientRunStartsItsLinkAndEndsAsAnyRunWithoutWindows) {
  TStartMode mode = smNormal;
  run_.dialogs.ExpectMessage(kNoServerFault, mrOk);
  EXPECT_EQ(run_.Run({"client", kNoServerHost, "-NoForm", "-NoAuto"},
                     [&] { mode = MainForm->System().StartMode(); }),
            1);
  EXPECT_EQ(mode, smClient);
}

// A command line that the program refuses, with the message it gives.
struct Refusal {
  std::vector<std::string> parameters;
  std::string message;
};

// Names a case in the test's output by its command line, with blanks between the parameters.
void PrintTo(const Refusal& c, std::ostream* out) {
  for (size_t i = 0; i < c.parameters.size(); ++i) *out << (i ? " " : "") << c.parameters[i];
}

// Runs the same check for each refused command line of the table below.
class ProgramRefusalTest : public ProgramTest, public testing::WithParamInterface<Refusal> {};

TEST_P(ProgramRefusalTest, ShowsTheMessageAndEndsWithStatusOne) {
  run_.dialogs.ExpectMessage(GetParam().message, mrOk);
  EXPECT_EQ(run_.Run(GetParam().parameters), 1);
  // A refused start leaves no main form behind, so the next run in this process begins without
  // one.
  EXPECT_EQ(MainForm, nullptr);
}

// Two settings files that each lack a section the start needs, a speed that is not a number, and a
// settings file that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgramRefusalTest,
    testing::Values(Refusal{{"-NoForm", "-INIFile:NoViewInfo.ini"},
                            "TProgramRegistry.GetDirKey: key ViewInfo not found"},
                    Refusal{{"-NoForm", "-INIFile:NoDevices.ini"},
                            "TProgramRegistry.GetDirKey: key Devices not found"},
                    Refusal{{"-NoForm", "-VP2BAUD:fast"}, "'fast' is not a valid integer value"},
                    Refusal{{"-NoForm", "-INIFile:Missing.ini"}, "Missing.ini"}));

TEST_F(ProgramTest, TheFirstWindowAsksForTheLanguageAndCaptionsItsMenusInTheChosenOne) {
  // The handler plays the user while the dialog is open, and runs inside the call to Run below.
  // Two languages are offered, so two of the four radio buttons show, the first one chosen
  // beforehand.
  run_.dialogs.ExpectModal("LanguageSelForm", [](TForm& form) {
    auto& question = static_cast<TLanguageSelForm&>(form);
    EXPECT_TRUE(question.LanguageRadio[0]->Visible());
    EXPECT_TRUE(question.LanguageRadio[0]->Checked());
    EXPECT_EQ(question.LanguageRadio[0]->Caption(), "English");
    EXPECT_EQ(question.LanguageRadio[1]->Caption(), "German");
    EXPECT_TRUE(question.LanguageRadio[1]->Visible());
    EXPECT_FALSE(question.LanguageRadio[2]->Visible());
    EXPECT_FALSE(question.LanguageRadio[3]->Visible());
    // The choice alone changes nothing yet; the OK button ends the dialog with German chosen.
    question.LanguageRadio[1]->UserClick();
    question.OKBtn->Click();
  });
  std::vector<std::string> menus, windows, tools, languages;
  const std::string user_file = run_.UserFolder() + "ViewConfig.ini";
  std::string kept_at_once;
  EXPECT_EQ(run_.Run({"-NoAuto"},
                     [&] {
                       // Read while the program still runs, so the file shows what was saved at
                       // the choice and not at the close.
                       kept_at_once = run_.data_home.ReadFile(user_file);
                       TTreeAppForm& window = Window();
                       EXPECT_EQ(window.Caption(), "Revuzaviz - 2.5");
                       menus = Captions(window.MainMenu1->Items());
                       windows = Captions(*window.WindowMenu);
                       tools = Captions(*window.ToolsMenu);
                       languages = Captions(*window.LanguageMenu);
                       // The menu's first item is hidden, so English is item 1 and German item 2,
                       // although the visible captions start with English.
                       EXPECT_TRUE(window.LanguageMenu->Items(2)->Checked());
                       window.ExitAct->Execute();
                     }),
            0);
  // A German text that is empty falls back to English; a key without any text leaves the caption.
  EXPECT_EQ(menus, (std::vector<std::string>{"&Datei", "&Search", "&Controller", "&Services",
                                             "&Optionen", "&Fenster", "&Werkzeuge", "&Manuals",
                                             "&Hilfe"}));
  EXPECT_EQ(windows, std::vector<std::string>{"&1 Revuzaviz - 2.5"});
  EXPECT_EQ(tools, (std::vector<std::string>{"&TavRS Test Tool", "&CANVesk Manager",
                                             "&RSVesk Debug Window", "&Script Task Manager"}));
  EXPECT_EQ(languages, (std::vector<std::string>{"English", "German"}));
  // Kept as soon as it was chosen, so that a run that ends without closing keeps it too.
  EXPECT_NE(kept_at_once.find("/InfoSysLanguage 'German'"), std::string::npos) << kept_at_once;
  EXPECT_EQ(SectionOf(run_.UserFile("ViewConfig.ini"))->GetString("InfoSysLanguage"), "German");
  // Asked once only; a choice from the menu is kept at once as well.
  EXPECT_EQ(run_.Run({"-NoAuto"},
                     [&] {
                       // No dialog is registered for this second run, so the language question
                       // must not come again.
                       TMenuItem& english = *Window().LanguageMenu->Items(1);
                       EXPECT_EQ(english.Caption(), "English");
                       english.Click();
                       kept_at_once = run_.data_home.ReadFile(user_file);
                       Window().Close();
                     }),
            0);
  EXPECT_NE(kept_at_once.find("/InfoSysLanguage 'English'"), std::string::npos) << kept_at_once;
}

TEST_F(ProgramTest, AToolsEntryBringsItsWindowToTheFrontAndWithCtrlHeldShowsTheTestWindow) {
  // The windows belong to the run, so their states are noted in the callback and checked after it.
  bool terminal_shown = false, test_window_shown = false, manager_shown = false,
       terminal_forward = false;
  EXPECT_EQ(run_.Run({"-NoAuto", "-INIFile:NoLanguages.ini"},
                     [&] {
                       TMenuList& tools = *MainForm->ToolsMenuList;
                       // Both returns of the lambda must have the same type, hence the cast of the
                       // null pointer.
                       const auto entry = [&tools](const std::string& caption) {
                         for (int i = 0; i < tools.Count(); ++i)
                           if (tools.Items(i)->Text() == caption) return tools.Items(i);
                         return static_cast<TMenuListItem*>(nullptr);
                       };
                       entry("&TavRS Test Tool")->Click();
                       terminal_shown = ProgramForms.CommTestForm->Visible();
                       // A run without a back end of its own has the recording desktop, on which a
                       // test can set the keys that count as held. With another desktop the
                       // reference cast would throw.
                       auto& desktop =
                           dynamic_cast<TRecordingDesktop&>(RequireApplication().Desktop());
                       // Ctrl counts as held for the next click alone. It is released right after,
                       // or the later click on the test tool's entry would be made with Ctrl too.
                       desktop.SetHeldKeys(ssCtrl);
                       entry("&CANVesk Manager")->Click();
                       desktop.SetHeldKeys(0);
                       test_window_shown = ProgramForms.TestWindow->Visible();
                       // The same entry opens its own window or the test window, not both: the CAN
                       // manager must stay hidden.
                       manager_shown = ProgramForms.CanManagerViewForm->Visible();
                       // The terminal, shown under the test window, comes to the front again.
                       entry("&TavRS Test Tool")->Click();
                       terminal_forward = ProgramForms.CommTestForm->Active();
                       Window().Close();
                     }),
            0);
  EXPECT_TRUE(terminal_shown);
  EXPECT_TRUE(test_window_shown);
  EXPECT_FALSE(manager_shown);
  EXPECT_TRUE(terminal_forward);
}

TEST_F(ProgramTest, AWindowEntryBringsItsShownWindowToTheFront) {
  bool second_active = false, first_active = false, second_shown = false;
  EXPECT_EQ(run_.Run({"-NoAuto", "-INIFile:NoLanguages.ini"},
                     [&] {
                       TTreeAppForm& first = Window();
                       // The new window is added at the end of the list and becomes the active
                       // one, so the first has to be brought back to the front.
                       first.NewCommanderAct->Execute();
                       TForm& second = *MainForm->WindowList().back().second;
                       second_active = second.Active();
                       const TMenuList& windows = *MainForm->WindowMenuList;
                       for (int i = 0; i < windows.Count(); ++i) {
                         // The entry is found by the window it stands for, as both windows may
                         // have similar captions.
                         if (windows.Items(i)->Object() == &first) windows.Items(i)->Click();
                       }
                       first_active = first.Active();
                       // Bringing one window to the front must leave the other one open behind it.
                       second_shown = second.Visible();
                       // Both windows have to be closed for the run to end.
                       second.Close();
                       first.Close();
                     }),
            0);
  EXPECT_TRUE(second_active);
  EXPECT_TRUE(first_active);
  EXPECT_TRUE(second_shown);
}

// The settings' icon file, named relative to the program folder, is the windows' picture.
TEST_F(ProgramTest, TheIconFileOfTheSettingsIsTheProgramsPicture) {
  std::string icon;
  EXPECT_EQ(run_.Run({"-NoAuto", "-INIFile:IconFile.ini"},
                     [&] {
                       icon = RequireApplication().IconFile();
                       Window().Close();
                     }),
            0);
  // The settings name the picture relative to the program folder; the application gets the full
  // Linux path.
  EXPECT_EQ(icon, test::TProgramRun::ProgramFolder() + "MotorWizard/ABEncImg.png");
}

TEST_F(ProgramTest, WithoutLanguagesOfferedNothingIsAskedAndEnglishServes) {
  std::vector<std::string> menus;
  // No dialog is registered, so a language question would make the test fail.
  EXPECT_EQ(run_.Run({"-NoAuto", "-INIFile:NoLanguages.ini"},
                     [&] {
                       menus = Captions(Window().MainMenu1->Items());
                       Window().Close();
                     }),
            0);
  // The same nine menus as in the German run above, here with the English text for each.
  EXPECT_EQ(menus, (std::vector<std::string>{"&File", "&Search", "&Controller", "&Services",
                                             "&Options", "&Window", "&Tools", "&Manuals", "&Help"}));
}

}  // namespace
}  // namespace tav
