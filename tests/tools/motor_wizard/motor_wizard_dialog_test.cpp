// The motor wizard's dialog at the simulated drive, opened by the device tree window's command on
// the definition "LinFull" (the nine pages of a linear motor), in the unit system "Metric".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "app/forms/main_form.h"
#include "app/forms/program_forms.h"
#include "app/forms/tree_app_form.h"
#include "data/units/unit_manager.h"
#include "device/devices/device.h"
#include "script/paths/program_path.h"
#include "tests/app/program_run.h"
#include "tests/support/temp_folder.h"
#include "tests/tools/motor_wizard/mot_wiz_drive_fixture.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "tools/motor_wizard/finish_chk_form.h"
#include "tools/motor_wizard/wiz_par_enum.h"
#include "ui/application.h"
#include "ui/code_page.h"
#include "ui/dialogs/message_dlg.h"
#include "ui/recording_canvas.h"

namespace tav {
namespace {

using test::Long;
using test::Word;

// Combines the test framework's fixture with the simulated drive. A test first puts parameters and
// status words into the drive's memory, then calls InDialog, which logs in, opens the dialog and
// returns after it has closed. What the wizard wrote can therefore be read from the drive's memory
// after that call.
class MotorWizardDialogTest : public testing::Test, public test::MotWizDriveFixture {
 protected:
  MotorWizardDialogTest() {
    // Names the actuator definition that the wizard loads when it opens. A test for another one
    // overwrites this parameter before it calls InDialog; "Missing", for example, leads to
    // Missing.adf.
    drive_.Memory().SetParameter(6220, "LinFull");
    drive_.Memory().SetParameter(3513, Long(10));  // a dead band of 10 micrometres
  }

  // The tree window's command opens the dialog; act works on it as the user would and leaves it
  // with a modal result; then closed runs.
  void InDialog(const std::function<void(TMotorWizardDialog&, TMotWizManager&)>& act,
                const std::function<void(TMotorWizardDialog&, TMotWizManager&)>& closed = {}) {
    LoginThen("service", "s2", [this, act, closed](TTreeAppForm& window) {
      Settle(window);
      // Update works out the command's state anew after the login has settled, so the check below
      // doesn't read an earlier one.
      window.MotorWizardAct->Update();
      ASSERT_TRUE(window.MotorWizardAct->Enabled());
      // The motor's calculations need items the definition leaves out.
      MotWizManager->Procedures.Find("CalculateMotorProperty")->Procedure = [](TMotWizManager&) {};
      // Has to be registered before Execute, because the dialog is shown and worked on during that
      // call.
      run_.dialogs.ExpectModal("MotorWizardDialog", [act](TForm& form) {
        auto& dialog = dynamic_cast<TMotorWizardDialog&>(form);
        act(dialog, *MotWizManager);
        // Ends the modal state for tests that only look at the dialog. A result that act brought
        // about itself, such as the one after a finished write, is kept.
        if (dialog.ModalResult() == mrNone) dialog.SetModalResult(mrCancel);
      });
      // Comes back once the dialog has been closed, which is why closed sees the state after the
      // modal loop and not during it.
      window.MotorWizardAct->Execute();
      if (closed) closed(*ProgramForms.MotorWizardDialog, *MotWizManager);
    });
  }
  // Stator, slider and direction chosen; then Next until the page of the PageID is current.
  static void ChooseMotorAndGoTo(TMotorWizardDialog& dialog, int page) {
    // The order matters: the slider's box appears after a stator is chosen, the direction's after
    // a slider, and Next is enabled once all three are set. The first entries give the motor
    // TAVST-1/SL-1 with the direction "Regular".
    dialog.StatorCbo->UserSelect(0);
    dialog.SliderCbo->UserSelect(0);
    dialog.SliderDirCbo->UserSelect(0);
    // Pages count from 0, so the number of clicks equals the page: 0 stays on the actuator page, 2
    // reaches "Step 3/9" and 8 the last of nine.
    for (int i = 0; i < page; ++i) dialog.BtNext->Click();
  }
  // On the last page of a running drive: Finish will show the list of differences, confirmed
  // with "Ok", then ask to stop the drive, answered Yes.
  void GoToFinishExpectingTheStopQuestion(TMotorWizardDialog& dialog) {
    // Both expectations are set up here, ahead of the caller's click on Finish, since the two
    // windows appear during that click. The status words must say "running" for the question to
    // come.
    ChooseMotorAndGoTo(dialog, 8);
    run_.dialogs.ExpectModal("FinishChkForm", [](TForm& form) {
      dynamic_cast<TFinishChkForm&>(form).Button3->Click();
    });
    run_.dialogs.ExpectMessage("Stop it and write the parameters?", mrYes);
  }
  static std::vector<std::string> Row(const TListView& list, int index) {
    const TListItem& row = *list.Item(index);
    // Caption, value, message and image index as text, so that a whole line compares with a list
    // of strings; "-1" stands for a line without an image.
    return {row.Caption(), row.SubItem(0), row.SubItem(1), std::to_string(row.ImageIndex())};
  }
  template <class T>
  static T& Item(TMotWizManager& manager, const std::string& name) {
    // The cast to a reference throws if the item has another type, so a wrong T ends the test
    // instead of reading a wrong field.
    return dynamic_cast<T&>(*manager.GetParameter(name));
  }
};

// Follows the conditions for Next one choice at a time, then walks to the last page, where Next is
// disabled and Finish enabled.
TEST_F(MotorWizardDialogTest, TheStepsGoOnOnceTheMotorIsChosen) {
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    EXPECT_EQ(dialog.MinWidth(), 680);
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 1/9: Actuator Selection");
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.ActuatorSettings);
    EXPECT_EQ(dialog.ADFFileLabel->Caption(), "LinFull.adf");
    EXPECT_FALSE(dialog.BtBack->Enabled());
    EXPECT_FALSE(dialog.BtNext->Enabled());
    EXPECT_FALSE(dialog.BtFinish->Enabled());
    EXPECT_FALSE(dialog.SliderCbo->Visible());
    EXPECT_FALSE(manager.KeepActualValues);  // the first refresh is over
    // A stator but no slider: the slider asks to be chosen, and neither Next nor Finish.
    dialog.StatorCbo->UserSelect(1);
    EXPECT_EQ(dialog.StatorCbo->Text(), "TAVST-2");
    EXPECT_TRUE(dialog.SliderCbo->Visible());
    EXPECT_EQ(manager.GetValue("Slider_Name")->Message, "Please select");
    EXPECT_FALSE(dialog.BtNext->Enabled());
    EXPECT_FALSE(dialog.SliderDirCbo->Visible());
    dialog.SliderCbo->UserSelect(0);
    EXPECT_TRUE(dialog.SliderDirCbo->Visible());
    EXPECT_EQ(dialog.SliderDirCbo->ItemIndex(), -1);  // 5 is no entry's value
    EXPECT_FALSE(dialog.BtNext->Enabled());
    // The second entry is the reversed direction; it swaps the two pictures and is the last choice
    // that Next was waiting for.
    dialog.SliderDirCbo->UserSelect(1);
    EXPECT_TRUE(dialog.ImageReversed->Visible());
    EXPECT_FALSE(dialog.ImageRegular->Visible());
    EXPECT_TRUE(dialog.BtNext->Enabled());
    dialog.BtNext->Click();
    dialog.BtNext->Click();
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 3/9: Extension Cables");
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.CableParameter);
    EXPECT_TRUE(dialog.BtBack->Enabled());
    // Two clicks led to step 3, six more lead to step 9, the last.
    for (int i = 0; i < 6; ++i) dialog.BtNext->Click();
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.HomingSettings3);
    EXPECT_FALSE(dialog.BtNext->Enabled());
    EXPECT_TRUE(dialog.BtFinish->Enabled());
    dialog.BtBack->Click();
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 8/9: Homing Settings (Part 2)");
  });
}

