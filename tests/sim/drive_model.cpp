/*
 * Answers each request as a whole simulated drive would, through a table of handlers by command
 * code that the constructor fills with its own replies and those of the memory, scope, ring and
 * position table models. Answer records the request, applies planted silences and refusals, runs
 * the handler without holding the lock, and may then put a busy reply before the real one. The
 * setters plant those faults under the same lock, and waiting tests are woken as soon as a request
 * is recorded, before it is answered.
 */
#include "tests/sim/drive_model.h"

#include <chrono>

#include "tests/sim/telegram_reply.h"

namespace tav::sim {

namespace {
constexpr uint8_t kLogin = 0x01;
constexpr char kLoggedInElsewhere = '\xB3';
constexpr uint8_t kTreeNameSubCode = 0x10;
constexpr uint8_t kRingCommand = 0x04;
constexpr uint8_t kSaveTableToFlash = 0x08;  // of custom command 148

// The reply of a command answered with a text: its length and its bytes.
std::string DoneWithText(const std::string& request, const std::string& text) {
  return DoneReply(request) + static_cast<char>(text.size()) + text;
}

// A missing argument counts as 0. Argument 5 gives "Instance 5" behind its length byte 10;
// sub-codes other than 10h get an empty text, and a request without a sub-code gets no answer.
std::optional<std::string> InstanceCommand(const std::string& request) {
  if (request.size() < 2) return std::nullopt;
  if (static_cast<uint8_t>(request[1]) != kTreeNameSubCode) return DoneWithText(request, "");
  const int argument = request.size() > 2 ? static_cast<uint8_t>(request[2]) : 0;
  return DoneWithText(request, "Instance " + std::to_string(argument));
}
}  // namespace

DriveModel::DriveModel() {
  commands_[kLogin] = [this](const std::string& request) { return Login(request); };
  commands_[0x02] = [](const std::string& request) { return DoneReply(request); };
  commands_[0x90] = [](const std::string& request) { return DoneWithText(request, ""); };
  // The command table's save to flash keeps the position table too.
  commands_[0x94] = [this](const std::string& request) {
    if (request.size() > 1 && static_cast<uint8_t>(request[1]) == kSaveTableToFlash) {
      zeb_table_.SaveToFlash();
    }
    return DoneWithText(request, "");
  };
  for (uint8_t code : {DriveScope::kRead, DriveScope::kWrite, DriveScope::kControl}) {
    commands_[code] = [this](const std::string& request) { return scope_.Answer(request); };
  }
  commands_[DriveZebTable::kCommand] = [this](const std::string& request) {
    return zeb_table_.Answer(request);
  };
  commands_[kRingCommand] = [this](const std::string& request) {
    // The width is copied under the lock and the lock released before the ring model is called. It
    // is fetched per request, so SetLayout need not pass the layout on to rings_.
    uint8_t address_width = 0;
    {
      std::lock_guard guard(lock_);
      address_width = layout_.address_width;
    }
    return std::optional<std::string>(rings_.Answer(request, address_width));
  };
  for (uint8_t code : DriveMemory::kCodes) {
    commands_[code] = [this](const std::string& request) {
      std::optional<std::string> reply = memory_.Answer(request);
      // Nothing from the memory means an instance command under a shared code, such as 88 with a
      // sub-code above 02.
      return reply ? reply : InstanceCommand(request);
    };
  }
}

std::optional<std::string> DriveModel::Login(const std::string& request) const {
  std::lock_guard guard(lock_);
  if (logged_in_elsewhere_) return request.substr(0, 1) + kLoggedInElsewhere;
  return layout_.VersionAnswer();
}

std::vector<DriveModel::Reply> DriveModel::Answer(const std::string& request) {
  Command command;
  {
    std::lock_guard guard(lock_);
    requests_.push_back(request);
    request_came_.notify_all();
    last_unanswered_ = false;
    // Counts down over all requests: a count of 3 leaves the third one from now unanswered, and at
    // 0 the fault is spent.
    const bool skipped = silent_at_ > 0 && --silent_at_ == 0;
    // Counts just the requests with the chosen code. Unlike the single skip above, it makes the
    // drive silent from this request on, until SetSilent(false).
    if (!request.empty() && static_cast<uint8_t>(request[0]) == silent_from_code_ &&
        silent_from_ > 0 && --silent_from_ == 0) {
      silent_ = true;
    }
    if (silent_ || skipped || request.empty()) {
      last_unanswered_ = true;
      return {};
    }
    const auto code = static_cast<uint8_t>(request[0]);
    // Refused before the handler runs, so the command has no effect on the drive's state.
    if (code == refused_code_ && refused_at_ > 0 && --refused_at_ == 0) {
      return {{RefusedReply(request, refused_status_), 0}};
    }
    auto found = commands_.find(code);
    if (found == commands_.end()) {
      last_unanswered_ = true;
      return {};
    }
    // Copied so that it can run after the lock is released: handlers such as Login take lock_
    // themselves and would deadlock otherwise. A SetCommand in the meantime does not disturb the
    // copy.
    command = found->second;
  }
  std::optional<std::string> reply = command(request);
  std::lock_guard guard(lock_);
  if (!reply) {
    last_unanswered_ = true;
    return {};
  }
  // Requests that got no reply return above and do not use up the busy count.
  if (busy_count_ == 0) return {{*reply, 0}};
  --busy_count_;
  // First the code with status 1 and the busy data, at once, then the real reply with its delay.
  // The command has already been carried out when the busy reply is handed over.
  return {{request.substr(0, 1) + '\x01' + busy_data_, 0}, {*reply, busy_final_delay_ms_}};
}

void DriveModel::SetCommand(uint8_t code, Command command) {
  std::lock_guard guard(lock_);
  commands_[code] = std::move(command);
}

DriveModel::Command DriveModel::CommandOf(uint8_t code) const {
  std::lock_guard guard(lock_);
  const auto found = commands_.find(code);
  return found == commands_.end() ? Command() : found->second;
}

void DriveModel::SetLayout(const DriveLayout& layout) {
  {
    std::lock_guard guard(lock_);
    layout_ = layout;
  }
  memory_.SetLayout(layout);
  scope_.SetLayout(layout);
}

void DriveModel::SetLoggedInElsewhere(bool logged_in) {
  std::lock_guard guard(lock_);
  logged_in_elsewhere_ = logged_in;
}

bool DriveModel::LoggedInElsewhere() const {
  std::lock_guard guard(lock_);
  return logged_in_elsewhere_;
}

void DriveModel::SetSilent(bool silent) {
  std::lock_guard guard(lock_);
  silent_ = silent;
}

void DriveModel::SetSilentAt(int count) {
  std::lock_guard guard(lock_);
  silent_at_ = count;
}

void DriveModel::SetSilentFrom(uint8_t code, int count) {
  std::lock_guard guard(lock_);
  silent_from_code_ = code;
  silent_from_ = count;
}

bool DriveModel::LastRequestUnanswered() const {
  std::lock_guard guard(lock_);
  return last_unanswered_;
}

bool DriveModel::LastRequestUnanswered(int64_t sent) const {
  std::lock_guard guard(lock_);
  // Comparing the count ties the answer to the request numbered sent; before it arrives, or after
  // a later one, the result is false.
  return last_unanswered_ && static_cast<int64_t>(requests_.size()) == sent;
}

void DriveModel::SetRefusedAt(uint8_t code, int count, uint8_t status) {
  std::lock_guard guard(lock_);
  refused_code_ = code;
  refused_at_ = count;
  refused_status_ = status;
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
  // The condition is tested before waiting, so requests that already came return true at once;
  // false means the time ran out.
  return request_came_.wait_for(guard, std::chrono::milliseconds(timeout_ms),
                                [&] { return requests_.size() >= count; });
}

}  // namespace tav::sim
