// The slider's working range: the home position against its limits, the homing distances A to D,
// the minimal and maximal positions, the initial position against the range and the homing
// direction, and the home and initial positions of linear modules.
#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"
#include "tools/motor_wizard/wiz_procedures.h"

namespace tav {

namespace {
constexpr int32_t kHomingSettings3Page = 8;

// The homing modes that end at a mechanical stop.
constexpr int32_t kStopNegative = 1;
constexpr int32_t kStopPositive = 2;

// The positions of a homing and the working range that follows from them. Positions compare in
// the raw steps of the slider home position's unit, so that a value shown at a limit is in range.
class TStrokeRange {
 public:
  // The short-stroke variant takes its range from the slider's end piece and shortened stroke.
  TStrokeRange(const TWizItems& items, bool short_stroke)
      : items_(items),
        short_stroke_(short_stroke),
        slider_home_(items.Par("HomeConf_SliderHomePosition")),
        home_(items.Par("HomeConf_HomePosition")),
        initial_(items.Par("InitialPosConf_Position")),
        minimal_(items.Par("Minimal_Position")),
        maximal_(items.Par("Maximal_Position")),
        home_mode_(items.Choice("Home_Mode")),
        slider_length_(items.Number("Slider_Length").Value),
        stator_length_(items.Number("Stator_Length").Value),
        weld_length_(short_stroke ? items.Number("Slider_EndPieceWeldLength").Value : 0.0),
        stroke_(items.Par(short_stroke ? "Shortened_Stroke" : "Maximal_Stroke")),
        zero_(short_stroke ? nullptr : &items.Par("Zero_Position")),
        distance_a_(items.OptionalNumber("DistanceA")),
        distance_b_(items.OptionalNumber("DistanceB")),
        distance_c_(items.OptionalNumber("DistanceC")),
        distance_d_(items.OptionalNumber("DistanceD")),
        zeb_min_(items.OptionalPar("ZebMinPos")),
        zeb_max_(items.OptionalPar("ZebMaxPos")) {}

  // The slider home position is flagged first, because SetDistances, the flags of the range and
  // CheckInitialPosition all read that flag. The range is computed and written even when the flag
  // is set.
  void Calculate() {
    const int64_t slider_home_raw = Raw(slider_home_.Value);
    slider_home_.Error = slider_home_raw > Raw(slider_home_.MaxValue) ||
                         slider_home_raw < Raw(slider_home_.MinValue);
    SetDistances();
    double minimal = 0.0;
    double maximal = 0.0;
    if (short_stroke_) {
      // The slider home position less the weld length is the travel below home. A home of 0, a
      // slider home of 40, a weld of 5 and a stroke of 110 give -35 to 75.
      minimal = home_.Value - (slider_home_.Value - weld_length_);
      maximal = minimal + stroke_.Value;
    } else {
      // The offset moves the range's centre from the home position to the zero position. A zero of
      // 55, a slider home of 40, a home of 0 and a stroke of 120 give an offset of 15 and a range
      // of -45 to 75.
      const double offset = zero_->Value - slider_home_.Value;
      minimal = home_.Value - stroke_.Value / 2 + offset;
      maximal = home_.Value + stroke_.Value / 2 + offset;
    }
    items_.Set(minimal_, minimal);
    items_.Set(maximal_, maximal);
    minimal_.Error = maximal_.Error = slider_home_.Error;
    CheckInitialPosition(minimal, maximal);
    if (zeb_min_) items_.Set(*zeb_min_, minimal);
    if (zeb_max_) items_.Set(*zeb_max_, maximal);
  }

  // Handed out for writing: FromDistanceA and FromDistanceB set it before they call Calculate.
  TWizParDouble& SliderHome() const { return slider_home_; }
  // The length of the slider beside the stator.
  double FreeSliderLength() const { return slider_length_ - stator_length_; }

 private:
  int64_t Raw(double value) const { return items_.Raw(value, slider_home_.UnitUUID); }
  std::string RangeText(double low, double high) const {
    return WizardText("Range_Error") + items_.ShownWithCaption(low, slider_home_.UnitUUID) +
           " .. " + items_.ShownWithCaption(high, slider_home_.UnitUUID);
  }

