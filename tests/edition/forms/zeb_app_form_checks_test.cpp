#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "edition/table/zeb_table.h"
#include "tests/edition/forms/zeb_app_form_fixture.h"

namespace tav {
namespace {

using ZebAppFormChecksTest = test::ZebAppFormFixture;

// The preset drive: 72 V, 0.5 kg payload, hanging (-90 degrees), 0.2 N external force; 100 mm
// stroke, 1.2 kg moved, 3 A at 15 N/A, force factor 0.9, 10 N friction, 2 m/s at 72 V.
TEST_F(ZebAppFormChecksTest, BindingFillsTheLimitsPageFromTheForceBudget) {
  Bound();
  // 3 A x 15 N/A = 45 N; (0.9 x 45 N - 10 N - 1.7 kg x g + 0.2 N) / 1.7 kg = 8.02 m/s2;
  // the speed sqrt(0.1 m x 8.02 m/s2) stays below 2 m/s.
  EXPECT_EQ(form_->MaxPosVal->Caption(), "100 mm");
  EXPECT_EQ(form_->MaxSpeedVal->Caption(), "895 mm/s");
  EXPECT_EQ(form_->MaxAccVal->Caption(), "8020 mm/s2");
  EXPECT_EQ(form_->MaxForceVal->Caption(), "45 N");
  const std::vector<std::string> shown = {form_->VoltageValue->Text() + " " +
                                              form_->VoltageUnitLbl->Caption(),
                                          form_->GlobPayloadVal->Text(), form_->OrientValue->Text(),
                                          form_->ExtForceValue->Text()};
  EXPECT_EQ(shown, (std::vector<std::string>{"72 V", "0.5", "-90", "0.2"}));
  EXPECT_EQ(form_->OrientButton->ImageIndex(), 90);
}

TEST_F(ZebAppFormChecksTest, ASettingIsCheckedThenStoredAndWrittenWithTheHeader) {
  TZebService& service = Bound();
  TZebTable& table = service.Table();
  struct Case {
    TEdit* TZebAppForm::*edit;
    std::string typed;
    std::string message;  // part of the refusal; "" accepted
    std::string shown;    // the edit's text afterwards
    int32_t TZebTable::*value;
    int32_t stored;
  };
  const Case cases[] = {
      {&TZebAppForm::VoltageValue, "73", Text("VoltageOutOfRangeMsg1"), "72", &TZebTable::Voltage,
       7200},
      {&TZebAppForm::VoltageValue, "23", Text("VoltageOutOfRangeMsg1"), "72", &TZebTable::Voltage,
       7200},
      {&TZebAppForm::VoltageValue, "24.004", "", "24", &TZebTable::Voltage, 2400},
      {&TZebAppForm::OrientValue, "91", Text("OrientOutOfRangeMsg1"), "-90",
       &TZebTable::Orientation, -90},
      {&TZebAppForm::OrientValue, "90", "", "90", &TZebTable::Orientation, 90},
      {&TZebAppForm::GlobPayloadVal, "-1", Text("NegPayloadMsg"), "0.5", &TZebTable::Payload, 500},
      // 3.2 kg hanging on 30.5 N of available force cannot be accelerated.
      {&TZebAppForm::GlobPayloadVal, "2", Text("TooMuchPayloadMsg"), "0.5", &TZebTable::Payload,
       500},
      {&TZebAppForm::GlobPayloadVal, "abc", "abc", "0.5", &TZebTable::Payload, 500},
      {&TZebAppForm::ExtForceValue, "-3", "", "-3", &TZebTable::ExtForce, -300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TEdit& edit = *(form_.get()->*c.edit);
    const int32_t before = table.*c.value;
    if (!c.message.empty()) dialogs_.ExpectMessage(c.message, mrOk);
    Type(edit, c.typed);
    EXPECT_EQ(edit.Text(), c.shown);
    EXPECT_EQ(table.*c.value, c.stored);
    const Strings sent = SentAfter(service);
    if (c.stored == before) {
      EXPECT_EQ(sent, Strings{});
    } else {
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].substr(0, 5), "8C 11");
    }
  }
  // The accepted settings moved the limits: upright, at 24 V, pushed by 3 N.
  EXPECT_EQ(form_->MaxSpeedVal->Caption(), "667 mm/s");
  EXPECT_EQ(form_->OrientButton->ImageIndex(), 89);
}

TEST_F(ZebAppFormChecksTest, AnUnchangedSettingOnlyGetsItsNormalisedText) {
  TZebService& service = Bound();
  Type(*form_->VoltageValue, " 72.000");
  EXPECT_EQ(form_->VoltageValue->Text(), "72");
  form_->AxisNameEdt->SetText(service.Table().TableName);
  form_->SettingParamChanged(*form_->AxisNameEdt);
  EXPECT_EQ(SentAfter(service), Strings{});
  Type(*form_->AxisNameEdt, "Gripper");
  EXPECT_EQ(service.Table().TableName, "Gripper");
  const Strings sent = SentAfter(service);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].substr(0, 5), "8C 11");
  EXPECT_NE(sent[0].find("47 72 69 70 70 65 72"), std::string::npos);  // "Gripper"
}

}  // namespace
}  // namespace tav
