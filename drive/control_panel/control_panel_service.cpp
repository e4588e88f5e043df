/*
 * Runs a drive's control panel: it reads the drive's words in a cycle, writes overrides, IO
 * forcing and motion commands, and holds the edited command. StartStep binds parameters, variables
 * and the command list and can be repeated until they are complete. Operations then go through
 * request_state_: Request enters an even state, Step asks the variable service for access,
 * RunGrantedState starts reads or writes and moves to the odd state, and OnVariablesChanged goes
 * on once batch_ is done. EndSequence returns to 0, where pending requests go before the next
 * cyclic read.
 */
#include "drive/control_panel/control_panel_service.h"

#include <algorithm>
#include <exception>
#include <initializer_list>

#include "data/modules/module_service.h"
#include "data/parameters/parameter.h"
#include "data/parameters/parameter_service.h"
#include "data/units/device_unit.h"
#include "data/units/unit_service.h"
#include "data/variables/var_item.h"
#include "data/variables/variable_service.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/model/model_item.h"
#include "device/services/module_service_base.h"
#include "device/status/status_service.h"
#include "drive/control_panel/control_panel_manager.h"
#include "drive/errors/errors_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/storage/storage_manager.h"
#include "ui/application.h"
#include "ui/dialogs/message_dlg.h"