  void SetDistances() {
    // Fills all four distances or none.
    if (!distance_a_ || !distance_b_ || !distance_c_ || !distance_d_) return;
    // A and B belong to the home position, C and D to the initial position, and each pair adds up
    // to the free slider length. A slider of 220, a stator of 100, a slider home of 40, a home of
    // 0 and an initial position of 10 give 40, 80, 50 and 70.
    distance_a_->Value = slider_home_.Value;
    distance_b_->Value = FreeSliderLength() - slider_home_.Value;
    distance_c_->Value = initial_.Value - home_.Value + slider_home_.Value;
    distance_d_->Value = slider_length_ - distance_c_->Value - stator_length_;
    // C and D get their flags later, from CheckInitialPosition.
    distance_a_->Error = distance_b_->Error = slider_home_.Error;
    if (!slider_home_.Error) {
      distance_a_->Message.clear();
      distance_b_->Message.clear();
      return;
    }
    distance_a_->Message = RangeText(slider_home_.MinValue, slider_home_.MaxValue);
    // Distance B grows as the home position shrinks.
    const double free_length = FreeSliderLength();
    // The short-stroke limits from CalculateMotorPropertySSC mirror onto themselves, so A's text
    // serves for B: 5 to 115 in a free length of 120 stays 5 to 115. In the other variant, limits
    // of -5 and 115 become 5 and 125.
    distance_b_->Message = short_stroke_ ? distance_a_->Message
                                         : RangeText(free_length - slider_home_.MaxValue,
                                                     free_length - slider_home_.MinValue);
  }

  void CheckInitialPosition(double minimal, double maximal) {
    const int64_t initial = Raw(initial_.Value);
    const int64_t home = Raw(home_.Value);
    // A slider home position out of its limits leaves no valid range to test against, so the
    // initial position itself is not flagged. Its distances are, since they are derived from the
    // slider home position.
    if (slider_home_.Error) {
      initial_.Error = false;
      FlagInitialDistances(true);
      return;
    }
    // An initial position exactly on either limit passes.
    if (initial < Raw(minimal) || initial > Raw(maximal)) {
      initial_.Error = true;
      initial_.Message = WizardText("InitPosError");
    } else if (home_mode_.Value == kStopNegative && initial <= home) {
      initial_.Error = true;
      initial_.Message = WizardText("InitPosErrorMechStopNeg");
    } else if (home_mode_.Value == kStopPositive && initial >= home) {
      initial_.Error = true;
      initial_.Message = WizardText("InitPosErrorMechStopPos");
    } else {
      initial_.Error = false;
    }
    FlagInitialDistances(initial_.Error);
  }
  void FlagInitialDistances(bool error) {
    // Tested one by one, since this also runs when SetDistances returned early for a missing
    // distance.
    if (distance_c_) distance_c_->Error = error;
    if (distance_d_) distance_d_->Error = error;
  }

