// The setpoint table window of a curve of the offline motion drive, shown in Metric (setpoints in
// mm, raw in µm): its changes run on the window's turn at the curve service; the number dialog,
// the questions and the file dialogs are scripted.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "curves/data/curve.h"
#include "curves/forms/curve_data_view_form.h"
#include "runtime/msg_dlg_types.h"
#include "tests/curves/curve_service_fixture.h"
#include "ui/dialogs/btn_right_dlg.h"
#include "ui/keys.h"

namespace tav {
namespace {

using Raws = std::vector<int64_t>;

// Opens the window on a curve that the curve service owns. Changes are carried out later by the
// service, so a test acts through Run or Type, which wait in Served, and looks at the setpoints
// afterwards. Answers to dialogs have to be scripted before the action that brings them up.
class CurveDataViewFormTest : public test::CurveServiceFixture {
 protected:
  // The window was given plain pointers to the curve and the service, so it goes before either of
  // them.
  ~CurveDataViewFormTest() override { form_.reset(); }

  // An edit curve made by hand with the raw setpoints.
  TCurve& Manual(const Raws& setpoints) {
    std::unique_ptr<TCurve> curve = NewCurve();
    curve->SetName("Hand");
    curve->SetObjType(11 * 256 + 3);
    curve->SetDataTypeSize(4);
    curve->SetXDimUUID(4);
    curve->SetYDimUUID(5);
    // Marks the curve as made by hand. Changes to such a curve raise no question about losing
    // wizard data, unlike those to the curve from Calculated.
    curve->SetWizardType(curve->GetManualWizardType());
    for (int64_t raw : setpoints) curve->AddRawValue(raw);
    curve->SetXLength(0.1);
    return Held(std::move(curve));
  }
  // The stored point-to-point curve, calculated: 0 12500 50000 87500 100000.
  TCurve& Calculated() { return Held(Lift()); }
  TCurve& Held(std::unique_ptr<TCurve> curve) {
    // The reference is taken before the pointer is moved away. It stays good for as long as the
    // service holds the curve.
    TCurve& held = *curve;
    service_->InsertEditCurve(std::move(curve), service_->GetHelpCurveCount());
    return held;
  }
  TCurveDataViewForm& Open(TCurve& curve) {
    form_ = std::make_unique<TCurveDataViewForm>(nullptr);
    form_->SetCurve(&curve, service_.get());
    form_->Show();
    return *form_;
  }
  // Runs the action as the user would and waits until its command has run.
  void Run(TAction& action) {
    EXPECT_TRUE(action.Execute());
    Served();
  }
  // Until the command has run and the grid shows the curve again.
  void Served() {
    // Both conditions are needed, as the command may be done before the grid is filled again. The
    // extra row is the heading: three setpoints make four rows.
    EXPECT_TRUE(PumpUntil([this] {
      return form_->PendingCommand() == TCurveDataViewForm::kNone &&
             form_->CurveDataSgr->RowCount() == form_->Curve()->GetNoOfSetPoints() + 1;
    }));
  }
  // The user types text into the value cell of the row and leaves it.
  void Type(int row, const std::string& text) {
    // Column 1 holds the values and row 0 the headings, so row 2 is the setpoint with index 1.
    form_->CurveDataSgr->UserEditCell(1, row, text);
    Served();
  }
  // The next number dialog: the user types count and leaves the field, then presses OK.
  void ExpectCount(int count) {
    // Leaving the field is what makes the dialog check the number. A count that is too large
    // therefore brings up a message before OK is pressed, and the test has to expect that message
    // right after this call.
    dialogs_.ExpectModal("BtnRightDlg", [count](TForm& window) {
      auto& dialog = dynamic_cast<TBtnRightDlg&>(window);
      dialog.ValueSpe->UserFocus();
      dialog.ValueSpe->UserSetValue(count);
      dialog.OKBtn->UserFocus();
      dialog.OKBtn->Click();
    });
  }
  // Raw values, in µm, so comparisons do not depend on the unit system or on number formatting.
  static Raws Setpoints(const TCurve& curve) {
    Raws raws;
    for (int32_t i = 0; i < curve.GetNoOfSetPoints(); ++i) raws.push_back(curve.GetRawData(i));
    return raws;
  }
  std::string WriteFile(const std::string& name, const std::string& text) {
    folder_.WriteFile(name, text);
    return folder_.Path(name);
  }

