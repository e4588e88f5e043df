#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TSetBitRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
  uint32_t Data = 0;
  uint32_t Mask = 0;
};

// Changes the bits of the data word at an address that the mask selects to those of Data.
class TSetBitPattern : public TVeskPatternOf<TSetBitPattern, TSetBitRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, uint32_t data, uint32_t mask,
           int32_t tag = 0) const;

  // The mask goes before the data.
  static void EncodeFields(const TSetBitRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
    writer.AddDataWord(record.Mask);
    writer.AddDataWord(record.Data);
  }
};

}  // namespace tav
