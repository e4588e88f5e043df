// File > Import ... of the shipped sample configuration into the sample drive, which does not
// take one of the items: the import names that item and why, once, and does not say "imported".
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/config/configuration_transfer.h"
#include "data/modules/module_service.h"
#include "device/config/mod_check_form.h"
#include "runtime/msg_dlg_types.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tests/sim/drive_command_table.h"
#include "tests/sim/telegram_reply.h"
#include "ui/action_list.h"

namespace tav {
namespace {

constexpr uint8_t kBlockWrite = 0x31;
constexpr uint8_t kParameterWrite = 0x89;
constexpr uint8_t kRefusal = 0x05;

// How the drive fails the first request that writes the item.
enum TFault { fRefused, fSilent, fLost };

struct TItemFault {
  const char* name;
  uint8_t code;
  // The block writes of the item are those to addresses from lowest on, below highest.
  uint32_t lowest;
  uint32_t highest;
  TFault fault;
  // Lines of the items not written: each item, why, and the items the loss took along.
  std::vector<std::string> not_written;
};

constexpr uint32_t kCurves = sim::SampleDrive::kCurveBlock;
constexpr uint32_t kTable = sim::DriveCommandTable::kAddress;
constexpr uint32_t kMemoryEnd = 0x1000000;

uint32_t AddressOf(const std::string& request) {
  if (request.size() < 4) return 0;
  return static_cast<uint8_t>(request[1]) | static_cast<uint8_t>(request[2]) << 8 |
         static_cast<uint8_t>(request[3]) << 16;
}

class SampleDriveImportTest : public testing::Test,
                              public test::SampleDriveFixture,
                              public testing::WithParamInterface<TItemFault> {
 protected:
  // The drive fails the first request of the item as the case says, and answers the others.
  void FailTheItem() {
    const TItemFault& c = GetParam();
    sim::DriveModel::Command answer = drive_.CommandOf(c.code);
    auto failed = std::make_shared<bool>(false);
    drive_.SetCommand(c.code, [this, answer, failed, c](const std::string& request)
                                  -> std::optional<std::string> {
      const uint32_t address = AddressOf(request);
      const bool of_item = c.code != kBlockWrite || (address >= c.lowest && address < c.highest);
      if (*failed || !of_item) return answer(request);
      *failed = true;
      if (c.fault == fRefused) return sim::RefusedReply(request, kRefusal);
      if (c.fault == fLost) drive_.SetSilent(true);
      return std::nullopt;
    });
  }
};

TEST_P(SampleDriveImportTest, TheItemTheDriveDidNotTakeIsNamedWithItsReason) {
  const TItemFault& c = GetParam();
  LoginThenWithServices([&](TTreeAppForm& window, TDevice& device) {
    TConfigurationTransfer& transfer =
        Service<TModuleService>(device, "ModuleService").Configuration();
    FailTheItem();
    const std::string file = test::TProgramRun::ShippedProgramFolder() + "Samples/Sample.tvk";
    run_.dialogs.ExpectFileDialog(file);
    run_.dialogs.ExpectModal("ModCheckForm", [](TForm& form) {
      dynamic_cast<TModCheckForm&>(form).Button1->Click();
    });
    run_.dialogs.ExpectMessage("Stop it before the parameters are written?", mrYes);
    // The services that write the items tell nothing on their own: the import's list is all.
    run_.dialogs.ExpectMessage("Sample.tvk' was not fully imported: these items could not be "
                               "written:\r   " + c.not_written.front(),
                               mrOk);
    bool done = false;
    transfer.OnDone = [&done](TConfigurationTransfer&) { done = true; };
    window.AcOpen2->Execute();
    EXPECT_TRUE(RunAdvancingWhileUnanswered([&] { return done; }));
    EXPECT_EQ(run_.dialogs.Verify(), "");
    EXPECT_FALSE(transfer.Aborted());
    for (const std::string& line : c.not_written) {
      EXPECT_NE(transfer.ImportFailure().find("\r   " + line), std::string::npos)
          << transfer.ImportFailure();
    }
    KeepClockMoving();
  });
}

constexpr char kTableLost[] = "The command table was not written: the connection to";
constexpr char kCurvesLost[] = "The curves were not written: the connection to BOX1 is lost.";

INSTANTIATE_TEST_SUITE_P(
    Items, SampleDriveImportTest,
    testing::Values(
        TItemFault{"ParametersRefused", kParameterWrite, 0, 0, fRefused,
                   {"Parameters 'Identification': UPID 1000 is not written: Vesk error: 5 (the "
                    "drive refused it)"}},
        TItemFault{"ParametersSilent", kParameterWrite, 0, 0, fSilent,
                   {"Parameters 'Identification': UPID 1000 is not written: Time out: No "
                    "response from controller"}},
        // The loss found, the items still to come fail at once.
        TItemFault{"ParametersLost", kParameterWrite, 0, 0, fLost,
                   {"Parameters 'Identification': UPID 1000 is not written: Time out",
                    "Parameters 'Positioner': UPIDs 12288, 12289",
                    std::string("Curves 'Swing': ") + kCurvesLost,
                    std::string("Curves 'Feed': ") + kCurvesLost,
                    std::string("Command Table 'Command Table': ") + kTableLost}},
        TItemFault{"CommandTableRefused", kBlockWrite, kTable, kMemoryEnd, fRefused,
                   {"Command Table 'Command Table': Writing the command table of Sample drive on "
                    "COM3 failed: Vesk error: 5 (the drive refused it)."}},
        TItemFault{"CommandTableSilent", kBlockWrite, kTable, kMemoryEnd, fSilent,
                   {"Command Table 'Command Table': Writing the command table of Sample drive on "
                    "COM3 failed: Time out: No response from controller."}},
        // The table's one write times out before the status poll finds the drive gone.
        TItemFault{"CommandTableLost", kBlockWrite, kTable, kMemoryEnd, fLost,
                   {"Command Table 'Command Table': Writing the command table of Sample drive on "
                    "COM3 failed: Time out: No response from controller."}},
        TItemFault{"CurvesRefused", kBlockWrite, kCurves, kTable, fRefused,
                   {"Curves 'Swing': Writing the curves of Sample drive on COM3 failed: Vesk "
                    "error: 5 (the drive refused it).",
                    "Curves 'Feed': Writing the curves of Sample drive on COM3 failed: Vesk "
                    "error: 5 (the drive refused it)."}},
        TItemFault{"CurvesSilent", kBlockWrite, kCurves, kTable, fSilent,
                   {"Curves 'Swing': Writing the curves of Sample drive on COM3 failed: Time "
                    "out: No response from controller.",
                    "Curves 'Feed': Writing the curves of Sample drive on COM3 failed: Time out: "
                    "No response from controller."}},
        TItemFault{"CurvesLost", kBlockWrite, kCurves, kTable, fLost,
                   {std::string("Curves 'Swing': ") + kCurvesLost,
                    std::string("Curves 'Feed': ") + kCurvesLost,
                    std::string("Command Table 'Command Table': ") + kTableLost}}),
    [](const testing::TestParamInfo<TItemFault>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace tav
