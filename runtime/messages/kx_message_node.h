#pragma once

#include <cstdint>
#include <functional>

namespace tav {

class TKxMessage;
class TKxMessageDispatcher;

// An addressable end point of a dispatcher: by the node index the dispatcher gives it, or by a
// domain number 1..255 that it claims at log-on.
class TKxMessageNode {
 public:
  TKxMessageNode() = default;
  virtual ~TKxMessageNode();  // logs off
  TKxMessageNode(const TKxMessageNode&) = delete;
  TKxMessageNode& operator=(const TKxMessageNode&) = delete;

  void LogOn(TKxMessageDispatcher& dispatcher, uint8_t domain);  // domain 0: by node index
  void LogOff();
  // Stamps the source address (a domain node leaves the source node as the sender set it) and
  // dispatches the message, which passes to the receiver.
  void SendMessage(TKxMessage* message);
  // Delivery: the receiver domain becomes 0, then OnMsgEvent takes the message.
  virtual void DoMsgEvent(TKxMessage* message);

  uint16_t Index() const { return index_; }
  uint8_t Domain() const { return domain_; }
  TKxMessageDispatcher* Dispatcher() const { return dispatcher_; }

  std::function<void(TKxMessage* message)> OnMsgEvent;

 private:
  friend class TKxMessageDispatcher;  // assigns index_ and domain_ at log-on and log-off

  uint16_t index_ = 0;
  uint8_t domain_ = 0;
  TKxMessageDispatcher* dispatcher_ = nullptr;  // set while logged on
};

}  // namespace tav
