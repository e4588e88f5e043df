#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace tav {

class TVeskConnection;

// Receives the unsolicited telegrams of one command code that a drive sends on its own, through
// the device connection it is attached to.
class TVeskListener {
 public:
  using TMessageEvent = std::function<void(const std::string& telegram, uint32_t user_value)>;

  explicit TVeskListener(uint8_t code, uint32_t user_value = 0)
      : code_(code), user_value_(user_value) {}
  ~TVeskListener();  // detaches
  TVeskListener(const TVeskListener&) = delete;
  TVeskListener& operator=(const TVeskListener&) = delete;

  // Detaches from a previous connection first.
  void Attach(TVeskConnection& service);
  void Detach();  // nothing when not attached
  void Notify(const std::string& telegram) const;

  uint8_t Code() const { return code_; }
  uint32_t UserValue() const { return user_value_; }
  TVeskConnection* Service() const { return service_; }

  TMessageEvent OnMessage;

 private:
  const uint8_t code_;
  const uint32_t user_value_;
  TVeskConnection* service_ = nullptr;
};

}  // namespace tav
