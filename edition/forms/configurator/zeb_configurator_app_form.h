#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "device/services/service_client.h"
#include "ui/action_list.h"
#include "ui/controls/button.h"
#include "ui/controls/check_box.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/edit.h"
#include "ui/controls/image.h"
#include "ui/controls/label.h"
#include "ui/controls/page_control.h"
#include "ui/controls/panel.h"
#include "ui/controls/radio_button.h"
#include "ui/controls/spin_edit.h"
#include "ui/controls/status_bar.h"
#include "ui/controls/tool_bar.h"
#include "ui/form.h"
#include "ui/image_list.h"
#include "ui/lists/list_view.h"
#include "ui/menu.h"
#include "ui/timer.h"
#include "ui/wait_cursor.h"

namespace tav {

class TDevice;
class TZebConfiguratorService;
class TZebTableEntry;

// The Zeb edition's main window: the drive's status and control state, PC or IO control with
// Enable, Home and /Stop, jogging while a jog button is held, the command table entry by entry
// with its command page, the setup, motion, IO and sequencer pages, the flash save, the motor
// wizard and firmware scripts. It reaches the drive only through its configurator service, as
// that service's one client, and reads the service only on its updates and in handlers; what it
// needs of the main form goes through EditionShell. Texts come from the language table.
class TZebConfiguratorAppForm final : public TForm {
 public:
  static constexpr int kPageRows = 5;  // parameter rows of the command page
  static constexpr int kJogInterval = 150;
  static constexpr int kBlinkInterval = 500;
  // Images of the shared list that mark the actual command's row: moving, in position.
  static constexpr int kMovingImage = 132;
  static constexpr int kInPositionImage = 133;
  // The jog steps, in m.
  static constexpr double kFineStep = 0.0001;
  static constexpr double kCoarseStep = 0.001;
  enum TMessageKind { mkNone = 0, mkWarning = 1, mkError = 2 };

  explicit TZebConfiguratorAppForm(TComponent* owner);
  ~TZebConfiguratorAppForm() override;

  // Binds the window to a started device: its service, the table and the command types.
  void AttachDevice(TDevice& device);
  void UpdateFromService();
  void UpdateActions() override;
  void UpdateAll();
  void UpdateLanguage();

  // Table and command page.
  void FillTable();
  void UpdateRow(TListItem& row);
  void UpdateModifiedRows();
  void UpdateActualCommandMarker();
  void SelectTableEntry();
  void UpdateCommandSelection();
  void UpdateCommandPage();
  void UpdateCommandStartButton();
  void CommandTypeCboChange();
  void CommandNameEdtExit();
  void ParEdtExit(int row);
  void DeleteEntryActExecute();
  void EditBoxKeyPress(char& key);

  // Status and control.
  void UpdateControl();
  void UpdateStatus();
  void BlinkTimerOnTimer();
  void ShowStatusMessage();
  void IntfSelRadioClick(TRadioButton& radio);
  void EnableChkClick();
  void HomeChkClick();
  void StopChkClick();
  void JogBtnMouseDown(TButton& button);
  void JogBtnMouseUp();
  void JogBtnKeyUp(TButton& button, uint16_t key);
  void Timer1OnTimer();
  void CmdStartBtnClick();
  void EStopBtnClick();

  // Pages.
  void UpdatePages();
  void UpdateBaseSetup();
  void UpdateMotionData();
  void UpdateIOInterface();
  void UpdateSequencer();
  void AxisNameEdtExit();
  void CmdSeqEdtExit();
  void NoOfCyclesEdtChange();
  void SeqContChkClick();
  void SeqStartBtnClick();
  void SeqStopBtnClick();

  // Actions.
  void LoginActExecute();
  void LogoutActExecute();
  void SaveToFlashActExecute();
  void MotWizActExecute();
  void RunScriptExecute();

  TZebConfiguratorService* Service() const { return service_; }
  TDevice* Device() const { return device_; }
  int32_t SelectedNumber() const { return selected_number_; }
  double JogStep() const { return jog_step_; }
  TMessageKind MessageKind() const { return message_kind_; }
  int WarningBit() const { return warning_bit_; }
  const std::string& LastScriptFile() const { return last_script_file_; }

  // Set by the main form: its close handler and its language list under an item.
  std::function<void(TZebConfiguratorAppForm&)> OnWindowClosed;
  std::function<void(TMenuItem& item, bool attach)> OnLanguageMenu;

