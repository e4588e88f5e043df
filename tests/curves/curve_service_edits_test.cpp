// The curve service's new, joined and edited curves through the curve wizard, the user's steps
// through the wizard scripted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "curves/wizards/curve_wizard.h"
#include "data/modules/module_service.h"
#include "device/devices/device.h"
#include "runtime/msg_dlg_types.h"
#include "tests/curves/curve_service_fixture.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Strings = std::vector<std::string>;

// Runs the service's commands with the user's part prepared in advance. The wizard opens inside
// the service call, so ExpectWizard has to come before that call; the script has run by the time
// the call returns, which is why it may capture local variables by reference.
class CurveServiceEditsTest : public test::CurveServiceFixture {
 protected:
  // The next wizard: act works on it as the user does.
  void ExpectWizard(const std::function<void(TWizardForm&)>& act) {
    // act is copied into the stored function because it runs later, after ExpectWizard has
    // returned. The cast to a reference throws if the form shown is not the curve wizard.
    dialogs_.ExpectModal("WizardForm",
                         [act](TForm& form) { act(dynamic_cast<TWizardForm&>(form)); });
  }
  // Presses "Next >" or "Finish" until the wizard ends, noting the caption of each page.
  static Strings Through(TWizardForm& wizard) {
    Strings captions;
    // The limit of six clicks ends the loop when a page refuses to go on; otherwise the test would
    // hang. Each caption is noted before the click that leaves its page, so a page that refuses
    // appears repeatedly.
    for (int page = 0; page < 6 && wizard.ModalResult() == mrNone; ++page) {
      captions.push_back(wizard.Caption());
      wizard.NextBtn->Click();
    }
    return captions;
  }
  static void ChooseGenerator(TWizardForm& wizard, const std::string& caption) {
    wizard.WizardTypeCbo->UserSelect(wizard.WizardTypeCbo->Items().IndexOf(caption));
  }
  // A time curve made by hand whose setpoints are those given, over the length (0.1 s each step
  // when 0).
  TCurve& AddTimeCurve(const std::string& name, const std::vector<int64_t>& setpoints,
                       double length = 0) {
    std::unique_ptr<TCurve> curve = NewCurve();
    curve->SetName(name);
    // The curve type ID, 11 here, stands above the low byte. The test with curves of different
    // types relies on this and puts 12 there instead.
    curve->SetObjType(11 * 256 + 3);
    curve->SetDataTypeSize(4);
    curve->SetXDimUUID(4);
    curve->SetYDimUUID(5);
    curve->SetWizardType(curve->GetManualWizardType());
    for (int64_t raw : setpoints) curve->AddRawValue(raw);
    // There is one step fewer than there are setpoints: {0, 10, 20} lasts 0.2 s.
    curve->SetXLength(length > 0 ? length : 0.1 * static_cast<double>(setpoints.size() - 1));
    // The reference is taken before the pointer is moved away. It stays valid afterwards because
    // only ownership passes to the service; the curve itself does not move.
    TCurve& added = *curve;
    service_->InsertEditCurve(std::move(curve), service_->GetHelpCurveCount());
    return added;
  }
  std::vector<const TCurve*> EditCurves() const {
    std::vector<const TCurve*> curves;
    for (int32_t i = 0; i < service_->GetHelpCurveCount(); ++i) {
      curves.push_back(service_->GetHelpCurve(i));
    }
    return curves;
  }
};

TEST_F(CurveServiceEditsTest, ANewSineCurveGoesThroughEveryPageAndIsCalculated) {
  Strings captions;
  TBorderIcons icons = 0;
  ExpectWizard([&](TWizardForm& wizard) {
    icons = wizard.BorderIcons;
    captions = Through(wizard);
  });
  const TCurve* curve = service_->NewCurve();
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(icons, biSystemMenu | biMinimize);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(captions, (Strings{"Curve Type Selection", "Curve Settings", "Calculated Curve Data",
                               "Number of Setpoints"}));
  EXPECT_EQ(curve->Name(), "TimeCurve");
  EXPECT_EQ(curve->GetWizardCaption(), "Sine");
  EXPECT_EQ(curve->GetID(), 1);
  EXPECT_EQ(curve->GetDataTypeSize(), 4);
  // The wizard form outlives the service call, so its generator can still be asked for the
  // proposal that the untouched last page took over.
  EXPECT_EQ(curve->GetNoOfSetPoints(), wizard_->GetWizard().ProposedPoints());
  EXPECT_EQ(curve->GetFirstRawValue(), 0);
  EXPECT_EQ(curve->GetLastRawValue(), 100000);  // the default end, 0.1 m
  EXPECT_EQ(EditNames(), (Names{"TimeCurve"}));
}

