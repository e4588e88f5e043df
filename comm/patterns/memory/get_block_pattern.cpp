/*
 * Puts a block read into the actor and reports how large one such read may be.
 */
#include "comm/patterns/memory/get_block_pattern.h"

#include "comm/client/block_size.h"

namespace tav {

void TGetBlockPattern::Put(TVeskActor& actor, uint32_t address, uint8_t length,
                           int32_t tag) const {
  TGetBlockRecord record;
  record.Address = address;
  record.Length = length;
  PutRecord(actor, record, tag);
}

// Depends on this object's connection; Put does not compare its length with this limit.
int32_t TGetBlockPattern::GetMaxSize() const {
  return MaxBlockSize(Service(), PatternClass().ClassName(), bdRead);
}

}  // namespace tav
