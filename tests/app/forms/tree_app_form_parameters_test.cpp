// The parameter list in the device tree window after a login on "COM3", which leads to the drive
// simulator on a pseudo-terminal, at a drive whose parameter tree is the parameter list's test
// module; the timer clock stands still, so that no answer comes too late.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "data/config/parameter_tree_data.h"
#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/views/par_app_view_form.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/program_images.h"
#include "device/views/application_view.h"
#include "runtime/clipboard.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/support/hex_text.h"
#include "ui/application.h"
#include "ui/controls/tool_bar.h"
#include "ui/image_list.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

class TreeAppFormParametersTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  TreeAppFormParametersTest() : TreeAppFormFixture({"View_T1_V1"}) {
    SetViewTreeValues();
  }
  ~TreeAppFormParametersTest() override { DisplayModes.UPIDDispMode = "HEX"; }

  // A login on "COM3" at the level of the id; then the window shows the directory below
  // "Parameters" (none: "Parameters" itself), and check runs with its list once read.
  void LoginThen(const std::string& id, const std::string& password,
                 const std::string& directory,
                 std::function<void(TTreeAppForm&, TParAppViewForm&)> check) {
    TreeAppFormFixture::LoginThen(id, password, [directory, check](TTreeAppForm& window) {
      RunUntil([&window] { return window.CurrentDevice() != nullptr; });
      window.SelectPath(ParametersPath(window) + (directory.empty() ? "" : "\\" + directory));
      TParAppViewForm& list = ShownList(window);
      Settle(list);
      check(window, list);
    });
  }

  static std::string ParametersPath(TTreeAppForm& window) {
    return "Project:\\\\" + window.CurrentDevice()->GetDisplayName() + "\\Parameters";
  }
  static TParAppViewForm& ShownList(TTreeAppForm& window) {
    TApplicationView* view = window.CurrentView();
    EXPECT_NE(view, nullptr);
    return *dynamic_cast<TParAppViewForm*>(view->Panel()->Owner());
  }
  // Runs the loop until the list's client has nothing left to do.
  static void Settle(TParAppViewForm& list) {
    RunUntil([&list] {
      list.ActUpdate->Update();
      return list.ActUpdate->Enabled();
    });
  }
  static TListItem* Item(TParAppViewForm& list, const std::string& caption) {
    for (int i = 0; i < list.ListView->Count(); ++i) {
      if (list.ListView->Item(i)->Caption() == caption) return list.ListView->Item(i);
    }
    ADD_FAILURE() << "no row " << caption;
    return nullptr;
  }
  // The writes the drive received since the last call, in hexadecimal.
  Strings NewWrites() {
    const Strings requests = drive_.Requests();
    Strings writes;
    for (size_t i = requests_seen_; i < requests.size(); ++i) {
      if (requests[i][0] == '\x89') writes.push_back(test::Hex(requests[i]));
    }
    requests_seen_ = requests.size();
    return writes;
  }

  size_t requests_seen_ = 0;
};

TEST_F(TreeAppFormParametersTest, ADirectoryOfTheListOpensInTheTreeWithItsValuesRead) {
  LoginThen("service", "s2", "", [](TTreeAppForm& window, TParAppViewForm& list) {
    ASSERT_EQ(list.ListView->Count(), 3);
    EXPECT_EQ(list.ListView->Item(0)->Caption(), "Values");
    EXPECT_EQ(list.ListView->Item(0)->ImageIndex(), piDirectory);  // its entry's in the tree
    EXPECT_EQ(list.ListView->SmallImages(), MainForm->System().DeviceManager().Model().Images());
    list.ListView->SetSelected(list.ListView->Item(0));
    list.ListView->UserMouseDown(mbLeft, 0, 5, 5);
    EXPECT_FALSE(list.ListView->Dragging());  // the drive knows no directory
    list.ListView->UserDblClick();
    EXPECT_EQ(window.GetSelectedPath(), ParametersPath(window) + "\\Values");
    TParAppViewForm& values = ShownList(window);
    Settle(values);
    EXPECT_EQ(Item(values, "Max speed")->SubItem(0), "12.5 mm");
    EXPECT_EQ(Item(values, "Read only")->SubItem(TParAppViewForm::kAttr - 1), "RW");
  });
}

TEST_F(TreeAppFormParametersTest, ACharacterTypedInTheListStartsTheEntryThatEnterWrites) {
  LoginThen("service", "s2", "Values", [this](TTreeAppForm&, TParAppViewForm& list) {
    NewWrites();
    list.ListView->SetSelected(Item(list, "Max speed"));
    EXPECT_TRUE(list.ListView->UserKeyPress('4'));
    EXPECT_EQ(list.EdValue->Text(), "4");
    EXPECT_TRUE(list.EdValue->Focused());
    list.EdValue->UserEditText("4.66 mm");
    EXPECT_TRUE(list.EdValue->UserKeyDown(VK_RETURN, 0));
    Settle(list);
    EXPECT_EQ(NewWrites(), Strings{"89 02 D2 04 34 12"});
    EXPECT_FALSE(list.ListView->UserKeyPress('\x08'));  // no printable character
  });
}

