#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TCopyBlockRecord {
  TVeskRecordHeader Header;
  uint32_t FirstAddress = 0;
  uint32_t SecondAddress = 0;
  uint16_t Length = 0;
};

// Copies a block of Length bytes from the first address to the second.
class TCopyBlockPattern : public TVeskPatternOf<TCopyBlockPattern, TCopyBlockRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t first_address, uint32_t second_address, uint16_t length,
           int32_t tag = 0) const;

  static void EncodeFields(const TCopyBlockRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.FirstAddress);
    writer.AddAddress(record.SecondAddress);
    writer.AddWord16(record.Length);
  }
};

}  // namespace tav
