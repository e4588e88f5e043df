// A rotary motor driving a linear axis: coil, commutation, phase search and force constant from
// the phase-to-phase data, the pole pairs, the back-EMF constant and the position feedback, either
// a sensor of given counts and resolution (type A) or a feedback of given period length (type B).
#include <cmath>
#include <numbers>

#include "tools/motor_wizard/mot_wiz_manager.h"
#include "tools/motor_wizard/wiz_items.h"
#include "tools/motor_wizard/wiz_procedures.h"

namespace tav {

namespace {
constexpr int32_t kTypeAFeedbackPage = 11;
constexpr int32_t kTypeBFeedbackPage = 12;
constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr const char* kAborted = "Calculation aborted (division by zero)!";

// A quotient whose divisor may be zero: then 0, which the period check reports, rather than an
// infinity that no raw value can hold.
double QuotientOrZero(double dividend, double divisor) {
  return divisor != 0 ? dividend / divisor : 0.0;
}

void ShowPage(const TMotWizManager& manager, int32_t page_id) {
  const TWizardPage& page = manager.GetPageByID(page_id);
  if (page.OnShow) page.OnShow();
}

// What both kinds of feedback derive alike.
class TRotaryMotor {
 public:
  explicit TRotaryMotor(const TWizItems& items)
      : items_(items),
        phase_resistance_(items.Number("PhasePhase_Resistance").Value),
        phase_inductance_(items.Number("PhasePhase_Inductance").Value),
        pole_pairs_(RoundToInteger(items.Number("NoOfPolePairs").Value)),
        back_emf_constant_(items.Number("BEMFConstant").Value),
        linear_back_emf_(items.Number("LinBEMFConstant")),
        coil_resistance_(items.Par("Coil_Resistance")),
        coil_inductivity_(items.Par("Coil_Inductivity")),
        period_length_(items.Par("Com_PeriodLength")),
        force_constant_(items.Par("Force_Constant")),
        motor_sensor_resolution_(items.Par("MotSen_Resolution")),
        hall_distance_error_(items.Par("MotSen_Hall_Distance_Err")) {}

 protected:
  // One coil is half of what is measured between two phases.
  void SetCoil() {
    items_.Set(coil_resistance_, phase_resistance_ / 2);
    items_.Set(coil_inductivity_, phase_inductance_ / 2);
  }
  // False, with both results cleared and flagged, when the commutation period is zero in raw
  // steps: the force constant cannot be derived.
  bool CheckPeriodLength() {
    period_length_.Error =
        static_cast<uint32_t>(items_.Raw(period_length_.Value, period_length_.UnitUUID)) == 0;
    if (!period_length_.Error) {
      period_length_.Message.clear();
      return true;
    }
    period_length_.Message = "Value must not be zero!";
    force_constant_.Value = linear_back_emf_.Value = 0.0;
    force_constant_.Error = linear_back_emf_.Error = true;
    force_constant_.Message = linear_back_emf_.Message = kAborted;
    return false;
  }
  // The force constant that the back-EMF constant gives for the travel of one revolution (of the
  // motor or of one electrical period); it must stay below the force constant's maximum.
  void SetForceConstant(double travel) {
    const double radius = travel / kTwoPi;
    const double force_constant = std::sqrt(2.0) * (back_emf_constant_ * 60 / kTwoPi) / radius;
    linear_back_emf_.Value = force_constant;
    items_.Set(force_constant_, force_constant);
    const bool too_high = !(force_constant < force_constant_.MaxValue);
    linear_back_emf_.Error = force_constant_.Error = too_high;
    if (!too_high) {
      linear_back_emf_.Message.clear();
      force_constant_.Message.clear();
      return;
    }
    linear_back_emf_.Message = TooHigh(linear_back_emf_.UnitUUID);
    force_constant_.Message = TooHigh(force_constant_.UnitUUID);
  }
  void SetMotorSensor(double resolution, double hall_distance_error) {
    items_.Set(motor_sensor_resolution_, resolution);
    items_.Set(hall_distance_error_, hall_distance_error);
  }

  const TWizItems& items_;
  const double phase_resistance_;
  const double phase_inductance_;
  const double pole_pairs_;
  const double back_emf_constant_;
  TWizValDouble& linear_back_emf_;
  TWizParDouble& coil_resistance_;
  TWizParDouble& coil_inductivity_;
  TWizParDouble& period_length_;
  TWizParDouble& force_constant_;
  TWizParDouble& motor_sensor_resolution_;
  TWizParDouble& hall_distance_error_;

