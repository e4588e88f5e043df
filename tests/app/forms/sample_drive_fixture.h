#pragma once

#include <string>

#include "tests/app/forms/shipped_drive_fixture.h"
#include "tests/sim/drives/sample_drive.h"

namespace tav::test {

// The program run from a program folder laid out from app/dist (the one the build lays out unless
// given) on the sample drive that drive_sim serves by default, its scope events reaching the line.
class SampleDriveFixture : public ShippedDriveFixture {
 protected:
  explicit SampleDriveFixture(
      const std::string& program_folder = TProgramRun::ShippedProgramFolder());
  ~SampleDriveFixture();

  sim::SampleDrive sample_;
};

}  // namespace tav::test
