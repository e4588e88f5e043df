/*
 * Puts the scope's events, framed as telegrams, on the line while the fixture lives; the handler
 * captures the fixture, so the destructor clears it.
 */
#include "tests/app/forms/sample_drive_fixture.h"

namespace tav::test {

SampleDriveFixture::SampleDriveFixture(const std::string& program_folder)
    : ShippedDriveFixture(program_folder),
      sample_(drive_, program_folder + "Firmware", [this] { return clock_.Now(); }) {
  drive_.Scope().OnEvent = [this](const std::string& telegram) {
    line_.WriteRaw(sim::PtyTransport::Frame(telegram));
  };
}

SampleDriveFixture::~SampleDriveFixture() { drive_.Scope().OnEvent = nullptr; }

}  // namespace tav::test
