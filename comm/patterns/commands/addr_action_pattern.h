#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TAddrActionRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
};

// An action at an address, answered with its status alone.
class TAddrActionPattern : public TVeskPatternOf<TAddrActionPattern, TAddrActionRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, int32_t tag = 0) const;

  static void EncodeFields(const TAddrActionRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
  }
};

}  // namespace tav