  // Held by reference, so the items must outlive this object.
  const TWizItems& items_;
  const bool short_stroke_;
  TWizParDouble& slider_home_;
  TWizParDouble& home_;
  TWizParDouble& initial_;
  TWizParDouble& minimal_;
  TWizParDouble& maximal_;
  const TWizParEnum& home_mode_;
  const double slider_length_;
  const double stator_length_;
  const double weld_length_;
  const TWizParDouble& stroke_;
  // Null in the short-stroke variant, whose branch in Calculate does not touch it.
  const TWizParDouble* zero_;
  TWizValDouble* distance_a_;
  TWizValDouble* distance_b_;
  TWizValDouble* distance_c_;
  TWizValDouble* distance_d_;
  TWizParDouble* zeb_min_;
  TWizParDouble* zeb_max_;
};

void CalculateRange(TMotWizManager& manager, const char* procedure, bool short_stroke) {
  const TWizItems items(manager, procedure);
  TStrokeRange(items, short_stroke).Calculate();
}

// Puts the slider home position at distance A, then recomputes.
void FromDistanceA(TMotWizManager& manager, const char* procedure, bool short_stroke) {
  const TWizItems items(manager, procedure);
  TStrokeRange range(items, short_stroke);
  // Copied before Calculate writes the distances anew.
  const double distance = items.Number("DistanceA").Value;
  items.Set(range.SliderHome(), distance);
  range.Calculate();
}

// Puts the slider home position where distance B to the stator's far end is, then recomputes.
void FromDistanceB(TMotWizManager& manager, const char* procedure, bool short_stroke) {
  const TWizItems items(manager, procedure);
  TStrokeRange range(items, short_stroke);
  const double distance = items.Number("DistanceB").Value;
  // Inverts the formula for B in SetDistances: a free length of 120 and a distance of 80 give a
  // slider home position of 40.
  items.Set(range.SliderHome(), range.FreeSliderLength() - distance);
  range.Calculate();
}
}  // namespace

void CalculateStrokeRange(TMotWizManager& manager) {
  CalculateRange(manager, "CalculateStrokeRange", false);
}

void CalculateStrokeRangeSSC(TMotWizManager& manager) {
  CalculateRange(manager, "CalculateStrokeRangeSSC", true);
}

void CalculateStrokeRange_FH(TMotWizManager& manager) {
  CalculateRange(manager, "CalculateStrokeRange_FH", false);
  const TWizardPage& page = manager.GetPageByID(kHomingSettings3Page);
  // Comes after the calculation so that the page can pick up the new values; calling an unbound
  // OnUpdate would throw.
  if (page.OnUpdate) page.OnUpdate();
}

// Takes the home and initial positions from the guide unit's data, chosen by the homing mode, and
// then applies the same range formula as TStrokeRange does with a zero position.
void CalculateModuleStrokeRange(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateModuleStrokeRange");
  TWizParEnum& home_mode = items.Choice("Home_Mode");
  TWizParDouble& slider_home = items.Par("HomeConf_SliderHomePosition");
  TWizParDouble& home = items.Par("HomeConf_HomePosition");
  TWizParDouble& initial = items.Par("InitialPosConf_Position");
  const double maximal_stroke = items.Par("Maximal_Stroke").Value;
  const double zero = items.Par("Zero_Position").Value;
  TWizParDouble& minimal = items.Par("Minimal_Position");
  TWizParDouble& maximal = items.Par("Maximal_Position");
  const double home_pos_negative = items.Number("GuideUnit_SliderHomePosNegative").Value;
  const double home_gap_negative = items.Number("GuideUnit_SliderHomeGapNegative").Value;
  const double home_pos_positive = items.Number("GuideUnit_SliderHomePosPositive").Value;
  const double home_gap_positive = items.Number("GuideUnit_SliderHomeGapPositive").Value;
  const double nominal_stroke = items.Number("GuideUnit_NominalStroke").Value;
  TWizParDouble* zeb_min = items.OptionalPar("ZebMinPos");
  TWizParDouble* zeb_max = items.OptionalPar("ZebMaxPos");

  // A module homes at the mechanical stop of either end; nothing else fits its guide unit.
  const bool known_mode = home_mode.Value == kStopNegative || home_mode.Value == kStopPositive;
  // Home lies one gap outside the nominal stroke. With a gap of 5 and a nominal stroke of 100, the
  // negative stop gives home -5 and initial 0, the positive stop home 105 and initial 100.
  if (home_mode.Value == kStopNegative) {
    items.Set(slider_home, home_pos_negative);
    items.Set(home, -home_gap_negative);
    items.Set(initial, 0.0);
  } else if (home_mode.Value == kStopPositive) {
    items.Set(slider_home, home_pos_positive);
    items.Set(home, home_gap_positive + nominal_stroke);
    items.Set(initial, nominal_stroke);
  }
  // With an unknown mode the three positions keep their values and are flagged along with the
  // mode.
  slider_home.Error = home.Error = initial.Error = home_mode.Error = !known_mode;
  home_mode.Message.clear();
  // Must follow the branches above, which may have changed the slider home position.
  const double offset = zero - slider_home.Value;
  items.Set(minimal, home.Value - maximal_stroke / 2 + offset);
  items.Set(maximal, home.Value + maximal_stroke / 2 + offset);
  // These two get the nominal stroke, from 0 to its length, and not the minimal and maximal
  // positions as in TStrokeRange.
  if (zeb_min) items.Set(*zeb_min, 0.0);
  if (zeb_max) items.Set(*zeb_max, nominal_stroke);
}

void SetDistanceA(TMotWizManager& manager) { FromDistanceA(manager, "SetDistanceA", false); }

void SetDistanceB(TMotWizManager& manager) { FromDistanceB(manager, "SetDistanceB", false); }

// Here true takes the range from the weld length and the shortened stroke.
void SetDistanceA_SSC(TMotWizManager& manager) { FromDistanceA(manager, "SetDistanceA_SSC", true); }

void SetDistanceB_SSC(TMotWizManager& manager) { FromDistanceB(manager, "SetDistanceB_SSC", true); }

}  // namespace tav
