/*
 * Puts a word read into the actor; Value stays 0 until decoded.
 */
#include "comm/patterns/memory/get_word_pattern.h"

namespace tav {

void TGetWordPattern::Put(TVeskActor& actor, uint32_t address, int32_t tag) const {
  TGetWordRecord record;
  record.Address = address;
  PutRecord(actor, record, tag);
}

}  // namespace tav