// Separates a choice by the user from the dialog's own filling of its boxes: both change what a
// box shows, but only the first may start calculations.
TEST_F(MotorWizardDialogTest, AChoiceRunsItsProceduresOnceAndAFillRunsNone) {
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    int runs = 0;
    // Takes the place of the empty procedure that InDialog installed and counts its calls.
    manager.Procedures.Find("CalculateMotorProperty")->Procedure = [&runs](TMotWizManager&) {
      ++runs;
    };
    dialog.StatorCbo->UserSelect(0);
    // Refills the controls from the items. If that passed for a user's choice, the count below
    // would no longer be 0.
    dialog.UpdateAll();
    EXPECT_EQ(runs, 0);
    dialog.SliderCbo->UserSelect(1);
    EXPECT_EQ(runs, 1);
    // The item stores the value of the entry, not its position: the entry at index 1 has the value
    // 2.
    EXPECT_EQ(Item<TWizParEnum>(manager, "Slider").Value, 2);
    // A choice by the user also sets the actual value, the one the wizard goes on to write.
    EXPECT_EQ(Item<TWizParEnum>(manager, "Slider").ActualValue, 2);
    // The length follows from the chosen slider and is held in metres, whatever unit the page
    // shows.
    EXPECT_DOUBLE_EQ(dynamic_cast<TWizValDouble&>(*manager.GetValue("Slider_Length")).Value, 0.8);
  });
}

// Compares the whole list before and after the choices. Both states have six lines, but not the
// same ones: the slider's name gives way to the motor's combined name, and the error image 107 to
// none.
TEST_F(MotorWizardDialogTest, TheListShowsTheLinesOfThePageByTheirRules) {
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager&) {
    // No stator: the stator's and slider's items are in error.
    const std::vector<std::vector<std::string>> no_stator = {
        {"STATOR NAME", "ST-1", "Please select", "107"},
        {"      Stator length", "310 mm", "", "107"},
        {"Slider name", "SL-1", "", "107"},
        {"Slider length", "500 mm", "", "107"},
        {"Slider direction", "", "", "107"},
        {"Force constant", "20 N/A", "", "107"}};
    // Stops here on a wrong count, because the loop asks the list for each expected index.
    ASSERT_EQ(dialog.ListView1->Count(), static_cast<int>(no_stator.size()));
    for (size_t i = 0; i < no_stator.size(); ++i) {
      EXPECT_EQ(Row(*dialog.ListView1, static_cast<int>(i)), no_stator[i]) << i;
    }
    // Page 0 means the three choices without a click on Next, so the list still belongs to the
    // actuator page.
    ChooseMotorAndGoTo(dialog, 0);
    const std::vector<std::vector<std::string>> chosen = {
        {"STATOR NAME", "ST-1", "", "-1"},
        {"      Stator length", "310 mm", "", "-1"},
        {"Slider length", "500 mm", "", "-1"},
        {"Motor", "TAVST-1/SL-1", "", "-1"},
        {"Slider direction", "Regular", "", "-1"},
        {"Force constant", "20 N/A", "", "-1"}};
    ASSERT_EQ(dialog.ListView1->Count(), static_cast<int>(chosen.size()));
    for (size_t i = 0; i < chosen.size(); ++i) {
      EXPECT_EQ(Row(*dialog.ListView1, static_cast<int>(i)), chosen[i]) << i;
    }
  });
}

