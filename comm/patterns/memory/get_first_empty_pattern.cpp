/*
 * Puts the two bounds of the search into a record whose result address stays 0 until a reply is
 * decoded.
 */
#include "comm/patterns/memory/get_first_empty_pattern.h"

namespace tav {

void TGetFirstEmptyPattern::Put(TVeskActor& actor, uint32_t first_address,
                                uint32_t second_address, int32_t tag) const {
  TGetFirstEmptyRecord record;
  record.FirstAddress = first_address;
  record.SecondAddress = second_address;
  PutRecord(actor, record, tag);
}

}  // namespace tav
