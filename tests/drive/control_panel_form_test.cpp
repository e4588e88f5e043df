// The control panel window beside the device tree: what it shows of the drive, its clicks and
// the editors of the motion command's list.
#include "drive/forms/control_panel_form.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/forms/info/project_info_form.h"
#include "app/forms/main_form.h"
#include "app/forms/tree_app_form.h"
#include "comm/server/vesk_server.h"
#include "device/views/application_view.h"
#include "tests/drive/control_panel_fixture.h"
#include "device/model/program_images.h"
#include "tests/sim/drive_operation.h"
#include "ui/application.h"
#include "ui/graphics.h"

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

// The project's list shows a drive's positions in its State column as its control panel last
// read them.
TEST_F(ControlPanelFormTest, TheProjectsStateColumnShowsThePositionsTheControlPanelRead) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    RunTicksUntil([&] {
      return form.ActPosValueLbl->Caption() != "xxx" && form.DemPosValueLbl->Caption() != "xxx";
    });
    const std::string state =
        form.ActPosValueLbl->Caption() + ", " + form.DemPosValueLbl->Caption();
    window.SelectPath("Project:\\\\");
    TProjectInfoForm* project = nullptr;
    RunTicksUntil([&] {
      TApplicationView* view = window.CurrentView();
      project = view ? dynamic_cast<TProjectInfoForm*>(view->Panel()->Owner()) : nullptr;
      return project != nullptr;
    });
    ASSERT_EQ(project->ListView->Count(), 1);
    ASSERT_EQ(project->ListView->Item(0)->SubItemCount(), 1);
    EXPECT_EQ(project->ListView->Item(0)->SubItem(0), state);
  });
}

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
    EXPECT_EQ(form.LeftPanelSizeBtn->Hint(), "Hide Control Word Flag Source Info");
    form.LeftPanelSizeBtnClick();
    EXPECT_EQ(form.LeftPanelSizeBtn->Caption(), ">>");
    EXPECT_EQ(form.LeftPanelSizeBtn->Hint(), "Show Control Word Flag Source Info");
    EXPECT_EQ(form.PanelLeft->Width(), (width + 1) / 2);
    form.LeftPanelSizeBtnClick();
    EXPECT_EQ(form.LeftPanelSizeBtn->Caption(), "<<");
    EXPECT_EQ(form.LeftPanelSizeBtn->Hint(), "Hide Control Word Flag Source Info");
    EXPECT_EQ(form.PanelLeft->Width(), ((width + 1) / 2) * 2);
    EXPECT_EQ(form.MiddlePanelSizeBtn->Hint(), "Hide Warn Word and Error Code");
    form.MiddlePanelSizeBtnClick();
    EXPECT_EQ(form.MiddlePanelSizeBtn->Hint(), "Show Warn Word and Error Code");
    // The shipped commands and categories are short enough to show whole: no hints.
    EXPECT_EQ(form.CategoryCombo->Hint(), "");
    EXPECT_EQ(form.CmdCombo->Hint(), "");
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

// Bits named "Reserved" or "Safety Volt. Enable" and bits forced by their parameter offer no
// override; each bit's source label names where the bit comes from.
TEST_F(ControlPanelFormTest, OnlyOverridableBitsOfferAnOverrideAndEachNamesItsSource) {
  drive_.Memory().SetParameter(5104, std::string("\x01\x00", 2));  // bit 4 forced
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    struct TBitCase {
      int bit;
      bool offered;
      const char* source;
    };
    const TBitCase cases[] = {
        {0, true, "......Interface"},                       // "Switch On"
        {1, true, "......No Source Specified"},             // "Voltage Enable"
        {2, false, "......No Source Specified"},            // "Safety Volt. Enable"
        {3, true, "......Digital Input X4.7 (inverted)"},   // "Quick Stop"
        {4, false, "......Forced by Parameter"},            // "Enable Operation"
        {5, false, "......No Source Specified"},            // "Reserved"
    };
    for (const TBitCase& c : cases) {
      EXPECT_EQ(form.CtrlFixCopyMaskUnChecked[c.bit]->Visible(), c.offered) << c.bit;
      EXPECT_FALSE(form.CtrlFixCopyMaskChecked[c.bit]->Visible()) << c.bit;
      EXPECT_EQ(form.CtrlSourceLbl[c.bit]->Caption(), c.source) << c.bit;
    }
    // The first overridable row starts the dotted line down to the column labels.
    EXPECT_TRUE(form.LineLeft[0]->Visible());
    EXPECT_FALSE(form.LineRight[0]->Visible());

    form.CtrlFixCopyMaskUnChecked[1]->OnClick(*form.CtrlFixCopyMaskUnChecked[1]);
    Served();
    RunTicksUntil([&] { return form.CtrlFixCopyMaskChecked[1]->Visible(); });
    EXPECT_EQ(form.CtrlSourceLbl[1]->Caption(), "......Manual Override");
    EXPECT_TRUE(form.CtrlFixUnChecked[1]->Visible());
    EXPECT_FALSE(form.LineRight[0]->Visible());
    EXPECT_TRUE(form.LineRight[1]->Visible());
  });
}

