/*
 * Puts a copy request into the actor; the first address is the source, and swapping the two
 * reverses the copy.
 */
#include "comm/patterns/memory/copy_block_pattern.h"

namespace tav {

void TCopyBlockPattern::Put(TVeskActor& actor, uint32_t first_address, uint32_t second_address,
                            uint16_t length, int32_t tag) const {
  TCopyBlockRecord record;
  record.FirstAddress = first_address;
  record.SecondAddress = second_address;
  record.Length = length;
  PutRecord(actor, record, tag);
}

}  // namespace tav
