#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/short_bytes.h"
#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TLoginRecord {
  TVeskRecordHeader Header;
  TShortBytes Text;
  // The version answer. The record keeps the word size before the address width.
  uint8_t Version = 0;
  uint8_t WordSize = 0;
  uint8_t AddressWidth = 0;
  uint8_t AddressUnitsPerWord = 0;
  uint8_t MaxBufferSize = 0;
  uint16_t Words[4] = {};  // the second is the device type
  uint32_t FlashBaseAddress = 0;
  TShortBytes Name;  // at most 16 characters
};

// Logs in with a text; the drive answers with its protocol version and memory layout.
class TLoginPattern : public TVeskPatternOf<TLoginPattern, TLoginRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, const std::string& text, int32_t tag = 0) const;

  static void EncodeFields(const TLoginRecord& record, TTelegramWriter& writer);
  static void DecodeFields(TTelegramReader& reader, TLoginRecord& record);
};

}  // namespace tav
