#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace tav {

class TKxMessage;
class TKxMessageNode;

// Routes messages to nodes by receiver domain, or by receiver node index when the domain is 0.
// Look-ups and deliveries hold the lock that log-on and log-off take, so a delivery never meets
// a table being changed or a node being freed. Any thread.
class TKxMessageDispatcher {
 public:
  TKxMessageDispatcher() = default;
  TKxMessageDispatcher(const TKxMessageDispatcher&) = delete;
  TKxMessageDispatcher& operator=(const TKxMessageDispatcher&) = delete;

  // Domain 1..255 claims that domain (node index 0); domain 0 gives the node the next free node
  // index after the one given last, round the 16-bit range: an index is given again as late as
  // can be.
  void LogOnNode(TKxMessageNode& node, uint8_t domain);
  void LogOffNode(TKxMessageNode& node);
  // A message without a receiver goes back to the pool before the failure is raised.
  void DispatchMessage(TKxMessage* message);

  // The entries of the table of nodes addressed by index, which holds only those logged on.
  int32_t NodeCount() const;

 private:
  TKxMessageNode* Receiver(const TKxMessage& message) const;  // with lock_ held

  mutable std::recursive_mutex lock_;  // recursive: a delivery may send on at once
  // By node index, only the nodes logged on: a node that logs off leaves nothing behind.
  std::unordered_map<uint16_t, TKxMessageNode*> nodes_;
  uint32_t next_index_ = 0;  // where the search for a free index starts
  std::array<TKxMessageNode*, 256> domains_{};  // entry 0 is never used
};

// The program's dispatcher, nullptr until KxCreateMessageDispatcher has run.
extern TKxMessageDispatcher* MessageDispatcher;

void KxCreateMessageDispatcher();

}  // namespace tav
