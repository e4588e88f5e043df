// The motor wizard's change check on an offline drive: its rows show the drive's and the wizard's
// values of each changed parameter, and OK makes the checked recommendations the values to write.
#include "tools/motor_wizard/finish_chk_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/display/display_modes.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "tests/tools/motor_wizard/mot_wiz_procedure_fixture.h"

namespace tav {
namespace {

// The cast gives null for a parameter of another value type and the call then does nothing.
// Calling it for double, int32_t and std::string in turn therefore changes a parameter just where
// the type fits.
template <class T>
void Agree(TWizardParameter& parameter) {
  if (auto* values = dynamic_cast<TWizParValues<T>*>(&parameter)) values->Value = values->ActualValue;
}

class FinishChkFormTest : public test::MotWizProcedureFixture {
 protected:
  // Every recommendation but three agrees with the drive: a length, an enumeration whose drive
  // value no entry has and the edition's actuator name.
  FinishChkFormTest() {
    // ZebActuatorName, which is put below, is among the parameters when the definition is loaded
    // with this second argument; after a plain Load() it does not exist.
    Load("Procedures", 8);
    // Levelling the parameters first makes the three pairs put afterwards the whole content of the
    // change list, which is why the tests can expect exactly three rows.
    for (int32_t i = 0; i < manager_.GetParameterCount(); ++i) {
      TWizardParameter& parameter = manager_.GetParameterByIndex(i);
      Agree<double>(parameter);
      Agree<int32_t>(parameter);
      Agree<std::string>(parameter);
    }
    Put({"Zero_Position", 0.02});
    Put({"Zero_Position.Actual", 0.0});
    Put({"Slider_Direction", 1.0});
    Put({"Slider_Direction.Actual", 7.0});
    Put({"ZebActuatorName", std::string("LinB")});
    Put({"ZebActuatorName.Actual", std::string("LinA")});
    // The list has to be built after the last Put, because it compares the values as they stand at
    // this call.
    manager_.BuildChangeList();
  }
  // DisplayModes is shared by the whole program and one test switches it to DEC. Without the
  // reset, later tests that expect hexadecimal UPIDs such as "0c22h" would depend on the order
  // they run in.
  ~FinishChkFormTest() override { DisplayModes.UPIDDispMode = "HEX"; }

  // The caption takes index 0, so each subitem moves up by one: at(2) is SubItem(1), the drive's
  // value, and at(3) is SubItem(2), the wizard's.
  static std::vector<std::string> Row(const TListItem& row) {
    std::vector<std::string> texts{row.Caption()};
    for (int i = 0; i < row.SubItemCount(); ++i) texts.push_back(row.SubItem(i));
    return texts;
  }
  std::vector<bool> Checks() const {
    std::vector<bool> checks;
    for (int i = 0; i < form_.ListView1->Count(); ++i) {
      checks.push_back(form_.ListView1->Item(i)->Checked());
    }
    return checks;
  }

  TFinishChkForm form_{nullptr};
};

TEST_F(FinishChkFormTest, EachRowShowsTheDrivesAndTheWizardsValue) {
  form_.Fill(manager_);
  EXPECT_EQ(form_.Caption(), Message("ChangeCheckCaption"));
  EXPECT_EQ(form_.SelectedChkBox->Caption(), "=  " + Message("Take_Recommended_Value"));
  EXPECT_EQ(form_.NotSelectedChkBox->Caption(), "=  " + Message("Keep_Actual_Value"));
  ASSERT_EQ(form_.ListView1->Count(), 3);
  // UPID 3106 is 0x0c22, the "0c22h" expected in the row, and 3101 is 0x0c1d.
  const std::string path = service_.GetParameter(3106)->GetPathName();
  // Guards the comparisons below: a path without a separator would match the row just as well and
  // prove nothing about the folders in it.
  EXPECT_NE(path.find('\\'), std::string::npos);
  EXPECT_EQ(Row(*form_.ListView1->Item(0)),
            (std::vector<std::string>{"Slider direction", "0c22h", "Raw Data Value: 7",
                                      "Negative", path}));
  EXPECT_EQ(Row(*form_.ListView1->Item(1)),
            (std::vector<std::string>{"Zero position", "0c1dh", "0mm", "20mm",
                                      service_.GetParameter(3101)->GetPathName()}));
  EXPECT_EQ(Row(*form_.ListView1->Item(2)).at(2), "LinA");
  EXPECT_EQ(Row(*form_.ListView1->Item(2)).at(3), "LinB");
  EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(form_.ListView1->Item(1)->Data, manager_.GetParameter("Zero_Position"));

  DisplayModes.UPIDDispMode = "DEC";
  // A second fill has to replace the rows. If it appended to them, the count would be 6.
  form_.Fill(manager_);
  ASSERT_EQ(form_.ListView1->Count(), 3);
  EXPECT_EQ(form_.ListView1->Item(1)->SubItem(0), "3101");
}

TEST_F(FinishChkFormTest, OkTakesTheRecommendationsOfTheCheckedRows) {
  form_.Fill(manager_);
  form_.DeselectAllBtn->Click();
  EXPECT_EQ(Checks(), (std::vector<bool>{false, false, false}));
  form_.SelectAllBtn->Click();
  EXPECT_EQ(Checks(), (std::vector<bool>{true, true, true}));
  // Row 1 is the zero position, so OK must leave its actual value at 0.0, while the direction goes
  // from 7 to 1 and the name from "LinA" to "LinB".
  form_.ListView1->Item(1)->SetChecked(false);
  form_.Button3->Click();
  EXPECT_EQ(form_.ModalResult(), mrOk);
  EXPECT_EQ(Choice("Slider_Direction").ActualValue, 1);
  EXPECT_DOUBLE_EQ(Par("Zero_Position").ActualValue, 0.0);
  EXPECT_EQ(dynamic_cast<TWizParString&>(*manager_.GetParameter("ZebActuatorName")).ActualValue,
            "LinB");
}

TEST_F(FinishChkFormTest, TheLegendKeepsItsStates) {
  // The handlers are called directly, as a click on the boxes would, and must leave the legend's
  // boxes at checked and unchecked.
  form_.SelectedChkBoxClick();
  form_.NotSelectedChkBoxClick();
  EXPECT_TRUE(form_.SelectedChkBox->Checked());
  EXPECT_FALSE(form_.NotSelectedChkBox->Checked());
  EXPECT_FALSE(form_.Panel1->Enabled());
}

}  // namespace
}  // namespace tav
