// The device tree window when a drive's line goes away and comes back: the drive back online
// without a new login, a login on its port meanwhile, and its logout.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/forms/info/project_info_form.h"
#include "app/forms/login/login_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/views/application_view.h"
#include "tests/app/forms/tree_app_form_fixture.h"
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

// A login on the port of the lost drive names the drive and what to do; Logout then logs that
// drive out from a node of no device, after which the port takes the new login.
TEST_F(TreeAppFormLostDriveTest, ALoginOnTheLostDrivesPortNamesItAndLogoutFreesThePort) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    PullLine(window);
    window.SelectPath("Project:\\\\");
    RunUntil([&] { return window.CurrentDevice() == nullptr; });
    TDeviceManager& devices = MainForm->System().DeviceManager();

    ExpectLogin("service", "s2");
    run_.dialogs.ExpectMessage(
        "Port COM3 is held by the drive \"BOX1 on COM3 (SERVICE)\", whose connection is lost. "
        "Log it out first.",
        mrOk);
    MainForm->RequestLogin(&window, "TavrioOnline");
    ASSERT_TRUE(RunAdvancingWhileNoneAwaited(
        [&] { return MainForm->IsReady() && devices.GetDeviceCount() == 1; }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    // The login's progress says why too, above its verdict.
    const auto& lines = ProgramForms.LoginInfoForm->Memo1->Lines();
    std::vector<std::string> info;
    for (int i = 0; i < lines.Count(); ++i) info.push_back(lines[i]);
    EXPECT_NE(std::find(info.begin(), info.end(),
                        "Port COM3 is held by the drive \"BOX1 on COM3 (SERVICE)\", whose "
                        "connection is lost. Log it out first."),
              info.end());
    EXPECT_EQ(info.back(), "An error has occurred during the login process!");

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

}  // namespace
}  // namespace tav