// "Safety Volt. Enable" is drawn red while its bit is 0, black once it is 1; other bits stay black.
TEST_F(ControlPanelFormTest, ASafetyVoltageEnableBitOfZeroIsRed) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    EXPECT_EQ(form.CtrlFlag[2]->Caption(), "0");
    EXPECT_EQ(form.CtrlFlag[2]->Font().Color, clRed);
    EXPECT_EQ(form.CtrlFlagCaption[2]->Font().Color, clRed);
    EXPECT_NE(form.CtrlFlag[1]->Font().Color, clRed);
    operation_.SetControlSource(0x0004);
    RunTicksUntil([&] { return form.CtrlFlag[2]->Caption() == "1"; });
    EXPECT_EQ(form.CtrlFlag[2]->Font().Color, clBlack);
    EXPECT_EQ(form.CtrlFlagCaption[2]->Font().Color, clBlack);
  });
}

// The editors of a row: each entry is taken as the row's type and unit, or refused with its
// message and the row's text put back.
TEST_F(ControlPanelFormTest, TheEditorsTakeEntriesByTheRowsTypeAndUnit) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    ASSERT_EQ(ControlPanel().CurrentCommand()->Name, "Move To Position");
    enum TEditor { edScaled, edDec, edHex };
    struct TEntryCase {
      int row;  // 0 the header; 1 the position (SInt32, µm); 2 the velocity (UInt32, by 10)
      TEditor editor;
      const char* text;
      const char* refusal;  // the message; empty when taken
      int64_t value;        // the row's value afterwards
    };
    const TEntryCase cases[] = {
        {1, edScaled, "0.02 m", "Wrong Unit! Unit 'mm' expected, but 'm' found!", 10000},
        {1, edScaled, "  20", "", 20000},
        {1, edScaled, "0.0016 mm", "", 2},  // rounded to the nearest µm
        {2, edScaled, "2000 mm/s", "", 200000},
        {2, edScaled, "2 m/s", "Wrong Unit! Unit 'mm/s' expected, but 'm/s' found!", 200000},
        {1, edHex, "  ffh", "", 255},
        {2, edHex, " ", "Invalid in Hex Value!", 200000},
        {2, edDec, "-1", "Value out of Range (32 bit unsigned integer range)!", 200000},
        {0, edDec, "100000", "Value out of Range (16 bit unsigned integer range)!", 0x0110},
    };
    for (const TEntryCase& c : cases) {
      form.Refresh();
      form.SelectCmdItem(c.row);
      TEdit* editor = c.editor == edScaled ? form.ScaledValEdt
                      : c.editor == edDec  ? form.IntValDecEdt
                                           : form.IntValHexEdt;
      const int column = TControlPanelForm::ccScaled + static_cast<int>(c.editor);
      const std::string before = form.CmdListView->Item(c.row)->SubItem(column);
      editor->SetText(c.text);
      const bool refused = *c.refusal != '\0';
      if (refused) run_.dialogs.ExpectMessage(c.refusal, mrOk);
      EXPECT_EQ(form.ValEdtExit(*editor), !refused) << c.text;
      const int64_t value = c.row == 0 ? ControlPanel().Header()
                                       : ControlPanel().ParameterValues().at(c.row - 1).Value;
      EXPECT_EQ(value, c.value) << c.text;
      if (refused) {
        EXPECT_EQ(editor->Text(), before) << c.text;
      }
    }
    form.Refresh();
    EXPECT_EQ(form.CmdListView->Item(1)->SubItem(TControlPanelForm::ccHex), "000000FFh");
  });
}

// "+10 mm" moves by 01h/1 with the drive's last count: refused with the count warning while the
// count is not counted on, sent as 0116h once it is.
TEST_F(ControlPanelFormTest, PlusTenMillimetresNeedsTheCountCountedOn) {
  drive_.Memory().SetParameter(6049, std::string("\x15\x02\x00\x00", 4));
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    Operate();
    form.ReadCmdBtn->OnClick(*form.ReadCmdBtn);
    Served();
    ASSERT_EQ(ControlPanel().LastDriveHeader(), 0x0215u);
    RunTicksUntil([&] { return form.IncPosP10Btn->Enabled() && form.AutoIncUnChecked->Visible(); });

    run_.dialogs.ExpectMessage(
        "Count Nibble not changed !\r\rThe actual Count Nibble value is 5h. The Count Nibble "
        "value of the command you want to send must differ from this value (at least one of the "
        "four toggle bits must change).\rYou can either select the Auto Increment Count Nibble "
        "flag (PC Software will toggle for you) or change the Count Nibble value manually. "
        "Please consider when sending motion commands over fieldbus interface the sender (PLC, "
        "IPC) has to change the Count Nibble value for each new command.",
        mrOk);
    form.IncPosP10Btn->OnClick(*form.IncPosP10Btn);
    Served();
    EXPECT_EQ(ControlPanel().Header(), 0x0115u);
    EXPECT_TRUE(Writes(6048).empty());

    form.AutoIncUnChecked->OnClick(*form.AutoIncUnChecked);
    EXPECT_TRUE(ControlPanel().AutoIncrement());
    form.IncPosP10Btn->OnClick(*form.IncPosP10Btn);
    Served();
    EXPECT_EQ(Writes(6048), (std::vector<std::string>{std::string("\x16\x01\x00\x00", 4)}));
    EXPECT_EQ(ControlPanel().ParameterValues().at(0).Value, 100000);
    window_client_.Disconnect();
  });
}

