// A logout while the device tree window shows a view of the drive: the device's services end
// with the logout, and the window lets go of the view that shows one of them first, so that the
// view's window never touches what has been freed.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "app/forms/tree_app_form.h"
#include "curves/service/curve_service.h"
#include "data/parameters/parameter_service.h"
#include "data/variables/variable_service.h"
#include "device/services/service_client.h"
#include "device/views/application_view.h"
#include "drive/command_table/command_table_service.h"
#include "drive/control_panel/control_panel_service.h"
#include "drive/forms/control_panel_form.h"
#include "drive/ring/ring_service.h"
#include "scope/service/osci_service.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/sim/drives/simulated_drive.h"
#include "ui/action_list.h"
#include "ui/control.h"

namespace tav {
namespace {

template <class TService>
TServiceProvider& ProviderOf(TDeviceService& service) {
  return dynamic_cast<TService&>(service).Provider();
}

struct ShownEntry {
  const char* name;
  const char* path;     // below the device
  const char* service;  // whose objects the entry's view shows
  TServiceProvider& (*provider)(TDeviceService& service);
};

void PrintTo(const ShownEntry& entry, std::ostream* out) { *out << entry.path; }

class SampleDriveLogoutTest : public testing::Test, public test::SampleDriveFixture {
 protected:
  static std::string PathOf(const TDevice& device, const std::string& below) {
    return "Project:\\\\" + device.GetDisplayName() + (below.empty() ? "" : "\\" + below);
  }
  // The window's view once it shows the entry below the device, else nullptr.
  TApplicationView* Show(TTreeAppForm& window, const TDevice& device, const std::string& below) {
    window.SelectPath(PathOf(device, below));
    const bool shown = Await([&] {
      return window.GetSelectedPath() == PathOf(device, below) && window.CurrentView();
    });
    return shown ? window.CurrentView() : nullptr;
  }
};

class SampleDriveLogoutViewTest : public SampleDriveLogoutTest,
                                  public testing::WithParamInterface<ShownEntry> {};

INSTANTIATE_TEST_SUITE_P(
    Views, SampleDriveLogoutViewTest,
    testing::Values(
        ShownEntry{"ControlPanel", "Control Panel", "ControlPanelService",
                   &ProviderOf<TControlPanelService>},
        ShownEntry{"Messages", "Messages", "MessagesService", &ProviderOf<TRingService>},
        ShownEntry{"Errors", "Errors", "ErrorsService", &ProviderOf<TRingService>},
        ShownEntry{"Curves", "Curves", "CurveService", &ProviderOf<TCurveService>},
        ShownEntry{"CommandTable", "Command Table", "CommandTableService",
                   &ProviderOf<TCommandTableService>},
        ShownEntry{"Oscilloscope", "Oscilloscopes\\Default", "OsciService",
                   &ProviderOf<TOsciService>},
        ShownEntry{"Parameters", "Parameters", "ParameterService", &ProviderOf<TParameterService>},
        ShownEntry{"Variables", "Variables", "VariableService", &ProviderOf<TVariableService>}),
    [](const auto& entry) { return std::string(entry.param.name); });

TEST_P(SampleDriveLogoutViewTest, TheViewIsLetGoBeforeItsServiceEnds) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    TApplicationView* view = Show(window, device, GetParam().path);
    ASSERT_NE(view, nullptr);
    // Heard as the service ends, when a view still active would hold what the service frees.
    std::optional<bool> active_at_end;
    TServiceClient watcher;
    watcher.OnProviderGone = [&](TServiceClient&) { active_at_end = view->Active(); };
    watcher.Connect(GetParam().provider(device.GetService(GetParam().service)));
    window.LogoutAct->Execute();
    ASSERT_TRUE(Await([&] { return active_at_end.has_value(); }));
    EXPECT_FALSE(*active_at_end);
    // The tree's refresh then selects what is left: the project.
    EXPECT_TRUE(Await([&] { return window.GetSelectedPath() == "Project:\\\\"; }))
        << window.GetSelectedPath();
  });
}

// The control panel's window, let go at the logout, shows the drive of the next login.
TEST_F(SampleDriveLogoutTest, TheControlPanelShowsTheDriveOfTheNextLogin) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    TApplicationView* view = Show(window, device, "Control Panel");
    ASSERT_NE(view, nullptr);
    auto* form = dynamic_cast<TControlPanelForm*>(view->Panel()->Owner());
    ASSERT_NE(form, nullptr);
    window.LogoutAct->Execute();
    ASSERT_TRUE(Await([&] { return window.CurrentDevice() == nullptr; }));
    EXPECT_EQ(form->Service(), nullptr);
    // The user logs in again once the tree shows the drive gone.
    ASSERT_TRUE(Await([&] { return window.GetSelectedPath() == "Project:\\\\"; }));

    ExpectLogin("SERVICE", sim::SimulatedDrive::kServicePassword);
    window.LoginAct->Execute();
    ASSERT_TRUE(Await([&] {
      return window.CurrentDevice() && AllStarted(*window.CurrentDevice());
    }));
    TDevice& again = *window.CurrentDevice();
    ASSERT_EQ(Show(window, again, "Control Panel"), view);
    auto& panel = Service<TControlPanelService>(again, "ControlPanelService");
    EXPECT_EQ(form->Service(), &panel);
    ASSERT_TRUE(Await([&] { return panel.ValuesValid(); }));
    EXPECT_TRUE(Await([&] { return form->OpStateStringLbl->Caption() == "Operation Enabled"; }))
        << form->OpStateStringLbl->Caption();
  });
}

}  // namespace
}  // namespace tav
