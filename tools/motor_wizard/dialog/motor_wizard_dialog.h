#pragma once

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/controls/scroll_box.h"
#include "ui/controls/splitter.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"
#include "ui/wait_cursor.h"

namespace tav {

class TFinishChkForm;
class TImageList;
class TMotWizManager;
class TWizardParameter;
class TWizardValue;
class TWizItems;

// The motor wizard: steps through the pages the loaded actuator definition declares, each on its
// tab sheet with the controls bound to wizard items, lists the page's derived settings below it
// and starts the finish. All data and logic are the manager's; the dialog reads and sets its
// items and binds the pages' callbacks when it is created. images is the main form's list, whose
// pictures 107 and 115 mark errors and warnings in the list (nullptr: none).
class TMotorWizardDialog : public TForm {
 public:
  TMotorWizardDialog(TComponent* owner, TMotWizManager& manager, TFinishChkForm& check_form,
                     TImageList* images);

  void FormShow();
  void FormClose();
  void BtNextClick();
  void BtBackClick();
  void BtFinishClick();
  void ComboBoxChange(TComboBox& combo);
  void EditBoxExit(TEdit& edit);
  void EditBoxKeyPress(TEdit& edit, char& key);
  void NoiseFilterChkBoxClick();
  void SoftBtnClick();
  void StiffBtnClick();
  void HorzBtnClick(TButton& button);  // of HorzBtn, DownBtn and UpBtn
  void NewMotActExecute();

  void UpdateAll();
  void ShowCurrentPage();
  void FillInfoList();
  void UpdateButtons();
  // Disabled, the controls wait for the write under the hourglass.
  void SetControlsEnabled(bool enabled);
  void EditValueChanged(TEdit& edit, const std::string& name);
  void FillComboBox(TComboBox& combo, const std::string& name);
  void UpdateEditBox(TEdit& edit, TLabel* unit_label, const std::string& name);
  void UpdateValueBox(TEdit& edit, TLabel& unit_label, const std::string& name);
  void UpdateValueLabel(TLabel& label, const std::string& name);

  // The pages' callbacks, by PageID.
  void UpdateActuatorPage();
  void ShowActuatorPage();
  bool CheckActuatorPage();
  void UpdateCoolingPage();
  void ShowCoolingPage();
  void UpdateCablePage();
  void ShowCablePage();
  void UpdateExtSensorPage();
  void ShowExtSensorPage();
  void UpdateLoadPage();
  void ShowLoadPage();
  void ShowModuleLoadPage();
  void UpdateControllerPage();
  void ShowControllerPage();
  void UpdateHoming1Page();
  void ShowHoming1Page();
  void UpdateHoming2Page();
  void ShowHoming2Page();
  bool CheckHoming2Page();
  void UpdateHoming3Page();
  void ShowHoming3Page();
  void UpdateRotMotPage();
  void UpdateRotMotCablePage();
  void UpdateFeedbackAPage();
  void ShowFeedbackAPage();
  void UpdateFeedbackBPage();
  void ShowFeedbackBPage();
  void UpdateRotMotHomingPage();
  void UpdateModulePage();
  void ShowModulePage();
  bool CheckModulePage();
  void UpdateModuleHomingPage();
  bool CheckModuleHomingPage();
  void UpdatePowerSupplyPage();

  TPanel* TopPanel;
  TLabel* PageNameCaption;
  TScrollBox* ScrollBox1;
  TPageControl* PageControl;
  TSplitter* Splitter1;
  TListView* ListView1;
  TPanel* BottomPanel;
  TButton* BtHelp;
  TButton* BtBack;
  TButton* BtNext;
  TButton* BtFinish;
  TButton* BtCancel;
  TActionList* ActionList1;
  TAction* NewMotAct;

