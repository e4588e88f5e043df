#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/short_bytes.h"
#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TGetBlockRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
  uint8_t Length = 0;
  TShortBytes Data;
};

// Reads a block of Length bytes at an address.
class TGetBlockPattern : public TVeskPatternOf<TGetBlockPattern, TGetBlockRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, uint8_t length, int32_t tag = 0) const;
  std::string GetData(TVeskActor& actor) const { return Get(actor).Data.Text(); }
  // The largest block one request reads: whole data words that fit into the drive's buffer
  // beside code and status.
  int32_t GetMaxSize() const;

  static void EncodeFields(const TGetBlockRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
    writer.AddByte(record.Length);
  }
  static void DecodeFields(TTelegramReader& reader, TGetBlockRecord& record) {
    record.Data = TShortBytes::Of(reader.Bytes(record.Length));
  }
};

}  // namespace tav
