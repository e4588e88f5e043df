#include "comm/server/server_actor.h"

#include <algorithm>

#include "comm/ports/port_driver.h"
#include "comm/server/vesk_device_list.h"
#include "comm/server/vesk_result.h"
#include "runtime/debug/debug_manager.h"
#include "runtime/exception.h"
#include "runtime/text/format.h"
#include "runtime/tasks/kx_clock.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_pool.h"

namespace tav {

namespace {
constexpr uint8_t kStatusBusy = 1;
constexpr size_t kMaxTelegram = 255;
}  // namespace

TServerActor::TServerActor(TKxScheduler& scheduler, TKxQueue& request_queue,
                           TVeskDeviceList& devices, const TReplyTimeouts& timeouts)
    : request_queue_(request_queue),
      devices_(devices),
      timeouts_(timeouts),
      task_(scheduler, "ServerActor.Create") {
  task_.OnExecute = [this](TKxTask& task) { Execute(task); };
  task_.Start();
}

void TServerActor::Stop() { task_.Stop(); }

// Runs the states on until a wait suspends the task; a reply sent ends the step, so that the
// other tasks of the thread get their turn between two request messages.
void TServerActor::Execute(TKxTask& task) {
  while (task.State() == tsReady) {
    switch (state_) {
      case asIdle:
        TakeRequest(task);
        break;
      case asNextLine:
        ReadLine(task);
        break;
      case asSend:
        SendTelegram(task);
        break;
      case asReply:
        TakeReply(task);
        break;
      case asAnswer:
        Answer(task);
        break;
      default:  // asDone
        SendReply();
        return;
    }
  }
}

void TServerActor::TakeRequest(TKxTask& task) {
  TKxMessage* request = request_queue_.GetMessage();
  if (!request) {
    task.WaitFor(request_queue_, KxInfinite);
    return;
  }
  reader_.SetMessage(request);
  writer_.NewMessage().SetReplyTo(*request);
  losses_at_taking_ = devices_.LineLosses();
  cut_devices_.clear();
  state_ = asNextLine;
}

void TServerActor::ReadLine(TKxTask& task) {
  const std::string id_text = reader_.GetCommand();
  uint32_t id = 0;
  try {
    if (!id_text.empty()) id = TMessageReader::HexValue(id_text);
    // Ids are bytes: a larger one cut down would be answered as another line's, or end the message.
    if (id > 0xFF) throw Exception(Format("request id %s is not a byte", id_text));
  } catch (const Exception& e) {
    // Without an id of its own, the line is answered under the text it came with.
    DebugWarning("ServerActor: request line refused: " + e.Message());
    writer_.PutCommand(id_text);
    writer_.PutHexParameter(vrMalformed);
    return;
  }
  request_id_ = static_cast<uint8_t>(id);
  if (request_id_ == 0) {
    state_ = asDone;
    return;
  }
  try {
    device_handle_ = reader_.GetHexParameter();
    telegram_ = reader_.GetHexBytes();
    if (telegram_.empty() || telegram_.size() > kMaxTelegram) {
      throw Exception(Format("a telegram of %d bytes", static_cast<int>(telegram_.size())));
    }
  } catch (const Exception& e) {
    DebugWarning(Format("ServerActor: request line %X refused: %s", request_id_, e.Message()));
    result_ = vrMalformed;
    state_ = asAnswer;
    return;
  }
  command_code_ = static_cast<uint8_t>(telegram_[0]);
  result_ = Cut(device_handle_) ? uint8_t{prSendFailed} : OpenDevice(task);
  state_ = result_ == prOK ? asSend : asAnswer;
}

void TServerActor::SendTelegram(TKxTask& task) {
  TVeskDevice* device = HeldDevice();
  if (!device) {  // closed while this actor waited for it
    result_ = vrNoDevice;
    state_ = asAnswer;
    return;
  }
  if (device->LostSince(losses_at_taking_)) {  // its line went while this actor waited for it
    result_ = prSendFailed;
    state_ = asAnswer;
    return;
  }
  try {
    device->AssignCurrentService(reply_queue_, command_code_);
    current_command_ = true;
    result_ = device->Send(task, telegram_);
  } catch (const std::exception& e) {
    DebugWarning(Format("ServerActor: sending to device %u failed: %s", device_handle_, e.what()));
    result_ = prSendFailed;
  }
  if (result_ != prOK) {
    state_ = asAnswer;
    return;
  }
  ++telegrams_sent_;
  sent_at_ms_ = KxGetMilliseconds();
  state_ = asReply;
  awaits_reply_ = true;
  task.WaitFor(reply_queue_, timeouts_.reply_ms);
}

void TServerActor::TakeReply(TKxTask& task) {
  awaits_reply_ = false;
  TKxMessage* reply = reply_queue_.GetMessage();
  if (!reply) {
    result_ = vrTimeout;
    state_ = asAnswer;
    return;
  }
  const bool line_lost = reply->Type() == kLineLostReply;
  telegram_ = reply->GetText();
  KxReleaseMessage(reply);
  if (line_lost) {
    result_ = prSendFailed;
    state_ = asAnswer;
    return;
  }
  if (telegram_.size() < 2) {
    DebugWarning(Format("ServerActor: reply without status from device %u", device_handle_));
    result_ = vrMalformed;
    state_ = asAnswer;
    return;
  }
  result_ = static_cast<uint8_t>(telegram_[1]);
  if (result_ != kStatusBusy) {
    state_ = asAnswer;
    return;
  }
  // The drive is still at work: it may name the seconds it needs in the third byte.
  const uint8_t seconds = telegram_.size() > 2 ? static_cast<uint8_t>(telegram_[2]) : 0;
  const int64_t wait_ms = seconds > 0 ? seconds * int64_t{1000} : timeouts_.busy_ms;
  const int64_t left_ms = sent_at_ms_ + timeouts_.busy_limit_ms - KxGetMilliseconds();
  if (left_ms <= 0) {
    result_ = vrTimeout;
    state_ = asAnswer;
    return;
  }
  awaits_reply_ = true;
  task.WaitFor(reply_queue_, static_cast<int32_t>(std::min(wait_ms, left_ms)));
}

void TServerActor::Answer(TKxTask& task) {
  writer_.PutHexCommand(request_id_);
  writer_.PutHexParameter(result_);
  if (result_ < kFirstErrorResult) writer_.PutHexBytes(telegram_);
  if (IsPortFailure(result_) && !Cut(device_handle_)) cut_devices_.push_back(device_handle_);
  CloseDevice(task);
  state_ = asNextLine;
}

void TServerActor::SendReply() {
  reader_.ReleaseMessage();
  try {
    request_queue_.SendMessage(writer_.TakeMessage());
  } catch (const Exception& e) {
    DebugWarning("ServerActor: " + e.Message());  // the requester is gone
  }
  state_ = asIdle;
}

uint8_t TServerActor::OpenDevice(TKxTask& task) {
  if (holds_device_) return vrOutOfOrder;
  TVeskDevice* device = devices_.GetDevice(device_handle_);
  if (!device) return vrNoDevice;
  holds_device_ = true;
  device->Lock(task, KxInfinite);
  return prOK;
}

void TServerActor::CloseDevice(TKxTask& task) {
  if (TVeskDevice* device = HeldDevice()) {
    if (current_command_) device->ReleaseCurrentService(reply_queue_);
    device->Unlock(task);
  }
  holds_device_ = false;
  current_command_ = false;
  // A reply that came after its wait ended must not pass for the reply to the next request.
  while (TKxMessage* late = reply_queue_.GetMessage()) KxReleaseMessage(late);
}

bool TServerActor::Cut(uint32_t handle) const {
  return std::find(cut_devices_.begin(), cut_devices_.end(), handle) != cut_devices_.end();
}

TVeskDevice* TServerActor::HeldDevice() const {
  return holds_device_ ? devices_.GetDevice(device_handle_) : nullptr;
}

}  // namespace tav