  // ActuatorSettings
  TTabSheet* ActuatorSettings;
  TLabel* Label22;
  TLabel* ADFFileLabel;
  TButton* ChangeBtn;
  TLabel* StatorSubTypeLabel;
  TComboBox* StatorCbo;
  TLabel* SliderTypeLabel;
  TComboBox* SliderCbo;
  TLabel* SliderInfoTextLabel;
  TLabel* SliderDirectionLabel;
  TComboBox* SliderDirCbo;
  TLabel* SliderDirectionInfoTextLabel;
  TImage* ImageRegular;
  TImage* ImageReversed;
  TLabel* NotchRegularLabel;
  TLabel* NotchReversedLabel;
  TLabel* StrokeAxisLabel;
  TLabel* ForceAxisLabel;
  // MotorCooling
  TTabSheet* MotorCooling;
  TLabel* FlangeLabel;
  TLabel* FlangeTypeLabel;
  TComboBox* FlangeCbo;
  TLabel* FlangeInfoTextLabel;
  TLabel* FlangeSelDescriptionLabel;
  // CableParameter
  TTabSheet* CableParameter;
  TLabel* Cable1Label;
  TLabel* Cable1TypeLabel;
  TComboBox* Cable1Type;
  TLabel* Cable1LengthLabel;
  TEdit* Cable1Length;
  TLabel* Cable1LengthUnit;
  TLabel* Cable1SectionLabel;
  TComboBox* Cable1Section;
  TLabel* Cable2Label;
  TLabel* Cable2TypeLabel;
  TComboBox* Cable2Type;
  TLabel* Cable2LengthLabel;
  TEdit* Cable2Length;
  TLabel* Cable2LengthUnit;
  TLabel* Cable2SectionLabel;
  TComboBox* Cable2Section;
  TLabel* ExtensionCableInfoTextLabel;
  // ExtSensor
  TTabSheet* ExtSensor;
  TLabel* ExtPosSensorLabel;
  TLabel* ExtSensorTypeLabel;
  TComboBox* ExtSensorTypeCbo;
  TLabel* CountDirLabel;
  TComboBox* ExtSensorDirCbo;
  TLabel* ExtSensResLabel;
  TEdit* ExtSensorResEdit;
  TLabel* ResUnitLabel;
  TLabel* ExtSensorInfoTextLabel;
  TImage* SineCosineImg;
  TImage* ABEncImg;
  TImage* ABZEncImg;
  // FFSetup
  TTabSheet* FFSetup;
  TLabel* MechLayoutLabel;
  TLabel* MovingMotorPartLabel;
  TComboBox* MovePartCbo;
  TLabel* OrientationLabel;
  TEdit* OrientationEdit;
  TLabel* OrientationUnit;
  TButton* HorzBtn;
  TButton* DownBtn;
  TButton* UpBtn;
  TLabel* MovingMassLabel;
  TLabel* MotorMassLabel;
  TEdit* MotorMassEdit;
  TLabel* MotorMassUnit;
  TLabel* AddLoadMassLabel;
  TEdit* AddLoadEdit;
  TLabel* AddLoadUnit;
  TLabel* FrictionForcesLabel;
  TLabel* DryFrictionLabel;
  TEdit* DryFrictionEdit;
  TLabel* DryFrictionUnit;
  TLabel* ViscousFrictionLabel;
  TEdit* ViscousFrictionEdit;
  TLabel* ViscousFrictionUnit;
  TLabel* MagSpringForceLabel;
  TLabel* ConstForceLabel;
  TEdit* ConstForceEdit;
  TLabel* ConstForceUnit;
  TLabel* ForceDirectionLabel;
  TComboBox* ForceDirectionCbo;
  // The orientation pictures OrientMovSlidN90Img to OrientMovStat90Img: [slider or stator
  // moves][bin from -90 to +90 degrees].
  TImage* OrientationImages[2][9];
  // ControlParameter
  TTabSheet* ControlParameter;
  TLabel* PIDSettingsLabel;
  TLabel* P_Gain;
  TEdit* P_GainEdit;
  TLabel* P_GainUnit;
  TLabel* D_Gain;
  TEdit* D_GainEdit;
  TLabel* D_GainUnit;
  TLabel* I_Gain;
  TEdit* I_GainEdit;
  TLabel* I_GainUnit;
  TButton* SoftBtn;
  TLabel* FF_Soft_Info;
  TButton* StiffBtn;
  TLabel* FF_Stiff_Info;
  TLabel* PIDInfoTextLabel;
  TLabel* NoiseFilterLabel;
  TCheckBox* NoiseFilterChkBox;
  TLabel* NoiseDeadBand;
  TEdit* NoiseDeadBandEdit;
  TLabel* NoiseDeadBandUnit;
  // HomingSettings1
  TTabSheet* HomingSettings1;
  TLabel* Homing1InfoTextLabel;
  TLabel* HomePositionSearchLabel;
  TLabel* HomingSpeedLabel;
  TEdit* MaxSpeedEdit;
  TLabel* MaxSpeedUnitLabel;
  TLabel* HomingModeLabel;
  TComboBox* HomeModeCbo;
  TLabel* HomingModeInfoTextLabel;
  TPageControl* HomeModePageControl;
  TTabSheet* HomeModeSheets[16];
  // The connector labels of the homing modes' pictures.
  TLabel* HomeMode3Label1;
  TLabel* HomeMode4Label1;
  TLabel* HomeMode5Label1;
  TLabel* HomeMode6Label1;
  TLabel* HomeMode6Label2;
  TLabel* HomeMode7Label1;
  TLabel* HomeMode7Label2;
  TLabel* HomeMode8Label1;
  TLabel* HomeMode9Label1;
  TLabel* HomeMode10Label1;
  TLabel* HomeMode10Label2;
  TLabel* HomeMode11Label1;
  TLabel* HomeMode11Label2;
  TLabel* HomeMode12Label1;
  TLabel* HomeMode13Label1;
  TLabel* HomeMode14Label1;
  TLabel* HomeMode15Label1;
  // HomingSettings2
  TTabSheet* HomingSettings2;
  TLabel* Homing2InfoTextLabel;
  TLabel* PhysicalHomePositionLabel;
  TLabel* DistanceALabel;
  TEdit* DistanceAEdit;
  TLabel* DistanceAUnitLabel;
  TLabel* DistanceBLabel;
  TEdit* DistanceBEdit;
  TLabel* DistanceBUnitLabel;
  TLabel* StatLengthLabel;
  TLabel* SliderLengthLabel;
  TLabel* LeftLabel;
  TLabel* RightLabel;
  TImage* HomePosMovSliderRegularImg;
  TImage* HomePosMovStatRegularImg;
  TImage* HomePosMovSliderReversedImg;
  TImage* HomePosMovStatReversedImg;
  // HomingSettings3
  TTabSheet* HomingSettings3;
  TLabel* MotorAtHomePosLabel;
  TLabel* MotorAtInitPosLabel;
  TLabel* Homing3InfoTextLabel;
  TLabel* Label7;
  TEdit* HomePosEdit;
  TLabel* HomePosUnitLabel;
  TLabel* Label8;
  TEdit* InitialPosEdit;
  TLabel* InitialPosUnitLabel;
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TLabel* Label6;
  TLabel* HPLabelLeft;
  TLabel* HPLabelRight;
  TLabel* IPLabelLeft;
  TLabel* IPLabelRight;
  TImage* HPRefSysMovStatRegImg;
  TImage* HPRefSysMovStatRevImg;
  TImage* HPRefSysMovSlidRegImg;
  TImage* HPRefSysMovSlidRevImg;
  TImage* IPRefSysMovStatRegImg;
  TImage* IPRefSysMovStatRevImg;
  TImage* IPRefSysMovSlidRegImg;
  TImage* IPRefSysMovSlidRevImg;
  // RotMotSettings
  TTabSheet* RotMotSettings;
  TLabel* Label23;
  TLabel* RotMotADFFileLabel;
  TButton* ChangeBtn2;
  TLabel* RotMotTypeLabel;
  TComboBox* RotMotCbo;
  // RotMotCable
  TTabSheet* RotMotCable;
  TLabel* CableLabel;
  TLabel* CableLength;
  TEdit* CableLengthEdt;
  TLabel* CableLengthUnit;
  TLabel* CableSection;
  TComboBox* CableSectionCbo;
  // RotMotTypeAPosFeedBack
  TTabSheet* RotMotTypeAPosFeedBack;
  TLabel* PositionSensorLabel;
  TLabel* SensorTypeLabel;
  TComboBox* SensorTypeCbo;
  TLabel* SensorCountDirectionLabel;
  TComboBox* SensorCountDirectionCbo;
  TLabel* SensorCountsPerRevLabel;
  TEdit* SensorCountsPerRevEdt;
  TLabel* EncPosRatioLabel;
  TLabel* OneIncLabel;
  TLabel* SensorResLabel;
  TEdit* SensorResolutionEdt;
  TLabel* SensorResUnitLabel;
  TLabel* SensorRes2Label;
  TEdit* SensorResolution2Edt;
  TLabel* SensorRes2UnitLabel;
  // RotMotTypeBPosFeedBack
  TTabSheet* RotMotTypeBPosFeedBack;
  TLabel* MotAnglePosRatioLabel;
  TLabel* SensorOnX3TypeLabel;
  TComboBox* FBOnX3Cbo;
  TLabel* RotMotRevolutionLabel;
  TEdit* FBOnX3PeriodLengthEdt;
  TLabel* FBOnX3PeriodLengthUnitLabel;
  TLabel* RotMotCountDirLabel;
  TComboBox* FBOnX3CountDirectionCbo;
  TLabel* FBOnX12Label;
  TLabel* SensorOnX12TypeLabel;
  TComboBox* FBOnX12Cbo;
  TLabel* FBOnX12CountDirLabel;
  TComboBox* FBOnX12CountDirCbo;
  TLabel* FBOnX12ResLabel;
  TEdit* FBOnX12ResEdt;
  TLabel* FBOnX12ResUnitLabel;
  TImage* FBOnX12SinCosImg;
  TImage* FBOnX12ABImg;
  TImage* FBOnX12ABZImg;
  // RotMotHoming2
  TTabSheet* RotMotHoming2;
  TLabel* RotMotAtHomePosLabel;
  TLabel* RotMotAtInitPosLabel;
  TLabel* RotMotHoming3InfoTextLabel;
  TLabel* Label28;
  TEdit* RotMotHomePosEdit;
  TLabel* RotMotHomePosUnitLabel;
  TLabel* Label26;
  TEdit* RotMotInitialPosEdit;
  TLabel* RotMotInitialPosUnitLabel;
  // LinearModuleSettings
  TTabSheet* LinearModuleSettings;
  TLabel* Label24;
  TLabel* LMADFFileLabel;
  TButton* LMADFChangeBtn;
  TLabel* LMGuideUnitLabel;
  TComboBox* LMGuideUnitCbo;
  TLabel* LMStatorLabel;
  TComboBox* LMStatorCbo;
  TLabel* LMSliderLabel;
  TComboBox* LMSliderCbo;
  TLabel* LMCoolingTypeLabel;
  TComboBox* LMCoolingTypeCbo;
  // ZebPowerSupply
  TTabSheet* ZebPowerSupply;
  TLabel* PowerSupplyLbl;
  TLabel* PSUVoltage;
  TEdit* PSUVoltageEdt;
  TLabel* PSUVoltageUnit;
  TLabel* RegenerationResistorLbl;
  TLabel* RRType;
  TComboBox* RRTypeCbo;

