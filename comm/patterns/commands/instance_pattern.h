#pragma once

#include <cstdint>
#include <string>

#include "comm/patterns/commands/sub_code_pattern_of.h"

namespace tav {

// An instance command: the sub-code and the low byte of the argument; answered with a text.
class TInstancePattern : public TSubCodePatternOf<TInstancePattern> {
 public:
  using TSubCodePatternOf::TSubCodePatternOf;

  void Put(TVeskActor& actor, uint32_t argument, int32_t tag = 0) const {
    PutSubCode(actor, argument, tag);
  }
  std::string GetText(TVeskActor& actor) const { return Get(actor).Text.Text(); }

  static void EncodeFields(const TSubCodeRecord& record, TTelegramWriter& writer) {
    writer.AddByte(record.SubCode);
    writer.AddByte(static_cast<uint8_t>(record.Argument));
  }
};

}  // namespace tav
