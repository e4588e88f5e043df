// A file or address goes to the desktop's launcher, whose failure, told by its exit status once it
// ends, is the program's "no program to show it"; the program goes on meanwhile.
#include "ui/qt/qt_desktop.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/support/temp_folder.h"
#include "tests/ui/qt/qt_fixture.h"

namespace tav {
namespace {

using namespace std::chrono_literals;

// A launcher of its own first on PATH, which writes down what it was given, waits until the test
// lets it go where asked (and then writes "ended"), and ends with the exit status given.
class QtDesktopTest : public test::QtFixture {
 protected:
  QtDesktopTest() : path_(std::getenv("PATH")) {
    std::filesystem::create_directories(folder_.Path("bin"));
    setenv("PATH", (folder_.Path("bin") + ":" + path_).c_str(), 1);
  }
  ~QtDesktopTest() override { setenv("PATH", path_.c_str(), 1); }

  void InstallLauncher(int exit_status, bool waits = false) {
    const std::string wait = "while [ ! -e '" + folder_.Path("go") + "' ]; do sleep 0.02; done\n" +
                             "printf 'ended\\n' >> '" + folder_.Path("given") + "'\n";
    folder_.WriteFile("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" +
                                          folder_.Path("given") + "'\n" + (waits ? wait : "") +
                                          "exit " + std::to_string(exit_status) + "\n");
    chmod(folder_.Path("bin/xdg-open").c_str(), 0755);
  }
  void LetTheLauncherGo() const { folder_.WriteFile("go", ""); }

  // Opens the target, counting the times it was not shown.
  void Open(TQtDesktop& desktop, const std::string& target) {
    desktop.OpenWithShell(target, [this] { ++not_shown_; });
  }
  // Runs the loop until the desktop waits for no launcher, and what that posted has run.
  bool AwaitLaunchers(const TQtDesktop& desktop) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (desktop.Launching() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      application_.HandleMessage();
    }
    Settle();
    return true;
  }
  std::string Given() const { return folder_.ReadFile("given"); }

  test::TTempFolder folder_;
  const std::string path_;
  TQtDesktop& desktop_ = dynamic_cast<TQtDesktop&>(application_.Desktop());
  int not_shown_ = 0;
};

struct TLaunch {
  const char* target;
  const char* given;  // to the launcher
  int exit_status;
  bool shown;
};

class QtDesktopLaunchTest : public QtDesktopTest, public testing::WithParamInterface<TLaunch> {};

TEST_P(QtDesktopLaunchTest, TheLaunchersExitStatusTellsWhetherTheTargetWasShown) {
  InstallLauncher(GetParam().exit_status);
  Open(desktop_, GetParam().target);
  ASSERT_TRUE(AwaitLaunchers(desktop_));
  EXPECT_EQ(Given(), std::string(GetParam().given) + "\n");
  EXPECT_EQ(not_shown_, GetParam().shown ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, QtDesktopLaunchTest,
    testing::Values(TLaunch{"/data/DOC/RefDoc/Param 1:2.htm", "/data/DOC/RefDoc/Param 1:2.htm", 0,
                            true},
                    TLaunch{"/data/DOC/RefDoc/Param.htm", "/data/DOC/RefDoc/Param.htm", 3, false},
                    TLaunch{"MAILTO:service@example.com", "mailto:service@example.com", 4, false},
                    TLaunch{"https://example.com/a b", "https://example.com/a%20b", 0, true}));

TEST_F(QtDesktopTest, WithoutALauncherNothingIsShown) {
  setenv("PATH", folder_.Path("bin").c_str(), 1);
  Open(desktop_, "/data/DOC/RefDoc/Param.htm");
  ASSERT_TRUE(AwaitLaunchers(desktop_));
  EXPECT_EQ(not_shown_, 1);
}

TEST_F(QtDesktopTest, TheProgramGoesOnWhileTheLauncherRunsAndHearsOfItsFailureWhenItEnds) {
  InstallLauncher(3, true);
  Open(desktop_, "/data/DOC/RefDoc/Param.htm");
  EXPECT_EQ(desktop_.Launching(), 1);
  Settle();
  EXPECT_EQ(not_shown_, 0);
  LetTheLauncherGo();
  ASSERT_TRUE(AwaitLaunchers(desktop_));
  EXPECT_EQ(not_shown_, 1);
}

// A launcher still running when the program ends may be the program that shows the target: it
// runs on.
TEST_F(QtDesktopTest, ALauncherStillRunningAfterTheTimeOutStartedAProgramThatShowsTheTarget) {
  InstallLauncher(3, true);  // it would fail, but only once it is let go
  {
    TQtDesktop desktop(application_, 1ms);
    Open(desktop, "/data/DOC/RefDoc/Param.htm");
    ASSERT_TRUE(AwaitLaunchers(desktop));
    EXPECT_EQ(not_shown_, 0);
  }
  LetTheLauncherGo();
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (Given() != "/data/DOC/RefDoc/Param.htm\nended\n" &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(Given(), "/data/DOC/RefDoc/Param.htm\nended\n");
  Settle();
  EXPECT_EQ(not_shown_, 0);
}

}  // namespace
}  // namespace tav
