#pragma once

#include <cstdint>

#include "comm/patterns/commands/sub_code_pattern_of.h"

namespace tav {

// Saves curves or the command table from RAM to flash: the sub-code alone; answered with a text.
class TCurvePattern : public TSubCodePatternOf<TCurvePattern> {
 public:
  using TSubCodePatternOf::TSubCodePatternOf;

  void Put(TVeskActor& actor, int32_t tag = 0) const { PutSubCode(actor, 0, tag); }
};

}  // namespace tav
