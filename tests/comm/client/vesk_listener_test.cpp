/*
 * Checks how listeners hang on a connection's list: Attach and Detach put them on it and take them
 * off, and Notify hands a telegram to those whose code is its first byte. Both ends of the tie are
 * tested, since either the listener or the connection may be destroyed first.
 */
#include "comm/client/vesk_listener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/comm/fake_vesk_connection.h"
#include "tests/support/message_of.h"

namespace tav {
namespace {

// Listeners on a connection, each logging what it is handed.
class VeskListenerTest : public ::testing::Test {
 protected:
  TVeskListener& Listen(uint8_t code, uint32_t user_value) {
    listeners_.push_back(std::make_unique<TVeskListener>(code, user_value));
    TVeskListener& listener = *listeners_.back();
    listener.OnMessage = [this](const std::string& telegram, uint32_t value) {
      heard_.push_back(std::to_string(value) + ":" + telegram);
    };
    listener.Attach(connection_);
    return listener;
  }

  // Declared before the listeners, so at teardown they are destroyed while their connection still
  // exists.
  test::FakeVeskConnection connection_;
  std::vector<std::unique_ptr<TVeskListener>> listeners_;
  std::vector<std::string> heard_;
};

TEST_F(VeskListenerTest, ATelegramReachesTheListenersOfItsCode) {
  Listen(0x8E, 1);
  Listen(0x8F, 2);
  Listen(0x8E, 3);
  connection_.listeners.Notify("\x8E\x01\x02");
  EXPECT_EQ(heard_, (std::vector<std::string>{"1:\x8E\x01\x02", "3:\x8E\x01\x02"}));
  // An empty telegram has no code byte to compare, so it reaches nobody and the log stays at two
  // entries.
  connection_.listeners.Notify("");
  EXPECT_EQ(heard_.size(), 2u);
}

TEST_F(VeskListenerTest, AttachLeavesThePreviousConnection) {
  TVeskListener& listener = Listen(0x8E, 1);
  test::FakeVeskConnection other;
  listener.Attach(other);
  EXPECT_EQ(listener.Service(), &other);
  EXPECT_EQ(connection_.listeners.Count(), 0u);
  EXPECT_EQ(test::MessageOf([&] { other.AddListener(listener); }),
            "TVeskService.AddListener: listener already in list");
  listener.Detach();
  EXPECT_EQ(listener.Service(), nullptr);
  // A second Detach does nothing, whereas removing an unlisted listener from the service directly
  // throws.
  listener.Detach();
  EXPECT_EQ(test::MessageOf([&] { other.RemoveListener(listener); }),
            "TVeskService.RemoveListener: listener not in list");
}

TEST_F(VeskListenerTest, AListenerLeavesItsConnectionWhenDestroyedAndTheConnectionLetsGoOfAll) {
  Listen(0x8E, 1);
  Listen(0x8E, 2);
  // The slot stays in the vector as a null pointer, so back() is still the second listener.
  listeners_.front().reset();
  EXPECT_EQ(connection_.listeners.Count(), 1u);
  {
    test::FakeVeskConnection short_lived;
    listeners_.back()->Attach(short_lived);
  }
  EXPECT_EQ(listeners_.back()->Service(), nullptr);
}

TEST_F(VeskListenerTest, AListenerDetachedDuringANotificationIsSkipped) {
  TVeskListener& first = Listen(0x8E, 1);
  TVeskListener& second = Listen(0x8E, 2);
  // This handler replaces the logging one, so an entry in the log could come from the second
  // listener alone.
  first.OnMessage = [&](const std::string&, uint32_t) { second.Detach(); };
  connection_.listeners.Notify("\x8E");
  EXPECT_TRUE(heard_.empty());
  EXPECT_EQ(connection_.listeners.Count(), 1u);
}

}  // namespace
}  // namespace tav
