#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "device/devices/device.h"
#include "tests/app/forms/tree_app_form_fixture.h"

namespace tav {
class TAction;
}

namespace tav::test {

// The program run from a program folder laid out from app/dist (the one the build lays out unless
// given) on a drive that the simulator serves as drive_sim does; the test sets the drive up.
class ShippedDriveFixture : public TreeAppFormFixture {
 protected:
  explicit ShippedDriveFixture(
      const std::string& program_folder = TProgramRun::ShippedProgramFolder());

  // A SERVICE login through the login dialog, its check running once the services named (every
  // service of the drive unless named) have started; the debug log shows everything from the
  // start.
  void LoginThenWithServices(const std::function<void(TTreeAppForm&, TDevice&)>& check,
                             const std::vector<std::string>& services = {});
  // Runs until done holds, the program's and the drive's time going on while no answer is
  // awaited; false when ten minutes of that time went by first.
  bool Await(const std::function<bool()>& done);
  // Whether the device's start has ended with the services named (every one unless named)
  // started.
  static bool AllStarted(const TDevice& device, const std::vector<std::string>& services = {});
  // The names of those services that have not started, each followed by a blank.
  static std::string NotStarted(const TDevice& device,
                                const std::vector<std::string>& services = {});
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
  // Runs the command, whose file dialog the test expects, until its first message came, or that
  // many.
  void RunToMessage(TAction& command, size_t count = 1);
  // The codes of the requests that stopped the firmware (21), reset the drive (22) or wrote its
  // flash (32, 37), in order, of the drive (the fixture's unless given).
  static std::vector<std::string> FirmwareRequests(const sim::DriveModel& drive);
  std::vector<std::string> FirmwareRequests() const { return FirmwareRequests(drive_); }
};

}  // namespace tav::test
