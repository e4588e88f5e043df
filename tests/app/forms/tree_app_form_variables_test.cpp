// The variable windows in the device tree window after a login on "COM3", which leads to the drive
// simulator on a pseudo-terminal, at a drive whose variables are the watch window's test module;
// the timer clock stands still, so that no answer comes too late.
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/views/var_app_view_form.h"
#include "data/views/var_dir_view_form.h"
#include "device/devices/device.h"
#include "device/views/application_view.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Logs in at the simulated drive and works in the section list and the watch window as a user
// does: by key, by drag and by double click. LoginThen hands a test the tree window and the
// section form; Shown then finds the form behind whichever view the last selection brought up.
class TreeAppFormVariablesTest : public testing::Test, public test::TreeAppFormFixture {
 protected:
  TreeAppFormVariablesTest() : TreeAppFormFixture({"View_T1_V1", "WatchVars_T1_V1"}) {
    SetViewTreeValues();
    // The length 2 keeps the zero byte, at which a plain C string would end. The low byte comes
    // first: 2A 00 is 0x002A, which is 42.
    drive_.Memory().SetParameter(0x1234, std::string("\x2A\x00", 2));  // Target 42
  }

  // A login on "COM3" at the level of the id; then the window shows the device's variable
  // sections, and check runs with them.
  void LoginThen(const std::string& id, const std::string& password,
                 std::function<void(TTreeAppForm&, TVarDirViewForm&)> check) {
    // The qualified name is needed because this method hides the fixture's own LoginThen.
    TreeAppFormFixture::LoginThen(id, password, [check](TTreeAppForm& window) {
      // The tree path contains the device's display name, so the device must be there before
      // VariablesPath can ask for it.
      RunUntil([&window] { return window.CurrentDevice() != nullptr; });
      window.SelectPath(VariablesPath(window));
      check(window, Shown<TVarDirViewForm>(window));
    });
  }

  // The literal holds two backslashes after the colon and one before the last part:
  // Project:\\<device>\Variables.
  static std::string VariablesPath(TTreeAppForm& window) {
    return "Project:\\\\" + window.CurrentDevice()->GetDisplayName() + "\\Variables";
  }
  template <class TViewForm>
  static TViewForm& Shown(TTreeAppForm& window) {
    // The view knows its panel, and the panel's owner is the form. The cast fails when the
    // selected node shows another kind of form.
    TApplicationView* view = window.CurrentView();
    EXPECT_NE(view, nullptr);
    auto* form = dynamic_cast<TViewForm*>(view->Panel()->Owner());
    EXPECT_NE(form, nullptr);
    return *form;
  }
  static Strings Captions(const TListView& list) {
    Strings captions;
    for (int i = 0; i < list.Count(); ++i) captions.push_back(list.Item(i)->Caption());
    return captions;
  }
  static int IndexOf(const TListView& list, const std::string& caption) {
    for (int i = 0; i < list.Count(); ++i) {
      if (list.Item(i)->Caption() == caption) return i;
    }
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // -1 returned.
    ADD_FAILURE() << "no row " << caption;
    return -1;
  }
};

TEST_F(TreeAppFormVariablesTest, EnterOnASectionShowsItsWatchWindowWhichReadsTheDrive) {
  LoginThen("service", "s2", [this](TTreeAppForm& window, TVarDirViewForm& sections) {
    EXPECT_EQ(Captions(*sections.ListView), (Strings{"User Defined", "Motion"}));
    const int motion = IndexOf(*sections.ListView, "Motion");
    sections.ListView->UserSelect({motion}, motion);
    EXPECT_TRUE(sections.ListView->UserKeyDown(VK_RETURN, 0));
    EXPECT_EQ(window.GetSelectedPath(), VariablesPath(window) + "\\Motion");

    TVarAppViewForm& watch = Shown<TVarAppViewForm>(window);
    EXPECT_EQ(Captions(*watch.ListView),
              (Strings{"Target", "Enable", "Label", "Position", "Service limit"}));
    const int target = IndexOf(*watch.ListView, "Target");
    watch.ListView->UserSelect({target}, target);
    // The count taken before the read lets the last check tell new requests to the drive from
    // those of the login.
    const size_t seen = drive_.Requests().size();
    EXPECT_TRUE(watch.ListView->UserKeyDown('R', ssCtrl));
    // The cell shows "---" until a value has been read, and the answer comes only while the loop
    // runs.
    RunUntil([&watch, target] { return watch.ListView->Item(target)->SubItem(0) != "---"; });
    EXPECT_EQ(watch.ListView->Item(target)->SubItem(0), "42");
    EXPECT_GT(drive_.Requests().size(), seen);
  });
}

TEST_F(TreeAppFormVariablesTest, AVariableDraggedFromTheWatchWindowDropsOnAUserSection) {
  LoginThen("service", "s2", [](TTreeAppForm& window, TVarDirViewForm&) {
    window.SelectPath(VariablesPath(window) + "\\Motion");
    TVarAppViewForm& watch = Shown<TVarAppViewForm>(window);
    const int label = IndexOf(*watch.ListView, "Label");
    watch.ListView->UserSelect({label}, label);
    watch.ListView->UserMouseDown(mbLeft, 0, 5, 5);
    ASSERT_TRUE(watch.ListView->Dragging());
    // The drag object is copied out now, because the drag ends when the next selection takes the
    // list away.
    const std::any dragged = watch.ListView->DragObject();
    // any_cast needs the exact type that was stored, so the variable is converted to the same base
    // pointer for the comparison.
    EXPECT_EQ(std::any_cast<TPropertyObject*>(dragged),
              static_cast<TPropertyObject*>(watch.SelectedVariable()));

    window.SelectPath(VariablesPath(window) + "\\User Defined");
    EXPECT_FALSE(watch.ListView->Dragging());  // the list went with its section
    // SelectPath has just made "User Defined" the selected node, so it is the target of the drop.
    ASSERT_TRUE(window.MainTreeView->UserDragDrop(dragged, window.MainTreeView->Selected()));
    TVarAppViewForm& mine = Shown<TVarAppViewForm>(window);
    RunUntil([&mine] { return mine.ListView->Count() == 1; });
    EXPECT_EQ(mine.ListView->Item(0)->Caption(), "Label");
  });
}

TEST_F(TreeAppFormVariablesTest, ADoubleClickOnASectionSelectsItInTheTree) {
  LoginThen("developer", "dev-secret", [](TTreeAppForm& window, TVarDirViewForm& sections) {
    // The developer login sees a third section, which the service login in the first test does
    // not.
    EXPECT_EQ(Captions(*sections.ListView), (Strings{"User Defined", "Motion", "Hidden"}));
    const int hidden = IndexOf(*sections.ListView, "Hidden");
    sections.ListView->UserSelect({hidden}, hidden);
    sections.ListView->UserDblClick();
    EXPECT_EQ(window.GetSelectedPath(), VariablesPath(window) + "\\Hidden");
    EXPECT_EQ(Captions(*Shown<TVarAppViewForm>(window).ListView), Strings{"Secret"});
  });
}

}  // namespace
}  // namespace tav
