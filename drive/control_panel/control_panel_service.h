#pragma once

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "device/services/peer_started_service.h"
#include "device/services/service_client.h"
#include "device/services/service_provider.h"
#include "drive/control_panel/control_panel_io.h"
#include "drive/control_panel/motion_cmd_catalogue.h"
#include "drive/control_panel/warning.h"
#include "drive/ring/ring_entry.h"
#include "runtime/tasks/kx_task.h"
#include "runtime/tasks/kx_task_control.h"

namespace tav {

class TDeviceUnit;
class TErrorsService;
class TModelItem;
class TModuleServiceBase;
class TParameter;
class TParameterService;
class TStatusService;
class TUnitService;
class TVarItem;
class TVariableService;

// How long the control panel's task waits between its cyclic reads and while the firmware does
// not run.
struct TControlPanelTimes {
  int32_t CyclicWait = 20;  // ms
  int32_t IdleWait = 200;   // ms
};

// The device service "ControlPanelService": for one drive it keeps live copies of the control,
// status, state and warn words, the logged error, positions, current and supply voltages, read
// one variable every 20 ms while a window is connected; it overrides control-word bits, forces
// IO lines, composes, sends and reads back single motion commands, and holds the motion-command
// catalogue. It reaches the drive only through the variable service. Every writing request needs
// the user's write right; a send also needs a drive that runs its motion control and takes
// commands from the PC. GUI thread only.
class TControlPanelService final : public TPeerStartedService {
 public:
  // The requests, by their latch bit; the order of the bits is the order they are served in.
  enum TRequest : uint16_t {
    rqSetOverrideValue = 0x0002,
    rqClearOverrideValue = 0x0004,
    rqEnableOverride = 0x0008,
    rqDisableOverride = 0x0010,
    rqEnablePCInterface = 0x0020,
    rqDisablePCInterface = 0x0040,
    rqReadCommand = 0x0080,
    rqSendCommand = 0x0100,
    rqSendIncrement = 0x0200,
    rqToggleForceMask = 0x0400,
    rqToggleForceValue = 0x0800,
  };

  TControlPanelService(TDevice& device, TSLNamedCollection& config);
  ~TControlPanelService() override;

  void ShutDown(bool& busy) override;
  void Kill() override;

  // Shadows of the drive, as last read.
  bool IsForcedByParameter(int32_t bit) const;
  bool IsOverrideEnabled(int32_t bit) const { return ((OverrideMask >> bit) & 1) != 0; }
  bool GetOverrideValueBit(int32_t bit) const { return ((OverrideValue >> bit) & 1) != 0; }
  const std::string& GetControlBitName(int32_t bit) const;
  const std::string& GetStatusBitName(int32_t bit) const;
  const std::string& GetWarnBitName(int32_t bit) const;
  // Six dots and where the control-word bit comes from.
  std::string GetFlagSourceText(int32_t bit) const;
  // The warning of the lowest warn bit set; nullptr without one.
  TWarning* GetFirstWarning();
  bool IsPCInterfaceEnabled() const { return (InterfaceWord & 0x10) != 0; }
  // The header pattern and name of the current command; "Unknown Command Type" without one.
  std::string GetHeaderCaption() const;
  // Device unit 5, 6, 7 and the value of parameter 5205, 5206, 5207 for the unit codes -1, -2,
  // -3; else no unit and 1. A scale parameter that is absent counts 0.
  const TDeviceUnit* GetScaleUnit(int32_t code) const;
  int64_t GetScaleValue(int32_t code) const;
  // The device unit a parameter's value is shown in; nullptr for a plain number.
  const TDeviceUnit* GetDisplayUnit(int32_t unit_code) const;
  // The raw value of a definition's default text.
  int64_t DefaultRawValue(const TMotionCmdPar& definition) const;

  // The drive's IO lines.
  int64_t GetHardwareType();
  int32_t GetIOLineCount();
  std::string GetIOLineLabel(int32_t line);
  bool IsOutputLine(int32_t line);
  bool GetForceMaskBit(int32_t line);
  bool GetForceValueBit(int32_t line);
  bool GetActualValueBit(int32_t line);