 private:
  std::string TooHigh(int32_t unit) const {
    return WizardText("BackEMFTooHigh", {items_.ShownWithCaption(force_constant_.MaxValue, unit)});
  }
};

// A sensor whose counts per motor revolution and resolution give the travel per revolution.
class TTypeAMotor : public TRotaryMotor {
 public:
  explicit TTypeAMotor(const TWizItems& items)
      : TRotaryMotor(items),
        counts_per_revolution_(items.Par("ExtSensor_CountsPerRev").Value),
        resolution_(items.Par("ExtSensor_Resolution")),
        travel_per_revolution_(items.Number("ExtSensor_Resolution2")),
        phase_search_max_pos_(items.Par("PhaseSearch_MaxPos")),
        phase_search_max_speed_(items.Par("PhaseSearch_MaxSpeed")) {}

  // Takes the resolution from a travel per revolution.
  void SetResolution(double travel_per_revolution) {
    items_.Set(resolution_, QuotientOrZero(travel_per_revolution, counts_per_revolution_));
  }
  void Calculate() {
    SetCoil();
    const double travel = counts_per_revolution_ * resolution_.Value;
    travel_per_revolution_.Value = travel;
    items_.Set(phase_search_max_pos_, 3 * travel);
    items_.Set(phase_search_max_speed_, travel / 10);
    items_.Set(period_length_, QuotientOrZero(travel, pole_pairs_));
    if (CheckPeriodLength()) {
      SetForceConstant(travel);
      SetMotorSensor(period_length_.Value / 4, period_length_.Value / 12);
    }
    ShowPage(items_.Manager(), kTypeAFeedbackPage);
  }

 private:
  const double counts_per_revolution_;
  TWizParDouble& resolution_;
  TWizValDouble& travel_per_revolution_;
  TWizParDouble& phase_search_max_pos_;
  TWizParDouble& phase_search_max_speed_;
};

// A feedback whose commutation period length is given; the period over all pole pairs is shown.
class TTypeBMotor : public TRotaryMotor {
 public:
  explicit TTypeBMotor(const TWizItems& items)
      : TRotaryMotor(items),
        feedback_period_(items.Number("FBOnX3PeriodLength")),
        hall_angle_(items.OptionalNumber("MotSen_Hall_Distance_Err_Angle")) {}

  // Takes the commutation period from the feedback's period over all pole pairs.
  void SetPeriodLength() {
    period_length_.Value = QuotientOrZero(feedback_period_.Value, pole_pairs_);
  }
  double FeedbackPeriod() const { return feedback_period_.Value; }
  void Calculate() {
    SetCoil();
    const double period = period_length_.Value;
    period_length_.ActualValue = period;  // the drive commutates with it, kept or not
    feedback_period_.Value = pole_pairs_ * period;
    if (CheckPeriodLength()) {
      SetForceConstant(period);
      SetMotorSensor(period / 4, hall_angle_ ? hall_angle_->Value / 360 * period : period / 12);
    }
    ShowPage(items_.Manager(), kTypeBFeedbackPage);
  }

 private:
  TWizValDouble& feedback_period_;
  const TWizValDouble* hall_angle_;
};
}  // namespace

void CalculateECMotorTypeAProperty(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateECMotorTypeAProperty");
  TTypeAMotor(items).Calculate();
}

void CalculateECMotorTypeBProperty(TMotWizManager& manager) {
  const TWizItems items(manager, "CalculateECMotorTypeBProperty");
  TTypeBMotor(items).Calculate();
}

void ChangeECMotorCountDirection(TMotWizManager& manager) {
  const TWizItems items(manager, "ChangeECMotorCountDirection");
  TWizParDouble& phase_angle = items.Par("Com_PhaseAngle");
  if (manager.KeepActualValues || manager.NewActuator) return;
  // The mirrored angle, or none where the drive cannot hold it.
  double mirrored = kTwoPi - phase_angle.Value;
  if (mirrored > phase_angle.MaxValue || mirrored < 0) mirrored = 0.0;
  phase_angle.Value = phase_angle.ActualValue = mirrored;
}

void SetExtSensor_Resolution2(TMotWizManager& manager) {
  const TWizItems items(manager, "SetExtSensor_Resolution2");
  TTypeAMotor motor(items);
  motor.SetResolution(items.Number("ExtSensor_Resolution2").Value);
  motor.Calculate();
}

void SetFBOnX3PeriodLength(TMotWizManager& manager) {
  const TWizItems items(manager, "SetFBOnX3PeriodLength");
  TTypeBMotor motor(items);
  TWizParDouble& feedback_difference = items.Par("Maximal_Feedback_Difference");
  motor.SetPeriodLength();
  items.Set(feedback_difference, motor.FeedbackPeriod() / 4);
  motor.Calculate();
}

}  // namespace tav
