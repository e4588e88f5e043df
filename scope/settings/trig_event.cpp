/*
 * Supplies the event codes and captions that a trigger can use, chosen by the type of the watched
 * variable. TrigEventsOf returns a view of one of two constant tables, so nothing is copied.
 */
#include "scope/settings/trig_event.h"

#include "scope/settings/var_type_code.h"

namespace tav {

// Combined events join the bits of their parts: "Greater or equal" 0x0C is 0x08 | 0x04.
const std::array<TTrigEvent, 8> AnalogTrigEvents = {{
    {0x10, "Rising edge"},
    {0x01, "Falling edge"},
    {0x11, "Any edge"},
    {0x08, "Greater than"},
    {0x02, "Less than"},
    {0x0C, "Greater or equal"},
    {0x06, "Less or equal"},
    {0x04, "Equal"},
}};

const std::array<TTrigEvent, 5> BitTrigEvents = {{
    {0x10, "Rising edge"},
    {0x01, "Falling edge"},
    {0x11, "Any edge"},
    {0x40, "True"},
    {0x20, "False"},
}};

std::span<const TTrigEvent> TrigEventsOf(int32_t var_type) {
  switch (var_type) {
    case vtSInt16:
    case vtUInt16:
    case vtSInt32:
    case vtUInt32:
    case vtSInt48:
    case vtUInt48:
    case vtSInt8:
    case vtUInt8:
      return AnalogTrigEvents;
    case vtBool16:
    case vtBool:
      return BitTrigEvents;
    // Both float types, vtTavFloat and vtFloatIEEE754, end here.
    default:
      return {};
  }
}

}  // namespace tav
