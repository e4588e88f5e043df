/*
 * Encodes two bounds and decodes one address into the same record, so the bounds remain available
 * beside the result. The caller puts the record, the class object encodes and decodes it in the
 * actor, and GetAddress reads it afterwards.
 */
#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TGetFirstEmptyRecord {
  TVeskRecordHeader Header;
  uint32_t FirstAddress = 0;
  uint32_t SecondAddress = 0;
  uint32_t Address = 0;  // the first empty address found
};

// Finds the first empty address between two addresses.
class TGetFirstEmptyPattern : public TVeskPatternOf<TGetFirstEmptyPattern, TGetFirstEmptyRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t first_address, uint32_t second_address,
           int32_t tag = 0) const;
  // Returns 0 both before decoding and after a nonzero status; Header.Result from Get shows the
  // latter.
  uint32_t GetAddress(TVeskActor& actor) const { return Get(actor).Address; }

  static void EncodeFields(const TGetFirstEmptyRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.FirstAddress);
    writer.AddAddress(record.SecondAddress);
  }
  static void DecodeFields(TTelegramReader& reader, TGetFirstEmptyRecord& record) {
    record.Address = reader.Address();
  }
};

}  // namespace tav
