// A write that needs the sample drive's firmware stopped stops it and leaves it stopped, whatever
// wrote; the user starts it again with Controller > Reboot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/forms/tree_app_form.h"
#include "data/views/par_app_view_form.h"
#include "device/views/application_view.h"
#include "runtime/msg_dlg_types.h"
#include "tests/app/forms/sample_drive_fixture.h"
#include "tools/motor_wizard/dialog/motor_wizard_dialog.h"
#include "ui/action_list.h"
#include "ui/keys.h"

namespace tav {
namespace {

constexpr char kStopQuestion[] = "Stop it before the parameters are written?";
constexpr uint16_t kStepWidth = 12322;  // "Positioner\Jog\Step\Step width", written stopped only

// The writes are public because the case table below, outside the class, takes pointers to them.
class SampleDriveStopTest : public testing::Test, public test::SampleDriveFixture {
 public:
  // The three writes, each answering Yes to the question whether to stop the firmware.
  void WriteParameter(TTreeAppForm& window, TDevice& device) {
    window.SelectPath("Project:\\\\" + device.GetDisplayName() +
                      "\\Parameters\\Positioner\\Jog\\Step");
    // Looked up anew on each poll, as the view may still be another entry's, or its list empty,
    // until the selection has settled.
    TParAppViewForm* list = nullptr;
    ASSERT_TRUE(Await([&] {
      const TApplicationView* view = window.CurrentView();
      list = view ? dynamic_cast<TParAppViewForm*>(view->Panel()->Owner()) : nullptr;
      return list && list->ListView->Count() > 0;
    }));
    list->ListView->SetSelected(list->ListView->Item(0));
    ASSERT_EQ(list->ListView->Item(0)->Caption(), "Step width");
    ASSERT_TRUE(list->ListView->UserKeyPress('2'));
    list->EdValue->UserEditText("2.5");
    // The raw bytes are only compared for a change, so the encoding of 2.5 does not matter, but
    // the drive must not hold that value already.
    const std::string before = drive_.Memory().Parameter(kStepWidth);
    run_.dialogs.ExpectMessage(kStopQuestion, mrYes);
    ASSERT_TRUE(list->EdValue->UserKeyDown(VK_RETURN, 0));
    ASSERT_TRUE(Await([&] { return drive_.Memory().Parameter(kStepWidth) != before; }));
  }
  // Exports first, so that the file holds this drive's own items; the export expects no message,
  // the import the stop question and then its success.
  void Import(TTreeAppForm& window, TDevice& device) {
    TransferEveryItem(*window.AcSave2, device, "drive.tvk", {});
    TransferEveryItem(*window.AcOpen2, device, "drive.tvk",
                      {kStopQuestion, "The configuration was imported."});
  }
  // The question is expected from inside the wizard's handler, just before the click that raises
  // it. The handler then waits for a modal result, which shows that the wizard has finished.
  void RunMotorWizard(TTreeAppForm& window, TDevice&) {
    run_.dialogs.ExpectModal("MotorWizardDialog", [this](TForm& form) {
      auto& dialog = dynamic_cast<TMotorWizardDialog&>(form);
      ASSERT_TRUE(dialog.BtFinish->Enabled());
      run_.dialogs.ExpectMessage(kStopQuestion, mrYes);
      dialog.BtFinish->Click();
      EXPECT_TRUE(Await([&] { return dialog.ModalResult() != mrNone; }));
    });
    window.MotorWizardAct->Execute();
  }

  // The codes of the drive's requests from the index on.
  std::vector<std::string> CodesFrom(size_t first) const {
    // A request is text in hex, so its first two characters are the code: "2101" gives "21". An
    // index at or past the end gives an empty list.
    std::vector<std::string> codes;
    const std::vector<std::string> requests = Requests();
    for (size_t i = first; i < requests.size(); ++i) codes.push_back(requests[i].substr(0, 2));
    return codes;
  }
};

struct TStoppingWrite {
  const char* name;
  void (SampleDriveStopTest::*write)(TTreeAppForm&, TDevice&);
};

class SampleDriveStoppingWriteTest : public SampleDriveStopTest,
                                     public testing::WithParamInterface<TStoppingWrite> {};

INSTANTIATE_TEST_SUITE_P(
    Writes, SampleDriveStoppingWriteTest,
    testing::Values(TStoppingWrite{"Parameter", &SampleDriveStopTest::WriteParameter},
                    TStoppingWrite{"Import", &SampleDriveStopTest::Import},
                    TStoppingWrite{"MotorWizard", &SampleDriveStopTest::RunMotorWizard}),
    [](const auto& write) { return std::string(write.param.name); });

// Once written, the status service goes on polling (03) a drive whose firmware stands still, and
// nothing asks it to start (20) until the user reboots the drive (22), which starts it.
TEST_P(SampleDriveStoppingWriteTest, TheFirmwareStaysStoppedUntilTheUserRebootsTheDrive) {
  LoginThenWithServices([this](TTreeAppForm& window, TDevice& device) {
    const size_t before = Requests().size();
    (this->*GetParam().write)(window, device);
    // An ASSERT that fails in the write returns from that method only, so the failure is checked
    // here before going on.
    if (HasFatalFailure()) return;
    const size_t written = Requests().size();
    // Waiting for a poll sent after the write gives an unwanted start the time to appear; without
    // it, the check for no 20 could pass too early.
    ASSERT_TRUE(Await([&] {
      const std::vector<std::string> codes = CodesFrom(written);
      return std::find(codes.begin(), codes.end(), "03") != codes.end();
    }));
    EXPECT_FALSE(FirmwareRuns(device));
    // Counted from before the write, since the stop (21) is sent in the course of it, ahead of the
    // index in written.
    const std::vector<std::string> codes = CodesFrom(before);
    EXPECT_NE(std::find(codes.begin(), codes.end(), "21"), codes.end());
    EXPECT_EQ(std::find(codes.begin(), codes.end(), "20"), codes.end());

    run_.dialogs.ExpectMessage("Do you really want to reboot the controller?", mrYes);
    window.ResetAct->Update();
    ASSERT_TRUE(window.ResetAct->Enabled());
    window.ResetAct->Execute();
    EXPECT_TRUE(Await([&] { return FirmwareRuns(device); }));
    // Taken again from the end of the write, as the earlier list was copied before the reboot and
    // cannot hold its 22.
    const std::vector<std::string> rebooted = CodesFrom(written);
    EXPECT_NE(std::find(rebooted.begin(), rebooted.end(), "22"), rebooted.end());
  });
}

}  // namespace
}  // namespace tav