TEST_F(CurveServiceEditsTest, AManualCurveFinishesOnTheSettingsPageWithTwoSetpoints) {
  Strings captions;
  ExpectWizard([&captions](TWizardForm& wizard) {
    // The generator is chosen on the second page, so the first one is left before Through starts
    // noting captions. A manual curve needs no calculation pages, which turns the button into
    // "Finish" at once.
    wizard.NextBtn->Click();
    ChooseGenerator(wizard, "Manual");
    EXPECT_EQ(wizard.NextBtn->Caption(), "Finish");
    wizard.CurveNameEdt->UserEditText("A name longer than twenty-one");
    captions = Through(wizard);
  });
  const TCurve* curve = service_->NewCurve();
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(captions, (Strings{"Curve Settings"}));
  // 21 characters remain of the name.
  EXPECT_EQ(curve->Name(), "A name longer than tw");
  EXPECT_EQ(curve->GetNoOfSetPoints(), 2);
  EXPECT_TRUE(curve->IsManual());
}

TEST_F(CurveServiceEditsTest, EscapeCancelsOnAnyPageAndMakesNothing) {
  // A calculated curve has four pages, so 0 to 3 clicks on the button reach each of them once.
  for (int pages : {0, 1, 2, 3}) {
    ExpectWizard([pages](TWizardForm& wizard) {
      for (int page = 0; page < pages; ++page) wizard.NextBtn->Click();
      wizard.NextBtn->UserKeyDown(VK_ESCAPE, 0);
    });
    EXPECT_EQ(service_->NewCurve(), nullptr) << pages;
  }
  EXPECT_EQ(dialogs_.Verify(), "");
  EXPECT_EQ(service_->GetHelpCurveCount(), 0);
}

TEST_F(CurveServiceEditsTest, AFileGeneratorWithoutAFileAsksForOne) {
  ExpectWizard([](TWizardForm& wizard) {
    wizard.NextBtn->Click();
    ChooseGenerator(wizard, "FromFile...");
    wizard.NextBtn->Click();
    // The refused click leaves the wizard open on its page, so the script has to cancel it for
    // NewCurve to return.
    EXPECT_EQ(wizard.ModalResult(), mrNone);
    wizard.CancelBtn->Click();
  });
  dialogs_.ExpectMessage("Choose an existing file or change the wizard type!", mrOk);
  EXPECT_EQ(service_->NewCurve(), nullptr);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveServiceEditsTest, SegmentsThatMeetAreJoinedWithoutAQuestion) {
  // A ends at 20 and B starts at 20, so no offset is needed and no box appears.
  AddTimeCurve("A", {0, 10, 20});
  AddTimeCurve("B", {20, 30});
  Strings captions;
  ExpectWizard([&captions](TWizardForm& wizard) { captions = Through(wizard); });
  service_->JoinCurves(EditCurves());
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(captions, (Strings{"Curve Settings", "Number of Setpoints"}));
  ASSERT_EQ(service_->GetHelpCurveCount(), 3);
  const TCurve& joined = *service_->GetHelpCurve(2);
  // The shared point counts once: 3 + 2 - 1 = 4 setpoints, namely 0, 10, 20 and 30. The result is
  // added behind its sources, at index 2.
  EXPECT_EQ(joined.GetNoOfSetPoints(), 4);
  EXPECT_EQ(joined.GetRawData(1), 10);
  EXPECT_EQ(joined.GetLastRawValue(), 30);
}

TEST_F(CurveServiceEditsTest, YesAddsTheOffsetAndCancelMakesNothing) {
  AddTimeCurve("A", {0, 10, 20});
  AddTimeCurve("B", {0, 10});
  // Cancel ends the join before the wizard, so none is expected for this call.
  box_answer_ = mrCancel;
  service_->JoinCurves(EditCurves());
  EXPECT_EQ(boxes_, (Strings{"End point of 1st segment and start point of 2nd segment are not the "
                             "same.\rDo you want to automatically add an offset to segment 2 so "
                             "that they fit together?"}));
  EXPECT_EQ(service_->GetHelpCurveCount(), 2);

  box_answer_ = mrYes;
  ExpectWizard([](TWizardForm& wizard) { Through(wizard); });
  service_->JoinCurves(EditCurves());
  ASSERT_EQ(service_->GetHelpCurveCount(), 3);
  // A ends at 20 and B starts at 0, so B is raised by 20 and its last setpoint 10 becomes 30.
  EXPECT_EQ(service_->GetHelpCurve(2)->GetLastRawValue(), 30);
}

