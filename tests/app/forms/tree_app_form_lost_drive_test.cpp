// The device tree window when a drive's line goes away and comes back: the drive back online
// without a new login, a login on its port meanwhile, and its logout; and the logout of one of
// several drives.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/forms/info/project_info_form.h"
#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/views/application_view.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/sim/drives/sample_drive.h"
#include "tests/sim/drives/simulated_drive.h"
#include "tests/support/temp_folder.h"
#include "ui/action_list.h"
#include "ui/lists/list_view.h"
#include "ui/application.h"
#include "ui/lists/tree_view.h"

namespace tav {
namespace {

constexpr int kNoAnswerImage = 88;

// COM3 leads to a path of the test's own, which each line of the drive takes in turn as a USB
// adapter's device path comes back when it is plugged in again.
class TreeAppFormLostDriveTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  TreeAppFormLostDriveTest() { WriteViewConfig("/COM3 '" + path_ + "'"); }

  // The login dialog's answer for a SERVICE login on COM3, without the login window.
  void ExpectLoginDialog() {
    ExpectDialog([](TDeviceLoginDialog& dialog) {
      dialog.RS232Radio->UserClick();
      dialog.CbRSPort->UserSelect(2);
      dialog.UserEdt->UserEditText("service");
      dialog.PasswordEdt->UserEditText("s2");
    });
  }
  // The drive's line ends and its path goes; once the status poll has found no answer, the device
  // counts as lost.
  void PullLine(const TTreeAppForm& window) {
    const TDevice& device = *window.CurrentDevice();
    const TTreeNode& node = *window.MainTreeView->Item(0)->Item(0);
    drive_line_.reset();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] {
      return device.DeviceType() == dtConnectionLost && node.ImageIndex() == kNoAnswerImage;
    }));
  }

  test::TTempFolder folder_;
  const std::string path_ = folder_.Path("ttyCOM3");
  std::unique_ptr<sim::PtyTransport> drive_line_ =
      std::make_unique<sim::PtyTransport>(drive_, path_);
};

TEST_F(TreeAppFormLostDriveTest, ADriveBackOnItsPathIsOnlineAgainWithoutANewLogin) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    const TDevice& device = *window.CurrentDevice();
    const TTreeNode& node = *window.MainTreeView->Item(0)->Item(0);
    PullLine(window);
    const size_t heard = drive_.Requests().size();
    drive_line_ = std::make_unique<sim::PtyTransport>(drive_, path_);
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] {
      return device.DeviceType() == dtOnline && node.ImageIndex() != kNoAnswerImage;
    }));
    // The new line carried status polls (03) and the parameters' values read again (88), as the
    // drive may have restarted: nothing of a login.
    const std::vector<std::string> requests = Requests();
    ASSERT_GT(requests.size(), heard);
    for (size_t i = heard; i < requests.size(); ++i) {
      EXPECT_TRUE(requests[i] == "03 00" || requests[i].starts_with("88 ")) << requests[i];
    }
    EXPECT_EQ(MainForm->System().DeviceManager().GetDeviceCount(), 1);
    KeepClockMoving();
  });
}

// The Project view names the drive while it is lost and shows no state of it as live, and shows
// it again as it is once it is back.
TEST_F(TreeAppFormLostDriveTest, TheProjectViewNamesALostDriveAndShowsItBack) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    window.SelectPath("Project:\\\\");
    const auto shown = [&window] {
      const TApplicationView* view = window.CurrentView();
      return view ? dynamic_cast<TProjectInfoForm*>(view->Panel()->Owner()) : nullptr;
    };
    RunUntil([&] { return shown() != nullptr; });
    TProjectInfoForm& project = *shown();
    const auto row = [&project]() -> std::string {
      const int rows = project.ListView->Count();
      if (rows != 1) return "(rows: " + std::to_string(rows) + ")";
      const TListItem& item = *project.ListView->Item(0);
      return item.Caption() + " | " + (item.SubItemCount() > 0 ? item.SubItem(0) : "");
    };
    EXPECT_EQ(row(), "BOX1 on COM3 (SERVICE) | ");
    drive_line_.reset();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited(
        [&] { return row() == "BOX1 on COM3 (SERVICE) | Connection lost"; }));
    drive_line_ = std::make_unique<sim::PtyTransport>(drive_, path_);
    ASSERT_TRUE(
        RunAdvancingWhileNoneAwaited([&] { return row() == "BOX1 on COM3 (SERVICE) | "; }));
    KeepClockMoving();
  });
}