  std::unique_ptr<TCurveDataViewForm> form_;
};

TEST_F(CurveDataViewFormTest, TheGridListsTheSetpointsInTheUnitSystem) {
  TCurveDataViewForm& form = Open(Manual({0, 1500, -250}));
  EXPECT_EQ(form.Caption(), "Hand");
  TStringGrid& grid = *form.CurveDataSgr;
  ASSERT_EQ(grid.RowCount(), 4);
  EXPECT_EQ(grid.Cell(0, 0), "No.");
  EXPECT_EQ(grid.Cell(1, 0), "Value [mm]");
  EXPECT_EQ(grid.Cell(0, 3), "3");
  // Cells are addressed by column, then row: row 2 is the second setpoint, and its raw 1500 µm
  // shows as 1.5 mm.
  EXPECT_EQ(grid.Cell(1, 2), "1.5");
  EXPECT_EQ(grid.Cell(1, 3), "-0.25");
}

TEST_F(CurveDataViewFormTest, AddOffersWhatTheBoundLeaves) {
  // One short of the bound of 16001 setpoints, so the dialog offers a single one and cuts the
  // typed 5 down to 1. The sevens tell the old setpoints from the added one, which is 0.
  Raws many(16000, 7);
  TCurve& curve = Manual(many);
  TCurveDataViewForm& form = Open(curve);
  ExpectCount(5);
  dialogs_.ExpectMessage("Value is too large. Max value is 1", mrOk);
  Run(*form.AddPointsAct);
  EXPECT_EQ(curve.GetNoOfSetPoints(), 16001);
  EXPECT_EQ(curve.GetLastRawValue(), 0);
  // Full: none offered, and OK on the start value adds none either.
  dialogs_.ExpectModal("BtnRightDlg", [](TForm& window) {
    dynamic_cast<TBtnRightDlg&>(window).OKBtn->Click();
  });
  Run(*form.AddPointsAct);
  ExpectCount(3);
  dialogs_.ExpectMessage("Value is too large. Max value is 0", mrOk);
  Run(*form.AddPointsAct);
  EXPECT_EQ(curve.GetNoOfSetPoints(), 16001);
  EXPECT_EQ(form.CurveDataSgr->RowCount(), 16002);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, InsertPutsZerosBeforeTheCurrentRow) {
  TCurve& curve = Manual({10, 20, 30});
  TCurveDataViewForm& form = Open(curve);
  // Row 2 holds the value 20, so the two zeros belong between 10 and 20.
  form.CurveDataSgr->UserSelectCell(1, 2);
  dialogs_.ExpectModal("BtnRightDlg", [](TForm& window) {
    auto& dialog = dynamic_cast<TBtnRightDlg&>(window);
    dialog.ValueSpe->SetValue(2);
    dialog.OKBtn->Click();
  });
  Run(*form.InsertPointsAct);
  EXPECT_EQ(Setpoints(curve), (Raws{10, 0, 0, 20, 30}));
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, CtrlAAddsAndCtrlIInsertsFromTheGrid) {
  TCurve& curve = Manual({10, 20});
  TCurveDataViewForm& form = Open(curve);
  form.CurveDataSgr->UserSelectCell(1, 2);
  ExpectCount(1);
  EXPECT_TRUE(form.CurveDataSgr->UserKeyDown('A', ssCtrl));
  Served();
  ExpectCount(2);
  EXPECT_TRUE(form.CurveDataSgr->UserKeyDown('I', ssCtrl));
  Served();
  EXPECT_EQ(Setpoints(curve), (Raws{10, 0, 0, 20, 0}));
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, RemoveTakesTheSelectedRowsAndLeavesTwoSetpoints) {
  TCurve& curve = Manual({10, 20, 30, 40, 50});
  TCurveDataViewForm& form = Open(curve);
  TStringGrid& grid = *form.CurveDataSgr;
  grid.UserSelectCell(1, 2);
  // Rows 2 and 3 are the setpoints 20 and 30.
  grid.UserSelectRows(2, 3);
  Run(*form.RemovePointsAct);
  EXPECT_EQ(Setpoints(curve), (Raws{10, 40, 50}));

  // Two rows of three: one too many.
  grid.UserSelectCell(1, 1);
  grid.UserSelectRows(1, 2);
  // Whether the action is enabled is worked out in Update, so it has to be called after each
  // change of the selection before Enabled is read.
  form.RemovePointsAct->Update();
  EXPECT_FALSE(form.RemovePointsAct->Enabled());
  // One row of three may go, since two setpoints remain. Row 3 is the 50; after that no row can be
  // removed any more.
  grid.UserSelectCell(1, 3);
  form.RemovePointsAct->Update();
  EXPECT_TRUE(form.RemovePointsAct->Enabled());
  Run(*form.RemovePointsAct);
  EXPECT_EQ(Setpoints(curve), (Raws{10, 40}));
  form.RemovePointsAct->Update();
  EXPECT_FALSE(form.RemovePointsAct->Enabled());
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, ACalculatedCurveChangesOnlyWhenTheUserAgrees) {
  TCurve& curve = Calculated();
  const Raws before = Setpoints(curve);
  TCurveDataViewForm& form = Open(curve);
  // Answering No has to leave both the setpoints and the wizard's data alone.
  dialogs_.ExpectMessage("Changing values will delete the wizard infomations", mrNo);
  Type(2, "3");
  EXPECT_EQ(Setpoints(curve), before);
  EXPECT_FALSE(curve.IsManual());

  // Yes turns the curve into a manual one and then removes the setpoint. No row was selected here,
  // and it is the first setpoint, 0, that goes.
  dialogs_.ExpectMessage("Removing points will delete the wizard infomations", mrYes);
  Run(*form.RemovePointsAct);
  EXPECT_TRUE(curve.IsManual());
  EXPECT_EQ(Setpoints(curve), (Raws{12500, 50000, 87500, 100000}));
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, ATypedValueChangesTheSetpointOnlyWhenItDiffers) {
  TCurve& curve = Manual({0, 1500, -250});
  TCurveDataViewForm& form = Open(curve);
  Type(2, "1.5");  // the value it has: no command, no question
  EXPECT_EQ(Setpoints(curve), (Raws{0, 1500, -250}));
  Type(2, "2.25");
  // The typed 2.25 mm is stored as raw 2250.
  EXPECT_EQ(Setpoints(curve), (Raws{0, 2250, -250}));
  EXPECT_EQ(form.CurveDataSgr->Cell(1, 2), "2.25");

  dialogs_.ExpectMessage("", mrOk);  // the conversion's own error text
  Type(3, "many");
  EXPECT_EQ(Setpoints(curve), (Raws{0, 2250, -250}));
  // The refused text does not stay in the cell; it shows the stored value again.
  EXPECT_EQ(form.CurveDataSgr->Cell(1, 3), "-0.25");
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, AnImportReplacesTheSetpointsAndABadFileLeavesThem) {
  TCurve& curve = Manual({10, 20, 30});
  TCurveDataViewForm& form = Open(curve);
  struct Case {
    const char* text;
    const char* message;  // nullptr: imported
  };
  const Case refused[] = {
      {"5\n", "The list you want to import has to contain at least two setpoints!"},
      {"1\nfast\n3\n", ""},  // the line's own conversion error
  };
  for (const Case& c : refused) {
    dialogs_.ExpectFileDialog(WriteFile("values.csv", c.text));
    dialogs_.ExpectMessage(c.message, mrOk);
    Run(*form.Import);
    EXPECT_EQ(Setpoints(curve), (Raws{10, 20, 30})) << c.text;
  }
  dialogs_.ExpectFileDialog(folder_.Path("missing.csv"));
  dialogs_.ExpectMessage("missing.csv", mrOk);
  Run(*form.Import);
  EXPECT_EQ(Setpoints(curve), (Raws{10, 20, 30}));

  dialogs_.ExpectFileDialog(WriteFile("values.csv", "1\n-2.5\n3\n0.001\n"));
  Run(*form.Import);
  // Values in the file are in mm like those in the grid, so 0.001 becomes the raw value 1. The
  // list also grows from three setpoints to four, which makes five rows.
  EXPECT_EQ(Setpoints(curve), (Raws{1000, -2500, 3000, 1}));
  EXPECT_EQ(form.CurveDataSgr->RowCount(), 5);
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, NoToTheImportQuestionLeavesACalculatedCurve) {
  TCurve& curve = Calculated();
  const Raws before = Setpoints(curve);
  TCurveDataViewForm& form = Open(curve);
  // The file is chosen first and the question follows. The file itself is valid, so only the
  // answer No keeps the curve as it was.
  dialogs_.ExpectFileDialog(WriteFile("values.csv", "1\n2\n"));
  dialogs_.ExpectMessage("Importing values will delete the wizard infomations", mrNo);
  Run(*form.Import);
  EXPECT_EQ(Setpoints(curve), before);
  EXPECT_FALSE(curve.IsManual());
  EXPECT_EQ(dialogs_.Verify(), "");
}

TEST_F(CurveDataViewFormTest, ExportWritesOneValuePerLineInTheUnitSystem) {
  TCurveDataViewForm& form = Open(Manual({0, 1500, -250}));
  dialogs_.ExpectFileDialog(folder_.Path("out.csv"));
  // There is no wait here: the file has to be complete when Execute returns, because it is read
  // straight away.
  EXPECT_TRUE(form.ExportAct->Execute());
  std::ifstream file(folder_.Path("out.csv"));
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(), "0\r\n1.5\r\n-0.25\r\n");
  EXPECT_EQ(dialogs_.Verify(), "");
}

}  // namespace
}  // namespace tav