TEST_F(TreeAppFormParametersTest, ALeftPressOnAParameterDragsItButNotThePressOfADoubleClick) {
  LoginThen("service", "s2", "Values", [](TTreeAppForm& window, TParAppViewForm& list) {
    TListItem* item = Item(list, "Max speed");
    list.ListView->SetSelected(item);
    list.ListView->UserMouseDown(mbRight, 0, 5, 5);
    EXPECT_FALSE(list.ListView->Dragging());
    list.ListView->UserMouseDown(mbLeft, 0, 5, 5);
    ASSERT_TRUE(list.ListView->Dragging());
    EXPECT_FALSE(list.ListView->DragImmediate());
    EXPECT_EQ(std::any_cast<TPropertyObject*>(list.ListView->DragObject()),
              static_cast<TParameter*>(item->Data));
    list.ListView->EndDrag();
    list.ListView->UserDblClick();
    list.ListView->UserMouseDown(mbLeft, 0, 5, 5);
    EXPECT_FALSE(list.ListView->Dragging());
    EXPECT_TRUE(list.EdValue->Focused());
    list.ListView->UserMouseDown(mbLeft, 0, 5, 5);
    window.SelectPath(ParametersPath(window));  // the list goes: so does its drag
    EXPECT_FALSE(list.ListView->Dragging());
  });
}

TEST_F(TreeAppFormParametersTest, TheStatusBarCopiesThePathAndThePopupMenuOffersTheDetails) {
  LoginThen("service", "s2", "Values", [](TTreeAppForm& window, TParAppViewForm& list) {
    list.ListView->SetSelected(Item(list, "Hex word"));
    list.StatusBar->UserDblClick();
    EXPECT_EQ(Clipboard()->Text(), "Path:\\\\Values\\Hex word");
    EXPECT_EQ(list.ListView->PopupMenu(), list.PopupMenu1);
    EXPECT_EQ(list.N1->Action(), window.ObjectInspectorAct);
    EXPECT_FALSE(list.UPIDBrowser1->Visible());
    const bool details = list.Client().ShowDetails;
    list.ShowDetails1->Click();
    EXPECT_EQ(list.Client().ShowDetails, !details);
  });
}

// Each button that the tree window's and the list's tool bars show names its picture in the
// main form's image list, which both bars take their pictures from.
// The list's window stays hidden while its panel shows in the tree window: the tree window's
// pass of the loop updates the list's actions, and stops when another view shows.
TEST_F(TreeAppFormParametersTest, TheLoopUpdatesTheActionsOfTheShownViewOnly) {
  LoginThen("service", "s2", "Values", [](TTreeAppForm& window, TParAppViewForm& list) {
    ASSERT_FALSE(list.Visible());
    int updates = 0;
    const TNotifyEvent own_update = list.ActUpdate->OnUpdate;
    list.ActUpdate->OnUpdate = [&updates](TComponent&) { ++updates; };
    RunUntil([&updates] {
      RequireApplication().Post([] {});  // one more pass of the loop
      return updates >= 2;
    });
    window.SelectPath("Project:\\\\" + window.CurrentDevice()->GetDisplayName());
    const TApplicationView* other = window.CurrentView();
    EXPECT_TRUE(other == nullptr || other->Panel()->Owner() != &list);
    const int shown_updates = updates;
    int passes = 0;
    RunUntil([&passes] {
      RequireApplication().Post([] {});
      return ++passes == 3;
    });
    EXPECT_EQ(updates, shown_updates);
    list.ActUpdate->OnUpdate = own_update;
  });
}

TEST_F(TreeAppFormParametersTest, EveryToolButtonShownHasAPictureOfTheSharedImageList) {
  LoginThen("service", "s2", "Values", [](TTreeAppForm& window, TParAppViewForm& list) {
    for (const TToolBar* bar : {window.ToolBar1, list.ToolBar1}) {
      EXPECT_EQ(bar->Images(), MainForm->ImageList);
      int shown = 0;
      for (int i = 0; i < bar->ControlCount(); ++i) {
        const auto* button = dynamic_cast<const TToolButton*>(bar->Controls(i));
        if (!button || !button->Visible() || button->Style == tbsSeparator) continue;
        ++shown;
        EXPECT_NE(MainForm->ImageList->IconName(button->ImageIndex()), "")
            << button->Caption() << " shows image " << button->ImageIndex();
      }
      EXPECT_GT(shown, 3);
    }
  });
}

TEST_F(TreeAppFormParametersTest, OpenWritesTheRowsOfAFileThatAUserMayWrite) {
  LoginThen("user", "u1", "Values", [this](TTreeAppForm& window, TParAppViewForm& list) {
    NewWrites();
    run_.dialogs.ExpectFileDialog(TestConfigFile("motion.cfg"));
    run_.dialogs.ExpectMessage(
        "These parameters are not writable for the user and were not written:\rValues\\Read only",
        mrOk);
    window.AcOpen2->Update();
    ASSERT_TRUE(window.AcOpen2->Enabled());
    window.AcOpen2->Execute();
    TParameterTreeData& data = SharedParameterTreeData();
    RunUntil([&data] { return !data.InUse; });
    EXPECT_EQ(NewWrites(), (Strings{"89 02 D2 04 34 12", "89 02 89 13 12 00"}));
    Settle(list);
    EXPECT_EQ(Item(list, "Read only")->SubItem(TParAppViewForm::kAttr - 1), "R");
  });
}

TEST_F(TreeAppFormParametersTest, ADeveloperSeesBothUPIDsAndTheModeMenuRebuildsTheList) {
  DisplayModes.UPIDDispMode = "HEX";
  LoginThen("developer", "dev-secret", "Values", [](TTreeAppForm& window, TParAppViewForm& list) {
    EXPECT_EQ(Item(list, "Renamed")->SubItem(TParAppViewForm::kUPID - 1), "0A2Ch (1234h)");
    window.SetUPIDDispModeDecAct->Execute();
    list.ActShowParDet->Update();
    Settle(list);
    EXPECT_EQ(Item(list, "Renamed")->SubItem(TParAppViewForm::kUPID - 1), "2604 (4660)");
  });
}

}  // namespace
}  // namespace tav
