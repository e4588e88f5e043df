#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/devices/device.h"
#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/sim/drives/sample_drive.h"

namespace tav {
class TAction;
}

namespace tav::test {

// The program run from a program folder laid out from app/dist (the one the build lays out unless
// given) on the sample drive that drive_sim serves by default, its scope events reaching the line.
class SampleDriveFixture : public TreeAppFormFixture {
 protected:
  explicit SampleDriveFixture(
      const std::string& program_folder = TProgramRun::ShippedProgramFolder());
  ~SampleDriveFixture();

  // A SERVICE login through the login dialog, its check running once every service of the drive
  // has started; the debug log shows everything from the start.
  void LoginThenWithServices(const std::function<void(TTreeAppForm&, TDevice&)>& check);
  // Runs until done holds, the program's and the drive's time going on while no answer is
  // awaited; false when ten minutes of that time went by first.
  bool Await(const std::function<bool()>& done);
  static bool AllStarted(const TDevice& device);
  // The names of the device's services that have not started, each followed by a blank.
  static std::string NotStarted(const TDevice& device);
  template <class TService>
  static TService& Service(const TDevice& device, const std::string& name) {
    return dynamic_cast<TService&>(device.GetService(name));
  }
  static bool FirmwareRuns(const TDevice& device);
  // Runs File > Export ... or File > Import ... (the command) with the file (a bare name is one of
  // the folder the dialog opens) and every item, answering the messages given with Yes, the last
  // with OK, until the transfer is done.
  void TransferEveryItem(TAction& command, TDevice& device, const std::string& file,
                         const std::vector<std::string>& messages);

  sim::SampleDrive sample_;
};

}  // namespace tav::test
