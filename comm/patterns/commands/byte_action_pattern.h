#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TByteActionRecord {
  TVeskRecordHeader Header;
  uint8_t Value = 0;
};

// An action with one byte argument, answered with its status alone.
class TByteActionPattern : public TVeskPatternOf<TByteActionPattern, TByteActionRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint8_t value, int32_t tag = 0) const;

  static void EncodeFields(const TByteActionRecord& record, TTelegramWriter& writer) {
    writer.AddByte(record.Value);
  }
};

}  // namespace tav
