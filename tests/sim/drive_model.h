#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "tests/sim/drive_memory.h"

namespace tav::sim {

// A simulated drive without any transport: takes one request telegram and gives its reply
// telegrams, none when the drive stays silent. Keeps every request for assertions.
// Thread-safe: a transport answers on its own thread while a test configures and inspects it.
// It knows the version request (code 01) and the memory commands of its DriveMemory from the
// start.
class DriveModel {
 public:
  // Gives the reply to one request of its command code, or nothing for silence.
  using Command = std::function<std::optional<std::string>(const std::string& request)>;

  // A reply telegram and how long after the one before it goes out.
  struct Reply {
    std::string telegram;
    int delay_ms = 0;
  };

  DriveModel();

  std::vector<Reply> Answer(const std::string& request);

  void SetCommand(uint8_t code, Command command);
  // A silent drive logs requests and answers none.
  void SetSilent(bool silent);
  // The next count requests that get a reply are first answered busy: their code, status 1 and
  // busy_data (the seconds the drive asks for, when given); the reply follows final_delay_ms
  // later.
  void SetBusy(int count, const std::string& busy_data, int final_delay_ms);

  // The answer to the version request: status 0, protocol version 0x20, address width 3, word
  // size 2, two address units per word, largest telegram 255, four words 0, flash base address
  // 0x080000 (three bytes, low first) and the 16-character name; 34 bytes with the code.
  static std::string VersionAnswer();

  DriveMemory& Memory() { return memory_; }

  std::vector<std::string> Requests() const;
  // True once count requests have come, false after timeout_ms.
  bool WaitForRequests(size_t count, int timeout_ms = 5000) const;

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable request_came_;
  std::map<uint8_t, Command> commands_;
  bool silent_ = false;
  int busy_count_ = 0;
  std::string busy_data_;
  int busy_final_delay_ms_ = 0;
  std::vector<std::string> requests_;
  DriveMemory memory_;
};

}  // namespace tav::sim
