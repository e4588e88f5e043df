// Fuzz target: any bytes as a drive's replies. The first byte modulo 3 picks who reads the rest:
// 0. the connection's decoders: the rest as the reply telegram of the version request (whose
//    layout is then checked), of the firmware name and of a password, and as a "LoginData" text;
// 1. a block reader of (second byte + 1) data words on a connection whose buffer is the third
//    byte, answered by the reply lines that the rest gives, each a result byte, a length byte and
//    that many bytes of its telegram, or, when the first byte is 1, by the rest as it is;
// 2. the connection service of an online device for the user the second byte picks, which logs
//    in, goes offline when the third byte is odd, and shuts down: each request it sends is
//    answered by the next piece of the rest, a kind byte, a length byte and that many bytes: an
//    even kind a result byte and a telegram (a server's "OK" and a handle for opening), an odd
//    kind the bytes as the reply's text, and kind FF a message of the first byte's type with the
//    others as text, before the reply. When the pieces run out the requests stay unanswered.
// Every failure must be a program exception, no run may go on for ever, and a reader always ends
// its read and never hands out more bytes than it asked for, and all of them when no record
// failed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "comm/blocks/block_reader.h"
#include "comm/client/login_telegrams.h"
#include "comm/client/version_answer.h"
#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "device/devices/device.h"
#include "device/devices/device_manager.h"
#include "device/vesk/basic_vesk_service.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/text/format.h"
#include "script/storage/program_registry.h"
#include "tests/comm/fake_vesk_connection.h"
#include "tests/device/vesk/vesk_profile.h"
#include "tests/fuzz/stepping.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

template <class TAction>
void Try(TAction action) {
  try {
    action();
  } catch (const Exception&) {
  }
}

void ReadConnectionAnswers(const std::string& reply) {
  const test::FakeVeskConnection connection;
  Try([&] {
    const TVersionAnswer answer = TVersionAnswer::Read(reply, connection, "VeskService");
    answer.CheckLayout("VeskService");
    Check(answer.AddressWidth >= 1 && answer.AddressWidth <= 4 && answer.WordSize >= 1 &&
          answer.WordSize <= 4 && answer.AddressUnitsPerWord >= 1);
    Check(answer.DeviceName.size() <= 16);
  });
  const std::string name = ReadFirmwareName(reply);
  Check(name.size() <= 32 && name.find('\0') == std::string::npos);
  Check(name.empty() || (name.back() != ' ' && name.back() != '\xFF'));
  const std::string password = ReadPassword(reply);
  Check(password.size() <= 16 && password.find('\0') == std::string::npos);
  Try([&] { TVersionAnswer::FromLoginData(reply, "VeskService").CheckLayout("VeskService"); });
}

// The Vesk server's two nodes, the main scheduler, the Vesk client and a device manager whose
// profile "Drive" is an online device with "VeskService", made once.
struct TStage {
  TStage() {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    KxCreateMessageDispatcher();
    requests.LogOn(0);
    commands.LogOn(0);
    MainScheduler = &scheduler;
    RegisterVeskPatterns(client);
    VeskClient = &client;
    test::AddVeskProfile(settings, "Drive");
    manager = std::make_unique<TDeviceManager>(settings);
    manager->RegisterDeviceService("VeskService", ServiceClassOf<TBasicVeskService>());
  }

  TKxQueue requests;  // the first plain nodes: the request and the command node
  TKxQueue commands;
  TKxScheduler scheduler;
  TVeskClient client;
  TProgramRegistry settings;
  std::unique_ptr<TDeviceManager> manager;
};

TStage& Stage() { return fuzz::NeverFreed<TStage>(); }

void RunReady() { fuzz::RunReady(Stage().scheduler, 2000); }

// The reply lines that the bytes give, one per request line.
std::string ReplyLines(const std::string& bytes, int request_lines) {
  std::string text;
  size_t at = 0;
  for (int line = 0; line < request_lines; ++line) {
    if (at + 2 > bytes.size()) break;
    const auto result = static_cast<uint8_t>(bytes[at]);
    const size_t length =
        std::min<size_t>(static_cast<uint8_t>(bytes[at + 1]), bytes.size() - at - 2);
    text += Format("%s4\t%X", line == 0 ? "" : "\r", result);
    if (result < 0x80) {
      text += Format("\t%X", static_cast<unsigned>(length));
      for (size_t i = 0; i < length; ++i) {
        text += Format("\t%X", static_cast<uint8_t>(bytes[at + 2 + i]));
      }
    }
    at += 2 + length;
  }
  return text;
}

void ReadBlock(bool raw, uint8_t words, uint8_t buffer, const std::string& replies) {
  TStage& stage = Stage();
  test::FakeVeskConnection connection;
  connection.max_buffer_size = buffer;
  TBlockReader reader;
  const uint32_t size = (words + 1u) * connection.word_size;
  bool done = false;
  reader.OnDone = [&done](TBlockReader&) { done = true; };
  try {
    reader.Put(connection, 0x1000, size);
  } catch (const Exception&) {
    return;  // a buffer without room for a data word
  }
  reader.Execute();
  TKxMessage* request = stage.requests.GetMessage();
  Check(request != nullptr);
  int request_lines = 1;
  for (char c : request->GetText()) request_lines += c == '\r';
  TKxMessage* reply = KxGetMessage();
  reply->SetReplyTo(*request);
  reply->SetText(raw ? replies : ReplyLines(replies, request_lines));
  KxReleaseMessage(request);
  stage.requests.SendMessage(reply);
  RunReady();
  Check(done && !reader.IsBusy());
  const std::string data = reader.ReadString(static_cast<int32_t>(size) + 10);
  Check(data.size() <= size);
  Check(reader.Result() != 0 || data.size() == size);
}

