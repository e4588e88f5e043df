#pragma once

#include <functional>
#include <string>
#include <vector>

#include "device/config/data_item.h"
#include "drive/command_table/command_table_service.h"
#include "tests/drive/drive_operation_fixture.h"
#include "tests/sim/drive_command_table.h"

namespace tav {

class TTreeAppForm;

namespace test {

// The drive keeps its table where the module "DrvCt_T1_V1" says, preset; its motion control is
// installed and runs.
class CommandTableFixture : public DriveOperationFixture {
 protected:
  explicit CommandTableFixture(const std::vector<std::string>& more_trees = {"DrvCt_T1_V1"},
                               const sim::DriveLayout& layout = {});

  // The SERVICE login, once the start-up upload has shown the drive's table.
  void Login(const std::function<void(TTreeAppForm&)>& check);
  static TCommandTableService& Table();
  static void Transferred();
  // One step of the type on the item through the table's interface, run to its end; ticking,
  // the clock moves on while the drive's answers are awaited, so that they time out.
  void RunStep(int32_t step_type, TDataItem* item, bool ticking = false);
  // Runs the loop until done() holds, the clock moving on in every pass, so that the answers of
  // a silent drive time out.
  void RunTicking(const std::function<bool()>& done);
  // The "Command Table" item of the configuration file cmdtab.tvk.
  static TDataItem StoredItem();

  sim::DriveCommandTable table_{drive_.Memory()};
};

}  // namespace test
}  // namespace tav