// Typed text takes effect when the edit box is left. The item keeps metres throughout, while text,
// unit label and messages follow the unit system.
TEST_F(MotorWizardDialogTest, ANumberIsReadInTheUnitSystemShownAndCheckedAgainstItsLimits) {
  InDialog([this](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    ChooseMotorAndGoTo(dialog, 2);
    auto& length = Item<TWizParDouble>(manager, "Cable1_Length");
    TEdit& edit = *dialog.Cable1Length;
    // Changing the unit system doesn't redraw the page by itself here; UpdateAll follows so that
    // label and text are in the new unit before anything is typed.
    UnitManager->SetUnitSystem(usSI);
    dialog.UpdateAll();
    EXPECT_EQ(dialog.Cable1LengthUnit->Caption(), "m");
    // The surplus of 0.4 micrometres is dropped, and the box then shows the value that was kept,
    // not the text that was typed.
    edit.SetText("0.0200004");
    dialog.EditBoxExit(edit);
    EXPECT_DOUBLE_EQ(length.Value, 0.02);
    EXPECT_DOUBLE_EQ(length.ActualValue, 0.02);
    EXPECT_EQ(edit.Text(), "0.02");
    UnitManager->SetUnitSystem(usMetric);
    dialog.UpdateAll();
    EXPECT_EQ(dialog.Cable1LengthUnit->Caption(), "mm");
    // Typed as millimetres now: 25 mm becomes 0.025 m.
    edit.SetText("25");
    dialog.EditBoxExit(edit);
    EXPECT_DOUBLE_EQ(length.Value, 0.025);
    run_.dialogs.ExpectMessage("Value out of range! Value must be between 10 mm and 60 mm", mrOk);
    // 70 mm lies above the limit of 60 mm, so the item stays at 0.025 m and the box returns to 25.
    edit.SetText("70");
    dialog.EditBoxExit(edit);
    EXPECT_DOUBLE_EQ(length.Value, 0.025);
    EXPECT_EQ(edit.Text(), "25");
    run_.dialogs.ExpectMessage("'abc' is not a valid floating point value", mrOk);
    // Text that is no number is handled like one out of range: a message, then the last good value
    // again.
    edit.SetText("abc");
    dialog.EditBoxExit(edit);
    EXPECT_EQ(edit.Text(), "25");
  });
}

// There are two rows of nine pictures, one row for each moving part. At most one picture of all
// eighteen may be visible, and none when the angle is out of range.
TEST_F(MotorWizardDialogTest, TheOrientationShowsThePictureOfItsBin) {
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    ChooseMotorAndGoTo(dialog, 4);
    ASSERT_EQ(dialog.PageControl->ActivePage(), dialog.FFSetup);
    // As the window shows it.
    EXPECT_EQ(Cp1252ToUtf8(dialog.OrientationLabel->Caption()), "Orientation (-90°..+90°):");
    struct Case {
      double degrees;
      int bin;  // -1: no picture
    };
    // The cases agree with nine steps of 20 degrees counted from -90: (44.9 + 90) / 20 is 6.7, bin
    // 6, and (55.1 + 90) / 20 is 7.3, bin 7. The angle 100.5 lies beyond the last step.
    for (const Case& c : {Case{44.9, 6}, Case{55.1, 7}, Case{100.5, -1}, Case{-90, 0}}) {
      // The item holds radians. Setting it directly bypasses the controls, so the page has to be
      // shown again for its picture to change.
      Item<TWizParDouble>(manager, "Orientation").Value = c.degrees * std::numbers::pi / 180;
      dialog.ShowCurrentPage();
      int shown = -1;
      int count = 0;
      for (int bin = 0; bin < 9; ++bin) {
        for (int part = 0; part < 2; ++part) {
          if (!dialog.OrientationImages[part][bin]->Visible()) continue;
          ++count;
          // A picture from the second row gives -2, which matches no expected bin, so the right
          // bin for the wrong moving part still fails.
          shown = part == 0 ? bin : -2;  // the slider moves
        }
      }
      EXPECT_EQ(shown, c.bin) << c.degrees;
      // Needed beside the check of the bin, because shown remembers just the last visible picture
      // and would hide a second one.
      EXPECT_LE(count, 1) << c.degrees;
    }
    // The buttons set the angle, which the wizard keeps, and show its picture.
    for (const auto& [button, degrees, bin] : std::vector<std::tuple<TButton*, double, int>>{
             {dialog.DownBtn, -90, 0}, {dialog.UpBtn, 90, 8}, {dialog.HorzBtn, 0, 4}}) {
      button->Click();
      // Compares the actual value, not the recommendation that the loop above changed.
      EXPECT_DOUBLE_EQ(Item<TWizParDouble>(manager, "Orientation").ActualValue,
                       degrees * std::numbers::pi / 180)
          << button->Caption();
      // No ShowCurrentPage in between: the click itself has to bring up the picture.
      EXPECT_TRUE(dialog.OrientationImages[0][bin]->Visible()) << button->Caption();
    }
    // The linear motor's caption; the module's test expects a different one on this same page.
    EXPECT_EQ(dialog.MotorMassLabel->Caption(), "Slider:");
  });
}

