// Fuzz target: any bytes as a drive's replies. The first byte picks who reads the rest:
// - even: the connection's own reads, as the reply telegram of the version request (whose layout
//   is then checked), of the firmware name and of a password, and as a "LoginData" text;
// - odd: a block reader of (second byte + 1) data words on a connection whose buffer is the third
//   byte, answered by the reply lines that the rest gives, each a result byte, a length byte and
//   that many bytes of its telegram, or, when the first byte is 1, by the rest as it is.
// Every failure must be a program exception; a reader always ends its read and never hands out
// more bytes than it asked for, and all of them when no record failed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "comm/blocks/block_reader.h"
#include "comm/client/login_telegrams.h"
#include "comm/client/version_answer.h"
#include "comm/client/vesk_client.h"
#include "comm/patterns/register_vesk_patterns.h"
#include "runtime/exception.h"
#include "runtime/messages/kx_buffer_segment_pool.h"
#include "runtime/messages/kx_message.h"
#include "runtime/messages/kx_message_dispatcher.h"
#include "runtime/messages/kx_message_pool.h"
#include "runtime/messages/kx_queue.h"
#include "runtime/tasks/kx_scheduler.h"
#include "runtime/text/format.h"
#include "tests/comm/fake_vesk_connection.h"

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

// The Vesk server's request node, the main scheduler and the Vesk client, made once.
struct TStage {
  TStage() {
    KxCreateBufferSegmentPool();
    KxCreateMessagePool();
    KxCreateMessageDispatcher();
    server.LogOn(0);
    MainScheduler = &scheduler;
    RegisterVeskPatterns(client);
    VeskClient = &client;
  }

  TKxQueue server;  // the first plain node: the request node
  TKxScheduler scheduler;
  TVeskClient client;
};

// The reply lines that the bytes give, one per request line.
std::string ReplyLines(const std::string& bytes, int request_lines) {
  std::string text;
  size_t at = 0;
  for (int line = 0; line < request_lines; ++line) {
    if (at + 2 > bytes.size()) break;
    const auto result = static_cast<uint8_t>(bytes[at]);
    const size_t length = std::min<size_t>(static_cast<uint8_t>(bytes[at + 1]),
                                           bytes.size() - at - 2);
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
  static TStage stage;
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
  TKxMessage* request = stage.server.GetMessage();
  Check(request != nullptr);
  const std::string request_text = request->GetText();
  int request_lines = 1;
  for (char c : request_text) request_lines += c == '\r';
  TKxMessage* reply = KxGetMessage();
  reply->SetReplyTo(*request);
  reply->SetText(raw ? replies : ReplyLines(replies, request_lines));
  KxReleaseMessage(request);
  stage.server.SendMessage(reply);
  while (stage.scheduler.ReadyCount() > 0) stage.scheduler.RunStep();
  Check(done && !reader.IsBusy());
  const std::string data = reader.ReadString(static_cast<int32_t>(size) + 10);
  Check(data.size() <= size);
  Check(reader.Result() != 0 || data.size() == size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] % 2 == 0) {
    ReadConnectionAnswers(bytes);
  } else if (bytes.size() >= 2) {
    ReadBlock(data[0] == 1, static_cast<uint8_t>(bytes[0]), static_cast<uint8_t>(bytes[1]),
              bytes.substr(2));
  }
  return 0;
}