TEST_F(CurveServiceEditsTest, TheQuestionsNameTheSegmentsWithTheirOrdinalEndings) {
  // Each curve ends at 100 * n + 1 and the next starts at 100 * (n + 1), so none of the 21 joints
  // fits and each one asks its own question.
  for (int curve = 0; curve < 22; ++curve) AddTimeCurve("C", {curve * 100, curve * 100 + 1});
  box_answer_ = mrNo;
  // No leaves the gap as it is but does not stop the join: the remaining questions follow and then
  // the wizard, which is cancelled here so that the list keeps its 22 curves.
  ExpectWizard([](TWizardForm& wizard) { wizard.CancelBtn->Click(); });
  service_->JoinCurves(EditCurves());
  ASSERT_EQ(boxes_.size(), 21U);
  // Box i asks about segments i + 1 and i + 2, since the boxes count from 0 and the segments from
  // 1.
  for (const auto& [index, part] :
       std::vector<std::pair<size_t, std::string>>{{0, "of 1st segment and start point of 2nd"},
                                                   {1, "of 2nd segment and start point of 3rd"},
                                                   {9, "of 10th segment and start point of 11th"},
                                                   {19, "of 20th segment and start point of 21th"},
                                                   {20, "of 21th segment and start point of 22th"}}) {
    EXPECT_NE(boxes_[index].find(part), std::string::npos) << boxes_[index];
  }
  EXPECT_EQ(service_->GetHelpCurveCount(), 22);
}

TEST_F(CurveServiceEditsTest, AJoinOfMoreThan16001PointsGets16001) {
  // Joined at their common point, the curves would have 12001 + 12001 - 1 = 24001 setpoints, so
  // the limit of 16001 applies. The length is passed explicitly because the default step of 0.1 s
  // would make each curve 1200 s long.
  std::vector<int64_t> long_curve(12001, 0);
  AddTimeCurve("A", long_curve, 0.1);
  AddTimeCurve("B", long_curve, 0.1);
  ExpectWizard([](TWizardForm& wizard) {
    EXPECT_EQ(wizard.NoOfSetPointsEdt->Value(), 16001);
    EXPECT_EQ(wizard.NoOfSetPointsProposalLbl->Caption(),
              "The proposed number of setpoints is 16001.");
    Through(wizard);
  });
  service_->JoinCurves(EditCurves());
  ASSERT_EQ(service_->GetHelpCurveCount(), 3);
  EXPECT_EQ(service_->GetHelpCurve(2)->GetNoOfSetPoints(), 16001);
}

TEST_F(CurveServiceEditsTest, CurvesOfDifferentTypesAreNotJoined) {
  AddTimeCurve("A", {0, 10});
  TCurve& cam = AddTimeCurve("B", {10, 20});
  // Changes the curve already in the list through the reference, which is enough to make the types
  // differ. The join stops with a message and opens no wizard.
  cam.SetObjType(12 * 256 + 3);
  service_->JoinCurves(EditCurves());
  EXPECT_EQ(boxes_, (Strings{"Impossible to join curves of different types!"}));
  EXPECT_EQ(service_->GetHelpCurveCount(), 2);
}

TEST_F(CurveServiceEditsTest, EditingACalculatedCurveCalculatesItAgainAndKeepsTheLargestID) {
  ExpectWizard([](TWizardForm& wizard) { Through(wizard); });
  TCurve* curve = service_->NewCurve();
  ASSERT_NE(curve, nullptr);
  TModuleService& modules = Modules(manager_.GetDeviceAtIndex(0));
  // Set after the first curve was made, so the next wizard has to read the new limit when it
  // opens.
  modules.CurveSettings()->SetInteger("MaxNumberOfCurves", 255);
  Strings captions;
  ExpectWizard([&captions](TWizardForm& wizard) {
    EXPECT_EQ(wizard.Label10->Caption(), "Curve ID (1..255)");
    // The generator and the curve type are fixed once a curve exists, so the type page is missing
    // from the captions below.
    EXPECT_FALSE(wizard.WizardTypeCbo->Enabled());
    wizard.WizardParEdt[2]->UserEditText("50");  // the end position in mm
    wizard.CurveIDEdt->UserSetValue(200);
    captions = Through(wizard);
  });
  service_->EditProperties(*curve);
  EXPECT_EQ(captions, (Strings{"Curve Settings", "Calculated Curve Data", "Number of Setpoints"}));
  EXPECT_EQ(curve->GetID(), 200);
  // 50 mm gives 50000, the same scale as the default end of 0.1 m, which gives 100000.
  EXPECT_EQ(curve->GetLastRawValue(), 50000);
  // A further wizard, now for a new curve, must still offer IDs up to 255.
  ExpectWizard([](TWizardForm& wizard) {
    EXPECT_EQ(wizard.CurveIDEdt->MaxValue(), 255);
    wizard.CancelBtn->Click();
  });
  EXPECT_EQ(service_->NewCurve(), nullptr);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveServiceEditsTest, ACurveWhoseGeneratorIsNotOfferedShowsThePropertiesError) {
  TCurve& curve = AddTimeCurve("A", {0, 10});
  // No generator has this code, so the service reports it instead of opening the wizard. No form
  // is scripted, and Verify confirms that nothing was left over.
  curve.SetWizardType(99 * 256 + 1);
  service_->EditProperties(curve);
  EXPECT_EQ(boxes_,
            (Strings{"Properties missing! The curve was not created by Tavrio-Vesk 7300!"}));
  EXPECT_EQ(dialogs_.Verify(), "");
}

}  // namespace
}  // namespace tav
