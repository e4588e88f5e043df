/*
 * Runs whole exports and imports of configuration files on offline drives, stepping the main
 * scheduler by hand until the transfer reports its end. A stand ties one drive's parameters, the
 * host, the registry and two data interfaces to one transfer, so a test can export from one stand
 * and import the file, often edited as text, into another. Dialogs are scripted before the
 * operation starts, and the tests then compare the script's outcome, the parameter values, the
 * import log and the files left on disk. The stands share the fixture's dialogs, import log and
 * storage folder, so what one leaves there is seen by the next.
 */
#include "data/config/configuration_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "data/config/parameter_data_interface.h"
#include "device/config/data_interface.h"
#include "device/config/data_interface_registry.h"
#include "device/config/mod_check_form.h"
#include "device/devices/device.h"
#include "script/composites/sl_dictionary.h"
#include "script/paths/program_path.h"
#include "tests/data/config/config_fixture.h"
#include "tests/data/config/messages_interface.h"
#include "tests/support/build_paths.h"
#include "ui/dialogs/show_warn_form.h"

namespace tav {
namespace {

// The module service as far as a configuration transfer needs it.
class Host final : public TConfigurationHost {
 public:
  explicit Host(TDevice& device) : device_(device) {}
  TDevice& Device() const override { return device_; }
  std::vector<TModuleTree> ModuleTrees() const override { return trees; }
  // The count marks the transfer's last step, which comes before OnDone; one test stops between
  // the two.
  void NotifyCurrentClient() override { ++notified; }

  // Open to the tests, so that one can give the destination another tree than the file names.
  std::vector<TModuleTree> trees{{1, "Config_T1_V1"}};
  int notified = 0;

 private:
  TDevice& device_;
};

// One offline drive with its transfer and the interfaces "Parameters" and "Messages".
struct Stand {
  // The registration order shows in the selection dialog: "Parameters" is the first node under the
  // root and "Messages" the second.
  Stand(TParameterService& service) : parameters(service), host(service.Device()), data(service) {
    registry.RegisterDataInterface(data);
    registry.RegisterDataInterface(messages);
  }

  TParameterService& parameters;
  Host host;
  TDataInterfaceRegistry registry{"TModuleService"};
  TParameterDataInterface data;
  test::MessagesInterface messages;
  // Declared last because it is built from the host and the registry, and members are initialised
  // in the order of their declaration.
  TConfigurationTransfer transfer{host, registry};
};

class ConfigurationTransferTest : public test::ConfigFixture {
 protected:
  // These two forms are reached through globals as well, and they belong to this class, so its
  // destructor clears them before the members go.
  ConfigurationTransferTest() {
    ModCheckForm = &check_form_;
    ShowWarnForm = &result_box_;
  }
  ~ConfigurationTransferTest() override {
    ModCheckForm = nullptr;
    ShowWarnForm = nullptr;
  }

  std::unique_ptr<Stand> Open(const std::string& user = "USER") {
    return std::make_unique<Stand>(Drive(user));
  }
  // Starts the operation and steps the main scheduler until it has ended.
  void Run(Stand& stand, const std::string& file, void (TConfigurationTransfer::*start)()) {
    stand.transfer.ConfigFileName = file;
    bool done = false;
    // The handler refers to a local of this call, so each run has to install its own before it
    // starts.
    stand.transfer.OnDone = [&](TConfigurationTransfer&) { done = true; };
    (stand.transfer.*start)();
    // The limit turns an operation that never ends into a failed test instead of a hang. The
    // assertion below leaves only this helper, and the calling test goes on.
    for (int step = 0; step < 10000 && !done; ++step) main_.Scheduler().RunStep();
    ASSERT_TRUE(done);
  }
  std::string Export(Stand& stand, const std::string& name) {
    // The empty file is made first to get its path. An export that writes nothing therefore
    // returns "", which is how a refused export is recognised.
    Run(stand, storage_.WriteFile(name, ""), &TConfigurationTransfer::StartExportAll);
    return storage_.folder.ReadFile(name);
  }
  void Import(Stand& stand, const std::string& file,
              void (TConfigurationTransfer::*start)() = &TConfigurationTransfer::StartImportAll) {
    Run(stand, file, start);
  }
  static std::string Value(Stand& stand, int32_t upid) {
    return stand.parameters.GetParameter(upid)->GetValueText(usSI, "SCALED").Value;
  }
  static void SetValue(Stand& stand, int32_t upid, const std::string& text) {
    TParameter& node = *stand.parameters.GetParameter(upid);
    // Setting the text and applying it are two steps. The unit system and the "SCALED" form match
    // those in Value, so a text set here can be compared with the one read there.
    node.SetValueText(text, usSI, "SCALED");
    node.ApplyValue();
  }
  // The exported file with the first occurrence of from replaced by to.
  std::string Edited(const std::string& text, const std::string& from, const std::string& to) {
    std::string edited = text;
    // A text that is not found fails the test, since an unedited file would make the case check
    // something else. The text then comes back unchanged.
    const size_t at = edited.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) edited.replace(at, from.size(), to);
    return edited;
  }

