/*
 * Puts a word write into the actor, where it waits until the class object encodes it.
 */
#include "comm/patterns/memory/set_word_pattern.h"

namespace tav {

void TSetWordPattern::Put(TVeskActor& actor, uint32_t address, uint32_t value,
                          int32_t tag) const {
  TSetWordRecord record;
  record.Address = address;
  record.Value = value;
  PutRecord(actor, record, tag);
}

}  // namespace tav
