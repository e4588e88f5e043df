#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/services/service_client.h"
#include "device/views/view_link.h"
#include "drive/forms/force_line.h"
#include "ui/controls/button.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/dotted_line.h"
#include "ui/controls/edit.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/panel.h"
#include "ui/form.h"
#include "ui/lists/list_view.h"

namespace tav {

class TApplicationView;
class TControlPanelService;
class TDevice;
class TImageList;
class TPropertyList;
class TPropertyObject;

// The control panel beside the device tree: the drive's control word bit by bit with each bit's
// source and its manual override, the status and warn words, the logged error and the states,
// connection, firmware, positions, current, supply voltages and the motor; a motion command
// composed in an editable list and sent, and the IO lines forced. Everything it shows comes from
// the control panel service, and everything it changes goes through the service's requests.
class TControlPanelForm final : public TForm {
 public:
  static constexpr int kBits = 16;
  static constexpr int kForceLines = 20;
  static constexpr int kForceLinePitch = 16;  // an IO line's row, as high as its images
  // The columns of CmdListView after "Name".
  enum TCmdColumn { ccOffset, ccDescription, ccScaled, ccDec, ccHex };

  TControlPanelForm(TComponent* owner, TApplicationView& view);

  // After every update bracket of the service and once on activation.
  void Refresh();

  void CtrlFixCopyMaskUnCheckedClick(int bit);
  void CtrlFixCopyMaskCheckedClick(int bit);
  void CtrlFixUnCheckedClick(int bit);
  void CtrlFixCheckedClick(int bit);
  void PCCmdIntfUnCheckedClick();
  void PCCmdIntfCheckedClick();
  void AutoIncUnCheckedClick();
  void AutIncCheckedClick();
  void SendCmdBtnClick();
  void ReadCmdBtnClick();
  // The increment buttons: the command 01h/1 moved by the step in µm.
  void IncrementClick(int64_t position_step);
  void CategoryComboChanged();
  void CmdComboChanged();
  void CountNibbleComboChange();
  void SelectCmdItem(int row);
  void ValEdtEnter(TEdit& editor);
  // Reads the editor's text into the selected row's value; false when it was refused.
  bool ValEdtExit(TEdit& editor);
  void ValEdtKeyDown(uint16_t& key);
  void WarnIcoClick();
  void ErrorIcoClick();
  void HelpIcoClick();
  void CmdHelpIcoClick();
  void SetObjPropEditorForComboCmd(int index);
  void ForceMaskClick(int line);
  void ForceValueClick(int line);
  void LeftPanelSizeBtnClick();
  void MiddlePanelSizeBtnClick();

  TControlPanelService* Service() const { return service_; }
  TForceLine& ForceLine(int line) const { return *force_lines_.at(line); }
  int SelectedRow() const { return selected_row_; }

  TPanel* Panel;
  TPanel* PanelTop;
  TPanel* PanelLeft;
  TPanel* LeftPanelSizeBtn;
  TLabel* ActCtrlValueLbl;
  std::array<TLabel*, kBits> CtrlFlagCaption;
  std::array<TLabel*, kBits> CtrlFlag;
  std::array<TDottedLine*, kBits> LineLeft;
  std::array<TDottedLine*, kBits> LineRight;
  std::array<TImage*, kBits> CtrlFixCopyMaskUnChecked;
  std::array<TImage*, kBits> CtrlFixCopyMaskChecked;
  std::array<TImage*, kBits> CtrlFixUnChecked;
  std::array<TImage*, kBits> CtrlFixChecked;
  std::array<TLabel*, kBits> CtrlSourceLbl;
  TPanel* PanelMiddle;
  TPanel* MiddlePanelSizeBtn;
  TLabel* ActStatValueLbl;
  std::array<TLabel*, kBits> StatusFlagCaption;
  std::array<TLabel*, kBits> StatFlag;
  std::array<TLabel*, kBits> WarnFlagCaptionLbl;
  std::array<TLabel*, kBits> WarnFlag;
  TLabel* ActOpMainStateValueLbl;
  TLabel* ActOpSubStateValueLbl;
  TLabel* WarnCodeValueLbl;
  TLabel* ErrorCodeValueLbl;
  TPanel* PanelRight;
  TLabel* ConnectionStatusInfoLbl;
  TLabel* FirmwareStatusInfoLbl;
  TLabel* ActPosValueLbl;
  TLabel* DemPosValueLbl;
  TLabel* MotorCurrentValueLbl;
  TLabel* LogSupVoltageValueLbl;
  TLabel* MotSupVoltageValueLbl;
  TLabel* ForceFactorValueLbl;
  TLabel* OpStateStringLbl;
  TLabel* MotorStatusLbl;
  TImage* MotorOnPic;
  TImage* MotorOffPic;
  TImage* WarnIco;
  TImage* ErrorIco;
  TLabel* WarnErrorLbl;
  TImage* HelpIco;
  TLabel* Label1;
  TPanel* PanelMainBottom;
  TPanel* PanelMCIntf;
  TImage* PCCmdIntfUnChecked;
  TImage* PCCmdIntfChecked;
  TLabel* PCCmdIntfLabel;
  TComboBox* CategoryCombo;
  TComboBox* CmdCombo;
  TImage* CmdHelpIco;
  TComboBox* CountNibbleCombo;
  TImage* AutoIncUnChecked;
  TImage* AutoIncChecked;
  TLabel* AutoIncLabel;
  TListView* CmdListView;
  TEdit* ScaledValEdt;
  TEdit* IntValDecEdt;
  TEdit* IntValHexEdt;
  TButton* ReadCmdBtn;
  TButton* SendCmdBtn;
  TButton* IncPosN10Btn;
  TButton* IncPosN1Btn;
  TButton* IncPosP1Btn;
  TButton* IncPosP10Btn;
  TPanel* IOForcePnl;
  TPanel* InputForcePnl;

