// The application's loop with the Qt back end: waking, sleeping, timers, modal loops and the
// dialogs and clipboard of the back end.

#include <QtGui/QClipboard>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <atomic>
#include <clocale>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>

#include "runtime/clipboard.h"
#include "runtime/text/format.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/tasks/kx_task.h"
#include "tests/support/cpu_time.h"
#include "tests/ui/qt/qt_fixture.h"
#include "ui/controls/button.h"
#include "ui/dialogs/file_dialog.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/timer.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

// Tests that need a running task call StartCounter; the others leave counter_ null, and the
// destructor then has nothing to release.
class QtLoopTest : public test::QtFixture {
 protected:
  // A task on the main scheduler that counts its steps.
  void StartCounter() {
    KxCreateMainScheduler(application_);
    counter_ = std::make_unique<TKxTask>("Counter");
    // A test may put its own handler here after the start; it must then raise steps_ itself, as
    // this one does.
    counter_->OnExecute = [this](TKxTask&) { ++steps_; };
    counter_->Start();
  }
  // The task goes before the scheduler, and both go while the base fixture still stands.
  // MainScheduler is a global, so it is nulled to keep a later test from meeting a dangling
  // pointer.
  ~QtLoopTest() override {
    if (!counter_) return;
    counter_.reset();
    delete MainScheduler;
    MainScheduler = nullptr;
  }

  std::unique_ptr<TKxTask> counter_;
  int steps_ = 0;
};

TEST_F(QtLoopTest, APostFromAnotherThreadRunsOnTheGuiThreadAndTheLoopSleepsMeanwhile) {
  std::atomic<bool> on_gui_thread{false};
  const double cpu_before = test::ProcessCpuSeconds();
  // The 200 ms pause lets Run go idle first, so the post has to wake a sleeping loop. Without that
  // wake, Run would not return.
  std::thread poster([this, &on_gui_thread] {
    std::this_thread::sleep_for(200ms);
    application_.Post([this, &on_gui_thread] {
      on_gui_thread = application_.IsLoopThread() && QThread::currentThread() == qApp->thread();
      application_.Terminate();
    });
  });
  application_.Run();
  // Joined before on_gui_thread leaves scope; destroying a thread that is still joinable would
  // also end the program.
  poster.join();
  EXPECT_TRUE(on_gui_thread);
  EXPECT_LT(test::ProcessCpuSeconds() - cpu_before, 0.1);  // generous: it slept, it did not spin
}

TEST_F(QtLoopTest, TheLoopWakesForTheNextTimerOnly) {
  // Taken before the interval starts: a loaded machine may pause the test between the two.
  const auto start = std::chrono::steady_clock::now();
  const double cpu_before = test::ProcessCpuSeconds();
  TTimer timer(nullptr);
  timer.SetInterval(20);
  int fired = 0;
  timer.OnTimer = [&](TComponent&) { ++fired; };
  application_.RunUntil([&] { return fired == 5; });
  // Five intervals of 20 ms make 100 ms; 5 ms are left for rounding, so a timer that fires clearly
  // too early fails here.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 95ms);
  // A loop that polled through those 100 ms would use up about the whole 0.1 s.
  EXPECT_LT(test::ProcessCpuSeconds() - cpu_before, 0.1);
}

TEST_F(QtLoopTest, AModalFormEndsWithASimulatedClickWhileTheSchedulerKeepsStepping) {
  TForm dialog(nullptr);
  dialog.SetName("AskForm");
  auto* ok = new TButton(&dialog);
  ok->SetCaption("OK");
  ok->ModalResult = mrOk;
  ok->SetParent(&dialog);
  StartCounter();
  int steps_at_click = 0;
  counter_->OnExecute = [&](TKxTask&) {
    // Equality, not "at least": steps go on after the hundredth, and the click must be posted
    // once. Reaching 100 at all needs the scheduler to step inside ShowModal.
    if (++steps_ == 100) {
      steps_at_click = steps_;
      // Posted so that the loop delivers the click, rather than the task's own step.
      application_.Post(
          [ok] { QTest::mouseClick(test::QtFixture::WidgetOf(*ok), Qt::LeftButton); });
    }
  };
  EXPECT_EQ(dialog.ShowModal(), mrOk);
  // Still 0 if the form closed by any other way than the click.
  EXPECT_EQ(steps_at_click, 100);
  EXPECT_TRUE(WidgetOf(dialog)->isHidden());
  EXPECT_EQ(WidgetOf(dialog)->windowModality(), Qt::NonModal);
}

