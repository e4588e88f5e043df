// The views of the project and of a device in the device tree window after a SERVICE login to the
// drive simulator, and the property inspector that they and the parameter list drive.
#include "app/forms/info/device_info_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/info/project_info_form.h"
#include "app/forms/login/device_login_dialog.h"
#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/views/par_app_view_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/entry_manager.h"
#include "device/model/model_manager.h"
#include "device/properties/property_window.h"
#include "device/views/application_view.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "ui/application.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Each test passes its steps to LoginThen and writes what the drive holds before that, since the
// steps run once the login has read the drive. The helpers below read the window and the inspector
// as a user sees them.
class DeviceInfoFormTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  DeviceInfoFormTest() {
    // Parameter 1020 feeds the "Type" row and 1060 the "Firmware release" row of the device view.
    drive_.Memory().SetParameter(1020, "LMD-1");
    drive_.Memory().SetParameter(1060, "3.2 b7");
  }

  // The view that the window shows, of that class.
  template <class TView>
  static TView& Shown(TTreeAppForm& window) {
    // A view is known by its panel, and the panel's owner is the form. TView must be the class of
    // that form, so select the matching path before calling.
    TApplicationView* view = window.CurrentView();
    EXPECT_NE(view, nullptr);
    return *dynamic_cast<TView*>(view->Panel()->Owner());
  }
  static Strings Rows(const TListView& list) {
    Strings rows;
    for (int i = 0; i < list.Count(); ++i) {
      const TListItem& item = *list.Item(i);
      // An item without sub-items gives the same text as one whose first sub-item is empty, as in
      // "Feedback | ".
      rows.push_back(item.Caption() + " | " + (item.SubItemCount() > 0 ? item.SubItem(0) : ""));
    }
    return rows;
  }
  // The program has one inspector, shared by every tree window, so a logout in one window can
  // change what another window's user sees.
  static TPropertyInspector& Inspector() { return *ProgramForms.PropertyInspector; }
  static std::string InspectedType() { return Inspector().TypeRow.Edit->Text(); }
};

TEST_F(DeviceInfoFormTest, TheDeviceNodeListsItsIdentificationAndTheInspectorShowsTheDevice) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    window.SelectPath(DevicePath());
    auto& view = Shown<TDeviceInfoForm>(window);
    EXPECT_EQ(Rows(*view.ListView),
              (Strings{"Type | LMD-1", "Name | BOX1", "Motor type | Linear", "Feedback | ",
                       "Firmware release | 3.2 b7"}));
    // A text not read shows empty, and the rest is listed still.
    auto& parameters = dynamic_cast<TParameterService&>(*window.Service("ParameterService"));
    // 1020 is the type text set in the constructor. Without the valid flag its row must stay and
    // lose only its value, so the count below is still 5. FillList is called by hand to rebuild
    // the rows at once.
    parameters.GetParameter(1020)->ClearFlag(pfValid);
    view.FillList();
    EXPECT_EQ(Rows(*view.ListView).front(), "Type | ");
    EXPECT_EQ(view.ListView->Count(), 5);
    EXPECT_TRUE(Inspector().Visible());  // shown after the login
    EXPECT_EQ(InspectedType(), "Controller (Online)");
    // Item 2 is "Motor type". Selecting a row moves the inspector from the device to the parameter
    // behind that row.
    view.ListView->SetSelected(view.ListView->Item(2));
    EXPECT_EQ(InspectedType(), "UInt16 Enumerator Parameter");
    view.ListView->SetSelected(view.ListView->Item(1));
    // A double click on the selected "Name" row leaves the device view and selects the group of
    // the parameter in the tree.
    view.ListView->UserDblClick();
    EXPECT_EQ(window.GetSelectedPath(), DevicePath() + "\\Parameters\\Info");
  });
}

TEST_F(DeviceInfoFormTest, TheParameterListShowsItsSelectionInTheInspectorUntilItLosesTheFocus) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    window.SelectPath(DevicePath() + "\\Parameters\\Info");
    auto& list = Shown<TParAppViewForm>(window);
    RunUntil([&list] {
      // Update runs on every pass so that Enabled tells the present state; the action becoming
      // enabled is the sign that the list is ready.
      list.ActUpdate->Update();
      return list.ActUpdate->Enabled();
    });
    list.ListView->SetSelected(list.ListView->Item(0));
    EXPECT_EQ(InspectedType(), "String Parameter");
    window.MainTreeView->SetFocus();  // the list loses the focus
    EXPECT_EQ(InspectedType(), "String Parameter");
    // From here on the visibility of the edit is checked and not its text: leaving the list hides
    // the type row, and coming back shows it without a new selection.
    list.ListView->SetFocus();
    window.MainTreeView->SetFocus();
    EXPECT_FALSE(Inspector().TypeRow.Edit->Visible());
    list.ListView->SetFocus();  // and gains it again
    EXPECT_TRUE(Inspector().TypeRow.Edit->Visible());
  });
}

TEST_F(DeviceInfoFormTest, F1ShowsTheInspector) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    // The login has already shown the inspector, so it must be hidden first or the last check
    // would pass without the key.
    Inspector().Hide();
    EXPECT_TRUE(window.MainTreeView->UserKeyDown(VK_F1, 0));
    EXPECT_TRUE(Inspector().Visible());
  });
}

