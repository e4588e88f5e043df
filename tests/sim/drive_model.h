#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace tav::sim {

// A simulated drive without any transport: takes one request telegram and gives the reply
// telegram, or nothing when the drive stays silent. Keeps every request for assertions.
// Thread-safe: a transport answers on its own thread while a test configures and inspects it.
class DriveModel {
 public:
  // Gives the reply to one request of its command code, or nothing for silence.
  using Command = std::function<std::optional<std::string>(const std::string& request)>;

  std::optional<std::string> Answer(const std::string& request);

  void SetCommand(uint8_t code, Command command);
  // A silent drive logs requests and answers none.
  void SetSilent(bool silent);

  std::vector<std::string> Requests() const;
  // True once count requests have come, false after timeout_ms.
  bool WaitForRequests(size_t count, int timeout_ms = 5000) const;

 private:
  mutable std::mutex lock_;
  mutable std::condition_variable request_came_;
  std::map<uint8_t, Command> commands_;
  bool silent_ = false;
  std::vector<std::string> requests_;
};

}  // namespace tav::sim
