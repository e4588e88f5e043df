/*
 * Puts a search request into the actor; decoding the reply later overwrites both Address and Kind.
 */
#include "comm/patterns/identity/find_info_pattern.h"

namespace tav {

void TFindInfoPattern::Put(TVeskActor& actor, uint32_t address, uint8_t kind,
                           int32_t tag) const {
  TFindInfoRecord record;
  record.Address = address;
  record.Kind = kind;
  PutRecord(actor, record, tag);
}

}  // namespace tav