 private:
  void CreateFrame();
  void CreateLinearSheets();
  void CreateLoadAndControlSheets();
  void CreateHomingSheets();
  void CreateRotarySheets();
  void CreateModuleSheets();
  // The long texts of the pages take two lines.
  void WrapInfoTexts();
  void BindPages();
  TTabSheet* NewSheet(const std::string& name, TPageControl* pages);
  TLabel* NewLabel(TWinControl* parent, int left, int top, int width,
                   const std::string& caption = {});
  // An edit box bound to the item of the name (empty: bound to none).
  TEdit* NewEdit(TWinControl* parent, int left, int top, const std::string& item);
  // Where a sheet's value rows stand: the caption label's left edge and width, the edit's left
  // edge and the width of the unit label, which follows the edit.
  struct TValueColumns {
    int LabelLeft;
    int LabelWidth;
    int EditLeft;
    int UnitWidth;
  };
  // A caption label, the edit of the wizard item with its top at top and the unit label, the
  // labels level with the edit's text.
  void NewValueRow(TWinControl* parent, const TValueColumns& columns, int top,
                   const std::string& item, TLabel*& caption, TEdit*& edit, TLabel*& unit);
  TComboBox* NewCombo(TWinControl* parent, int left, int top, int width,
                      const std::string& parameter);
  // A hidden picture control of the name, showing the program's "MotorWizard\<name>.png" or,
  // without that file, nothing.
  TImage* NewPicture(TWinControl* parent, int left, int top, int width, int height,
                     const std::string& name);
  TButton* NewButton(TWinControl* parent, int left, int top, int width);

