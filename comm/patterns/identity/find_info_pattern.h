#pragma once

#include <cstdint>

#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TFindInfoRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;  // where the search starts, then the node found
  uint8_t Kind = 0;
  uint16_t Size = 0;     // bytes of the node found
};

// Finds the next info node of a kind from an address on.
class TFindInfoPattern : public TVeskPatternOf<TFindInfoPattern, TFindInfoRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, uint8_t kind, int32_t tag = 0) const;
  uint32_t GetAddress(TVeskActor& actor) const { return Get(actor).Address; }
  uint8_t GetKind(TVeskActor& actor) const { return Get(actor).Kind; }
  uint16_t GetSize(TVeskActor& actor) const { return Get(actor).Size; }

  static void EncodeFields(const TFindInfoRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
    writer.AddByte(record.Kind);
  }
  static void DecodeFields(TTelegramReader& reader, TFindInfoRecord& record) {
    record.Address = reader.Address();
    record.Kind = reader.Byte();
    record.Size = reader.Word16();
  }
};

}  // namespace tav
