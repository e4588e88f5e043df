/*
 * Matches a message code against an ordered list in which later filters override earlier ones, and
 * flips the status pair by its position in that list.
 */
#include "runtime/debug/debug_filter.h"

namespace tav {

TDebugFilterList::TDebugFilterList()
    : filters_{{"allow all debug messages", 0x0000, 0x0000, faAllow},
               {"allow status request", 0x0103, 0xFFFF, faDeny},
               {"allow status response", 0x0203, 0xFFFF, faDeny}} {}

uint8_t TDebugFilterList::GetFilterAction(uint16_t code) const {
  uint8_t action = faNone;
  for (const auto& filter : filters_) {
    // Mask 0 matches every code. With the defaults, 0103h takes Allow from the first filter, then
    // Deny from the second.
    if ((code & filter.Mask) == (filter.Code & filter.Mask) && filter.Action != faNone) {
      action = filter.Action;
    }
  }
  return action;
}

void TDebugFilterList::ToggleStatusFilters() {
  if (filters_.size() < 3) return;
  // The second filter alone decides; the third follows even if it differed.
  const uint8_t action = filters_[1].Action == faAllow ? faDeny : faAllow;
  filters_[1].Action = action;
  filters_[2].Action = action;
}

std::string DebugFilterActionText(uint8_t action) {
  switch (action) {
    case faNone: return "None";
    case faAllow: return "Allow";
    case faDeny: return "Deny";
    default: return "Unknown";
  }
}

}  // namespace tav