TEST_F(DeviceInfoFormTest, ALogoutInASecondWindowEmptiesTheInspectorThatShowsTheDevice) {
  LoginThen("service", "s2", [](TTreeAppForm& window) {
    Settle(window);
    window.SelectPath(DevicePath());
    EXPECT_EQ(InspectedType(), "Controller (Online)");
    // The second window selects the same device. Its logout must also clear the inspector that was
    // filled from the first window.
    TTreeAppForm& second = MainForm->OpenTreeWindow();
    second.SelectPath(DevicePath());
    second.LogoutAct->Execute();
    // Bounded by the test's time-out: the device's end clears what the inspector shows.
    RunUntil([] { return !Inspector().TypeRow.Edit->Visible(); });
    EXPECT_FALSE(Inspector().InfoBox->Visible());
    Inspector().UpdateLanguage();  // reads nothing of the device any more
    second.Close();
  });
}

// Uses the login fixture directly: a test sets request_login_ and after_login_, queues the windows
// it expects, and then calls Login with the number of login requests.
class DeviceWithoutServicesTest : public testing::Test, public test::MainFormLoginFixture {};

TEST_F(DeviceWithoutServicesTest, TheProjectListsTheDevicesAndALogoutDropsOne) {
  const std::string file = ConfigFile("v3.tvk", "/Version 3");
  // One pass for each of the two logins below. The same file is opened twice, and the devices are
  // told apart as BOX1 and BOX2.
  for (int login = 0; login < 2; ++login) {
    ExpectOfflineDialog(file, "GUEST", "");
    ExpectLoginWindow();
    ExpectImport("The configuration was imported");
  }
  after_login_ = [this](TTreeAppForm& window) {
    window.SelectPath("Project:\\\\");
    auto* view = dynamic_cast<TProjectInfoForm*>(window.CurrentView()->Panel()->Owner());
    ASSERT_NE(view, nullptr);
    // Reads the list afresh at each call, so it serves both the comparison and the wait for the
    // row to go.
    const auto rows = [view] {
      Strings listed;
      for (int i = 0; i < view->ListView->Count(); ++i) {
        const TListItem& item = *view->ListView->Item(i);
        listed.push_back(item.Caption() + " " + std::to_string(item.ImageIndex()));
      }
      return listed;
    };
    EXPECT_EQ(rows(), (Strings{"BOX1 offline 121", "BOX2 offline 121"}));
    TTreeAppForm& second = MainForm->OpenTreeWindow();
    second.SelectPath("Project:\\\\BOX1 offline");
    // The answer has to be queued before Execute, which asks the question.
    run_.dialogs.ExpectMessage("Log out the drive \"BOX1 offline\"?", mrYes);
    second.LogoutAct->Execute();
    // The first window still shows the project, and its list must shrink without the test filling
    // it again.
    RequireApplication().RunUntil([&rows] { return rows().size() == 1; });
    EXPECT_EQ(rows(), Strings{"BOX2 offline 121"});
    second.Close();
  };
  EXPECT_EQ(Login(2).devices, Strings{"BOX2 offline"});
}

TEST_F(DeviceWithoutServicesTest, ShowsAnEmptyListAndTheDeviceInTheInspector) {
  request_login_ = [] { MainForm->RequestLoginOnPort(nullptr, "TavrioOnline", "COM3"); };
  after_login_ = [](TTreeAppForm& window) {
    const TModelManager& model = MainForm->System().ModelManager();
    // Both flags must be down before the node is selected, as the model may still be changing
    // after the login.
    RequireApplication().RunUntil([&model] { return !model.Updating() && !model.Refreshing(); });
    window.SelectPath("Project:\\\\BOX1");
    auto* view = dynamic_cast<TDeviceInfoForm*>(window.CurrentView()->Panel()->Owner());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->ListView->Count(), 0);
    EXPECT_EQ(ProgramForms.PropertyInspector->TypeRow.Edit->Text(), "Controller (Online)");
  };
  EXPECT_EQ(Login(1, {"-NoAuto", "-INIFile:NoServices.ini"}).devices, Strings{"BOX1"});
}

TEST_F(DeviceWithoutServicesTest, UntickingTheBoxKeepsTheInspectorHiddenAfterTheNextLogin) {
  int logins = 0;
  bool shown_after_first = false;
  request_login_ = [&] {
    // The counter is 0 at the first request, which only logs in. At the second it is 1: the first
    // login is over, so its effect on the inspector can be read before the box is unticked.
    if (logins++ == 1) {
      TPropertyInspector& inspector = *ProgramForms.PropertyInspector;
      shown_after_first = inspector.Visible();
      inspector.ShowCheckBox->UserClick();
      // Hiding is a separate step. If the inspector stayed open, the check after the second login
      // could not tell whether the box was obeyed.
      inspector.Hide();
    }
    MainForm->RequestLoginOnPort(nullptr, "TavrioOnline", "COM3");
  };
  // Starts as true, the opposite of what is expected, so the test fails if after_login_ is not
  // run.
  bool shown_after_second = true;
  after_login_ = [&](TTreeAppForm&) {
    shown_after_second = ProgramForms.PropertyInspector->Visible();
    EXPECT_FALSE(ProgramForms.DeviceLoginDialog->GetShowObjectInspector());
  };
  Login(2, {"-NoAuto", "-INIFile:NoServices.ini"});
  EXPECT_TRUE(shown_after_first);
  EXPECT_FALSE(shown_after_second);
}

}  // namespace
}  // namespace tav
