#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/app/forms/tree_app_form_fixture.h"
#include "tests/sim/drive_operation.h"

namespace tav {

class TControlPanelService;
class TErrorsService;
class TMessagesService;
class TRingService;
class TTreeAppForm;

namespace test {

// The device tree window after a SERVICE login to the simulated drive "BOX1" on "COM3", which
// runs the drive-operation trees "DrvOp_T1_V1" and "DrvMc_T1_V1": its position 1234 holds 5, its layer headings
// "MC", "Intf" and "Appl", its clock 12 h 184500 ms. Its operation runs as the simulator's model
// of it: firmware 3.5 on hardware type 2, no bit forced, bit 0 from the interface, bit 3 from
// input X4.7 inverted, scale parameters 10, 100 and 1000, the motor homed.
class DriveOperationFixture : public TreeAppFormFixture {
 protected:
  DriveOperationFixture();
  // The drive runs those trees after "DrvOp_T1_V1" and "DrvMc_T1_V1" and keeps its memory in the
  // layout.
  explicit DriveOperationFixture(const std::vector<std::string>& more_trees,
                                 const sim::DriveLayout& layout = {});

  // The services of the device the login opened.
  static TErrorsService& Errors();
  static TMessagesService& Messages();
  static TControlPanelService& ControlPanel();
  // The window once both ring services run.
  static void SettleRings(TTreeAppForm& window);
  // Runs the loop until done() holds, the clock moving on by step_ms in each pass in which no
  // answer of the drive is awaited and hold() (if given) is false: an answer a loaded machine
  // delays must not time out while the loop races on.
  void RunTicksUntil(int64_t step_ms, const std::function<bool()>& done,
                     const std::function<bool()>& hold = nullptr);
  // Runs the loop, the clock ticking as above, until the clock has moved on by ms.
  void RunTicksFor(int64_t ms, int64_t step_ms, const std::function<bool()>& hold = nullptr);
  // Runs the loop until done() holds, timing out the request the drive leaves unanswered: the
  // clock moves on by the reply time-out once, while that request alone is awaited.
  void RunUntilTheUnansweredRequestTimedOut(const std::function<bool()>& done);
  // Asks the service to read its ring and waits until that read and any asked meanwhile ended.
  void ReadRing(TRingService& service);
  // How many requests the drive got with these bytes, in hexadecimal ("04 01").
  int CountRequests(const std::string& hex) const;
  // A file of tests/data/drive/.
  static std::string DataFile(const std::string& name);
  static std::string ReadFile(const std::string& path);

  sim::DriveOperation operation_{drive_.Memory()};

 private:
  // One pass of the loop's ticks: whether the clock moved on.
  bool Tick(int64_t step_ms, const std::function<bool()>& hold);
};

}  // namespace test
}  // namespace tav
