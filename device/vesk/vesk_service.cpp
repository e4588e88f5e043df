/*
 * Logs a device in to its drive through the server and out again, as a state machine shared by two
 * tasks. Work runs RunState, which sends the request of a state and then waits. Receive reads the
 * replies, puts the outcome in answer_ and the data in members, and sets signal_ to wake Work. A
 * login goes from the open through version, firmware name and password to Started, and login data
 * or the kind of drive shorten that way. Errors lead to wsError, and Startup, ChangeToOffline and
 * ShutDown choose a state and set the signal.
 */
#include "device/vesk/vesk_service.h"

#include <exception>
#include <optional>

#include "comm/client/login_telegrams.h"
#include "comm/client/vesk_server_domain.h"
#include "comm/server/password_parameters.h"
#include "comm/server/protocol_values.h"
#include "comm/server/vesk_result.h"
#include "comm/server/vesk_server.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/login/login_windows.h"
#include "device/model/model_item.h"
#include "device/vesk/developer_password.h"
#include "device/vesk/reply_error_text.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_message.h"
#include "runtime/remote/kx_remote_node.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "runtime/text/md5_digest.h"
#include "runtime/text/number_text.h"
#include "runtime/text/text_lines.h"

namespace tav {

namespace {
const char kOperation[] = "VeskService";
const char kResultText[] = "ResultText";
const char kCanPort[] = "CAN";
const char kEthPort[] = "ETH";

// The message types of the connection's requests, which their replies keep.
constexpr uint8_t kOpenType = 1;
constexpr uint8_t kCloseType = 2;
constexpr uint8_t kVersionType = 3;
constexpr uint8_t kLogoutType = 4;
constexpr uint8_t kUnsolicitedType = 5;  // the drive's own telegrams
constexpr uint8_t kPasswordType = 6;
constexpr uint8_t kFirmwareNameType = 7;

constexpr uint8_t kRequestId = 0xFF;  // the connection's own: no pattern has it
const std::string kVersionRequest(1, '\x01');
const std::string kLogoutRequest(1, '\x02');

// The result that a service variable "ResultText143" names; none for another name or a number
// that is no result.
std::optional<uint8_t> ResultOfTextName(const std::string& name) {
  // The prefix has 10 characters and at most three digits may follow, so the number cannot
  // overflow: "ResultText143" gives 143, "ResultText300" none, as it is above 255.
  const size_t prefix = sizeof(kResultText) - 1;
  if (name.size() <= prefix || name.size() > prefix + 3 ||
      !SameText(name.substr(0, prefix), kResultText)) {
    return std::nullopt;
  }
  int result = 0;
  for (size_t i = prefix; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return std::nullopt;
    result = result * 10 + (name[i] - '0');
  }
  if (result > UINT8_MAX) return std::nullopt;
  return static_cast<uint8_t>(result);
}

bool IsKnownVersion(uint8_t version) {
  for (uint8_t known : {0x02, 0x20, 0x21, 0x30, 0x31, 0x40, 0x41, 0x42}) {
    if (version == known) return true;
  }
  return false;
}

// The gateway to first-generation drives carries no password read.
bool IsGateway(const std::string& port_name) { return port_name == "OVP1" || port_name == "OVP2"; }

}  // namespace

TVeskService::TVeskService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config) {
  queue_.LogOn(0);
  receive_task_.OnExecute = [this](TKxTask& task) { Receive(task); };
  receive_task_.Start();
  work_task_.OnExecute = [this](TKxTask& task) { Work(task); };
  work_task_.Start();
}

TVeskService::~TVeskService() {
  listeners_.DetachAll();
  if (!opened_) return;
  // An exception leaving a destructor would end the program, so a close that fails is just logged.
  try {
    SendClose(wsIdle);  // nobody waits for the answer
  } catch (const std::exception& e) {
    DebugError(Format("%s: device %u not closed: %s", kOperation, device_handle_, e.what()));
  }
}

// Copies that the open, the port check and the login work with until the next call. The user name
// and the password are read from the device when they are needed.
void TVeskService::Initialize() {
  port_name_ = Device().GetDeviceVar("PortName");
  node_number_ = Device().NodeNumber;
  ip_address_ = Device().IPAddress;
  login_data_ = Device().GetDeviceVar("LoginData");
}

