#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "tests/sim/drive_model.h"
#include "tests/sim/virtual_can_bus.h"

namespace tav::sim {

// Puts a drive model on the virtual CAN bus as node N: collects the frames to N of each sender
// by their counts, hands each telegram to the model on a thread of its own and answers the
// request's sender in frames from N, with the faults asked for.
class CanTransport {
 public:
  CanTransport(DriveModel& model, VirtualCanBus& bus, uint8_t node);
  ~CanTransport();
  CanTransport(const CanTransport&) = delete;
  CanTransport& operator=(const CanTransport&) = delete;

  // Frame k (from 0) of the next reply is not sent.
  void DropReplyFrame(size_t k);
  // A telegram in frames from any node to any node, as a drive would send it.
  void SendAs(uint8_t sender, uint8_t receiver, const std::string& telegram);

 private:
  void Run();
  void Take(uint32_t ident, const std::string& data);

  DriveModel& model_;
  VirtualCanBus& bus_;
  const uint8_t node_;
  int listener_ = -1;
  std::mutex lock_;
  std::condition_variable arrived_;
  std::deque<std::pair<uint32_t, std::string>> frames_;
  bool stopping_ = false;
  std::optional<size_t> dropped_frame_;
  std::map<uint8_t, std::string> collecting_;  // by sender, on the thread only
  std::thread thread_;
};

}  // namespace tav::sim