// Goes through the cable, sensor and homing pages in one dialog. Item values are set directly and
// the page is shown again, so each case tests the display rules and not the combo boxes.
TEST_F(MotorWizardDialogTest, TheChoicesShowTheControlsTheyNeed) {
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    ChooseMotorAndGoTo(dialog, 2);
    auto& cable = Item<TWizParEnum>(manager, "Cable1_Type");
    for (const auto& [type, section, length] :
         std::vector<std::tuple<int, bool, bool>>{{1, true, true}, {2, false, true},
                                                  {0, false, false}}) {
      // Type 1 needs cross-section and length, type 2 the length alone, type 0 neither.
      cable.Value = type;
      dialog.ShowCurrentPage();
      EXPECT_EQ(dialog.Cable1Section->Visible(), section) << type;
      EXPECT_EQ(dialog.Cable1Length->Visible(), length) << type;
    }
    dialog.BtNext->Click();
    auto& sensor = Item<TWizParEnum>(manager, "ExtSensor_Type");
    for (const auto& [type, direction, resolution] :
         std::vector<std::tuple<int, bool, bool>>{{7, false, true}, {0, false, false},
                                                  {2, true, true}}) {
      // Type 2 comes last on purpose: the sine/cosine picture checked after the loop belongs to
      // it.
      sensor.Value = type;
      dialog.ShowCurrentPage();
      EXPECT_EQ(dialog.ExtSensorDirCbo->Visible(), direction) << type;
      EXPECT_EQ(dialog.ExtSensorResEdit->Visible(), resolution) << type;
    }
    EXPECT_TRUE(dialog.SineCosineImg->Visible());
    sensor.Value = 0;
    // From the sensor page, number 3, three clicks lead to number 6, the first homing page.
    for (int i = 0; i < 3; ++i) dialog.BtNext->Click();
    ASSERT_EQ(dialog.PageControl->ActivePage(), dialog.HomingSettings1);
    dialog.HomeModeCbo->UserSelect(2);  // 16: no picture
    // A mode without a picture hides the whole page control, yet its description is still shown.
    EXPECT_FALSE(dialog.HomeModePageControl->Visible());
    EXPECT_EQ(dialog.HomingModeInfoTextLabel->Caption(), "Searches the sensor");
    dialog.HomeModeCbo->UserSelect(1);
    EXPECT_TRUE(dialog.HomeModePageControl->Visible());
    EXPECT_EQ(dialog.HomeModePageControl->ActivePage(), dialog.HomeModeSheets[1]);
    // Two more clicks, from page 6 to page 8.
    dialog.BtNext->Click();
    dialog.BtNext->Click();
    ASSERT_EQ(dialog.PageControl->ActivePage(), dialog.HomingSettings3);
    // A moving slider: B on the left, A on the right.
    EXPECT_EQ(dialog.Label3->Caption(), "20 mm");
    EXPECT_EQ(dialog.Label1->Caption(), "30 mm");
    EXPECT_EQ(dialog.Label6->Caption(), "C");
    EXPECT_EQ(dialog.Label4->Caption(), "D");
    // The other moving part mirrors the drawing: the 20 mm of A go from Label3 to Label1, and C
    // and D change places. B is now on Label3 and, being in error, shows its letter instead of its
    // 30 mm.
    Item<TWizParEnum>(manager, "Move_Part").Value = 1;
    manager.GetValue("DistanceB")->Error = true;
    dialog.ShowCurrentPage();
    EXPECT_EQ(dialog.Label1->Caption(), "20 mm");
    EXPECT_EQ(dialog.Label3->Caption(), "B");
    EXPECT_EQ(dialog.Label4->Caption(), "C");
    EXPECT_EQ(dialog.Label6->Caption(), "D");
  });
}

// The check box has no value of its own: it is on while the dead band isn't zero, and clicking it
// changes the band.
TEST_F(MotorWizardDialogTest, TheNoiseFilterMirrorsTheDeadBandAndTheGainButtonsSetTheGains) {
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    ChooseMotorAndGoTo(dialog, 5);
    ASSERT_EQ(dialog.PageControl->ActivePage(), dialog.ControlParameter);
    auto& band = Item<TWizParDouble>(manager, "NoiseDeadBandSetA");
    // Showing the page leaves the drive's dead band alone.
    EXPECT_TRUE(dialog.NoiseFilterChkBox->Checked());
    // The 10 micrometres that the fixture's constructor put into the drive, in metres.
    EXPECT_DOUBLE_EQ(band.Value, 0.00001);
    EXPECT_TRUE(dialog.NoiseDeadBandEdit->Enabled());
    // Beyond five times the default without a sensor: a warning.
    band.Value = 0.0001;
    dialog.ShowCurrentPage();
    EXPECT_TRUE(band.Warning);
    EXPECT_EQ(band.Message, "The dead band is large for the position sensor's resolution.");
    // Switching the filter off sets the band to zero, which also clears the warning and locks the
    // edit box.
    dialog.NoiseFilterChkBox->UserClick();
    EXPECT_DOUBLE_EQ(band.Value, 0.0);
    EXPECT_FALSE(band.Warning);
    EXPECT_FALSE(dialog.NoiseDeadBandEdit->Enabled());
    dialog.NoiseFilterChkBox->UserClick();
    // Switching it on again brings back the default, not the 0.0001 from before.
    EXPECT_DOUBLE_EQ(band.Value, band.DefValue);
    dialog.SoftBtn->Click();
    // The button changes the actual value, the one to be written, and the edit box follows at
    // once.
    EXPECT_DOUBLE_EQ(Item<TWizParDouble>(manager, "P_Gain_SetA").ActualValue, 50.0);
    EXPECT_EQ(dialog.P_GainEdit->Text(), "50");
    dialog.StiffBtn->Click();
    EXPECT_DOUBLE_EQ(Item<TWizParDouble>(manager, "I_Gain_SetA").Value, 4.0);
    // The caption describes what the soft button would set, so it stays the same although the
    // stiff gains were chosen last.
    EXPECT_EQ(dialog.FF_Soft_Info->Caption(), "(P=50, D=5, I=1)");
  });
}

// The low byte of the drive's wiring (1377) names the connectors of the homing pictures.
struct WiringCase {
  // The whole word as the drive holds it; the high byte must make no difference.
  uint16_t wiring;
  // Expected caption of HomeMode3Label1; z below is the one of HomeMode8Label1.
  std::string x47;
  std::string z;
};

// Inherits the dialog fixture, so the definition and dead band are already in the drive when a
// case adds its wiring.
class ConnectorLabelTest : public MotorWizardDialogTest,
                           public testing::WithParamInterface<WiringCase> {};

TEST_P(ConnectorLabelTest, FollowTheDrivesWiring) {
  const WiringCase& wiring = GetParam();
  // Has to be in the drive before InDialog logs in and opens the wizard.
  drive_.Memory().SetParameter(1377, Word(wiring.wiring));
  InDialog([&wiring](TMotorWizardDialog& dialog, TMotWizManager&) {
    EXPECT_EQ(dialog.HomeMode3Label1->Caption(), wiring.x47);
    EXPECT_EQ(dialog.HomeMode8Label1->Caption(), wiring.z);
  });
}

