#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/units/unit_service.h"
#include "device/devices/device_manager.h"
#include "device/language/language_manager.h"
#include "edition/configurator/zeb_motion_cmd.h"
#include "script/storage/program_registry.h"
#include "tests/data/data_test_support.h"
#include "tests/support/scoped_main_scheduler.h"
#include "ui/application.h"
#include "ui/dialogs/scripted_dialogs.h"

namespace tav::test {

// The units of the test edition drive ("Firmware\zeb\Zeb_C1_V1S0.IN2": 1 um position counts,
// 0.1 N force counts), the language keys the configurator's data show, scripted dialogs, and the
// command definitions of the test program folder.
class ZebUnitsFixture : public testing::Test {
 protected:
  ZebUnitsFixture();
  ~ZebUnitsFixture() override;

  TUnitService& Units() const;
  // The definitions of a file of tests/data ("program/MCData/ZebConfiguratorCmdDef.stx").
  TZebMotionCmdList Definitions(const std::string& name = "program/MCData/ZebConfiguratorCmdDef.stx");

  TApplication application_;
  TScriptedDialogs dialogs_;
  ScopedMainScheduler main_;  // before the device: its tasks go first
  TDataStorage storage_;
  TProgramRegistry settings_;
  TDeviceManager manager_{settings_};
  TLanguageManager languages_;
};

}  // namespace tav::test
