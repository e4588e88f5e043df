#pragma once

#include <string>

namespace tav {

class TParameterService;

// The drive parameters the motion limits come from, in SI units.
struct TZebMotionInputs {
  double ResistanceTemperature;  // 4619, °C of the resistance value 4511
  double Resistance;             // 4511
  double DriveCurrentLimit;      // 4100
  double MotorCurrentLimit;      // 4510
  double ForceConstant;          // 4513
  double MovingMass;             // 6240
  double VelocityAt72V;          // 9474
  double FrictionForce;          // 6207
  double ExternalForce;          // 6237
  double ExternalDirection;      // +1 or -1, by 6238
  double Orientation;            // 6206, radians
  double CurrentReserve;         // 9473, a fraction
  double SupplyVoltage;          // 5002
  double Dynamics;               // 9475, percent
  double MinPosition;            // 9280
  double MaxPosition;            // 9281
};

struct TZebMotionLimits {
  double MaxForce = 0;
  double MaxVelocity = 0;
  double MaxAcceleration = 0;
};

TZebMotionLimits ComputeZebMotionLimits(const TZebMotionInputs& in);

// The motion limits of the drive's actuator, computed from its parameters as last read.
class TZebMotionData {
 public:
  void Bind(const TParameterService& parameters) { parameters_ = &parameters; }

  // A drive that lacks one of the parameters leaves the limits at 0.
  void Calculate();
  const TZebMotionLimits& Limits() const { return limits_; }

  // In the current unit system, with the caption of the device unit (9 force, 6 velocity, 7
  // acceleration).
  std::string GetMaxForceText() const;
  std::string GetMaxVelocityText(int decimals) const;
  std::string GetMaxAccelerationText(int decimals) const;

 private:
  std::string Text(double value, int unit_number, int decimals) const;

  const TParameterService* parameters_ = nullptr;
  TZebMotionLimits limits_;
};

}  // namespace tav
