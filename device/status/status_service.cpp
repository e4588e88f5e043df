/*
 * Polls an online drive through one actor and turns the answers into a status word, an image for
 * the device's entry and changes of the device's type. Step is the sending half: it chooses what
 * to send by poll_state_ and the request flags. Done is the receiving half: it reads the records
 * and sets the state back to idle, so that the next step may send. Startup enters by a first poll
 * whose answer starts the service, and the public requests just set flags and wake Step.
 */
#include "device/status/status_service.h"

#include <memory>
#include <typeinfo>
#include <utility>

#include "comm/client/vesk_pattern_set.h"
#include "comm/patterns/identity/get_status_pattern.h"
#include "comm/patterns/commands/simple_pattern.h"
#include "comm/ports/port_driver.h"
#include "comm/server/protocol_values.h"
#include "device/devices/device.h"
#include "device/forms/connection_lost_dlg.h"
#include "device/language/language_text.h"
#include "device/model/model_item.h"
#include "device/services/module_service_base.h"
#include "device/vesk/vesk_service.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/objects/class_name.h"
#include "runtime/show_message.h"
#include "runtime/text/format.h"
#include "runtime/text/number_text.h"
#include "script/composites/sl_dictionary.h"
#include "script/interpreter/sl_context.h"
#include "script/paths/file_name_part.h"
#include "script/storage/storage_manager.h"
#include "script/tasks/script_task_interface.h"
#include "script/values/sl_string.h"