 private:
  // What the fold buttons show and hide, as their hints say.
  static constexpr const char* kLeftPanelInformation = "Control Word Flag Source Info";
  static constexpr const char* kMiddlePanelInformation = "Warn Word and Error Code";

  void CreateTopPanels();
  void CreateControlColumn();
  void CreateStatusColumn();
  void CreateMonitoringColumn();
  void CreateBottomPanels();
  void CreateCommandPanel();
  void CreateCommandButtons(int top);
  void CreateCommandList(int top);
  void CreateForcePanel();
  // A label as wide as the text it may show, by default its caption at the 96 dpi the form is laid
  // out for: at that size it pushes no control aside, at a larger font it grows and moves its
  // neighbours on.
  TLabel* AddLabel(TWinControl* parent, const std::string& caption, int left, int top,
                   int width = -1);
  // How wide the label's caption is at the screen's font, or at 96 dpi.
  static int CaptionWidth(const TLabel& label, bool at_design_dpi = false);
  // The screen's resolution, 96 dpi at least; a top or height laid out for 96 dpi at it, so that
  // rows grow with the font.
  static constexpr int kDesignDpi = 96;
  static int ScreenDpi();
  int Y(int design) const { return (design * screen_dpi_ + kDesignDpi / 2) / kDesignDpi; }
  TImage* AddImage(TWinControl* parent, int image, int left, int top);
  TButton* AddButton(TWinControl* parent, const std::string& caption, int left, int top);
  // The dots that lead from a bit's caption to its flag, laid under the caption.
  TDottedLine* AddLeader(TWinControl* parent, int top);
  void PlaceLeader(TDottedLine& leader, const TLabel& caption, const TLabel& flag) const;

  void CreateForceLines();
  void Activated();
  void Deactivated();
  void SetBitCaptions();
  void PlaceForceLines();
  // The line at a top laid out for 96 dpi, its label as high as the space to the next line's.
  void PlaceForceLine(TForceLine& line, int top) const;
  void ShowState(bool online);
  void ShowLiveDisplays();
  void ShowOverrides();
  void ShowWarningOrError();
  void ShowSwitches();
  void ClearDisplays();
  void ShowIOPanel(bool live);
  void FillCategoryCombo();
  void FillCmdCombo(int category);
  void RefreshCommandList();
  bool CommandListDiffers() const;
  void RebuildCommandList();
  // The row's "Scaled Value", "Int. Value (Dec)" and "Int. Value (Hex)" as the service holds it.
  std::array<std::string, 3> ValueTexts(int row) const;
  std::string ScaledText(int32_t unit_code, int64_t value) const;
  // The editor's value as the selected row's type; raises the text to show.
  int64_t ReadEditor(const TEdit& editor) const;
  void ShowRowTexts();
  void PlaceRowEditors();
  void ShowInEditors(const std::array<std::string, 3>& texts);
  void ApplyRowValue(int64_t value);
  void ShowInInspector(TPropertyObject& object, TPropertyList& list);
  bool CanWrite() const;
  int32_t UserLevel() const;
  TImageList* Images() const;

  const int screen_dpi_ = ScreenDpi();
  std::array<TDottedLine*, kBits> control_leaders_{};
  std::array<TDottedLine*, kBits> status_leaders_{};
  std::array<TDottedLine*, kBits> warn_leaders_{};
  TApplicationView& view_;
  TControlPanelService* service_ = nullptr;
  TDevice* device_ = nullptr;
  TServiceClient client_;
  TViewLink link_{view_, {&client_}};
  std::vector<std::unique_ptr<TForceLine>> force_lines_;
  int selected_row_ = -1;
};

}  // namespace tav