  TMainMenu* MainMenu;
  TMenuItem* FileMenuItem;
  TMenuItem* LoginMenuItem;
  TMenuItem* LogoutMenuItem;
  TMenuItem* InstallFirmwareMenuItem;
  TMenuItem* ExitMenuItem;
  TMenuItem* ViewMenuItem;
  TMenuItem* LanguageMenuItem;
  TMenuItem* ToolsMenuItem;
  TMenuItem* DocItem;
  TMenuItem* HelpMenuItem;
  TMenuItem* AboutMenuItem;
  TActionList* ActionList1;
  TAction* LoginAct;
  TAction* LogoutAct;
  TAction* RunScriptAct;
  TAction* ExitAct;
  TAction* RSVeskDebugAct;
  TAction* ZebServiceToolAct;
  TAction* SaveToFlashAct;
  TAction* MotWizAct;
  TAction* IOWizAct;
  TAction* PIDSetupAct;
  TAction* LoadFromFileAct;
  TAction* SaveToFileAct;
  TAction* CutEntryAct;
  TAction* CopyEntryAct;
  TAction* PasteEntry;
  TAction* DeleteEntryAct;
  TToolBar* ToolBar1;
  TStatusBar* StatusBar;

  TPanel* MainPanel;
  // Instead of MainPanel while the attached device's service does not serve: why.
  TPanel* ServiceReasonPnl;
  TLabel* ServiceReasonLbl;
  TPanel* StatusTopPnl;
  TPanel* Panel7;
  TLabel* ActStateLbl;
  TLabel* ActStateValueLbl;
  TLabel* ActCmdLbl;
  TLabel* ActCmdValueLbl;
  TLabel* ActPosLbl;
  TLabel* ActPosValueLbl;
  TLabel* DemPosLbl;
  TLabel* DemPosValueLbl;
  TLabel* TargetPosLbl;
  TLabel* TargetPosValueLbl;
  TLabel* InPositionflagLbl;
  TLabel* InPositionflagValueLbl;
  TLabel* HomedflagLbl;
  TLabel* HomedflagValueLbl;
  TImage* ErrorImage;
  TImage* ErrorImage2;
  TImage* WarnImage;
  TImage* WarnImage2;
  TLabel* StatusMsgLbl;
  TLabel* StatusMsgDetailsLbl;

  TPanel* CtrlTopPnl;
  TPanel* CtrlPnl;
  TRadioButton* PCControlRadio;
  TRadioButton* IOControlRadio;
  TCheckBox* EnableChk;
  TCheckBox* HomeChk;
  TCheckBox* StopChk;
  TLabel* PCEnableLbl;
  TLabel* PCHomeLbl;
  TLabel* PCStopLbl;
  TCheckBox* IOEnableChk;
  TCheckBox* IOHomeChk;
  TCheckBox* IOStopChk;
  TLabel* IOEnableLbl;
  TLabel* IOHomeLbl;
  TLabel* IOStopLbl;
  TButton* JogNNBtn;
  TButton* JogNBtn;
  TButton* JogPBtn;
  TButton* JogPPBtn;

  TPanel* ApplicationTopPnl;
  TPageControl* Setting;
  TTabSheet* SettingsTabSheet;
  TTabSheet* MotionTabSheet;
  TTabSheet* IOInterfaceTabSheet;
  TTabSheet* CmdTabSheet;
  TTabSheet* SequencerTabSheet;

  TLabel* ActuatorLbl;
  TLabel* ActuatorNameLbl;
  TLabel* ControllerLbl;
  TLabel* ControllerTypeLbl;
  TLabel* PowerSupplyLbl;
  TLabel* PSUVoltageLbl;
  TLabel* PayloadLbl;
  TLabel* PayloadValueLbl;
  TLabel* OrientationLbl;
  TLabel* OrientationValueLbl;
  TLabel* AxisNameLbl;
  TEdit* AxisNameEdt;
  TButton* SetupBtn;

  TLabel* MinPosLbl;
  TLabel* MinPosValLbl;
  TLabel* MaxPosLbl;
  TLabel* MaxPosValLbl;
  TLabel* MaxSpeedLbl;
  TLabel* MaxVelValLbl;
  TLabel* MaxAccLbl;
  TLabel* MaxAccValLbl;
  TLabel* MaxForceLbl;
  TLabel* MaxForceValLbl;

  TLabel* IOIntfLbl1;
  TLabel* IOIntfLbl2;
  TLabel* IOIntfLbl3;
  TLabel* IOIntfLbl4;
  TLabel* IOIntfLbl5;
  TLabel* IOIntfValueLbl1a;
  TLabel* IOIntfValueLbl1b;
  TLabel* IOIntfValueLbl1c;
  TLabel* IOIntfValueLbl2;
  TLabel* IOIntfValueLbl3;
  TLabel* IOIntfValueLbl4;
  TLabel* IOIntfValueLbl5;

