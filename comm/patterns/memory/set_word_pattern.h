/*
 * Encodes an address followed by one data word and decodes no reply fields, so Header.Result is
 * the only thing in the record that a reply changes.
 */
#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TSetWordRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
  uint32_t Value = 0;
};

// Writes one data word at an address.
class TSetWordPattern : public TVeskPatternOf<TSetWordPattern, TSetWordRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, uint32_t value, int32_t tag = 0) const;

  static void EncodeFields(const TSetWordRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
    writer.AddDataWord(record.Value);
  }
};

}  // namespace tav
