// The control panel window beside the device tree: what it shows of the drive, its clicks and
// the editors of the motion command's list.
#include "drive/forms/control_panel_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "device/views/application_view.h"
#include "tests/drive/control_panel_fixture.h"
#include "tests/sim/drive_operation.h"
#include "ui/application.h"

namespace tav {
namespace {

class ControlPanelFormTest : public test::ControlPanelFixture {
 protected:
  // The window of the drive's "Control Panel" entry once its values are valid.
  TControlPanelForm& Shown(TTreeAppForm& window) {
    Started(window);
    window.SelectPath(DevicePath() + "\\Control Panel");
    TControlPanelForm* form = nullptr;
    RunTicksUntil([&] {
      TApplicationView* view = window.CurrentView();
      form = view ? dynamic_cast<TControlPanelForm*>(view->Panel()->Owner()) : nullptr;
      return form && ControlPanel().ValuesValid();
    });
    return *form;
  }
};

// State 4: the logged error instead of the warnings, until control bit 7 rises.
TEST_F(ControlPanelFormTest, AFaultShowsTheLoggedErrorsCaption) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    operation_.InjectFault(4096, 5);
    RunTicksUntil([&] { return form.ErrorIco->Visible(); });
    EXPECT_EQ(form.ActOpMainStateValueLbl->Caption(), "04h");
    EXPECT_EQ(form.WarnErrorLbl->Caption(), "Following error");
    EXPECT_EQ(form.ErrorCodeValueLbl->Caption(), "0005h");
    EXPECT_FALSE(form.WarnIco->Visible());
    EXPECT_TRUE(form.HelpIco->Visible());

    form.CtrlFixCopyMaskUnChecked[7]->OnClick(*form.CtrlFixCopyMaskUnChecked[7]);
    Served();
    RunTicksUntil([&] { return form.CtrlFixUnChecked[7]->Visible(); });
    form.CtrlFixUnChecked[7]->OnClick(*form.CtrlFixUnChecked[7]);
    Served();
    RunTicksUntil([&] { return !form.ErrorIco->Visible(); });
    EXPECT_EQ(form.ActOpMainStateValueLbl->Caption(), "02h");
  });
}

TEST_F(ControlPanelFormTest, FoldingAColumnHalvesItAndUnfoldingRestoresIt) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    const int width = form.PanelLeft->Width();
    form.LeftPanelSizeBtnClick();
    EXPECT_EQ(form.LeftPanelSizeBtn->Caption(), ">>");
    EXPECT_EQ(form.PanelLeft->Width(), (width + 1) / 2);
    form.LeftPanelSizeBtnClick();
    EXPECT_EQ(form.LeftPanelSizeBtn->Caption(), "<<");
    EXPECT_EQ(form.PanelLeft->Width(), ((width + 1) / 2) * 2);
  });
}

}  // namespace
}  // namespace tav
