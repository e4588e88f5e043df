/*
 * Encodes an address and decodes one data word into the record that held the request.
 */
#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TGetWordRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
  uint32_t Value = 0;
};

// Reads one data word at an address.
class TGetWordPattern : public TVeskPatternOf<TGetWordPattern, TGetWordRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, int32_t tag = 0) const;
  // Gives 0 until a reply with status 0 has been decoded, so a 0 alone does not prove that the
  // word was read.
  uint32_t GetValue(TVeskActor& actor) const { return Get(actor).Value; }

  static void EncodeFields(const TGetWordRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
  }
  static void DecodeFields(TTelegramReader& reader, TGetWordRecord& record) {
    record.Value = reader.DataWord();
  }
};

}  // namespace tav
