/*
 * Runs message boxes, file and print dialogs and modal forms without a user. In most tests the
 * application hands each dialog to a scripted provider, which answers from what the Expect calls
 * queued, so these must come before the code that shows the dialog. Verify() then returns an empty
 * string or a report of what did not match. The last test sets no provider and checks the default
 * one, which answers by itself and prints to stderr.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>

#include "runtime/message_dlg_handler.h"
#include "runtime/show_message.h"
#include "tests/support/temp_folder.h"
#include "ui/application.h"
#include "ui/controls/button.h"
#include "ui/controls/edit.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/form.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/dialogs/print_dialog.h"
#include "ui/dialogs/scripted_dialogs.h"
#include "ui/printing/recording_printer.h"

namespace tav {
namespace {

class DialogsTest : public testing::Test {
 protected:
  DialogsTest() { application_.SetDialogs(&dialogs_); }
  TApplication application_;
  TScriptedDialogs dialogs_;
};

TEST_F(DialogsTest, ScriptedAnswersComeInOrder) {
  // A part of the text is enough to match: "Delete" stands for "Delete the filter?".
  dialogs_.ExpectMessage("Delete", mrYes);
  dialogs_.ExpectFileDialog("/tmp/out");
  dialogs_.ExpectPrintDialog(false);
  EXPECT_EQ(MessageDlg("Delete the filter?", mtConfirmation, mbYesNo), mrYes);
  TSaveDialog save(nullptr);
  save.DefaultExt = "txt";
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), "/tmp/out.txt");  // the default extension is added
  TPrintDialog print(nullptr);
  EXPECT_FALSE(print.Execute());
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(DialogsTest, AConfirmedPrintDialogChoosesWhereTheApplicationPrints) {
  // The cast throws std::bad_cast unless the application's printer is the recording one, whose
  // values the checks read.
  auto& printer = dynamic_cast<TRecordingPrinter&>(application_.Printer());
  TPrintDialog print(nullptr);
  print.PrinterName = "Office";
  print.FileName = "/tmp/out.pdf";
  dialogs_.ExpectPrintDialog(false);
  EXPECT_FALSE(print.Execute());
  // The dialog's fields were filled before it was cancelled, yet nothing of them may reach the
  // printer.
  EXPECT_EQ(printer.PrinterName(), "");
  dialogs_.ExpectPrintDialog(true);
  EXPECT_TRUE(print.Execute());
  EXPECT_EQ(printer.PrinterName(), "Office");
  EXPECT_EQ(printer.FileName(), "");  // not printing to the file
  print.PrintToFile = true;
  dialogs_.ExpectPrintDialog(true);
  EXPECT_TRUE(print.Execute());
  EXPECT_EQ(printer.FileName(), "/tmp/out.pdf");
}

TEST_F(DialogsTest, AScriptedFileIsChosenOnlyInAPrintDialogThatOffersOne) {
  auto& printer = dynamic_cast<TRecordingPrinter&>(application_.Printer());
  TPrintDialog print(nullptr);
  print.AllowPrintToFile = true;
  // The second argument plays the user's choice of a file; print.FileName is not set in this test.
  dialogs_.ExpectPrintDialog(true, "/tmp/out.pdf");
  EXPECT_TRUE(print.Execute());
  EXPECT_EQ(printer.FileName(), "/tmp/out.pdf");
  EXPECT_EQ(dialogs_.Verify(), "");
  print.AllowPrintToFile = false;
  dialogs_.ExpectPrintDialog(true, "/tmp/out.pdf");
  // The script says true, but a file cannot be chosen here, so the dialog counts as cancelled and
  // the mismatch is reported.
  EXPECT_FALSE(print.Execute());
  EXPECT_EQ(dialogs_.Verify(),
            "print dialog without the choice of a file, to print to \"/tmp/out.pdf\"\n");
}

TEST(RecordingCanvasTest, FontsFollowTheFixedModel) {
  // At 600 dots per inch, 12 points are 12 * 600 / 72 = 100 pixels. A character is half as wide as
  // that, 50, so "abc" takes 150.
  TRecordingCanvas canvas(600);
  canvas.Font.Size = 12;  // 100 pixels
  EXPECT_EQ(canvas.TextMetrics(), (TTextMetric{100, 80, 10}));
  EXPECT_EQ(canvas.TextWidth("abc"), 150);
  canvas.TextOut(5, 7, "ab");
  // From 5,7 two characters of 50 reach to 105, and the height of 100 reaches to 107.
  EXPECT_EQ(canvas.Records().back().Rect, (TRect{5, 7, 105, 107}));
  EXPECT_EQ(canvas.Records().back().Font.Size, 12);
}

TEST_F(DialogsTest, ASaveDialogThatPromptsAsksBeforeReplacingAFileAndOnNoIsShownAgain) {
  test::TTempFolder folder;
  folder.WriteFile("old.tvk", "");
  const std::string existing = folder.Path("old.tvk");
  TSaveDialog save(nullptr);
  save.DefaultExt = "tvk";
  save.OverwritePrompt = true;
  // One Execute() uses up all four answers. "old" itself is no file, so the question comes only if
  // the extension is added before the check; No brings the file dialog back, and Yes lets the
  // second choice stand.
  dialogs_.ExpectFileDialog(folder.Path("old"));
  dialogs_.ExpectMessage("The file \"old.tvk\" already exists. Do you want to replace it?", mrNo);
  dialogs_.ExpectFileDialog(existing);
  dialogs_.ExpectMessage("already exists", mrYes);
  ASSERT_TRUE(save.Execute());
  EXPECT_EQ(save.FileName(), existing);
  // A new file is not asked about, nor an existing one without the prompt.
  dialogs_.ExpectFileDialog(folder.Path("new.tvk"));
  // No message is queued from here on, so a question would turn up in Verify().
  EXPECT_TRUE(save.Execute());
  save.OverwritePrompt = false;
  dialogs_.ExpectFileDialog(existing);
  EXPECT_TRUE(save.Execute());
  EXPECT_EQ(dialogs_.Verify(), "");
}

// A file dialog opens its own folder where that exists, else the per-user data folder, never
// the process's current folder; a bare name typed into it is a file of the folder it opened.
TEST_F(DialogsTest, AFileDialogOpensItsOwnFolderOrElseTheDataFolder) {
  test::TTempFolder folder;
  std::filesystem::create_directories(folder.Path("data"));
  std::filesystem::create_directories(folder.Path("own"));
  // The program's paths use backslashes and this turns them into paths of the file system;
  // program_path below goes the other way.
  application_.SetFileSystemPath([](std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  });
  const auto program_path = [&folder](const std::string& name) {
    std::string path = folder.Path(name);
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  };
  application_.SetDataFolder(program_path("data/"));
  // "gone" is never created, so it must fall back to the data folder just as an empty InitialDir
  // does.
  const struct {
    const char* initial_dir;  // "" or a folder of the temporary one
    const char* opened;
  } cases[] = {{"own", "own"}, {"", "data"}, {"gone", "data"}};
  for (const auto& c : cases) {
    TSaveDialog save(nullptr);
    save.InitialDir = *c.initial_dir ? program_path(c.initial_dir) : "";
    // equivalent() compares what the paths lead to, not their spelling, so the slash at the end of
    // "data/" makes no difference.
    EXPECT_TRUE(std::filesystem::equivalent(application_.FileSystemPath(save.StartFolder()),
                                            folder.Path(c.opened)))
        << c.initial_dir;
    dialogs_.ExpectFileDialog("typed.txt");
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(std::filesystem::path(save.FileName()),
              std::filesystem::path(folder.Path(c.opened)) / "typed.txt");
  }
  application_.SetDataFolder("");
  EXPECT_EQ(TOpenDialog(nullptr).StartFolder(), "");
  application_.SetFileSystemPath(nullptr);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(DialogsTest, AnUnexpectedOrMissingDialogFailsVerify) {
  dialogs_.ExpectMessage("Saved", mrOk);
  // The text does not contain "Saved", so the answer is mrCancel instead of the scripted mrOk, and
  // the expectation stays open to be reported as well.
  EXPECT_EQ(MessageDlg("Something else", mtError, mbOK), mrCancel);
  TOpenDialog open(nullptr);
  EXPECT_FALSE(open.Execute());
  const std::string report = dialogs_.Verify();
  EXPECT_NE(report.find("unexpected message box \"Something else\""), std::string::npos) << report;
  EXPECT_NE(report.find("unexpected file dialog"), std::string::npos) << report;
  EXPECT_NE(report.find("expected message box \"Saved\" never came"), std::string::npos) << report;
}

TEST_F(DialogsTest, AScriptedModalFormRunsItsButtonsAndCloseQuery) {
  TForm form(nullptr);
  form.SetName("AskForm");
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  ok->ModalResult = mrOk;
  bool shown = false;
  form.OnShow = [&](TComponent&) { shown = true; };
  // The script knows the form by its name and runs this function while ShowModal() is under way;
  // the click then ends the form with the button's ModalResult.
  dialogs_.ExpectModal("AskForm", [&](TForm& shown_form) {
    EXPECT_TRUE(shown_form.Visible());
    ok->Click();
  });
  EXPECT_EQ(form.ShowModal(), mrOk);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(form.Visible());

  // The close query now refuses the click, so the form is still open when the script has run out.
  // ShowModal() then gives mrCancel and the report says so.
  form.OnCloseQuery = [](TComponent&, bool& can_close) { can_close = false; };
  dialogs_.ExpectModal("AskForm", [&](TForm&) { ok->Click(); });
  EXPECT_EQ(form.ShowModal(), mrCancel);
  EXPECT_NE(dialogs_.Verify().find("still open"), std::string::npos);
}

TEST_F(DialogsTest, AMessageOfTheRuntimeFromAnotherThreadShowsOnTheLoopThread) {
  dialogs_.ExpectMessage("port lost", mrOk);
  // The post must not wait for an answer: the loop starts only after join(), so a waiting worker
  // would block the test for good.
  std::thread worker([] { PostShowMessage("The port lost its device"); });
  worker.join();
  // Shows the posted message on this thread and stops once the provider has noted it.
  application_.RunUntil([this] { return !dialogs_.Messages().empty(); });
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(DialogsTest, QuestionsOfCoreCodeGoToTheDialogProviderWhileTheApplicationLives) {
  dialogs_.ExpectMessage("Go on?", mrNo);
  EXPECT_EQ(AskMessageDlg("Go on?", mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(dialogs_.Verify(), "");
}

// An application is built and destroyed first, so the handler it installed must be gone again;
// mrNone tells that nobody was asked.
TEST(MessageDlgHandlerTest, WithoutAnApplicationNobodyAnswers) {
  { TApplication application; }
  EXPECT_EQ(AskMessageDlg("Go on?", mtConfirmation, mbYesNo), mrNone);
}

TEST(HeadlessDialogsTest, AnswerWithTheDefaultButtonAndPrintTheText) {
  TApplication application;
  application.SetTitle("Tool");
  testing::internal::CaptureStderr();
  // The first button of each set answers: Yes, OK, Abort.
  EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, mbYesNo), mrYes);
  EXPECT_EQ(MessageDlg("Go on?", mtConfirmation, mbOKCancel), mrOk);
  EXPECT_EQ(MessageDlg("Stop", mtError, mbAbortRetryIgnore), mrAbort);
  ShowMessage("Done\rnext line");
  TSaveDialog save(nullptr);
  EXPECT_FALSE(save.Execute());
  TForm form(nullptr);
  form.SetCaption("Settings");
  auto* ok = new TButton(&form);
  ok->SetParent(&form);
  // With no script to click, the default button gives the form its result.
  ok->Default = true;
  ok->ModalResult = mrOk;
  EXPECT_EQ(form.ShowModal(), mrOk);
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("Confirmation: Go on? [&Yes]"), std::string::npos) << printed;
  // The lone carriage return of the message is printed as a line feed.
  EXPECT_NE(printed.find("Tool: Done\nnext line [OK]"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Save dialog cannot be shown without windows"), std::string::npos)
      << printed;
  // The number printed is the modal result, here mrOk.
  EXPECT_NE(printed.find("Settings: answered 1"), std::string::npos) << printed;
}

}  // namespace
}  // namespace tav
