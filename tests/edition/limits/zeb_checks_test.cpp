/*
 * Checks the rules that decide whether a table, an actuator file or a configuration fits a drive.
 * The fixture loads the shipped texts, motor data and units and opens a table from a stored
 * configuration; a test varies the table and the drive data and then builds a TZebChecks from
 * them, which works out the force budget. The expected results are the texts a user would read, or
 * an empty text where a value is accepted. The last tests cover the comparison of tree names and
 * the choice of the orientation image, which need no table.
 */
#include "edition/limits/zeb_checks.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "device/model/model_manager.h"
#include "edition/manager/zeb_manager.h"
#include "edition/table/zeb_table.h"
#include "script/composites/sl_array.h"
#include "script/composites/sl_dictionary.h"
#include "script/storage/sl_storage_object.h"
#include "script/storage/storage_manager.h"
#include "tests/data/data_test_support.h"
#include "tests/support/scoped_main_scheduler.h"

namespace tav {
namespace {

// The table "My Axis" of the table drive's configuration: 48 V, 1 kg payload, horizontal, 5 N
// external force; row 1 an absolute move to 90 mm with 0.5 kg extra payload, row 2 a relative
// move of -20 mm, row 3 a press to 95 mm with at most 20 N.
class ZebChecksTest : public testing::Test {
 protected:
  // The manager is filled before ZebManager points to it, and the languages are loaded before one
  // of them is selected. The units come from the shipped firmware file and the table from the
  // stored configuration.
  ZebChecksTest() {
    zeb_manager_.LoadCommands(Shipped("ZebCmdDef.stx"));
    zeb_manager_.LoadLanguages(Shipped("ZebLangDef.stx"));
    zeb_manager_.LoadMotorTypes(Shipped("ZebMotData.stx"));
    zeb_manager_.SetLanguage("English");
    ZebManager = &zeb_manager_;
    const TRef<TSLObject> tree =
        CurrentStorageManager()
            .GetObjectForReading(test::TDataStorage::ShippedPath("Firmware/Zeb_T1_V01S02.IN2"))
            ->GetData();
    units_ = TZebUnits::FromRecords(
        As<TSLArray>(As<TSLDictionary>(tree.Get()).GetObjWithName("Units")));
    const TRef<TSLDictionary> configuration = Load("edition/zeb/same_tree.zeb");
    const TSLDictionary& item = TableItem(*configuration);
    const auto& stored = As<TSLDictionary>(item.GetObjWithName("Data"));
    table_.CreateOpen(As<TSLDictionary>(stored.GetObjWithName("Info")),
                      As<TSLDictionary>(stored.GetObjWithName("Data")));
  }
  // ZebManager is global and must not keep pointing to a member of a fixture that is gone.
  ~ZebChecksTest() override { ZebManager = nullptr; }

  static std::string Shipped(const std::string& name) {
    return test::TDataStorage::ShippedPath("Archives/ObjectLoader.sla/" + name);
  }
  TRef<TSLDictionary> Load(const std::string& name) const {
    return TRef<TSLDictionary>(&As<TSLDictionary>(storage_.LoadFixture(name).Get()));
  }
  // Takes the last item of the configuration, so the fixture file has to keep its table at the end
  // of the list.
  static const TSLDictionary& TableItem(const TSLDictionary& configuration) {
    const auto& items = As<TSLArray>(configuration.GetObjWithName("Items"));
    return As<TSLDictionary>(items.GetObjAtIndex(items.GetCount() - 1));
  }
  // The drive of the table: 100 mm stroke, 10 N friction, force factor 0.9, 1.2 kg moved,
  // 2 m/s at 72 V, 15 N/A, 12 Ohm, 3 A of motor and current limit.
  static TZebDriveData Drive() {
    TZebDriveData drive;
    drive.MaxPos = 0.1;
    drive.Friction = 10;
    drive.ForceFactor = 0.9;
    drive.MovingMass = 1.2;
    drive.SpeedRef = 2;
    drive.ForceConst = 15;
    drive.PhaseRes = 12;
    drive.MaxCurrent = 3;
    drive.CurrentLimit = 3;
    return drive;
  }

