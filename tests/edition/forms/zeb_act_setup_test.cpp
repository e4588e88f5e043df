// The actuator dialogs over the table service of the table drive, whose table's largest
// position is 50 raw; positions in the Metric system (1 raw = 0.0001 mm).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "edition/forms/setup/zeb_act_setup_mp_module_form.h"
#include "edition/forms/setup/zeb_act_setup_mp_motor_form.h"
#include "tests/edition/forms/zeb_dialog_fixture.h"

namespace tav {
namespace {

// UPIDs under which the tests write and read the service's setup values. The stored values are raw
// integers, while the edits show them converted to units.
constexpr int32_t kWorkStroke = 8353;
constexpr int32_t kSpanLength = 8243;
constexpr int32_t kHomingMode = 8256;
constexpr int32_t kMounting = 8272;
constexpr int32_t kSensorType = 8321;
constexpr int32_t kCountDirection = 8336;
constexpr int32_t kResolution = 8339;
constexpr int32_t kInTargetRange = 8358;
constexpr int32_t kHomeIn = 8259;
constexpr int32_t kHomeOut = 8261;
constexpr int32_t kGapIn = 8260;
constexpr int32_t kGapOut = 8262;
constexpr int32_t kDryFriction = 8289;
constexpr int32_t kViscousFriction = 8290;

class ZebActSetupTest : public test::ZebDialogFixture {
 protected:
  ZebActSetupTest() {
    // The largest position, 50 raw, sets the smallest work stroke the dialog accepts: 0.005 mm
    // passes and 0.0049 mm is refused.
    ZebDrive().SetTable({}, {sim::DriveZebTable::EntryImage(1, "Out", 50, 0, 100),
                             sim::DriveZebTable::EntryImage(2, "Back", -40, 0, 100)});
  }
  // The geometry of the examples: span 200 around 0, homing in, slider home -100 in and 100
  // out, gaps 5 and 7, work stroke 150, moving slider, fan, incremental sensor.
  TZebService& Geometry(int32_t span_length = 200) {
    // Writes straight into the service, past the dialogs' checks, so a loop can call this again to
    // wipe out what the previous case stored. Call it before showing a dialog, because Setup takes
    // over the values as they are then.
    TZebService& service = Service();
    for (const auto& [upid, value] :
         std::vector<std::pair<int32_t, int32_t>>{{kWorkStroke, 150},
                                                  {kSpanLength, span_length},
                                                  {8241, 0},
                                                  {kHomingMode, 1},
                                                  {kMounting, 2},
                                                  {8304, 2},
                                                  {kSensorType, 1},
                                                  {kCountDirection, 0},
                                                  {kResolution, 2500},
                                                  {kInTargetRange, 100},
                                                  {kHomeIn, -100},
                                                  {kHomeOut, 100},
                                                  {kGapIn, 5},
                                                  {kGapOut, 7},
                                                  {kDryFriction, 2000},
                                                  {kViscousFriction, 300}}) {
      service.SetSetupValue(upid, value);
    }
    service.Reduced = false;
    return service;
  }
  TZebActSetupMPMotorForm& ShownMotor() {
    // The form object is reused by later cases, so Setup must run again before Show to load the
    // current values and to start with nothing modified.
    motor_->Setup(Service(), units_, English());
    motor_->Show();
    return *motor_;
  }
  TZebActSetupMPModuleForm& ShownModule() {
    module_->Setup(Service(), units_, English());
    module_->Show();
    return *module_;
  }
  std::string Joined(const std::vector<std::string>& keys_and_texts) {
    std::string joined;
    for (const std::string& piece : keys_and_texts) {
      // A piece that is a key of the English dictionary becomes its text; anything else, such as
      // "0.0195" or "mm", is taken literally. An empty list gives an empty string, which the cases
      // use for "no warning".
      joined += English().NameExists(piece) ? Text(piece) : piece;
    }
    return joined;
  }

