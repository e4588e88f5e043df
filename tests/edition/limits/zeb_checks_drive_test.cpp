/*
 * Checks that the limits are computed from what a started drive delivers: its setup values,
 * parameters and motor data. The drive must have started and answered a status poll before
 * LoadSetup() and the checks are built on the service.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/limits/zeb_checks.h"
#include "edition/table/zeb_table.h"
#include "tests/edition/zeb_table_fixture.h"

namespace tav {
namespace {

using ZebChecksDriveTest = test::ZebTableFixture;

TEST_F(ZebChecksDriveTest, TheChecksTakeTheDrivesSetupParametersAndMotorData) {
  TDevice& device = OpenZeb();
  ASSERT_TRUE(DriveStarted());
  TZebService& service = Zeb(device);
  ASSERT_TRUE(StatusPolls(1));
  service.LoadSetup();
  TZebChecks checks(service);
  // Fetches the drive data anew at each use, so that the values after Recalc() are seen.
  const auto drive = [&] { return checks.Budget().Drive(); };
  EXPECT_DOUBLE_EQ(drive().MaxPos, 0.1);      // setup value 8353
  EXPECT_DOUBLE_EQ(drive().Friction, 10);     // setup value 8289
  EXPECT_DOUBLE_EQ(drive().ForceFactor, 0.9);  // parameter 8357, raw
  EXPECT_DOUBLE_EQ(drive().MovingMass, 1.2);  // the stator's, mounting 1
  EXPECT_DOUBLE_EQ(drive().SpeedRef, 2);
  EXPECT_DOUBLE_EQ(drive().ForceConst, 15);  // the motor data of 06h
  EXPECT_DOUBLE_EQ(drive().PhaseRes, 0.23);
  EXPECT_DOUBLE_EQ(drive().MaxCurrent, 3);
  EXPECT_DOUBLE_EQ(drive().CurrentLimit, 3);  // parameter 8465
  EXPECT_EQ(checks.Limits().MaxPos, 1000000);
  EXPECT_EQ(DeviceTreeNames(service), std::vector<std::string>{"Zeb_T1_V01S02"});

  service.SetSetupValue(8272, 2);  // the slider moves
  // The voltage is held in hundredths of a volt. The changes here and above take effect with
  // Recalc().
  service.Table().Voltage = 2400;
  checks.Recalc();
  EXPECT_DOUBLE_EQ(drive().MovingMass, 0.8);
  EXPECT_DOUBLE_EQ(checks.Budget().Settings().Voltage, 24);
}

}  // namespace
}  // namespace tav