  // Requests: served one at a time by the service's task; made while another runs they wait,
  // and of two alike only the last bit or line is served. Refused without the write right.
  void SetOverrideValueBit(int32_t bit);
  void ClearOverrideValueBit(int32_t bit);
  void EnableOverride(int32_t bit);
  void DisableOverride(int32_t bit);
  void EnablePCInterface();
  void DisablePCInterface();
  void ReadCommand();
  void SendCommand();
  void SendIncrementCommand();
  void ToggleForceMask(int32_t line);
  void ToggleForceValue(int32_t line);
  // Whether a send may go to the drive now.
  bool CanSend() const;

  // Editing the command; the windows hear of each change once.
  void SelectCategory(int32_t index);
  void SelectCommand(int32_t index);
  void SetCountNibble(uint32_t value);
  void SetHeader(uint32_t value);
  void SetParameterValue(int32_t index, int64_t value);
  void SetAutoIncrementOn();
  void SetAutoIncrementOff();
  void SetCommandFromDrive(const std::string& header_text, const std::string& bytes);
  void CreateParameterValues(const TMotionCmd* command);
  // Whether the list has the increment command, 01h/1 with four parameters or more.
  bool HasIncrementCommand() const;
  // The increment command of the increment buttons, the drive's last count in its header:
  // position step, velocity 10000, acceleration and deceleration 100000.
  void SetIncrementCommand(int64_t position_step);

  // The catalogue and the reference page.
  const TMotionCmdCatalogue& Catalogue() const { return catalogue_; }
  void WriteHtmlMotionCommandReference(const std::string& path) const;

  TServiceProvider& Provider() { return provider_; }
  TModelItem& ModelItem() const { return *model_item_; }
  TControlPanelTimes& Times() { return times_; }
  uint8_t RequestState() const { return request_state_; }
  uint16_t PendingRequests() const { return pending_requests_; }
  int32_t CyclicPosition() const { return cyclic_position_; }
  int32_t CyclicCount() const { return static_cast<int32_t>(cyclic_.size()); }
  const std::string& CyclicKey(int32_t position) const;
  bool DeviceOnline() const;
  bool FirmwareRunning() const;
  // The firmware's motion control runs as the live displays need it (its MC part from version
  // 3.6 on, else the firmware).
  bool MotionControlRunning() const;
  TStatusService* Status() const { return status_service_; }
  int32_t ParamWordCount() const { return param_word_count_; }
  int32_t CurrentCategory() const { return current_category_; }
  int32_t SelectedIndex() const { return selected_index_; }
  const TMotionCmd* CurrentCommand() const { return current_command_; }
  uint32_t Header() const { return header_; }
  uint32_t LastDriveHeader() const { return last_drive_header_; }
  bool AutoIncrement() const { return auto_increment_; }
  const std::vector<TMotionCmdParValue>& ParameterValues() const { return parameter_values_; }
  bool ValuesValid() const { return values_valid_; }
  TError& LoggedError() { return logged_error_; }

  int64_t OverrideMask = 0;
  int64_t OverrideValue = 0;
  int64_t ControlWord = 0;
  int64_t StatusWord = 0;
  int64_t StateWord = 0;
  int64_t WarnWord = 0;
  int64_t InterfaceWord = 0;
  std::string ActualPositionText = "xxx";
  std::string DemandPositionText = "xxx";
  std::string ForceFactorText = "xxx";
  std::string MotorCurrentText = "xxx";
  std::string LogicSupplyText = "xxx";
  std::string MotorSupplyText = "xxx";

 private:
  struct TCyclicEntry {
    std::string Key;
    TVarItem* Item;
  };