// Answers the requests of the connection with the pieces of the bytes, while there are any.
class TServerPlay {
 public:
  explicit TServerPlay(const std::string& bytes) : bytes_(bytes) {}

  // Answers what came; false once the pieces have run out.
  bool AnswerRequests() {
    bool answered = false;
    for (TKxQueue* queue : {&Stage().commands, &Stage().requests}) {
      while (TKxMessage* request = queue->GetMessage()) {
        if (!NextPiece()) {
          KxReleaseMessage(request);
          return false;
        }
        Send(*queue, *request);
        KxReleaseMessage(request);
        answered = true;
      }
    }
    return answered;
  }

 private:
  bool NextPiece() {
    while (at_ + 2 <= bytes_.size()) {
      kind_ = static_cast<uint8_t>(bytes_[at_]);
      const size_t length =
          std::min<size_t>(static_cast<uint8_t>(bytes_[at_ + 1]), bytes_.size() - at_ - 2);
      piece_ = bytes_.substr(at_ + 2, length);
      at_ += 2 + length;
      if (kind_ != 0xFF || piece_.empty()) return true;
      unsolicited_.push_back(piece_);
    }
    return false;
  }

  void Send(TKxQueue& queue, const TKxMessage& request) {
    for (const std::string& message : unsolicited_) {
      TKxMessage* extra = KxGetMessage();
      extra->SetReceiver(request.SourceNode(), 0, static_cast<uint8_t>(message[0]));
      extra->SetText(message.substr(1));
      queue.SendMessage(extra);
    }
    unsolicited_.clear();
    TKxMessage* reply = KxGetMessage();
    reply->SetReplyTo(request);
    reply->SetText(kind_ % 2 ? piece_ : ReplyText(queue, request));
    queue.SendMessage(reply);
  }

  std::string ReplyText(const TKxQueue& queue, const TKxMessage& request) const {
    const uint8_t first = piece_.empty() ? 0 : static_cast<uint8_t>(piece_[0]);
    if (&queue == &Stage().commands) {
      const std::string command = request.GetText().substr(0, request.GetText().find('\t'));
      return command + "\tOK\t" + std::to_string(first);
    }
    std::string text = Format("FF\t%X", first);
    if (first < 0x80) {
      const std::string telegram = piece_.size() > 1 ? piece_.substr(1) : "";
      text += Format("\t%X", static_cast<unsigned>(telegram.size()));
      for (char byte : telegram) text += Format("\t%X", static_cast<uint8_t>(byte));
    }
    return text;
  }

  const std::string& bytes_;
  size_t at_ = 0;
  uint8_t kind_ = 0;
  std::string piece_;
  std::vector<std::string> unsolicited_;
};

// Runs the device's operation while the play answers; whether it ended.
bool Run(TServerPlay& play, const std::function<void(TDevice::TCallback)>& operation) {
  bool ended = false;
  Try([&] { operation([&ended](TDevice&) { ended = true; }); });
  for (int rounds = 0; !ended && rounds < 100; ++rounds) {
    RunReady();
    if (!ended && !play.AnswerRequests()) break;
  }
  RunReady();
  return ended;
}

void RunConnection(uint8_t user, bool offline, const std::string& bytes) {
  static const char* const kUsers[] = {"GUEST", "USER", "SERVICE", "DEVELOPER", "OPERATOR"};
  TDeviceManager& manager = *Stage().manager;
  TDevice& device = manager.CreateDevice("BOX1", "Drive");
  device.SetDeviceVar("PortName", "COM1");
  device.SetDeviceVar("UserName", kUsers[user % 5]);
  device.SetDeviceVar("Password", "u1");
  if (user >= 0x80) device.SetDeviceVar("LoginData", "030201FF");
  device.CreateServices();
  TServerPlay play(bytes);
  if (Run(play, [&](TDevice::TCallback done) { device.StartupServices(done); })) {
    if (offline) Run(play, [&](TDevice::TCallback done) { device.ChangeToOffline(true, done); });
    Run(play, [&](TDevice::TCallback done) { device.ShutDownServices(done); });
  }
  manager.DestroyDevice(device);
  RunReady();
  for (TKxQueue* queue : {&Stage().commands, &Stage().requests}) {
    while (TKxMessage* left = queue->GetMessage()) KxReleaseMessage(left);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 3, size - 3);
  switch (data[0] % 3) {
    case 0:
      ReadConnectionAnswers(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
      break;
    case 1:
      ReadBlock(data[0] == 1, data[1], data[2], bytes);
      break;
    default:
      RunConnection(data[1], data[2] % 2 != 0, bytes);
      break;
  }
  return 0;
}
