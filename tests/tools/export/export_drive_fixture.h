#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "tests/app/forms/tree_app_form_fixture.h"

namespace tav {
class TTreeAppForm;
class TParameter;
class TParameterService;
class TVariableService;
}  // namespace tav

namespace tav::test {

// The device tree window after a SERVICE login to the simulator serving the export tests' drive:
// the trees "Export_T1_V1" (values set in the drive's memory, parameter 1377 at 3) and
// "ExportApp_T1_V1" (every value at its default, and the variable section "Monitor").
class ExportDriveFixture : public testing::Test, public TreeAppFormFixture {
 protected:
  ExportDriveFixture();

  // Once every value and the variables are in, check runs with the drive's services; window_ is
  // the device tree window meanwhile.
  void WithDrive(std::function<void(TParameterService&, TVariableService&)> check);

  // A value of the parameter taken as the drive had sent it.
  static void SetRaw(TParameter& node, int64_t raw);
  static std::string GoldenFile(const std::string& name);
  static std::string ReadFile(const std::string& path);

  TTreeAppForm* window_ = nullptr;
};

}  // namespace tav::test
