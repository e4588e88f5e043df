/*
 * Requests a text of a given length and takes exactly that many bytes from the reply. The length
 * stays in the record from Put until decoding, since the reply fields hold no length of their own.
 */
#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/short_bytes.h"
#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TGetStringRecord {
  TVeskRecordHeader Header;
  uint32_t Address = 0;
  uint8_t Length = 0;
  TShortBytes Text;
};

// Reads a text of Length bytes at an address.
class TGetStringPattern : public TVeskPatternOf<TGetStringPattern, TGetStringRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, uint32_t address, uint8_t length, int32_t tag = 0) const;
  // Returns all Length bytes, including any 0 bytes; the text is not cut at a terminator.
  std::string GetString(TVeskActor& actor) const { return Get(actor).Text.Text(); }

  // The address, a 0 byte, then the length.
  static void EncodeFields(const TGetStringRecord& record, TTelegramWriter& writer) {
    writer.AddAddress(record.Address);
    writer.AddByte(0);
    writer.AddByte(record.Length);
  }
  static void DecodeFields(TTelegramReader& reader, TGetStringRecord& record) {
    // With Length 20 and 12 bytes left, the result becomes vrMalformed and Text stays empty.
    record.Text = TShortBytes::Of(reader.Bytes(record.Length));
  }
};

}  // namespace tav
