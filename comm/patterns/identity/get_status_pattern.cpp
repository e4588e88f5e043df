/*
 * Puts the selector into a record whose reply words stay 0 until decoded.
 */
#include "comm/patterns/identity/get_status_pattern.h"

namespace tav {

void TGetStatusPattern::Put(TVeskActor& actor, uint8_t selector, int32_t tag) const {
  TGetStatusRecord record;
  record.Selector = selector;
  PutRecord(actor, record, tag);
}

}  // namespace tav
