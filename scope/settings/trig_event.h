#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tav {

// One row of a trigger event table: the event code the drive watches for and its caption.
struct TTrigEvent {
  uint8_t Code;
  const char* Caption;
};

// The events of number variables (types 1 to 6, 11 and 12) and of bit variables (7 and 10), in
// the order the settings dialog lists them.
extern const std::array<TTrigEvent, 8> AnalogTrigEvents;
extern const std::array<TTrigEvent, 5> BitTrigEvents;

// The table of a variable type; empty for a type that no trigger watches.
std::span<const TTrigEvent> TrigEventsOf(int32_t var_type);

}  // namespace tav
