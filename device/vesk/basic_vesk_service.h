#pragma once

#include <cstdint>

#include "comm/client/vesk_pattern_set.h"
#include "device/vesk/vesk_service.h"

namespace tav {

// The connection that the device manager knows as "VeskService": one pattern object per command
// of the drive's generation, those of generation 2x from its creation on.
class TBasicVeskService : public TVeskService {
 public:
  TBasicVeskService(TDevice& device, TSLNamedCollection& config)
      : TVeskService(device, config) {}

  void BuildPatterns(uint8_t version) override { patterns_.BuildPatterns(version); }
  const TVeskPatternSet& Patterns() const override { return patterns_; }

 private:
  TVeskPatternSet patterns_{*this};
};

}  // namespace tav