// An offline device is started at once, with nothing opened. An online one reaches ssStarted or
// ssError through the states of RunState, which the signal sets going; hence the state is set
// before it.
void TVeskService::Startup(bool& busy) {
  if (GetServiceStatus() != ssStopped) return;
  if (Device().DeviceType() == dtOnline) {
    SetServiceStatus(ssStarting);
    busy = true;
    work_state_ = wsOpen;
  } else {
    SetServiceStatus(ssStarted);
    work_state_ = wsIdle;
  }
  signal_.SetSignal(true);
}

// busy tells whether there is something to close. ssError is accepted too, because a failed login
// may have left the device open.
void TVeskService::ChangeToOffline(bool& busy) {
  const TServiceStatus status = GetServiceStatus();
  if (status != ssStarted && status != ssError) return;
  busy = opened_;
  if (!opened_) return;
  work_state_ = wsOffline;
  signal_.SetSignal(true);
}

void TVeskService::ShutDown(bool& busy) {
  const TServiceStatus status = GetServiceStatus();
  if (status != ssStarted && status != ssError) return;
  SetServiceStatus(ssStopping);
  busy = true;
  work_state_ = wsShutDown;
  signal_.SetSignal(true);
}

void TVeskService::Kill() { throw Exception("kill not implemented"); }

bool TVeskService::DoGetServiceVar(const std::string& name, std::string& value) const {
  if (SameText(name, "FlashBaseAddr")) {
    value = std::to_string(layout_.FlashBaseAddr);
  } else if (SameText(name, "VeskVersion")) {
    value = std::to_string(layout_.Version);
  } else if (SameText(name, "MaxBufferSize")) {
    value = std::to_string(layout_.MaxBufferSize);
  } else if (SameText(name, "DeviceType")) {
    value = std::to_string(layout_.Words[1]);
  } else if (SameText(name, "WordSize")) {
    value = std::to_string(layout_.WordSize);
  } else if (SameText(name, "AddressUnitsPerWord")) {
    value = std::to_string(layout_.AddressUnitsPerWord);
  } else if (const std::optional<uint8_t> result = ResultOfTextName(name)) {
    value = GetDeviceErrorText(*result);
  } else {
    return false;
  }
  return true;
}

// Runs states until one has to wait. The signal is reset first, so that an answer arriving during
// the loop wakes the task again.
void TVeskService::Work(TKxTask& task) {
  signal_.SetSignal(false);
  awaits_link_ = false;
  for (bool again = true; again;) {
    try {
      again = RunState();
    } catch (const std::exception& e) {
      // Taken before Fail changes the state: an exception in another state gives one more round,
      // which shows the error, while one in wsError ends the loop.
      again = work_state_ != wsError;  // the error state itself does not fail
      Fail(e.what());
    }
  }
  // The link's signal stays set once its connect has ended: an end meanwhile is not missed.
  task.WaitFor(awaits_link_ ? VeskServerLink->ConnectEnded() : signal_, KxInfinite);
}