  TLabel* CommandIDLbl;
  TEdit* CommandIDEdt;
  TLabel* CommandIDSelLbl;
  TLabel* CommandNameLbl;
  TEdit* CommandNameEdt;
  TLabel* CommandTypeLbl;
  TComboBox* CommandTypeCbo;
  std::array<TLabel*, kPageRows> ParLbl{};
  std::array<TEdit*, kPageRows> ParEdt{};
  std::array<TLabel*, kPageRows> ParUnitLbl{};
  TButton* CmdStartBtn;

  TLabel* SequenceLbl;
  TEdit* CmdSeqEdt;
  TLabel* NoOfCyclesLbl;
  TSpinEdit* NoOfCyclesEdt;
  TCheckBox* SeqContChk;
  TLabel* SeqExampleLbl;
  TLabel* CycleTimeLbl;
  TLabel* CycleTimeValueLbl;
  TButton* SeqStartBtn;
  TButton* SeqStopBtn;

  TPanel* ZebTablePnl;
  TPanel* ZebTableTopPnl;
  TListView* ListView;
  TPopupMenu* ListViewPopUp;
  TTimer* Timer1;
  TTimer* BlinkTimer;

 private:
  void BuildActions();
  void BuildMenus();
  void BuildStatusArea(TWinControl* parent);
  void BuildControlArea(TWinControl* parent);
  void BuildPages(TWinControl* parent);
  void BuildSetupPages();
  void BuildCommandPage();
  void BuildSequencerPage();
  void BuildTable(TWinControl* parent);

  void UpdateControlCaptions();
  void UpdateStatusCaptions();
  void UpdateApplicationCaptions();
  void UpdateTableCaptions();
  void RefreshFromService();
  void ShowCommandRows(int count);
  void SetIOLine(int line, const std::string& caption, const std::string& value, bool shown);
  std::string SelectionModeText() const;
  std::string FeedbackText() const;
  // An edit left with a text the service refused shows the text it gave back, selected.
  static void ShowRefused(TEdit& edit, const std::string& text);
  void StopJog();
  // Fills the table and the command types once the service serves; true when it did now.
  bool FillFromService();
  // MainPanel while the service serves, else the reason; then what the drive's link allows.
  void ShowServiceState();
  std::string NotServingText() const;
  // While the drive is lost, what writes to it is disabled and its live inputs are not shown.
  void UpdateDriveLink();
  // The status bar tells whether the drive answers, whatever the service serves.
  void ShowConnection();
  // The position table window's closing questions before the drive goes: true when it may go
  // now; else then runs once they let it go (never when the user cancelled).
  bool TableWindowLetsGo(std::function<void()> then);
  // Exit and Logout first ask whether the entries never written go to the drive, once per leave:
  // true when the leave may go on now; else then runs once they are written and the table saved
  // to flash (never after Cancel, nor when entries stay unwritten or the save fails, which the
  // user is told).
  bool UnsentEntriesLetGo(std::function<void()> then);
  // The next step of such a save: what the service's update tells, and at idle time what is
  // asked of the service or done next (not within its update).
  void ContinueUnsentSave();
  void UnsentSaveStep();
  void StopUnsentSave();
  void Logout();
  void LogoutDone();
  // The device is gone (logged out, or freed by another window): the window shows none.
  void ForgetDevice();

  bool Connected() const { return client_.IsConnected(); }
  bool Serving() const;
  bool DriveLost() const;
  bool UpdatePending() const;
  bool Running() const;
  bool Configured() const;
  // PC control in main state 8 with the axis homed: what the jog and start buttons need.
  bool CanMove() const;
  std::string Word(const char* key) const;

  TDevice* device_ = nullptr;
  TZebConfiguratorService* service_ = nullptr;
  TServiceClient client_;
  TImageList* message_images_;
  int32_t selected_number_ = 0;
  bool several_selected_ = false;
  TZebTableEntry* selected_entry_ = nullptr;
  double jog_step_ = 0;
  TMessageKind message_kind_ = mkNone;
  int blink_phase_ = 1;  // a message shows its picture first
  int64_t error_code_ = 0;
  int64_t warning_word_ = 0;
  int warning_bit_ = 0;
  std::string last_script_file_;
  std::optional<TWaitCursor> save_wait_;  // from the save to flash until the service's update
  bool save_asked_ = false;  // until the save to flash this window asked for has ended
  bool leave_answered_ = false;  // the table window's questions let the window close
  enum TUnsentSave : uint8_t { usNone, usWriting, usSaveDue, usSaving, usSaved };
  TUnsentSave unsent_save_ = usNone;
  bool unsent_answered_ = false;   // in the Exit or Logout under way
  bool leave_continues_ = false;   // the close that follows a save the leave waited for
  std::function<void()> after_unsent_save_;
  // Words of the language read by UpdateLanguage.
  std::string true_text_;
  std::string false_text_;
  std::string no_command_text_;
  std::string auto_text_;
  std::string warning_text_;
  std::string error_text_;
};

}  // namespace tav