// The first case has a high byte: 0x0102 counts as 2. The captions are compared exactly, including
// the space that low byte 5 has before its bracket and low byte 2 has not.
INSTANTIATE_TEST_SUITE_P(Wirings, ConnectorLabelTest,
                         testing::Values(WiringCase{0x0102, "X4.7", "Z(X12)"},
                                         WiringCase{16, "X14.2/X14.3", "Z(X13)"},
                                         WiringCase{5, "X4.7", "Z (X12)"}),
                         [](const testing::TestParamInfo<WiringCase>& shown) {
                           // The framework requires distinct names. 0x0102 & 0xFF gives
                           // "LowByte2", so a further case needs a low byte that isn't in the list
                           // yet.
                           return "LowByte" + std::to_string(shown.param.wiring & 0xFF);
                         });

// With nothing to confirm and a stopped drive, neither the list of differences nor the stop
// question may appear; no expectation is registered for either.
TEST_F(MotorWizardDialogTest, FinishWithoutDifferencesWritesAtOnceAndCloses) {
  // Differs from the running state 0xC000 in the bit 0x4000.
  drive_.Memory().SetStatusWords({0x8000, 0, 0, 0});  // stopped
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    ChooseMotorAndGoTo(dialog, 8);
    // The recommendations become the values to write.
    for (int32_t i = 0; i < manager.GetParameterCount(); ++i) {
      TWizardParameter& parameter = manager.GetParameterByIndex(i);
      if (auto* number = dynamic_cast<TWizParDouble*>(&parameter)) {
        number->ActualValue = number->Value;
      } else if (auto* choice = dynamic_cast<TWizParEnum*>(&parameter)) {
        choice->ActualValue = choice->Value;
      }
    }
    ASSERT_TRUE(dialog.BtFinish->Enabled());
    dialog.BtFinish->Click();
    // The write goes on after the click has returned; its success shows in the modal result that
    // the dialog gives itself.
    RunUntil([&dialog] { return dialog.ModalResult() != mrNone; });
    // A successful write also unloads the definition, and its pages with it.
    EXPECT_EQ(manager.GetPageCount(), 0);
  });
  EXPECT_EQ(drive_.Memory().Parameter(3302), Long(30000));  // the cable's 0.03 m
  // Read after InDialog has returned, when the dialog is closed and the write complete.
  EXPECT_EQ(drive_.Memory().Parameter(3204), Word(1));
}

// Cancel must stay usable during a write that still waits for the drive to stop, and it has to
// undo the lock on the other controls.
TEST_F(MotorWizardDialogTest, CancelWhileWaitingForTheStopWritesNothingAndCloses) {
  drive_.Memory().SetStatusWords({0xC000, 0, 0, 0});  // running
  InDialog([this](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    GoToFinishExpectingTheStopQuestion(dialog);
    dialog.BtFinish->Click();
    // The click returns with the write under way, as the loop hasn't run since to let the drive's
    // stop come in. Without this state the checks below would say nothing about cancelling.
    ASSERT_TRUE(manager.IsWriting());
    EXPECT_FALSE(dialog.BtFinish->Enabled());
    EXPECT_FALSE(dialog.PageControl->Enabled());
    EXPECT_EQ(dialog.Cursor(), crHourGlass);
    EXPECT_TRUE(dialog.BtCancel->Enabled());
    dialog.BtCancel->Click();
  }, [](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    // Looks at the dialog after its modal loop: the write is over, its status connection closed,
    // and the controls are ready for the next opening.
    EXPECT_FALSE(manager.IsWriting());
    EXPECT_FALSE(manager.StatusClient.IsConnected());
    EXPECT_TRUE(dialog.BtFinish->Enabled());
    EXPECT_EQ(dialog.Cursor(), crDefault);
  });
  // Still the initial 0; a completed write would have left 30000 here.
  EXPECT_EQ(drive_.Memory().Parameter(3302), Long(0));
}

// Unlike a cancel or a success, a lost connection leaves the dialog open with its pages, so that
// the user can try again.
TEST_F(MotorWizardDialogTest, AWriteToASilentDriveEndsWithItsMessageAndTheDialogStaysUsable) {
  drive_.Memory().SetStatusWords({0xC000, 0, 0, 0});  // running
  InDialog([this](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    GoToFinishExpectingTheStopQuestion(dialog);
    run_.dialogs.ExpectMessage("The connection to the drive was lost while the wizard wrote.",
                               mrOk);
    // Silenced only now, because loading the definition and walking through the pages came first
    // with a drive that answers.
    drive_.SetSilent(true);
    dialog.BtFinish->Click();
    // The clock has to advance while the loop runs, for the loss to be noticed; the result tells
    // whether the write ended.
    EXPECT_TRUE(RunAdvancing([&manager] { return !manager.IsWriting(); }));
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    EXPECT_TRUE(dialog.BtFinish->Enabled());
    EXPECT_TRUE(dialog.PageControl->Enabled());
    EXPECT_EQ(dialog.Cursor(), crDefault);  // the hourglass ends with the failed write
    // The definition stays loaded, in contrast to a successful write, which leaves no pages.
    EXPECT_GT(manager.GetPageCount(), 0);
    KeepClockMoving();
  });
  EXPECT_EQ(drive_.Memory().Parameter(3302), Long(0));
}

