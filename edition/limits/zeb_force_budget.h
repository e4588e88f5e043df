#pragma once

namespace tav {

// The drive's values behind the force budget of its linear motor, in SI.
struct TZebDriveData {
  double MaxPos = 0;       // work stroke s_max
  double Friction = 0;     // dry friction F_fric
  double ForceFactor = 0;  // η
  double MovingMass = 0;   // m_move
  double SpeedRef = 0;     // speed at 72 V
  double ForceConst = 0;   // K_f
  double PhaseRes = 0;     // R
  double MaxCurrent = 0;   // of the motor
  double CurrentLimit = 0;  // of the current-limit parameter
};

// The table's application settings, in SI (orientation in radians).
struct TZebSettings {
  double Voltage = 0;
  double Payload = 0;
  double Orientation = 0;
  double ExtForce = 0;
};

// The force budget of the linear motor: the force the motor makes with the usable current must
// carry the static load (gravity along the axis and the external force) with room left to
// accelerate.
class TZebForceBudget {
 public:
  static constexpr double kGravity = 9.8064;

  TZebForceBudget(const TZebDriveData& drive, const TZebSettings& settings)
      : drive_(drive), settings_(settings) {}

  // min(V / R, the current limit parameter, the motor's current).
  double CurrentLimit(double voltage) const;
  // The force of the usable current, before friction and the force factor.
  double MotorForce(double voltage) const { return CurrentLimit(voltage) * drive_.ForceConst; }
  // max(0, η × I(V) × K_f − F_fric).
  double AvailableForce(double voltage) const;
  // sin θ × m × g − F_ext.
  double StaticForce(double mass) const;
  // What is left of the available force when the mass stands still; above 0 it can accelerate.
  // A mass of 0 or less has no acceleration, so the reserve alone decides.
  double ForceReserve(double voltage, double mass) const;
  bool CanMove(double voltage, double mass) const { return ForceReserve(voltage, mass) > 0; }
  // The reserve over the mass; not above 0 when the mass is 0 or less.
  double Acceleration(double voltage, double mass) const;

  const TZebDriveData& Drive() const { return drive_; }
  const TZebSettings& Settings() const { return settings_; }

 private:
  TZebDriveData drive_;
  TZebSettings settings_;
};

}  // namespace tav