// True means that the next state can run at once, false that the task waits. A state that sends a
// request goes on to its answer state, which stays as it is while WaitForAnswer is true and runs
// again at the next signal.
bool TVeskService::RunState() {
  switch (work_state_) {
    case wsOpen:
      opened_ = false;
      // Through a link that is not there the open would never be answered.
      if (VeskServerLink && !VeskServerLink->ConnectEnded().State()) {
        // The connect is still under way: Work waits for its end instead of the signal, and then
        // this state runs again.
        awaits_link_ = true;
        return false;
      }
      if (VeskServerLink && !VeskServerLink->Connected()) {
        throw Exception("The server cannot be reached: " + VeskServerLink->Fault());
      }
      CheckPortFree();
      SendOpen();
      return false;
    case wsOpenAnswer:
      if (WaitForAnswer()) return false;
      // The error text was set when the reply was read, so just the state changes here.
      if (answer_ != arSuccess) {
        work_state_ = wsError;
        return true;
      }
      opened_ = true;
      work_state_ = wsVersion;
      return true;
    case wsVersion:
      // Login data takes the place of the version telegram. If it cannot be read, Fail has set
      // wsError, and the next round shows the error.
      if (!login_data_.empty()) {
        if (TakeLoginData()) AfterLayout();
        return true;
      }
      SendTelegram(kVersionType, kVersionRequest);
      work_state_ = wsVersionAnswer;
      return false;
    case wsVersionAnswer:
      if (WaitForAnswer()) return false;
      if (answer_ == arSuccess) {
        AfterLayout();
      } else if (answer_ == arUnknownVersion) {
        Fail(Format("0x%.2X: Unknown vesk protocol version!", layout_.Version));
      } else {
        work_state_ = wsError;
      }
      return true;
    case wsFirmwareName: {
      const std::string telegram = FirmwareNameTelegram(layout_.Version, layout_.AddressWidth);
      if (telegram.empty()) {
        CheckUser();  // a layout the name's address does not fit
        return true;
      }
      SendTelegram(kFirmwareNameType, telegram);
      work_state_ = wsFirmwareNameAnswer;
      return false;
    }
    case wsFirmwareNameAnswer:
    case wsPasswordAnswer:
      if (WaitForAnswer()) return false;
      if (answer_ != arSuccess) {
        work_state_ = wsError;
      } else if (work_state_ == wsFirmwareNameAnswer) {
        CheckUser();
      } else {
        ComparePassword();
      }
      return true;
    case wsPassword:
      SendTelegram(kPasswordType,
                   PasswordReadTelegram(Device().GetDeviceVar("UserName"), layout_.Version));
      work_state_ = wsPasswordAnswer;
      return false;
    case wsError:
      ShowError();
      return false;
    case wsOffline:
    case wsShutDown:
      // Going offline logs out if the device says so, a shut-down if the device is online. A
      // device whose connection is lost is thus shut down by the close alone.
      if (work_state_ == wsShutDown && !opened_) {
        work_state_ = wsIdle;
        SetServiceStatus(ssStopped);
      } else if (work_state_ == wsOffline ? Device().WithLogout()
                                          : Device().DeviceType() == dtOnline) {
        SendTelegram(kLogoutType, kLogoutRequest);
        work_state_ = work_state_ == wsOffline ? wsOfflineLogoutAnswer : wsShutDownLogoutAnswer;
      } else {
        SendClose(work_state_ == wsOffline ? wsOfflineCloseAnswer : wsShutDownCloseAnswer);
      }
      return false;
    case wsOfflineLogoutAnswer:
    case wsShutDownLogoutAnswer:
      // Whatever the drive answers, the device is closed.
      if (WaitForAnswer()) return false;
      SendClose(work_state_ == wsOfflineLogoutAnswer ? wsOfflineCloseAnswer
                                                     : wsShutDownCloseAnswer);
      return false;
    case wsOfflineCloseAnswer:
    case wsShutDownCloseAnswer:
      if (WaitForAnswer()) return false;
      opened_ = false;
      online_ = false;
      // A failed close ends a shut-down in ssError, but is passed over on the way offline. Either
      // way the device counts as closed.
      if (work_state_ == wsShutDownCloseAnswer && answer_ != arSuccess) {
        work_state_ = wsError;
        return true;
      }
      SetServiceStatus(work_state_ == wsOfflineCloseAnswer ? ssStarted : ssStopped);
      work_state_ = wsIdle;
      return false;
    default:  // idle, or failed with the device open until the shut-down
      return false;
  }
}

// Asked before the open is sent, so that the message can name the device that holds the port.
// Ethernet drives share the port name, so there the address is given instead.
void TVeskService::CheckPortFree() const {
  const TDevice* other = PortHolder(Device().Manager(), port_name_, ip_address_, &Device());
  if (!other) return;
  const std::string port = port_name_ == kEthPort ? IPToStr(ip_address_) : port_name_;
  // Named as the tree shows it.
  throw Exception(Format("Port %s is held by the drive \"%s\"%s. Log it out first.", port,
                         other->ModelItem().Caption(),
                         other->DeviceType() == dtConnectionLost ? ", whose connection is lost"
                                                                 : ""));
}

TDevice* TVeskService::PortHolder(const TDeviceManager& devices, const std::string& port_name,
                                  uint32_t ip_address, const TDevice* except) {
  for (int32_t i = 0; i < devices.GetDeviceCount(); ++i) {
    TDevice& other = devices.GetDeviceAtIndex(i);
    const auto* connection = other.HasService(kOperation)
                                 ? dynamic_cast<const TVeskService*>(&other.GetService(kOperation))
                                 : nullptr;
    if (&other != except && connection && connection->HoldsPort(port_name, ip_address)) {
      return &other;
    }
  }
  return nullptr;
}

// The server's rule: a port at most once, an Ethernet drive once by its address, a CAN node as
// often as asked for.
bool TVeskService::HoldsPort(const std::string& port_name, uint32_t ip_address) const {
  // Two devices on "COM1" collide, two on "ETH" just with the same address, and two on "CAN" not
  // at all.
  if (!opened_ || port_name_ != port_name || port_name_ == kCanPort) return false;
  return port_name_ != kEthPort || ip_address_ == ip_address;
}