// Checks the order of the requests on the wire as well as the result, since parameters may be
// written only once the drive has been told to stop.
TEST_F(MotorWizardDialogTest, ARunningFirmwareIsStoppedOnYesThenWrittenAndTheDialogCloses) {
  drive_.Memory().SetStatusWords({0xC000, 0, 0, 0});  // running
  // Declared outside because the dialog's function sets it and the check after InDialog reads it.
  size_t before = 0;
  InDialog([&](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    GoToFinishExpectingTheStopQuestion(dialog);
    // Taken just before the click, so that the requests from login and loading aren't counted.
    before = drive_.Requests().size();
    dialog.BtFinish->Click();
    RunUntil([&dialog] { return dialog.ModalResult() != mrNone; });
    EXPECT_EQ(manager.GetPageCount(), 0);
  });
  // The stop (21) goes out first, the writes (89, 16) only after it.
  std::vector<char> codes;
  const std::vector<std::string> requests = drive_.Requests();
  for (size_t i = before; i < requests.size(); ++i) {
    // The first byte is the request's code. Codes other than the stop and the two writes are
    // skipped.
    const char code = requests[i][0];
    if (code == '\x21' || code == '\x89' || code == '\x16') codes.push_back(code);
  }
  // At least one stop and one write; it also makes front() below valid.
  ASSERT_GE(codes.size(), 2u);
  EXPECT_EQ(codes.front(), '\x21');
  // With the stop in front and no second one, every later code in the list is a write.
  EXPECT_EQ(std::count(codes.begin(), codes.end(), '\x21'), 1);
  EXPECT_EQ(drive_.Memory().Parameter(3302), Long(30000));
}

// Cancelling the list of differences must come before the stop question and the write, so no
// message is expected here and the helper for Finish isn't used.
TEST_F(MotorWizardDialogTest, ACancelledCheckLeavesTheDialogUsable) {
  InDialog([this](TMotorWizardDialog& dialog, TMotWizManager&) {
    ChooseMotorAndGoTo(dialog, 8);
    run_.dialogs.ExpectModal("FinishChkForm", [](TForm& form) {
      auto& check = dynamic_cast<TFinishChkForm&>(form);
      EXPECT_GT(check.ListView1->Count(), 0);
      form.SetModalResult(mrCancel);
    });
    dialog.BtFinish->Click();
    // No waiting needed: the list is shown and cancelled within the click.
    EXPECT_EQ(dialog.ModalResult(), mrNone);
    EXPECT_TRUE(dialog.BtFinish->Enabled());
    EXPECT_TRUE(dialog.PageControl->Enabled());
    EXPECT_EQ(dialog.Cursor(), crDefault);  // the hourglass ends with the failed write
  });
}

TEST_F(MotorWizardDialogTest, ChangeActuatorLoadsThePickedFileAndACancelChangesNothing) {
  InDialog([this](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    // Starts from the second page with a stator chosen, so that a reset and an untouched state can
    // be told apart.
    ChooseMotorAndGoTo(dialog, 1);
    run_.dialogs.ExpectFileDialog("");
    dialog.NewMotAct->Execute();
    // After the cancelled file dialog, page and choice are as before.
    EXPECT_EQ(manager.CurrentPage(), 1);
    EXPECT_EQ(dialog.StatorCbo->ItemIndex(), 0);
    // The same definition as the one already open: picking it still loads it afresh, back to the
    // first page with no stator chosen.
    run_.dialogs.ExpectFileDialog(Motors("Linear/LinFull.adf"));
    dialog.NewMotAct->Execute();
    EXPECT_EQ(manager.CurrentPage(), 0);
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.ActuatorSettings);
    EXPECT_EQ(dialog.StatorCbo->ItemIndex(), -1);
    EXPECT_FALSE(dialog.BtFinish->Enabled());
  });
}

// The linear module "ModA": guide unit, stator (which chooses the slider) and cooling in turn.
TEST_F(MotorWizardDialogTest, TheModulesChoicesOpenOneAfterTheOther) {
  // Replaces the fixture's "LinFull" before the dialog opens.
  drive_.Memory().SetParameter(6220, "ModA");
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 1/3: Actuator Selection");
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.LinearModuleSettings);
    EXPECT_FALSE(dialog.LMStatorCbo->Visible());
    EXPECT_EQ(manager.GetValue("GuideUnit_Name")->Message, "Please select");
    EXPECT_FALSE(dialog.BtNext->Enabled());
    dialog.LMGuideUnitCbo->UserSelect(0);
    // The message field serves two ends: a request while nothing is chosen, then the description
    // of the choice.
    EXPECT_EQ(manager.GetValue("GuideUnit_Name")->Message, "Ball bearing guide");
    EXPECT_TRUE(dialog.LMStatorCbo->Visible());
    EXPECT_FALSE(dialog.LMCoolingTypeCbo->Visible());
    dialog.LMStatorCbo->UserSelect(0);
    // The stator determines the slider, so the box shows it but can't be changed.
    EXPECT_EQ(dialog.LMSliderCbo->Text(), "SL-1");
    EXPECT_FALSE(dialog.LMSliderCbo->Enabled());
    EXPECT_TRUE(dialog.LMCoolingTypeCbo->Visible());
    // The cooling is in error from the moment it can be chosen, and that alone still holds Next
    // back.
    EXPECT_TRUE(manager.GetParameter("Cooling")->Error);
    EXPECT_FALSE(dialog.BtNext->Enabled());
    dialog.LMCoolingTypeCbo->UserSelect(0);
    EXPECT_FALSE(manager.GetParameter("Cooling")->Error);
    ASSERT_TRUE(dialog.BtNext->Enabled());
    dialog.BtNext->Click();
    // The module has three pages, and the force page follows the actuator page directly, without
    // cable or sensor pages.
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.FFSetup);
    EXPECT_EQ(dialog.MotorMassLabel->Caption(), "Module Mass (including Slider):");
    // The raw caption in code page 1252, where B0 is the degree sign; the linear motor's test
    // compares it after conversion to UTF-8.
    EXPECT_EQ(dialog.OrientationLabel->Caption(), "Orientation (-90\xB0..+90\xB0):");
    dialog.BtNext->Click();
    // Homing mode 5 is no entry: nothing chosen, so Finish waits.
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.HomingSettings1);
    // Asked directly, as this check decides whether the last page is complete and Finish may be
    // enabled.
    EXPECT_FALSE(dialog.CheckModuleHomingPage());
    dialog.HomeModeCbo->UserSelect(0);
    EXPECT_TRUE(dialog.CheckModuleHomingPage());
    EXPECT_TRUE(dialog.BtFinish->Enabled());
  });
}