TEST_F(QtLoopTest, AMessageBoxAnswersWithTheClickedButtonWhileTheSchedulerSteps) {
  StartCounter();
  int steps_at_click = 0;
  // A failed ASSERT leaves only this lambda, not the test around it.
  const auto answer = [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    // The "\r" of the message reaches the box as "\n".
    EXPECT_EQ(box->text(), "Write the parameters?\nAll of them.");
    // Yes is the default while the test clicks No, so mrNo below cannot come from the default
    // button.
    EXPECT_EQ(box->defaultButton()->text(), "&Yes");
    // Every window waits for the answer, so that no command starts another question meanwhile.
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    steps_at_click = steps_;
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() == "&No") QTest::mouseClick(button, Qt::LeftButton);
    }
  };
  counter_->OnExecute = [&](TKxTask&) {
    if (++steps_ == 100) application_.Post(answer);
  };
  EXPECT_EQ(MessageDlg("Write the parameters?\rAll of them.", mtConfirmation, mbYesNo), mrNo);
  EXPECT_EQ(steps_at_click, 100);
}

TEST_F(QtLoopTest, AFileDialogGivesTheChosenName) {
  TSaveDialog save(nullptr);
  save.Filter = "Debug Text (*.txt)|*.txt";
  save.DefaultExt = "txt";
  const std::string folder = testing::TempDir();
  // Posted ahead of Execute, which blocks until the dialog closes; the dialog's own loop runs
  // this.
  application_.Post([&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Only the part of Filter before the "|" becomes the Qt filter, which carries its pattern in
    // the parentheses.
    EXPECT_EQ(dialog->nameFilters(), QStringList{"Debug Text (*.txt)"});
    dialog->setDirectory(QString::fromStdString(folder));
    // The object name of the line edit inside Qt's own dialog; a native dialog would have no such
    // child.
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "log");
    // QFileDialog hides accept as protected; through QDialog it is public, and the virtual call
    // still reaches QFileDialog's override.
    static_cast<QDialog*>(dialog)->accept();  // as the Save button does
  });
  ASSERT_TRUE(save.Execute());
  // Typed as "log"; the ending comes from DefaultExt.
  EXPECT_EQ(std::filesystem::path(save.FileName()).filename(), "log.txt");
}

// The program names its folders with "\"; the dialog opens the file system's folder they map to:
// its own, or without one the per-user data folder, whatever the current folder. What the dialog
// remembers goes to the per-user data folder too.
TEST_F(QtLoopTest, AFileDialogOpensTheFolderTheProgramsPathNames) {
  const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "Configurations";
  const std::filesystem::path data = std::filesystem::path(testing::TempDir()) / "Data";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(data);
  // A file left by an earlier run would let the last check pass without anything being written.
  std::filesystem::remove(data / "QtProject.conf");
  application_.SetFileSystemPath([](std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  });
  // The reverse of the mapping above: "/a/Data" becomes "\a\Data", which the application has to
  // map back.
  const auto program_path = [](const std::filesystem::path& path) {
    std::string text = path.string();
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
  };
  application_.SetDataFolder(program_path(data) + "\\");
  // First a folder of the dialog's own, then an empty InitialDir, which must fall back to the data
  // folder.
  for (const auto& [initial_dir, opened] :
       {std::pair{program_path(folder), folder}, std::pair{std::string(), data}}) {
    TOpenDialog open(nullptr);
    open.InitialDir = initial_dir;
    QString shown;
    application_.Post([&] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      shown = dialog->directory().absolutePath();
      dialog->reject();
    });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(shown.toStdString(), opened.string());
  }
  std::ifstream remembered(data / "QtProject.conf");
  const std::string text{std::istreambuf_iterator<char>(remembered), {}};
  EXPECT_NE(text.find("[FileDialog]"), std::string::npos) << text;
  application_.SetDataFolder("");
  application_.SetFileSystemPath(nullptr);
}

TEST_F(QtLoopTest, TheClipboardCarriesTextAndProgramFormats) {
  TClipboard& clipboard = application_.Clipboard();
  EXPECT_EQ(Clipboard(), &clipboard);
  // The literal is split because "\xB0C" would be read as one hex escape. The single byte B0
  // reaches Qt as U+00B0, in UTF-8 C2 B0, and comes back as the single byte.
  clipboard.SetText(
      "20 \xB0"
      "C");
  EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8("20 \xC2\xB0"
                                                                 "C"));
  EXPECT_EQ(clipboard.Text(),
            "20 \xB0"
            "C");
  clipboard.SetData("RudodidIzu UVH", "[1 2 3]");
  EXPECT_TRUE(clipboard.HasFormat("RudodidIzu UVH"));
  // Data in a program format replaces the text set before instead of joining it.
  EXPECT_FALSE(clipboard.HasText());
  EXPECT_EQ(clipboard.GetData("RudodidIzu UVH"), "[1 2 3]");
}

// A plain TEST, since the environment must be set before the application and back end are built,
// and the fixture brings its own.
TEST(QtLocaleTest, NumberTextsKeepTheDotWhateverLocaleQtTookFromTheEnvironment) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  TApplication application;
  TQtBackEnd back_end(application);
  // A null locale only asks for the name. This check tells "C" from "C.UTF-8"; the Format check
  // alone could not, as both write a dot.
  EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
  EXPECT_EQ(Format("%.2f", 1.5), "1.50");
}

}  // namespace
}  // namespace tav
