#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "runtime/messages/kx_message_node.h"

namespace tav::test {

// A message node of a test or benchmark: sends text messages from its address and keeps what is
// delivered to it, on whatever thread delivers it.
class MessageClient {
 public:
  struct Received {
    uint8_t type = 0;
    std::string text;
    uint16_t source_node = 0;  // where a reply goes
    uint8_t source_domain = 0;
  };

  // Logs on to MessageDispatcher as the next plain node, or as the node of the domain given.
  explicit MessageClient(uint8_t domain = 0);
  MessageClient(const MessageClient&) = delete;
  MessageClient& operator=(const MessageClient&) = delete;

  void Send(uint16_t node, const std::string& text, uint8_t type = 0, uint8_t domain = 0);
  // The oldest message delivered, waiting for one up to timeout_ms.
  std::optional<Received> Next(int timeout_ms = 5000);
  // Sends and gives the text of the next message, empty when none comes.
  std::string Request(uint16_t node, const std::string& text, uint8_t type = 0);
  size_t Pending() const;

  uint16_t Index() const { return node_.Index(); }

 private:
  mutable std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<Received> received_;
  TKxMessageNode node_;
};

}  // namespace tav::test