// Of a drive of hardware type 4 the line X4.12 cannot be forced: it shows no force bits and its
// clicks write nothing, while the next line's do.
TEST_F(ControlPanelFormTest, TheLineX412CannotBeForced) {
  drive_.Memory().SetParameter(1377, std::string("\x04\x00", 2));
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    ASSERT_EQ(ControlPanel().GetIOLineCount(), 10);
    TForceLine& x4_12 = form.ForceLine(0);
    TForceLine& x4_11 = form.ForceLine(1);
    EXPECT_EQ(x4_12.LeftLabel->Caption(), "X4.12  - Input");
    EXPECT_EQ(x4_12.ForceMask->ImageIndex(), piNotForceable);
    EXPECT_EQ(x4_12.ForceValue->ImageIndex(), piNotForceable);
    EXPECT_EQ(x4_11.ForceMask->ImageIndex(), piForceBitClear);
    x4_12.ForceMask->OnClick(*x4_12.ForceMask);
    x4_12.ForceValue->OnClick(*x4_12.ForceValue);
    Served();
    EXPECT_TRUE(Writes(6062).empty());
    EXPECT_TRUE(Writes(6063).empty());
    x4_11.ForceMask->OnClick(*x4_11.ForceMask);
    Served();
    EXPECT_EQ(Writes(6062), (std::vector<std::string>{std::string("\x00\x01", 2)}));  // bit 8
  });
}

// A drive that falls silent: the panel says so and clears its displays, and the service reads
// nothing and stands idle; once the drive answers again the reads begin at the list's start.
TEST_F(ControlPanelFormTest, ASilentDriveShowsNoResponseAndIsReadAfreshOnceItAnswers) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    TControlPanelForm& form = Shown(window);
    TControlPanelService& service = ControlPanel();
    drive_.SetSilent(true);
    // No answer comes: the clock runs on regardless, so that the requests time out, for a minute
    // of the drive's time at most.
    int64_t silent_ms = 0;
    const auto run_silent = [&](const std::function<bool()>& done) {
      RunUntil([&] {
        RequireApplication().Post([] {});
        clock_.Advance(20);
        silent_ms += 20;
        return done() || silent_ms >= 60000;
      });
    };
    // Each wait ends with no request left waiting for its answer, so that the drive's next
    // answers are awaited with the clock held.
    const auto idle = [] { return !Busy() && MainForm->System().VeskServer().RepliesAwaited() == 0; };
    run_silent([&] {
      return form.ConnectionStatusInfoLbl->Caption() == "Warning: No Response" && idle();
    });
    ASSERT_EQ(form.ConnectionStatusInfoLbl->Caption(), "Warning: No Response");
    ASSERT_TRUE(idle());
    EXPECT_FALSE(service.DeviceOnline());
    EXPECT_EQ(form.ActCtrlValueLbl->Caption(), "$xxxx");
    EXPECT_EQ(form.ActOpMainStateValueLbl->Caption(), "$xx");
    EXPECT_EQ(form.FirmwareStatusInfoLbl->Caption(), "xxx");
    const size_t reads = CyclicReads().size();
    const int64_t until = silent_ms + 2000;
    run_silent([&] { return silent_ms >= until && idle(); });
    EXPECT_EQ(CyclicReads().size(), reads);
    EXPECT_EQ(service.RequestState(), 0);
    EXPECT_EQ(service.CyclicPosition(), 0);

    drive_.SetSilent(false);
    int passes = 0;  // a generous bound
    RunTicksUntil([&] {
      return (form.ConnectionStatusInfoLbl->Caption() == "Online" &&
              form.ActOpMainStateValueLbl->Caption() == "02h") ||
             ++passes > 100000;
    });
    ASSERT_EQ(form.ConnectionStatusInfoLbl->Caption(), "Online");
    // The reads begin at the list's start (a read the variable service still held may come
    // first), and a whole round follows in order.
    const std::vector<uint16_t> after = CyclicReads();
    const auto restart = after.begin() + static_cast<std::ptrdiff_t>(reads);
    const auto start = std::find(restart, after.end(), uint16_t{6001});
    EXPECT_LE(start - restart, 1);
    std::vector<uint16_t> expected;
    for (int32_t i = 0; i < service.CyclicCount(); ++i) {
      expected.push_back(static_cast<uint16_t>(std::stoi(service.CyclicKey(i))));
    }
    EXPECT_NE(std::search(start, after.end(), expected.begin(), expected.end()), after.end());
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
