/*
 * Fills the import warning form with entries and checks the log files and list rows it makes from
 * them. Files go to a temporary folder, dialogs are answered from a script and the clock is fixed,
 * so names and contents can be compared exactly. SaveLog(false) chooses its own file name, while
 * SaveLog(true) asks for one. The form's FileName is both input and output: it names the
 * configuration before an automatic save and the log afterwards.
 */
#include "device/config/imp_warn_form.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "script/paths/program_path.h"
#include "script/storage/storage_manager.h"
#include "script/storage/storage_startup.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav {
namespace {

class ImpWarnFormTest : public testing::Test {
 protected:
  ImpWarnFormTest() {
    CreateStorageManager(ProgramPath(folder_.Path("program/")));
    application_.SetDataFolder(ProgramPath(folder_.Path("data/")));
    application_.SetDialogs(&dialogs_);
    // A fixed time makes the file name predictable: 31 January 2024, 17:45:02 gives
    // ImpLog_20240131_174502.log.
    form_.Clock = [] {
      TLocalTime time;
      // The calendar counts years from 1900 and months from 0, so 124 and 0 stand for January
      // 2024.
      time.calendar.tm_year = 2024 - 1900;
      time.calendar.tm_mon = 0;
      time.calendar.tm_mday = 31;
      time.calendar.tm_hour = 17;
      time.calendar.tm_min = 45;
      time.calendar.tm_sec = 2;
      return time;
    };
  }
  // The global storage manager is deleted here and its pointer cleared, so the next test can
  // create its own. The form and the other members are destroyed after this body has run.
  ~ImpWarnFormTest() override {
    delete StorageManager;
    StorageManager = nullptr;
  }