  TModCheckForm check_form_{nullptr};
  TShowWarnForm result_box_{nullptr};
};

TEST_F(ConfigurationTransferTest, AnExportAllWritesTheConfigurationFile) {
  auto stand = Open();
  const std::string written = Export(*stand, "a.tvk");
  // Binary mode keeps the line ends as they are, so the comparison is byte for byte.
  std::ifstream golden(std::string(test::kTestDataFolder) + "/config/exported.tvk",
                       std::ios::binary);
  EXPECT_EQ(written, std::string(std::istreambuf_iterator<char>(golden), {}));
  EXPECT_EQ(stand->host.notified, 1);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ConfigurationTransferTest, AnInterfaceThatRefusesItsItemsStopsTheExportBeforeAnyWrite) {
  auto stand = Open();
  // The refusal comes from the second interface, so the export must ask both before it opens the
  // file for writing.
  stand->messages.refusal = "Not now!";
  dialogs_.ExpectMessage("Not now!", mrOk);
  EXPECT_EQ(Export(*stand, "a.tvk"), "");
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ConfigurationTransferTest, ARoundTripKeepsTheValuesAndASecondExportIsTheSame) {
  auto source = Open();
  // The values must differ from the defaults for the import to show: 1234, for one, starts at
  // 0.001.
  SetValue(*source, 1234, "0.005");
  SetValue(*source, 1310, "1");
  SetValue(*source, 1400, "700");
  const std::string written = Export(*source, "a.tvk");

  auto destination = Open();
  dialogs_.ExpectMessage("The configuration was imported", mrOk);
  Import(*destination, storage_.WriteFile("b.tvk", written));
  EXPECT_EQ(Value(*destination, 1234), "0.005");
  EXPECT_EQ(Value(*destination, 1310), "1");
  EXPECT_EQ(Value(*destination, 1400), "700");
  EXPECT_EQ(destination->messages.imported, std::vector<std::string>{"All"});
  EXPECT_FALSE(destination->transfer.Aborted());
  // Source and destination are separate drives, so equal files also mean that nothing particular
  // to one drive gets into the file.
  EXPECT_EQ(Export(*destination, "c.tvk"), written);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ConfigurationTransferTest, AnImportLogsEveryDifferenceAndTheResultBoxNamesItsLog) {
  auto stand = Open();
  // The log's name is known only after the import, so the caption is kept here and compared
  // further down.
  std::string log_caption;
  dialogs_.ExpectModal("ShowWarnForm", [&](TForm& form) {
    log_caption = dynamic_cast<TShowWarnForm&>(form).MsgLabel->Caption();
    EXPECT_EQ(dynamic_cast<TShowWarnForm&>(form).ShowBtn->Caption(), "&Show Log File");
    form.SetModalResult(mrOk);
  });
  Import(*stand, test::TDataStorage::FixturePath("config/import.tvk"));
  EXPECT_EQ(dialogs_.Verify(), "");
  // The order counts: entries follow the rows of the file, and the parameter that the file lacks,
  // 1250, comes last. One parameter can give several entries, as 1236 does for its minimum, its
  // maximum and its unit.
  EXPECT_EQ(
      LogLines(),
      (std::vector<std::string>{
          "3,1234,Parameter value too big! It has been set to the maximal value!",
          "2,1235,Parameter was set to default value in the source system. The default value in "
          "the destination system is not the same! This will impact the pvl list.",
          "3,1235,Parameter value too small! It has been set to the minimal value!",
          "1,1236,Minimal value has changed!", "1,1236,Maximal value has changed!",
          "1,1236,Unit changed!", "3,1245,String size too big! The string has been truncated!",
          "3,1310,The selected child in the source system does not exist in the destination "
          "system! The parameter has been set to default!",
          "2,4321,Parameter does not exist in the destination system!",
          "3,1250,The parameter exists in the destination system but not in the source system. The "
          "parameter has been set to default!"}));
  // The limits are those of the destination: 1234 is cut down to its maximum, 1235 is raised to
  // its minimum, and 1245 keeps the first 8 characters, "much too".
  EXPECT_EQ(Value(*stand, 1234), "0.06");
  EXPECT_EQ(Value(*stand, 1235), "1E-6");
  EXPECT_EQ(Value(*stand, 1245), "much too");
  EXPECT_EQ(stand->messages.imported, std::vector<std::string>{"All"});

  const std::string log_path = import_log_.FileName;
  // The path is in the program's form with backslashes. Without one, find_last_of gives npos, and
  // adding 1 wraps to 0, which takes the whole text.
  const std::string log_name = log_path.substr(log_path.find_last_of('\\') + 1);
  EXPECT_TRUE(log_name.starts_with("ImpLog_")) << log_name;
  EXPECT_EQ(log_caption,
            "The configuration was imported. Its differences to this controller are written in the "
            "log file " +
                log_name + ".");
  // The log file words an entry differently from the list above: kind 3 is written as "Change" and
  // the UPID in hexadecimal, so 1234 becomes 04D2h.
  const std::string log = storage_.folder.ReadFile("user/LOG/" + log_name);
  EXPECT_NE(
      log.find(
          "\r\nConfiguration File Name: " + test::TDataStorage::FixturePath("config/import.tvk") +
          "\r\n\r\nType of Message, UPID, Path, Message\r\n\r\nChange,04D2h, Motion\\Max speed, "
          "Parameter value too big! It has been set to the maximal value!\r\n"),
      std::string::npos)
      << log;
  EXPECT_TRUE(import_log_.Visible());
  // One row for each of the ten entries compared above.
  EXPECT_EQ(import_log_.ListView1->Count(), 10);
}

TEST_F(ConfigurationTransferTest, RefusedFilesWriteNothingAndShowNoResultBox) {
  // The file carries both passwords and a changed 1234, so one text serves for all cases: the
  // passwords decide who may import it, and 1234 tells whether it was imported.
  const std::string exported = [&] {
    auto source = Open();
    SetValue(*source, 3264, "user secret");
    SetValue(*source, 3269, "service secret");
    SetValue(*source, 1234, "0.005");
    return Export(*source, "a.tvk");
  }();
  struct Case {
    std::string user;
    std::string from;
    std::string to;
    std::string message;  // empty: imported
  };
  const std::string version4 =
      "Import aborted!\rThis configuration was set up with the software version: R 1.0 and cannot "
      "be imported.\rPlease update Revuzaviz from www.tavrio.example.";
  const std::string password =
      "Import aborted!\rThe configuration is protected by password, please log in as \"Guest\" to "
      "import it!";
  // An empty "from" takes the file as exported. USER and SERVICE are then refused while GUEST and
  // DEVELOPER get in, and USER gets in too once the file's L1PW is empty.
  for (const Case& test : std::vector<Case>{
           {"USER", "/Version 3", "/Version 2",
            "Import aborted!\rOld configuration format version!"},
           {"USER", "/Version 3", "/Version 4", version4},
           {"USER", "/FirmwareRelease 'R 1.0' ] /Items", "/FirmwareRelease '' ] /Items",
            "Import aborted!\rUnknown configuration format version!"},
           {"USER", "", "", password},
           {"SERVICE", "", "", password},
           {"GUEST", "", "", ""},
           {"DEVELOPER", "", "", ""},
           {"USER", "/L1PW 'user secret'", "/L1PW ''", ""},
       }) {
    SCOPED_TRACE(test.user + " " + test.to);
    std::string text = test.from.empty() ? exported : Edited(exported, test.from, test.to);
    // This case needs two edits, the emptied release and version 4. With the release still there,
    // version 4 gives the other message, which names that release.
    if (test.message.starts_with("Import aborted!\rUnknown"))
      text = Edited(text, "/Version 3", "/Version 4");
    auto stand = Open(test.user);
    // The destination's passwords differ from the file's, as a matching one would let USER import
    // it.
    SetValue(*stand, 3264, "user other");
    SetValue(*stand, 3269, "service other");
    // A new script for each case makes message 0 the one of this case. Assigning to the member
    // keeps its address, which the application was given.
    dialogs_ = TScriptedDialogs();
    if (!test.message.empty()) dialogs_.ExpectMessage(test.message, mrOk);
    if (test.message.empty()) dialogs_.ExpectMessage("The configuration was imported", mrOk);
    Import(*stand, storage_.WriteFile("r.tvk", text));
    EXPECT_EQ(dialogs_.Verify(), "");
    // An expected message may be just a part of the one shown, so the full wording is compared
    // separately.
    if (!test.message.empty()) {
      EXPECT_EQ(dialogs_.Messages().at(0), test.message);
    }
    // 0.005 comes from the file and 0.001 is the destination's default, so a refused import has
    // left the parameter alone.
    EXPECT_EQ(Value(*stand, 1234), test.message.empty() ? "0.005" : "0.001");
    EXPECT_EQ(stand->transfer.Aborted(), !test.message.empty());
  }
}

TEST_F(ConfigurationTransferTest, DamagedFilesEndInAMessageOrASkippedItem) {
  // The same stand takes all the files one after another, so each failed import must also leave
  // the transfer ready for the next.
  auto stand = Open();
  const std::string exported = Export(*stand, "a.tvk");
  dialogs_.ExpectMessage("Importing aborted: '", mrOk);
  // This one parses and has a version, but its items are a number where a list belongs.
  Import(*stand, storage_.WriteFile("d.tvk", "[D /Info [D /Version 3] /Items 5]"));
  // What is no configuration at all is named so, with why, as its offline open names it.
  dialogs_.ExpectMessage("e.tvk is not a configuration file: [e.tvk, 1] Syntax error: ", mrOk);
  Import(*stand, storage_.WriteFile("e.tvk", "[D /Info"));
  dialogs_.ExpectMessage("empty.tvk is not a configuration file: it is empty", mrOk);
  Import(*stand, storage_.WriteFile("empty.tvk", ""));
  dialogs_.ExpectMessage("notes.tvk is not a configuration file: it holds no dictionary", mrOk);
  Import(*stand, storage_.WriteFile("notes.tvk", "Some notes, no configuration."));
  // Written and removed again, which leaves a path in the program's form to a file that is gone
  // while its folder exists.
  const std::string missing = storage_.WriteFile("missing.tvk", "");
  std::filesystem::remove(LinuxPath(missing));
  dialogs_.ExpectMessage("Importing aborted: '" + missing + "' (File not found!)", mrOk);
  Import(*stand, missing);
  // A row without "UPID", short or of another type: that item is skipped, the others are
  // imported.
  dialogs_.ExpectMessage("The configuration was imported", mrOk);
  // The edit cuts the last two fields, the UPID 1400 among them, from the row of the current
  // limit.
  Import(*stand, storage_.WriteFile("f.tvk", Edited(exported, " 1400 0 ]", " ]")));
  dialogs_.ExpectMessage("The configuration was imported", mrOk);
  Import(
      *stand,
      storage_.WriteFile(
          "g.tvk", Edited(exported,
                          "[R @16 [A 15 'Service\\Current limit' '500' '500' '1000' '0' 1400 0 ] ]",
                          "[D /Caption 'x']")));
  EXPECT_EQ(dialogs_.Verify(), "");
  // Two entries for the two imports that went through; the refused files before them added none.
  EXPECT_EQ(stand->messages.imported, (std::vector<std::string>{"All", "All"}));
  EXPECT_EQ(Value(*stand, 1400), "500");
}

// Values that hold each other leak unless the import lets go of them (the sanitizer run tells).
TEST_F(ConfigurationTransferTest, AFileWhoseValuesHoldEachOtherIsLetGo) {
  auto stand = Open();
  const std::string exported = Export(*stand, "a.tvk");
  dialogs_.ExpectMessage("The configuration was imported", mrOk);  // an item holding the file
  // The added entry closes a ring: the file holds its items, and this item holds the file.
  // Reference counts in a ring do not fall to zero by themselves.
  Import(*stand, storage_.WriteFile("c.tvk", Edited(exported, "/Text 'hello' ]",
                                                     "/Text 'hello' /File @1 ]")));
  dialogs_.ExpectMessage("The configuration was imported", mrOk);  // a record typed by an item
  Import(*stand, storage_.WriteFile("r.tvk", Edited(exported, "[R @16 [A 15 'Service",
                                                     "[R @44 [A 15 'Service")));
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ConfigurationTransferTest, IncompatibleAndNewerTreesAreAskedFor) {
  auto stand = Open();
  const std::string exported = Export(*stand, "a.tvk");
  const std::string other = [&] {
    std::string text = exported;
    // Each replacement takes away one match, so the loop ends. The 24 characters are "/TreeName
    // 'Config_T1_V1'"; the brackets after it only narrow the search and stay in the text.
    for (size_t at; (at = text.find("/TreeName 'Config_T1_V1' ] ]")) != std::string::npos;)
      text.replace(at, 24, "/TreeName 'Other_T1_V1'");
    return text;
  }();
  // An empty text accepts whatever message comes; the exact wording is compared after the import.
  dialogs_.ExpectMessage("", mrOk);
  dialogs_.ExpectMessage("", mrOk);  // the result: only "Messages" was imported
  Import(*stand, storage_.WriteFile("i.tvk", other));
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(dialogs_.Messages().at(0),
            "This configuration was set up with the software version: R 1.0!\r\rThe parameter "
            "trees in the source system are not compatible with those in the destination "
            "system!\rThis configuration cannot be imported!\rPlease update Revuzaviz from "
            "www.tavrio.example.\r\rSource system parameter trees: \r   Other_T1_V1\r\rDestination "
            "system parameter trees: \r   Config_T1_V1\r\rCompatible parameter trees: \r");
  // A tree that does not fit shuts out the parameters only, and the other interface still gets its
  // item.
  EXPECT_EQ(stand->messages.imported, std::vector<std::string>{"All"});

  std::string newer = exported;
  // The new name does not match again, because the search text has the closing quote directly
  // after "V1".
  for (size_t at; (at = newer.find("/TreeName 'Config_T1_V1' ] ]")) != std::string::npos;)
    newer.replace(at, 24, "/TreeName 'Config_T1_V1S1'");
  // The destination's tree ends in S0 and the file's in S1. That is not refused outright but put
  // to the user, and answering No aborts the whole import, "Messages" included.
  stand->host.trees = {{1, "Config_T1_V1S0"}};
  dialogs_ = TScriptedDialogs();
  dialogs_.ExpectMessage("This offline configuration has R 1.0", mrNo);
  Import(*stand, storage_.WriteFile("n.tvk", newer));
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_TRUE(stand->transfer.Aborted());
}

TEST_F(ConfigurationTransferTest, TheSelectionDialogListsTheItemsTakenAndUntickedOnesStayOut) {
  auto stand = Open();
  SetValue(*stand, 1234, "0.005");
  const std::string exported = Export(*stand, "a.tvk");
  auto destination = Open();
  dialogs_.ExpectModal("ModCheckForm", [&](TForm& form) {
    auto& check = dynamic_cast<TModCheckForm&>(form);
    TTreeNode* root = check.TreeView->Item(0);
    ASSERT_EQ(root->Count(), 2);  // "Parameters" and "Messages"; never "Bogus"
    EXPECT_EQ(root->Item(1)->Text(), "Messages");
    // Each node is clicked twice, and the checks at the end expect it to be left out. "Motion"
    // holds parameter 1234.
    check.TreeViewClick(root->Item(0)->Item(1));  // "Motion"
    check.TreeViewClick(root->Item(0)->Item(1));
    check.TreeViewClick(root->Item(1));
    check.TreeViewClick(root->Item(1));
    form.SetModalResult(mrOk);
  });
  dialogs_.ExpectMessage("The configuration was imported", mrOk);
  // The edit appends an item whose type has no registered interface, so the import has nobody to
  // hand it to.
  Import(*destination,
         storage_.WriteFile("s.tvk", Edited(exported, "/Text 'hello' ] ]",
                                            "/Text 'hello' ] [D /Info [D /Type 'Bogus' ] ] ]")),
         &TConfigurationTransfer::StartImport);
  EXPECT_EQ(dialogs_.Verify(), "");
  // The file has 0.005, so the default still standing here shows that "Motion" stayed out,
  // although the rest of "Parameters" was imported.
  EXPECT_EQ(Value(*destination, 1234), "0.001");
  EXPECT_TRUE(destination->messages.imported.empty());
}

TEST_F(ConfigurationTransferTest, UntickedTopDirectoriesAreLeftOutOfAnExport) {
  auto stand = Open();
  dialogs_.ExpectModal("ModCheckForm", [&](TForm& form) {
    auto& check = dynamic_cast<TModCheckForm&>(form);
    TTreeNode* parameters = check.TreeView->Item(0)->Item(0);
    check.TreeViewClick(parameters->Item(0));  // "Info"
    check.TreeViewClick(parameters->Item(0));
    form.SetModalResult(mrOk);
  });
  Run(*stand, storage_.WriteFile("x.tvk", ""), &TConfigurationTransfer::StartExport);
  const std::string written = storage_.folder.ReadFile("x.tvk");
  // "Motion" is looked for as well, since an export that wrote nothing would also lack "Info".
  EXPECT_EQ(written.find("/Name 'Info'"), std::string::npos);
  EXPECT_NE(written.find("/Name 'Motion'"), std::string::npos);
  EXPECT_EQ(dialogs_.Verify(), "");
}

// A file that lacks an item, or its drive's description, would import as a whole backup.
// A file that cannot be made, or a drive that does not name what the file notes of it, is told
// before anything is read from the drive; an item that could not be read keeps the file from
// being written. The file that was there stays as it was.
TEST_F(ConfigurationTransferTest, AFailedExportTellsWhyAndLeavesTheOldFileAsItWas) {
  // The folder is never created. Its message names it without the slash that is added here for
  // joining the file name.
  const std::string missing_folder = storage_.folder.Path("gone") + "/";
  const struct {
    const char* name;
    std::function<void(Stand&)> fail;
    std::string folder;  // of the file, the test's unless given
    std::string message;
    // False where the export must give up before it asks an interface for its items.
    bool read;  // the drive was read
  } cases[] = {
      {"description", [](Stand& stand) { stand.parameters.GetParameter(1020)->ClearFlag(pfValid); },
       "", "': the drive does not name its device type (parameter 1020).", false},
      {"folder", [](Stand&) {}, missing_folder,
       "': the folder '" + storage_.folder.Path("gone") + "' does not exist.", false},
      {"item", [](Stand& stand) { stand.messages.read_failure = "the drive did not answer"; }, "",
       "': these items could not be read:\r   Messages 'All': the drive did not answer", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto stand = Open();
    c.fail(*stand);
    const std::string file =
        c.folder.empty() ? storage_.WriteFile("old.tvk", "old") : ProgramPath(c.folder + "a.tvk");
    // The expected texts begin with the quote that closes the file's path, so path and reason are
    // checked as one piece.
    dialogs_.ExpectMessage(file + c.message, mrOk);
    Run(*stand, file, &TConfigurationTransfer::StartExportAll);
    // With the folder missing there is no old file to compare.
    if (c.folder.empty()) {
      EXPECT_EQ(storage_.folder.ReadFile("old.tvk"), "old");
    }
    EXPECT_EQ(stand->messages.read, c.read);
    EXPECT_EQ(dialogs_.Verify(), "");
  }
}

// The last step has notified the client, and the completion follows at the control's next step:
// until then the operation still runs, so a start changes nothing and the next one goes through.
TEST_F(ConfigurationTransferTest, AStartBeforeTheCompletionHasRunStartsNothing) {
  // All four starts are tried, since each has to see for itself that an operation is still
  // running.
  for (void (TConfigurationTransfer::*start)() :
       {&TConfigurationTransfer::StartExport, &TConfigurationTransfer::StartExportAll,
        &TConfigurationTransfer::StartImport, &TConfigurationTransfer::StartImportAll}) {
    auto stand = Open();
    const std::string file = storage_.WriteFile("a.tvk", "");
    stand->transfer.ConfigFileName = file;
    int completions = 0;
    stand->transfer.OnDone = [&](TConfigurationTransfer&) { ++completions; };
    stand->transfer.StartExportAll();
    // Run would step on until OnDone. This loop stops at the notification, which leaves the
    // transfer in the short time between its last step and its completion.
    for (int step = 0; step < 10000 && stand->host.notified == 0; ++step)
      main_.Scheduler().RunStep();
    ASSERT_EQ(stand->host.notified, 1);
    ASSERT_EQ(completions, 0);
    EXPECT_TRUE(stand->transfer.Busy());

    EXPECT_NO_THROW((stand->transfer.*start)());
    // The steps are enough for a wrongly started second operation to show itself, as another
    // completion, another notification or a dialog nobody expected.
    for (int step = 0; step < 100; ++step) main_.Scheduler().RunStep();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(stand->host.notified, 1);
    EXPECT_FALSE(stand->transfer.Busy());
    // With the first operation completed, a new start must work again, and the unchanged drive
    // gives the same file.
    EXPECT_EQ(Export(*stand, "b.tvk"), storage_.folder.ReadFile("a.tvk"));
  }
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ConfigurationTransferTest, PasswordsAppearInNoLogMessageOrWindow) {
  auto source = Open();
  SetValue(*source, 3264, "user secret");
  SetValue(*source, 3269, "service secret");
  const std::string exported = Export(*source, "a.tvk");
  // The file itself does hold the password, so the imports below really handle it and the search
  // at the end has something it could find.
  EXPECT_NE(exported.find("/L1PW 'user secret'"), std::string::npos);
  auto refused = Open("USER");
  dialogs_.ExpectMessage("protected by password", mrOk);
  Import(*refused, storage_.WriteFile("p.tvk", exported));
  auto accepted = Open("USER");
  // A user password equal to the file's is enough to let USER in, although the service password
  // was not set on this drive.
  SetValue(*accepted, 3264, "user secret");
  dialogs_.ExpectMessage("The configuration was imported", mrOk);
  Import(*accepted, storage_.WriteFile("q.tvk", exported));
  EXPECT_EQ(dialogs_.Verify(), "");
  // Gathers the debug lines, the dialog texts and the import log from both the refused and the
  // accepted import. Both passwords contain "secret", so one search covers them.
  std::vector<std::string> seen = debug_.Lines();
  seen.insert(seen.end(), dialogs_.Messages().begin(), dialogs_.Messages().end());
  for (const TImpWarnItem& warning : import_log_.Warnings()) seen.push_back(warning.Message);
  for (const std::string& line : seen) {
    EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace tav
