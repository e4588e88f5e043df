#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TSimpleRecord {
  TVeskRecordHeader Header;
};

// A command of its code alone, answered with its status alone.
class TSimplePattern : public TVeskPatternOf<TSimplePattern, TSimpleRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, int32_t tag = 0) const { PutRecord(actor, {}, tag); }
};

}  // namespace tav
