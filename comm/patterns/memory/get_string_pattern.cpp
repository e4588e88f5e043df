/*
 * Puts a text read into the actor; the length is kept because decoding needs it again.
 */
#include "comm/patterns/memory/get_string_pattern.h"

namespace tav {

void TGetStringPattern::Put(TVeskActor& actor, uint32_t address, uint8_t length,
                            int32_t tag) const {
  TGetStringRecord record;
  record.Address = address;
  record.Length = length;
  PutRecord(actor, record, tag);
}

}  // namespace tav
