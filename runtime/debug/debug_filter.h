#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

enum TDebugFilterAction : uint8_t { faNone = 0, faAllow = 1, faDeny = 2 };

struct TDebugFilter {
  std::string Description;
  uint16_t Code = 0;
  uint16_t Mask = 0;
  uint8_t Action = faNone;
};

// The user's filter list that decides which debug lines are shown; edited by the filter editor.
class TDebugFilterList {
 public:
  TDebugFilterList();  // the three default filters

  // The action of the last filter that matches Code and says something, else faNone.
  uint8_t GetFilterAction(uint16_t code) const;
  // Shows or hides the status request and response lines (the second and third filter).
  void ToggleStatusFilters();

  std::vector<TDebugFilter>& Filters() { return filters_; }
  const std::vector<TDebugFilter>& Filters() const { return filters_; }

 private:
  std::vector<TDebugFilter> filters_;
};

// "None", "Allow", "Deny", or "Unknown" for any other value.
std::string DebugFilterActionText(uint8_t action);

}  // namespace tav