  bool FindServices() override;
  void StartStep(bool& busy) override;
  // Binds what the start needs; false when something required is missing.
  bool BindParameters();
  bool BindVariables();
  void BindInputParameters();
  bool LoadMotionCommandList();
  TParameter* Parameter(int32_t upid) const;
  TVarItem* Variable(const std::string& key) const;
  TVarItem* Variable(int32_t key) const { return Variable(std::to_string(key)); }

  // A request: started at once while idle, else latched.
  void Request(uint16_t request, uint8_t first_state, bool signal);
  void Step();
  void EndSequence();
  void OnRequestGranted(TServiceClient& client);
  void OnVariablesChanged();
  void OnParametersChanged();
  void RunGrantedState();
  void RunReadState();
  void CyclicStep();
  void EvaluateCyclicValues();
  bool CountCheck();
  void WriteCommand();
  void ToggleForceBit(bool mask);
  void OpenProviderUpdate();
  void CloseProviderUpdate();
  void ProviderNotify();

  // The value of a read variable; an invalid one raises, which ends the sequence.
  int64_t ReadInteger(const char* key) const;
  void WriteInteger(const char* key, int64_t value, int32_t digits);
  void RequestRead(TVarItem* item);
  // Whether every variable of the sequence's last batch was read or written (or dropped).
  bool BatchDone() const;
  std::string ValueText(const TVarItem* item) const;
  const TIOLine IOLine(int32_t line);
  int64_t IOWord(const char* key) const;
  bool HasVariable(const char* key) const { return Variable(std::string(key)) != nullptr; }

  TModuleServiceBase* module_service_ = nullptr;
  TUnitService* unit_service_ = nullptr;
  TParameterService* parameter_service_ = nullptr;
  TVariableService* variable_service_ = nullptr;
  TStatusService* status_service_ = nullptr;
  TErrorsService* errors_service_ = nullptr;

  std::array<TParameter*, 16> forced_parameters_{};
  std::array<bool, 16> forced_bits_{};
  std::array<TParameter*, 16> interface_parameters_{};
  TParameter* hardware_type_parameter_ = nullptr;
  TParameter* interface_default_parameter_ = nullptr;
  std::array<TParameter*, 3> scale_parameters_{};
  std::array<TParameter*, TControlPanelIO::kMaxLines> input_functions_{};
  std::array<TParameter*, TControlPanelIO::kMaxLines> input_inverts_{};
  int64_t hardware_type_ = 0;
  int64_t interface_default_ = 0;

  std::array<std::string, 16> control_bit_names_;
  std::array<std::string, 16> status_bit_names_;
  std::array<TWarning, 16> warnings_;
  std::vector<TCyclicEntry> cyclic_;
  int32_t param_word_count_ = 0;

  TMotionCmdCatalogue catalogue_;
  int32_t current_category_ = 0;
  int32_t selected_index_ = 0;
  const TMotionCmd* current_command_ = nullptr;
  uint32_t header_ = 0;
  uint32_t last_drive_header_ = 0;
  bool auto_increment_ = false;
  std::vector<TMotionCmdParValue> parameter_values_;
  TError logged_error_;
  bool values_valid_ = false;

  uint8_t request_state_ = 0;
  uint16_t pending_requests_ = 0;
  int32_t running_bit_ = 0;
  std::array<int32_t, 4> override_bits_{};  // set, clear, enable, disable
  int32_t mask_toggle_line_ = 0;
  int32_t value_toggle_line_ = 0;
  int32_t cyclic_position_ = 0;
  int32_t wait_counter_ = 0;
  std::vector<TVarItem*> batch_;  // the variables of the sequence's last batch
  std::map<std::string, int64_t> io_words_;  // by key, as last read or written
  bool provider_update_open_ = false;

  TModelItem* model_item_;  // owned by the model tree
  bool visible_ = false;  // as the configuration asks, once started
  TControlPanelTimes times_;
  TServiceClient parameter_client_;
  TServiceClient variable_client_;
  TServiceClient status_client_;
  TServiceProvider provider_{this};
  TKxSignal signal_;
  TKxTask task_;  // last: its step uses the members above
};

}  // namespace tav
