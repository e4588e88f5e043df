#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/label.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/controls/spin_edit.h"
#include "ui/form.h"

namespace tav {

class TCurve;
class TCurveWizard;
class TDeviceUnit;
class TModuleService;
class TUnitService;

// The curve wizard: collects a curve's type, its setpoint generator with the generator's
// parameters, its name and ID, and the number of setpoints, for a new curve (NewMode), a joined
// curve (JoinMode) or the properties of a curve (neither). Parameters are checked by the
// generator, which also derives the values the third page shows. Shown modally by the curve
// service, which builds the curve from the results. GUI thread only.
class TWizardForm : public TForm {
 public:
  static constexpr int kRows = 7;
  static constexpr int kMaxNameLength = 21;

  explicit TWizardForm(TComponent* owner);
  ~TWizardForm() override;

  bool NewMode = false;
  bool JoinMode = false;

  // Before showing: the curve to edit or join (none for a new one) and the drive's services.
  // A curve whose generator the curve type does not offer raises "Properties missing! ...".
  void Prepare(const TCurve* curve, TUnitService& units, TModuleService& modules);

  std::string GetCurveName() const { return CurveNameEdt->Text(); }
  int64_t GetCurveID() const { return CurveIDEdt->Value(); }
  int32_t GetNoOfSetPoints() const { return NoOfSetPointsEdt->Value(); }
  TCurveWizard& GetWizard() const;  // the chosen generator
  int32_t GetCurveTypeID() const;
  int32_t GetXDimUUID() const;
  int32_t GetYDimUUID() const;
  const std::string& FileName() const { return file_name_; }

  TPageControl* WizardPgc;
  TTabSheet* CurveTypeTbs;
  TLabel* CurveTypeLbl;
  TComboBox* CurveTypeCbo;
  TLabel* XDimLbl;
  TLabel* YDimLbl;
  TTabSheet* WizardDataTbs;
  TLabel* CurveNameLbl;
  TEdit* CurveNameEdt;
  TLabel* WizardTypeLbl;
  TComboBox* WizardTypeCbo;
  std::array<TLabel*, kRows> WizardParLbl;
  std::array<TEdit*, kRows> WizardParEdt;
  std::array<TLabel*, kRows> WizardParUnitLbl;
  TLabel* Label10;  // "Curve ID (1..100):"
  TSpinEdit* CurveIDEdt;
  TLabel* Label1;  // "File Name:"
  TEdit* Edit1;
  TButton* Button1;  // "Browse..."
  TTabSheet* WizardInfoTbs;
  TLabel* CurveInfoLbl;
  std::array<TLabel*, kRows> InfoValueLbl;
  std::array<TEdit*, kRows> InfoValueEdt;
  std::array<TLabel*, kRows> InfoValueUnitLbl;
  TTabSheet* NoOfSetPointsTbs;
  TLabel* NoOfSetPointsProposalLbl;
  TLabel* NoOfSetPointsLbl;
  TSpinEdit* NoOfSetPointsEdt;
  TPanel* ButtonPnl;
  TButton* BackBtn;
  TButton* NextBtn;
  TButton* CancelBtn;

 private:
  TTabSheet* AddPage();
  void FormShow();
  void CurveTypeCboChange();
  void WizardTypeCboChange();
  void Button1Click();
  void NextBtnClick();
  void GoNext();
  void GoBack();
  void UpdateButtons();
  // The generator's check of the parameter edits.
  bool CheckParameters() const;
  void FillInfoPage();
  // The settings page's generator finishes the dialog: one for curves made by hand, not joining.
  bool FinishesOnSettings() const;
  int32_t MaxPoints() const;
  // A unit of the drive, its caption in the current unit system, and an SI value as its text
  // there on the unit's raw step; without the unit, no caption and the plain number.
  const TDeviceUnit* Unit(int32_t uuid) const;
  std::string UnitCaption(int32_t uuid) const;
  std::string ValueText(int32_t uuid, double value) const;

  std::string file_name_;
  TUnitService* units_ = nullptr;
  TModuleService* modules_ = nullptr;
};

// The one curve wizard; nullptr until the start-up creates it.
extern TWizardForm* WizardForm;

}  // namespace tav
