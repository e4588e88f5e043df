/*
 * Packs an address into a record and passes it on through PutRecord.
 */
#include "comm/patterns/commands/addr_action_pattern.h"

namespace tav {

void TAddrActionPattern::Put(TVeskActor& actor, uint32_t address, int32_t tag) const {
  TAddrActionRecord record;
  record.Address = address;
  PutRecord(actor, record, tag);
}

}  // namespace tav
