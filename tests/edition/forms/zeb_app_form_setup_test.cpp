#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "edition/forms/setup/zeb_act_setup_mp_module_form.h"
#include "edition/forms/setup/zeb_act_setup_mp_motor_form.h"
#include "edition/forms/setup/zeb_adv_set_form.h"
#include "edition/forms/setup/zeb_io_setup_mp_form.h"
#include "edition/forms/setup/zeb_io_setup_mt_form.h"
#include "edition/forms/setup/zeb_rr_setup_form.h"
#include "edition/forms/setup/zeb_setup_form.h"
#include "tests/sim/drive_memory.h"
#include "tests/edition/forms/zeb_app_form_fixture.h"

namespace tav {
namespace {

// On the table drive as drive_sim serves it.
class ZebAppFormSetupTest : public test::ZebAppFormFixture {
 protected:
  // Once the window is idle again, the drive runs its firmware and the window knows it.
  bool RunsAgain() {
    return PumpUntil([&] {
      return form_->OpState() == TZebAppForm::osIdle &&
             Status(*form_->Device()).FirmwareRunning() &&
             (line_.drive.Memory().StatusWords()[0] & sim::DriveMemory::kFirmwareRunning) != 0;
    });
  }
};

// The dialog that each setup action shows after the firmware stopped, what the user does in it
// and the write it leads to between the stop (21h) and the start (20h).
struct SetupCase {
  const char* name;
  TAction* TZebAppForm::*action;
  const char* question;
  uint16_t actuator_kind;  // parameter 8208: 1 the motor variant
  const char* dialog;
  std::function<void(TForm&)> act;
  const char* write;
  const char* asked = "";  // part of a question the dialog asks, answered Yes
  uint32_t variant = 0;    // parameter 0, the controller variant; 0 keeps the drive's
};

class ZebAppFormSetupDialogTest : public ZebAppFormSetupTest,
                                  public testing::WithParamInterface<SetupCase> {
 protected:
  void SetUpDrive(const SetupCase& c) {
    line_.drive.Memory().SetParameter(
        8208, std::string(reinterpret_cast<const char*>(&c.actuator_kind), 2));
    if (c.variant) {
      line_.drive.Memory().SetParameter(0,
                                        std::string(reinterpret_cast<const char*>(&c.variant), 4));
    }
  }
};

TEST_P(ZebAppFormSetupDialogTest, TheDialogsSetupIsWrittenBetweenFirmwareStopAndStart) {
  const SetupCase& c = GetParam();
  SetUpDrive(c);
  TZebService& service = Bound();
  dialogs_.ExpectMessage(Text(c.question), mrYes);
  dialogs_.ExpectModal(c.dialog, c.act);
  if (*c.asked) dialogs_.ExpectMessage(c.asked, mrYes);
  (form_.get()->*c.action)->Execute();
  ASSERT_TRUE(RequestArrives("20"));
  const Strings requests = Requests();
  ASSERT_GT(requests.size(), 2u);
  EXPECT_EQ(requests.front(), "21");
  EXPECT_EQ(requests.back(), "20");
  EXPECT_NE(std::find(requests.begin(), requests.end(), c.write), requests.end());
  // Running again, the window reads the drive's table, the motor data and the control word: the
  // firmware's restart may have left another table.
  ASSERT_TRUE(RunsAgain());
  const Strings after = SentAfter(service);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "8C 01");
  const auto motor_data = std::find(after.begin(), after.end(), "8C 06");
  ASSERT_NE(motor_data, after.end());
  ASSERT_NE(motor_data + 1, after.end());
  EXPECT_EQ(motor_data[1], "8C 04");
}

// Cancel writes the setup as it was, and the firmware starts again all the same.
TEST_P(ZebAppFormSetupDialogTest, CancelStartsTheFirmwareAgain) {
  const SetupCase& c = GetParam();
  SetUpDrive(c);
  Bound();
  dialogs_.ExpectMessage(Text(c.question), mrYes);
  dialogs_.ExpectModal(c.dialog, [](TForm& form) {
    dynamic_cast<TZebSetupForm&>(form).CancelBtnClick();
  });
  (form_.get()->*c.action)->Execute();
  ASSERT_TRUE(RequestArrives("20"));
  const Strings requests = Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front(), "21");
  EXPECT_EQ(requests.back(), "20");
  EXPECT_TRUE(RunsAgain());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, ZebAppFormSetupDialogTest,
    testing::Values(
        SetupCase{"Resistor", &TZebAppForm::RRSetupAct, "RRSetupStopWarning", 1, "ZebRRSetupForm",
                  [](TForm& form) {
                    auto& dialog = dynamic_cast<TZebRRSetupForm&>(form);
                    dialog.RRType1->UserClick();
                    dialog.ApplyBtn->Click();
                  },
                  "89 02 41 21 01 00"},  // 8513: the first resistor model
        SetupCase{"Inputs", &TZebAppForm::IOSetupAct, "IOSetupStopWarning", 1, "ZebIOSetupMTForm",
                  [](TForm& form) {
                    auto& dialog = dynamic_cast<TZebIOSetupMTForm&>(form);
                    ZebAppFormSetupTest::Type(*dialog.DebounceTimeEdt, "20");
                    dialog.ApplyBtn->Click();
                  },
                  "89 02 21 21 14 00 00 00"},  // 8481: 20 ms of debounce
        SetupCase{"ReducedInputs", &TZebAppForm::IOSetupAct, "IOSetupStopWarning", 1,
                  "ZebIOSetupMPForm",
                  [](TForm& form) {
                    auto& dialog = dynamic_cast<TZebIOSetupMPForm&>(form);
                    ZebAppFormSetupTest::Type(*dialog.DebounceTimeEdt, "30");
                    dialog.ApplyBtn->Click();
                  },
                  "89 02 21 21 1E 00 00 00", "", 1041},
        SetupCase{"Motor", &TZebAppForm::ActuatorSetupAct, "ActuatorSetupStopWarning", 1,
                  "ZebActSetupMPMotorForm",
                  [](TForm& form) {
                    auto& dialog = dynamic_cast<TZebActSetupMPMotorForm&>(form);
                    dialog.RadioFan->UserClick();
                    dialog.OKBtn->Click();
                  },
                  "89 02 70 20 02 00",  // 8304: fan cooling
                  "leaves the allowed span"},  // the preset stroke
        SetupCase{"Module", &TZebAppForm::ActuatorSetupAct, "ActuatorSetupStopWarning", 2,
                  "ZebActSetupMPModuleForm",
                  [](TForm& form) {
                    auto& dialog = dynamic_cast<TZebActSetupMPModuleForm&>(form);
                    dialog.RadioWater->UserClick();
                    dialog.ApplyBtn->Click();
                  },
                  "89 02 70 20 03 00"}),  // 8304: water cooling
    [](const testing::TestParamInfo<SetupCase>& param_info) {
      return std::string(param_info.param.name);
    });

TEST_F(ZebAppFormSetupTest, NoToTheQuestionLeavesTheFirmwareRunning) {
  Bound();
  dialogs_.ExpectMessage(Text("IOSetupStopWarning"), mrNo);
  form_->IOSetupAct->Execute();
  ASSERT_TRUE(StatusPolls(2));
  EXPECT_EQ(Requests(), Strings{});
  EXPECT_EQ(form_->OpState(), TZebAppForm::osIdle);
}

TEST_F(ZebAppFormSetupTest, TheGainsDialogShowsWithoutStoppingTheDrive) {
  TZebService& service = Bound();
  form_->PDISetupAct->Update();
  ASSERT_TRUE(form_->PDISetupAct->Enabled());
  form_->PDISetupAct->Execute();
  EXPECT_TRUE(form_->AdvSetForm->Visible());
  EXPECT_EQ(SentAfter(service), Strings{});
  form_->AdvSetForm->ApplyBtn->Click();  // the gains go out with the header
  const Strings sent = SentAfter(service);
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].substr(0, 5), "8C 11");
}

}  // namespace
}  // namespace tav
