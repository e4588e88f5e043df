/*
 * Opens a device at the server by message and passes on what the server sends back. Open sends the
 * command and pumps the main scheduler, on which the task runs Receive; that sorts messages by
 * type and fills open_reply_, which ends the pumping.
 */
#include "tests/comm/server_vesk_connection.h"

#include "comm/server/message_reader.h"
#include "comm/server/message_writer.h"
#include "comm/server/vesk_server.h"
#include "runtime/messages/kx_message.h"
#include "runtime/tasks/kx_scheduler.h"
#include "tests/support/pump.h"

namespace tav::test {

namespace {
constexpr uint8_t kOpenReply = 1;
constexpr uint8_t kUnsolicited = 5;
}  // namespace

ServerVeskConnection::ServerVeskConnection() {
  queue_.LogOn(0);
  task_.OnExecute = [this](TKxTask& task) { Receive(task); };
  task_.Start();
}

std::string ServerVeskConnection::Open(const std::string& port) {
  TMessageWriter writer;
  writer.NewMessage().SetReceiver(kVeskCommandNode, 0, kOpenReply);
  writer.PutCommand("OpenDevice");
  writer.PutParameter(port);
  for (uint32_t value : {0u, 0u, uint32_t{kUnsolicited}}) writer.PutHexParameter(value);
  // Emptied before the sending: a reply left from an earlier call would end the wait at once.
  open_reply_.clear();
  queue_.SendMessage(writer.TakeMessage());
  PumpUntil(*MainScheduler, [this] { return !open_reply_.empty(); });
  return open_reply_;
}

void ServerVeskConnection::Receive(TKxTask& task) {
  task.WaitFor(queue_, KxInfinite);
  while (TKxMessage* message = queue_.GetMessage()) {
    TMessageReader reader;
    reader.SetMessage(message);
    if (message->Type() == kUnsolicited) {
      listeners.Notify(message->GetText());
    } else if (reader.GetCommand() == "OpenDevice") {
      const std::string outcome = reader.GetParameter();
      const std::string detail = reader.GetParameter();
      // The handle is decimal here, unlike the request's hexadecimal parameters. After an "ERROR"
      // the old handle stays.
      if (outcome == "OK") handle = static_cast<uint32_t>(std::stoul(detail));
      open_reply_ = outcome + "\t" + detail;
    }
  }
}

}  // namespace tav::test
