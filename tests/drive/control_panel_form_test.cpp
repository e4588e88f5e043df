// The control panel window beside the device tree: what it shows of the drive, its clicks and
// the editors of the motion command's list.
#include "drive/forms/control_panel_form.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "device/views/application_view.h"
#include "tests/drive/control_panel_fixture.h"
#include "device/model/program_images.h"
#include "tests/sim/drive_operation.h"
#include "ui/application.h"

namespace tav {
namespace {

class ControlPanelFormTest : public test::ControlPanelFixture {
 protected:
  // The window of the drive's "Control Panel" entry once it shows valid values.
  TControlPanelForm& Shown(TTreeAppForm& window, const std::string& device = DevicePath()) {
    Started(window);
    window.SelectPath(device + "\\Control Panel");
    TControlPanelForm* form = nullptr;
    RunTicksUntil([&] {
      TApplicationView* view = window.CurrentView();
      form = view ? dynamic_cast<TControlPanelForm*>(view->Panel()->Owner()) : nullptr;
      return form && form->ActOpMainStateValueLbl->Caption() != "$xx";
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

// Two warnings name the lowest and say more wait; a motor not homed has no force factor.
TEST_F(ControlPanelFormTest, WarningsAndAnUnhomedMotorShowTheirTexts) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    EXPECT_FALSE(form.WarnIco->Visible());
    drive_.Memory().SetParameter(6013, std::string("\x05\x00", 2));  // bits 0 and 2
    drive_.Memory().SetParameter(6005, std::string("\x00\x00", 2));  // not homed
    RunTicksUntil([&] {
      return form.WarnIco->Visible() && form.ForceFactorValueLbl->Caption() == "Motor not homed!";
    });
    EXPECT_EQ(form.WarnErrorLbl->Caption(), "Motor hot\n(more warnings pending)");
    EXPECT_TRUE(form.HelpIco->Visible());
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

// A guest watches: the live values show, no force or override image can be clicked, the PC
// interface stays hidden and nothing is sent; clicks on the force images reach no drive.
TEST_F(ControlPanelFormTest, AGuestWatchesButCannotForceOverrideOrSend) {
  LoginThen("guest", "", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window, "Project:\\\\BOX1 on COM3 (GUEST)");
    EXPECT_EQ(form.ActOpMainStateValueLbl->Caption(), "02h");
    for (int bit = 0; bit < TControlPanelForm::kBits; ++bit) {
      for (TImage* image : {form.CtrlFixCopyMaskUnChecked[bit], form.CtrlFixCopyMaskChecked[bit],
                            form.CtrlFixUnChecked[bit], form.CtrlFixChecked[bit]}) {
        EXPECT_FALSE(image->Visible()) << bit;
      }
    }
    EXPECT_FALSE(form.PCCmdIntfUnChecked->Visible());
    EXPECT_FALSE(form.PCCmdIntfLabel->Visible());
    EXPECT_TRUE(form.ReadCmdBtn->Enabled());
    EXPECT_FALSE(form.SendCmdBtn->Enabled());
    EXPECT_FALSE(form.IncPosP10Btn->Enabled());
    ASSERT_GT(ControlPanel().GetIOLineCount(), 0);
    for (int line = 0; line < ControlPanel().GetIOLineCount(); ++line) {
      EXPECT_EQ(form.ForceLine(line).ForceMask->ImageIndex(), piNotForceable) << line;
      EXPECT_EQ(form.ForceLine(line).ForceValue->ImageIndex(), piNotForceable) << line;
      form.ForceLine(line).ForceMask->OnClick(*form.ForceLine(line).ForceMask);
      form.ForceLine(line).ForceValue->OnClick(*form.ForceLine(line).ForceValue);
    }
    Served();
    for (uint16_t upid : {6062, 6063, 6065, 6066}) EXPECT_TRUE(Writes(upid).empty()) << upid;
  });
}

// An edit in a row's editor shows the value as the service took it in all three editors, before
// the list is drawn again; a refused one puts the row's text back.
TEST_F(ControlPanelFormTest, AnEditShowsTheNewValueInTheEditorsAndARefusedOneTheOld) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    form.CmdCombo->SetItemIndex(1);  // 02h/1 "Write Parameter": SInt16 at 2, UInt32 at 4
    form.CmdComboChanged();
    form.Refresh();
    form.SelectCmdItem(1);
    ASSERT_TRUE(form.IntValHexEdt->Visible());
    EXPECT_EQ(form.IntValDecEdt->Text(), "1234");

    form.IntValHexEdt->SetText("  FFFFh");
    ASSERT_TRUE(form.ValEdtExit(*form.IntValHexEdt));
    EXPECT_EQ(ControlPanel().ParameterValues().at(0).Value, -1);
    EXPECT_EQ(form.IntValHexEdt->Text(), "FFFFh");
    EXPECT_EQ(form.IntValDecEdt->Text(), "-1");

    form.Refresh();
    form.SelectCmdItem(2);
    form.IntValDecEdt->SetText("4294967296");
    run_.dialogs.ExpectMessage("Value out of Range (32 bit unsigned integer range)!", mrOk);
    EXPECT_FALSE(form.ValEdtExit(*form.IntValDecEdt));
    EXPECT_EQ(form.IntValDecEdt->Text(), "0");
    EXPECT_EQ(form.CmdListView->Item(1)->SubItem(TControlPanelForm::ccDec), "-1");
  });
}

struct TFirmwarePartCase {
  uint16_t minor;    // of firmware 3.x
  uint16_t status;   // the drive's first status word
  const char* firmware;
  const char* main_state;  // "$xx" while the displays are cleared
};

// A stopped motion part that firmware older than 3.6 does not report keeps the live displays;
// from 3.6 on they need it running.
class ControlPanelFirmwarePartTest : public ControlPanelFormTest,
                                     public testing::WithParamInterface<TFirmwarePartCase> {};

TEST_P(ControlPanelFirmwarePartTest, TheLiveDisplaysFollowTheMotionPart) {
  const TFirmwarePartCase& c = GetParam();
  drive_.Memory().SetParameter(178, std::string{static_cast<char>(c.minor), '\0'});
  drive_.Memory().SetStatusWords({0xC009, 0, 0, 0});  // the motion part installed and running
  LoginThen("service", "s2", [this, &c](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    drive_.Memory().SetStatusWords({c.status, 0, 0, 0});
    RunTicksUntil([&] {
      return form.FirmwareStatusInfoLbl->Caption() == c.firmware &&
             form.ActOpMainStateValueLbl->Caption() == c.main_state;
    });
    EXPECT_EQ(form.ConnectionStatusInfoLbl->Caption(), "Online");
    const bool live = std::string(c.main_state) != "$xx";
    EXPECT_EQ(form.StatFlag[11]->Caption(), live ? "1" : "x");
    EXPECT_EQ(form.ActPosValueLbl->Caption() == "xxx", !live);
  });
}

INSTANTIATE_TEST_SUITE_P(Parts, ControlPanelFirmwarePartTest,
                         testing::Values(TFirmwarePartCase{5, 0xC008, "Running (MC stopped)", "02h"},
                                         TFirmwarePartCase{6, 0xC008, "Running (MC stopped)", "$xx"},
                                         TFirmwarePartCase{6, 0xC009, "Running", "02h"},
                                         TFirmwarePartCase{5, 0xC030, "Running (INTF, APPL stopped)",
                                                           "02h"}));

}  // namespace
}  // namespace tav
