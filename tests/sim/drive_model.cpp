#include "tests/sim/drive_model.h"

#include <chrono>

namespace tav::sim {

std::optional<std::string> DriveModel::Answer(const std::string& request) {
  Command command;
  {
    std::lock_guard guard(lock_);
    requests_.push_back(request);
    request_came_.notify_all();
    if (silent_ || request.empty()) return std::nullopt;
    auto found = commands_.find(static_cast<uint8_t>(request[0]));
    if (found == commands_.end()) return std::nullopt;
    command = found->second;
  }
  return command(request);
}

void DriveModel::SetCommand(uint8_t code, Command command) {
  std::lock_guard guard(lock_);
  commands_[code] = std::move(command);
}

void DriveModel::SetSilent(bool silent) {
  std::lock_guard guard(lock_);
  silent_ = silent;
}

std::vector<std::string> DriveModel::Requests() const {
  std::lock_guard guard(lock_);
  return requests_;
}

bool DriveModel::WaitForRequests(size_t count, int timeout_ms) const {
  std::unique_lock guard(lock_);
  return request_came_.wait_for(guard, std::chrono::milliseconds(timeout_ms),
                                [&] { return requests_.size() >= count; });
}

}  // namespace tav::sim
