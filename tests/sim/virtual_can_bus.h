#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "comm/can/can_adapter.h"

namespace tav::sim {

class VirtualCanAdapter;

// A CAN bus inside the process. Its adapter handles each have their own board state, filter and
// event queue; a frame one handle sends reaches every other handle whose chip runs and whose
// filter passes it, and every listener (the simulated drives). Every call of every handle is
// logged with its arguments, and any call can be made to give a chosen code, doing nothing else.
class VirtualCanBus {
 public:
  // Hears every frame on the bus, on the sender's thread, with the bus locked: it must not send.
  using Listener = std::function<void(uint32_t ident, const std::string& data)>;

  VirtualCanBus() = default;
  ~VirtualCanBus();  // takes its factory back when installed
  VirtualCanBus(const VirtualCanBus&) = delete;
  VirtualCanBus& operator=(const VirtualCanBus&) = delete;

  // Makes NewCanAdapter give handles on this bus.
  void InstallFactory();
  std::unique_ptr<TCanAdapter> NewAdapter();

  // An extended data frame onto the bus, from outside any handle.
  void Transmit(uint32_t ident, const std::string& data);
  int AddListener(Listener listener);  // gives the listener's number
  void RemoveListener(int number);

  // Calls as "InitializeChip(2, 1, 8, 7, 0)", in the order made.
  std::vector<std::string> Calls() const;
  void ClearCalls();
  void KeepCalls(bool keep);  // off for long runs
  // The call of that name gives result from now on, and does nothing else.
  void SetResult(const std::string& call, int32_t result);
  void ClearResults();

 private:
  friend class VirtualCanAdapter;

  // With lock_ held.
  void Log(std::string call);
  const int32_t* Injected(const std::string& call) const;
  void Deliver(const VirtualCanAdapter* from, uint32_t ident, bool extended,
               const std::string& data);

  mutable std::mutex lock_;
  std::vector<VirtualCanAdapter*> adapters_;
  std::map<int, Listener> listeners_;
  int next_listener_ = 0;
  std::vector<std::string> calls_;
  bool keep_calls_ = true;
  std::map<std::string, int32_t> results_;
  bool installed_ = false;
};

}  // namespace tav::sim