namespace tav {

namespace {

constexpr int32_t kImage = 97;
// BindVariables caps param_word_count_ with this, so at most 32 parameter bytes are read back from
// the drive.
constexpr int32_t kMaxParamWords = 8;
// The empty key at position 7 is a placeholder that BindVariables replaces. An entry inserted
// ahead of it moves the placeholder, and kForceFactorPosition must move with it.
constexpr const char* kCyclicKeys[] = {"6001", "6004", "6000", "6005", "6006",
                                       "6007", "6008", "",     "6010", "6011",
                                       "6012", "6013", "6014", "6015", "6020"};
constexpr int32_t kForceFactorPosition = 7;
constexpr const char* kIOKeys[] = {"6062", "6063", "6065", "6066", "6067", "6068", "6061", "6064"};
// Pending requests are served in this order, not in the order they came. The index is shared with
// kFirstStates, and the first four also index override_bits_, so the three must be changed
// together.
constexpr uint16_t kRequestOrder[] = {0x0002, 0x0004, 0x0008, 0x0010, 0x0020, 0x0040,
                                      0x0080, 0x0100, 0x0200, 0x0400, 0x0800};
// The state that starts the request of the same index. 32 stands twice because two requests share
// the send sequence. The states are even, as an odd one means that a batch is under way.
constexpr uint8_t kFirstStates[] = {2, 8, 14, 20, 26, 28, 30, 32, 32, 38, 40};

// A parameter the drive has and whose value was read.
bool IsTrue(const TParameter* parameter) {
  return parameter && parameter->IsValid() && parameter->GetBoolValue();
}

bool IsFirstState(uint8_t state) {
  return std::find(std::begin(kFirstStates), std::end(kFirstStates), state) !=
                            std::end(kFirstStates);
}

std::string CountWarning(uint32_t drive_count) {
  return "Count Nibble not changed !\r\rThe actual Count Nibble value is " +
         Format("%Xh. ", drive_count) +
         "The Count Nibble value of the command you want to send must differ from this value (at "
         "least one of the four toggle bits must change).\rYou can either select the Auto "
         "Increment Count Nibble flag (PC Software will toggle for you) or change the Count "
         "Nibble value manually. Please consider when sending motion commands over fieldbus "
         "interface the sender (PLC, IPC) has to change the Count Nibble value for each new "
         "command.";
}

}  // namespace

TControlPanelService::TControlPanelService(TDevice& device, TSLNamedCollection& config)
    : TPeerStartedService(device, config),
      model_item_(new TModelItem(device.Manager().Model(), this)),
      task_("ControlPanelSrv") {
  SetReadLevel(1);
  SetWriteLevel(3);
  model_item_->SetCaption(Caption());
  // Shown once started: a drive that cannot serve the panel offers no entry for it.
  visible_ = config.Exists("Visible") && config.GetBoolean("Visible");
  model_item_->SetState(msVisible, false);
  model_item_->SetImageIndex(kImage);
  model_item_->SetViewFactory(ControlPanelManager ? ControlPanelManager->ViewFactory() : nullptr);
  device.ModelItem().InsertChild(0, *model_item_);
  // Placeholders, so that the bit names can be asked for before BindVariables has found the
  // drive's own.
  for (int32_t bit = 0; bit < 16; ++bit) {
    warnings_[static_cast<size_t>(bit)].Bit = bit;
    control_bit_names_[static_cast<size_t>(bit)] = "Reserved";
    status_bit_names_[static_cast<size_t>(bit)] = "Reserved";
  }
  parameter_client_.OnUpdate = [this](TServiceClient&) { OnParametersChanged(); };
  variable_client_.OnUpdate = [this](TServiceClient&) { OnVariablesChanged(); };
  variable_client_.OnRequest = [this](TServiceClient& client) { OnRequestGranted(client); };
  status_client_.OnUpdate = [this](TServiceClient&) { ProviderNotify(); };
  task_.OnExecute = [this](TKxTask&) { Step(); };
  // Started last, because Step may run from here on and relies on the clients and callbacks set
  // above.
  task_.Start();
}

TControlPanelService::~TControlPanelService() {
  // The task stops first, so that Step cannot request access on a client being disconnected. The
  // clients then go before the members that their callbacks reach through this.
  task_.Stop();
  for (TServiceClient* client : {&parameter_client_, &variable_client_, &status_client_}) {
    client->Disconnect();
  }
  CloseProviderUpdate();
  model_item_->Release();
}

// Looks up the peer services and reports the first one missing. After a true result the six
// pointers are not null, which the binding code relies on.
bool TControlPanelService::FindServices() {
  module_service_ = FindPeer<TModuleServiceBase>("ModuleService");
  unit_service_ = FindPeer<TUnitService>("UnitService");
  parameter_service_ = FindPeer<TParameterService>("ParameterService");
  variable_service_ = FindPeer<TVariableService>("VariableService");
  status_service_ = FindPeer<TStatusService>("StatusService");
  errors_service_ = FindPeer<TErrorsService>("ErrorsService");
  const char* missing =
      !module_service_      ? "module service does not exist"
      : !unit_service_      ? "Unit service does not exist"
      : !parameter_service_ ? "parameter service does not exist"
      : !variable_service_  ? "variable service does not exist"
      : !status_service_    ? "Status service does not exist"
      : !errors_service_    ? "Errors service does not exist"
                            : nullptr;
  if (missing) {
    DebugError(std::string("couldn't start Control Panel service: ") + missing);
    return false;
  }
  return true;
}

// Returning without a status change means that the service is still waiting. The module service is
// asked first, since it decides whether this drive offers the panel at all, and the remaining
// services are awaited after that.
void TControlPanelService::StartStep(bool&) {
  if (module_service_->GetServiceStatus() != ssStarted) return;
  if (!module_service_->IsServiceAvailable(Name()) || (!CanRead() && !CanWrite())) {
    SetServiceStatus(ssNotAvailable);
    model_item_->SetState(msVisible, false);
    return;
  }
  for (const TDeviceService* needed : std::initializer_list<const TDeviceService*>{
           parameter_service_, variable_service_, status_service_, errors_service_}) {
    if (needed->GetServiceStatus() != ssStarted) return;
  }
  bool complete = false;
  try {
    // A start can take several rounds, so a client that an earlier round connected is left as it
    // is.
    if (!parameter_client_.IsConnected()) parameter_client_.Connect(parameter_service_->Provider());
    complete = BindParameters();
    if (complete) OnParametersChanged();
    if (!variable_client_.IsConnected()) variable_client_.Connect(variable_service_->Provider());
    // BindVariables stands on the left of &&, so it runs even when the parameters were incomplete.
    complete = BindVariables() && complete;
    if (!status_client_.IsConnected()) status_client_.Connect(status_service_->Provider());
  } catch (const std::exception& e) {
    DebugError(std::string("couldn't start Control Panel service: ") + e.what());
    SetServiceStatus(ssError);
    return;
  }
  if (!complete) return;  // tried again at the device's next start round
  // Loaded after both bindings, because the list is given a function that looks up names among the
  // drive's parameters and variables, and the default values need the scale parameters.
  if (!LoadMotionCommandList()) {
    SetServiceStatus(ssError);
    return;
  }
  SetServiceStatus(ssStarted);
  model_item_->SetState(msVisible, visible_);
}

TParameter* TControlPanelService::Parameter(int32_t upid) const {
  return parameter_service_->GetParameter(upid);
}

TVarItem* TControlPanelService::Variable(const std::string& key) const {
  return variable_service_->FindVarItem(key);
}

// Binds the parameters by number and tells whether the required ones exist. The forced flags, the
// interface default and the three scales are required; the interface flags and the hardware type
// may be missing.
bool TControlPanelService::BindParameters() {
  bool complete = true;
  for (int32_t bit = 0; bit < 16; ++bit) {
    forced_parameters_[static_cast<size_t>(bit)] = Parameter(5100 + bit);
    interface_parameters_[static_cast<size_t>(bit)] = Parameter(5120 + bit);
    complete = complete && forced_parameters_[static_cast<size_t>(bit)];
  }
  hardware_type_parameter_ = Parameter(1377);
  // Reset first, so that GetHardwareType sees a change for a known type and binds the input
  // parameters again in this round.
  hardware_type_ = 0;
  GetHardwareType();
  interface_default_parameter_ = Parameter(5200);
  complete = complete && interface_default_parameter_;
  for (int32_t i = 0; i < 3; ++i) {
    scale_parameters_[static_cast<size_t>(i)] = Parameter(5205 + i);
    complete = complete && scale_parameters_[static_cast<size_t>(i)];
  }
  return complete;
}

void TControlPanelService::BindInputParameters() {
  // The arrays are indexed by connector pin less 1, as GetFlagSourceText walks them by pin.
  const auto bind = [this](int32_t pin, int32_t function_upid, int32_t invert_upid) {
    input_functions_[static_cast<size_t>(pin - 1)] = Parameter(function_upid);
    input_inverts_[static_cast<size_t>(pin - 1)] = Parameter(invert_upid);
  };
  if (TControlPanelIO::HasX4Lines(hardware_type_)) {
    input_functions_.fill(nullptr);
    input_inverts_.fill(nullptr);
    // Consecutive numbers: pin 3 takes function 4150 and inversion 4171, pin 12 takes 4159 and
    // 4180.
    for (int32_t pin = 3; pin <= 12; ++pin) bind(pin, 4150 + pin - 3, 4171 + pin - 3);
  } else if (TControlPanelIO::HasX14Lines(hardware_type_)) {
    input_functions_.fill(nullptr);
    input_inverts_.fill(nullptr);
    // The two rows of pins alternate in the numbering: pin 14 has function 4192, pin 2 has 4193,
    // pin 15 has 4194 and pin 3 has 4195. The inversions follow the same pattern from 4171.
    for (int32_t i = 0; i < 6; ++i) {
      bind(2 + i, 4193 + 2 * i, 4172 + 2 * i);
      bind(14 + i, 4192 + 2 * i, 4171 + 2 * i);
    }
  }
}

// Collects the variables of the cyclic round and the names of the status, control and warning
// bits. The result tells whether the required variables exist; the IO words, the bit names and the
// force factor are optional.
bool TControlPanelService::BindVariables() {
  bool complete = HasVariable("6004") && HasVariable("6001") && HasVariable("6000");
  for (int32_t bit = 0; bit < 16; ++bit) {
    const TVarItem* control = Variable(7510 + bit);
    const TVarItem* status = Variable(7530 + bit);
    control_bit_names_[static_cast<size_t>(bit)] = control ? control->Name() : "Reserved";
    status_bit_names_[static_cast<size_t>(bit)] = status ? status->Name() : "Reserved";
    warnings_[static_cast<size_t>(bit)].Assign(Variable(7550 + bit), bit);
  }
  // Emptied first, because a repeated start round would otherwise add the entries again.
  cyclic_.clear();
  for (int32_t position = 0; position < static_cast<int32_t>(std::size(kCyclicKeys)); ++position) {
    std::string key = kCyclicKeys[position];
    // A drive without either force-factor variable skips the position.
    if (position == kForceFactorPosition) key = HasVariable("6058") ? "6058" : "7430";
    TVarItem* item = Variable(key);
    if (item) {
      cyclic_.push_back({key, item});
    } else if (position != kForceFactorPosition) {
      complete = false;
    }
  }
  for (const char* key : kIOKeys) {
    if (TVarItem* item = Variable(key)) cyclic_.push_back({key, item});
  }
  // The number of whole 4-byte words in the block, at most 8: a block of 30 bytes gives 7. Without
  // "6100" the count is 0 and the check below makes the binding incomplete.
  const TVarItem* parameters = Variable("6100");
  param_word_count_ =
      parameters ? std::min(parameters->GetDataSize() / 4, kMaxParamWords) : 0;
  for (const char* key : {"6006", "6020", "6048", "6100", "6049"}) {
    complete = complete && HasVariable(key);
  }
  for (int32_t i = 0; i < param_word_count_; ++i) complete = complete && Variable(6050 + i);
  return complete;
}

// Reads the command list and selects the first command of category 0, with its default parameter
// values. An empty first category counts as a failure, so after a true result current_command_ is
// not null.
bool TControlPanelService::LoadMotionCommandList() {
  // The drive's modules may name a list of their own.
  const auto* modules = dynamic_cast<const TModuleService*>(module_service_);
  std::string path = CurrentStorageManager().ProgramFolder() + "MCData\\";
  path += modules && modules->GetMCDataFileCount() > 0 ? modules->GetMCDataFile(0)
                                                       : "MotionCmdList.csv";
  // A parameter is tried before a variable of the same number; nullopt tells the catalogue that
  // the drive has neither.
  const auto name_of = [this](int32_t upid) -> std::optional<std::string> {
    if (const TParameter* parameter = Parameter(upid)) {
      return UPIDText(parameter->DeviceUPID()) + " (" + parameter->Caption() + ")";
    }
    if (const TVarItem* item = Variable(upid)) {
      return UPIDText(item->UPID()) + " (" + item->Name() + ")";
    }
    return std::nullopt;
  };
  try {
    catalogue_.LoadFromFile(path, name_of);
    const std::vector<TMotionCmd*>* first = catalogue_.GetCategory(0);
    if (!first || first->empty()) throw Exception("The motion-command list offers no command");
    current_category_ = 0;
    selected_index_ = 0;
    current_command_ = first->front();
    // The header starts from the command's own bits, without a count from the drive.
    header_ = catalogue_.HeaderLayout().CommandBits(current_command_->MasterID,
                                                    current_command_->SubID);
    CreateParameterValues(current_command_);
  } catch (const std::exception& e) {
    PostShowMessage(e.what());
    return false;
  }
  return true;
}

// Takes the panel out of the device's model and cuts the service off from its sources. The
// disconnects run whatever the status was, because a start that never completed may have connected
// some clients.
void TControlPanelService::ShutDown(bool&) {
  if (GetServiceStatus() == ssStarted) {
    Device().ModelItem().RemoveChild(*model_item_);
    SetServiceStatus(ssStopped);
    // Step must not run for a stopped service; the task object itself is stopped in the
    // destructor.
    task_.OnExecute = nullptr;
  }
  for (TServiceClient* client : {&parameter_client_, &variable_client_, &status_client_}) {
    client->Disconnect();
  }
  pending_requests_ = 0;
}

void TControlPanelService::Kill() { SetServiceStatus(ssStopped); }

bool TControlPanelService::DeviceOnline() const {
  return status_service_ && status_service_->DeviceOnline();
}

bool TControlPanelService::FirmwareRunning() const {
  return status_service_ && status_service_->FirmwareRunning();
}

// Firmware from 3.6 on is asked for its part 0 and older firmware for its overall state: 3.5 takes
// the last return, while 3.6 and 4.0 take PartRunning.
bool TControlPanelService::MotionControlRunning() const {
  if (!status_service_) return false;
  const TParameter* major = parameter_service_ ? Parameter(177) : nullptr;
  const TParameter* minor = parameter_service_ ? Parameter(178) : nullptr;
  // Without version parameters the firmware counts as older than 3.6.
  if (major && minor && major->IsValid() && minor->IsValid()) {
    const int64_t high = major->GetRawValue();
    const int64_t low = minor->GetRawValue();
    if (high > 3 || (high == 3 && low > 5)) return status_service_->PartRunning(0);
  }
  return status_service_->FirmwareRunning();
}

// An invalid position raises std::out_of_range through at; the bit name getters below do the same.
const std::string& TControlPanelService::CyclicKey(int32_t position) const {
  return cyclic_.at(static_cast<size_t>(position)).Key;
}

// ---- Shadows ----

bool TControlPanelService::IsForcedByParameter(int32_t bit) const {
  return bit >= 0 && bit < 16 && forced_bits_[static_cast<size_t>(bit)];
}

const std::string& TControlPanelService::GetControlBitName(int32_t bit) const {
  return control_bit_names_.at(static_cast<size_t>(bit));
}

const std::string& TControlPanelService::GetStatusBitName(int32_t bit) const {
  return status_bit_names_.at(static_cast<size_t>(bit));
}

const std::string& TControlPanelService::GetWarnBitName(int32_t bit) const {
  return warnings_.at(static_cast<size_t>(bit)).Name;
}

// Checks the sources in a fixed order and names the first that applies: manual override, force
// parameter, digital input, interface. The override counts only where the force parameter exists
// and is not set.
std::string TControlPanelService::GetFlagSourceText(int32_t bit) const {
  const std::string dots = "......";
  const TParameter* forced = forced_parameters_.at(static_cast<size_t>(bit));
  if (forced && !IsTrue(forced) && IsOverrideEnabled(bit)) return dots + "Manual Override";
  if (IsTrue(forced)) return dots + "Forced by Parameter";
  for (int32_t pin = 1; pin <= TControlPanelIO::kMaxLines; ++pin) {
    const TParameter* function = input_functions_[static_cast<size_t>(pin - 1)];
    if (!function || !function->IsValid()) continue;
    // The low nibble is the control bit the pin drives, and 10h must be set for the assignment to
    // count: 13h assigns the pin to bit 3, while 03h does not.
    const int64_t value = function->GetRawValue() & 0xFF;
    if ((value & 0x10) == 0 || (value & 0x0F) != bit) continue;
    const char* connector = TControlPanelIO::HasX14Lines(hardware_type_) ? "Digital Input X14."
                                                                          : "Digital Input X4.";
    std::string text = dots + connector + std::to_string(pin);
    if (IsTrue(input_inverts_[static_cast<size_t>(pin - 1)])) text += " (inverted)";
    return text;
  }
  if (IsTrue(interface_parameters_.at(static_cast<size_t>(bit)))) return dots + "Interface";
  return dots + "No Source Specified";
}

// The lowest set bit wins: a warning word of 0014h gives the entry of bit 2. The pointer leads
// into warnings_, so it must not outlive the service.
TWarning* TControlPanelService::GetFirstWarning() {
  for (int32_t bit = 0; bit < 16; ++bit) {
    if ((WarnWord >> bit) & 1) return &warnings_[static_cast<size_t>(bit)];
  }
  return nullptr;
}

std::string TControlPanelService::GetHeaderCaption() const {
  if (!current_command_) return "Unknown Command Type";
  return catalogue_.GetHeaderText(*current_command_) + ": " + current_command_->Name;
}

// Codes -1, -2 and -3 stand for units 5, 6 and 7 of the unit service; another code has no scale
// unit.
const TDeviceUnit* TControlPanelService::GetScaleUnit(int32_t code) const {
  if (code < -3 || code > -1) return nullptr;
  return unit_service_ ? unit_service_->GetUnit(4 - code) : nullptr;
}

// Codes -1 to -3 take parameters 5205 to 5207. Another code gives 1, which leaves a value
// unchanged on division, and a missing parameter gives 0, which DefaultRawValue tests before it
// divides.
int64_t TControlPanelService::GetScaleValue(int32_t code) const {
  if (code < -3 || code > -1) return 1;
  const TParameter* scale = scale_parameters_[static_cast<size_t>(-code - 1)];
  return scale ? scale->GetRawValue() : 0;
}

// Negative codes are the drive's scale units, 0 means no unit, and positive codes are looked up in
// the unit service.
const TDeviceUnit* TControlPanelService::GetDisplayUnit(int32_t unit_code) const {
  if (unit_code < 0) return GetScaleUnit(unit_code);
  return unit_code > 0 && unit_service_ ? unit_service_->GetUnit(unit_code) : nullptr;
}

int64_t TControlPanelService::DefaultRawValue(const TMotionCmdPar& definition) const {
  const TDeviceUnit plain;
  const TDeviceUnit* unit = GetDisplayUnit(definition.UnitUPID);
  const int64_t scale = GetScaleValue(definition.UnitUPID);
  // A scale of 0 gives no value in its unit: the default is 0.
  if (scale == 0) return 0;
  try {
    // The text is converted with its unit and then brought to the drive's scale: a converted 1000
    // with a scale of 10 gives 100. Without a unit a default-constructed one does the conversion.
    return (unit ? *unit : plain).TextToRaw(definition.DefaultText, usSI) / scale;
  } catch (const Exception&) {
    return 0;  // a default that is no number
  }
}

// ---- IO lines ----

int64_t TControlPanelService::GetHardwareType() {
  const int64_t type = hardware_type_parameter_ && hardware_type_parameter_->IsValid()
                           ? hardware_type_parameter_->GetRawValue()
                           : 0;
  if (type != hardware_type_) {
    hardware_type_ = type;
    BindInputParameters();
  }
  return hardware_type_;
}

int32_t TControlPanelService::GetIOLineCount() {
  // The force mask "6062" decides whether an X4 drive shows lines; types 16 and 17 have 12 lines
  // without it.
  return TControlPanelIO::LineCount(GetHardwareType(), HasVariable("6062"));
}

std::string TControlPanelService::GetIOLineLabel(int32_t line) {
  return TControlPanelIO::LineLabel(GetHardwareType(), line);
}

const TIOLine TControlPanelService::IOLine(int32_t line) {
  return TControlPanelIO::Line(GetHardwareType(), line, GetIOLineCount(), IOWord("6067"));
}

// A word that no cyclic round has delivered yet counts as 0, so its lines show as not forced and
// off.
int64_t TControlPanelService::IOWord(const char* key) const {
  const auto found = io_words_.find(key);
  return found == io_words_.end() ? 0 : found->second;
}

bool TControlPanelService::IsOutputLine(int32_t line) { return IOLine(line).Output; }

bool TControlPanelService::GetForceMaskBit(int32_t line) {
  const TIOLine io = IOLine(line);
  // The test for a negative bit comes first, because a line without bits has -1 and a shift by it
  // would be undefined. The two getters below rely on the same order.
  return io.Bit >= 0 && ((IOWord(io.MaskKey) >> io.Bit) & 1);
}

bool TControlPanelService::GetForceValueBit(int32_t line) {
  const TIOLine io = IOLine(line);
  return io.Bit >= 0 && ((IOWord(io.ValueKey) >> io.Bit) & 1);
}

bool TControlPanelService::GetActualValueBit(int32_t line) {
  const TIOLine io = IOLine(line);
  return io.Bit >= 0 && ((IOWord(io.ActualKey) >> io.Bit) & 1);
}

// ---- Requests ----

void TControlPanelService::Request(uint16_t request, uint8_t first_state, bool signal) {
  if (request_state_ == 0) {
    request_state_ = first_state;
    // Without the signal the request is taken up when the task's current wait ends.
    if (signal) signal_.SetSignal(true);
  } else {
    pending_requests_ |= request;
  }
}

void TControlPanelService::SetOverrideValueBit(int32_t bit) {
  if (!CanWrite()) return;
  // A running sequence builds its masks from running_bit_, so the bit may be set directly only
  // when idle. For a pending request, Step copies it from override_bits_ later.
  if (request_state_ == 0) running_bit_ = bit;
  override_bits_[0] = bit;
  Request(rqSetOverrideValue, 2, true);
}

void TControlPanelService::ClearOverrideValueBit(int32_t bit) {
  if (!CanWrite()) return;
  if (request_state_ == 0) running_bit_ = bit;
  override_bits_[1] = bit;
  Request(rqClearOverrideValue, 8, true);
}

void TControlPanelService::EnableOverride(int32_t bit) {
  if (!CanWrite()) return;
  if (request_state_ == 0) running_bit_ = bit;
  override_bits_[2] = bit;
  Request(rqEnableOverride, 14, false);
}

void TControlPanelService::DisableOverride(int32_t bit) {
  if (!CanWrite()) return;
  if (request_state_ == 0) running_bit_ = bit;
  override_bits_[3] = bit;
  Request(rqDisableOverride, 20, false);
}

void TControlPanelService::EnablePCInterface() {
  if (CanWrite()) Request(rqEnablePCInterface, 26, true);
}

void TControlPanelService::DisablePCInterface() {
  if (CanWrite()) Request(rqDisablePCInterface, 28, true);
}

// Reading the command back changes nothing in the drive, so it needs no write access.
void TControlPanelService::ReadCommand() { Request(rqReadCommand, 30, true); }

void TControlPanelService::SendCommand() {
  if (CanSend()) Request(rqSendCommand, 32, true);
}

void TControlPanelService::SendIncrementCommand() {
  if (CanSend()) Request(rqSendIncrement, 32, true);
}

void TControlPanelService::ToggleForceMask(int32_t line) {
  if (!CanWrite()) return;
  // The line is kept rather than its bit, because ToggleForceBit works out the bit and the word
  // from the hardware type when access has been granted.
  mask_toggle_line_ = line;
  Request(rqToggleForceMask, 38, true);
}

void TControlPanelService::ToggleForceValue(int32_t line) {
  if (!CanWrite()) return;
  value_toggle_line_ = line;
  Request(rqToggleForceValue, 40, true);
}

// Asked when a send is requested and again in states 32 and 34, since the drive can go offline or
// lose its interface while the sequence waits for access. values_valid_ demands a complete cyclic
// round first.
bool TControlPanelService::CanSend() const {
  return GetServiceStatus() == ssStarted && DeviceOnline() && MotionControlRunning() &&
         values_valid_ && IsPCInterfaceEnabled() && CanWrite();
}

// ---- The task and the sequences ----

void TControlPanelService::Step() {
  // Cleared before the state is looked at, so that a signal given during this round still ends the
  // wait below.
  signal_.SetSignal(false);
  // While a sequence runs the task has nothing to time, so it sleeps until EndSequence signals.
  int32_t wait = KxInfinite;
  try {
    if (IsFirstState(request_state_)) {
      variable_client_.Request();
    } else if (request_state_ == 0 && pending_requests_ != 0) {
      for (size_t i = 0; i < std::size(kRequestOrder); ++i) {
        if ((pending_requests_ & kRequestOrder[i]) == 0) continue;
        // One flag is taken per round; the others stay until this sequence has ended.
        pending_requests_ &= static_cast<uint16_t>(~kRequestOrder[i]);
        // The first four requests concern a control bit, which moves into running_bit_ now that no
        // other sequence uses it.
        if (i < override_bits_.size()) running_bit_ = override_bits_[i];
        request_state_ = kFirstStates[i];
        break;
      }
      variable_client_.Request();
    } else if (request_state_ == 0) {
      if (GetServiceStatus() == ssStarted && DeviceOnline() && FirmwareRunning()) {
        // The counter alternates pause and read: at 0 the task waits for CyclicWait, and the next
        // round reads one variable.
        if (wait_counter_ == 0) {
          wait_counter_ = 1;
          // Cyclic reading is done only while the provider has clients. Without one the round
          // starts over and the values count as invalid, so a panel opened later cannot send on
          // old values.
          wait = times_.CyclicWait;
        } else if (provider_.GetClientCount() > 0) {
          request_state_ = 24;
          variable_client_.Request();
        } else {
          wait_counter_ = 0;
          cyclic_position_ = 0;
          values_valid_ = false;
          wait = 0;
        }
      } else {
        // With the drive out of reach, the shadows fall back to what the parameters say: the
        // default interface and the bits forced by parameter.
        InterfaceWord = interface_default_;
        OverrideMask = 0;
        for (int32_t bit = 0; bit < 16; ++bit) {
          if (forced_bits_[static_cast<size_t>(bit)]) OverrideMask |= int64_t{1} << bit;
        }
        cyclic_position_ = 0;
        values_valid_ = false;
        wait = times_.IdleWait;
      }
    }
  } catch (const std::exception& e) {
    DebugError(std::string("Control Panel service: ") + e.what());
    // Gives up the sequence and runs the next round at once, so an error does not leave the task
    // asleep in a state that nothing moves on.
    request_state_ = 0;
    wait = 0;
  }
  task_.WaitFor(signal_, wait);
}

// The common end of sequences, whether complete or given up. The state is 0 before the signal, so
// the woken task can take a pending request at once.
void TControlPanelService::EndSequence() {
  request_state_ = 0;
  wait_counter_ = 0;
  CloseProviderUpdate();
  signal_.SetSignal(true);
}

// Holds the provider's notifications from the first change of a sequence until its end, so the
// views see the result as one update. The flag keeps Begin and End paired when several states call
// this.
void TControlPanelService::OpenProviderUpdate() {
  if (provider_update_open_) return;
  provider_update_open_ = true;
  provider_.BeginUpdate();
}

void TControlPanelService::CloseProviderUpdate() {
  if (!provider_update_open_) return;
  provider_update_open_ = false;
  provider_.EndOfUpdate();
}

// An empty update group, used to notify the provider's clients when the changes were made outside
// a group.
void TControlPanelService::ProviderNotify() {
  provider_.BeginUpdate();
  provider_.EndOfUpdate();
}

void TControlPanelService::OnRequestGranted(TServiceClient& client) {
  // An idle or odd state has no work to start, so a grant that comes late is handed back
  // untouched.
  if (request_state_ == 0 || request_state_ % 2 != 0) {
    client.Release();
    return;
  }
  try {
    RunGrantedState();
  } catch (const std::exception& e) {
    DebugError(std::string("Control Panel service: ") + e.what());
    // Without this a throw would leave the even state standing, and later requests would stay
    // pending.
    EndSequence();
  }
  client.Release();
}

int64_t TControlPanelService::ReadInteger(const char* key) const {
  const TVarItem* item = Variable(key);
  // The throw ends the running sequence, because both callbacks that lead here catch it; a word is
  // thus never modified from a missing or invalid value.
  if (!item || !item->IsValid()) throw Exception(std::string("variable ") + key + " not valid");
  return StrToInt64(item->GetRawText("DEC"));
}

void TControlPanelService::WriteInteger(const char* key, int64_t value, int32_t digits) {
  TVarItem* item = Variable(key);
  // The precision is a least number of digits and cuts nothing: with 2 digits, 5 becomes "$05" and
  // 123h becomes "$123".
  item->SetValueText(Format("$%.*llX", digits, static_cast<unsigned long long>(value)));
  item->RequestWrite();
  // Entering the item in batch_ is what makes OnVariablesChanged wait for this write.
  batch_.push_back(item);
}

void TControlPanelService::RequestRead(TVarItem* item) {
  item->RequestRead();
  batch_.push_back(item);
}

// Looks for requested and running transfers alike, so an item between the two still counts as
// busy. A failed transfer also ends the batch, as validity is not asked here, and an empty batch
// is done.
bool TControlPanelService::BatchDone() const {
  return std::none_of(batch_.begin(), batch_.end(), [](const TVarItem* item) {
    return item->TestState(vsReadRequested) || item->TestState(vsWriteRequested) ||
           item->TestState(vsReadInProgress) || item->TestState(vsWriteInProgress);
  });
}

// Does the work of an even state and leaves the state odd while the transfers run. Changes to a
// drive word are read, modified and written in separate states, so they build on the drive's
// current value.
void TControlPanelService::RunGrantedState() {
  const int64_t m = int64_t{1} << running_bit_;
  const auto read = [this](std::initializer_list<std::string> keys) {
    variable_service_->BeginUpdate();
    for (const std::string& key : keys) RequestRead(Variable(key));
    variable_service_->EndOfUpdate();
  };
  const uint8_t state = request_state_;
  // The batch of the previous state must go first, or BatchDone would wait for items that this
  // state did not request.
  batch_.clear();
  switch (state) {
    case 2:
    case 8:
    case 20:
      read({state == 20 ? "6001" : "6004"});
      break;
    case 4:
    case 10: {
      OpenProviderUpdate();
      const int64_t value = ReadInteger("6004");
      // With bit 3 the mask m is 8: setting turns 05h into 0Dh, clearing turns 0Dh into 05h.
      OverrideValue = state == 4 ? (value | m) : (value & ~m);
      variable_service_->BeginUpdate();
      WriteInteger("6004", OverrideValue, 2);
      variable_service_->EndOfUpdate();
      break;
    }
    // Reads the control word back, so the effect of the changed override value shows without
    // waiting for the cyclic round.
    case 6:
    case 12:
      read({"6000"});
      break;
    case 14:
      read({"6001", "6004", "6000"});
      break;
    case 16: {
      OpenProviderUpdate();
      ControlWord = ReadInteger("6000");
      // Copies the control bit's present state into the override value before state 18 enables the
      // mask, so that taking over the bit does not switch it. For bit 3, a control word of 3Fh
      // turns an override value of 00h into 08h.
      OverrideValue = (ReadInteger("6004") & ~m) | (ControlWord & m);
      variable_service_->BeginUpdate();
      WriteInteger("6004", OverrideValue, 2);
      variable_service_->EndOfUpdate();
      break;
    }
    case 18:
    case 22: {
      const int64_t mask = ReadInteger("6001");
      // State 18 ends the enabling and state 22 the disabling; the other bits of the mask stay as
      // the drive had them.
      OverrideMask = state == 18 ? (mask | m) : (mask & ~m);
      variable_service_->BeginUpdate();
      WriteInteger("6001", OverrideMask, 2);
      variable_service_->EndOfUpdate();
      break;
    }
    case 24:
      // One variable is read per grant, so a pending request waits for a single read at most and
      // not for a whole round.
      read({cyclic_.at(static_cast<size_t>(cyclic_position_)).Key});
      break;
    case 26:
    case 28:
      OpenProviderUpdate();
      // Disabling returns to the interface from parameter 5200, not to 0. Outputs of this word are
      // shadowed at once and read back in the cyclic round.
      InterfaceWord = state == 26 ? 0x10 : interface_default_;
      variable_service_->BeginUpdate();
      WriteInteger("6020", InterfaceWord, 2);
      variable_service_->EndOfUpdate();
      break;
    case 30: {
      variable_service_->BeginUpdate();
      RequestRead(Variable("6049"));
      // The words lie in separate variables from 6050 up; state 31 joins their bytes in the same
      // order.
      for (int32_t i = 0; i < param_word_count_; ++i) RequestRead(Variable(6050 + i));
      variable_service_->EndOfUpdate();
      break;
    }
    case 32:
    case 36:
      // A send that can no longer go (stopped, offline, not allowed) is dropped.
      if (state == 32 && !CanSend()) {
        EndSequence();
        return;
      }
      read({"6049"});
      break;
    case 34:
      // Access may have been granted long after the count was checked, so the conditions are
      // tested once more right before the write.
      if (!CanSend()) {
        EndSequence();
        return;
      }
      WriteCommand();
      break;
    case 38:
    case 40:
      OpenProviderUpdate();
      ToggleForceBit(state == 38);
      break;
    default:
      EndSequence();
      return;
  }
  // Reached when a batch has been started; the branches that end the sequence return earlier, or
  // they would overwrite the idle state.
  request_state_ = static_cast<uint8_t>(state + 1);
}

// Writes the parameter block and the header in one update group. The parameters are requested
// first, because the header with its changed count is what marks a new command.
void TControlPanelService::WriteCommand() {
  TVarItem* parameters = Variable("6100");
  const size_t length = std::max<size_t>(static_cast<size_t>(parameters->GetDataSize()),
                                         static_cast<size_t>(4 * param_word_count_));
  const int32_t digits = catalogue_.HeaderLayout().HeaderBits / 8;
  variable_service_->BeginUpdate();
  // The packed block covers the variable's whole size, so bytes that the command does not use are
  // written as 0 and nothing of an earlier command stays behind.
  parameters->SetData(TControlPanelManager::PackParameterBytes(parameter_values_, length));
  parameters->RequestWrite();
  batch_.push_back(parameters);
  WriteInteger("6048", header_, digits);
  variable_service_->EndOfUpdate();
}

// Flips one bit of a force word, starting from the shadow and not from a fresh read. A line
// without bits, or a drive without the word, requests nothing, and the empty batch then counts as
// done.
void TControlPanelService::ToggleForceBit(bool mask) {
  const TIOLine io = IOLine(mask ? mask_toggle_line_ : value_toggle_line_);
  const char* key = mask ? io.MaskKey : io.ValueKey;
  if (io.Bit < 0 || !HasVariable(key)) return;
  int64_t word = IOWord(key);
  word ^= int64_t{1} << io.Bit;
  // The shadow is updated along with the write, so a second toggle before the next cyclic round
  // builds on this one: 05h with bit 1 gives 07h.
  io_words_[key] = word;
  variable_service_->BeginUpdate();
  WriteInteger(key, word, 2);
  variable_service_->EndOfUpdate();
}

void TControlPanelService::OnVariablesChanged() {
  // Only the end of the sequence's own batch moves it on.
  if (request_state_ == 0 || request_state_ % 2 == 0 || !BatchDone()) return;
  try {
    // The first group has a further step and asks for access again. The other states fall out of
    // the switch, and EndSequence closes the sequence; 19, 23, 27, 29, 39 and 41 do so through
    // default, having nothing to take over.
    switch (request_state_) {
      case 3:
      case 5:
      case 9:
      case 11:
      case 15:
      case 17:
      case 21:
      case 35:
        ++request_state_;
        variable_client_.Request();
        return;
      case 7:
      case 13:
        // ReadInteger would throw on an invalid word; tested here, a failed read just leaves the
        // old control word standing.
        if (const TVarItem* control = Variable("6000"); control && control->IsValid()) {
          ControlWord = ReadInteger("6000");
        }
        break;
      case 25:
        CyclicStep();
        break;
      case 31: {
        OpenProviderUpdate();
        last_drive_header_ = static_cast<uint32_t>(ReadInteger("6049"));
        std::string bytes;
        // Joins the words into one byte string, in which a parameter is found by its offset from
        // the first one.
        for (int32_t i = 0; i < param_word_count_; ++i) bytes += Variable(6050 + i)->GetData();
        SetCommandFromDrive(std::to_string(last_drive_header_), bytes);
        break;
      }
      case 33:
        last_drive_header_ = static_cast<uint32_t>(ReadInteger("6049"));
        // The header has just been read, so the count is compared with the drive's present one. On
        // a refusal the sequence ends before anything is written.
        if (CountCheck()) {
          request_state_ = 34;
          variable_client_.Request();
          return;
        }
        break;
      case 37:
        OpenProviderUpdate();
        // Reads the header back after the send, so that last_drive_header_ holds the new count for
        // the next command.
        last_drive_header_ = static_cast<uint32_t>(ReadInteger("6049"));
        break;
      default:
        break;
    }
  } catch (const std::exception& e) {
    DebugError(std::string("Control Panel service: ") + e.what());
  }
  EndSequence();
}

// Makes sure that the header to be sent has another count than the drive's. With auto increment it
// sets that count itself, otherwise it compares and has the user warned.
bool TControlPanelService::CountCheck() {
  const THeaderLayout& layout = catalogue_.HeaderLayout();
  const uint32_t count_mask = layout.CountMask();
  if (auto_increment_) {
    OpenProviderUpdate();
    // The mask makes the count wrap: if it is 0Fh, a drive count of Fh is followed by 0h.
    header_ = (header_ & layout.CommandMask()) | ((last_drive_header_ + 1) & count_mask);
    return true;
  }
  if ((header_ & count_mask) != (last_drive_header_ & count_mask)) return true;
  // Shown from the loop, not inside the variable service's notification.
  RequireApplication().Post([text = CountWarning(last_drive_header_ & count_mask)] {
    MessageDlg(text, mtWarning, mbOK);
  });
  return false;
}

// Moves to the next variable and evaluates nothing until the last one has been read, so the
// displayed values come from one whole round.
void TControlPanelService::CyclicStep() {
  if (cyclic_position_ < CyclicCount() - 1) {
    ++cyclic_position_;
    wait_counter_ = 0;
    return;
  }
  cyclic_position_ = 0;
  OpenProviderUpdate();
  // One invalid entry, be it an optional IO word, makes the round invalid; the old shadows then
  // stay and CanSend refuses.
  values_valid_ = std::all_of(cyclic_.begin(), cyclic_.end(),
                              [](const TCyclicEntry& entry) { return entry.Item->IsValid(); });
  if (values_valid_) EvaluateCyclicValues();
}

std::string TControlPanelService::ValueText(const TVarItem* item) const {
  if (!item || !item->IsValid()) return "xxx";
  const double value =
      static_cast<double>(StrToInt64(item->GetRawText("DEC"))) * item->GetScale() + item->GetOffset();
  const std::string unit = item->GetUnitText();
  const std::string text = Format("%0.2f", value);
  return unit.empty() ? text : text + " " + unit;
}

// Copies the round's values into the shadows and display texts. It runs inside the provider update
// that CyclicStep opened, so clients are told when the sequence ends.
void TControlPanelService::EvaluateCyclicValues() {
  // An invalid item leaves its shadow unchanged instead of raising the error of ReadInteger.
  const auto take = [this](const char* key, int64_t& shadow) {
    if (const TVarItem* item = Variable(key); item && item->IsValid()) shadow = ReadInteger(key);
  };
  take("6001", OverrideMask);
  take("6004", OverrideValue);
  take("6000", ControlWord);
  take("6005", StatusWord);
  take("6006", StateWord);
  take("6013", WarnWord);
  take("6020", InterfaceWord);
  for (const char* key : kIOKeys) {
    // Asked first, because the index operator would otherwise create an entry for a word the drive
    // does not have.
    if (HasVariable(key)) take(key, io_words_[key]);
  }
  ActualPositionText = ValueText(Variable("6007"));
  DemandPositionText = ValueText(Variable("6008"));
  // While bit 11 of the status word is clear, the message takes the place of the force factor.
  ForceFactorText = (StatusWord & 0x800) == 0
                        ? "Motor not homed!"
                        : ValueText(Variable(HasVariable("6058") ? "6058" : "7430"));
  MotorCurrentText = ValueText(Variable("6010"));
  LogicSupplyText = ValueText(Variable("6014"));
  MotorSupplyText = ValueText(Variable("6015"));
  int64_t source = 0;
  int64_t code = 0;
  take("6011", source);
  take("6012", code);
  // The error is resolved again only when its code or source has changed, not in each cyclic
  // round.
  if (static_cast<uint32_t>(source) != logged_error_.SourceID ||
      static_cast<int32_t>(code) != logged_error_.ErrorCode) {
    errors_service_->ResolveError(logged_error_, static_cast<int32_t>(code),
                                  static_cast<uint32_t>(source), "");
  }
}

// Follows the force flags and the interface default into the shadows. StartStep also calls it
// before the variables are bound, so the mask variable may still be missing.
void TControlPanelService::OnParametersChanged() {
  bool changed = false;
  for (int32_t bit = 0; bit < 16; ++bit) {
    const TParameter* forced = forced_parameters_[static_cast<size_t>(bit)];
    // An unread parameter keeps the last known flag; taking it as false would drop the bit from
    // the mask.
    if (!forced || !forced->IsValid()) continue;
    const bool value = forced->GetBoolValue();
    if (value == forced_bits_[static_cast<size_t>(bit)]) continue;
    forced_bits_[static_cast<size_t>(bit)] = value;
    if (value) {
      OverrideMask |= int64_t{1} << bit;
    } else {
      OverrideMask &= ~(int64_t{1} << bit);
    }
    // The mask held by the variable no longer matches, so it is marked invalid until it has been
    // read again.
    if (TVarItem* mask = Variable("6001")) mask->ClearState(vsValid);
    changed = true;
  }
  if (interface_default_parameter_ && interface_default_parameter_->IsValid() &&
      interface_default_parameter_->GetRawValue() != interface_default_) {
    interface_default_ = interface_default_parameter_->GetRawValue();
    InterfaceWord = interface_default_;
    changed = true;
  }
  ProviderNotify();
  // Wakes the task from its pause. With a sequence running this is not needed, as EndSequence
  // gives the signal.
  if (changed && request_state_ == 0) signal_.SetSignal(true);
}

// ---- Editing the command ----

void TControlPanelService::SelectCategory(int32_t index) {
  const std::vector<TMotionCmd*>* category = catalogue_.GetCategory(index);
  if (!category || category->empty()) return;
  provider_.BeginUpdate();
  current_category_ = index;
  selected_index_ = -1;
  const THeaderLayout& layout = catalogue_.HeaderLayout();
  for (size_t i = 0; i < category->size(); ++i) {
    // On a match the header and the parameter values stay as edited; just the index follows.
    if (layout.Names(header_, (*category)[i]->MasterID, (*category)[i]->SubID)) {
      selected_index_ = static_cast<int32_t>(i);
      break;
    }
  }
  if (selected_index_ < 0) {
    selected_index_ = 0;
    current_command_ = category->front();
    // Keeps the count and replaces the command bits, so changing the command does not undo a count
    // set by hand.
    header_ = (header_ & layout.CountMask()) |
              layout.CommandBits(current_command_->MasterID, current_command_->SubID);
    CreateParameterValues(current_command_);
  }
  provider_.EndOfUpdate();
}

// Selecting a command sets its parameters to their defaults, even if the same index was selected
// before. The index belongs to the current category.
void TControlPanelService::SelectCommand(int32_t index) {
  const std::vector<TMotionCmd*>* category = catalogue_.GetCategory(current_category_);
  if (!category || index < 0 || static_cast<size_t>(index) >= category->size()) return;
  provider_.BeginUpdate();
  const THeaderLayout& layout = catalogue_.HeaderLayout();
  selected_index_ = index;
  current_command_ = (*category)[static_cast<size_t>(index)];
  header_ = (header_ & layout.CountMask()) |
            layout.CommandBits(current_command_->MasterID, current_command_->SubID);
  CreateParameterValues(current_command_);
  provider_.EndOfUpdate();
}

void TControlPanelService::SetCountNibble(uint32_t value) {
  const THeaderLayout& layout = catalogue_.HeaderLayout();
  provider_.BeginUpdate();
  // Takes the count bits from value and the rest from the header: with masks FFFFh and 0Fh, value
  // 5 turns 0123h into 0125h. The subtraction equals clearing the bits, since the count lies
  // inside the header.
  header_ = (value & layout.CountMask()) | (header_ & (layout.HeaderMask() - layout.CountMask()));
  provider_.EndOfUpdate();
}

// Takes over a whole header and finds the command it names. Command bits that match no command are
// allowed: current_command_ then stays null and the parameters come from the catalogue's custom
// command.
void TControlPanelService::SetHeader(uint32_t value) {
  const THeaderLayout& layout = catalogue_.HeaderLayout();
  provider_.BeginUpdate();
  // Compared before header_ is overwritten. XOR leaves the differing bits, and the mask ignores
  // the count, so a new count alone keeps the edited parameter values.
  const bool changed = ((value ^ header_) & layout.CommandMask()) != 0;
  header_ = value;
  selected_index_ = -1;
  current_command_ = nullptr;
  const auto find_in = [&](int32_t category_index) {
    const std::vector<TMotionCmd*>* category = catalogue_.GetCategory(category_index);
    for (size_t i = 0; category && i < category->size(); ++i) {
      if (!layout.Names(value, (*category)[i]->MasterID, (*category)[i]->SubID)) continue;
      current_category_ = category_index;
      selected_index_ = static_cast<int32_t>(i);
      current_command_ = (*category)[i];
      return true;
    }
    return false;
  };
  // The current category goes first, so a command listed in several categories does not make the
  // view jump to another one.
  if (!find_in(current_category_)) {
    for (int32_t i = 0; i < catalogue_.GetCategoryCount(); ++i) {
      if (i != current_category_ && find_in(i)) break;
    }
  }
  if (!current_command_) {
    // Finds a command that is listed in no category; the index stays -1, as there is no row to
    // select.
    current_command_ = catalogue_.FindMotionCmd(layout.MasterOf(value), layout.SubOf(value));
  }
  if (changed) CreateParameterValues(current_command_);
  provider_.EndOfUpdate();
}

void TControlPanelService::SetParameterValue(int32_t index, int64_t value) {
  if (index < 0 || static_cast<size_t>(index) >= parameter_values_.size()) return;
  provider_.BeginUpdate();
  parameter_values_[static_cast<size_t>(index)].Value = value;
  provider_.EndOfUpdate();
}

void TControlPanelService::SetAutoIncrementOn() {
  provider_.BeginUpdate();
  auto_increment_ = true;
  provider_.EndOfUpdate();
}

void TControlPanelService::SetAutoIncrementOff() {
  provider_.BeginUpdate();
  auto_increment_ = false;
  provider_.EndOfUpdate();
}

// Shows the command last held by the drive. The header comes first, because it decides which
// parameters the bytes are divided into.
void TControlPanelService::SetCommandFromDrive(const std::string& header_text,
                                               const std::string& bytes) {
  provider_.BeginUpdate();
  SetHeader(static_cast<uint32_t>(StrToInt64(header_text)));
  CreateParameterValues(current_command_);
  if (!parameter_values_.empty()) {
    const int32_t first = parameter_values_.front().Definition->ByteOffset;
    for (TMotionCmdParValue& value : parameter_values_) {
      // The readers count bytes from 1, hence the added 1: with a first offset of 4, the
      // parameters at 4 and 8 are read at positions 1 and 5.
      value.Value = TControlPanelManager::ReadTyped(value.Definition->ParType, bytes,
                                                    value.Definition->ByteOffset - first + 1);
    }
  }
  provider_.EndOfUpdate();
}

// Rebuilds the edited values with their defaults. They keep pointers to the command's definitions,
// so the list must be rebuilt whenever the catalogue's commands are replaced.
void TControlPanelService::CreateParameterValues(const TMotionCmd* command) {
  parameter_values_.clear();
  if (!command) command = catalogue_.CustomCommand();
  if (!command) return;
  for (int32_t i = 0; i < command->ParameterCount(); ++i) {
    const TMotionCmdPar& definition = command->Parameter(i);
    parameter_values_.push_back({&definition, DefaultRawValue(definition)});
  }
}

// The increment command is the one with master 1 and sub 1, and it needs four parameters because
// SetIncrementCommand fills that many.
bool TControlPanelService::HasIncrementCommand() const {
  const TMotionCmd* increment = catalogue_.FindMotionCmd(1, 1);
  return increment && increment->ParameterCount() >= 4;
}

void TControlPanelService::SetIncrementCommand(int64_t position_step) {
  if (!HasIncrementCommand()) return;
  // The header in the list's own layout, not the 16-bit one of format 7 alone.
  const THeaderLayout& layout = catalogue_.HeaderLayout();
  provider_.BeginUpdate();
  // Takes the drive's last count unchanged, so CountCheck lets the command pass only with auto
  // increment or once one of the two counts has changed.
  SetHeader(layout.CommandBits(1, 1) | (last_drive_header_ & layout.CountMask()));
  const int64_t values[] = {position_step, 10000, 100000, 100000};
  // Runs after SetHeader, which may have created the values anew with defaults; the other way
  // round the step would be lost.
  for (int32_t i = 0; i < 4; ++i) SetParameterValue(i, values[i]);
  provider_.EndOfUpdate();
}

void TControlPanelService::WriteHtmlMotionCommandReference(const std::string& path) const {
  catalogue_.WriteHtmlMotionCommandReference(path, unit_service_);
}

}  // namespace tav
