#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/short_bytes.h"
#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TSetStringRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
  uint8_t Length = 0;
  TShortBytes Text;
};

// Writes a text of at most Length characters at an address, ended by a 0 byte.
class TSetStringPattern : public TVeskPatternOf<TSetStringPattern, TSetStringRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, uint8_t length, const std::string& text,
           int32_t tag = 0) const;

  static void EncodeFields(const TSetStringRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
    writer.AddBytes(record.Text.Text());
    writer.AddByte(0);
  }
};

}  // namespace tav
