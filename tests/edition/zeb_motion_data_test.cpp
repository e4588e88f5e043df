// The motion limits of the edition's actuator.
#include "edition/configurator/zeb_motion_data.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// 20 N/A, a tenth of current in reserve, 10 N friction, 2 kg, 3 m/s at 72 V, 0.1 m stroke,
// horizontal, no external force; the current limits to 5 A.
TZebMotionInputs Axis(double dynamics) {
  TZebMotionInputs in{};
  in.ResistanceTemperature = 20;
  in.Resistance = 10;
  in.DriveCurrentLimit = 10;
  in.MotorCurrentLimit = 5;
  in.ForceConstant = 20;
  in.MovingMass = 2;
  in.VelocityAt72V = 3;
  in.FrictionForce = 10;
  in.ExternalDirection = 1;
  in.CurrentReserve = 0.1;
  in.SupplyVoltage = 72;
  in.Dynamics = dynamics;
  in.MaxPosition = 0.1;
  return in;
}

struct LimitsCase {
  double dynamics;
  double force, acceleration, velocity;
};

class ZebMotionLimitsTest : public testing::TestWithParam<LimitsCase> {};

TEST_P(ZebMotionLimitsTest, FollowTheActuator) {
  const TZebMotionLimits limits = ComputeZebMotionLimits(Axis(GetParam().dynamics));
  EXPECT_DOUBLE_EQ(limits.MaxForce, GetParam().force);
  EXPECT_DOUBLE_EQ(limits.MaxAcceleration, GetParam().acceleration);
  EXPECT_DOUBLE_EQ(limits.MaxVelocity, GetParam().velocity);
}

INSTANTIATE_TEST_SUITE_P(Dynamics, ZebMotionLimitsTest,
                         testing::Values(LimitsCase{100, 100, 40, 2}, LimitsCase{50, 100, 10, 0.5}));

TEST(ZebMotionLimits, ThinResistanceLimitsTheCurrent) {
  TZebMotionInputs in = Axis(100);
  in.MotorCurrentLimit = 50;  // 72 V / 11.95 Ohm = 6.025 A
  EXPECT_NEAR(ComputeZebMotionLimits(in).MaxForce, 72 / 11.95 * 20, 1e-9);
}

TEST(ZebMotionLimits, NoMassGivesNoAccelerationAndNoVelocity) {
  TZebMotionInputs in = Axis(100);
  in.MovingMass = 0;
  EXPECT_EQ(ComputeZebMotionLimits(in).MaxAcceleration, 0);
  EXPECT_EQ(ComputeZebMotionLimits(in).MaxVelocity, 0);
}

TEST(ZebMotionLimits, AVerticalLoadHeavierThanTheForceCannotMove) {
  TZebMotionInputs in = Axis(100);
  in.Orientation = 1.5707963267948966;
  in.MovingMass = 10;  // 98 N against 80 N
  EXPECT_EQ(ComputeZebMotionLimits(in).MaxAcceleration, 0);
}

}  // namespace
}  // namespace tav
