#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/short_bytes.h"
#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TSetBlockRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
  uint16_t Length = 0;
  TShortBytes Data;
};

// Writes a block of bytes at an address; the telegram carries no length byte.
class TSetBlockPattern : public TVeskPatternOf<TSetBlockPattern, TSetBlockRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, const std::string& data, int32_t tag = 0) const;
  // The largest block one request writes: whole data words that fit into the drive's buffer
  // beside the code and the address.
  int32_t GetMaxSize() const;

  static void EncodeFields(const TSetBlockRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
    writer.AddBytes(record.Data.Text());
  }
};

}  // namespace tav
