#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "curves/data/curve.h"
#include "curves/types/curve_manager.h"
#include "curves/wizards/curve_wizard.h"
#include "data/units/unit_service.h"
#include "tests/data/modules/module_service_fixture.h"
#include "tests/support/temp_folder.h"

namespace tav::test {

// An offline drive of the motion module, whose units the curves and generators convert
// through, shown in Metric; the program's curve manager with the tests' curve type file and
// curve information. Message boxes are kept in boxes_ and answered with OK.
class CurveFixture : public ModuleServiceFixture {
 protected:
  CurveFixture();
  ~CurveFixture() override;

  // The program path of a file of the tests' program folder ("Archives/...").
  static std::string ProgramFile(const std::string& name);
  TUnitService& Units() const { return *units_; }
  // A curve made by Create on the drive's units.
  std::unique_ptr<TCurve> NewCurve();
  // A curve made by CreateOpen from a stored curve's script text ([D /Header [D ...] /Data
  // [D /Info [D ...] /Data [A ...]]]), on the drive's units.
  std::unique_ptr<TCurve> OpenCurve(const std::string& stored);
  // The same from a file of tests/data.
  std::unique_ptr<TCurve> OpenCurveFile(const std::string& name);
  // The stored lift curve of tests/data/curves: time type 11, five setpoints over 0.2 s.
  std::unique_ptr<TCurve> Lift() { return OpenCurveFile("curves/lift_curve.stx"); }
  // The bytes of a file of tests/data.
  static std::string ReadFixture(const std::string& name);
  // The text of the program exception that action raises; empty when it raises none.
  static std::string ErrorOf(const std::function<void()>& action);
  // The registered generator of the name.
  TCurveWizard& Wizard(const std::string& name) const;
  // CheckParameters of the generator with the edits' texts.
  bool Check(const std::string& name, const std::vector<std::string>& edits,
             int32_t max_points = 16001) const;

  TTempFolder folder_;
  std::unique_ptr<TCurveManager> curves_;

 private:
  std::unique_ptr<TCurve> OpenStored(TSLObject* stored);

  TUnitService* units_ = nullptr;
};

}  // namespace tav::test
