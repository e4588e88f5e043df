#pragma once

#include <cstdint>

#include "comm/client/vesk_connection.h"
#include "comm/client/vesk_listener_list.h"
#include "comm/client/vesk_pattern_set.h"

namespace tav::test {

// A device connection whose handle and memory layout a test sets: address width 3, word size 2,
// one address unit per word and telegrams of up to 255 bytes, online, unless changed; its
// pattern objects are those of generation 2x.
class FakeVeskConnection : public TVeskConnection {
 public:
  ~FakeVeskConnection() override { listeners.DetachAll(); }

  uint32_t GetDeviceHandle() const override { return handle; }
  bool IsOnline() const override { return online; }
  uint8_t GetAddressWidth() const override { return address_width; }
  uint8_t GetWordSize() const override { return word_size; }
  uint8_t GetMaxBufferSize() const override { return max_buffer_size; }
  uint8_t GetAddressUnitsPerWord() const override { return address_units_per_word; }
  const TVeskPatternSet& Patterns() const override { return patterns; }
  void AddListener(TVeskListener& listener) override { listeners.Add(listener); }
  void RemoveListener(TVeskListener& listener) override { listeners.Remove(listener); }

  uint32_t handle = 0;
  bool online = true;
  uint8_t address_width = 3;
  uint8_t word_size = 2;
  uint8_t max_buffer_size = 255;
  uint8_t address_units_per_word = 1;
  TVeskPatternSet patterns{*this};
  TVeskListenerList listeners;
};

}  // namespace tav::test