// Logout logs the lost drive out from a node of no device, after which the port takes the new
// login.
TEST_F(TreeAppFormLostDriveTest, LogoutFreesTheLostDrivesPort) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    PullLine(window);
    window.SelectPath("Project:\\\\");
    RunUntil([&] { return window.CurrentDevice() == nullptr; });
    TDeviceManager& devices = MainForm->System().DeviceManager();

    window.LogoutAct->Update();
    ASSERT_TRUE(window.LogoutAct->Enabled());
    window.LogoutAct->Execute();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] { return devices.GetDeviceCount() == 0; }));
    window.LogoutAct->Update();
    EXPECT_FALSE(window.LogoutAct->Enabled());  // no drive left to log out

    drive_line_ = std::make_unique<sim::PtyTransport>(drive_, path_);
    ExpectLogin("service", "s2");
    MainForm->RequestLogin(&window, "TavrioOnline");
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited(
        [&] { return MainForm->IsReady() && window.CurrentDevice() != nullptr; }));
    EXPECT_EQ(window.CurrentDevice()->DeviceType(), dtOnline);
  });
}

// The login on the lost drive's port asks to log that drive out: Yes logs it out and the login goes
// on, on the drive that is back on the port; No ends the login, the lost drive kept.
TEST_F(TreeAppFormLostDriveTest, ALoginOnTheLostDrivesPortOffersToLogItOutFirst) {
  const std::string question =
      "Port COM3 is held by the drive \"BOX1 on COM3 (SERVICE)\", whose connection is lost.\rLog "
      "out the lost drive \"BOX1 on COM3 (SERVICE)\" now?";
  LoginThen("service", "s2", [&](TTreeAppForm& window) {
    Settle(window);
    PullLine(window);
    TDeviceManager& devices = MainForm->System().DeviceManager();
    const TDevice* lost = &devices.GetDeviceAtIndex(0);

    ExpectLoginDialog();
    run_.dialogs.ExpectMessage(question, mrNo);
    MainForm->RequestLogin(&window, "TavrioOnline");
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] { return MainForm->IsReady(); }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    ASSERT_EQ(devices.GetDeviceCount(), 1);
    EXPECT_EQ(&devices.GetDeviceAtIndex(0), lost);

    ExpectLoginDialog();
    run_.dialogs.ExpectMessage(question, mrYes, [this] {
      drive_line_ = std::make_unique<sim::PtyTransport>(drive_, path_);
    });
    ExpectLoginWindow();
    MainForm->RequestLogin(&window, "TavrioOnline");
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] {
      return MainForm->IsReady() && devices.GetDeviceCount() == 1 &&
             devices.GetDeviceAtIndex(0).DeviceType() == dtOnline &&
             devices.GetDeviceAtIndex(0).State() == dsStarted;
    }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(run_.dialogs.Messages().size(), 2u);  // the two questions, and no refusal
  });
}

// The sample drive on COM3 and another on COM4.
class TreeAppFormTwoDrivesTest : public testing::Test, public test::SampleDriveFixture {
 protected:
  TreeAppFormTwoDrivesTest() {
    WriteViewConfig("/COM3 '" + line_.DevicePath() + "' /COM4 '" + second_line_.DevicePath() +
                    "'");
  }

  sim::DriveModel second_drive_;
  sim::SampleDrive second_{second_drive_, test::TProgramRun::ShippedProgramFolder() + "Firmware",
                           [this] { return clock_.Now(); }};
  sim::PtyTransport second_line_{second_drive_};
};

// With two drives logged in, Logout names the one it would log out, and logs it out only on Yes.
TEST_F(TreeAppFormTwoDrivesTest, LogoutNamesTheDriveItLogsOut) {
  ExpectLogin("SERVICE", sim::SimulatedDrive::kServicePassword);
  ExpectLogin("SERVICE", sim::SimulatedDrive::kServicePassword, 4);
  after_login_ = [this](TTreeAppForm& window) {
    TDeviceManager& devices = MainForm->System().DeviceManager();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] {
      return devices.GetDeviceCount() == 2 && devices.GetDeviceAtIndex(1).State() == dsStarted;
    }));
    // The tree shows the second drive once the model's update has reached it.
    ASSERT_TRUE(RunUntilBounded([&] {
      window.SelectPath("Project:\\\\Simulated drive on COM4 (SERVICE)");
      return window.CurrentDevice() == &devices.GetDeviceAtIndex(1);
    }));
    run_.dialogs.ExpectMessage("Log out the drive \"Simulated drive on COM4 (SERVICE)\"?", mrNo);
    window.LogoutAct->Execute();
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_EQ(devices.GetDeviceCount(), 2);

    run_.dialogs.ExpectMessage("Log out the drive \"Simulated drive on COM4 (SERVICE)\"?", mrYes);
    window.LogoutAct->Execute();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] { return devices.GetDeviceCount() == 1; }));
    EXPECT_EQ(devices.GetDeviceAtIndex(0).Name(), "BOX1");
    // The one drive left goes without a question.
    ASSERT_TRUE(RunUntilBounded([&] {
      window.SelectPath("Project:\\\\Simulated drive on COM3 (SERVICE)");
      return window.CurrentDevice() != nullptr;
    }));
    window.LogoutAct->Execute();
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited([&] { return devices.GetDeviceCount() == 0; }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
  };
  Login(2, parameters_, [] {
    PrepareCOM3();
    PreparePort("COM4");
  });
}

}  // namespace
}  // namespace tav
