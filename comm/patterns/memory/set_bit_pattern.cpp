/*
 * Puts a masked write into the actor; data precedes mask here but follows it in the telegram.
 */
#include "comm/patterns/memory/set_bit_pattern.h"

namespace tav {

void TSetBitPattern::Put(TVeskActor& actor, uint32_t address, uint32_t data, uint32_t mask,
                         int32_t tag) const {
  TSetBitRecord record;
  record.Address = address;
  record.Data = data;
  record.Mask = mask;
  PutRecord(actor, record, tag);
}

}  // namespace tav
