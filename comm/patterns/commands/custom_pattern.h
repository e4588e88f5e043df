#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/short_bytes.h"
#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TCustomRecord {
  TVeskRecordHeader Header;
  TShortBytes Data;    // the request data after the command code
  TShortBytes Answer;  // every byte of the reply after the status
};

// A command whose request data the caller builds and whose answer it reads itself.
class TCustomPattern : public TVeskPatternOf<TCustomPattern, TCustomRecord> {
 public:
  using TVeskPatternOf::TVeskPatternOf;

  void Put(TVeskActor& actor, const std::string& data, int32_t tag = 0) const;
  std::string GetResponse(TVeskActor& actor) const { return Get(actor).Answer.Text(); }
  void GetData(TVeskActor& actor, std::string& request, std::string& answer) const;

  static void EncodeFields(const TCustomRecord& record, TTelegramWriter& writer) {
    writer.AddBytes(record.Data.Text());
  }
  static void DecodeFields(TTelegramReader& reader, TCustomRecord& record) {
    record.Answer = TShortBytes::Of(reader.Rest());
  }
  // The drive's error statuses below 0x80 come with an answer worth keeping.
  static bool FieldsFollow(uint8_t status) { return status < kFirstErrorResult; }
};

}  // namespace tav
