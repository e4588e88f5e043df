// Fuzz target: any bytes as the request lines that a client sends to the Vesk server, served by a
// server actor with one device (handle 0) on a port whose drive answers with the rest. The bytes
// before the first zero byte are the request message; each later piece, a length byte and that
// many bytes, is a telegram the drive sends once the line has been stepped, whether or not a
// request came. The actor answers the request lines in order, each under its own id (a refused
// id as its text), until an id of 0 or the message's end; its reply lines read back: the id, a
// result, and for a result below 80h a telegram of 1 to 255 bytes. A drive that leaves a
// request unanswered leaves the actor waiting for it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "comm/ports/port_driver.h"
#include "comm/server/message_reader.h"
#include "comm/server/server_actor.h"
#include "comm/server/vesk_device.h"
#include "comm/server/vesk_device_list.h"
#include "comm/server/vesk_result.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/stepping.h"

namespace {

using namespace tav;

void Check(bool condition) {
  if (!condition) std::abort();
}

// A port of one channel whose drive answers from the fuzzer's pieces: what is sent is noted, and
// the next piece goes back when the line is stepped.
class TFuzzPort : public TPortDriver {
 public:
  explicit TFuzzPort(fuzz::FuzzInput& input) : TPortDriver(1), input_(input) {}

  void OpenAlone() { OpenUnscheduled(); }

  // Hands the drive's next telegram to the channel; false once the pieces have run out.
  bool Step() {
    if (input_.Empty()) return false;
    DoReceive(0, input_.Bytes(input_.Byte()));
    return true;
  }

 protected:
  uint8_t SendFrame(int32_t, const std::string& telegram) override {
    Check(!telegram.empty() && telegram.size() <= 255);
    return prOK;
  }

 private:
  fuzz::FuzzInput& input_;
};

// The message nodes (the server's request node first, then the client's), made once.
struct TStage {
  TStage() {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    KxCreateMessageDispatcher();
    requests.LogOn(0);
    client.LogOn(0);
  }

  TKxQueue requests;
  TKxQueue client;
  TKxScheduler scheduler;
  TReplyTimeouts timeouts;
};

TStage& Stage() { return fuzz::NeverFreed<TStage>(); }

void RunReady() { fuzz::RunReady(Stage().scheduler, 5000); }

// The id field of each request line.
std::vector<std::string> RequestIds(const std::string& request) {
  std::vector<std::string> ids;
  for (size_t at = 0; at <= request.size();) {
    const size_t end = std::min(request.find('\r', at), request.size());
    const std::string line = request.substr(at, end - at);
    ids.push_back(line.substr(0, line.find('\t')));
    at = end + 1;
  }
  return ids;
}

// The reply answers the request lines in order, each under its own id, in a line of its form.
void CheckReply(const std::string& reply, const std::vector<std::string>& ids) {
  TKxMessage* message = KxGetMessage();
  message->SetText(reply);
  TMessageReader reader;
  reader.SetMessage(message);
  size_t lines = 0;
  for (std::string id = reader.GetCommand(); !id.empty(); id = reader.GetCommand()) {
    Check(lines < ids.size());
    const std::string& asked = ids[lines++];
    try {
      Check(TMessageReader::HexValue(id) == TMessageReader::HexValue(asked));
    } catch (const Exception&) {
      Check(id == asked);  // a refused id comes back as it was
    }
    const uint32_t result = TMessageReader::HexValue(reader.GetParameter());
    Check(result <= 0xFF);
    if (result < kFirstErrorResult) {
      const std::string telegram = reader.GetHexBytes();
      Check(!telegram.empty() && telegram.size() <= 255);
    }
    Check(reader.GetParameter().empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TStage& stage = Stage();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string request = bytes.substr(0, bytes.find('\0'));
  const size_t drive_at = std::min(bytes.size(), request.size() + 1);
  fuzz::FuzzInput input(data + drive_at, size - drive_at);

  TFuzzPort port(input);
  port.OpenAlone();
  {
    TVeskDeviceList devices;
    devices.Add(std::make_unique<TVeskDevice>("FUZZ", stage.requests, 0, port));
    TServerActor actor(stage.scheduler, stage.requests, devices, stage.timeouts);
    TKxMessage* message = KxGetMessage();
    message->SetReceiver(stage.requests.Node()->Index(), 0, 0);
    message->SetText(request);
    stage.client.SendMessage(message);
    TKxMessage* reply = nullptr;
    for (int rounds = 0; rounds < 1000 && !reply; ++rounds) {
      RunReady();
      reply = stage.client.GetMessage();
      if (!reply && !port.Step()) break;
    }
    RunReady();
    if (!reply) reply = stage.client.GetMessage();
    if (reply) {
      try {
        CheckReply(reply->GetText(), RequestIds(request));
      } catch (const Exception&) {
        std::abort();  // a reply line that does not read back
      }
      KxReleaseMessage(reply);
    } else {
      Check(actor.AwaitsReply());
    }
    actor.Stop();
    RunReady();
    while (TKxMessage* left = stage.requests.GetMessage()) KxReleaseMessage(left);
    while (TKxMessage* left = stage.client.GetMessage()) KxReleaseMessage(left);
  }
  port.Close();
  return 0;
}