  TZebActSetupMPMotorForm* motor_ = new TZebActSetupMPMotorForm(&owner_);
  TZebActSetupMPModuleForm* module_ = new TZebActSetupMPModuleForm(&owner_);
};

// One exit check on the geometry of the span length: the text typed, the warning (empty: none),
// whether the value is refused, the UPID and value the service then holds after OK, and whether
// OK asks about the stroke first.
struct TActCase {
  const char* what;
  int32_t span_length;
  bool module;
  // Takes the common base form, but the getters for stroke, gap, home and friction cast to the
  // motor form by reference and would throw for the module form. Cases that use them must leave
  // module false.
  std::function<TEdit*(TZebActSetupForm&)> edit;
  std::string typed;
  std::vector<std::string> warning;
  bool refused;
  int32_t upid;
  // Raw value. For a refused entry it is the value that Geometry wrote, for example 150 for the
  // work stroke.
  int32_t stored;
  bool asks_stroke = false;
};

// With homing in, home + gap + stroke must not pass the upper end of the span. Span 200 around 0
// ends at 100, so the largest stroke is 100 + 100 - 5 = 195, the largest gap 100 + 100 - 150 = 50
// and the highest home 100 - 150 - 5 = -55. Passing these limits warns but keeps the value; limits
// such as the smallest stroke or the friction range refuse it.
TEST_F(ZebActSetupTest, EachExitCheckRefusesWarnsOrStoresAsTheGeometryAllows) {
  const auto work_stroke = [](TZebActSetupForm& d) {
    return dynamic_cast<TZebActSetupMPMotorForm&>(d).WorkStrokeEdt;
  };
  const auto gap = [](TZebActSetupForm& d) {
    return dynamic_cast<TZebActSetupMPMotorForm&>(d).GapEdt;
  };
  const auto home = [](TZebActSetupForm& d) {
    return dynamic_cast<TZebActSetupMPMotorForm&>(d).SHEdt;
  };
  const auto dry = [](TZebActSetupForm& d) {
    return dynamic_cast<TZebActSetupMPMotorForm&>(d).DryFrictionEdt;
  };
  const auto viscous = [](TZebActSetupForm& d) {
    return dynamic_cast<TZebActSetupMPMotorForm&>(d).ViscFrictionEdt;
  };
  const auto in_target = [](TZebActSetupForm& d) { return d.InTargetPosRangeEdt; };
  const auto resolution = [](TZebActSetupForm& d) { return d.ResolutionEdt; };
  // One message serves both ends of the range: 10.0001 and -0.0001 are answered with the same
  // text.
  const std::vector<std::string> in_target_range = {
      "InPosRangeMsg1", "0 ", "mm", "InPosRangeMsg2", "10", " ", "mm", "InPosRangeMsg3"};
  const std::vector<std::string> resolution_range = {"ResolutionRangeMsg1", "0 ", "mm",
                                                     "ResolutionRangeMsg2", "1", " ", "mm",
                                                     "ResolutionRangeMsg3"};
  // Half the span is an integer division that rounds toward zero: 201 gives 100, so the limit
  // stays 195, and -3 gives -1, so it is -1 + 100 - 5 = 94. Stroke 94 draws no warning there, yet
  // OK still asks, since the final check covers more than this edit's limit. Friction has its own
  // scales: 1000 N is stored as 100000 and 0.1 N/(mm/s) as 10000, so 1000.01 and 0.10001 are each
  // one raw step too far.
  const std::vector<TActCase> cases = {
      {"stroke to the span's end", 200, false, work_stroke, "0.0195", {}, false, kWorkStroke, 195},
      {"stroke past it", 200, false, work_stroke, "0.0196",
       {"MaxWorkStrokeInMsg1", "0.0195", "mm", "MaxWorkStrokeInMsg2"}, false, kWorkStroke, 196,
       true},
      {"odd span", 201, false, work_stroke, "0.0196",
       {"MaxWorkStrokeInMsg1", "0.0195", "mm", "MaxWorkStrokeInMsg2"}, false, kWorkStroke, 196,
       true},
      {"negative span", -3, false, work_stroke, "0.0094", {}, false, kWorkStroke, 94, true},
      {"negative span past", -3, false, work_stroke, "0.0095",
       {"MaxWorkStrokeInMsg1", "0.0094", "mm", "MaxWorkStrokeInMsg2"}, false, kWorkStroke, 95,
       true},
      {"largest table position", 200, false, work_stroke, "0.005", {}, false, kWorkStroke, 50},
      {"below it", 200, false, work_stroke, "0.0049",
       {"MinWorkStrokeMsg1", "0.005", "mm", "MinWorkStrokeMsg2"}, true, kWorkStroke, 150},
      {"gap 0", 200, false, gap, "0", {"MinGapMsg"}, true, kGapIn, 5},
      {"gap 1", 200, false, gap, "0.0001", {}, false, kGapIn, 1},
      {"gap past the span", 200, false, gap, "0.0051",
       {"MaxGapInMsg1", "0.005", "mm", "MaxGapInMsg2"}, false, kGapIn, 51, true},
      {"home below the span", 200, false, home, "-0.0101",
       {"MinSHMsg1", "-0.01", "mm", "MinSHMsg2"}, false, kHomeIn, -101, true},
      {"home too high", 200, false, home, "-0.0054",
       {"MaxSHMsg1", "-0.0055", "mm", "MaxSHMsg2"}, false, kHomeIn, -54, true},
      {"dry 1000 N", 200, false, dry, "1000", {}, false, kDryFriction, 100000},
      {"dry past", 200, false, dry, "1000.01",
       {"MaxDryFrictionMsg1", "1000", "N", "MaxDryFrictionMsg2"}, true, kDryFriction, 2000},
      {"dry negative", 200, false, dry, "-1", {"MinDryFrictionMsg"}, true, kDryFriction, 2000},
      {"viscous 100 SI", 200, false, viscous, "0.1", {}, false, kViscousFriction, 10000},
      {"viscous past", 200, false, viscous, "0.10001",
       {"MaxViscFrictionMsg1", "0.1", "N/(mm/s)", "MaxViscFrictionMsg2"}, true,
       kViscousFriction, 300},
      {"in target 0.01 m", 200, false, in_target, "10", {}, false, kInTargetRange, 100000},
      {"in target past", 200, false, in_target, "10.0001", in_target_range, true, kInTargetRange,
       100},
      {"module in target 0.01 m", 200, true, in_target, "10", {}, false, kInTargetRange, 100000},
      {"module in target negative", 200, true, in_target, "-0.0001", in_target_range, true,
       kInTargetRange, 100},
      {"resolution 1 mm", 200, false, resolution, "1", {}, false, kResolution, 10000},
      {"module resolution past", 200, true, resolution, "1.0001", resolution_range, true,
       kResolution, 2500},
      {"no number", 200, false, gap, "5 mm", {"'5 mm' is not a valid floating point value"},
       true, kGapIn, 5},
  };
  for (const TActCase& c : cases) {
    SCOPED_TRACE(c.what);
    TZebService& service = Geometry(c.span_length);
    // The two forms are different types, so both branches are cast to the shared base to give the
    // conditional one type.
    TZebActSetupForm& dialog = c.module ? static_cast<TZebActSetupForm&>(ShownModule())
                                        : static_cast<TZebActSetupForm&>(ShownMotor());
    TEdit& edit = *c.edit(dialog);
    // Must be read before typing: a refused entry has to bring back exactly this text.
    const std::string before = edit.Text();
    const std::string warning = Joined(c.warning);
    // Queued before the typing, because the exit check raises its message while Type is still
    // running.
    if (!warning.empty()) dialogs_.ExpectMessage(warning, mrOk);
    Type(edit, c.typed);
    if (!warning.empty()) {
      // Compares the whole message, limit and unit included. ExpectMessage alone would not do, as
      // it also accepts a mere part of the text.
      EXPECT_EQ(dialogs_.Messages().back(), warning);
    }
    EXPECT_EQ(edit.Text(), c.refused ? before : c.typed);
    // A refused entry keeps the focus in its edit, so the user can correct it at once.
    EXPECT_EQ(edit.Focused(), c.refused);
    EXPECT_EQ(dialog.Modified(), !c.refused);  // a refused value changes nothing
    // The stroke question comes up during OK, and Yes lets the doubtful value be stored. Without
    // this line the question would be unexpected.
    if (c.asks_stroke) dialogs_.ExpectMessage(Text("FinalStrokeTestMsg"), mrYes);
    if (c.module) {
      module_->OKBtnClick();
    } else {
      motor_->OKBtnClick();
    }
    // OK closes the dialog after a refused entry too, because the edit is back at its former valid
    // text.
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(service.SetupValue(c.upid), c.stored);
  }
}

TEST_F(ZebActSetupTest, NoToTheStrokeQuestionKeepsTheDialogOpenAndWritesNothing) {
  TZebService& service = Geometry();
  TZebActSetupMPMotorForm& dialog = ShownMotor();
  // The starting geometry fits: -100 + 5 + 150 = 55, below the span's end at 100.
  EXPECT_TRUE(dialog.FinalStrokeCheck());
  dialogs_.ExpectMessage(Text("MaxWorkStrokeInMsg1"), mrOk);
  // 0.02 mm is 200 raw, over the limit of 195. The warning leaves the value in the edit, so the
  // final check fails next. The expected text is just the first piece of the full message.
  Type(*dialog.WorkStrokeEdt, "0.02");
  EXPECT_FALSE(dialog.FinalStrokeCheck());
  dialogs_.ExpectMessage(Text("FinalStrokeTestMsg"), mrNo);
  dialog.OKBtn->Click();
  EXPECT_TRUE(dialog.Visible());
  EXPECT_EQ(service.SetupValue(kWorkStroke), 150);
}

TEST_F(ZebActSetupTest, TheHomingModeShowsItsOwnHomeGapLabelAndPicturesInBothMountings) {
  for (const int32_t mounting : {2, 1}) {
    SCOPED_TRACE(mounting);
    // Geometry sets the mounting to 2 every time, so the override has to follow it and come before
    // the dialog is set up.
    Geometry().SetSetupValue(kMounting, mounting);
    TZebActSetupMPMotorForm& dialog = ShownMotor();
    const bool slider = mounting == 2;
    EXPECT_EQ(dialog.RadioMovingSlider->Checked(), slider);
    EXPECT_EQ(dialog.ImageHomingMovingSlider->Visible(), slider);
    EXPECT_EQ(dialog.ImageHomingMovingStator->Visible(), !slider);
    EXPECT_EQ(dialog.SHEdt->Text(), "-0.01");
    EXPECT_EQ(dialog.GapEdt->Text(), "0.0005");
    EXPECT_EQ(dialog.GapLbl->Caption(), Text("Gap_HS_0"));
    EXPECT_EQ(dialog.StrokeMovingSliderIn->Visible(), slider);
    EXPECT_EQ(dialog.SHMovingStatorIn->Visible(), !slider);
    // Homing out has its own pair of values: home 100 raw shows as 0.01 and gap 7 raw as 0.0007.
    // The label and the pictures must change with them.
    dialog.RadioHomeOut->UserClick();
    EXPECT_EQ(dialog.SHEdt->Text(), "0.01");
    EXPECT_EQ(dialog.GapEdt->Text(), "0.0007");
    EXPECT_EQ(dialog.GapLbl->Caption(), Text("Gap_MaxPos_HS"));
    EXPECT_EQ(dialog.StrokeMovingSliderOut->Visible(), slider);
    EXPECT_EQ(dialog.StrokeMovingStatorOut->Visible(), !slider);
    EXPECT_EQ(dialog.SHMovingSliderOut->Visible(), slider);
    EXPECT_FALSE(dialog.SHMovingSliderIn->Visible());
    EXPECT_FALSE(dialog.StrokeMovingStatorIn->Visible());
    // Going back must bring up the first pair again, which shows that the two modes do not
    // overwrite each other's values.
    dialog.RadioHomeIn->UserClick();
    EXPECT_EQ(dialog.SHEdt->Text(), "-0.01");
    EXPECT_EQ(dialog.GapEdt->Text(), "0.0005");
    // The homing mode is back where it started, yet Cancel still asks: clicking the radio buttons
    // counts as a change. After Yes the service keeps mode 1.
    dialogs_.ExpectMessage(Text("ActSetupCancelMsg"), mrYes);
    dialog.CancelBtnClick();
    EXPECT_EQ(Service().SetupValue(kHomingMode), 1);
  }
}

// The sensor controls by variant and sensor type, in both dialogs.
struct TSensorCase {
  bool module;
  bool reduced;
  int32_t sensor_type;
  // Expected state of the sensor group box and of its sine-cosine radio button.
  bool group_enabled;
  // Expected state of the resolution edit and the count direction box, which can be off while the
  // group is on.
  bool edit_enabled;
};

TEST_F(ZebActSetupTest, TheSensorGroupFollowsTheVariantAndOKWritesTheReducedDefaults) {
  // With sensor type 0 the motor dialog disables the resolution edit, but the module dialog keeps
  // it enabled. The reduced variant disables the whole group in both, whatever the type.
  const std::vector<TSensorCase> cases = {
      {false, false, 1, true, true},  {false, false, 0, true, false},
      {false, true, 1, false, false}, {true, false, 0, true, true},
      {true, true, 2, false, false},
  };
  for (const TSensorCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.module << c.reduced << c.sensor_type);
    TZebService& service = Geometry();
    service.SetSetupValue(kSensorType, c.sensor_type);
    // Starts from 1 so that the reduced variant's unticked box and the 0 it writes are seen to be
    // its own doing and not a leftover.
    service.SetSetupValue(kCountDirection, 1);
    service.Reduced = c.reduced;
    TZebActSetupForm& dialog = c.module ? static_cast<TZebActSetupForm&>(ShownModule())
                                        : static_cast<TZebActSetupForm&>(ShownMotor());
    EXPECT_EQ(dialog.ExtSensorGrBox->Enabled(), c.group_enabled);
    EXPECT_EQ(dialog.RadioSinCos->Enabled(), c.group_enabled);
    EXPECT_EQ(dialog.ResolutionEdt->Enabled(), c.edit_enabled);
    EXPECT_EQ(dialog.CountDirectionChk->Enabled(), c.edit_enabled);
    EXPECT_EQ(dialog.CountDirectionChk->Checked(), !c.reduced);
    // The reduced variant shows its fixed 10 raw, 0.001 mm, in place of the stored 2500 raw, 0.25
    // mm.
    EXPECT_EQ(dialog.ResolutionEdt->Text(), c.reduced ? "0.001" : "0.25");
    EXPECT_EQ(dialog.ResolutionUnitLbl->Caption(), "mm");
    EXPECT_FALSE(dialog.Modified());
    // Called directly, without OK and with nothing modified: the reduced defaults must be written
    // even though the user changed nothing.
    dialog.ApplyNewSetting();
    if (c.reduced) {
      EXPECT_EQ(service.SetupValue(kSensorType), 0);
      EXPECT_EQ(service.SetupValue(kCountDirection), 0);
      EXPECT_EQ(service.SetupValue(kResolution), 10);
    } else {
      EXPECT_EQ(service.SetupValue(kSensorType), c.sensor_type);
      EXPECT_EQ(service.SetupValue(kResolution), 2500);
    }
  }
  // The last case leaves the service reduced, so the full variant is put back for whatever uses
  // the service next.
  Service().Reduced = false;
}

TEST_F(ZebActSetupTest, ATickOrAnUnchangedValueLetsCancelCloseAtOnceAChangedOneAsks) {
  for (const bool module : {false, true}) {
    SCOPED_TRACE(module);
    TZebService& service = Geometry();
    TZebActSetupForm& dialog = module ? static_cast<TZebActSetupForm&>(ShownModule())
                                      : static_cast<TZebActSetupForm&>(ShownMotor());
    // A tick in this box does not count as a modification, so Cancel closes without a question and
    // the service keeps 0.
    dialog.CountDirectionChk->UserClick();
    EXPECT_FALSE(dialog.Modified());
    dialog.CancelBtnClick();
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(service.SetupValue(kCountDirection), 0);
    dialog.Show();
    for (TEdit* edit : {dialog.InTargetPosRangeEdt, dialog.ResolutionEdt}) {
      // Typing the text that is already there runs the exit check without changing the value.
      Type(*edit, edit->Text());
    }
    // The comparison is by value and not by text: 0.0100 mm is still 100 raw. The edit keeps the
    // spelling as typed.
    Type(*dialog.InTargetPosRangeEdt, "0.0100");  // the same value, written otherwise
    EXPECT_EQ(dialog.InTargetPosRangeEdt->Text(), "0.0100");
    EXPECT_FALSE(dialog.Modified());
    dialog.CancelBtnClick();
    EXPECT_FALSE(dialog.Visible());
    dialog.Show();
    // 0.02 mm is 200 raw, a real change, so Cancel must ask. No leaves the dialog open with the
    // change pending; Yes closes it and the service keeps 100.
    Type(*dialog.InTargetPosRangeEdt, "0.02");
    dialogs_.ExpectMessage(Text("ActSetupCancelMsg"), mrNo);
    dialog.CancelBtnClick();
    EXPECT_TRUE(dialog.Visible());
    dialogs_.ExpectMessage(Text("ActSetupCancelMsg"), mrYes);
    dialog.CancelBtnClick();
    EXPECT_FALSE(dialog.Visible());
    EXPECT_EQ(service.SetupValue(kInTargetRange), 100);
  }
}

}  // namespace
}  // namespace tav