  void AddValueLine(TWizardValue& value, const std::string& visible, int tabs, bool capitals);
  void AddParameterLine(TWizardParameter& parameter, const std::string& visible, int tabs,
                        bool capitals);
  // The three refreshes that follow every choice and entry.
  void Refresh();
  // Value := value of the parameter, and ActualValue unless the actual values are kept.
  void SetNumber(const std::string& name, double value);
  void SetGains(const char* p, const char* d, const char* i);
  double NumberOf(const std::string& name) const;  // of a double parameter or value, 0 without
  int32_t ChoiceOf(const std::string& name) const;  // of an enumeration, -1 without
  // The item's error flag and, when message is given, its message.
  void SetError(const std::string& name, bool error,
                const std::optional<std::string>& message = std::nullopt);
  void ShowControls(std::initializer_list<TControl*> controls, bool visible);
  void ShowOrientation(TLabel& mass_label, const std::string& mass_caption);
  // The dead band the noise filter's box sets, from the external sensor.
  double NoiseDeadBandBase(double default_value) const;
  TWizItems Items() const;

  TMotWizManager& manager_;
  TFinishChkForm& check_form_;
  std::map<const TEdit*, std::string> edit_names_;
  std::map<const TComboBox*, std::string> combo_names_;
  bool closing_ = false;
  bool showing_noise_filter_ = false;  // the show callback sets the box, not the user
  std::optional<TWaitCursor> write_wait_;  // while the write runs
};

}  // namespace tav
