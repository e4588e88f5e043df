#include "tests/sim/drive_model.h"

#include <chrono>

namespace tav::sim {

namespace {
constexpr uint8_t kVersionRequest = 0x01;
const char kDriveName[] = "TAV Sim Drive";
}  // namespace

DriveModel::DriveModel() {
  commands_[kVersionRequest] = [](const std::string&) { return VersionAnswer(); };
  for (uint8_t code : DriveMemory::kCodes) {
    commands_[code] = [this](const std::string& request) { return memory_.Answer(request); };
  }
}

std::string DriveModel::VersionAnswer() {
  std::string name(kDriveName);
  name.resize(16, '\0');
  return std::string("\x01\x00\x20\x03\x02\x02\xFF", 7) + std::string(8, '\0') +
         std::string("\x00\x00\x08", 3) + name;
}

std::vector<DriveModel::Reply> DriveModel::Answer(const std::string& request) {
  Command command;
  {
    std::lock_guard guard(lock_);
    requests_.push_back(request);
    request_came_.notify_all();
    if (silent_ || request.empty()) return {};
    auto found = commands_.find(static_cast<uint8_t>(request[0]));
    if (found == commands_.end()) return {};
    command = found->second;
  }
  std::optional<std::string> reply = command(request);
  if (!reply) return {};
  std::lock_guard guard(lock_);
  if (busy_count_ == 0) return {{*reply, 0}};
  --busy_count_;
  return {{request.substr(0, 1) + '\x01' + busy_data_, 0}, {*reply, busy_final_delay_ms_}};
}

void DriveModel::SetCommand(uint8_t code, Command command) {
  std::lock_guard guard(lock_);
  commands_[code] = std::move(command);
}

void DriveModel::SetSilent(bool silent) {
  std::lock_guard guard(lock_);
  silent_ = silent;
}

void DriveModel::SetBusy(int count, const std::string& busy_data, int final_delay_ms) {
  std::lock_guard guard(lock_);
  busy_count_ = count;
  busy_data_ = busy_data;
  busy_final_delay_ms_ = final_delay_ms;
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
