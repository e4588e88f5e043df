/*
 * Stores caller-built request bytes in a record and later hands request and answer back together.
 */
#include "comm/patterns/commands/custom_pattern.h"

namespace tav {

void TCustomPattern::Put(TVeskActor& actor, const std::string& data, int32_t tag) const {
  TCustomRecord record;
  // Bytes past the 255th are dropped without an error: 300 in, 255 stored.
  record.Data = TShortBytes::Of(data);
  PutRecord(actor, record, tag);
}

void TCustomPattern::GetData(TVeskActor& actor, std::string& request, std::string& answer) const {
  const TCustomRecord record = Get(actor);
  request = record.Data.Text();
  answer = record.Answer.Text();
}

}  // namespace tav