  test::ScopedMainScheduler scheduler_;
  test::TDataStorage storage_;
  TModelManager model_{nullptr};
  TZebManager zeb_manager_;
  TZebUnits units_;
  // Takes model_ in its constructor and so has to stay declared after it.
  TZebTable table_{model_};
};

// The speed limit is the smaller of two values: the reference speed scaled by the voltage, 2 m/s x
// 48 V / 72 V = 1.333 m/s, and the speed reachable within the stroke, the root of stroke times
// acceleration.
TEST_F(ZebChecksTest, TheLimitsFollowTheForceBudget) {
  struct Case {
    const char* what;
    double moving_mass;
    double friction;
    int32_t payload;    // g
    int32_t ext_force;  // cN
    const char* speed;
    const char* acceleration;
  };
  // The table's own settings leave 40.5 N - 10 N - 5 N = 25.5 N for 2.2 kg, which is 11.59 m/s2. A
  // friction of 50 N exceeds the 40.5 N, and the limits then stop at 0 instead of turning
  // negative. Without any mass there is no acceleration to state, so dashes are shown.
  const Case cases[] = {
      // 30.5 N over 1.2 kg; the speed is that of 48 V.
      {"payload, orientation and force 0: F_avail / m_move", 1.2, 10, 0, 0, "1.333 m/s",
       "25.42 m/s2"},
      // 25.5 N over 2.2 kg; sqrt(0.1 m x 11.59 m/s2) is below the speed of 48 V.
      {"the table's settings", 1.2, 10, 1000, 500, "1.077 m/s", "11.59 m/s2"},
      {"no mass moves: the speed of the voltage, no acceleration", 0, 10, 0, 500, "1.333 m/s",
       "---"},
      {"the friction takes the whole force", 1.2, 50, 1000, 500, "0 m/s", "0 m/s2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZebDriveData drive = Drive();
    drive.MovingMass = c.moving_mass;
    drive.Friction = c.friction;
    table_.Payload = c.payload;
    table_.ExtForce = c.ext_force;
    // Built after the table and the drive data are set, because the constructor computes the
    // limits.
    const TZebChecks checks(table_, drive, units_);
    const TZebLimits& limits = checks.Limits();
    EXPECT_EQ(checks.LimitText(zdPosition, limits.MaxPos), "0.1 m");
    EXPECT_EQ(checks.LimitText(zdSpeed, limits.MaxSpeed), c.speed);
    EXPECT_EQ(checks.LimitText(zdAcceleration, limits.MaxAcc), c.acceleration);
    // The largest press force is the plain 45 N: the force factor of 0.9 and the friction do not
    // reduce it.
    EXPECT_EQ(checks.LimitText(zdForce, limits.MaxForce), "45 N");  // 3 A x 15 N/A
  }
}

// Refused are values outside their fixed range and values for which the force no longer suffices.
// A setting is also checked against the rows of the table, and the message then names the row.
TEST_F(ZebChecksTest, SettingsAndCommandValuesAreCheckedAgainstTheBudget) {
  enum Check { Payload, Orientation, Voltage, ExtForce, Position, Extra, Speed, Press };
  struct Case {
    const char* what;
    Check check;
    int64_t value;
    // An empty text means that the value is accepted.
    const char* refusal;
    const char* command = "";
    double friction = 10;
    double moving_mass = 1.2;
    int32_t orientation = 0;   // of the table
    // Lowered or raised for row 3 alone, to see whether a new voltage still allows its press
    // command.
    int64_t press_force = 2000;  // of row 3
  };
  // At -90 degrees the weight and the external force add up: 1.2 kg + 1 kg + 0.5 kg weigh 26.5 N,
  // and with 5 N that exceeds the 30.5 N. At +90 degrees the 5 N help instead: 1.4 kg extra needs
  // 35.3 N - 5 N = 30.3 N and passes, 1.5 kg needs 31.3 N and does not. At 24 V the resistance of
  // 12 Ohm lets 2 A flow, which gives 30 N.
  const Case cases[] = {
      {"payload 0", Payload, 0, ""},
      {"negative payload", Payload, -1, "The payload must not be negative."},
      {"no mass moves: the reserve decides", Payload, 0, "", "", 10, 0},
      {"orientation +90", Orientation, 90, ""},
      {"orientation 91", Orientation, 91,
       "The orientation must lie between -90 and +90 degrees."},
      {"orientation -91", Orientation, -91,
       "The orientation must lie between -90 and +90 degrees."},
      {"orientation -90: row 1's extra payload hangs on the external force", Orientation, -90,
       "The extra payload of row 1 is too large for this orientation."},
      {"voltage 24", Voltage, 2400, ""},
      {"voltage 72", Voltage, 7200, ""},
      {"voltage 23", Voltage, 2300, "The supply voltage must lie between 24 V and 72 V."},
      {"voltage 73", Voltage, 7300, "The supply voltage must lie between 24 V and 72 V."},
      {"24 V give 30 N, below row 3's 35 N", Voltage, 2400,
       "The press force of row 3 is too large for this supply voltage.", "", 10, 1.2, 0, 3500},
      {"external force 25 N", ExtForce, 2500, ""},
      {"external force 31 N", ExtForce, 3100,
       "The external force is too large for the payload."},
      {"friction above the force: payload", Payload, 0,
       "The payload is too large for the actuator.", "", 50},
      {"friction above the force: orientation", Orientation, 0,
       "The payload is too large for this orientation.", "", 50},
      {"friction above the force: voltage", Voltage, 7200,
       "The payload is too large for this supply voltage.", "", 50},
      {"friction above the force: external force", ExtForce, 0,
       "The external force is too large for the payload.", "", 50},
      {"absolute move to the stroke", Position, 1000000, "", "AbsMove"},
      {"absolute move beyond", Position, 1000100,
       "The position must lie between 0 m and 0.1 m.", "AbsMove"},
      {"press below 0", Position, -100, "The position must lie between 0 m and 0.1 m.",
       "PressToPos"},
      {"relative move of -s_max", Position, -1000000, "", "RelMove"},
      {"relative move of -s_max - 100", Position, -1000100,
       "The position must lie between -0.1 m and 0.1 m.", "RelMove"},
      {"no position of its own", Position, 99999999, "", "NOP"},
      {"negative extra payload", Extra, -1, "The payload must not be negative."},
      {"vertical, 1.4 kg extra", Extra, 1400, "", "", 10, 1.2, 90},
      {"vertical, 1.5 kg extra", Extra, 1500,
       "The extra payload is too large for the actuator.", "", 10, 1.2, 90},
      {"speed 150 %", Speed, 150, ""},
      {"speed 151 %", Speed, 151, "The speed must lie between 0 and 150 %."},
      {"speed -1 %", Speed, -1, "The speed must lie between 0 and 150 %."},
      {"press force of F_max", Press, 4500, ""},
      {"press force beyond F_max", Press, 4600, "The force (N) must lie between 0 and 45 N."},
      {"negative press force", Press, -100, "The force (N) must lie between 0 and 45 N."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TZebDriveData drive = Drive();
    drive.Friction = c.friction;
    drive.MovingMass = c.moving_mass;
    // The table is shared by the cases, so its orientation and press force are set anew for each;
    // the checked value itself is just handed over and not stored.
    table_.Orientation = c.orientation;
    // Rows are counted from 0 here and from 1 in the messages, so index 2 is row 3.
    table_.SetCommandInteger(2, "MaxPressForce", c.press_force);
    const TZebChecks checks(table_, drive, units_);
    std::string refusal;
    switch (c.check) {
      case Payload: refusal = checks.CheckSetting(TZebSetting::Payload, c.value); break;
      case Orientation: refusal = checks.CheckSetting(TZebSetting::Orientation, c.value); break;
      case Voltage: refusal = checks.CheckSetting(TZebSetting::Voltage, c.value); break;
      case ExtForce: refusal = checks.CheckSetting(TZebSetting::ExtForce, c.value); break;
      case Position: refusal = checks.CheckPosition(c.command, c.value); break;
      case Extra: refusal = checks.CheckExtraPayload(c.value); break;
      // Called without an object, since the range of 0 to 150 % depends on neither the table nor
      // the drive.
      case Speed: refusal = TZebChecks::CheckSpeedPercent(c.value); break;
      case Press: refusal = checks.CheckPressForce(c.value); break;
    }
    EXPECT_EQ(refusal, c.refusal);
  }
}

// A file of another version is an error and is not loaded, whereas a stroke or force that does not
// suit the table gives a warning. The device part of the tree name may differ, so an actuator file
// saved for another controller is accepted.
TEST_F(ZebChecksTest, AModuleChangeChecksTreeStrokeAndForce) {
  const std::vector<std::string> drive_trees = {"Zeb_T1_V01S02", "Bus_T4_V02S00"};
  struct Case {
    const char* file;  // "" for a file without items
    std::vector<std::string> device_trees;
    TZebFileCheck::TVerdict verdict;
    const char* text;
    // Upright, the actuator has to carry the weight; lying flat, just the friction and the
    // external force count.
    int32_t orientation = 0;     // of the table
    int64_t press_force = 2000;  // of row 3
  };
  // The largest position is row 3's press to 95 mm, beyond the 90 mm of row 1. The weak actuator
  // gives 16.2 N: too little for pressing with 20 N, enough for 8 N + 5 N once the press force is
  // 0. Setting that force to 0 in the upright case keeps the press warning out, so that the load
  // is what gets reported.
  const Case cases[] = {
      // 16.5 N/A x 0.9 x 3 A = 44.55 N against 20 N of pressing and 8 N + 5 N.
      {"fits.adf", drive_trees, TZebFileCheck::Accepted, ""},
      {"other_device_part.adf", drive_trees, TZebFileCheck::Accepted, ""},
      {"other_version.adf", drive_trees, TZebFileCheck::Error,
       "The actuator definition was not loaded: \nits version 02.00 is not supported."},
      {"short_stroke.adf", drive_trees, TZebFileCheck::Warning,
       "The largest table position 0.095 m exceeds the actuator stroke 0.05 m !"},
      // 9 N/A x 0.6 x 3 A = 16.2 N.
      {"weak_force.adf", drive_trees, TZebFileCheck::Warning,
       "The press force 20 N of the table exceeds the force of the actuator 16.2 N !"},
      // Upright, 1 kg + 0.9 kg + 0.5 kg weigh 23.5 N, less 5 N, plus 8 N of friction.
      {"weak_force.adf", drive_trees, TZebFileCheck::Warning,
       "The actuator cannot carry the payload and the external force.", 90, 0},
      {"weak_force.adf", drive_trees, TZebFileCheck::Accepted, "", 0, 0},
      {"", drive_trees, TZebFileCheck::Ignored, ""},
      // The version agrees, the product line does not.
      {"../zeb/no_tree.zeb", {"Zeb_T1_V02S01"}, TZebFileCheck::Warning,
       "The file is no actuator definition of this edition."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    table_.Orientation = c.orientation;
    table_.SetCommandInteger(2, "MaxPressForce", c.press_force);
    const TZebChecks checks(table_, Drive(), units_);
    // An empty dictionary stands for a file without items, which is ignored without a message.
    const TRef<TSLDictionary> file =
        *c.file ? Load(std::string("edition/adf/") + c.file) : MakeRef<TSLDictionary>();
    const TZebFileCheck check = checks.CheckModuleChange(*file, c.device_trees);
    EXPECT_EQ(check.Verdict, c.verdict);
    EXPECT_EQ(check.Text, c.text);
  }
}

// The data come out in metres, newtons and kilograms, which are the units of the force budget.
TEST_F(ZebChecksTest, AnActuatorDefinitionGivesItsValuesInSI) {
  const TZebActuatorData actuator = ReadActuatorData(*Load("edition/adf/fits.adf"));
  EXPECT_DOUBLE_EQ(actuator.Stroke, 0.15);
  EXPECT_EQ(actuator.MotorType, 2);
  EXPECT_DOUBLE_EQ(actuator.Overlap, 0.9);
  EXPECT_DOUBLE_EQ(actuator.Friction, 8);
  EXPECT_EQ(actuator.MovedPart, 1);
  EXPECT_DOUBLE_EQ(actuator.ActiveMass, 0.9);
  EXPECT_DOUBLE_EQ(actuator.PassiveMass, 1.6);
  // A configuration holds no actuator definition; reading one from it gives zeros and does not
  // fail.
  const TZebActuatorData none = ReadActuatorData(*Load("edition/zeb/same_tree.zeb"));
  EXPECT_EQ(none.MotorType, 0);
  EXPECT_EQ(none.Stroke, 0);
}

// Stricter than the check of an actuator file: here a different controller is an error as well. A
// file that names no tree is ignored.
TEST_F(ZebChecksTest, AConfigurationMustBeOfTheDrivesOwnTree) {
  const std::vector<std::string> drive_trees = {"Zeb_T1_V01S02", "Bus_T4_V02S00"};
  struct Case {
    const char* file;
    TZebFileCheck::TVerdict verdict;
    const char* text;
  };
  const Case cases[] = {
      {"same_tree.zeb", TZebFileCheck::Accepted, ""},
      {"other_device.zeb", TZebFileCheck::Error,
       "The configuration was not loaded: \nit was saved for the controller T2, not for this "
       "one."},
      {"other_version.zeb", TZebFileCheck::Error,
       "The configuration was not loaded: \nits version 02.00 is not supported."},
      {"no_tree.zeb", TZebFileCheck::Ignored, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const TZebFileCheck check =
        CheckConfigurationFile(*Load(std::string("edition/zeb/") + c.file), drive_trees);
    EXPECT_EQ(check.Verdict, c.verdict);
    EXPECT_EQ(check.Text, c.text);
  }
  // The file's bus module is not on this drive.
  const TZebFileCheck foreign =
      CheckConfigurationFile(*Load("edition/zeb/same_tree.zeb"), {"Zeb_T1_V01S02"});
  EXPECT_EQ(foreign.Verdict, TZebFileCheck::Warning);
  EXPECT_EQ(foreign.Text, "The file is no configuration of this edition.");
}

// The strict comparison wants equal names. The loose one still wants the same first part and the
// same version, but lets the second part differ and, as the third case shows, also what follows
// the version. A name that lacks parts does not match a longer one.
TEST(ZebTreeNameTest, LooseNamesMayDifferInTheDevicePartOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool strict;
    bool loose;
  };
  const Case cases[] = {
      {"Zeb_T1_V01S02", "Zeb_T1_V01S02", true, true},
      {"Zeb_T1_V01S02", "Zeb_T2_V01S02", false, true},
      {"Zeb_T1_V01S02_A", "Zeb_T2_V01S02_B", false, true},
      {"Zeb_T1_V01S02", "Zeb_T1_V01S03", false, false},
      {"Zeb_T1_V01S02", "Osc_T1_V01S02", false, false},
      {"Zeb", "Zeb_T1", false, false},
      {"", "", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " ~ " + c.b);
    EXPECT_EQ(TreeNameMatches(c.a, c.b, false), c.strict);
    EXPECT_EQ(TreeNameMatches(c.a, c.b, true), c.loose);
    // The order of the two names must make no difference.
    EXPECT_EQ(TreeNameMatches(c.b, c.a, true), c.loose);
  }
}

// Slanted axes share one image per sign, and the two upright positions have their own. A value
// beyond the range, such as 91, falls back to 93, the image of the horizontal axis.
TEST(ZebOrientationImageTest, TheImageFollowsTheSideOfTheAxis) {
  const std::pair<int32_t, int32_t> cases[] = {{-90, 90}, {-89, 92}, {-1, 92}, {0, 93},
                                               {1, 91},   {89, 91},  {90, 89}, {91, 93}};
  for (const auto& [degrees, image] : cases) {
    EXPECT_EQ(TZebChecks::OrientationImage(degrees), image) << degrees;
  }
}

}  // namespace
}  // namespace tav