bool TVeskService::TakeLoginData() {
  try {
    layout_ = TVersionAnswer::FromLoginData(login_data_, kOperation);
    layout_.CheckLayout(kOperation);
    return true;
  } catch (const Exception& e) {
    Fail(e.Message());
    return false;
  }
}

// A gateway or a drive of version 0x02 is asked for neither firmware name nor password. Login data
// skips the firmware name alone, so the user is still checked.
void TVeskService::AfterLayout() {
  if (IsGateway(port_name_) || layout_.Version == 0x02) {
    Started();
  } else if (!login_data_.empty()) {
    CheckUser();
  } else {
    work_state_ = wsFirmwareName;
  }
}

// An empty name and GUEST need no password, DEVELOPER is checked against the program's settings,
// and another name against the password read from the drive.
void TVeskService::CheckUser() {
  const std::string user = UpperCase(Device().GetDeviceVar("UserName"));
  if (user.empty() || user == "GUEST") {
    Started();
  } else if (user == "DEVELOPER") {
    if (IsDeveloperPassword(Device().Manager().Settings(), Device().Password({}))) {
      Started();
    } else {
      Fail("Wrong password!");
    }
  } else if (!PasswordReadTelegram(user, layout_.Version).empty()) {
    // The telegram was built above just to see whether this version has such a user; the
    // wsPassword state builds it again to send it.
    work_state_ = wsPassword;
  } else {
    Fail("Unknown login ID!");
  }
}

void TVeskService::ComparePassword() {
  const bool equal =
      DigestsEqual(DigestOfString(password_), DigestOfString(Device().Password({})));
  // Overwritten first, because clear alone leaves the characters in the buffer.
  password_.assign(password_.size(), '\0');
  password_.clear();
  if (equal) {
    Started();
  } else {
    Fail("Wrong password!");
  }
}

void TVeskService::Started() {
  // Set before the status: whoever acts on ssStarted, as TStatusService::Startup does, asks next
  // whether the connection is online.
  online_ = true;
  work_state_ = wsIdle;
  SetServiceStatus(ssStarted);
}

// Just notes the error. The loop in Work then comes to wsError, where ShowError reports it once.
void TVeskService::Fail(const std::string& text) {
  error_text_ = text;
  work_state_ = wsError;
}

void TVeskService::ShowError() {
  AddLoginInfoLine(OneLine(error_text_));  // the login's progress names why it failed
  SetServiceStatus(ssError);
  DebugError(error_text_);
  // An open device stays open in wsErrorOpen until ChangeToOffline or ShutDown has it closed.
  work_state_ = opened_ ? wsErrorOpen : wsIdle;
  PostShowMessage(error_text_);
}

void TVeskService::SendOpen() {
  // Cleared before sending, or the answer to the request before would be taken for this one's.
  answer_ = arNone;
  writer_.NewMessage().SetReceiver(kVeskCommandNode, VeskServerDomain, kOpenType);
  writer_.PutCommand("OpenDevice");
  writer_.PutParameter(port_name_);
  writer_.PutHexParameter(static_cast<uint32_t>(node_number_));
  writer_.PutHexParameter(ip_address_);
  // Gives the server the message type for the drive's own telegrams, by which TakeMessage passes
  // them to the listeners.
  writer_.PutHexParameter(kUnsolicitedType);
  queue_.SendMessage(writer_.TakeMessage());
  work_state_ = wsOpenAnswer;
}

void TVeskService::SendClose(TWorkState next) {
  answer_ = arNone;
  writer_.NewMessage().SetReceiver(kVeskCommandNode, VeskServerDomain, kCloseType);
  writer_.PutCommand("CloseDevice");
  writer_.PutHexParameter(device_handle_);
  queue_.SendMessage(writer_.TakeMessage());
  work_state_ = next;
}

void TVeskService::SendTelegram(uint8_t type, const std::string& telegram) {
  answer_ = arNone;
  writer_.NewMessage().SetReceiver(kVeskRequestNode, VeskServerDomain, type);
  writer_.PutHexCommand(kRequestId);
  writer_.PutHexParameter(device_handle_);
  writer_.PutHexBytes(telegram);
  queue_.SendMessage(writer_.TakeMessage());
}

// Empties the queue before it waits, as one wake-up may stand for several messages. A message is
// released after it has been handled, since reader_ and the listeners use it until then.
void TVeskService::Receive(TKxTask& task) {
  while (TKxMessage* message = queue_.GetMessage()) {
    reader_.SetMessage(message);
    TakeMessage(*message);
    reader_.ReleaseMessage();
  }
  task.WaitFor(queue_, KxInfinite);
}

