#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/short_bytes.h"
#include "comm/patterns/vesk_pattern_of.h"

namespace tav {

struct TSubCodeRecord {
  TVeskRecordHeader Header;
  uint8_t SubCode = 0;
  uint32_t Argument = 0;
  TShortBytes Text;  // the reply text
};

// The common part of the commands that carry a sub-code fixed when the object is created and are
// answered with a text: a length byte and that many bytes.
template <class Pattern>
class TSubCodePatternOf : public TVeskPatternOf<Pattern, TSubCodeRecord> {
 public:
  TSubCodePatternOf(TVeskConnection& service, uint8_t command_code, uint8_t sub_code)
      : TVeskPatternOf<Pattern, TSubCodeRecord>(service, command_code), sub_code_(sub_code) {}

  uint8_t SubCode() const { return sub_code_; }

  static void EncodeFields(const TSubCodeRecord& record, TTelegramWriter& writer) {
    writer.AddByte(record.SubCode);
  }
  static void DecodeFields(TTelegramReader& reader, TSubCodeRecord& record) {
    record.Text = TShortBytes::Of(reader.Bytes(reader.Byte()));
  }

 protected:
  void PutSubCode(TVeskActor& actor, uint32_t argument, int32_t tag) const {
    TSubCodeRecord record;
    record.SubCode = sub_code_;
    record.Argument = argument;
    this->PutRecord(actor, record, tag);
  }

 private:
  const uint8_t sub_code_;
};

}  // namespace tav