  // Declared first and so destroyed last: the folder outlives the form and the application that
  // use it.
  test::TTempFolder folder_;
  TApplication application_;
  TScriptedDialogs dialogs_;
  TImpWarnForm form_{nullptr};
};

// The log goes to the per-user data folder's LOG, made when missing: the program folder may be
// read-only.
TEST_F(ImpWarnFormTest, AnAutomaticSaveWritesTheHeaderAndOneLinePerEntryInTheLogFolder) {
  // Numbers are logged as four hexadecimal digits with an "h": 0x0A2C as 0A2Ch, 1234 as 04D2h and
  // 1 as 0001h.
  form_.AddWarning(iwWarning, "Motor\\Max Speed", 0x0A2C, "Minimal value has changed!");
  form_.AddWarning(iwChange, "Motor\\Name", 1234, "String size too big!");
  form_.AddWarning(iwInfo, "Top", 1, "Unit changed!");
  form_.FileName = "C:\\Configurations\\a.tvk";
  ASSERT_TRUE(form_.SaveLog(false));
  EXPECT_EQ(form_.FileName, ProgramPath(folder_.Path("data/")) + "LOG\\ImpLog_20240131_174502.log");
  // The save must not even create the program folder.
  EXPECT_FALSE(std::filesystem::exists(folder_.Path("program")));
  EXPECT_EQ(
      folder_.ReadFile("data/LOG/ImpLog_20240131_174502.log"),
      "Date: 31.01.2024\r\nTime: 17:45:02\r\nConfiguration File Name: "
      "C:\\Configurations\\a.tvk\r\n\r\nType of Message, UPID, Path, Message\r\n\r\nWarning,0A2Ch, "
      "Motor\\Max Speed, Minimal value has changed!\r\nChange,04D2h, Motor\\Name, String size too "
      "big!\r\nInfo,0001h, Top, Unit changed!\r\n");
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ImpWarnFormTest, AnEmptyLogWritesTheFourHeaderLinesAndAManualSaveNamesTheAutomaticFile) {
  form_.FileName = "a.tvk";
  ASSERT_TRUE(form_.SaveLog(false));
  const std::string automatic = form_.FileName;
  // With no entries the file stops after the blank line; the column titles appear once there is
  // something to list.
  EXPECT_EQ(folder_.ReadFile("data/LOG/ImpLog_20240131_174502.log"),
            "Date: 31.01.2024\r\nTime: 17:45:02\r\nConfiguration File Name: a.tvk\r\n\r\n");
  dialogs_.ExpectFileDialog(folder_.Path("mine.log"));
  ASSERT_TRUE(form_.SaveLog(true));
  // The automatic save replaced "a.tvk" in FileName, so the second log names the first log in its
  // header.
  EXPECT_NE(folder_.ReadFile("mine.log").find("Configuration File Name: " + automatic + "\r\n"),
            std::string::npos);
  // An empty answer stands for a cancelled file dialog, and SaveLog then returns false.
  dialogs_.ExpectFileDialog("");
  EXPECT_FALSE(form_.SaveLog(true));
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ImpWarnFormTest, ALogFolderThatCannotBeMadeIsShownAndTheEntriesStay) {
  std::filesystem::create_directory(folder_.Path("data"));
  // A plain file named LOG takes the folder's place, so the folder cannot be created.
  folder_.WriteFile("data/LOG", "a file where the folder belongs");
  form_.AddWarning(iwInfo, "Top", 1, "Unit changed!");
  dialogs_.ExpectMessage("The folder of the import log '" + folder_.Path("data/LOG/") +
                             "' could not be made",
                         mrOk);
  EXPECT_FALSE(form_.SaveLog(false));
  // Without a data folder there is no path to try, which has a message of its own.
  application_.SetDataFolder("");
  dialogs_.ExpectMessage("The import log has no per-user data folder to go to.", mrOk);
  EXPECT_FALSE(form_.SaveLog(false));
  EXPECT_EQ(form_.GetWarningCount(), 1);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ImpWarnFormTest, SaveWarningsAsksBeforeReplacingAFileAndNoWritesNothing) {
  folder_.WriteFile("old.log", "kept");
  form_.AddWarning(iwInfo, "Top", 1, "Unit changed!");
  dialogs_.ExpectFileDialog(folder_.Path("old.log"));
  dialogs_.ExpectMessage("\"old.log\" already exists. Do you want to replace it?", mrNo);
  // After No the file dialog opens again; this empty answer cancels it and ends the save.
  dialogs_.ExpectFileDialog("");
  EXPECT_EQ(form_.ToolButton1->Hint(), "Save Import Warnings");
  form_.ToolButton1->Click();
  EXPECT_EQ(folder_.ReadFile("old.log"), "kept");
  dialogs_.ExpectFileDialog(folder_.Path("old.log"));
  dialogs_.ExpectMessage("already exists", mrYes);
  form_.ToolButton1->Click();
  EXPECT_NE(folder_.ReadFile("old.log").find("Info,0001h, Top, Unit changed!"), std::string::npos);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(ImpWarnFormTest, TheListShowsOneRowPerEntryWithItsKindsImage) {
  form_.AddWarning(iwInfo, "A", 0x1F, "one");
  form_.AddWarning(iwWarning, "B", 2, "two");
  form_.AddWarning(iwChange, "C", 3, "three");
  form_.ShowWarnings();
  // Shown twice on purpose: the list is rebuilt, not extended, so three entries still give three
  // rows.
  form_.ShowWarnings();
  ASSERT_EQ(form_.ListView1->Count(), 3);
  EXPECT_EQ(form_.ListView1->Item(0)->Caption(), "001Fh");
  EXPECT_EQ(form_.ListView1->Item(0)->SubItem(0), "A");
  EXPECT_EQ(form_.ListView1->Item(0)->SubItem(1), "one");
  EXPECT_EQ(form_.ListView1->Item(0)->ImageIndex(), 116);
  EXPECT_EQ(form_.ListView1->Item(1)->ImageIndex(), 115);
  EXPECT_EQ(form_.ListView1->Item(2)->ImageIndex(), 117);
  form_.ClearWarnings();
  EXPECT_EQ(form_.GetWarningCount(), 0);
}

}  // namespace
}  // namespace tav
