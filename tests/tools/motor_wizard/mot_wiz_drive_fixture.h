#pragma once

#include <functional>
#include <string>

#include "tests/app/forms/tree_app_form_fixture.h"
#include "tools/motor_wizard/mot_wiz_manager.h"

namespace tav {

class TParameterService;

namespace test {

// Two bytes and four bytes of a drive parameter's raw value, as the simulator's memory holds them.
std::string Word(uint16_t value);
std::string Long(int32_t value);

// The motor wizard at a drive that the program opened: a login on "COM3" leads to the drive
// simulator, whose motor tree holds the values set in its memory; the definitions and the
// language texts are the program folder's. The drive runs firmware 4.2, names the definition
// "LinA" and holds a stroke of 0.1 m, a peak current of 2.5 A, the slider label "S9" and the
// slider direction 3.
class MotWizDriveFixture : public TreeAppFormFixture {
 protected:
  MotWizDriveFixture();

  // After the login, with the drive's values read as the window's lists read them, check runs
  // with the program's motor wizard and the drive.
  void WithWizard(const std::function<void(TMotWizManager&, TDevice&)>& check);
  static void ReadTree(TParameterService& service);
  static std::string Motors(const std::string& name);
  template <class T>
  static T& Par(TMotWizManager& manager, const std::string& name) {
    return dynamic_cast<T&>(*manager.GetParameter(name));
  }
};

}  // namespace test
}  // namespace tav
