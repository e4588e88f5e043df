/*
 * Puts a one-byte action into the actor as a record for later encoding.
 */
#include "comm/patterns/commands/byte_action_pattern.h"

namespace tav {

void TByteActionPattern::Put(TVeskActor& actor, uint8_t value, int32_t tag) const {
  TByteActionRecord record;
  record.Value = value;
  PutRecord(actor, record, tag);
}

}  // namespace tav
