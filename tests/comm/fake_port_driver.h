#pragma once

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "comm/ports/port_driver.h"

namespace tav::test {

// A port driver without a line: keeps what is sent and can fail sending.
class FakePortDriver : public TPortDriver {
 public:
  // sfOnce: the next send gives the port's failure, those after go out.
  enum TSendFault { sfNone, sfResult, sfThrow, sfOnce };

  explicit FakePortDriver(int32_t channel_count, const std::string& type_name = "Generic")
      : TPortDriver(channel_count) {
    SetTypeName(type_name);
  }

  // A port that cannot open stays closed without raising.
  void SetOpenFails(bool fails) { open_fails_ = fails; }
  void Open(TKxScheduler& scheduler, TThreadManager& thread_manager) override {
    if (!open_fails_) TPortDriver::Open(scheduler, thread_manager);
  }
  void Close() override {
    std::lock_guard guard(lock_);
    ++closes_;
    TPortDriver::Close();
  }
  void SetSendFault(TSendFault fault) { fault_ = fault; }
  std::vector<std::pair<int32_t, std::string>> Sent() const {
    std::lock_guard guard(lock_);
    return sent_;
  }
  int Closes() const {
    std::lock_guard guard(lock_);
    return closes_;
  }

 protected:
  uint8_t SendFrame(int32_t channel, const std::string& telegram) override {
    if (fault_ == sfThrow) throw std::runtime_error("line gone");
    if (fault_ == sfResult) return prSendFailed;
    TSendFault once = sfOnce;
    if (fault_.compare_exchange_strong(once, sfNone)) return prSendFailed;
    std::lock_guard guard(lock_);
    sent_.emplace_back(channel, telegram);
    return prOK;
  }

 private:
  mutable std::mutex lock_;
  std::atomic<TSendFault> fault_{sfNone};
  bool open_fails_ = false;
  std::vector<std::pair<int32_t, std::string>> sent_;
  int closes_ = 0;
};

}  // namespace tav::test