// The rotary motor "RotA": its type, cable, the two feedback pages and its homing in turn.
TEST_F(MotorWizardDialogTest, TheRotaryMotorsPagesShowItsCableFeedbacksAndHoming) {
  // All values are set before the dialog opens. Lengths are whole micrometres in the drive and
  // millimetres on the pages: 40000 shows as 40, 1000 as 1 and 3000 as 3.
  drive_.Memory().SetParameter(6220, "RotA");
  drive_.Memory().SetParameter(3302, Long(40000));  // a cable of 40 mm
  drive_.Memory().SetParameter(3522, Long(2));      // 2 micrometres per increment
  drive_.Memory().SetParameter(3523, Long(2048));
  drive_.Memory().SetParameter(3202, Long(1000));
  drive_.Memory().SetParameter(3203, Long(3000));
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 1/5: Actuator Selection");
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.RotMotSettings);
    EXPECT_EQ(dialog.RotMotADFFileLabel->Caption(), "RotA.adf");
    EXPECT_EQ(dialog.RotMotTypeLabel->Caption(), "Actuator Type:");
    // Makes sure that index 1 exists before it is chosen.
    ASSERT_EQ(dialog.RotMotCbo->Items().Count(), 2);
    dialog.RotMotCbo->UserSelect(1);
    // Again the entry's value and not its index.
    EXPECT_EQ(Item<TWizParEnum>(manager, "StatorSubType").Value, 2);
    dialog.BtNext->Click();
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.RotMotCable);
    EXPECT_EQ(dialog.CableLength->Caption(), "Length:");
    EXPECT_EQ(dialog.CableLengthEdt->Text(), "40");
    EXPECT_EQ(dialog.CableLengthUnit->Caption(), "mm");
    dialog.BtNext->Click();
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 3/5: Position Feedback");
    EXPECT_EQ(dialog.PageControl->ActivePage(), dialog.RotMotTypeAPosFeedBack);
    EXPECT_EQ(dialog.SensorCountsPerRevEdt->Text(), "2048");
    // 2 micrometres are 0.002 mm; the 0.000005 m set further down give 0.005 in the same way.
    EXPECT_EQ(dialog.SensorResolutionEdt->Text(), "0.002");
    EXPECT_EQ(dialog.SensorResolution2Edt->Text(), "4");
    EXPECT_EQ(dialog.SensorResLabel->Caption(), "1 Encoder Increment  =");
    // A procedure's new values show once it shows the page again.
    Item<TWizParDouble>(manager, "ExtSensor_Resolution").Value = 0.000005;
    // The item was changed behind the page's back, so the box keeps the old text until this call.
    dialog.ShowFeedbackAPage();
    EXPECT_EQ(dialog.SensorResolutionEdt->Text(), "0.005");
    dialog.BtNext->Click();
    ASSERT_EQ(dialog.PageControl->ActivePage(), dialog.RotMotTypeBPosFeedBack);
    EXPECT_EQ(dialog.FBOnX3PeriodLengthEdt->Text(), "2");
    auto& sensor = Item<TWizParEnum>(manager, "ExtSensor_Type");
    struct Case {
      // Type 0 stands for no sensor controls and no picture; direction is also the expected
      // visibility of the resolution box.
      int type;
      bool direction;
      TImage* picture;
    };
    for (const Case& c : {Case{0, false, nullptr}, Case{1, true, dialog.FBOnX12ABImg},
                          Case{2, true, dialog.FBOnX12SinCosImg},
                          Case{4, true, dialog.FBOnX12ABZImg}}) {
      sensor.Value = c.type;
      dialog.ShowCurrentPage();
      EXPECT_EQ(dialog.FBOnX12CountDirCbo->Visible(), c.direction) << c.type;
      EXPECT_EQ(dialog.FBOnX12ResEdt->Visible(), c.direction) << c.type;
      for (TImage* picture : {dialog.FBOnX12ABImg, dialog.FBOnX12SinCosImg, dialog.FBOnX12ABZImg}) {
        // For type 0 the expected picture is null, which equals none of the three, so all of them
        // have to be hidden.
        EXPECT_EQ(picture->Visible(), picture == c.picture) << c.type;
      }
    }
    dialog.BtNext->Click();
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 5/5: Homing Settings (Part 2)");
    EXPECT_EQ(dialog.RotMotHomePosEdit->Text(), "1");
    EXPECT_EQ(dialog.RotMotInitialPosEdit->Text(), "3");
    EXPECT_EQ(dialog.RotMotAtHomePosLabel->Caption(), "Motor at Home Position");
    // The fifth of five pages, so there is no further step.
    EXPECT_FALSE(dialog.BtNext->Enabled());
  });
}

// A drive of kind 8 adds the power supply's page to the module's pages.
TEST_F(MotorWizardDialogTest, ADriveOfKindEightShowsThePowerSupplyLast) {
  drive_.Memory().SetParameter(6220, "ModA");
  // This one parameter turns the module's three pages into four.
  drive_.Memory().SetParameter(1417, Word(8));
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager&) {
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 1/4: Actuator Selection");
    dialog.LMGuideUnitCbo->UserSelect(0);
    dialog.LMStatorCbo->UserSelect(0);
    dialog.LMCoolingTypeCbo->UserSelect(0);
    dialog.BtNext->Click();
    dialog.BtNext->Click();
    // The homing page is incomplete until a mode is chosen, so this comes before the click that
    // leads to the last page.
    dialog.HomeModeCbo->UserSelect(0);
    dialog.BtNext->Click();
    EXPECT_EQ(dialog.PageNameCaption->Caption(), "Step 4/4: Motor Power Supply");
    ASSERT_EQ(dialog.PageControl->ActivePage(), dialog.ZebPowerSupply);
    EXPECT_EQ(dialog.PowerSupplyLbl->Caption(), "Power Supply");
    EXPECT_EQ(dialog.PSUVoltage->Caption(), "Nominal Voltage:");
    EXPECT_EQ(dialog.PSUVoltageEdt->Text(), "48");
    EXPECT_EQ(dialog.PSUVoltageUnit->Caption(), "V");
    EXPECT_EQ(dialog.RRTypeCbo->Text(), "Internal");  // the recommendation
    EXPECT_FALSE(dialog.BtNext->Enabled());
  });
}