namespace tav {

namespace {
constexpr uint8_t kStatusCode = 0x03;
constexpr uint8_t kStartCode = 0x20;
constexpr uint8_t kStopCode = 0x21;
constexpr uint8_t kResetCode = 0x22;

// The tags of the requests, which their records carry back.
constexpr int32_t kPollTag = 0;
constexpr int32_t kStartTag = 1;
constexpr int32_t kStopTag = 2;
constexpr int32_t kResetTag = 3;

// The drive cannot tell its status now: its last word stands.
constexpr uint8_t kStatusUnavailable = 0xEC;

// The bits that the header reads by number: 14, 10, and 7 << 3 = 0x38, which is bits 3 to 5,
// PartInstalled(0) to PartInstalled(2).
constexpr uint32_t kFirmwareRunning = 1u << 14;
constexpr uint32_t kFirmwareStarting = 1u << 10;
constexpr uint32_t kPartsInstalled = 7u << 3;

// Indexes into the main window's image list.
constexpr int kImageNotOnline = 87;
constexpr int kImageNoAnswer = 88;  // no answer, another drive, or the connection lost
constexpr int kImageRunning = 119;
constexpr int kImageFirmwareStopped = 120;
constexpr int kImageRunningOtherImage = 121;
constexpr int kImageStarting = 122;

const char* const kFirmwareExtensions[] = {".H86", ".E86", ".GR2", ".GR3", ".HX2", ".HX3"};
// Looked up in the program folder only: a folder of the user's with its own installation script
// must not run it on the drive.
const char kSetupScript[] = "PackInst\\Load.sct";

const char kNoServiceText[] = "couldn't start status service: a required device service is missing";
const char kNoFirmwareText[] = "There is not executable firmware on the controller!";
const char kOtherDriveText[] = "Device has changed! Please reconnect the original device.";

template <class TPattern>
const TPattern& PatternOf(const TVeskService& connection, uint8_t code) {
  return connection.Patterns().Get<TPattern>(code);
}
}  // namespace

TStatusService::TStatusService(TDevice& device, TSLNamedCollection& config)
    : TDeviceService(device, config) {
  actor_->OnDone = [this](TVeskActor&) { Done(); };
  task_.OnExecute = [this](TKxTask&) { Step(); };
  task_.Start();
}

// The setup task frees itself and its callback captures this. The callback is taken away before
// Abort, or an end reported during the abort would run SetupDone on an object being destroyed.
TStatusService::~TStatusService() {
  task_.Stop();
  if (!setup_task_) return;
  setup_task_->OnFinished = nullptr;
  setup_task_->Abort();
}

// Meant to be called again until the service has started: ssStarting keeps the place, and each
// call goes on to the first condition not yet met. The module service comes first, as it tells
// whether this service is available at all.
void TStatusService::Startup(bool& busy) {
  if (GetServiceStatus() == ssStopped) {
    const auto service = [this](const char* name) {
      return Device().HasService(name) ? &Device().GetService(name) : nullptr;
    };
    connection_ = dynamic_cast<TVeskService*>(service("VeskService"));
    module_service_ = dynamic_cast<TModuleServiceBase*>(service("ModuleService"));
    if (!connection_ || !module_service_) {
      DebugError(kNoServiceText);
      SetServiceStatus(ssError);
      return;
    }
    SetServiceStatus(ssStarting);
  }
  if (GetServiceStatus() != ssStarting) return;
  if (poll_state_ == plFirstPoll) {
    busy = true;  // its answer starts the service
    return;
  }
  if (module_service_->GetServiceStatus() != ssStarted) return;
  if (!module_service_->IsServiceAvailable(Name())) {
    SetServiceStatus(ssNotAvailable);
    return;
  }
  if (connection_->GetServiceStatus() != ssStarted) return;
  if (!connection_->IsOnline()) {
    SetServiceStatus(ssStarted);  // an offline device: nothing to poll
    return;
  }
  // The state goes before the signal: the status is still ssStarting, and plFirstPoll is the one
  // state in which Step sends anything before ssStarted.
  busy = true;
  poll_state_ = plFirstPoll;
  signal_.SetSignal(true);
}

// Without connection_ no further request can be sent. An answer still awaited is not cut off:
// plShutDown makes Done drop its records unread, as reading them needs the connection.
void TStatusService::ShutDown(bool& busy) {
  if (GetServiceStatus() != ssStarted) return;
  connection_ = nullptr;
  if (actor_->IsBusy()) {
    busy = true;  // stopped by the answer
    poll_state_ = plShutDown;
    SetServiceStatus(ssStopping);
  } else {
    poll_state_ = plIdle;
    SetServiceStatus(ssStopped);
  }
}

void TStatusService::StartFirmware() { Request(start_); }
void TStatusService::StopFirmware() { Request(stop_); }
void TStatusService::ResetDevice() { Request(reset_); }

void TStatusService::GoOffline() {
  offline_with_logout_ = true;
  Request(go_offline_);
}

// Unlike the other requests, a setup neither clears them nor is cleared by them. StartFirmware
// followed by RequestSetup sends the start first and runs the script in a later step.
void TStatusService::RequestSetup(const std::string& file_name, uint8_t debug_mode,
                                  std::function<void(const std::string& text)> report) {
  setup_file_ = file_name;
  setup_debug_mode_ = debug_mode;
  setup_report_ = std::move(report);
  setup_ = true;
  WakeIfIdle();
}

// flag refers to one of the four members, so it is set after they are cleared. StopFirmware right
// after StartFirmware leaves just the stop pending; a start already sent is not recalled.
void TStatusService::Request(bool& flag) {
  start_ = stop_ = reset_ = go_offline_ = false;
  flag = true;
  WakeIfIdle();
}

// Step must not be woken in plFirstPoll, where it would clear the actor and send the first poll
// again. In the states other than idle the flag waits for a later step.
void TStatusService::WakeIfIdle() {
  if (poll_state_ == plIdle) signal_.SetSignal(true);
}

void TStatusService::Step() {
  signal_.SetSignal(false);
  if (GetServiceStatus() != ssStarted && poll_state_ != plFirstPoll) {
    task_.WaitFor(signal_, times_.Pause);
    return;
  }
  int32_t wait = times_.PollPeriod;
  try {
    switch (poll_state_) {
      case plFirstPoll:
        actor_->Clear();
        PutPoll();
        actor_->Execute();
        wait = KxInfinite;
        break;
      case plGoingOffline:
        poll_state_ = plIdle;
        break;
      case plIdle:
        if (connection_ && connection_->IsOnline()) wait = SendNextRequest();
        break;
      default:  // a request in flight: its answer ends it
        break;
    }
  } catch (...) {
    // Reported once by the task runtime: the request that raised is no longer pending.
    task_.WaitFor(signal_, times_.PollPeriod);
    throw;
  }
  task_.WaitFor(signal_, wait);
}

// The order of the tests is the precedence, with a poll when nothing is pending. Start, stop and
// reset keep their flags until EvaluateRecords finds their tags in the answer.
int32_t TStatusService::SendNextRequest() {
  actor_->Clear();
  if (start_) {
    if (!PutStart()) return times_.PollPeriod;
  } else if (stop_) {
    PatternOf<TSimplePattern>(*connection_, kStopCode).Put(*actor_, kStopTag);
  } else if (reset_) {
    PatternOf<TSimplePattern>(*connection_, kResetCode).Put(*actor_, kResetTag);
  } else if (setup_) {
    Setup();
    return times_.PollPeriod;
  } else if (go_offline_) {
    // A device still starting goes offline once it runs.
    if (!DeviceRuns()) return times_.PollPeriod;
    GoOfflineNow();
    return KxInfinite;
  } else {
    PutPoll();
  }
  poll_state_ = plInFlight;
  actor_->Execute();
  return times_.PollPeriod;
}

// With a part installed the start is sent at once: 0x8008 & 0x38 is 0x08. With 0x8000 the mask
// gives 0, and the module service must know a start address.
bool TStatusService::PutStart() {
  if ((status_word_ & kPartsInstalled) == 0) {
    start_ = false;  // a start address that is no number is reported once
    const std::string start_address = module_service_->GetServiceVar("ProgramStartAddr");
    if (start_address.empty()) {
      PostShowMessage(LanguageText("StatusSrv_No_Firmware"));
      DebugWarning(kNoFirmwareText);
      return false;
    }
    // Called for its exception alone: an address that is not a number ends the step here, with
    // start_ still cleared.
    StrToInt(start_address);
    start_ = true;
  }
  PatternOf<TSimplePattern>(*connection_, kStartCode).Put(*actor_, kStartTag);
  if (!FirmwareRunning()) status_word_ |= kFirmwareStarting;
  return true;
}

void TStatusService::PutPoll() {
  PatternOf<TGetStatusPattern>(*connection_, kStatusCode).Put(*actor_, 0, kPollTag);
  // Noted when the poll is sent, not when it is answered: a line lost while the poll is under way
  // must not count as restored by its answer.
  polled_after_line_loss_ = connection_->LineGone();
}

void TStatusService::GoOfflineNow() {
  // A TUpdateBracket would end with this method, but the change may end later. ConnectionChanged
  // closes this bracket, or the catch does when the change raises.
  provider_.BeginUpdate();
  poll_state_ = plGoingOffline;
  try {
    Device().ChangeToOffline(offline_with_logout_, [this](TDevice&) { ConnectionChanged(); });
  } catch (...) {
    go_offline_ = false;
    poll_state_ = plIdle;
    provider_.EndOfUpdate();
    throw;
  }
}

void TStatusService::ConnectionChanged() {
  SetStatusWord(kConnectionChanged);
  poll_state_ = plIdle;
  provider_.EndOfUpdate();  // of the bracket GoOfflineNow opened
}

void TStatusService::Setup() {
  setup_ = false;  // a setup that fails is reported once
  const std::string extension = UpperCase(FileNamePart(setup_file_, fpExtension));
  bool known = false;
  for (const char* firmware : kFirmwareExtensions) known = known || extension == firmware;
  if (!known) {
    throw Exception(ClassNameOf(typeid(*this)) + ".Setup: unknown file extension " + extension);
  }
  TStorageManager& storage = CurrentStorageManager();
  std::unique_ptr<TScriptTaskInterface> task = storage.CreateScriptTask();
  task->SetDebugMode(setup_debug_mode_ != 0);
  task->LoadScript(storage.ProgramFolder() + kSetupScript);
  As<TSLDictionary>(task->GetContext()->DictionaryStack().Peek(0))
      .SetString("DeviceName", Device().Name());
  task->PushParameter(MakeRef<TSLString>(setup_file_).Get());
  // The unique_ptr owns the task up to its start, so an exception in the steps above still frees
  // it. After release setup_task_ just points to it, for the destructor to abort.
  task->SetAutoFree(true);
  task->OnFinished = [this](TScriptTaskInterface& ended) { SetupDone(ended); };
  task->Start();
  setup_task_ = task.release();
  poll_state_ = plInFlight;
}

// A failed installation may leave the drive without firmware: the user must see why.
void TStatusService::SetupDone(const TScriptTaskInterface& task) {
  // The task frees itself, so the destructor must find no pointer to it. The state is reset from
  // plInFlight alone: a shut-down, or a first poll after it, may have taken over meanwhile and
  // must stand.
  setup_task_ = nullptr;
  if (poll_state_ == plInFlight) poll_state_ = plIdle;
  if (!task.Failed()) return;
  if (setup_report_) {
    setup_report_(task.FailureMessage());
  } else {
    PostShowMessage(task.FailureMessage());
  }
}

void TStatusService::Done() {
  switch (poll_state_) {
    case plInFlight:
      try {
        // The state stays plInFlight during the evaluation, which may hold a modal dialog: steps
        // that run meanwhile send nothing. An exception must lead back to plIdle too, or later
        // steps would stay silent.
        EvaluateRecords();
      } catch (...) {
        poll_state_ = plIdle;
        throw;
      }
      poll_state_ = plIdle;
      break;
    case plFirstPoll: {
      actor_->Reset();
      poll_state_ = plIdle;
      const TGetStatusRecord reply =
          PatternOf<TGetStatusPattern>(*connection_, kStatusCode).Get(*actor_);
      // The service starts whatever the result, but only 0 tells who the drive is. After a failure
      // EvaluatePoll takes the identity from the first poll that succeeds.
      if (actor_->GetResult() == 0) KeepIdentity(reply);
      SetStatusWord(reply.StatusWord);
      SetServiceStatus(ssStarted);
      signal_.SetSignal(true);
      break;
    }
    case plShutDown:
      poll_state_ = plIdle;
      SetServiceStatus(ssStopped);
      break;
    default:
      break;
  }
}

// Reset and Next move the actor's record along with i. A start, stop or reset is done with once
// its record is here, so a failed one is not repeated.
void TStatusService::EvaluateRecords() {
  actor_->Reset();
  for (int32_t i = 0; i < actor_->GetCount(); ++i, actor_->Next()) {
    const auto tag = actor_->GetTag();
    switch (tag) {
      case kStartTag:
        start_ = false;
        break;
      case kStopTag:
        stop_ = false;
        // Shown at once instead of at the next poll: 0xC038 becomes 0x8038, online with three
        // parts installed but not running.
        SetStatusWord(status_word_ & ~kFirmwareRunning);
        break;
      case kResetTag:
        reset_ = false;
        break;
      case kPollTag:
        EvaluatePoll(actor_->GetResult());
        break;
    }
    // Whatever the request, the port's failure tells that the drive's line is gone: the tree
    // shows the drive lost now, not at the next poll.
    if (tag != kPollTag && IsPortFailure(actor_->GetResult())) MarkNoResponse();
  }
}

void TStatusService::EvaluatePoll(uint8_t result) {
  if (result == kStatusUnavailable) return;
  if (result != 0) {
    MarkNoResponse();
    return;
  }
  TDevice& device = Device();
  // The drive answered a poll sent after its line went: the line is back.
  if (polled_after_line_loss_) connection_->SetLineGone(false);
  const TGetStatusRecord reply =
      PatternOf<TGetStatusPattern>(*connection_, kStatusCode).Get(*actor_);
  if (!identity_known_) {
    KeepIdentity(reply);
  } else if (reply.Word1 != identity_[0] || reply.Word2 != identity_[1] ||
             reply.Word3 != identity_[2]) {
    AskForOtherDrive();
  }
  // Done before the status word is set: ImageIndex gives kImageNoAnswer while the type is
  // dtConnectionLost, and SetStatusWord chooses the image just when the word changes.
  if (device.DeviceType() == dtConnectionLost && DeviceRuns()) {
    device.ChangeToConnectionRecovered();
  }
  SetStatusWord(reply.StatusWord);
}

void TStatusService::DriveUnreachable() {
  if (connection_ && connection_->IsOnline()) MarkNoResponse();
}

// A second call changes nothing: the word is the same and the type no longer dtOnline. The value 1
// replaces the drive's own bits, bit 15 among them.
void TStatusService::MarkNoResponse() {
  SetStatusWord(kNoResponse);
  if (Device().DeviceType() == dtOnline && DeviceRuns()) Device().ChangeToConnectionLost();
}

void TStatusService::KeepIdentity(const TGetStatusRecord& reply) {
  identity_[0] = reply.Word1;
  identity_[1] = reply.Word2;
  identity_[2] = reply.Word3;
  identity_known_ = true;
}

void TStatusService::AskForOtherDrive() {
  SetStatusWord(kOtherDrive);
  TConnectionLostDlg dialog(nullptr);
  dialog.MsgLabel->SetCaption(LinkPrefix(Device()) + kOtherDriveText);
  if (dialog.ShowModal() == mrRetry) {
    SetStatusWord(kNoResponse);
  } else {
    offline_with_logout_ = false;
    go_offline_ = true;
  }
}

std::string LinkPrefix(const TDevice& device) {
  const std::string port_name = device.GetDeviceVar("PortName");
  switch (device.InterfaceType) {
    case itCAN:
      return Format("ID %d on %s: ", device.NodeNumber, port_name);
    case itEthernet:
      return "IP Address: " + IPToStr(device.IPAddress) + ": ";
    case itRS232:
      break;
  }
  return port_name + ": ";
}

void TStatusService::SetStatusWord(uint32_t value) {
  if (value == status_word_) return;
  provider_.BeginUpdate();
  status_word_ = value;
  TModelItem& item = Device().ModelItem();
  const int image = ImageIndex();
  if (item.ImageIndex() != image) item.SetImageIndex(image);
  provider_.EndOfUpdate();
}

// The special values are compared as whole words, since bits 0 and 1 of a drive's own word stand
// for running parts. Without bit 15 they would otherwise count as not online. 0x8400 is starting,
// 0xC000 running, 0xE000 running the other image, 0x8000 stopped.
int TStatusService::ImageIndex() const {
  if (status_word_ == kNoResponse || status_word_ == kOtherDrive ||
      Device().DeviceType() == dtConnectionLost) {
    return kImageNoAnswer;
  }
  if (!DeviceOnline()) return kImageNotOnline;
  if (FirmwareStarting()) return kImageStarting;
  if (FirmwareRunning()) return StatusBit13() ? kImageRunningOtherImage : kImageRunning;
  return kImageFirmwareStopped;
}

bool TStatusService::DeviceRuns() const {
  return Device().State() == dsStarted || Device().State() == dsError;
}

}  // namespace tav