// A reply is read just in the state that waits for it, so a late one leaves answer_ and the data
// as they are. It still sets the signal, which runs the current state again. The drive's own
// telegrams and unexpected types return without waking Work.
void TVeskService::TakeMessage(TKxMessage& message) {
  std::string telegram;
  switch (message.Type()) {
    case kOpenType:
    case kCloseType:
      TakeServerReply(message.Type(), work_state_);
      break;
    case kVersionType:
      if (work_state_ == wsVersionAnswer && TakeReplyLine(kVersionType, telegram)) {
        TakeVersion(telegram);
      }
      break;
    case kLogoutType:
      if (work_state_ == wsOfflineLogoutAnswer || work_state_ == wsShutDownLogoutAnswer) {
        TakeReplyLine(kLogoutType, telegram);
      }
      break;
    case kUnsolicitedType:
      listeners_.Notify(message.GetText());
      return;
    case kPasswordType:
      if (work_state_ == wsPasswordAnswer && TakeReplyLine(kPasswordType, telegram)) {
        password_ = ReadPassword(telegram);
      }
      break;
    case kFirmwareNameType:
      if (work_state_ == wsFirmwareNameAnswer && TakeReplyLine(kFirmwareNameType, telegram)) {
        firmware_name_ = ReadFirmwareName(telegram);
      }
      break;
    default:
      DebugWarning(Format("%s: a message of type %d is not expected", kOperation,
                          message.Type()));
      return;
  }
  signal_.SetSignal(true);
}

// "OpenDevice" or "CloseDevice", then "OK" and, when opened, the handle in decimal; or "ERROR"
// and the reason.
void TVeskService::TakeServerReply(uint8_t type, TWorkState state) {
  const bool awaited = type == kOpenType ? state == wsOpenAnswer
                                         : state == wsOfflineCloseAnswer ||
                                               state == wsShutDownCloseAnswer;
  if (!awaited) return;
  reader_.GetCommand();
  const std::string outcome = reader_.GetParameter();
  const std::string detail = reader_.GetParameter();
  if (outcome != "OK") {
    error_text_ = detail;
    answer_ = arError;
    return;
  }
  if (type == kOpenType) {
    try {
      // Read in 64 bits, so that 4294967295 passes and -1 or 4294967296 is refused before the
      // cast.
      const int64_t handle = StrToInt64(detail);
      if (handle < 0 || handle > UINT32_MAX) throw Exception("out of range");
      device_handle_ = static_cast<uint32_t>(handle);
    } catch (const Exception& e) {
      error_text_ = Format("%s: the server's device handle '%s' is wrong: %s", kOperation,
                           detail, e.Message());
      answer_ = arError;
      return;
    }
  }
  answer_ = arSuccess;
}

// True just for a readable reply with the result 0; otherwise answer_ is arError. The result of a
// logout gets no error text, because RunState closes the device whatever the answer.
bool TVeskService::TakeReplyLine(uint8_t type, std::string& telegram) {
  try {
    reader_.GetCommand();
    const uint32_t result = reader_.GetHexParameter();
    // Checked before the cast, which would cut 1B2 to B2 and so report it as no reply.
    if (result > UINT8_MAX) throw Exception(Format("result %X is out of range", result));
    if (result != 0) {
      if (type != kLogoutType) {
        error_text_ = ReplyErrorText(static_cast<uint8_t>(result), port_name_,
                                     type == kPasswordType, firmware_name_);
        DebugInfo("Error in VeskService.Work");
      }
      answer_ = arError;
      return false;
    }
    telegram = reader_.GetHexBytes();
  } catch (const Exception& e) {
    error_text_ = Format("%s: a reply of the server cannot be read: %s", kOperation, e.Message());
    answer_ = arError;
    return false;
  }
  answer_ = arSuccess;
  return true;
}

// TakeReplyLine has already set arSuccess, and this takes it back when the content does not hold.
// An unknown version gets an answer of its own, so that RunState can name it: 0x50 gives "0x50:
// Unknown vesk protocol version!". It is tested before the layout, whose error would otherwise
// hide it.
void TVeskService::TakeVersion(const std::string& telegram) {
  try {
    layout_ = TVersionAnswer::Read(telegram, *this, kOperation);
    BuildPatterns(layout_.Version);
    if (!IsKnownVersion(layout_.Version)) {
      answer_ = arUnknownVersion;
      return;
    }
    layout_.CheckLayout(kOperation);
  } catch (const Exception& e) {
    error_text_ = e.Message();
    answer_ = arError;
  }
}

}  // namespace tav