// Doesn't use InDialog, which would expect the dialog to open.
TEST_F(MotorWizardDialogTest, AFailedLoadShowsNoDialog) {
  drive_.Memory().SetParameter(6220, "Missing");
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    // Any dialog shown would be an unexpected form.
    run_.dialogs.ExpectMessage("The actuator definition file Missing.adf was not found.", mrNo);
    window.MotorWizardAct->Execute();
    // The form object exists from the program's start; a failed load must leave it hidden.
    EXPECT_FALSE(ProgramForms.MotorWizardDialog->Visible());
  });
}

// The command has to follow the connection while the tree window stays open, not just at login.
TEST_F(MotorWizardDialogTest, ALostConnectionDisablesTheWizard) {
  LoginThen("service", "s2", [this](TTreeAppForm& window) {
    Settle(window);
    const TDevice& device = *window.CurrentDevice();
    // The clock runs while the loop is idle, until the drive's state is as wanted.
    const auto run_clock_until = [this, &device](bool lost) {
      // The idle handler stays registered after this function returns, so it shares the flag
      // through a pointer; a reference to a local would dangle. Once the flag is false, the
      // handler no longer moves the clock.
      auto running = std::make_shared<bool>(true);
      RequireApplication().AddIdleHandler([this, running] {
        if (*running) clock_.Advance(100);
        return !*running;
      });
      // Works for both directions: with lost true it waits for the loss, with lost false for any
      // other state of the device.
      RunUntil([&device, lost] { return (device.DeviceType() == dtConnectionLost) == lost; });
      *running = false;
    };
    drive_.SetSilent(true);
    run_clock_until(true);
    // The command's state is worked out on Update, so the check would otherwise see the state from
    // before the loss.
    window.MotorWizardAct->Update();
    EXPECT_FALSE(window.MotorWizardAct->Enabled());
    drive_.SetSilent(false);
    // Waits for the connection to return, so that the session doesn't end with a lost drive.
    run_clock_until(false);
  });
}

// The same steps as in InDialog with the opposite result: the login alone decides here.
TEST_F(MotorWizardDialogTest, AGuestCannotStartTheWizard) {
  LoginThen("guest", "", [](TTreeAppForm& window) {
    Settle(window);
    window.MotorWizardAct->Update();
    EXPECT_FALSE(window.MotorWizardAct->Enabled());
  });
}

TEST_F(MotorWizardDialogTest, EveryPictureShowsTheDrawingNamedAfterIt) {
  InDialog([](TMotorWizardDialog& dialog, TMotWizManager& manager) {
    std::vector<std::string> names;
    for (int i = 0; i < dialog.ComponentCount(); ++i) {
      // Components of other kinds give null and are passed over.
      const auto* picture = dynamic_cast<const TImage*>(dialog.Components(i));
      if (!picture) continue;
      names.push_back(picture->Name());
      // The file is found by the component's name, so renaming a picture in the dialog means
      // renaming its drawing too.
      EXPECT_EQ(picture->Picture().File(),
                LinuxPath(manager.ProgramDir() + "MotorWizard\\" + picture->Name() + ".png"));
    }
    // Also guards the loop, which would pass without a check if no picture were found.
    EXPECT_EQ(names.size(), 53u);  // 38 of the pages, 15 of the homing modes
    EXPECT_EQ(std::count(names.begin(), names.end(), "OrientMovStatN45Img"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "HomeMode15Img"), 1);
  });
}

// Starts the program itself with the edition's settings instead of the drive fixture, since the
// command's visibility needs no drive.
TEST(MotorWizardEditionTest, TheEditionsTreeWindowHidesTheWizard) {
  test::TProgramRun run;
  // Starts as true, so the test also fails when the function below doesn't run or stops at its
  // first check.
  bool shown = true;
  EXPECT_EQ(run.Run({"-NoForm", "-NoAuto", "-INIFile:Edition.ini"},
                    [&shown] {
                      ASSERT_TRUE(MainForm->IsZebEdition());
                      TTreeAppForm& window = MainForm->OpenTreeWindow();
                      shown = window.MotorWizardAct->Visible();
                      window.Close();
                    }),
            0);
  EXPECT_FALSE(shown);
  EXPECT_EQ(run.dialogs.Verify(), "");
}

// The dialog of a program folder that lacks the pictures: the pages show none.
TEST(MotorWizardPicturesTest, AMissingPictureShowsNothing) {
  // Created ahead of the forms, which are built here directly and not by the program.
  TApplication application;
  test::TTempFolder folder;
  // The folder is new and empty, so no drawing can be found below it.
  TMotWizManager manager(ProgramPath(folder.Path("")));
  TFinishChkForm check_form(nullptr);
  TMotorWizardDialog dialog(nullptr, manager, check_form, nullptr);
  EXPECT_TRUE(dialog.ImageRegular->Picture().Empty());
  // The last picture of the second row, to cover the array as well as a single image.
  EXPECT_TRUE(dialog.OrientationImages[1][8]->Picture().Empty());
  TRecordingCanvas canvas;
  // Painting has to cope with an empty picture: it draws nothing, not even a frame or a
  // placeholder.
  dialog.ImageRegular->UserPaint(canvas);
  EXPECT_TRUE(canvas.Records().empty());
}

}  // namespace
}  // namespace tav
